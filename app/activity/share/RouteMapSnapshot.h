#pragma once
// The map picture of a workout's route for the overlay and frame share images: a still map of the region
// around the route, in the style chosen on the share sheet, with the route drawn on top.
#include "app/presentation/share/ShareOptions.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/MapTiles.h"

#include <QColor>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

class QObject;

namespace vexlo::activity {

/// The colour of every route on the activity share pictures ("ED772F").
const QColor& routeAccentColor();

/// The region spans 120 % of the route's extent; a span never drops below 0.01 degrees.
inline constexpr double routeRegionMargin = 1.2;
inline constexpr double routeRegionMinimumSpan = 0.01;

/// What one route map is made of: the route and the share sheet's options when the picture is asked for.
struct RouteMapRequest
{
    QList<maps::Coordinate> route;
    presentation::MapAspectRatio ratio = presentation::MapAspectRatio::sixteenNine;
    presentation::MapType mapType = presentation::MapType::standard;
    presentation::POIFilter poiFilter = presentation::POIFilter::includeAll;
    presentation::ElevationStyle elevation = presentation::ElevationStyle::flat;
    presentation::Appearance appearance = presentation::Appearance::light;
    qreal scale = 1;          ///< pixels per point
    double coveredBottom = 0; ///< points at the canvas's bottom that figures will cover
    maps::MapTileLayer tiles; ///< no fetcher draws the ground alone
};

/// The region around a route: centred on the middle of its latitudes and of its longitudes (compared as plain
/// numbers, never wrapped at the 180th meridian), spans as above. None for an empty route.
std::optional<maps::CoordinateRegion> routeRegion(const QList<maps::Coordinate>& route);

/// The height the overlay picture's figures take at its bottom, in points: the padded grid of the workout's name
/// (wrapped in its cell, `canvasWidth` being the picture's width) and the distance over the time and the pace or
/// elevation, each a label line over a value line, in the picture's fonts.
double overlayFiguresHeight(const QString& workoutName, double canvasWidth);

/// `region` moved south and grown so that, fitted into `size`, what it framed sits centred in the part of the
/// picture above `coveredBottom` points at its bottom, at the scale that part alone would give it. A cover that
/// would leave less than a third of the height is cut to leave that third.
maps::CoordinateRegion regionClearOfBottom(const maps::CoordinateRegion& region, QSizeF size, double coveredBottom);

/// The snapshot of `region` for a request: the ratio's canvas at the request's scale, dark for the dark
/// appearance; the imagery map takes the elevation style and ignores the point-of-interest filter, the standard
/// map the reverse.
maps::MapSnapshotOptions routeMapSnapshotOptions(const RouteMapRequest& request, const maps::CoordinateRegion& region);

/// `image` (the snapshot's picture, or one of its size) with the route on top, at the image's own size and pixel
/// ratio: two or more points as one open line in `routeAccentColor`, 6 points wide with round caps and joins;
/// one point as a 24-point dot in that colour with a 4-point white outline; no points leave the image as it is.
QImage drawRoute(const QImage& image, const maps::MapSnapshot& snapshot, const QList<maps::Coordinate>& route);

/// Takes a fresh map snapshot for the request off the GUI thread and draws the route on it, kept clear of the
/// request's covered bottom. `done` runs once, on
/// `context`'s thread after this call has returned, and never once `context` is gone: with the picture, or with
/// none for an empty route (no snapshot is taken) or a failed snapshot (the error is dropped).
void makeMapSnapshot(const RouteMapRequest& request, QObject* context, std::function<void(std::optional<QImage>)> done);

} // namespace vexlo::activity
