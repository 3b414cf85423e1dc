#include "app/home/StepShareExport.h"

#include "app/foundation/ProductWebDomain.h"
#include "app/presentation/ShareOptions.h"
#include "platform/ui/Typography.h"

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

QFont StepShareExport::trackedCapitals(qreal size, int weight, qreal tracking) const
{
    QFont font = ui::Typography::shared()->fixedFont(size, weight, ui::Typography::Rounded);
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

} // namespace vexlo::home
