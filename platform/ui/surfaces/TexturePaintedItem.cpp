/*
 * Turns a QPainter drawing into a scene graph texture node. On each update, updatePaintNode works
 * out the pixel size, asks picture for an image and uploads it into the node kept from the last
 * pass. Size and pixel ratio changes only request such an update.
 */
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace vexlo::ui {

QSGImageNode* imageNode(QQuickWindow& window, QSGNode* oldNode)
{
    // The cast is unchecked, so oldNode must come from an earlier call of this function.
    if (oldNode)
        return static_cast<QSGImageNode*>(oldNode);
    QSGImageNode* node = window.createImageNode();
    // With ownership set, a later setTexture deletes the texture it replaces, so repaints do not
    // pile up textures.
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    return node;
}

TexturePaintedItem::TexturePaintedItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode* TexturePaintedItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const qreal scale = pictureScale(window() ? window()->effectiveDevicePixelRatio() : 1.0);
    // Rounds up so that a fractional edge keeps its pixels: 10.5 points at scale 1.5 give 15.75,
    // so 16 pixels. The node's rect is then 16 / 1.5, about 10.67 points, which keeps the picture
    // unstretched.
    const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
    if (!window() || pixels.isEmpty() || !(scale > 0)) {
        delete oldNode;
        return nullptr;
    }
    const QImage drawn = picture(pixels, scale);
    if (drawn.isNull()) {
        delete oldNode;
        return nullptr;
    }
    QSGImageNode* node = imageNode(*window(), oldNode);
    // The texture holds the only reference to the picture, and drops it once uploaded.
    node->setTexture(window()->createTextureFromImage(drawn, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(QRectF(0, 0, pixels.width() / scale, pixels.height() / scale));
    return node;
}

QImage TexturePaintedItem::picture(QSize pixels, qreal scale)
{
    QImage drawn(pixels, QImage::Format_RGBA8888_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory, so it must be cleared before painting.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paint(&painter);
    return drawn;
}

void TexturePaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void TexturePaintedItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

} // namespace vexlo::ui
