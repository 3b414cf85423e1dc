/*
 * Supplies what share images have in common: inks, watermark parts and fonts. The secondary ink
 * derives from the primary, so changing the primary changes both. The font functions add one
 * antialiasing flag to a typography font, and the icon is drawn on first use, then reused.
 */
#include "app/presentation/share/ShareImageStyle.h"

#include "app/foundation/ProductWebDomain.h"
#include "app/presentation/share/ShareOptions.h"
#include "platform/core/Log.h"
#include "platform/ui/style/Geometry.h"
#include "platform/ui/style/Typography.h"

#include <QImageReader>
#include <QPainter>

namespace vexlo::presentation {

QColor sharePrimaryInk(int appearance)
{
    return appearance == int(Appearance::dark) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor shareSecondaryInk(int appearance)
{
    QColor ink = sharePrimaryInk(appearance);
    ink.setAlphaF(0.6f);
    return ink;
}

QString shareWebDomain()
{
    return BuildSettings::productWebDomain();
}

QImage shareAppIconImage()
{
    // A failed load is kept as well: later calls return the same null image without trying or
    // logging again.
    static const QImage icon = [] {
        constexpr qreal points = 24;
        constexpr qreal scale = 3;
        constexpr int pixels = int(points * scale);
        QImageReader reader(QStringLiteral(":/qt/qml/Vexlo/Presentation/icons/vexlo.svg"));
        // Set before reading, so the SVG is rasterised directly at 24 * 3 = 72 pixels a side.
        reader.setScaledSize(QSize(pixels, pixels));
        const QImage drawn = reader.read();
        if (drawn.isNull()) {
            Log::line(
                u"Presentation",
                QStringLiteral("The app icon for the share watermark did not load: %1").arg(reader.errorString()));
            return QImage();
        }
        QImage clipped(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // From here on coordinates are in points: the radius of 6 covers 18 pixels.
        painter.scale(scale, scale);
        painter.setClipPath(ui::continuousRoundedRectPath(QRectF(0, 0, points, points), 6));
        painter.drawImage(QRectF(0, 0, points, points), drawn);
        painter.end();
        // Set only after painting, because a painter opened on an image with ratio 3 already
        // scales by 3, and the explicit scale would make it 9.
        clipped.setDevicePixelRatio(scale);
        return clipped;
    }();
    return icon;
}

QFont shareImageFont(qreal size, int weight, int design)
{
    QFont font = ui::Typography::fixedFont(size, weight, design);
    // The flag is added to the font's existing strategy, so its other preferences remain.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    return font;
}

QFont shareImageTextStyle(int style, int weight, int design)
{
    QFont font = ui::Typography::scaledFont(style, 1, weight, design);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    return font;
}

} // namespace vexlo::presentation
