#pragma once
// Lines as triangles for the scene graph: a stroke of round joins and caps (or square-cut ends) with an
// anti-aliasing fringe whose alpha falls to nothing over one device pixel. Where the line turns gently its core
// covers each point once, so a translucent line shows no darker joins.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSGGeometry>

#include <span>

namespace vexlo::maps {

using StrokeVertex = QSGGeometry::ColoredPoint2D;

struct StrokeStyle
{
    qreal width = 4;
    /// Round caps at the ends; false cuts them square at the end points.
    bool roundCaps = true;
    /// The width of the fringe in points: one device pixel.
    qreal feather = 1;
    /// How far the line may pass from a point it leaves out, points; 0 keeps every point.
    qreal tolerance = 0;
    /// Where the stroke shows; the parts wholly outside it are left out. Invalid: everywhere.
    QRectF visible;
};

/// The line's colour: `top` alone, or a vertical gradient from `top` at `topY` to `bottom` at `bottomY` (padded
/// beyond them), times `opacity`.
struct StrokePaint
{
    QColor top;
    QColor bottom;
    qreal topY = 0;
    qreal bottomY = 0;
    qreal opacity = 1;
};

/// Appends the triangles (three vertices each, premultiplied colour) that stroke `points`; a point within a
/// hundredth of a point of the one before is skipped, and so is one within `tolerance` of the line through its
/// neighbours kept. Fewer than two distinct points append nothing. True when the triangles that show cover some
/// point twice: a sharp turn, or the line coming back within its width (a translucent line would show darker there).
bool appendStroke(QList<StrokeVertex>& vertices, std::span<const QPointF> points, const StrokeStyle& style,
                  const StrokePaint& paint);

} // namespace vexlo::maps
