#pragma once
// Pure path geometry of the shared shapes: hatch lines, ticket edges, checkerboard squares and trimmed outlines
// (the continuous rounded rectangle is the toolkit's, in platform/ui/style/Geometry.h). Coordinates in points, origin
// at the frame's top-left, y down.
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <utility>

namespace vexlo::presentation {

/// Parallel lines rising at 45 degrees, 6 points apart along the horizontal, the first starting one height
/// left of the frame so the corners are covered. Empty for a frame without area.
QList<QLineF> diagonalHatchLines(QSizeF size);

/// A ticket or stamp outline: the frame inset by `insetAmount`, each corner bitten out by a concave quarter
/// circle of radius `notchRadius - insetAmount` (never below 1 point).
QPainterPath notchedRectanglePath(const QRectF& frame, qreal notchRadius, qreal insetAmount);
/// A ticket's tear band: the frame with a half circle of `notchRadius` bitten into the middle of its left and its
/// right edge, so the card behind reads as punched through there.
QPainterPath ticketPerforatedDividerPath(const QRectF& frame, qreal notchRadius);
/// One horizontal segment through the frame's vertical middle, from x = 0 to the right edge.
QPainterPath dashedLinePath(const QRectF& frame);
/// A strip with a centred row of semicircular perforations on its top edge: bites cut below y = 4
/// (`tabsAbove` false), or tabs standing 4 points above the frame's top edge (`tabsAbove` true).
QPainterPath perforatedEdgePath(const QRectF& frame, bool tabsAbove);
/// Centres of the perforations of a strip of width `width`, in order.
QList<qreal> perforationCentres(qreal width);

/// The 10-point squares drawn light over the grey of a transparency checkerboard.
QList<QRectF> checkerboardSquares(QSizeF size);

/// The ground and square colours of the checkerboard behind a transparent picture whose texts are in `ink`: the
/// light greys (white levels 0.62 and 0.8) behind dark ink or none, darker greys (0.2 and 0.3) behind light ink,
/// so that the backdrop never takes the contrast the picture's own colours give its texts.
std::pair<QColor, QColor> checkerboardShades(const QColor& ink);

/// The part of `path` between the fractions `from` and `to` of its length (0 <= from <= to <= 1), as a
/// polyline flattened finely enough for drawing at `scale` device pixels per point.
QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to, qreal scale = 1.0);

} // namespace vexlo::presentation
