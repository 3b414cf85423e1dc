#include "app/presentation/share/ShareImageView.h"

#include "app/presentation/share/ShareOptions.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

ShareImageView::ShareImageView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShareImageView::setImage(const QImage& image)
{
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    textureStale_ = true;
    Q_EMIT imageChanged();
    Q_EMIT paintedRectChanged();
    update();
}

void ShareImageView::setFill(bool fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    Q_EMIT fillChanged();
    Q_EMIT paintedRectChanged();
    update();
}

QSizeF ShareImageView::imageSize() const
{
    if (image_.isNull())
        return {};
    return QSizeF(image_.size()) / image_.devicePixelRatio();
}

QRectF ShareImageView::paintedRect() const
{
    const QSizeF source = imageSize();
    const QSizeF frame(width(), height());
    if (source.isEmpty() || frame.isEmpty())
        return {};
    if (fill_)
        return aspectFillRect(source, frame);
    const qreal scale = std::min(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF drawn = source * scale;
    return {(frame.width() - drawn.width()) / 2, (frame.height() - drawn.height()) / 2, drawn.width(), drawn.height()};
}

QSGNode* ShareImageView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const QRectF painted = paintedRect();
    // A covering image reaches past the item: draw only the part inside it, from the matching part of the image.
    const QRectF shown = painted.intersected(QRectF(0, 0, width(), height()));
    if (shown.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        textureStale_ = true;
    }
    // Mipmaps keep a large image sharp and free of shimmer when a small preview shows it; an image drawn at its
    // own pixels or larger (the share image itself) needs none, and making and sampling them costs most of its
    // drawing.
    const bool shrunk = painted.width() * window()->effectiveDevicePixelRatio() < image_.width() - 0.5;
    if (textureStale_ || shrunk != textureHasMipmaps_) {
        node->setTexture(window()->createTextureFromImage(image_, shrunk ? QQuickWindow::TextureHasMipmaps
                                                                         : QQuickWindow::CreateTextureOptions()));
        textureHasMipmaps_ = shrunk;
        textureStale_ = false;
    }
    const qreal sx = image_.width() / painted.width();
    const qreal sy = image_.height() / painted.height();
    const QRectF source((shown.x() - painted.x()) * sx, (shown.y() - painted.y()) * sy, shown.width() * sx,
                        shown.height() * sy);
    // An image drawn pixel for pixel (a background made at the picture's own size) looks the same sampled
    // nearest, and that is several times cheaper than filtering a picture-sized texture; wherever it sits, each
    // pixel shows one of the image's.
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const bool pixelForPixel = std::abs(sx - ratio) < 0.001 && std::abs(sy - ratio) < 0.001;
    node->setFiltering(pixelForPixel ? QSGTexture::Nearest : QSGTexture::Linear);
    node->setMipmapFiltering(shrunk ? QSGTexture::Linear : QSGTexture::None);
    node->setRect(shown);
    node->setSourceRect(source);
    return node;
}

void ShareImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        Q_EMIT paintedRectChanged();
        update();
    }
}

} // namespace vexlo::presentation
