// Frames of the workout detail map over a 10 km route: while the replay runs at 60 frames a second (the camera
// follows the route, the travelled line grows) against the same map standing still, in one run. The replay's
// clock is stepped a 60th of a second before each frame, so every frame is one replay frame.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/replay/RouteReplay.h"
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/core/Clock.h"
#include "platform/ui/style/Fonts.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

// Pulls the statically linked QML plugin into this executable, so that `import Vexlo.Activity`
// resolves in the host below.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

namespace {

using namespace vexlo;
using namespace std::chrono_literals;

const QSize windowSize(393, 852);

// The replay drives the map through bindings, but the camera goes both ways: the map reports where
// a camera change ended into `liveCamera`, and the replay's requests come back as `showCamera`
// calls. `replay` is required, so creation fails without it.
const QByteArray host = R"(
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity
ContainerLayoutReader {
    id: host
    required property RouteReplay replay
    ActivityDetailMap {
        id: detail
        anchors.fill: parent
        routeCoordinates: host.replay.routeCoordinates
        hasRoute: true
        isLoadingRoute: false
        isPlaybackMode: host.replay.isPlaybackMode
        playbackProgress: host.replay.playbackProgress
        traversedCoordinates: host.replay.traversedCoordinates
        playbackCoordinate: host.replay.playbackCoordinate
        hasPlaybackCoordinate: host.replay.hasPlaybackCoordinate
        routeColor: "#ff6a00"
        kindColor: "#ff9500"
        selectedDetent: StatsPanelPresenter.Medium
        altitudes: host.replay.routeAltitudes
        hasUsableAltitudes: host.replay.hasUsableAltitudes
        onCameraChangeEnded: camera => host.replay.liveCamera = camera
        Component.onCompleted: refit(false)
    }
    Connections {
        target: host.replay
        function onCameraRequested(camera) { detail.showCamera(camera) }
    }
}
)";

/// A 10 km run recorded once a second at 3 m/s: a winding loop of about 3,300 points.
std::vector<health::Location> tenKilometres()
{
    std::vector<health::Location> locations;
    const int count = 3334;
    const double perLatitude = 111195.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 47.37 degrees it is about
    // 75,300 m against 111,195 m for latitude. Without this the loop would be squeezed from east
    // to west.
    const double perLongitude = perLatitude * std::cos(47.37 * M_PI / 180);
    for (int i = 0; i < count; ++i) {
        // Dividing by `count` stops the last point one step short of the first, so the loop holds
        // no duplicate. Halfway, at i = 1667, the angle is pi: the latitude is back at 47.37 and
        // the point lies 3200 - 120 = 3080 m east of 8.54.
        const double angle = 2 * M_PI * i / count;
        health::Location location;
        location.latitude = 47.37 + (1400 * std::sin(angle) + 150 * std::sin(7 * angle)) / perLatitude;
        location.longitude = 8.54 + (1600 * (1 - std::cos(angle)) + 120 * std::cos(5 * angle)) / perLongitude;
        location.altitude = 410 + 30 * std::sin(angle) + 6 * std::sin(9 * angle);
        locations.push_back(location);
    }
    return locations;
}

/// One window holding the map and its replay, on a clock the benchmark steps.
struct Scene
{
    std::shared_ptr<FixedClock> clock;
    // Declared before the engine and the view, so it is destroyed after them: the view's bindings
    // read it through a plain pointer.
    activity::RouteReplay replay;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QObject> object;
    std::unique_ptr<QQuickWindow> window;
    // Empty when the scene is ready. The constructor can't return a failure, so each benchmark
    // checks this before its first frame.
    QString error;

    Scene()
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc()));
        Clock::install(clock);
        const std::vector<health::Location> route = tenKilometres();
        QList<maps::Coordinate> coordinates;
        for (const health::Location& location : route)
            coordinates.append({location.latitude, location.longitude});
        replay.setRouteCoordinates(coordinates);
        replay.setRouteLocations(activity::locationValues(route));
        replay.setWorkoutDistance(10000);
        replay.setActive(true);

        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
        component = std::make_unique<QQmlComponent>(engine.get());
        // The QML comes from memory; the URL only serves as the base for relative paths and as the
        // name in error messages.
        component->setData(host, QUrl(QStringLiteral("file:///bench/DetailMapHost.qml")));
        window = std::make_unique<QQuickWindow>();
        window->resize(windowSize);
        object.reset(component->createWithInitialProperties(
            {{QStringLiteral("replay"), QVariant::fromValue<QObject*>(&replay)}}));
        // Null both when creation failed and when the root is not an item, so one check covers the
        // two.
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            error = component->errorString();
            return;
        }
        // Only the visual parent is set; `object` keeps ownership. The root has no anchors of its
        // own, so it needs its size from here.
        item->setParentItem(window->contentItem());
        item->setSize(windowSize);
        window->show();
        if (!bench::renderFrame(*window))
            error = QStringLiteral("no frame was drawn");
    }

    ~Scene()
    {
        // Playback stops while the view still exists, then the view goes before the window whose
        // content item is its visual parent. The clock is taken out last, once neither can read
        // it.
        replay.setActive(false);
        object.reset();
        window.reset();
        Clock::install(nullptr);
    }

    /// One 60th of a second on the replay's clock, then one frame.
    bool frame()
    {
        // Whole milliseconds: 60 frames move the clock by 1,020 ms, however long the drawing took.
        clock->advance(17ms);
        return bench::renderFrame(*window);
    }
};

void BM_detailMap_StandingStill(benchmark::State& state)
{
    ui::Fonts::install();
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(qPrintable(scene.error));
        return;
    }
    // The clock is stepped here as well, though playback was never started, so the two benchmarks
    // differ only in the replay.
    for (auto _ : state) {
        if (!scene.frame()) {
            state.SkipWithError("no frame was drawn");
            return;
        }
    }
}

void BM_detailMap_Replaying(benchmark::State& state)
{
    ui::Fonts::install();
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(qPrintable(scene.error));
        return;
    }
    scene.replay.startPlayback();
    // Outside the timed loop: the first measured frame is drawn 1250 + 17 = 1267 ms after the
    // start of playback.
    scene.clock->advance(1250ms);
    for (auto _ : state) {
        // A replay that reached its end starts again, so every frame measured is a replay frame.
        if (!scene.replay.property("isPlaying").toBool())
            scene.replay.togglePlayback();
        if (!scene.frame()) {
            state.SkipWithError("no frame was drawn");
            return;
        }
    }
    // Guards against a meaningless result: if the replay had stood still, both benchmarks would
    // time the same thing. An error set after the loop still marks the run as failed.
    if (scene.replay.property("traversedCoordinates").value<QList<maps::Coordinate>>().isEmpty())
        state.SkipWithError("the replay did not move");
}

// The initialiser runs during static initialisation, which registers both benchmarks before `main`
// starts.
const bool registered = [] {
    const bool smoke = bench::smokeRun();
    auto* still = benchmark::RegisterBenchmark("BM_detailMap_StandingStill", BM_detailMap_StandingStill);
    auto* replaying = benchmark::RegisterBenchmark("BM_detailMap_Replaying", BM_detailMap_Replaying);
    for (auto* b : {still, replaying}) {
        // Wall time counts rather than the thread's CPU time, which would leave out waiting and
        // work on other threads.
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        if (smoke)
            b->Iterations(5);
        else
            b->MinTime(3.0);
    }
    // Has to equal what the library appends to the name for the settings above, as in
    // `BM_detailMap_Replaying/min_time:3.000/real_time`. A change to the iterations, the minimum
    // time or the real-time setting must be repeated here, or the goal names a benchmark that
    // doesn't exist.
    const QString suffix =
        smoke ? QStringLiteral("/iterations:5/real_time") : QStringLiteral("/min_time:3.000/real_time");
    bench::addGoal(QStringLiteral("detail map frame while replaying a 10 km route vs standing still"),
                   QStringLiteral("BM_detailMap_Replaying") + suffix,
                   QStringLiteral("BM_detailMap_StandingStill") + suffix, 1.2);
    return true;
}();

} // namespace
