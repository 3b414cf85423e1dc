/*
 * Computes the part of a rounded rectangle's outline between two fractions of its length, as a
 * list of points. Fraction 0 lies at the right end of the top edge; with y pointing down the path
 * runs clockwise, and the top edge comes last.
 */
#include "app/widgets/RoundedOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::widgets {

QList<QPointF> roundedOutlinePoints(double width, double height, double radius, double inset, double from, double to)
{
    const double w = width - 2 * inset;
    const double h = height - 2 * inset;
    // Written as a negation so that a NaN fraction is refused too.
    if (w <= 0 || h <= 0 || !(to > from))
        return {};
    // The radius shrinks with the inset and stays within half the shorter side: 100 by 40 with
    // radius 10 and inset 2 gives 96 by 36 and r = 8.
    const double r = std::clamp(radius - inset, 0.0, std::min(w, h) / 2);
    // The whole outline as a dense polyline (corners in 16 steps), then cut to [from, to] by length.
    QList<QPointF> outline;
    const auto corner = [&](double cx, double cy, double startAngle) {
        for (int i = 0; i <= 16; ++i) {
            const double a = startAngle + (std::numbers::pi / 2) * i / 16;
            outline.append({inset + cx + r * std::cos(a), inset + cy + r * std::sin(a)});
        }
    };
    corner(w - r, r, -std::numbers::pi / 2);
    corner(w - r, h - r, 0);
    corner(r, h - r, std::numbers::pi / 2);
    corner(r, r, std::numbers::pi);
    // Closes the path and thereby adds the top edge.
    outline.append(outline.first());

    QList<double> at{0};
    for (int i = 1; i < outline.size(); ++i)
        at.append(at.last() + std::hypot(outline[i].x() - outline[i - 1].x(), outline[i].y() - outline[i - 1].y()));
    const double total = at.last();
    const double start = std::clamp(from, 0.0, 1.0) * total;
    const double end = std::clamp(to, 0.0, 1.0) * total;
    const auto pointAt = [&](double length) {
        const auto upper = std::lower_bound(at.begin(), at.end(), length);
        // Length 0 finds index 0, which has no predecessor, hence at least 1.
        const auto i = std::max<qsizetype>(1, upper - at.begin());
        const double span = at[i] - at[i - 1];
        // With r = 0 the points of a corner coincide, and the test avoids dividing by zero.
        const double t = span > 0 ? (length - at[i - 1]) / span : 0;
        return outline[i - 1] + (outline[i] - outline[i - 1]) * t;
    };
    QList<QPointF> piece{pointAt(start)};
    for (int i = 0; i < outline.size(); ++i) {
        // Strict on both sides, since the two cut points are added separately.
        if (at[i] > start && at[i] < end)
            piece.append(outline[i]);
    }
    piece.append(pointAt(end));
    return piece;
}

QVariantList RoundedOutline::points() const
{
    QVariantList list;
    for (const QPointF& point : roundedOutlinePoints(width_, height_, radius_, inset_, from_, to_))
        list.append(point);
    return list;
}

} // namespace vexlo::widgets
