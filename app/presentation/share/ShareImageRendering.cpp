#include "app/presentation/share/ShareImageRendering.h"

#include "platform/core/MainThread.h"
#include "platform/ui/ViewRenderer.h"

#include <cmath>

namespace vexlo::presentation {

namespace {

QImage croppedAndScaled(const QImage& photo, MapAspectRatio ratio, qreal scale)
{
    const QSizeF canvas = mapAspectRatioCanvas(ratio);
    const QSize pixels(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale)));
    // The part of the photo that the aspect fill keeps, in the photo's pixels: the fill rectangle of the canvas
    // mapped back onto the photo. Scaling just that part is several times cheaper than drawing the whole photo
    // transformed, and the result is the same.
    const QSizeF photoPoints = QSizeF(photo.size()) / photo.devicePixelRatio();
    const QRectF fill = aspectFillRect(photoPoints, canvas);
    const qreal pixelsPerPoint = photo.width() / fill.width();
    const QRectF kept(-fill.x() * pixelsPerPoint, -fill.y() * pixelsPerPoint, canvas.width() * pixelsPerPoint,
                      canvas.height() * pixelsPerPoint);
    const QRect source = kept.toAlignedRect().intersected(photo.rect());
    // The kept part read in place, without a copy (a format of whole bytes a pixel); the scaling makes the image
    // of its own.
    const bool inPlace = photo.depth() >= 8 && photo.colorCount() == 0;
    const QImage part = inPlace ? QImage(photo.constScanLine(source.y()) + qsizetype(source.x()) * (photo.depth() / 8),
                                         source.width(), source.height(), photo.bytesPerLine(), photo.format())
                                : photo.copy(source);
    QImage image = part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A photo without transparency stays opaque: the scaling gives it an alpha channel, and an opaque texture
    // is the cheaper one to upload and draw.
    if (!photo.hasAlphaChannel())
        image.convertTo(QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

QImage prepareBackgroundPhoto(const QImage& photo, MapAspectRatio ratio, qreal scale)
{
    if (photo.isNull() || !(scale > 0))
        return {};
    return croppedAndScaled(photo, ratio, scale);
}

QImage PreparedBackgroundPhoto::prepare(const QImage& photo, MapAspectRatio ratio, qreal scale)
{
    if (photo.isNull() || photo.cacheKey() != photo_ || ratio != ratio_ || scale != scale_) {
        image_ = prepareBackgroundPhoto(photo, ratio, scale);
        photo_ = photo.cacheKey();
        ratio_ = ratio;
        scale_ = scale;
    }
    return image_;
}

ViewShareImageRenderer::ViewShareImageRenderer(QQmlEngine& engine)
    : engine_(&engine), renderer_(std::make_shared<ui::ViewRenderer>(engine))
{
}

void ViewShareImageRenderer::render(Request request, std::function<void(QImage)> done)
{
    QPointer<QQmlEngine> engine = engine_;
    const qreal scale = screenScale();
    MainThread::dispatch([engine, renderer = renderer_, request = std::move(request), done = std::move(done), scale] {
        if (!engine) {
            done({});
            return;
        }
        if (request.size.isEmpty())
            done(renderer->renderAtIdealSize(request.view, scale, request.properties).image);
        else
            done(renderer->render(request.view, request.size, scale, request.properties).image);
    });
}

qreal ViewShareImageRenderer::screenScale() const
{
    return ui::ViewRenderer::screenScale();
}

} // namespace vexlo::presentation
