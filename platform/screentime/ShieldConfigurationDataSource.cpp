/*
 * Supplies the fallback answers for a shield extension and a helper for drawing its images. An
 * extension overrides just the questions it wants to answer, and the rest return a configuration
 * with nothing set. Images are drawn in points, with deviceScale deciding how many pixels back
 * them.
 */
#include "platform/screentime/ShieldConfigurationDataSource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace vexlo::screentime {

ShieldConfigurationDataSource::~ShieldConfigurationDataSource() = default;

ShieldConfiguration ShieldConfigurationDataSource::configuration(const Application&)
{
    return {};
}

ShieldConfiguration ShieldConfigurationDataSource::configuration(const Application&, const ActivityCategory&)
{
    return {};
}

ShieldConfiguration ShieldConfigurationDataSource::configuration(const WebDomain&)
{
    return {};
}

ShieldConfiguration ShieldConfigurationDataSource::configuration(const WebDomain&, const ActivityCategory&)
{
    return {};
}

double deviceScale()
{
    // A QCoreApplication (the --print host) has no screens; qobject_cast keeps that case safe.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage renderImage(const QSizeF& points, const std::function<void(QPainter&)>& draw)
{
    const double scale = deviceScale();
    // Rounded up so a fractional edge isn't cut off: 10.5 points at scale 1.5 is 15.75, so 16
    // pixels.
    const QSize pixels(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)));
    // A zero or negative size gives a null image, and draw is never called.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is created, so that draw works in points, not pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    draw(painter);
    return image;
}

} // namespace vexlo::screentime
