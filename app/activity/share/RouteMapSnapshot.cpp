#include "app/activity/share/RouteMapSnapshot.h"

#include "app/foundation/HexColor.h"

#include <QMetaObject>
#include <QObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vexlo::activity {

const QColor& routeAccentColor()
{
    return brandOrange();
}

std::optional<maps::CoordinateRegion> routeRegion(const QList<maps::Coordinate>& route)
{
    if (route.isEmpty())
        return std::nullopt;
    double minLatitude = route.first().latitude;
    double maxLatitude = minLatitude;
    double minLongitude = route.first().longitude;
    double maxLongitude = minLongitude;
    for (const maps::Coordinate& coordinate : route) {
        minLatitude = std::min(minLatitude, coordinate.latitude);
        maxLatitude = std::max(maxLatitude, coordinate.latitude);
        minLongitude = std::min(minLongitude, coordinate.longitude);
        maxLongitude = std::max(maxLongitude, coordinate.longitude);
    }
    const auto span = [](double extent) {
        const double grown = extent * routeRegionMargin;
        return grown <= routeRegionMinimumSpan ? routeRegionMinimumSpan : grown;
    };
    return maps::CoordinateRegion{
        .center = {(minLatitude + maxLatitude) * 0.5, (minLongitude + maxLongitude) * 0.5},
        .latitudeDelta = span(maxLatitude - minLatitude),
        .longitudeDelta = span(maxLongitude - minLongitude),
    };
}

maps::MapSnapshotOptions routeMapSnapshotOptions(const RouteMapRequest& request, const maps::CoordinateRegion& region)
{
    maps::MapSnapshotOptions options;
    options.region = region;
    options.size = presentation::mapAspectRatioCanvas(request.ratio);
    options.scale = request.scale;
    options.dark = request.appearance == presentation::Appearance::dark;
    if (request.mapType == presentation::MapType::imagery) {
        options.style = maps::MapStyle::imagery;
        options.realisticElevation = request.elevation == presentation::ElevationStyle::realistic;
    } else {
        options.style = maps::MapStyle::standard;
        options.pointsOfInterest = request.poiFilter != presentation::POIFilter::excludeAll;
    }
    return options;
}

QImage drawRoute(const QImage& image, const maps::MapSnapshot& snapshot, const QList<maps::Coordinate>& route)
{
    QImage drawn = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(image.devicePixelRatio());
    if (route.isEmpty() || drawn.isNull())
        return drawn;

    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    if (route.size() == 1) {
        const QPointF point = snapshot.pointForCoordinate(route.first());
        const QRectF dot(point.x() - 12, point.y() - 12, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(routeAccentColor());
        painter.drawEllipse(dot);
        // The outline straddles the dot's edge, as a stroke of the same circle does.
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot);
        return drawn;
    }
    const QPointF first = snapshot.pointForCoordinate(route.first());
    QPainterPath path(first);
    bool moves = false;
    for (qsizetype i = 1; i < route.size(); ++i) {
        const QPointF point = snapshot.pointForCoordinate(route[i]);
        moves = moves || point != first;
        path.lineTo(point);
    }
    painter.setPen(QPen(routeAccentColor(), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A line that never leaves its first point still shows its round caps, as a 6-point dot; QPainter's stroker
    // drops such a path, its point drawing does not.
    if (moves)
        painter.drawPath(path);
    else
        painter.drawPoint(first);
    return drawn;
}

void makeMapSnapshot(const RouteMapRequest& request, QObject* context, std::function<void(std::optional<QImage>)> done)
{
    if (!context || !done)
        return;
    const std::optional<maps::CoordinateRegion> region = routeRegion(request.route);
    if (!region) {
        // Queued like every other answer, so that callers never see it before this call returns.
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    maps::MapSnapshotter snapshotter(routeMapSnapshotOptions(request, *region), request.tiles);
    snapshotter.start(context, [route = request.route, done = std::move(done)](
                                   std::optional<maps::MapSnapshot> snapshot, const QString& error) {
        if (!error.isEmpty() || !snapshot) {
            done(std::nullopt);
            return;
        }
        done(drawRoute(snapshot->image(), *snapshot, route));
    });
}

} // namespace vexlo::activity
