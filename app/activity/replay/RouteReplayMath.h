#pragma once
// The numbers behind the route replay: its length, where on the route a progress lies, the direction of travel
// at each route point, the camera that follows it and the altitude series the elevation strip shows. Plain
// functions over values, so every rule is tested without a timer or a map.
#include "platform/health/HealthTypes.h"
#include "platform/maps/MapProjection.h"

#include <QList>

#include <optional>
#include <vector>

namespace vexlo::activity {

/// Where the replay camera looks when the route has no point at all.
inline constexpr maps::Coordinate replayFallbackCenter{37.7749, -122.4194};
/// The replay camera's distance from the ground, metres, and its tilt, degrees.
inline constexpr double replayCameraDistance = 500;
inline constexpr double replayCameraPitch = 60;
/// How long the opening glide to the start takes, seconds.
inline constexpr double swoopDuration = 1.2;
/// The part of the remaining turn the camera makes each frame.
inline constexpr double headingSmoothing = 0.08;
/// How far back and ahead a point looks for its direction of travel, metres, and how many neighbours on each
/// side its direction is averaged over.
inline constexpr double headingLookDistance = 50;
inline constexpr int headingWindow = 5;

/// The replay length by the workout's distance in metres: 30 s below 5 km, 45 s below 10 km, else 60 s.
double defaultPlaybackDuration(double workoutDistanceMeters);
/// The chosen length when there is one, else the default by distance.
double playbackDuration(std::optional<double> override, double workoutDistanceMeters);

/// The route point reached at `progress` of a route of `locationCount` points (0 for an empty route).
int playbackIndex(double progress, qsizetype locationCount);
/// The route from its start up to and including `index`; empty when the index is negative.
QList<maps::Coordinate> traversedCoordinates(const QList<maps::Coordinate>& route, int index);
/// The route point at `index`, or none outside the route.
std::optional<maps::Coordinate> playbackCoordinate(const QList<maps::Coordinate>& route, int index);

/// The initial great-circle bearing from one coordinate to another, degrees in [0, 360).
double bearing(maps::Coordinate from, maps::Coordinate to);
/// One smoothed direction of travel per location, degrees in [0, 360): each point looks 50 m back and ahead,
/// and the raw directions are averaged on the circle over up to 11 neighbouring points.
std::vector<double> computeRouteHeadings(const std::vector<health::Location>& locations);

/// The heading the camera turns towards: north when it does not follow the route, else the route's heading at
/// `index`, else (no heading there) `smoothedHeading`, so it does not turn.
double targetHeading(bool followRouteHeading, const std::vector<double>& headings, int index, double smoothedHeading);
/// `smoothedHeading` after one frame's turn towards `target`, the shorter way.
double smoothedHeadingStep(double smoothedHeading, double target);

/// The close, tilted camera over the replay position (else the route's start, else the fallback centre).
maps::MapCamera playbackCamera(std::optional<maps::Coordinate> position, const QList<maps::Coordinate>& route,
                               double heading);

/// The swoop's ease: t² · (3 − 2t) of the elapsed fraction, held to [0, 1].
double swoopEase(double elapsedSeconds);

/// The altitude of every location, in order.
std::vector<double> routeAltitudes(const std::vector<health::Location>& locations);
/// True when at least 3 altitudes lie strictly between −1000 m and 10000 m and those rise more than 5 m
/// from their lowest to their highest.
bool hasUsableAltitudes(const std::vector<double>& altitudes);

} // namespace vexlo::activity
