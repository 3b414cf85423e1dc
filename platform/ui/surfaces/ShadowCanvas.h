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
/// none, so a list of cards that may cast shadows costs little where they cast none. With a `fill` the shape
/// itself is drawn too, sharp, over its shadow in the same texture: one image where a shape and its shadow would
/// be two draws, of which a software renderer blends the rounded shape's edge at a high cost.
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
    /// The shape's own colour, drawn over its shadow; transparent draws the shadow alone.
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
    /// A line this wide inside the shape's edge, in `borderColor`, in place of the fill there.
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
    /// Where the filled shape lies from its shadow's place: the shadow's offset, the other way. Within the spill.
    Q_PROPERTY(QPointF fillOffset READ fillOffset WRITE setFillOffset NOTIFY changed)

public:
    explicit ShadowCanvas(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    qreal blur() const { return blur_; }
    void setBlur(qreal blur);
    QColor fill() const { return fill_; }
    void setFill(const QColor& color);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QPointF fillOffset() const { return fillOffset_; }
    void setFillOffset(QPointF offset);
    /// Three standard deviations of the blur and a point, whole points.
    qreal spill() const;
    /// The blurred shape of a canvas of `size` at `scale`, shared by every canvas of the same look (a list of equal
    /// cards blurs once); bounded to a few megabytes.
    static QImage layer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur);
    /// The shape drawn sharp at `scale` over its shadow (layer() at half that scale, drawn at full), its own
    /// frame `shape` in points; shared and bounded as layer() is.
    struct Fill
    {
        QRectF shape;
        QColor color;
        QColor border;
        qreal borderWidth = 0;
    };
    static QImage filledLayer(QSizeF size, qreal scale, qreal margin, qreal radius, const QColor& color, qreal blur,
                              const Fill& fill);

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
    QColor fill_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor borderColor_ = Qt::transparent;
    QPointF fillOffset_;
    bool layerStale_ = true;
    void restyle();
};

} // namespace vexlo::ui
