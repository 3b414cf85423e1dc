#include "app/activity/share/RouteMapSnapshot.h"

#include "app/foundation/HexColor.h"
#include "platform/ui/style/Typography.h"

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

double overlayFiguresHeight(const QString& workoutName, double canvasWidth)
{
    using ui::Typography;
    // Measured without a font database (the snapshot is asked for off screen): the monospaced design's lines are
    // 1.32 of its size high and every character 0.6 of it wide.
    constexpr double lineHeight = 1.32;
    constexpr double advance = 0.6;
    const double label = Typography::baseSize(Typography::Title) * lineHeight;
    const double valueSize = Typography::baseSize(Typography::LargeTitle);
    const double value = valueSize * lineHeight;
    // The grid sits 32 points in from the sides, its two columns 24 apart; a cell is a label, 8, a value.
    const double cellWidth = std::max(10.0, (canvasWidth - 64 - 24) / 2);
    const auto perLine = std::max<qsizetype>(1, static_cast<qsizetype>(cellWidth / (valueSize * advance)));
    qsizetype lines = 1;
    qsizetype used = 0;
    for (const QString& word : workoutName.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype length = word.size();
        if (used > 0 && used + 1 + length > perLine) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + length;
        lines += (used - 1) / perLine;
        used = (used - 1) % perLine + 1;
    }
    const double cell = label + 8 + value;
    // Grid padding above, the two rows 24 apart, the grid's and the panel's padding below.
    return 16 + std::max(cell, double(lines) * value) + 24 + cell + 16 + 16;
}

maps::CoordinateRegion regionClearOfBottom(const maps::CoordinateRegion& region, QSizeF size, double coveredBottom)
{
    const double height = size.height();
    const double free = std::max(height - std::max(0.0, coveredBottom), height / 3);
    if (!(free < height) || size.isEmpty())
        return region;
    const QRectF world = maps::worldRect(region);
    const double scale = maps::fittingScale(world, QSizeF(size.width(), free));
    if (!(scale > 0))
        return region;
    // The shown world at that scale, with the route's centre at the middle of the free part.
    const QPointF centre(world.center().x(), world.center().y() + (height - free) / 2 / scale);
    const QSizeF shown(size.width() / scale, height / scale);
    return maps::regionFor(QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown));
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
    const maps::CoordinateRegion framed =
        request.coveredBottom > 0
            ? regionClearOfBottom(*region, presentation::mapAspectRatioCanvas(request.ratio), request.coveredBottom)
            : *region;
    maps::MapSnapshotOptions options = routeMapSnapshotOptions(request, framed);
    options.attribution = request.tiles.attribution;
    // The overlay's figures and both layouts' watermark sit at the bottom: the top-trailing corner stays free.
    options.attributionCorner = Qt::TopRightCorner;
    maps::MapSnapshotter snapshotter(options, request.tiles.fetcher);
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
