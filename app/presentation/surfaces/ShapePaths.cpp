/*
 * Builds the outlines and repeating marks of the shared shapes as plain Qt geometry without
 * keeping any state: each function takes a size, frame, path or colour and returns a new value.
 * The closed outlines run clockwise on screen and cut their curves through addArc, so its angle
 * convention decides whether a curve bites inwards or bulges outwards. The perforated edge takes
 * its hole positions from perforationCentres, which keeps the outline and the list of centres in
 * step.
 */
#include "app/presentation/surfaces/ShapePaths.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

namespace {

// Arc with angles as the shapes' geometry states them: degrees from +x towards +y (clockwise on screen).
void addArc(QPainterPath& path, QPointF centre, qreal radius, qreal fromDegrees, qreal sweepDegrees)
{
    // arcTo joins the current point to the arc's start with a straight line, so callers bring the
    // path to that start first.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainterPath counts angles counter-clockwise on screen.
    path.arcTo(box, -fromDegrees, -sweepDegrees);
}

constexpr qreal holeRadius = 4;
// Leaves a gap of 12 - 2 * 4 = 4 between holes, the same as holeRadius. The margin in
// perforationCentres and the joining line in perforatedEdgePath both rely on this ratio of three
// to one.
constexpr qreal holePitch = 12;

} // namespace

QList<QLineF> diagonalHatchLines(QSizeF size)
{
    QList<QLineF> lines;
    const qreal w = size.width();
    const qreal h = size.height();
    // The negated comparisons also turn away NaN; an infinite side would keep the loop below from
    // ending.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return lines;
    // Lines reach past both sides of the frame and are not clipped here. For 12 by 12 points x
    // takes -12, -6, 0 and 6, and the first line only touches the top-left corner.
    for (qreal x = -h; x < w; x += 6)
        lines.append(QLineF(x, h, x + h, 0));
    return lines;
}

QPainterPath notchedRectanglePath(const QRectF& frame, qreal notchRadius, qreal insetAmount)
{
    const QRectF r = frame.adjusted(insetAmount, insetAmount, -insetAmount, -insetAmount);
    qreal rho = notchRadius - insetAmount;
    // Notch 8 with inset 3 gives radius 5; an inset that uses up the radius still leaves a bite of
    // 1 point.
    if (rho <= 1)
        rho = 1;
    QPainterPath path;
    path.moveTo(r.left() + rho, r.top());
    path.lineTo(r.right() - rho, r.top());
    // Going back from 180 to 90 degrees passes through 135, which points into the frame, so the
    // bite is concave. The other corners do the same a quarter turn further on, and the last arc
    // ends at the starting point.
    addArc(path, r.topRight(), rho, 180, -90);
    path.lineTo(r.right(), r.bottom() - rho);
    addArc(path, r.bottomRight(), rho, 270, -90);
    path.lineTo(r.left() + rho, r.bottom());
    addArc(path, r.bottomLeft(), rho, 0, -90);
    path.lineTo(r.left(), r.top() + rho);
    addArc(path, r.topLeft(), rho, 90, -90);
    path.closeSubpath();
    return path;
}

QPainterPath ticketPerforatedDividerPath(const QRectF& frame, qreal notchRadius)
{
    // Radius 0 leaves a plain rectangle. Only the frame's size counts here, as the outline starts
    // at (0, 0).
    const qreal r = std::max<qreal>(0, notchRadius);
    const qreal right = frame.width();
    const qreal bottom = frame.height();
    const qreal middle = bottom / 2;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(right, 0);
    path.lineTo(right, middle - r);
    // Runs from straight up through 180 degrees, into the band, to straight down; the left edge
    // mirrors it through 0 degrees.
    addArc(path, {right, middle}, r, -90, -180);
    path.lineTo(right, bottom);
    path.lineTo(0, bottom);
    path.lineTo(0, middle + r);
    addArc(path, {0, middle}, r, 90, -180);
    path.lineTo(0, 0);
    path.closeSubpath();
    return path;
}

QPainterPath dashedLinePath(const QRectF& frame)
{
    QPainterPath path;
    path.moveTo(0, frame.center().y());
    path.lineTo(frame.right(), frame.center().y());
    return path;
}

QList<qreal> perforationCentres(qreal width)
{
    QList<qreal> centres;
    if (!std::isfinite(width) || width < holePitch)
        return centres;
    const auto count = static_cast<int>(width / holePitch);
    // The row ends with its last hole, so one gap is taken off. Width 100 holds 8 holes over 8 *
    // 12 - 4 = 92 points, which leaves a margin of 4 and centres at 8, 20, up to 92.
    const qreal margin = (width - (count * holePitch - holeRadius)) / 2;
    for (int i = 0; i < count; ++i)
        centres.append(margin + holePitch * i + holeRadius);
    return centres;
}

QPainterPath perforatedEdgePath(const QRectF& frame, bool tabsAbove)
{
    // Bites reach from y = 4 down to y = 8; tabs rise from 0 to -4, outside the frame.
    const qreal edge = tabsAbove ? 0 : holeRadius;
    const qreal width = std::isfinite(frame.width()) ? frame.width() : 0;
    const QList<qreal> centres = perforationCentres(width);
    const qreal margin = centres.isEmpty() ? 0 : centres.first() - holeRadius;
    QPainterPath path;
    path.moveTo(0, frame.bottom());
    path.lineTo(0, edge);
    if (!centres.isEmpty())
        path.lineTo(margin, edge);
    for (qsizetype i = 0; i < centres.size(); ++i) {
        const qreal cx = centres[i];
        // Bites run through the point below the edge, tabs through the point above it.
        addArc(path, QPointF(cx, edge), holeRadius, 180, tabsAbove ? 180 : -180);
        // cx + 8 equals the next centre minus its radius, cx + 12 - 4. After the last hole the
        // line to the right edge crosses the margin instead.
        if (i + 1 < centres.size())
            path.lineTo(cx + 2 * holeRadius, edge); // where the next hole begins
    }
    path.lineTo(frame.right(), edge);
    path.lineTo(frame.right(), frame.bottom());
    path.closeSubpath();
    return path;
}

QList<QRectF> checkerboardSquares(QSizeF size)
{
    QList<QRectF> squares;
    const qreal w = size.width();
    const qreal h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h))
        return squares;
    // Squares at the right and bottom may hang over the size. For 30 by 20 the first row starts
    // squares at 0 and 20, the second at 10.
    for (int row = 0; 10.0 * row < h; ++row) {
        for (qreal x = (row % 2 == 0) ? 0 : 10; x < w; x += 20)
            squares.append(QRectF(x, 10.0 * row, 10, 10));
    }
    return squares;
}

std::pair<QColor, QColor> checkerboardShades(const QColor& ink)
{
    // Lightness is the HSL value, midway between the strongest and weakest channel, not perceived
    // brightness.
    if (ink.isValid() && ink.alpha() > 0 && ink.lightnessF() > 0.5)
        return {QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor::fromRgbF(0.3f, 0.3f, 0.3f)};
    return {QColor::fromRgbF(0.62f, 0.62f, 0.62f), QColor::fromRgbF(0.8f, 0.8f, 0.8f)};
}

QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to, qreal scale)
{
    QPainterPath result;
    from = std::clamp(from, qreal(0), qreal(1));
    to = std::clamp(to, qreal(0), qreal(1));
    // Written this way round so that NaN fractions also end here with an empty path.
    if (!(to > from) || path.isEmpty())
        return result;
    const qreal s = scale > 0 ? scale : 1;
    // Flatten in device pixels so the polyline is as smooth as the curve at the drawn size.
    QPolygonF points;
    // Points of all subpaths run on into one polyline, so a jump between two subpaths counts
    // towards the length.
    for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(s, s))) {
        for (const QPointF& p : polygon)
            points.append(p / s);
    }
    if (points.size() < 2)
        return result;
    qreal total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    if (!(total > 0))
        return result;
    const qreal start = from * total;
    const qreal end = to * total;
    qreal walked = 0;
    bool started = false;
    // With segments of 40 and 60 and fractions 0.25 to 0.75, start is 25 and end 75: the result
    // begins 25/40 along the first segment, takes its end point, and stops 35/60 along the second.
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QLineF segment(points[i - 1], points[i]);
        const qreal length = segment.length();
        const qreal segStart = walked;
        const qreal segEnd = walked + length;
        walked = segEnd;
        // Skipping segments without length also avoids dividing by zero below.
        if (length <= 0 || segEnd < start)
            continue;
        if (!started) {
            result.moveTo(segment.pointAt((start - segStart) / length));
            started = true;
        }
        if (segEnd >= end) {
            result.lineTo(segment.pointAt((end - segStart) / length));
            break;
        }
        result.lineTo(segment.p2());
    }
    return result;
}

} // namespace vexlo::presentation
