#include "app/home/StepShareExport.h"

#include "app/foundation/ProductWebDomain.h"
#include "app/presentation/ShareOptions.h"
#include "platform/core/Log.h"
#include "platform/ui/Typography.h"

#include <QImageReader>

namespace vexlo::home {

QColor sharePrimaryInk(int appearance)
{
    return appearance == int(presentation::Appearance::dark) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor shareSecondaryInk(int appearance)
{
    QColor ink = sharePrimaryInk(appearance);
    ink.setAlphaF(0.6f);
    return ink;
}

QString plainStepCount(qint64 steps)
{
    return QString::number(steps);
}

QFont StepShareExport::imageFont(qreal size, int weight, int design) const
{
    QFont font = ui::Typography::shared()->fixedFont(size, weight, design);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    return font;
}

QFont StepShareExport::imageTextStyle(int style, int weight, int design) const
{
    QFont font = ui::Typography::shared()->scaledFont(style, 1, weight, design);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    return font;
}

QFont StepShareExport::trackedCapitals(qreal size, int weight, qreal tracking) const
{
    QFont font = imageFont(size, weight, ui::Typography::Rounded);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

QString StepShareExport::webDomain() const
{
    return BuildSettings::productWebDomain();
}

QUrl StepShareExport::appIcon() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Presentation/icons/vexlo.svg"));
}

QVariant StepShareExport::appIconImage() const
{
    static const QImage icon = [] {
        constexpr int pixels = 72;
        QImageReader reader(QStringLiteral(":/qt/qml/Vexlo/Presentation/icons/vexlo.svg"));
        reader.setScaledSize(QSize(pixels, pixels));
        QImage image = reader.read();
        if (image.isNull())
            Log::line(
                u"Home",
                QStringLiteral("The app icon for the share watermark did not load: %1").arg(reader.errorString()));
        else
            image.setDevicePixelRatio(pixels / 24.0);
        return image;
    }();
    return QVariant::fromValue(icon);
}

} // namespace vexlo::home
