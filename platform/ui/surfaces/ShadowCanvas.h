#pragma once
// The soft drop shadow of a continuous rounded rectangle, drawn on the CPU so it shows on every scene graph.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

/// A blurred continuous rounded rectangle (a capsule or circle when the radius is half the side). The shape is
/// the frame shrunk by `spill`, the room the blur needs; the QML `SoftShadow` places it under a shape. The
/// blurred layer is drawn as a texture, made again only when its size or look changes; a hidden canvas makes
/// none, so a list of cards that may cast shadows costs little where they cast none.
class ShadowCanvas : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    /// The shape's corner radius.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    /// The shadow's blur radius, as the framework's shadow radius.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal spill READ spill NOTIFY changed)

public:
    explicit ShadowCanvas(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    qreal blur() const { return blur_; }
    void setBlur(qreal blur);
    /// Three standard deviations of the blur and a point, whole points.
    qreal spill() const;
    /// The blurred shape of a canvas of `size` at `scale`, shared by every canvas of the same look (a list of equal
    /// cards blurs once); bounded to a few megabytes.
    static QImage layer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur);

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QColor color_ = QColor(0, 0, 0, 26);
    qreal radius_ = 0;
    qreal blur_ = 10;
    bool layerStale_ = true;
    void restyle();
};

} // namespace vexlo::ui
