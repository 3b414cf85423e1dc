/*
 * Paints vector shapes, a hatch, a checkerboard and a shaded disc as Qt Quick items. For the
 * shapes, `PaintedShape::paint` does the drawing and asks the subclass for the path to fill and
 * the path to stroke; the other items have a `paint` of their own. Setters ignore an unchanged
 * value, otherwise store it, emit their signal and request a repaint. Paths are built afresh in
 * each paint from the current size and properties, so no cached outline has to be kept in step.
 */
#include "app/presentation/surfaces/PaintedShapes.h"

#include "app/presentation/controls/CandyTint.h"
#include "app/presentation/surfaces/ShapePaths.h"

#include <QPainter>
#include <QRadialGradient>

namespace vexlo::presentation {

PaintedShape::PaintedShape(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Perforation tabs stand above the frame; they must not be cut off.
    setClip(false);
}

// Subclass setters call this after a property that shapes the path has changed. Requesting a
// repaint is enough, because `paint` asks for the path again.
void PaintedShape::changed()
{
    update();
}

void PaintedShape::setFillColor(const QColor& color)
{
    if (color == fill_)
        return;
    fill_ = color;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setStrokeColor(const QColor& color)
{
    if (color == stroke_)
        return;
    stroke_ = color;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, lineWidth_))
        return;
    lineWidth_ = width;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setDashPattern(const QList<qreal>& dashes)
{
    if (dashes == dashes_)
        return;
    dashes_ = dashes;
    Q_EMIT appearanceChanged();
    update();
}

// The item's size less the margin on both sides: an item 116 wide has a frame 100 wide. An item
// smaller than its two margins gets a frame of zero size rather than a negative one. The origin is
// (0, 0) because `paint` moves the painter by the margin.
QRectF PaintedShape::frame() const
{
    return {0, 0, std::max(qreal(0), width() - 2 * margin()), std::max(qreal(0), height() - 2 * margin())};
}

void PaintedShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Puts the frame's origin at (8, 8) of the item, so what a path draws up to 8 points above or
    // left of its frame still lands on the item's surface.
    painter->translate(margin(), margin());
    if (fill_.alpha() > 0)
        painter->fillPath(shapePath(), fill_);
    // The width check matters twice: QPen draws a width of 0 as a one-pixel hairline instead of
    // nothing, and the dash lengths below are divided by the width.
    if (stroke_.alpha() > 0 && lineWidth_ > 0) {
        QPen pen(stroke_, lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // QPen's default limit is 2, which would cut off the tips of sharper corners.
        pen.setMiterLimit(10);
        if (!dashes_.isEmpty()) {
            // QPen measures dashes in line widths.
            QList<qreal> inWidths;
            for (qreal dash : dashes_)
                inWidths.append(dash / lineWidth_);
            // QPen needs an even number of entries. Repeating an odd list keeps the on and off
            // alternation going: a single 4 at width 2 becomes 2, 2, a dash and a gap of equal
            // length.
            if (inWidths.size() % 2 == 1)
                inWidths += inWidths;
            pen.setDashPattern(inWidths);
        }
        painter->strokePath(strokePath(), pen);
    }
}

void NotchedRectangleCanvas::setNotchRadius(qreal radius)
{
    // The comparison is relative, so against the initial 0 just another 0 counts as equal and any
    // other radius is taken as a change.
    if (qFuzzyCompare(radius, notchRadius_))
        return;
    notchRadius_ = radius;
    Q_EMIT geometryOfPathChanged();
    changed();
}

void NotchedRectangleCanvas::setInsetAmount(qreal inset)
{
    if (qFuzzyCompare(inset, inset_))
        return;
    inset_ = inset;
    Q_EMIT geometryOfPathChanged();
    changed();
}

// Affects the stroke alone; the filled outline from `shapePath` stays where it is.
void NotchedRectangleCanvas::setStrokeInsideBorder(bool inside)
{
    if (inside == strokeInside_)
        return;
    strokeInside_ = inside;
    Q_EMIT geometryOfPathChanged();
    changed();
}

QPainterPath NotchedRectangleCanvas::shapePath() const
{
    return notchedRectanglePath(frame(), notchRadius_, inset_);
}

QPainterPath NotchedRectangleCanvas::strokePath() const
{
    // A stroke is centred on its path, so half the width moves its outer edge onto the filled
    // outline. With an inset of 3 and a line of 2 the path is inset by 4 and the stroke covers 3
    // to 5.
    const qreal extra = strokeInside_ ? lineWidth() / 2 : 0;
    return notchedRectanglePath(frame(), notchRadius_, inset_ + extra);
}

void TicketPerforatedDividerCanvas::setNotchRadius(qreal radius)
{
    if (qFuzzyCompare(radius, notchRadius_))
        return;
    notchRadius_ = radius;
    Q_EMIT notchRadiusChanged();
    changed();
}

QPainterPath TicketPerforatedDividerCanvas::shapePath() const
{
    return ticketPerforatedDividerPath(frame(), notchRadius_);
}

QPainterPath DashedLineCanvas::shapePath() const
{
    return dashedLinePath(frame());
}

QPainterPath PerforatedEdgeCanvas::shapePath() const
{
    return perforatedEdgePath(frame(), false);
}

// Shares its path function with the plain edge; the flag selects the tabs, which rise above the
// frame into the item's margin.
QPainterPath PerforatedEdgeTopCanvas::shapePath() const
{
    return perforatedEdgePath(frame(), true);
}

HatchCanvas::HatchCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HatchCanvas::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void HatchCanvas::setRadius(qreal radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    Q_EMIT radiusChanged();
    update();
}

void HatchCanvas::paint(QPainter* painter)
{
    // Computed from the whole item, since this class has no margin around its frame.
    const QList<QLineF> lines = diagonalHatchLines(size());
    if (lines.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The clip has to be in place before the stroke below; at radius 0 the painter is left without
    // this extra clip.
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size()), radius_, radius_);
        painter->setClipPath(clip);
    }
    QPainterPath path;
    for (const QLineF& line : lines) {
        // Each line begins its own subpath; without the move, successive lines would be joined to
        // one another.
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    // One stroke of the whole path, so crossings at the frame edge do not darken.
    painter->strokePath(path, QPen(color_, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

TransparencyCheckerboardPattern::TransparencyCheckerboardPattern(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TransparencyCheckerboardPattern::paint(QPainter* painter)
{
    const QSizeF area = size();
    if (area.isEmpty())
        return;
    // Both shades are derived from `ink_`. The first covers the whole area and the second goes on
    // the squares laid over it.
    const auto [ground, square] = checkerboardShades(ink_);
    painter->fillRect(QRectF(QPointF(0, 0), area), ground);
    QPainterPath squares;
    // The loop's `square` is a rectangle that hides the shade of the same name; after the loop the
    // name means the shade again.
    for (const QRectF& square : checkerboardSquares(area))
        squares.addRect(square);
    // Where rectangles overlap, the default odd-even rule would leave holes; winding fills them.
    squares.setFillRule(Qt::WindingFill);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(squares, square);
}

void TransparencyCheckerboardPattern::setInk(const QColor& ink)
{
    if (ink == ink_)
        return;
    ink_ = ink;
    Q_EMIT inkChanged();
    update();
}

void PaintedShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the picture as it is, so the repaint is limited to a change of size, on
    // which the path depends.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void HatchCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void TransparencyCheckerboardPattern::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

CandyDiscCanvas::CandyDiscCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CandyDiscCanvas::setCenterColor(const QColor& color)
{
    if (color == center_)
        return;
    center_ = color;
    Q_EMIT changed();
    update();
}

void CandyDiscCanvas::setEdgeColor(const QColor& color)
{
    if (color == edge_)
        return;
    edge_ = color;
    Q_EMIT changed();
    update();
}

// The three colour properties share the one `changed` signal, so a binding to any of them is
// evaluated again when another changes.
void CandyDiscCanvas::setRimColor(const QColor& color)
{
    if (color == rim_)
        return;
    rim_ = color;
    Q_EMIT changed();
    update();
}

void CandyDiscCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void CandyDiscCanvas::paint(QPainter* painter)
{
    const qreal size = std::min(width(), height());
    if (size <= 0)
        return;
    // The largest centred circle: an item of 40 by 30 gets a disc 30 across, starting at (5, 0).
    const QRectF disc((width() - size) / 2, (height() - size) / 2, size, size);
    painter->setRenderHint(QPainter::Antialiasing);
    // Beyond the gradient's end radius the edge colour continues flat (pad spread).
    QRadialGradient gradient(disc.topLeft() + Candy::highlightPoint(size), Candy::gradientEndRadius(size));
    gradient.setColorAt(0, center_);
    gradient.setColorAt(1, edge_);
    // The fill is drawn without an outline; the rim follows separately, because it runs on a
    // smaller ellipse.
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(disc);
    QPen rim(rim_, Candy::rimWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter->setPen(rim);
    // Without this the gradient brush would still be set and fill the inner ellipse a second time.
    painter->setBrush(Qt::NoBrush);
    // Half the rim's width inwards puts the outer edge of the centred stroke exactly on the disc's
    // edge, so the rim does not enlarge the disc or get cut off at the item's border.
    const qreal inset = Candy::rimWidth / 2;
    painter->drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
}

} // namespace vexlo::presentation
