/*
 * Thins a route around a focus point and cuts the travelled part out of the same choice of points.
 * A new route, or a focus that has moved far enough, picks the index list anew in choosePoints; a
 * new count only cuts the travelled line again. Both lines come from that one list, so they run
 * over the same points until the travelled line's last one.
 */
#include "app/activity/replay/RouteReplayLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::activity {

namespace {

constexpr double metersPerDegree = 111195.0;

/// Metres between two nearby coordinates, flat: plenty for choosing what is near a camera.
double flatDistance(maps::Coordinate a, maps::Coordinate b)
{
    const double dy = (b.latitude - a.latitude) * metersPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude, taken halfway between the
    // points: at 60° it is half as long as at the equator.
    const double dx = (b.longitude - a.longitude) * metersPerDegree *
                      std::cos((a.latitude + b.latitude) / 2 * std::numbers::pi / 180);
    return std::hypot(dx, dy);
}

} // namespace

QList<qsizetype> replayLineIndices(const QList<maps::Coordinate>& route, maps::Coordinate focus, double detailRadius,
                                   int farStride)
{
    const qsizetype n = route.size();
    // Nearness is worked out in a pass of its own, since keeping a point also depends on the point
    // after it.
    QList<bool> near(n);
    for (qsizetype i = 0; i < n; ++i)
        near[i] = flatDistance(route[i], focus) <= detailRadius;
    QList<qsizetype> indices;
    // A stride of 0 would divide by zero in the modulo below; 1 keeps every point.
    const int stride = std::max(1, farStride);
    for (qsizetype i = 0; i < n; ++i) {
        const bool keep =
            near[i] || (i > 0 && near[i - 1]) || (i + 1 < n && near[i + 1]) || i % stride == 0 || i == n - 1;
        if (keep)
            indices.append(i);
    }
    return indices;
}

QList<maps::Coordinate> replayLinePrefix(const QList<maps::Coordinate>& route, const QList<qsizetype>& indices,
                                         qsizetype count)
{
    count = std::min(count, route.size());
    if (count <= 0)
        return {};
    QList<maps::Coordinate> line;
    // This needs ascending indices. With 0, 32, 64 kept, a count of 41 gives 0, 32, 40, and a
    // count of 33 gives 0, 32 without doubling the last.
    const auto end = std::lower_bound(indices.begin(), indices.end(), count - 1);
    line.reserve(qsizetype(end - indices.begin()) + 1);
    for (auto it = indices.begin(); it != end; ++it)
        line.append(route[*it]);
    line.append(route[count - 1]);
    return line;
}

void RouteReplayLines::setRoute(const QList<maps::Coordinate>& route)
{
    route_ = route;
    chosenAround_.reset();
    choosePoints();
}

void RouteReplayLines::setTravelledCount(int count)
{
    if (count == travelledCount_)
        return;
    travelledCount_ = count;
    updateTravelled();
}

void RouteReplayLines::setFocus(maps::Coordinate focus)
{
    focus_ = focus;
    refocus();
}

void RouteReplayLines::setFocused(bool focused)
{
    focused_ = focused;
    refocus();
}

std::optional<maps::Coordinate> RouteReplayLines::focusedAt() const
{
    return focused_ ? std::optional(focus_) : std::nullopt;
}

void RouteReplayLines::refocus()
{
    const std::optional<maps::Coordinate> at = focusedAt();
    // Measured from where the points were last chosen, not from the previous focus, so that small
    // moves add up.
    if (at && chosenAround_ && flatDistance(*at, *chosenAround_) < replayLineRefocusDistance)
        return;
    if (!at && !chosenAround_ && !routeLine_.isEmpty())
        return;
    choosePoints();
}

void RouteReplayLines::choosePoints()
{
    const std::optional<maps::Coordinate> at = focusedAt();
    chosenAround_ = at;
    if (at) {
        indices_ = replayLineIndices(route_, *at);
        routeLine_ = replayLinePrefix(route_, indices_, route_.size());
    } else {
        indices_.resize(route_.size());
        for (qsizetype i = 0; i < route_.size(); ++i)
            indices_[i] = i;
        routeLine_ = route_;
    }
    Q_EMIT routeLineChanged();
    // The travelled line was cut with the old indices and has to follow the new ones.
    updateTravelled();
}

void RouteReplayLines::updateTravelled()
{
    travelledLine_ = replayLinePrefix(route_, indices_, travelledCount_);
    Q_EMIT travelledLineChanged();
}

} // namespace vexlo::activity
