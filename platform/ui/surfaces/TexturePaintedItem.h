#pragma once
// An item drawn with QPainter, as QQuickPaintedItem is, whose picture goes to the scene graph as a texture and is let
// go once uploaded: QQuickPaintedItem keeps a copy of every pixel beside its texture for as long as it is shown.
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;
class QSGImageNode;

namespace vexlo::ui {

/// The image node an item draws a picture of its own with: `oldNode` once made, else a new one of `window` that
/// owns its texture and filters it smoothly.
QSGImageNode* imageNode(QQuickWindow& window, QSGNode* oldNode);

/// Paints afresh at each update() (and when its size or the window's pixel ratio changes), at the window's pixel
/// ratio (or the scale `pictureScale` gives), onto a transparent picture of its size; smooth painting when
/// `antialiasing` is set.
class TexturePaintedItem : public QQuickItem
{
    // Known to QML as an item, so that the items drawn through it are too.
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit TexturePaintedItem(QQuickItem* parent = nullptr);

    /// Paints the item in its own coordinates. Runs while the scene graph takes the item's state, as
    /// QQuickPaintedItem::paint does. Nothing by default: an item that works out its pixels itself gives them through
    /// `picture` instead.
    virtual void paint(QPainter* /*painter*/) {}

protected:
    /// The item's premultiplied picture, `pixels` large at `scale` pixels to the point: by default a transparent
    /// picture painted through `paint`. An item whose pixels are worked out whole returns them here, so that they
    /// are not copied again through a painter; a null picture shows nothing.
    virtual QImage picture(QSize pixels, qreal scale);
    /// Pixels of the picture to the point at the window's pixel ratio `devicePixelRatio`: that ratio, unless a
    /// picture without edges (a blur) may be painted coarser and scaled up.
    virtual qreal pictureScale(qreal devicePixelRatio) const { return devicePixelRatio; }
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
};

} // namespace vexlo::ui
