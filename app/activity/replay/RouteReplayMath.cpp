/*
 * Turns the state of a replay into numbers, keeping nothing between calls. Progress becomes a
 * route index, and the index picks the travelled part, the marker's position and the target
 * heading. The caller holds the smoothed heading, passes it through smoothedHeadingStep once a
 * frame and gives the result to playbackCamera. computeRouteHeadings walks the whole route and
 * returns one entry per location, so the same index fits its result.
 */
#include "app/activity/replay/RouteReplayMath.h"

#include "platform/location/LocationService.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::activity {

namespace {

constexpr double toRadians = std::numbers::pi / 180.0;
constexpr double toDegrees = 180.0 / std::numbers::pi;

// Brings the −180 to 180 that atan2 gives into [0, 360): −90 becomes 270. An input below −360
// would stay negative.
double positiveDegrees(double degrees)
{
    return std::fmod(degrees + 360.0, 360.0);
}

} // namespace

double defaultPlaybackDuration(double workoutDistanceMeters)
{
    const double kilometres = workoutDistanceMeters / 1000.0;
    if (kilometres < 5)
        return 30;
    if (kilometres < 10)
        return 45;
    return 60;
}

double playbackDuration(std::optional<double> override, double workoutDistanceMeters)
{
    return override ? *override : defaultPlaybackDuration(workoutDistanceMeters);
}

int playbackIndex(double progress, qsizetype locationCount)
{
    if (locationCount <= 0)
        return 0;
    const int last = int(locationCount - 1);
    // The cast rounds down, so the last point is reached only at progress 1: with 101 points, 0.5
    // gives 50 and 0.999 gives 99.
    return std::min(last, int(progress * double(last)));
}

QList<maps::Coordinate> traversedCoordinates(const QList<maps::Coordinate>& route, int index)
{
    if (index < 0 || route.isEmpty())
        return {};
    return route.first(std::min<qsizetype>(qsizetype(index) + 1, route.size()));
}

std::optional<maps::Coordinate> playbackCoordinate(const QList<maps::Coordinate>& route, int index)
{
    if (index < 0 || index >= route.size())
        return std::nullopt;
    return route[index];
}

double bearing(maps::Coordinate from, maps::Coordinate to)
{
    const double phi1 = from.latitude * toRadians;
    const double phi2 = to.latitude * toRadians;
    const double deltaLambda = (to.longitude - from.longitude) * toRadians;
    // The eastward part goes first and the northward second, which measures the angle clockwise
    // from north: due east along the equator gives 90.
    const double theta =
        std::atan2(std::sin(deltaLambda) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda));
    return positiveDegrees(theta * toDegrees);
}

std::vector<double> computeRouteHeadings(const std::vector<health::Location>& locations)
{
    const std::size_t n = locations.size();
    if (n == 0)
        return {};
    if (n == 1)
        return {0};

    // Running distance from the start, so the length between two points is one subtraction.
    std::vector<double> along(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + location::Location::distance(locations[i - 1].latitude, locations[i - 1].longitude,
                                                               locations[i].latitude, locations[i].longitude);

    const auto coordinateOf = [&locations](std::size_t i) {
        return maps::Coordinate{locations[i].latitude, locations[i].longitude};
    };
    // The back point only moves forward as j grows, and so does the forward point: both are found by walking
    // on from where the previous point's search stopped, so the pass is linear in the route's length.
    std::vector<double> raw(n, 0);
    std::size_t back = 0;
    std::size_t ahead = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // Stops at the nearest point that is still at least 50 m behind. With points 20 m apart,
        // point 5 at 100 m ends with back at 2, which is 60 m behind.
        while (back + 1 < j && along[j] - along[back + 1] >= headingLookDistance)
            ++back;
        // Closer than 50 m to the start there is no such point, and the start itself stands in for
        // it.
        const std::size_t k = j > 0 && along[j] - along[back] >= headingLookDistance ? back : 0;
        ahead = std::max(ahead, j + 1);
        while (ahead < n && along[ahead] - along[j] < headingLookDistance)
            ++ahead;
        // Near the finish the last point stands in the same way.
        const std::size_t l = ahead < n ? ahead : n - 1;
        if (k == l)
            raw[j] = j == 0 ? 0 : raw[j - 1];
        else
            raw[j] = bearing(coordinateOf(k), coordinateOf(l));
    }

    std::vector<double> headings(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The indices are unsigned, so subtracting first would wrap around near the start. The
        // window shrinks at both ends: point 0 averages points 0 to 5.
        const std::size_t from = i >= std::size_t(headingWindow) ? i - headingWindow : 0;
        const std::size_t to = std::min(i + headingWindow, n - 1) + 1;
        double sumSin = 0;
        double sumCos = 0;
        for (std::size_t m = from; m < to; ++m) {
            // Directions are summed as unit vectors, because a plain mean of 350 and 10 would give
            // 180 instead of 0.
            sumSin += std::sin(raw[m] * toRadians);
            sumCos += std::cos(raw[m] * toRadians);
        }
        headings[i] = positiveDegrees(std::atan2(sumSin, sumCos) * toDegrees);
    }
    return headings;
}

double targetHeading(bool followRouteHeading, const std::vector<double>& headings, int index, double smoothedHeading)
{
    if (!followRouteHeading)
        return 0;
    if (index >= 0 && std::size_t(index) < headings.size())
        return headings[std::size_t(index)];
    return smoothedHeading;
}

double smoothedHeadingStep(double smoothedHeading, double target)
{
    // From 350 towards 10 the turn is 20, so one step gives 351.6. The step is per call, so the
    // speed of the turn follows the frame rate.
    return positiveDegrees(smoothedHeading + headingSmoothing * maps::headingDelta(smoothedHeading, target));
}

maps::MapCamera playbackCamera(std::optional<maps::Coordinate> position, const QList<maps::Coordinate>& route,
                               double heading)
{
    maps::MapCamera camera;
    camera.centerCoordinate = position ? *position : (route.isEmpty() ? replayFallbackCenter : route.first());
    camera.distance = replayCameraDistance;
    camera.heading = heading;
    camera.pitch = replayCameraPitch;
    return camera;
}

double swoopEase(double elapsedSeconds)
{
    // Held at 1 after the swoop's end, since the curve would fall again beyond it. At 0.3 s t is
    // 0.25 and the result about 0.156; at 0.6 s it is 0.5.
    const double t = std::clamp(elapsedSeconds / swoopDuration, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

std::vector<double> routeAltitudes(const std::vector<health::Location>& locations)
{
    std::vector<double> altitudes;
    altitudes.reserve(locations.size());
    for (const health::Location& location : locations)
        altitudes.push_back(location.altitude);
    return altitudes;
}

bool hasUsableAltitudes(const std::vector<double>& altitudes)
{
    int count = 0;
    double lowest = 0;
    double highest = 0;
    for (double altitude : altitudes) {
        // Written as a negated range so that NaN, which fails both comparisons, is skipped too.
        if (!(altitude > -1000 && altitude < 10000))
            continue;
        lowest = count == 0 ? altitude : std::min(lowest, altitude);
        highest = count == 0 ? altitude : std::max(highest, altitude);
        ++count;
    }
    // The rise must exceed 5 m: 100, 102, 105 is refused and 100, 103, 106 accepted.
    return count >= 3 && highest - lowest > 5;
}

} // namespace vexlo::activity
