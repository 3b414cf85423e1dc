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
    const double dx = (b.longitude - a.longitude) * metersPerDegree *
                      std::cos((a.latitude + b.latitude) / 2 * std::numbers::pi / 180);
    return std::hypot(dx, dy);
}

} // namespace

QList<qsizetype> replayLineIndices(const QList<maps::Coordinate>& route, maps::Coordinate focus, double detailRadius,
                                   int farStride)
{
    const qsizetype n = route.size();
    QList<bool> near(n);
    for (qsizetype i = 0; i < n; ++i)
        near[i] = flatDistance(route[i], focus) <= detailRadius;
    QList<qsizetype> indices;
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
    const auto end = std::lower_bound(indices.begin(), indices.end(), count - 1);
    line.reserve(qsizetype(end - indices.begin()) + 1);
    for (auto it = indices.begin(); it != end; ++it)
        line.append(route[*it]);
    line.append(route[count - 1]);
    return line;
}

void RouteReplayLines::setRoute(const QList<maps::Coordinate>& route)
{
    m_route = route;
    m_chosenAround.reset();
    choosePoints();
}

void RouteReplayLines::setTravelledCount(int count)
{
    if (count == m_travelledCount)
        return;
    m_travelledCount = count;
    updateTravelled();
}

void RouteReplayLines::setFocus(maps::Coordinate focus)
{
    m_focus = focus;
    refocus();
}

void RouteReplayLines::setFocused(bool focused)
{
    m_focused = focused;
    refocus();
}

std::optional<maps::Coordinate> RouteReplayLines::focusedAt() const
{
    return m_focused ? std::optional(m_focus) : std::nullopt;
}

void RouteReplayLines::refocus()
{
    const std::optional<maps::Coordinate> at = focusedAt();
    if (at && m_chosenAround && flatDistance(*at, *m_chosenAround) < replayLineRefocusDistance)
        return;
    if (!at && !m_chosenAround && !m_routeLine.isEmpty())
        return;
    choosePoints();
}

void RouteReplayLines::choosePoints()
{
    const std::optional<maps::Coordinate> at = focusedAt();
    m_chosenAround = at;
    if (at) {
        m_indices = replayLineIndices(m_route, *at);
        m_routeLine = replayLinePrefix(m_route, m_indices, m_route.size());
    } else {
        m_indices.resize(m_route.size());
        for (qsizetype i = 0; i < m_route.size(); ++i)
            m_indices[i] = i;
        m_routeLine = m_route;
    }
    Q_EMIT routeLineChanged();
    updateTravelled();
}

void RouteReplayLines::updateTravelled()
{
    m_travelledLine = replayLinePrefix(m_route, m_indices, m_travelledCount);
    Q_EMIT travelledLineChanged();
}

} // namespace vexlo::activity
