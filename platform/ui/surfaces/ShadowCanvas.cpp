#include "platform/ui/surfaces/ShadowCanvas.h"

#include "platform/ui/style/Geometry.h"
#include "platform/ui/surfaces/Blur.h"
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace vexlo::ui {

ShadowCanvas::ShadowCanvas(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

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

qreal ShadowCanvas::spill() const
{
    return std::ceil(3 * blurSigma(blur_) + 1);
}

void ShadowCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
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

QImage ShadowCanvas::layer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur)
{
    // Sized in kilobytes; each window's render thread paints through it.
    static QCache<QString, QImage> layers(8 * 1024);
    static QMutex mutex;
    const QSize pixels = (size * scale).toSize().expandedTo(QSize(1, 1));
    const QString key = QStringLiteral("%1x%2@%3 %4 %5 %6 %7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(scale)
                            .arg(margin)
                            .arg(radius)
                            .arg(color.rgba(), 0, 16)
                            .arg(blur);
    {
        const QMutexLocker lock(&mutex);
        if (const QImage* cached = layers.object(key))
            return *cached;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QRectF shape = QRectF(QPointF(), size).adjusted(margin, margin, -margin, -margin);
        p.fillPath(continuousRoundedRectPath(shape, radius), color);
    }
    blurImage(image, blurSigma(blur) * scale);
    const QMutexLocker lock(&mutex);
    layers.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QSGNode* ShadowCanvas::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The scene graph asks hidden items to update too: a hidden shadow (one of a style's fallbacks, say) makes
    // no layer.
    const qreal margin = spill();
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(margin, margin, -margin, -margin);
    if (!isVisible() || !window() || shape.isEmpty() || color_.alpha() == 0) {
        delete oldNode;
        layerStale_ = true;
        return nullptr;
    }
    if (!oldNode)
        layerStale_ = true;
    QSGImageNode* node = imageNode(*window(), oldNode);
    if (layerStale_) {
        // The blur has no sharp detail: half resolution, drawn stretched, is indistinguishable and four times
        // cheaper.
        const qreal scale = window()->effectiveDevicePixelRatio() * 0.5;
        node->setTexture(
            window()->createTextureFromImage(ShadowCanvas::layer(size(), scale, margin, radius_, color_, blur_)));
        layerStale_ = false;
    }
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

} // namespace vexlo::ui
