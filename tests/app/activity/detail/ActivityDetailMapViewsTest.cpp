// The detail screen's route map in the harness: the route line or the single marker, the replay's lines and
// markers driven by the replay on the injected clock, the frosted cover and the placeholder kept in the free part
// of the map at each sheet height, the replay strip, and the framing; with grabs in light and dark.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/RouteFraming.h"
#include "app/activity/replay/RouteReplay.h"
#include "platform/core/Clock.h"
#include "platform/maps/MapView.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

using namespace std::chrono_literals;
using maps::Coordinate;

/// The map as the screen places it: inside the container reader, driven by a replay.
const QByteArray host = R"(
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity
ContainerLayoutReader {
    id: host
    property RouteReplay replay
    property bool hasRoute: true
    property bool isLoadingRoute: false
    property int detent: StatsPanelPresenter.Medium
    property bool regular: false
    property alias map: detail
    ActivityDetailMap {
        id: detail
        objectName: "detail"
        anchors.fill: parent
        routeCoordinates: host.replay.routeCoordinates
        hasRoute: host.hasRoute
        isLoadingRoute: host.isLoadingRoute
        isPlaybackMode: host.replay.isPlaybackMode
        playbackProgress: host.replay.playbackProgress
        traversedCoordinates: host.replay.traversedCoordinates
        playbackCoordinate: host.replay.playbackCoordinate
        hasPlaybackCoordinate: host.replay.hasPlaybackCoordinate
        routeColor: "#ff6a00"
        kindColor: "#ff9500"
        selectedDetent: host.detent
        isRegularWidth: host.regular
        altitudes: host.replay.routeAltitudes
        hasUsableAltitudes: host.replay.hasUsableAltitudes
        onCameraChangeEnded: camera => host.replay.liveCamera = camera
    }
    Connections {
        target: host.replay
        function onCameraRequested(camera) { detail.showCamera(camera) }
        function onExited() { detail.refit(true) }
    }
}
)";

/// A 3 km loop through a park: out east, up north and back, 10 m between points.
std::vector<health::Location> parkLoop()
{
    std::vector<health::Location> locations;
    const double perLatitude = 111195.0;
    const double perLongitude = perLatitude * std::cos(47.37 * M_PI / 180);
    for (int i = 0; i <= 300; ++i) {
        const double angle = 2 * M_PI * i / 300.0;
        health::Location location;
        location.latitude = 47.37 + (420 * std::sin(angle) + 60 * std::sin(3 * angle)) / perLatitude;
        location.longitude = 8.54 + (520 * (1 - std::cos(angle)) - 80 * std::sin(2 * angle)) / perLongitude;
        location.altitude = 410 + 25 * std::sin(angle) + 8 * std::sin(5 * angle);
        locations.push_back(location);
    }
    return locations;
}

QList<Coordinate> coordinatesOf(const std::vector<health::Location>& locations)
{
    QList<Coordinate> coordinates;
    for (const health::Location& location : locations)
        coordinates.append({location.latitude, location.longitude});
    return coordinates;
}

class ActivityDetailMapViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc()));
        Clock::install(clock);
        replay.setWorkoutDistance(3000);
        replay.setActive(true);
    }

    void TearDown() override
    {
        replay.setActive(false);
        Clock::install(nullptr);
        SystemVersion::setMajorVersion(SystemVersion::defaultMajorVersion);
    }

    void setRoute(const std::vector<health::Location>& locations)
    {
        replay.setRouteCoordinates(coordinatesOf(locations));
        replay.setRouteLocations(locationValues(locations));
    }

    [[nodiscard]] bool load(QmlHarness& harness)
    {
        return harness.loadSource(host, {{"replay", QVariant::fromValue<QObject*>(&replay)}});
    }

    static maps::MapView* mapOf(QmlHarness& harness) { return qobject_cast<maps::MapView*>(harness.item("detailMap")); }

    static bool lineShown(QmlHarness& harness, const char* name)
    {
        QObject* line = harness.find(QString::fromLatin1(name));
        EXPECT_NE(line, nullptr) << name;
        return line && line->property("visible").toBool();
    }

    std::shared_ptr<FixedClock> clock;
    RouteReplay replay;
};

TEST_F(ActivityDetailMapViewsTest, ARouteIsOneLineAndOnePointIsAMarker)
{
    setRoute(parkLoop());
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QMetaObject::invokeMethod(harness.find("detail"), "refit", Q_ARG(QVariant, false));
    harness.settle(400);

    EXPECT_TRUE(lineShown(harness, "routeLine"));
    EXPECT_EQ(harness.find("routeLine")->property("lineWidth").toReal(), 4);
    EXPECT_EQ(harness.find("routeLine")->property("strokeColor").value<QColor>(), QColor("#ff6a00"));
    EXPECT_EQ(harness.find("routeLine")->property("coordinates").toList().size(), 301);
    EXPECT_FALSE(lineShown(harness, "travelledLine"));
    EXPECT_FALSE(lineShown(harness, "dimmedRouteLine"));
    for (const char* marker : {"singlePointMarker", "replayPositionMarker", "replayStartMarker", "replayEndMarker"})
        EXPECT_FALSE(harness.isShown(QString::fromLatin1(marker))) << marker;
    EXPECT_FALSE(harness.isShown("noRouteCover"));
    EXPECT_FALSE(harness.isShown("placeholderStack"));
    EXPECT_FALSE(harness.isShown("replayStripHolder"));
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityDetailMap_Route", 200));

    // One point: no line, the position marker at that point, centred on it.
    std::vector<health::Location> one = parkLoop();
    one.resize(1);
    setRoute(one);
    harness.settle(100);
    EXPECT_FALSE(lineShown(harness, "routeLine"));
    ASSERT_TRUE(harness.isShown("singlePointMarker"));
    const QRectF marker = harness.sceneRect("singlePointMarker");
    EXPECT_EQ(marker.size(), QSizeF(16, 16));
    const QPointF point = mapOf(harness)->pointForCoordinate({one[0].latitude, one[0].longitude});
    EXPECT_NEAR(marker.center().x(), point.x(), 0.5);
    EXPECT_NEAR(marker.center().y(), point.y(), 0.5);
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityDetailMap_SinglePoint", 200));

    // Two points but no route known: the marker at the first, no line.
    harness.root()->setProperty("hasRoute", false);
    setRoute(parkLoop());
    harness.settle(50);
    EXPECT_FALSE(lineShown(harness, "routeLine"));
    EXPECT_TRUE(harness.isShown("singlePointMarker"));

    // No coordinate at all: neither.
    setRoute({});
    harness.settle(50);
    EXPECT_FALSE(lineShown(harness, "routeLine"));
    EXPECT_FALSE(harness.isShown("singlePointMarker"));
}

TEST_F(ActivityDetailMapViewsTest, ReplayDrawsTheTravelledLineTheDimmedRouteAndItsMarkers)
{
    setRoute(parkLoop());
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QMetaObject::invokeMethod(harness.find("detail"), "refit", Q_ARG(QVariant, false));
    harness.settle(200);

    replay.startPlayback();
    clock->advance(1250ms);
    clock->advance(14s);
    harness.settle(600);

    EXPECT_FALSE(lineShown(harness, "routeLine"));
    ASSERT_TRUE(lineShown(harness, "travelledLine"));
    // Both lines run through the route's points in order, thinned far from the position: the travelled one from
    // the start to the position, the dimmed one from the start to the end.
    const QList<Coordinate> route = replay.routeCoordinates();
    const int index = replay.property("playbackIndex").toInt();
    const QList<Coordinate> travelled =
        maps::coordinatesFromValues(harness.find("travelledLine")->property("coordinates").toList());
    ASSERT_GE(travelled.size(), 2);
    EXPECT_LE(travelled.size(), index + 1);
    EXPECT_EQ(travelled.first(), route.first());
    EXPECT_EQ(travelled.last(), route[index]);
    EXPECT_TRUE(lineShown(harness, "dimmedRouteLine"));
    EXPECT_DOUBLE_EQ(harness.find("dimmedRouteLine")->property("opacity").toReal(), 0.2);
    const QList<Coordinate> dimmed =
        maps::coordinatesFromValues(harness.find("dimmedRouteLine")->property("coordinates").toList());
    ASSERT_GE(dimmed.size(), 2);
    EXPECT_LE(dimmed.size(), route.size());
    EXPECT_EQ(dimmed.first(), route.first());
    EXPECT_EQ(dimmed.last(), route.last());
    qsizetype at = 0;
    for (const Coordinate& point : dimmed) {
        while (at < route.size() && !(route[at] == point))
            ++at;
        ASSERT_LT(at, route.size()) << "not a route point in order";
    }

    ASSERT_TRUE(harness.isShown("replayPositionMarker"));
    EXPECT_EQ(harness.sceneRect("replayPositionMarker").size(), QSizeF(16, 16));
    EXPECT_TRUE(harness.isShown("replayStartMarker"));
    EXPECT_EQ(harness.sceneRect("replayStartMarker").size(), QSizeF(12, 12));
    EXPECT_FALSE(harness.isShown("replayEndMarker"));
    // The camera follows the replay: the position marker sits in the middle of the map.
    const QRectF position = harness.sceneRect("replayPositionMarker");
    EXPECT_NEAR(position.center().x(), harness.window()->width() / 2.0, 1);
    EXPECT_NEAR(position.center().y(), harness.window()->height() / 2.0, 1);
    EXPECT_EQ(mapOf(harness)->camera().pitch, 60);

    // The strip slides up to the bottom edge.
    ASSERT_TRUE(harness.isShown("replayStripHolder"));
    (void)harness.settleUntil(
        [&] { return std::abs(harness.sceneRect("replayStrip").bottom() - harness.window()->height()) <= 0.5; });
    const QRectF strip = harness.sceneRect("replayStrip");
    EXPECT_NEAR(strip.bottom(), harness.window()->height(), 0.5);
    EXPECT_EQ(harness.item("replayStrip")->property("progress").toDouble(), replay.playbackProgress());
    EXPECT_EQ(harness.item("replayStrip")->property("altitudes").toList().size(), 301);
    EXPECT_TRUE(harness.item("replayStrip")->property("hasUsableAltitudes").toBool());
    // The strip is drawn in the route's colour (a chosen one here), not the workout kind's.
    EXPECT_EQ(harness.item("replayProfile")->property("color").value<QColor>(), QColor(0xff, 0x6a, 0x00));
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityDetailMap_MidReplay", 200));

    // At the end the end marker appears; a second later replay mode ends and the route line returns.
    clock->advance(16s);
    harness.settle(50);
    EXPECT_EQ(replay.playbackProgress(), 1);
    EXPECT_TRUE(harness.isShown("replayEndMarker"));
    EXPECT_EQ(harness.sceneRect("replayEndMarker").size(), QSizeF(12, 12));
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityDetailMap_ReplayEnd", 200));
    clock->advance(1100ms);
    // The glide back to the fitted route runs on the installed clock.
    clock->advance(400ms);
    harness.settle(600);
    EXPECT_TRUE(lineShown(harness, "routeLine"));
    EXPECT_FALSE(lineShown(harness, "travelledLine"));
    EXPECT_FALSE(lineShown(harness, "dimmedRouteLine"));
    for (const char* marker : {"replayPositionMarker", "replayStartMarker", "replayEndMarker"})
        EXPECT_FALSE(harness.isShown(QString::fromLatin1(marker))) << marker;
    // The strip fades on the animation clock.
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("replayStripHolder"); }));
    // Back to the fitted route, flat and north up.
    EXPECT_EQ(mapOf(harness)->camera().pitch, 0);
    EXPECT_EQ(mapOf(harness)->camera().heading, 0);
}

TEST_F(ActivityDetailMapViewsTest, WithoutARouteTheCoverAndPlaceholderKeepToTheFreePart)
{
    QmlHarness harness(QSize(393, 852));
    ASSERT_TRUE(load(harness));
    harness.root()->setProperty("hasRoute", false);
    harness.root()->setProperty("isLoadingRoute", true);
    harness.settle(500);

    ASSERT_TRUE(harness.isShown("noRouteCover"));
    EXPECT_EQ(harness.sceneRect("noRouteCover"), QRectF(0, 0, 393, 852));
    ASSERT_TRUE(harness.isShown("mapPlaceholder"));
    EXPECT_EQ(harness.item("mapPlaceholder")->property("isLoadingRoute").toBool(), true);
    QSignalSpy retried(harness.find("detail"), SIGNAL(retryRequested()));
    QMetaObject::invokeMethod(harness.item("mapPlaceholder"), "retryRequested");
    EXPECT_EQ(retried.count(), 1);
    // The default region while there is no route.
    QMetaObject::invokeMethod(harness.find("detail"), "refit", Q_ARG(QVariant, false));
    harness.settle(50);
    EXPECT_NEAR(mapOf(harness)->camera().centerCoordinate.latitude, 37.7749, 1e-6);
    EXPECT_NEAR(mapOf(harness)->camera().centerCoordinate.longitude, -122.4194, 1e-6);

    struct Case
    {
        const char* what;
        QSize window;
        bool regular;
        int version;
        int detent;
        QPointF offset;
    };
    const int peek = 0;
    const int medium = 1;
    const int large = 2;
    const Case cases[] = {
        {"compact, medium", {393, 852}, false, 27, medium, {0, -852 * 0.25}},
        {"compact, peek", {393, 852}, false, 27, peek, {0, -50}},
        {"compact, large", {393, 852}, false, 27, large, {0, -852 * 0.25}},
        {"regular, leading sheet", {1024, 768}, true, 27, large, {206, 0}},
        {"regular, leading sheet at the peek", {1024, 768}, true, 27, peek, {0, 0}},
        {"regular, before the leading sheet", {1024, 768}, true, 26, medium, {0, 0}},
    };
    for (const Case& c : cases) {
        SystemVersion::setMajorVersion(c.version);
        harness.resize(c.window);
        harness.root()->setProperty("regular", c.regular);
        harness.root()->setProperty("detent", c.detent);
        harness.settle(900);
        const QRectF placeholder = harness.sceneRect("mapPlaceholder");
        EXPECT_NEAR(placeholder.center().x(), c.window.width() / 2.0 + c.offset.x(), 0.75) << c.what;
        EXPECT_NEAR(placeholder.center().y(), c.window.height() / 2.0 + c.offset.y(), 0.75) << c.what;
    }
    SystemVersion::setMajorVersion(SystemVersion::defaultMajorVersion);
    harness.resize({393, 852});
    harness.root()->setProperty("regular", false);
    harness.root()->setProperty("detent", medium);
    harness.settle(900);
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityDetailMap_NoRoute", 200));

    // In replay the placeholder is transparent; once a route is known the cover and the placeholder go.
    replay.setProperty("isPlaybackMode", true);
    harness.settle(50);
    EXPECT_FALSE(harness.isShown("mapPlaceholder"));
    replay.setProperty("isPlaybackMode", false);
    harness.root()->setProperty("hasRoute", true);
    harness.settle(600);
    EXPECT_FALSE(harness.isShown("noRouteCover"));
    EXPECT_FALSE(harness.isShown("mapPlaceholder"));
}

TEST_F(ActivityDetailMapViewsTest, AScreenPresentedOutsideTheRootsReaderFramesTheRouteBesideTheSideSheet)
{
    // The detail is presented over the root, where no container reader is: the map frames by its own size.
    SystemVersion::setMajorVersion(27);
    setRoute(parkLoop());
    QmlHarness harness({1024, 768});
    QByteArray presented = host;
    presented.replace("ContainerLayoutReader {", "Item {");
    ASSERT_TRUE(harness.loadSource(presented, {{"replay", QVariant::fromValue<QObject*>(&replay)}}));
    harness.root()->setProperty("regular", true);
    QMetaObject::invokeMethod(harness.find("detail"), "refit", Q_ARG(QVariant, false));
    harness.settle(100);

    double left = 1024, right = 0;
    for (const Coordinate& point : replay.routeCoordinates()) {
        const QPointF at = mapOf(harness)->pointForCoordinate(point);
        ASSERT_GE(at.x(), 412) << "under the side sheet";
        ASSERT_LE(at.x(), 1024);
        ASSERT_GE(at.y(), 0);
        ASSERT_LE(at.y(), 768);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
    }
    // Framed, not a dot in the middle of a country.
    EXPECT_GT(right - left, 200);
}

TEST_F(ActivityDetailMapViewsTest, FramingAndTheReportedCamera)
{
    setRoute(parkLoop());
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.root()->setProperty("detent", 0);
    QMetaObject::invokeMethod(harness.find("detail"), "refit", Q_ARG(QVariant, false));
    harness.settle(100);

    const maps::CoordinateRegion fitted =
        fittedRouteCameraPosition(true, replay.routeCoordinates(), 100.0 / 852, 0, {393, 852});
    const maps::MapCamera camera = mapOf(harness)->camera();
    EXPECT_NEAR(camera.centerCoordinate.latitude, fitted.center.latitude, 1e-6);
    EXPECT_NEAR(camera.centerCoordinate.longitude, fitted.center.longitude, 1e-6);
    // The whole route lies above the peek sheet, inside the map.
    for (const Coordinate& point : replay.routeCoordinates()) {
        const QPointF at = mapOf(harness)->pointForCoordinate(point);
        ASSERT_GE(at.y(), 0);
        ASSERT_LE(at.y(), 852 - 100);
        ASSERT_GE(at.x(), 0);
        ASSERT_LE(at.x(), 393);
    }

    // Showing a camera moves the map at once; the end of a change is reported to the replay.
    const maps::MapCamera shown{{47.371, 8.541}, 500, 45, 60};
    QMetaObject::invokeMethod(harness.find("detail"), "showCamera", Q_ARG(QVariant, QVariant::fromValue(shown)));
    EXPECT_EQ(mapOf(harness)->camera().centerCoordinate, shown.centerCoordinate);
    EXPECT_EQ(mapOf(harness)->camera().heading, 45);
    Q_EMIT mapOf(harness)->cameraChangeEnded(shown);
    EXPECT_EQ(replay.liveCamera(), shown);
}

} // namespace
} // namespace vexlo::activity
