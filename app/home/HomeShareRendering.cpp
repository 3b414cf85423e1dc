#include "app/home/HomeShareRendering.h"

#include "platform/core/MainThread.h"
#include "platform/ui/ViewRenderer.h"

#include <QPainter>

#include <cmath>

namespace vexlo::home {

QImage prepareBackgroundPhoto(const QImage& photo, presentation::MapAspectRatio ratio, qreal scale)
{
    if (photo.isNull() || !(scale > 0))
        return {};
    const QSizeF canvas = presentation::mapAspectRatioCanvas(ratio);
    QImage image(QSize(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF photoPoints = QSizeF(photo.size()) / photo.devicePixelRatio();
    painter.drawImage(presentation::aspectFillRect(photoPoints, canvas), photo);
    painter.end();
    return image;
}

ViewShareImageRenderer::ViewShareImageRenderer(QQmlEngine& engine) : m_engine(&engine) {}

void ViewShareImageRenderer::render(Request request, std::function<void(QImage)> done)
{
    QPointer<QQmlEngine> engine = m_engine;
    const qreal scale = screenScale();
    MainThread::dispatch([engine, request = std::move(request), done = std::move(done), scale] {
        if (!engine) {
            done({});
            return;
        }
        const ui::ViewRenderer renderer(*engine);
        if (request.size.isEmpty())
            done(renderer.renderAtIdealSize(request.view, scale, request.properties).image);
        else
            done(renderer.render(request.view, request.size, scale, request.properties).image);
    });
}

qreal ViewShareImageRenderer::screenScale() const
{
    return ui::ViewRenderer::screenScale();
}

} // namespace vexlo::home
