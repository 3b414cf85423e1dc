// The map item as the route screens use it: a route with start and end markers on the ground, light and dark and
// in the imagery style; the camera moved by code, by animation on the installed clock and by the user.
#include "platform/core/Clock.h"
#include "platform/maps/MapAnnotation.h"
#include "platform/maps/MapView.h"

#include "tests/platform/maps/FakeTileFetcher.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// For a statically linked QML module, this reference keeps the plugin in the program; without it
// "import Vexlo.Maps" in the sources below would not resolve.
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)

namespace vexlo::maps {
namespace {

using test::QmlHarness;
using test::Scheme;

// A loop through Berlin's Tiergarten, roughly 4 km.
const QList<Coordinate> route{{52.5163, 13.3777}, {52.5145, 13.3650}, {52.5120, 13.3500}, {52.5098, 13.3420},
                              {52.5140, 13.3380}, {52.5175, 13.3470}, {52.5190, 13.3600}, {52.5170, 13.3720}};

// The map is the root item, so its own points and the window's are the same. Its camera is fitted
// once, on completion, which is why the route has to be handed over at loading: 48 is kept free
// above and below, 24 at the sides. Tests look the items up by objectName.
const QByteArray routeSource = R"(
import QtQuick
import Vexlo.Maps
import Vexlo.UI

MapView {
    appearanceDark: Appearance.isDark
    id: map
    property var routeCoordinates: []
    property color routeColor: "#ff6a00"
    objectName: "map"
    polylines: [
        MapPolyline {
            objectName: "route"
            coordinates: map.routeCoordinates
            strokeColor: map.routeColor
            lineWidth: 4
        }
    ]
    MapAnnotation {
        objectName: "start"
        coordinate: map.routeCoordinates[0]
        width: 14
        height: 14
        Rectangle { anchors.fill: parent; radius: 7; color: "#34c759"; border.color: "white"; border.width: 2 }
    }
    MapAnnotation {
        objectName: "end"
        coordinate: map.routeCoordinates[map.routeCoordinates.length - 1]
        width: 14
        height: 14
        Rectangle { anchors.fill: parent; radius: 7; color: "#ff3b30"; border.color: "white"; border.width: 2 }
    }
    Component.onCompleted: map.fitOverlays(48, 24, 48, 24)
}
)";

// Gives null when the source does not load or its root is no MapView, so callers assert on the
// result first. It settles before returning, and the points a test projects then belong to a map
// that is laid out and fitted.
MapView* loadRoute(QmlHarness& harness)
{
    if (!harness.loadSource(routeSource, {{QStringLiteral("routeCoordinates"), coordinateValues(route)}}))
        return nullptr;
    harness.settle();
    return qobject_cast<MapView*>(harness.root());
}

/// The image's pixel at a point of the window, in points.
QColor pixelAt(const QImage& image, QPointF point)
{
    // A grab holds device pixels: at a ratio of 2, point (6, 300) is read from pixel (12, 600).
    // The point must lie within the image, or QImage returns an invalid colour.
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio));
}

// Compares channel by channel and ignores alpha; a difference equal to the slack still counts as
// near. With the default of 40, the route colour (255, 106, 0) matches greens from 66 to 146.
bool near(const QColor& a, const QColor& b, int slack = 40)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

TEST(MapViews, TheRouteAndItsMarkersSitWhereTheMapProjectsThemLightAndDark)
{
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    // Framed inside the padding: every route point is within the padded part, the loop fills one direction.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Coordinate& coordinate : route) {
        const QPointF point = map->pointForCoordinate(coordinate);
        minX = std::min(minX, point.x()), maxX = std::max(maxX, point.x());
        minY = std::min(minY, point.y()), maxY = std::max(maxY, point.y());
    }
    // In a window of 393 by 600 the padding leaves x from 24 to 369 and y from 48 to 552. The 1e-6
    // allows for rounding, since the fit puts a point right on the edge.
    EXPECT_GE(minX, 24 - 1e-6);
    EXPECT_LE(maxX, 393 - 24 + 1e-6);
    EXPECT_GE(minY, 48 - 1e-6);
    EXPECT_LE(maxY, 600 - 48 + 1e-6);
    // Without this, a route drawn tiny in the middle would also pass the four limits above. One
    // direction has to use up its room.
    EXPECT_TRUE(std::abs(minX - 24) < 0.5 || std::abs(minY - 48) < 0.5);

    // The centre of the marker, not its corner, belongs on the coordinate: a marker 14 wide starts
    // 7 to the left of it.
    const QRectF start = harness.sceneRect(QStringLiteral("start"));
    const QPointF first = map->pointForCoordinate(route.first());
    EXPECT_NEAR(start.center().x(), first.x(), 0.01);
    EXPECT_NEAR(start.center().y(), first.y(), 0.01);
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("end")).center().x(), map->pointForCoordinate(route.last()).x(), 0.01);

    // The same map is switched from light to dark, so this also covers a change of scheme while
    // the map is shown.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        harness.setScheme(scheme);
        harness.settle();
        EXPECT_EQ(map->isDark(), scheme == Scheme::Dark);
        const QImage image = harness.grab();
        // The middle of a segment is drawn in the route colour.
        const QPointF a = map->pointForCoordinate(route[2]);
        // The halfway point between two projected ends lies on the drawn segment. Points 2 and 3
        // are far from both markers, which would hide the line.
        const QPointF b = map->pointForCoordinate(route[3]);
        EXPECT_TRUE(near(pixelAt(image, (a + b) / 2), QColor(0xff, 0x6a, 0x00)))
            << pixelAt(image, (a + b) / 2).name().toStdString();
        // The ground away from the route is light or dark.
        const double ground = pixelAt(image, {6, 300}).lightnessF();
        // The ground was read at x = 6, inside the side padding of 24, where the fitted route
        // can't reach.
        if (scheme == Scheme::Dark)
            EXPECT_LT(ground, 0.25);
        else
            EXPECT_GT(ground, 0.85);
        EXPECT_FALSE(harness.grabPng(QStringLiteral("MapView_route")).isEmpty());
    }
}

TEST(MapViews, TheImageryStyleAndAGradientLineAsTheLiveSessionDrawsIt)
{
    // Both ends of the gradient have the same green and differ only in alpha, 0.9 and 0.4, so any
    // difference along the line comes from how strongly it covers the ground.
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps
import Vexlo.UI

MapView {
    appearanceDark: Appearance.isDark
    id: map
    property var routeCoordinates: []
    mapStyle: MapView.Imagery
    polylines: [
        MapPolyline {
            coordinates: map.routeCoordinates
            strokeColor: Qt.rgba(0.2, 0.78, 0.35, 0.9)
            gradientBottomColor: Qt.rgba(0.2, 0.78, 0.35, 0.4)
            lineWidth: 4
        }
    ]
    Component.onCompleted: map.fitOverlays(32, 32, 32, 32)
}
)";
    // A straight north-south line: the gradient's top and bottom are far apart.
    const QList<Coordinate> line{{52.53, 13.40}, {52.52, 13.40}, {52.51, 13.40}};
    // A fresh harness for each scheme, in contrast to the test above, so the map is in that scheme
    // from its first frame.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 600}, scheme);
        ASSERT_TRUE(harness.loadSource(source, {{QStringLiteral("routeCoordinates"), coordinateValues(line)}}));
        harness.settle();
        auto* map = qobject_cast<MapView*>(harness.root());
        ASSERT_NE(map, nullptr);
        const QImage image = harness.grab();
        // The line runs north to south and is fitted to the middle of the window, so x = 6 shows
        // bare ground.
        const QColor ground = pixelAt(image, {6, 300});
        EXPECT_GT(ground.red(), ground.blue()); // earthy
        // One limit for both schemes: the imagery ground stays dark even in the light one.
        EXPECT_LT(ground.lightnessF(), 0.45);
        // Sampled 0.0005 degrees inside each end of the line, which runs from 52.53 to 52.51, to
        // stay clear of where it stops.
        const QColor top = pixelAt(image, map->pointForCoordinate({52.5295, 13.40}));
        const QColor bottom = pixelAt(image, map->pointForCoordinate({52.5105, 13.40}));
        // Both green over the ground, the top stronger than the bottom.
        EXPECT_GT(top.green(), top.red());
        // The ground cancels out, so the top's green must beat the bottom's by more than 20: 180
        // against 150 passes, 165 against 150 does not.
        EXPECT_GT(top.green() - ground.green(), bottom.green() - ground.green() + 20)
            << top.name().toStdString() << " " << bottom.name().toStdString();
        EXPECT_FALSE(harness.grabPng(QStringLiteral("MapView_imagery")).isEmpty());
    }
}

TEST(MapViews, ALineGrownBatchByBatchDrawsAsTheWholeLineDoes)
{
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps
import Vexlo.UI

MapView {
    appearanceDark: Appearance.isDark
    id: map
    property var routeCoordinates: []
    polylines: [
        MapPolyline {
            objectName: "route"
            coordinates: map.routeCoordinates
            strokeColor: "#ff6a00"
            gradientBottomColor: "#40ff6a00"
            lineWidth: 4
        }
    ]
}
)";
    // Gives both maps the same fixed camera. The source has no fitOverlays on purpose: fitted to
    // their own points, a map loaded with two points and one loaded with eight would be framed
    // differently and could not be compared.
    const auto load = [&](QmlHarness& harness, const QList<Coordinate>& coordinates) -> MapView* {
        if (!harness.loadSource(source, {{QStringLiteral("routeCoordinates"), coordinateValues(coordinates)}}))
            return nullptr;
        auto* map = qobject_cast<MapView*>(harness.root());
        // Turned and tilted, as a following camera may be.
        if (map)
            map->setCamera(MapCamera{{52.5145, 13.3580}, 3000, 20, 30});
        harness.settle();
        return map;
    };
    QmlHarness whole;
    MapView* wholeMap = load(whole, route);
    ASSERT_NE(wholeMap, nullptr);
    QmlHarness grown;
    MapView* grownMap = load(grown, route.mid(0, 2));
    ASSERT_NE(grownMap, nullptr);
    // value(0) gives null for an empty list instead of going out of range, and the assertion below
    // catches that.
    MapPolyline* line = grownMap->polylines().value(0);
    ASSERT_NE(line, nullptr);
    // With eight points the loop appends points 2 to 4 and then 5 to 7. No point is sent twice and
    // none is left out.
    for (qsizetype from = 2; from < route.size(); from += 3)
        line->appendCoordinateValues(coordinateValues(route.mid(from, 3)));
    grown.settle();
    EXPECT_EQ(line->coordinates(), route);
    // Eight in all. Projecting the whole line again after each batch would have counted 2 + 5 + 8
    // = 15.
    EXPECT_EQ(line->projectedCount(), route.size()) << "every point projected once";
    // Compared pixel for pixel, with no slack. The later points reach further north and south than
    // the first two, 52.5098 to 52.5190 against 52.5145 to 52.5163, so anything kept from the
    // short line, such as the range of its gradient, would show.
    EXPECT_EQ(grown.grab(), whole.grab());
}

TEST(MapViews, AnAnimatedCameraMovesOnTheInstalledClockAndReportsItsEnd)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 1), QTime(8, 0), QTimeZone::utc()));
    // Installed before the map is made, so that the animation runs on this clock and moves only
    // when the test advances it.
    Clock::install(clock);
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    // Attached after loading, so nothing the first fit reports is counted below.
    QSignalSpy ended(map, &MapView::cameraChangeEnded);
    const MapCamera from = map->camera();
    // The fields after the centre are distance, heading and pitch: 500 away, facing east, tilted
    // by 60 degrees.
    const MapCamera to{{52.5163, 13.3777}, 500, 90, 60};
    map->setCamera(to, 1200);
    EXPECT_TRUE(map->isMoving());
    clock->advance(std::chrono::milliseconds(600));
    const MapCamera half = map->camera();
    // Eased in and out: halfway in time is halfway along.
    EXPECT_NEAR(half.centerCoordinate.latitude, (from.centerCoordinate.latitude + to.centerCoordinate.latitude) / 2,
                1e-3);
    // The fitted camera looks straight down, so halfway to 60 is 30. The slack is wide enough for
    // the pitch not to sit exactly on the middle value.
    EXPECT_NEAR(half.pitch, 30, 1.5);
    EXPECT_EQ(ended.count(), 0);
    // 600 + 700 is 100 ms past the end of the 1200. The camera has to stop on its target rather
    // than run on beyond it.
    clock->advance(std::chrono::milliseconds(700));
    EXPECT_FALSE(map->isMoving());
    EXPECT_NEAR(map->camera().distance, 500, 1e-6);
    EXPECT_NEAR(map->camera().heading, 90, 1e-9);
    EXPECT_NEAR(map->camera().pitch, 60, 1e-9);
    ASSERT_EQ(ended.count(), 1);
    // The signal carries the final camera, so a listener needs no second look at the map.
    EXPECT_EQ(ended.first().first().value<MapCamera>(), map->camera());
    harness.settle();
    EXPECT_FALSE(harness.grabPng(QStringLiteral("MapView_tilted")).isEmpty());
    Clock::install(nullptr);
}

TEST(MapViews, DraggingPansWheelZoomsAboutThePointerAndSwitchedOffModesDoNothing)
{
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    QSignalSpy ended(map, &MapView::cameraChangeEnded);
    const QPoint from(100, 300);
    const QPoint to(220, 200);
    // Remembered before the press. Afterwards it tells where that piece of ground went, whatever
    // the scale of the map.
    const Coordinate grabbed = map->coordinateForPoint(from);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    // A stop on the way, so the drag arrives as several moves. The full 120 to the right and 100
    // up must come out at the end: distance lost at the start of the drag would break the check
    // below.
    QTest::mouseMove(harness.window(), QPoint(160, 250));
    QTest::mouseMove(harness.window(), to);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, to);
    // The ground moved with the pointer: what was under the press is under the release.
    const QPointF now = map->pointForCoordinate(grabbed);
    EXPECT_NEAR(now.x(), to.x(), 0.5);
    EXPECT_NEAR(now.y(), to.y(), 0.5);
    // One report for the whole drag, not one for each move.
    EXPECT_EQ(ended.count(), 1);

    const double scale = map->viewport().pointsPerWorld;
    const QPoint pointer(300, 150);
    const Coordinate under = map->coordinateForPoint(pointer);
    // Qt counts 120 for a notch of the wheel, so 240 is two. The pixel delta is left empty, which
    // leaves the angle as the amount to zoom by.
    QWheelEvent wheel(pointer, harness.window()->mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(harness.window(), &wheel);
    EXPECT_NEAR(map->viewport().pointsPerWorld, scale * 2, scale * 1e-9); // two notches: one zoom level closer
    // Zooming about the pointer means the coordinate under it stays put while everything else
    // spreads away from it.
    EXPECT_NEAR(map->pointForCoordinate(under).x(), pointer.x(), 0.01);
    EXPECT_NEAR(map->pointForCoordinate(under).y(), pointer.y(), 0.01);

    // Everything but Pan. The same drag that moved the map above must now leave the camera exactly
    // as it was, hence the comparison without slack.
    map->setInteractionModes(MapView::Zoom | MapView::Rotate | MapView::Pitch);
    const MapCamera before = map->camera();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(harness.window(), to);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, to);
    EXPECT_EQ(map->camera(), before);
    // The other way round: with only panning allowed, the wheel event used above has no effect.
    map->setInteractionModes(MapView::Pan);
    QCoreApplication::sendEvent(harness.window(), &wheel);
    EXPECT_EQ(map->camera(), before);
}

TEST(MapViews, TwoFingersZoomRotateAndTilt)
{
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    // Registered once for the process: the window system keeps every device it was told of.
    static QPointingDevice* const device = QTest::createTouchDevice();
    const double distance = map->camera().distance;
    // Fingers spread to twice their distance while the pair turns a quarter clockwise about the centre.
    QTest::touchEvent(harness.window(), device).press(0, {150, 300}).press(1, {250, 300});
    // A first move without any distance, before the one that counts.
    QTest::touchEvent(harness.window(), device).move(0, {150, 300}).move(1, {250, 300});
    // The fingers go from 100 apart and side by side to 200 apart and one above the other. Twice
    // the spread halves the camera's distance, and the second finger swings from the right of the
    // first to below it, a quarter turn clockwise.
    QTest::touchEvent(harness.window(), device).move(0, {196, 200}).move(1, {196, 400});
    QTest::touchEvent(harness.window(), device).release(0, {196, 200}).release(1, {196, 400});
    EXPECT_NEAR(map->camera().distance, distance / 2, distance * 1e-6);
    // Headings are kept from 0 up to 360, so a quarter turn back from north reads 270 and not -90.
    EXPECT_NEAR(map->camera().heading, 270, 1e-6); // the world turned clockwise: the camera faces west
    // The fingers also moved up and down here, but in opposite directions, which must not count as
    // a tilt.
    EXPECT_NEAR(map->camera().pitch, 0, 1e-9);
    // Two fingers moving up together tilt the camera.
    QTest::touchEvent(harness.window(), device).press(0, {150, 400}).press(1, {250, 400});
    QTest::touchEvent(harness.window(), device).move(0, {150, 400}).move(1, {250, 400});
    // Both fingers rise by 100 and stay 100 apart, so nothing is left to zoom or rotate by. That
    // distance tilts the camera by the 30 degrees checked below.
    QTest::touchEvent(harness.window(), device).move(0, {150, 300}).move(1, {250, 300});
    QTest::touchEvent(harness.window(), device).release(0, {150, 300}).release(1, {250, 300});
    EXPECT_NEAR(map->camera().pitch, 30, 1e-6);
    // The camera rests as soon as the fingers are lifted; no movement carries on by itself.
    EXPECT_FALSE(map->isMoving());
}

TEST(MapViews, FollowingTheUserStopsWhenTheUserPansAndARegionWaitsForASize)
{
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    map->setFollowsUserLocation(true);
    // While following, a new location becomes the centre at once and exactly, without an animation
    // to wait for.
    map->setUserLocation({52.52, 13.405});
    EXPECT_EQ(map->camera().centerCoordinate, (Coordinate{52.52, 13.405}));
    map->setUserLocation({52.521, 13.406});
    EXPECT_EQ(map->camera().centerCoordinate, (Coordinate{52.521, 13.406}));
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(harness.window(), {140, 140});
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, {140, 140});
    // Panning by hand switches following off in the map itself. Otherwise the next location would
    // pull the view away from where the user put it.
    EXPECT_FALSE(map->followsUserLocation());
    const MapCamera panned = map->camera();
    // Far from the panned view, so a map that still followed would clearly move.
    map->setUserLocation({52.6, 13.5});
    EXPECT_EQ(map->camera(), panned);

    // A region set before the map is laid out is shown once it has a size.
    MapView unsized;
    // This map has no window and no size yet, so no scale can be worked out. The region must be
    // kept until setSize supplies one.
    unsized.showRegion({{37.7749, -122.4194}, 0.01, 0.01});
    unsized.setSize({200, 200});
    EXPECT_NEAR(unsized.camera().centerCoordinate.latitude, 37.7749, 1e-9);
    // Half of the 0.01 span north of the centre, which is the region's upper edge, so it must land
    // at the top, y = 0. Near latitude 37.8 a degree of latitude is drawn about 1.27 times as long
    // as one of longitude, so the height fills up first.
    const QPointF north = unsized.pointForCoordinate({37.7799, -122.4194});
    EXPECT_NEAR(north.y(), 0, 0.5); // the taller direction decides on a square map at this latitude
}

TEST(MapViews, TilesFromTheServerReplaceTheGridAsTheyArrive)
{
    QmlHarness harness({393, 600});
    MapView* map = loadRoute(harness);
    ASSERT_NE(map, nullptr);
    auto fetcher = std::make_shared<FakeTileFetcher>();
    // The same picture answers for whichever tile is asked for, so the test need not know which
    // ones the map wants.
    fetcher->everyTile = solidTile(QColor(0x3a, 0x6e, 0x4f));
    map->setTileFetcher(fetcher);
    harness.settle();
    // Each try grabs the window again, so a tile that arrived since the last one gets drawn. The
    // colour must match exactly, at a point the route can't reach.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pixelAt(harness.grab(), {6, 300}) == QColor(0x3a, 0x6e, 0x4f); }, 5000));
    const qsizetype asked = fetcher->asked.size();
    EXPECT_GT(asked, 0);
    // A view is filled from one zoom level; mixed levels would show up here as differing z.
    for (const TileKey& key : fetcher->asked)
        EXPECT_EQ(key.z, fetcher->asked.first().z);
    // Drawn again without asking again for what it holds.
    map->update();
    harness.settle();
    // An unchanged count means the redraw was served from tiles the map already had.
    EXPECT_EQ(fetcher->asked.size(), asked);
    // The route stays on top.
    const QPointF a = map->pointForCoordinate(route[2]);
    const QPointF b = map->pointForCoordinate(route[3]);
    EXPECT_TRUE(near(pixelAt(harness.grab(), (a + b) / 2), QColor(0xff, 0x6a, 0x00)));
}

TEST(MapViews, TheCompassShowsWhileTurnedAndTheLocationButtonFollowsTheUser)
{
    // The map fills the root item, so a position in the scene can be compared with the map's own
    // points directly. The controls sit outside the map and reach it through their map property.
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps
import Vexlo.UI

Item {
    MapView {
        appearanceDark: Appearance.isDark
        id: map
        objectName: "map"
        anchors.fill: parent
        MapUserLocationAnnotation { objectName: "userLocation"; map: map }
    }
    Column {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        MapUserLocationButton { objectName: "locationButton"; map: map }
        MapCompass { objectName: "compass"; map: map }
    }
}
)";
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 600}, scheme);
        ASSERT_TRUE(harness.loadSource(source));
        harness.settle();
        auto* map = qobject_cast<MapView*>(harness.find(QStringLiteral("map")));
        ASSERT_NE(map, nullptr);
        // The starting state: facing north there is nothing for a compass to correct, and without
        // a location there is neither a dot to show nor anything for the button to centre on.
        EXPECT_FALSE(harness.isShown(QStringLiteral("compass")));
        EXPECT_FALSE(harness.isShown(QStringLiteral("userLocation")));
        EXPECT_FALSE(harness.item(QStringLiteral("locationButton"))->isEnabled());
        EXPECT_EQ(harness.accessibleName(QStringLiteral("locationButton")), QStringLiteral("Show Current Location"));

        // Starts from the current camera, so the pitch, which is not set here, stays as it was.
        MapCamera turned = map->camera();
        turned.centerCoordinate = {52.52, 13.40};
        turned.heading = 45;
        turned.distance = 2000;
        map->setCamera(turned);
        map->setUserLocation({52.5215, 13.4015});
        harness.settle(300);
        EXPECT_TRUE(harness.isShown(QStringLiteral("compass")));
        EXPECT_EQ(harness.accessibleName(QStringLiteral("compass")), QStringLiteral("Compass"));
        // The needle turns against the heading: with the camera at 45 degrees, north lies 45 to
        // the left.
        EXPECT_NEAR(harness.item(QStringLiteral("compassNeedle"))->rotation(), -45, 1e-9);
        EXPECT_TRUE(harness.isShown(QStringLiteral("userLocation")));
        const QPointF dot = harness.sceneRect(QStringLiteral("userLocationDot")).center();
        const QPointF expected = map->pointForCoordinate({52.5215, 13.4015});
        EXPECT_NEAR(dot.x(), expected.x(), 0.01);
        EXPECT_NEAR(dot.y(), expected.y(), 0.01);
        EXPECT_FALSE(harness.grabPng(QStringLiteral("MapView_controls")).isEmpty());

        // Enabled by now, since a location was set. Tapping both starts following and centres the
        // map on the last known location at once.
        ASSERT_TRUE(harness.tap(QStringLiteral("locationButton")));
        EXPECT_TRUE(map->followsUserLocation());
        EXPECT_EQ(map->camera().centerCoordinate, (Coordinate{52.5215, 13.4015}));
        ASSERT_TRUE(harness.tap(QStringLiteral("compass")));
        // No fixed clock is installed in this test, so the turn back to north takes real time.
        // Waiting for the movement to end as well lets the heading be compared with 0 exactly
        // below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return map->isNorthUp() && !map->isMoving(); }, 5000));
        EXPECT_EQ(map->camera().heading, 0);
        harness.settle(300);
        EXPECT_FALSE(harness.isShown(QStringLiteral("compass")));
    }
}

TEST(MapViews, RoundedCornersShowWhatLiesBehindTheMap)
{
    // Magenta is found nowhere in the map's own colours, so seeing it means seeing through the
    // map. The fixed light scheme makes the last check independent of the appearance.
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps
import Vexlo.UI

Rectangle {
    color: "#ff00ff"
    MapView {
        appearanceDark: Appearance.isDark
        objectName: "map"
        x: 16
        y: 16
        width: 361
        height: 300
        cornerRadius: 24
        colorScheme: MapView.Light
    }
}
)";
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.loadSource(source));
    harness.settle();
    const QImage image = harness.grab();
    // Inside the map's rectangle, which starts at (16, 16), but beyond its corner. The arc has its
    // centre at (40, 40) and a radius of 24, and this pixel is about 32 away.
    EXPECT_EQ(pixelAt(image, {17, 17}), QColor(0xff, 0x00, 0xff));   // outside the rounded corner
    // The rectangle ends at 16 + 361 = 377 and 16 + 300 = 316, so this is its very last pixel.
    EXPECT_EQ(pixelAt(image, {376, 315}), QColor(0xff, 0x00, 0xff)); // the opposite corner
    // Just as close to the left edge as the first sample but halfway down, where the rounding has
    // no part.
    EXPECT_NE(pixelAt(image, {17, 160}), QColor(0xff, 0x00, 0xff));  // the straight edge is map
    EXPECT_GT(pixelAt(image, {40, 40}).lightnessF(), 0.85);          // light ground inside
}

TEST(MapViews, ACameraMoveUploadsNoTileAgainAndAChangedLineAloneIsStrokedAgain)
{
    // Two lines over the same points, the second narrower and listed later, so its blue shows in
    // the middle only if it is drawn on top. Having two also lets the counters tell one rebuilt
    // line from both.
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps

MapView {
    id: map
    property var routeCoordinates: []
    polylines: [
        MapPolyline { objectName: "first"; coordinates: map.routeCoordinates; strokeColor: "#ff6a00"; lineWidth: 4 },
        MapPolyline { objectName: "second"; coordinates: map.routeCoordinates; strokeColor: "#0a84ff"; lineWidth: 2 }
    ]
    Component.onCompleted: map.fitOverlays(48, 24, 48, 24)
}
)";
    QmlHarness harness({393, 600});
    ASSERT_TRUE(harness.loadSource(source, {{QStringLiteral("routeCoordinates"), coordinateValues(route)}}));
    auto* map = qobject_cast<MapView*>(harness.root());
    ASSERT_NE(map, nullptr);
    auto fetcher = std::make_shared<FakeTileFetcher>();
    fetcher->everyTile = solidTile(QColor(0x3a, 0x6e, 0x4f));
    map->setTileFetcher(fetcher);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pixelAt(harness.grab(), {6, 300}) == QColor(0x3a, 0x6e, 0x4f); }, 5000));
    // Held by reference, so later reads see the current counts. The values to compare with are
    // copied out of it.
    const MapSceneCounters& counters = map->sceneCounters();
    const quint64 uploads = counters.tileUploads;
    EXPECT_GT(uploads, 0U);
    // Asked and uploaded counts must agree: no tile is sent up twice while the first ones arrive.
    EXPECT_EQ(uploads, static_cast<quint64>(fetcher->asked.size())) << "one upload a tile";

    // Nothing changed: nothing is built again.
    const quint64 lines = counters.lineBuilds;
    const quint64 ground = counters.groundBuilds;
    map->update();
    // The grab makes the frame that update() asked for actually get drawn. Without it the counters
    // would stay the same for no good reason.
    harness.grab();
    EXPECT_EQ(counters.lineBuilds, lines);
    EXPECT_EQ(counters.groundBuilds, ground);

    // A small pan keeps the same tiles: they move, and the lines are stroked again for the new camera.
    MapCamera camera = map->camera();
    // 196.5 and 300 are the middle of the window, so the new centre lies 2 points to the right.
    camera.centerCoordinate = map->coordinateForPoint(QPointF(196.5 + 2, 300));
    map->setCamera(camera);
    const QImage moved = harness.grab();
    EXPECT_EQ(counters.tileUploads, uploads);
    // One build for each of the two lines, since their strokes depend on the camera.
    EXPECT_EQ(counters.lineBuilds, lines + 2);
    const QPointF a = map->pointForCoordinate(route[2]);
    const QPointF b = map->pointForCoordinate(route[3]);
    EXPECT_TRUE(near(pixelAt(moved, (a + b) / 2), QColor(0x0a, 0x84, 0xff))) << "the later line on top";

    // One line's colour: that line alone.
    auto* first = harness.root()->findChild<MapPolyline*>(QStringLiteral("first"));
    ASSERT_NE(first, nullptr);
    first->setStrokeColor(QColor(0x34, 0xc7, 0x59));
    harness.grab();
    // The two builds from the pan plus one for this line; the second line keeps what it had.
    EXPECT_EQ(counters.lineBuilds, lines + 3);
    EXPECT_EQ(counters.tileUploads, uploads);

    // Another appearance is another layer: its tiles are uploaded afresh.
    fetcher->asked.clear();
    auto other = std::make_shared<FakeTileFetcher>();
    other->everyTile = solidTile(QColor(0x20, 0x30, 0x40));
    map->setTileFetcher(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pixelAt(harness.grab(), {6, 300}) == QColor(0x20, 0x30, 0x40); }, 5000));
    // Counted on top of the earlier uploads: tiles of the old fetcher can't be reused for the new
    // one, even where their keys are equal.
    EXPECT_EQ(counters.tileUploads, uploads + static_cast<quint64>(other->asked.size()));
}

TEST(MapViews, ATranslucentLineShowsNoDarkerJoinsWhereItTurns)
{
    // A wide line at an opacity of 0.3, so a place painted twice would come out clearly stronger
    // than one painted once.
    const QByteArray source = R"(
import QtQuick
import Vexlo.Maps

MapView {
    id: map
    colorScheme: MapView.Light
    property var routeCoordinates: []
    polylines: [
        MapPolyline { coordinates: map.routeCoordinates; strokeColor: "#ff6a00"; opacity: 0.3; lineWidth: 10 }
    ]
}
)";
    QmlHarness harness({393, 400});
    // Loaded without a route, because the points are chosen on the screen and need a laid out map
    // to be turned into coordinates.
    ASSERT_TRUE(harness.loadSource(source));
    auto* map = qobject_cast<MapView*>(harness.root());
    ASSERT_NE(map, nullptr);
    // Set before any point is converted and not touched again, so the coordinates project back
    // onto the same points. North up and untilted, the line keeps its width everywhere.
    map->setCamera(MapCamera{{52.5145, 13.3580}, 3000, 0, 0});
    // One colour of ground, no grid lines under the joints.
    auto fetcher = std::make_shared<FakeTileFetcher>();
    fetcher->everyTile = solidTile(QColor(0xf1, 0xef, 0xea));
    map->setTileFetcher(fetcher);
    harness.settle();
    // A zigzag across the map, turning 30 degrees at each joint.
    QList<QPointF> points;
    // Gives (40, 184), (100, 216), (160, 184) and so on up to x = 340.
    for (int i = 0; i < 6; ++i)
        points.append(QPointF(40 + i * 60, 200 + (i % 2 ? 1 : -1) * 16));
    QList<Coordinate> coordinates;
    for (const QPointF& point : points)
        coordinates.append(map->coordinateForPoint(point));
    harness.root()->setProperty("routeCoordinates", coordinateValues(coordinates));
    const QImage image = harness.grab();
    // The middle of the first segment, away from any joint, serves as the measure for a single
    // coat of colour in all the checks below.
    const QColor middle = pixelAt(image, (points[0] + points[1]) / 2);
    // Orange at 0.3 over this ground comes to about (245, 199, 164). Its blue is some 70 off the
    // ground, between the limits of 10 and 120, while the full colour would be 234 off.
    EXPECT_TRUE(near(middle, QColor(0xf1, 0xef, 0xea), 120)) << "translucent, not the full colour";
    EXPECT_FALSE(near(middle, QColor(0xf1, 0xef, 0xea), 10)) << "drawn";
    // Skips the first and last point, which are ends and not joints.
    for (int i = 1; i + 1 < points.size(); ++i) {
        EXPECT_TRUE(near(pixelAt(image, points[i]), middle, 3)) << "joint " << i;
        // Just inside the turn, where two overlapping segments would both have drawn.
        const QPointF inward(0, (i % 2 ? -1 : 1) * 3);
        // Odd joints lie at the bottom of the zigzag, so inward is up for them and down for the
        // even ones. Two coats at 0.3 would cover 0.51 and bring blue down to about 115 instead of
        // 164, far outside a slack of 3.
        EXPECT_TRUE(near(pixelAt(image, points[i] + inward), middle, 3)) << "inside joint " << i;
    }

    // Back along itself: where the two passes overlap it is as light as one.
    const QList<QPointF> hairpin{{40, 100}, {300, 100}, {40, 104}};
    QList<Coordinate> back;
    for (const QPointF& point : hairpin)
        back.append(map->coordinateForPoint(point));
    harness.root()->setProperty("routeCoordinates", coordinateValues(back));
    const QImage folded = harness.grab();
    // At x = 150 the way out runs at y = 100 and the way back at about 102.3. Being 10 wide, both
    // cover this point, and the overlap must match a single coat.
    EXPECT_TRUE(near(pixelAt(folded, {150, 102}), middle, 3));
    // The way back begins at about y = 97.3 here, so this pixel belongs to the way out alone.
    EXPECT_TRUE(near(pixelAt(folded, {150, 96}), middle, 3)) << "one pass alone";
}

} // namespace
} // namespace vexlo::maps
