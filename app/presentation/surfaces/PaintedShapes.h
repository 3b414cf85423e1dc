#pragma once
// Items that draw the shared shapes with QPainter: antialiased at any scale, and the same on the OpenGL and
// the software scene graph (shader effects draw nothing on the latter).
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// A shape filled and/or stroked in its own frame. Subclasses give the path.
class PaintedShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PaintedShape is the base of the shape items.")
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    /// Dash lengths in points, on and off alternating; empty for a solid stroke.
    Q_PROPERTY(QList<qreal> dashPattern READ dashPattern WRITE setDashPattern NOTIFY appearanceChanged)
    /// Room on every side of the shape's frame for what it draws outside it (tabs, centred strokes): the item is
    /// the frame grown by this much, and the QML shape types place it so.
    Q_PROPERTY(qreal margin READ margin CONSTANT)

public:
    explicit PaintedShape(QQuickItem* parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);
    QColor strokeColor() const { return stroke_; }
    void setStrokeColor(const QColor& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QList<qreal> dashPattern() const { return dashes_; }
    void setDashPattern(const QList<qreal>& dashes);
    static constexpr qreal margin() { return 8; }
    /// The shape's own frame, at the origin.
    QRectF frame() const;

    /// The outline for the current frame (for tests and for callers that hit-test).
    Q_INVOKABLE virtual QPainterPath shapePath() const = 0;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void appearanceChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// The path stroked, which an insettable shape insets by half the line width.
    virtual QPainterPath strokePath() const { return shapePath(); }
    void changed();

private:
    QColor fill_ = Qt::transparent;
    QColor stroke_ = Qt::transparent;
    qreal lineWidth_ = 1;
    QList<qreal> dashes_;
};

/// A ticket or stamp: a rectangle with its four corners bitten out by concave quarter circles.
class NotchedRectangleCanvas : public vexlo::presentation::PaintedShape
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal notchRadius READ notchRadius WRITE setNotchRadius NOTIFY geometryOfPathChanged)
    Q_PROPERTY(qreal insetAmount READ insetAmount WRITE setInsetAmount NOTIFY geometryOfPathChanged)
    /// Strokes the shape inset by half the line width, so the border lies entirely inside the frame.
    Q_PROPERTY(bool strokeInsideBorder READ strokeInsideBorder WRITE setStrokeInsideBorder NOTIFY geometryOfPathChanged)

public:
    using PaintedShape::PaintedShape;
    qreal notchRadius() const { return notchRadius_; }
    void setNotchRadius(qreal radius);
    qreal insetAmount() const { return inset_; }
    void setInsetAmount(qreal inset);
    bool strokeInsideBorder() const { return strokeInside_; }
    void setStrokeInsideBorder(bool inside);
    QPainterPath shapePath() const override;

Q_SIGNALS:
    void geometryOfPathChanged();

protected:
    QPainterPath strokePath() const override;

private:
    qreal notchRadius_ = 0;
    qreal inset_ = 0;
    bool strokeInside_ = false;
};

/// A ticket's tear band, a half-circle notch in each side edge.
class TicketPerforatedDividerCanvas : public vexlo::presentation::PaintedShape
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal notchRadius READ notchRadius WRITE setNotchRadius NOTIFY notchRadiusChanged)

public:
    using PaintedShape::PaintedShape;
    qreal notchRadius() const { return notchRadius_; }
    void setNotchRadius(qreal radius);
    QPainterPath shapePath() const override;

Q_SIGNALS:
    void notchRadiusChanged();

private:
    qreal notchRadius_ = 0;
};

/// A horizontal guide through the middle of the frame; give it a `dashPattern` for tear lines.
class DashedLineCanvas : public vexlo::presentation::PaintedShape
{
    Q_OBJECT
    QML_ELEMENT
public:
    using PaintedShape::PaintedShape;
    QPainterPath shapePath() const override;
};

/// A receipt's torn edge: semicircular bites into the strip's top edge (the top 4 points stay empty).
class PerforatedEdgeCanvas : public vexlo::presentation::PaintedShape
{
    Q_OBJECT
    QML_ELEMENT
public:
    using PaintedShape::PaintedShape;
    QPainterPath shapePath() const override;
};

/// The matching edge with semicircular tabs standing 4 points above the frame.
class PerforatedEdgeTopCanvas : public vexlo::presentation::PaintedShape
{
    Q_OBJECT
    QML_ELEMENT
public:
    using PaintedShape::PaintedShape;
    QPainterPath shapePath() const override;
};

/// Thin diagonal lines filling the frame; the QML `DiagonalHatchPattern` gives it its colour.
class HatchCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// Clips the lines to a rounded rectangle of this corner radius (0: the whole frame), which costs no layer.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit HatchCanvas(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    void paint(QPainter* painter) override;
Q_SIGNALS:
    void colorChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor color_;
    qreal radius_ = 0;
};

/// The grey and light-grey squares that show a picture's transparent parts.
class TransparencyCheckerboardPattern : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The colour of the texts of the picture shown over it; the board's shades keep out of its way.
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inkChanged)
public:
    explicit TransparencyCheckerboardPattern(QQuickItem* parent = nullptr);
    QColor ink() const { return ink_; }
    void setInk(const QColor& ink);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void inkChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor ink_;
};

/// The candy disc itself: a radial gradient lit from the upper left and a fine rim drawn inside its edge.
class CandyDiscCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor centerColor READ centerColor WRITE setCenterColor NOTIFY changed)
    Q_PROPERTY(QColor edgeColor READ edgeColor WRITE setEdgeColor NOTIFY changed)
    Q_PROPERTY(QColor rimColor READ rimColor WRITE setRimColor NOTIFY changed)
public:
    explicit CandyDiscCanvas(QQuickItem* parent = nullptr);
    QColor centerColor() const { return center_; }
    void setCenterColor(const QColor& color);
    QColor edgeColor() const { return edge_; }
    void setEdgeColor(const QColor& color);
    QColor rimColor() const { return rim_; }
    void setRimColor(const QColor& color);
    void paint(QPainter* painter) override;
Q_SIGNALS:
    void changed();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor center_;
    QColor edge_;
    QColor rim_;
};

} // namespace vexlo::presentation
