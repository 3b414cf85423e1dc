#include "shield/ShieldAssets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vexlo::shield {

namespace {

constexpr int iconPoints = 80;
constexpr int assetScale = 3;
// Drawn in a 1024-unit square, as icon masters are, then scaled to the asset's pixels.
constexpr double canvas = 1024;

/// One shoe print: a rounded forefoot and a smaller heel, tilted by `angle` degrees about its centre.
QPainterPath shoePrint(QPointF centre, double angle)
{
    QPainterPath forefoot;
    forefoot.addEllipse(QPointF(0, -60), 68, 108);
    QPainterPath heel;
    heel.addEllipse(QPointF(6, 112), 50, 60);
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(angle);
    return transform.map(forefoot.united(heel));
}

} // namespace

QImage drawShieldIcon()
{
    QImage image(iconPoints * assetScale, iconPoints * assetScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(assetScale);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(iconPoints / canvas, iconPoints / canvas);

    // The accent orange, lighter at the top left as if lit from above.
    QLinearGradient fill(0, 0, canvas, canvas);
    fill.setColorAt(0.0, QColor(255, 184, 64));
    fill.setColorAt(0.55, QColor(255, 148, 0));
    fill.setColorAt(1.0, QColor(245, 110, 0));
    painter.fillRect(QRectF(0, 0, canvas, canvas), fill);

    QRadialGradient sheen(QPointF(canvas * 0.3, canvas * 0.15), canvas * 0.75);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(0, 0, canvas, canvas), sheen);

    // The day's goal as a ring, three quarters walked.
    const QRectF ring(canvas / 2 - 340, canvas / 2 - 340, 680, 680);
    QPen track(QColor(255, 255, 255, 80), 72, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    QPen progress(Qt::white, 72, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(progress);
    painter.drawArc(ring, 90 * 16, -270 * 16);

    // Two steps walking up toward the top right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 38));
    painter.drawPath(shoePrint(QPointF(430, 590), -12).translated(0, 12));
    painter.drawPath(shoePrint(QPointF(600, 432), 14).translated(0, 12));
    painter.setBrush(Qt::white);
    painter.drawPath(shoePrint(QPointF(430, 590), -12));
    painter.drawPath(shoePrint(QPointF(600, 432), 14));
    return image;
}

std::optional<QImage> shieldAsset(const QString& name)
{
    if (name == QLatin1String("ShieldIcon"))
        return drawShieldIcon();
    return std::nullopt;
}

} // namespace vexlo::shield
