/*
 * Paints a blurred rounded rectangle, optionally with a sharp shape over it, and shows it as one
 * scene graph texture. Setters, resizes and item changes mark the layer stale and request an
 * update; updatePaintNode() then takes an image from layer() or filledLayer(), makes a texture of
 * it and clears the mark. Both get their images through one cache shared by all canvases, keyed by
 * text built from the inputs, so a new input that affects the pixels must also enter the key.
 */
#include "platform/ui/surfaces/ShadowCanvas.h"

#include "platform/core/Assign.h"
#include "platform/ui/style/Geometry.h"
#include "platform/ui/surfaces/Blur.h"
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vexlo::ui {

ShadowCanvas::ShadowCanvas(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

// Every look setter ends here. The one signal also serves `spill`, which changes with the blur, so
// bindings on it are read again.
void ShadowCanvas::restyle()
{
    layerStale_ = true;
    Q_EMIT changed();
    update();
}

void ShadowCanvas::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    restyle();
}

void ShadowCanvas::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, radius_))
        return;
    radius_ = radius;
    restyle();
}

void ShadowCanvas::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, blur_))
        return;
    blur_ = blur;
    restyle();
}

void ShadowCanvas::setFill(const QColor& color)
{
    if (assign(fill_, color))
        restyle();
}

void ShadowCanvas::setBorderWidth(qreal width)
{
    if (assign(borderWidth_, width))
        restyle();
}

void ShadowCanvas::setBorderColor(const QColor& color)
{
    if (assign(borderColor_, color))
        restyle();
}

void ShadowCanvas::setFillOffset(QPointF offset)
{
    if (assign(fillOffset_, offset))
        restyle();
}

qreal ShadowCanvas::spill() const
{
    // A blur of 10 has a deviation of 5, giving 3 * 5 + 1 = 16. A blur of 0 still leaves 1 for the
    // smoothed edge.
    return std::ceil(3 * blurSigma(blur_) + 1);
}

void ShadowCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item leaves its picture valid; only a new size needs a new layer.
    if (newGeometry.size() != oldGeometry.size()) {
        layerStale_ = true;
        update();
    }
}

void ShadowCanvas::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A hidden shadow was left undrawn; it draws once it shows, and a new window may have another pixel ratio.
    if ((change == ItemVisibleHasChanged && value.boolValue) || change == ItemDevicePixelRatioHasChanged ||
        change == ItemSceneChange) {
        layerStale_ = true;
        update();
    }
}

namespace {

/// Sized in kilobytes; each window's render thread paints through it.
QImage cachedLayer(const QString& key, const std::function<QImage()>& make)
{
    static QCache<QString, QImage> layers(8 * 1024);
    static QMutex mutex;
    {
        // Lookups need the lock too, since QCache reorders its entries on each one. The image is
        // copied out while locked because another thread's insert could delete the cached object;
        // the copy shares its pixels.
        const QMutexLocker lock(&mutex);
        if (const QImage* cached = layers.object(key))
            return *cached;
    }
    // Made with the mutex released: filledLayer()'s maker calls layer(), which comes back here and
    // would deadlock on this non-recursive mutex. Two threads may therefore make the same image,
    // and the later insert replaces the earlier.
    QImage image = make();
    const QMutexLocker lock(&mutex);
    // The cache owns the new object and may delete it at once if its cost exceeds the limit, so
    // the local image is what gets returned. The cost is at least 1, so tiny images count too.
    layers.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QString shadowKey(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur)
{
    return QStringLiteral("%1x%2@%3 %4 %5 %6 %7")
        .arg(size.width())
        .arg(size.height())
        .arg(scale)
        .arg(margin)
        .arg(radius)
        .arg(color.rgba(), 0, 16)
        .arg(blur);
}

QImage clearImage(QSizeF size, qreal scale)
{
    // A size of 100 by 40 at scale 0.5 gives 50 by 20 pixels; the floor of one pixel keeps the
    // image from being null.
    QImage image((size * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage ShadowCanvas::layer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur)
{
    return cachedLayer(shadowKey(size, scale, margin, radius, color, blur), [=] {
        QImage image = clearImage(size, scale);
        {
            // The inner block ends the painter before the blur works on the same image.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            const QRectF shape = QRectF(QPointF(), size).adjusted(margin, margin, -margin, -margin);
            p.fillPath(continuousRoundedRectPath(shape, radius), color);
        }
        // The deviation is in points and blurImage() wants pixels: a blur of 10 at scale 0.5 is
        // 2.5 pixels.
        blurImage(image, blurSigma(blur) * scale);
        return image;
    });
}

QImage ShadowCanvas::filledLayer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur,
                                 const Fill& fill)
{
    // The key holds the shape's position but not its width and height: updatePaintNode() derives
    // those from `size` and `margin`, which are in the key already. A caller must keep that
    // relation.
    const QString key =
        shadowKey(size, scale, margin, radius, color, blur) + QStringLiteral(" filled at %1,%2 in %3, a %4 line in %5")
                                                                  .arg(fill.shape.x())
                                                                  .arg(fill.shape.y())
                                                                  .arg(fill.color.rgba(), 0, 16)
                                                                  .arg(fill.borderWidth)
                                                                  .arg(fill.border.rgba(), 0, 16);
    return cachedLayer(key, [=] {
        QImage image = clearImage(size, scale);
        // The whole image in pixels, used before the painter is scaled, so the half-resolution
        // shadow stretches over all of it. Everything after the scale call is in points.
        const QRectF pixels(QPointF(), QSizeF(image.size()));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The blur has no sharp detail: worked out at half the resolution, as a shadow alone is.
        if (color.alpha() > 0)
            p.drawImage(pixels, layer(size, scale * 0.5, margin, radius, color, blur));
        p.scale(scale, scale);
        // The line takes the edge's place, as a rectangle's border does, rather than lying over the fill.
        const QPainterPath outline = continuousRoundedRectPath(fill.shape, radius);
        // At most half the shorter side, so the inner shape never turns inside out: a 40 by 20
        // shape takes a line of 10 at most.
        const qreal line =
            std::clamp(fill.borderWidth, qreal(0), std::min(fill.shape.width(), fill.shape.height()) / 2);
        if (line > 0 && fill.border.alpha() > 0) {
            // The inner radius shrinks by the line's width to keep the line even round the
            // corners: radius 12 with a line of 2 gives 10.
            const QPainterPath inside = continuousRoundedRectPath(fill.shape.adjusted(line, line, -line, -line),
                                                                  std::max(radius - line, qreal(0)));
            // Cutting the inside out of the outline keeps a translucent fill and border from
            // blending with each other.
            p.fillPath(outline.subtracted(inside), fill.border);
            p.fillPath(inside, fill.color);
        } else {
            p.fillPath(outline, fill.color);
        }
        p.end();
        return image;
    });
}

// Runs on the render thread while the GUI thread is blocked, which is why it can read the item's
// fields without a lock.
QSGNode* ShadowCanvas::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The scene graph asks hidden items to update too: a hidden shadow (one of a style's fallbacks, say) makes
    // no layer.
    const qreal margin = spill();
    // Empty once a side is no more than twice the margin: with a blur of 10, a canvas 32 wide
    // draws nothing.
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(margin, margin, -margin, -margin);
    if (!isVisible() || !window() || shape.isEmpty() || (color_.alpha() == 0 && fill_.alpha() == 0)) {
        delete oldNode;
        // The picture goes with the node, so the next node has to make its layer again.
        layerStale_ = true;
        return nullptr;
    }
    // A fresh node has no texture yet, even when nothing about the look has changed.
    if (!oldNode)
        layerStale_ = true;
    QSGImageNode* node = imageNode(*window(), oldNode);
    if (layerStale_) {
        const qreal dpr = window()->effectiveDevicePixelRatio();
        // The blur has no sharp detail: half resolution, drawn stretched, is indistinguishable and four times
        // cheaper. A filled shape's edge is sharp: its image is at full resolution, drawn as it is.
        const QImage image = fill_.alpha() > 0
                                 ? filledLayer(size(), dpr, margin, radius_, color_, blur_,
                                               {shape.translated(fillOffset_), fill_, borderColor_, borderWidth_})
                                 : layer(size(), dpr * 0.5, margin, radius_, color_, blur_);
        node->setTexture(window()->createTextureFromImage(image));
        layerStale_ = false;
    }
    // Set on every update and covering the full frame, spill included, so a half-resolution
    // texture is stretched to the item's size.
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

} // namespace vexlo::ui
