#pragma once
// One pass of corner cutting (Chaikin's algorithm) over a recorded route before it is drawn or kept for display.

#include <cstddef>
#include <vector>

namespace vexlo {

/// `Location` is a route point with `latitude`, `longitude`, `altitude`, `horizontalAccuracy`,
/// `verticalAccuracy` and `timestamp` (the health store's location records). Fewer than three points come back
/// unchanged; otherwise the first point, two blended points for each neighbouring pair (at a quarter and at three
/// quarters, each with the accuracies and time of the nearer original), and the last point: n points become 2n.
template <typename Location> std::vector<Location> smoothedRoute(const std::vector<Location>& locations)
{
    if (locations.size() < 3)
        return locations;
    std::vector<Location> result;
    result.reserve(locations.size() * 2);
    result.push_back(locations.front());
    const auto blend = [](const Location& p, const Location& q, double weightOfP, const Location& nearer) {
        Location point = nearer;
        point.latitude = weightOfP * p.latitude + (1 - weightOfP) * q.latitude;
        point.longitude = weightOfP * p.longitude + (1 - weightOfP) * q.longitude;
        point.altitude = weightOfP * p.altitude + (1 - weightOfP) * q.altitude;
        return point;
    };
    for (std::size_t i = 0; i + 1 < locations.size(); ++i) {
        const Location& p = locations[i];
        const Location& q = locations[i + 1];
        result.push_back(blend(p, q, 0.75, p));
        result.push_back(blend(p, q, 0.25, q));
    }
    result.push_back(locations.back());
    return result;
}

} // namespace vexlo
