// A route picture as the share images make it: a 600 × 600 snapshot of a 10 km route's region with the route
// drawn at the snapshot's points, against drawing the same polyline with QPainter onto a blank image, in one run:
// what the ground, the projection and the trip off the GUI thread and back cost over the line alone.
#include "bench/support/Bench.h"
#include "platform/maps/MapSnapshotter.h"

#include <QCoreApplication>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

namespace vexlo {
namespace {

using maps::Coordinate;

/// A winding 10 km loop through Berlin, a point every 5 m, as a watch records a walk.
QList<Coordinate> tenKilometreRoute()
{
    QList<Coordinate> route;
    const Coordinate center{52.5163, 13.3777};
    const int count = 2000;
    const double metresPerDegreeLatitude = 111320;
    const double metresPerDegreeLongitude = metresPerDegreeLatitude * std::cos(center.latitude * M_PI / 180);
    for (int i = 0; i < count; ++i) {
        const double t = 2 * M_PI * i / count;
        // About 1.5 km across with a wobble: the length comes to about 10 km.
        const double radius = 1400 + 180 * std::sin(7 * t);
        route.append({center.latitude + radius * std::sin(t) / metresPerDegreeLatitude,
                      center.longitude + radius * std::cos(t) / metresPerDegreeLongitude});
    }
    return route;
}

maps::CoordinateRegion regionOf(const QList<Coordinate>& route)
{
    double south = 90, north = -90, west = 180, east = -180;
    for (const Coordinate& c : route) {
        south = std::min(south, c.latitude), north = std::max(north, c.latitude);
        west = std::min(west, c.longitude), east = std::max(east, c.longitude);
    }
    return {{(south + north) / 2, (west + east) / 2}, (north - south) * 1.2, (east - west) * 1.2};
}

QPen routePen()
{
    return QPen(QColor(0xff, 0x6a, 0x00), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void strokeRoute(QImage& image, const QList<QPointF>& points)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(routePen());
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
}

void BM_maps_RouteSnapshot(benchmark::State& state)
{
    const QList<Coordinate> route = tenKilometreRoute();
    maps::MapSnapshotOptions options;
    options.region = regionOf(route);
    options.size = {600, 600};
    QObject context;
    for (auto _ : state) {
        std::optional<QImage> picture;
        maps::MapSnapshotter(options).start(&context, [&](std::optional<maps::MapSnapshot> snapshot, QString error) {
            if (!snapshot) {
                state.SkipWithError(error.toUtf8().constData());
                picture = QImage();
                return;
            }
            QImage image = snapshot->image();
            QList<QPointF> points;
            points.reserve(route.size());
            for (const Coordinate& c : route)
                points.append(snapshot->pointForCoordinate(c));
            strokeRoute(image, points);
            picture = image;
        });
        while (!picture)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(picture->constBits());
    }
}

void BM_maps_PolylineOnly(benchmark::State& state)
{
    const QList<Coordinate> route = tenKilometreRoute();
    const maps::CoordinateRegion region = regionOf(route);
    // The plainest mapping of the same points onto the same square: degrees scaled, no projection.
    QList<QPointF> points;
    for (const Coordinate& c : route) {
        points.append(
            {(c.longitude - region.center.longitude + region.longitudeDelta / 2) / region.longitudeDelta * 600,
             (region.center.latitude + region.latitudeDelta / 2 - c.latitude) / region.latitudeDelta * 600});
    }
    for (auto _ : state) {
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        strokeRoute(image, points);
        benchmark::DoNotOptimize(image.constBits());
    }
}

const bool registered = [] {
    bench::registerRatio(
        QStringLiteral("a 10 km route snapshot at 600 x 600 vs drawing the same polyline with QPainter onto an image"),
        "BM_maps_RouteSnapshot", BM_maps_RouteSnapshot, "BM_maps_PolylineOnly", BM_maps_PolylineOnly, 3.0);
    return true;
}();

} // namespace
} // namespace vexlo
