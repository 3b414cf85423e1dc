#pragma once
// The Web-Mercator projection: coordinates to world points, zoom and scale, regions, and the viewport that puts
// a part of the world onto a surface of a given size.
#include "platform/maps/MapCoordinate.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::maps {

/// The latitude at which the square Web-Mercator world ends; the poles lie beyond it and are clamped to it.
inline constexpr double maximumLatitude = 85.05112877980659;
/// The mean earth radius of Web-Mercator (WGS 84 semi-major axis), metres.
inline constexpr double earthRadius = 6378137.0;
/// Points across the whole world at zoom 0: one 256-point tile.
inline constexpr double tileSize = 256.0;

/// The world point of a coordinate: x from 0 (180° W) to 1 (180° E), y from 0 (north edge) to 1 (south edge).
/// Latitudes are clamped to ±`maximumLatitude`. Longitudes are taken as plain numbers: one beyond ±180 gives an x
/// outside [0, 1], so that a route that steps over the 180th meridian is drawn as its numbers say, never folded.
QPointF worldPoint(Coordinate coordinate);
/// The coordinate of a world point; y is clamped to [0, 1], x is not wrapped.
Coordinate coordinateAt(QPointF world);

/// Ground metres per world unit (the whole world's width is 1) at a latitude.
double metersPerWorldUnit(double latitude);
/// Ground metres a point covers at `latitude` when the world is `pointsPerWorld` points wide.
double metersPerPoint(double latitude, double pointsPerWorld);

/// Points across the whole world at a zoom level (256 at zoom 0, doubling a level).
double pointsPerWorldAt(double zoom);
/// The zoom level at which the whole world is `pointsPerWorld` points wide.
double zoomFor(double pointsPerWorld);

/// The world rectangle of a region: its latitude span around the centre, clamped at the poles, and its longitude
/// span, unwrapped.
QRectF worldRect(const CoordinateRegion& region);
/// The region that covers a world rectangle.
CoordinateRegion regionFor(const QRectF& world);

/// True when a region can be shown: finite numbers, a centre latitude within ±90 and both spans above zero.
bool isValidRegion(const CoordinateRegion& region);

/// Points per world unit at which all of `world` fits into `size` (the tighter direction decides).
double fittingScale(const QRectF& world, QSizeF size);

/// Insets, in points, that overlays keep from the edges of the map when it frames them.
struct EdgePadding
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;
};

/// A part of the world laid onto a surface of `size` points: the world point at its centre, the scale, the
/// rotation and the tilt.
///
/// Heading is the compass direction the top of the surface faces (0 north up, 90 east up), so the world turns by
/// minus the heading on screen. Pitch is drawn without perspective: the ground is foreshortened along the screen's
/// vertical axis by cos(pitch) about the centre, so a tilted view shows more ground ahead and behind at the same
/// width, as a tilted camera would, without a vanishing point.
struct MapViewport
{
    QPointF center{0.5, 0.5};
    double pointsPerWorld = tileSize;
    double heading = 0;
    double pitch = 0;
    QSizeF size;

    /// The surface point of a world point and back.
    QPointF pointForWorld(QPointF world) const;
    QPointF worldForPoint(QPointF point) const;
    QPointF pointForCoordinate(Coordinate coordinate) const { return pointForWorld(worldPoint(coordinate)); }
    /// `pointForWorld` as one affine transform, for geometry kept in world points.
    QTransform worldTransform() const;
    Coordinate coordinateForPoint(QPointF point) const { return coordinateAt(worldForPoint(point)); }

    /// The world rectangle that holds every corner of the surface (the bounding box once rotated or tilted).
    QRectF visibleWorldRect() const;
    /// The centre coordinate.
    Coordinate centerCoordinate() const { return coordinateAt(center); }
};

/// The viewport, north up and flat, that shows all of `region` in `size`, centred on the region's centre.
MapViewport fitRegion(const CoordinateRegion& region, QSizeF size);
/// The viewport that shows all of `world` inside `size` less `padding`, centred in the padded part. Empty or
/// degenerate extents are widened to `minimumSpan` world units first, so that one point still gets a scale.
MapViewport fitWorldRect(const QRectF& world, QSizeF size, EdgePadding padding = {}, double minimumSpan = 1e-6);

/// Clamps a viewport's centre so that its latitude stays within the square world (the poles).
MapViewport clampedToWorld(MapViewport viewport);

/// A camera over the map: what it looks at, from how far (metres from the centre), facing which compass heading
/// (degrees, [0, 360)) and tilted by which pitch (degrees from straight down).
struct MapCamera
{
    Q_GADGET
    QML_VALUE_TYPE(mapCamera)
    Q_PROPERTY(vexlo::maps::Coordinate centerCoordinate MEMBER centerCoordinate)
    Q_PROPERTY(double distance MEMBER distance)
    Q_PROPERTY(double heading MEMBER heading)
    Q_PROPERTY(double pitch MEMBER pitch)

public:
    Coordinate centerCoordinate;
    double distance = 1000;
    double heading = 0;
    double pitch = 0;

    bool operator==(const MapCamera&) const = default;
};

/// The tilt beyond which a camera is not drawn: at this pitch the ground is foreshortened to a quarter.
inline constexpr double maximumPitch = 75.5;
/// The vertical field of view the camera distance is measured with, degrees: a camera `d` metres away sees
/// 2·d·tan(fov/2) metres of ground across the surface's height when it looks straight down.
inline constexpr double cameraFieldOfView = 30.0;

/// A compass heading brought into [0, 360).
double normalizedHeading(double degrees);
/// The signed turn from heading `from` to heading `to` the shorter way, in (-180, 180].
double headingDelta(double from, double to);

/// The camera of a viewport and the viewport of a camera on a surface of `size`.
MapCamera cameraFor(const MapViewport& viewport);
MapViewport viewportFor(const MapCamera& camera, QSizeF size);
/// The camera at fraction `t` between two cameras: centre, distance and pitch linearly, heading the shorter way.
MapCamera interpolateCamera(const MapCamera& from, const MapCamera& to, double t);

} // namespace vexlo::maps

Q_DECLARE_METATYPE(vexlo::maps::MapCamera)
