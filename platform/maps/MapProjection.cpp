/*
 * Converts between coordinates, world points on the unit Web-Mercator square, and points on a map
 * surface. Regions and cameras both end up as a `MapViewport`, whose centre is a world point and
 * whose scale is points per world unit; its methods then map to the surface and back. The
 * functions keep no state, so each result depends on the arguments alone. Latitudes are clamped on
 * the way into the projection, while longitudes pass through unwrapped in both directions.
 */
#include "platform/maps/MapProjection.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::maps {
namespace {

constexpr double pi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * pi / 180.0;
}

double clampedLatitude(double latitude)
{
    return std::clamp(latitude, -maximumLatitude, maximumLatitude);
}

} // namespace

QPointF worldPoint(Coordinate coordinate)
{
    // The clamp keeps the sine away from ±1, where the logarithm below would divide by zero or
    // take the log of zero. The equator gives sine 0, log(1) = 0 and so y = 0.5.
    const double sine = std::sin(radians(clampedLatitude(coordinate.latitude)));
    const double y = 0.5 - std::log((1 + sine) / (1 - sine)) / (4 * pi);
    return {(coordinate.longitude + 180.0) / 360.0, std::clamp(y, 0.0, 1.0)};
}

Coordinate coordinateAt(QPointF world)
{
    const double y = std::clamp(world.y(), 0.0, 1.0);
    // Inverse of the formula in `worldPoint`: y = 0.5 gives exp(0) = 1, atan(1) = pi/4 and 90 - 90
    // = 0 degrees.
    const double latitude = 90.0 - 360.0 * std::atan(std::exp((y - 0.5) * 2 * pi)) / pi;
    return {latitude, world.x() * 360.0 - 180.0};
}

double metersPerWorldUnit(double latitude)
{
    // The equator's length shrunk by the cosine of the latitude: at 60 degrees a world unit covers
    // half the ground it covers at the equator.
    return 2 * pi * earthRadius * std::cos(radians(clampedLatitude(latitude)));
}

double metersPerPoint(double latitude, double pointsPerWorld)
{
    return pointsPerWorld > 0 ? metersPerWorldUnit(latitude) / pointsPerWorld : 0;
}

double pointsPerWorldAt(double zoom)
{
    return tileSize * std::exp2(zoom);
}

double zoomFor(double pointsPerWorld)
{
    return pointsPerWorld > 0 ? std::log2(pointsPerWorld / tileSize) : 0;
}

QRectF worldRect(const CoordinateRegion& region)
{
    // A centre at 80 with a span of 20 would reach 90 and is cut to about 85.05, so the rectangle
    // may cover less latitude than the region asks for.
    const double north = clampedLatitude(region.center.latitude + region.latitudeDelta / 2);
    const double south = clampedLatitude(region.center.latitude - region.latitudeDelta / 2);
    const double west = region.center.longitude - region.longitudeDelta / 2;
    const QPointF topLeft = worldPoint({north, west});
    const QPointF bottom = worldPoint({south, west});
    // The width comes from the span, not from projecting an east edge, so a region centred at 170
    // and 40 degrees wide ends at x = 1.028 instead of folding back.
    return {topLeft.x(), topLeft.y(), region.longitudeDelta / 360.0, bottom.y() - topLeft.y()};
}

CoordinateRegion regionFor(const QRectF& world)
{
    const double north = coordinateAt(world.topLeft()).latitude;
    const double south = coordinateAt(world.bottomLeft()).latitude;
    const double west = coordinateAt(world.topLeft()).longitude;
    const double longitudeDelta = world.width() * 360.0;
    // The centre latitude is the mean of the two edges in degrees, not the latitude halfway down
    // the rectangle. That way centre ± half the span gives the same edges again in `worldRect`.
    return {{(north + south) / 2, west + longitudeDelta / 2}, north - south, longitudeDelta};
}

bool isValidRegion(const CoordinateRegion& region)
{
    const auto finite = [](double value) { return std::isfinite(value); };
    return finite(region.center.latitude) && finite(region.center.longitude) && finite(region.latitudeDelta) &&
           finite(region.longitudeDelta) && std::abs(region.center.latitude) <= 90 && region.latitudeDelta > 0 &&
           region.longitudeDelta > 0;
}

double fittingScale(const QRectF& world, QSizeF size)
{
    // An extent of zero sets no limit in its direction. If neither direction sets one, the scale
    // falls back to the whole world at zoom 0.
    const double byWidth = world.width() > 0 ? size.width() / world.width() : HUGE_VAL;
    const double byHeight = world.height() > 0 ? size.height() / world.height() : HUGE_VAL;
    const double scale = std::min(byWidth, byHeight);
    return std::isfinite(scale) ? scale : tileSize;
}

QPointF MapViewport::pointForWorld(QPointF world) const
{
    // Rotation comes before foreshortening, because the tilt acts along the screen's vertical
    // axis. With heading 90, a point 100 to the east turns to (0, -100), which is straight up.
    const double angle = radians(-heading);
    const double dx = (world.x() - center.x()) * pointsPerWorld;
    const double dy = (world.y() - center.y()) * pointsPerWorld;
    const double x = dx * std::cos(angle) - dy * std::sin(angle);
    const double y = (dx * std::sin(angle) + dy * std::cos(angle)) * std::cos(radians(pitch));
    return {size.width() / 2 + x, size.height() / 2 + y};
}

QTransform MapViewport::worldTransform() const
{
    const double angle = radians(-heading);
    const double foreshortening = std::cos(radians(pitch));
    const double m11 = pointsPerWorld * std::cos(angle);
    const double m21 = -pointsPerWorld * std::sin(angle);
    const double m12 = foreshortening * pointsPerWorld * std::sin(angle);
    const double m22 = foreshortening * pointsPerWorld * std::cos(angle);
    // The offsets place the viewport's centre on the middle of the surface. This matrix must agree
    // with `pointForWorld`, as geometry mapped by either one has to line up.
    const double dx = size.width() / 2 - (m11 * center.x() + m21 * center.y());
    const double dy = size.height() / 2 - (m12 * center.x() + m22 * center.y());
    return QTransform(m11, m12, m21, m22, dx, dy);
}

QPointF MapViewport::worldForPoint(QPointF point) const
{
    const double angle = radians(heading);
    const double x = point.x() - size.width() / 2;
    // Undoes the steps of `pointForWorld` in reverse: first the tilt, then the turn, then the
    // scale. The pitch must stay below 90 and the scale must not be zero, since both are divided
    // by.
    const double y = (point.y() - size.height() / 2) / std::cos(radians(pitch));
    const double dx = x * std::cos(angle) - y * std::sin(angle);
    const double dy = x * std::sin(angle) + y * std::cos(angle);
    return {center.x() + dx / pointsPerWorld, center.y() + dy / pointsPerWorld};
}

QRectF MapViewport::visibleWorldRect() const
{
    const QPolygonF corners{worldForPoint({0, 0}), worldForPoint({size.width(), 0}),
                            worldForPoint({size.width(), size.height()}), worldForPoint({0, size.height()})};
    return corners.boundingRect();
}

MapViewport fitRegion(const CoordinateRegion& region, QSizeF size)
{
    // Centred on the region's centre coordinate, as the region says; in Mercator that centre is not the middle of
    // the region's world rectangle, so the scale is chosen for the larger of the two halves.
    const QRectF world = worldRect(region);
    const QPointF center = worldPoint(region.center);
    // For a region from 50 to 70 degrees centred on 60, the northern half is about 0.067 high and
    // the southern 0.049, so 0.067 is used for both.
    const double halfHeight = std::max(center.y() - world.top(), world.bottom() - center.y());
    const double scale =
        fittingScale(QRectF(world.left(), center.y() - halfHeight, world.width(), 2 * halfHeight), size);
    MapViewport viewport;
    viewport.center = center;
    viewport.pointsPerWorld = scale;
    viewport.size = size;
    return viewport;
}

MapViewport fitWorldRect(const QRectF& world, QSizeF size, EdgePadding padding, double minimumSpan)
{
    QRectF rect = world.normalized();
    if (rect.width() < minimumSpan)
        rect.adjust(-(minimumSpan - rect.width()) / 2, 0, (minimumSpan - rect.width()) / 2, 0);
    if (rect.height() < minimumSpan)
        rect.adjust(0, -(minimumSpan - rect.height()) / 2, 0, (minimumSpan - rect.height()) / 2);
    // At least one point is left in each direction, so padding larger than the surface still gives
    // a positive scale.
    const QSizeF available(std::max(1.0, size.width() - padding.left - padding.right),
                           std::max(1.0, size.height() - padding.top - padding.bottom));
    MapViewport viewport;
    viewport.size = size;
    viewport.pointsPerWorld = fittingScale(rect, available);
    // The padded part's centre, relative to the surface's centre, in points.
    const QPointF offset(padding.left + available.width() / 2 - size.width() / 2,
                         padding.top + available.height() / 2 - size.height() / 2);
    // Moving the centre one way shifts the content the other way. A left padding of 100 on a width
    // of 400 gives an offset of 50, so the rectangle's middle appears 50 points right of the
    // surface's. This holds because the viewport is north up and flat.
    viewport.center = rect.center() - offset / viewport.pointsPerWorld;
    return viewport;
}

MapViewport clampedToWorld(MapViewport viewport)
{
    viewport.center.setY(std::clamp(viewport.center.y(), 0.0, 1.0));
    viewport.pitch = std::clamp(viewport.pitch, 0.0, maximumPitch);
    return viewport;
}

double normalizedHeading(double degrees)
{
    // `fmod` of an infinity is NaN, which would spread into the sines and cosines of the viewport.
    if (!std::isfinite(degrees))
        return 0;
    // Adding a turn lifts negative remainders, and the second `fmod` removes it from the others:
    // -90 becomes 270, and 450 becomes 90.
    const double heading = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    return heading >= 360.0 ? 0 : heading;
}

double headingDelta(double from, double to)
{
    // From 350 to 10 the difference is -340, which becomes a turn of +20 across north.
    double delta = std::fmod(to - from, 360.0);
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    return delta;
}

MapCamera cameraFor(const MapViewport& viewport)
{
    MapCamera camera;
    camera.centerCoordinate = viewport.centerCoordinate();
    // The ground height seen when looking straight down; pitch plays no part in the distance. A
    // surface without height counts as one point high, so the distance does not collapse to zero.
    const double visibleHeight = metersPerPoint(camera.centerCoordinate.latitude, viewport.pointsPerWorld) *
                                 std::max(1.0, viewport.size.height());
    camera.distance = visibleHeight / (2 * std::tan(radians(cameraFieldOfView / 2)));
    camera.heading = normalizedHeading(viewport.heading);
    camera.pitch = std::clamp(viewport.pitch, 0.0, maximumPitch);
    return camera;
}

MapViewport viewportFor(const MapCamera& camera, QSizeF size)
{
    MapViewport viewport;
    viewport.size = size;
    viewport.center = worldPoint(camera.centerCoordinate);
    // Inverse of `cameraFor`: a distance of 1000 shows about 536 metres across the height. The
    // minimum of one metre keeps the division below from reaching zero.
    const double visibleHeight = 2 * std::max(1.0, camera.distance) * std::tan(radians(cameraFieldOfView / 2));
    viewport.pointsPerWorld =
        metersPerWorldUnit(camera.centerCoordinate.latitude) * std::max(1.0, size.height()) / visibleHeight;
    viewport.heading = normalizedHeading(camera.heading);
    viewport.pitch = std::clamp(camera.pitch, 0.0, maximumPitch);
    return viewport;
}

MapCamera interpolateCamera(const MapCamera& from, const MapCamera& to, double t)
{
    // `t` is not clamped, so values outside 0 to 1 extrapolate. Longitudes mix as plain numbers:
    // from 170 to -170 the camera travels by way of 0, not across the 180th meridian.
    const auto mix = [t](double a, double b) { return a + t * (b - a); };
    MapCamera camera;
    camera.centerCoordinate = {mix(from.centerCoordinate.latitude, to.centerCoordinate.latitude),
                               mix(from.centerCoordinate.longitude, to.centerCoordinate.longitude)};
    camera.distance = mix(from.distance, to.distance);
    camera.pitch = mix(from.pitch, to.pitch);
    camera.heading = normalizedHeading(from.heading + t * headingDelta(from.heading, to.heading));
    return camera;
}

} // namespace vexlo::maps
