// The whole workout detail screen over its real state and replay, fed by a canned store: an outdoor run with its
// route, heart rate, splits, effort and earlier runs; an indoor ride without a route; a strength session without
// route, heart rate or distance. Each is grabbed light and dark, and a run is replayed to its end.
#include "app/activity/detail/ActivityDetailModel.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/replay/RouteReplay.h"
#include "app/activity/share/ActivityShareInputs.h"
#include "platform/core/Clock.h"
#include "platform/ui/Platform.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/QmlHarness.h"

#include <QQmlEngine>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// Static QML plugins need a reference from the program, or the linker may leave them out and the
// view's imports would not resolve. The macro belongs at global scope, so these lines stay outside
// the namespaces.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

const QUrl detailView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityDetailView.qml"));
// The common origin of the canned data. Samples are placed by their offset from a workout's start,
// so everything lines up whatever day the test runs.
const QDateTime morning(QDate(2025, 9, 14), QTime(7, 5), QTimeZone::utc());

// Derives the end and both energies from the minutes: 52.5 minutes become 3150 seconds, ending at
// 07:57:30. An empty indoor value means the store does not say which it was, and 0 metres stands
// for a workout without distance.
WorkoutData workoutOf(const QString& type, std::optional<bool> indoor, double minutes, double metres,
                      QDateTime start = morning)
{
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = type;
    workout.isIndoor = indoor;
    workout.startDate = start;
    workout.duration = minutes * 60;
    // addSecs takes whole seconds, so a fraction of a second in the duration is cut off here while
    // the duration itself keeps it.
    workout.endDate = start.addSecs(qint64(workout.duration));
    workout.distance = metres;
    workout.activeEngery = minutes * 10.5;
    workout.totalEngery = minutes * 12.2;
    return workout;
}

/// A ten-kilometre loop along the river, with a hill in the middle.
std::vector<health::Location> riverLoop(const WorkoutData& workout)
{
    std::vector<health::Location> route;
    // The loop below includes both ends, giving 401 fixes with t running from 0 to 1. The last fix
    // therefore lands back on the first, up to rounding, and closes the loop.
    const int points = 400;
    for (int i = 0; i <= points; ++i) {
        const double t = double(i) / points;
        const double angle = t * 2 * M_PI;
        health::Location location;
        // 0.0135 degrees of latitude and 0.022 degrees of longitude at this latitude are both
        // about 1.5 km, so the path is a rough circle of some 9.5 km; the small third harmonic
        // keeps it from being perfectly round.
        location.latitude = 51.5073 + 0.0135 * std::sin(angle) + 0.002 * std::sin(3 * angle);
        location.longitude = -0.1657 + 0.022 * std::cos(angle);
        // A bell-shaped hill centred at 45% of the way lifts the ground from 18 to about 60
        // metres, with a ripple of 4 metres on top.
        location.altitude = 18 + 42 * std::exp(-std::pow((t - 0.45) / 0.12, 2)) + 4 * std::sin(9 * angle);
        location.horizontalAccuracy = 4;
        location.verticalAccuracy = 3;
        // Cut to whole seconds. On the 3150-second run the fixes are 7.875 seconds apart, so the
        // stamps step by 7 or 8 and keep rising; a workout shorter than 400 seconds would get
        // repeated stamps.
        location.timestamp = workout.startDate.addSecs(qint64(t * workout.duration));
        route.push_back(location);
    }
    return route;
}

// Starts exactly at the base, climbs quickly and levels off at base plus rise, with a slow wave
// and a hump in the middle. For 128 and 34, halfway gives about 128 + 32 + 8 = 168, give or take
// the wave's 6.
QList<HeartRateSample> heartRate(const WorkoutData& workout, double base, double rise)
{
    QList<HeartRateSample> samples;
    // One sample every ten seconds, the end excluded: 3150 seconds give 315 samples, the last at
    // 3140. A duration of zero never enters the loop, so the division below cannot meet it.
    for (qint64 s = 0; s < qint64(workout.duration); s += 10) {
        const double t = s / workout.duration;
        samples.append({workout.startDate.addSecs(s),
                        base + rise * (1 - std::exp(-6 * t)) + 6 * std::sin(s / 90.0) + 8 * std::sin(t * M_PI)});
    }
    return samples;
}

QList<DistanceSample> distances(const WorkoutData& workout)
{
    QList<DistanceSample> samples;
    const qint64 step = 30;
    // Whole half-minutes only, with any remainder left uncovered. The run's 3150 seconds make 105
    // pieces; less than 30 seconds makes none and returns an empty list.
    const qint64 count = qint64(workout.duration) / step;
    for (qint64 i = 0; i < count; ++i) {
        const double wobble = 1 + 0.08 * std::sin(i / 7.0);
        // Each piece is an even share of the distance, about 97.5 metres for the run, varied by up
        // to 8%. The sum comes close to the workout's distance but need not equal it. Each piece
        // begins where the one before it ended.
        samples.append({workout.startDate.addSecs(i * step), workout.startDate.addSecs((i + 1) * step),
                        workout.distance / double(count) * wobble});
    }
    return samples;
}

/// What the store knows of one workout; everything answers at once.
struct Canned
{
    // Left at their defaults, these fields describe a store that knows nothing more about the
    // workout, which is how the strength session uses them.
    std::vector<health::Location> route;
    QList<HeartRateSample> heartRate;
    QList<DistanceSample> distances;
    std::optional<qint64> steps;
    std::optional<WorkoutEffort> effort;
    std::optional<WorkoutRecordingDevice> device;
    QList<WorkoutData> earlier;
};

// The lambdas hold copies of the canned data, so they stay valid after the argument is gone. They
// answer before returning, so a test needs no waiting for the store, only for the screen. They
// keep no state: saving an effort does not change what a later read returns.
test::ScriptedDetailServices servicesOf(const Canned& canned)
{
    test::ScriptedDetailServices services;
    services.route = [canned](const WorkoutData&, auto answer) { answer(canned.route); };
    services.storedLocation = [](const QUuid&) { return std::optional<WorkoutCoordinate>(); };
    services.distanceSamples = [canned](const WorkoutData&, auto answer) { answer(canned.distances); };
    services.recordingDevice = [canned](const QUuid&, auto answer) { answer(canned.device); };
    // Type, indoor filter and date are ignored, so the earlier list must already hold suitable
    // workouts in the order wanted. mid copes with a limit larger than the list.
    services.previousWorkouts = [canned](const QString&, const WorkoutRepository::IndoorFilter&, const QDateTime&,
                                         int limit) { return canned.earlier.mid(0, limit); };
    services.stepCount = [canned](const QDateTime&, const QDateTime&, auto answer) { answer(canned.steps); };
    services.heartRate = [canned](const WorkoutData&, auto answer) { answer(canned.heartRate); };
    // The system offers no zones, which leaves the maximum of 188 below as the figure the services
    // supply for working them out.
    services.systemZones = [](const QUuid&, auto answer) { answer(std::nullopt); };
    services.maxHeartRate = [] { return 188.0; };
    // Availability follows the canned effort, so leaving it out of a case also reports the feature
    // as unavailable.
    services.effortAvailable = [canned] { return canned.effort.has_value(); };
    services.cachedEffort = [canned](const QUuid&) { return canned.effort; };
    services.effort = [canned](const QUuid&, WorkoutEffort::Completion answer) { answer(canned.effort); };
    services.requestEffortAuthorization = [](auto answer) { answer(true); };
    // Echoes the score back as a successful write, so the caller sees a stored effort without a
    // health store behind it.
    services.saveEffort = [](int score, const QUuid&, WorkoutEffort::WriteCompletion answer) {
        answer(WorkoutEffort{score, std::nullopt, true, std::nullopt});
    };
    services.clearEffort = [](const QUuid&, WorkoutEffort::WriteCompletion answer) { answer(WorkoutEffort{}); };
    services.deleteWorkout = [](const WorkoutData&, auto answer) { answer(WorkoutDeletionResult{}); };
    services.analytics = [](const QString&, const QVariantMap&) {};
    services.review = [](const ReviewRequestManager::Trigger&, std::chrono::milliseconds, std::function<void()>) {};
    return services;
}

struct Case
{
    // Goes into the failure trace and the names of the grabbed pictures, so it should be unique
    // among the cases.
    const char* name;
    WorkoutData workout;
    Canned canned;
};

Case outdoorRun()
{
    Case run{"OutdoorRun", workoutOf(QStringLiteral("Running"), false, 52.5, 10240), {}};
    run.workout.averageHeartRate = 154;
    run.workout.maxHeartRate = 176;
    // Agrees with the workout's own figures: 52.5 minutes over 10.24 km is 5.13 minutes per
    // kilometre.
    run.workout.averagePace = 5.13;
    run.workout.elevationGain = 86;
    run.workout.temperature = 14;
    run.workout.humidity = 68;
    run.canned.route = riverLoop(run.workout);
    run.canned.heartRate = heartRate(run.workout, 128, 34);
    run.canned.distances = distances(run.workout);
    run.canned.steps = 9640;
    // No first value, only the 7 in second place. The effort still counts as present, so the
    // section is expected to appear.
    run.canned.effort = WorkoutEffort{std::nullopt, 7, false, std::nullopt};
    run.canned.device = WorkoutRecordingDevice{QStringLiteral("Apple Watch Series 9"), QStringLiteral("applewatch")};
    // Earlier runs step back three days at a time, so the list is newest first: 51 minutes over
    // 9.4 km three days before, up to 60 minutes over 10.6 km twelve days before. No two share a
    // figure, so the comparison has something to tell apart.
    for (int i = 1; i <= 4; ++i) {
        WorkoutData earlier =
            workoutOf(QStringLiteral("Running"), false, 48 + 3 * i, 9000 + 400 * i, morning.addDays(-3 * i));
        earlier.averageHeartRate = 150 + i;
        earlier.averagePace = 5.2 + 0.06 * i;
        earlier.elevationGain = 60 + 9 * i;
        run.canned.earlier.append(earlier);
    }
    return run;
}

// Heart rate, distance and effort without a route or earlier rides: splits must come from the
// distance samples alone, and no comparison is expected.
Case indoorRide()
{
    Case ride{"IndoorRide", workoutOf(QStringLiteral("Cycling"), true, 45, 21800), {}};
    ride.workout.averageHeartRate = 141;
    ride.workout.maxHeartRate = 163;
    ride.canned.heartRate = heartRate(ride.workout, 118, 30);
    ride.canned.distances = distances(ride.workout);
    ride.canned.effort = WorkoutEffort{6, 5, true, std::nullopt};
    ride.canned.device = WorkoutRecordingDevice{QStringLiteral("iPhone"), QStringLiteral("iphone")};
    return ride;
}

// Everything optional is missing at once, down to whether it was indoors, so each section has to
// cope with having no data.
Case strength()
{
    return {"Strength", workoutOf(QStringLiteral("Traditional Strength Training"), std::nullopt, 38, 0), {}};
}

/// One screen over a real model and replay.
struct Screen
{
    // Declared before the harness because the loaded view refers to both objects; they have to
    // outlive it.
    ActivityDetailModel model;
    RouteReplay replay;
    std::unique_ptr<QmlHarness> harness;

    explicit Screen(const Case& shown) : harness(std::make_unique<QmlHarness>(QSize(393, 852), Scheme::Light))
    {
        // The model and replay are members, not heap objects. Claiming them for C++ keeps the QML
        // engine from ever trying to delete them.
        QQmlEngine::setObjectOwnership(&model, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&replay, QQmlEngine::CppOwnership);
        // The services go in before load, so the first request the view causes already finds them.
        test::attachServices(model, servicesOf(shown.canned));
    }
    // Takes the view down while the model and replay still exist, so no binding is left looking at
    // a destroyed object.
    ~Screen() { harness.reset(); }
    [[nodiscard]] bool load(const WorkoutData& workout)
    {
        // The model and replay are passed as initial properties, so they are set before the view's
        // bindings first run. The casts to QObject* give QML a pointer type it can assign.
        if (!harness->load(detailView, {{QStringLiteral("workout"), workoutValue(workout)},
                                        {QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
                                        {QStringLiteral("replay"), QVariant::fromValue<QObject*>(&replay)}}))
            return false;
        // Gives the opening animations time to finish, so that callers look at a screen at rest.
        harness->settle(900);
        return true;
    }
};

} // namespace

TEST(ActivityDetailScreen, EachKindOfWorkoutShowsWhatItRecorded)
{
    struct Expect
    {
        bool route;
        bool heartRate;
        bool splits;
        bool effort;
        bool comparison;
    };
    // The cases are built once and shown under both versions, so a difference between the two runs
    // cannot come from the data.
    const std::pair<Case, Expect> cases[] = {
        {outdoorRun(), {true, true, true, true, true}},
        {indoorRide(), {false, true, true, true, false}},
        {strength(), {false, false, false, false, false}},
    };
    for (const int version : {27, 25}) {
        // The version is global to the process, so it is set before the screen is built and put
        // back to 27 after the loops for the tests that follow.
        vexlo::SystemVersion::setMajorVersion(version);
        for (const auto& [shown, expect] : cases) {
            SCOPED_TRACE(std::string(shown.name) + " on " + std::to_string(version));
            Screen screen(shown);
            ASSERT_TRUE(screen.load(shown.workout));
            EXPECT_TRUE(screen.model.property("workoutMetricsLoaded").toBool());
            EXPECT_TRUE(screen.model.property("isStatsSheetPresented").toBool());
            EXPECT_EQ(screen.model.property("hasRoute").toBool(), expect.route);
            QmlHarness& harness = *screen.harness;
            // Without a route the map says so under its frosted cover; an indoor ride and a strength session
            // never have one, so nothing offers to look again.
            EXPECT_EQ(harness.isShown(QStringLiteral("noRouteCover")), !expect.route);
            // Reads as an implication: without a route the symbol must be shown, while with one
            // nothing is asked of it.
            EXPECT_TRUE(expect.route || harness.isShown(QStringLiteral("noMapDataSymbol")));
            EXPECT_FALSE(harness.isShown(QStringLiteral("retryButton")));
            EXPECT_EQ(harness.isShown(QStringLiteral("heartRateSection")), expect.heartRate);
            EXPECT_EQ(harness.isShown(QStringLiteral("splitsSection")), expect.splits);
            EXPECT_EQ(harness.isShown(QStringLiteral("effortSection")), expect.effort);
            // Being shown is not enough for this section; it also needs some height, so one
            // collapsed to nothing counts as absent.
            EXPECT_EQ(harness.isShown(QStringLiteral("comparisonSection")) &&
                          harness.sceneRect(QStringLiteral("comparisonSection")).height() > 0,
                      expect.comparison);
            // The version is part of the name, as in ActivityDetailScreen_OutdoorRun_v27, so the
            // second pass does not overwrite the pictures of the first.
            const QString name =
                QStringLiteral("ActivityDetailScreen_%1_v%2").arg(QLatin1String(shown.name)).arg(version);
            EXPECT_TRUE(harness.grabPngLightAndDark(name, 300));
            // The sheet drawn up shows the sections under the grid.
            screen.model.setProperty("selectedDetent", 2);
            harness.settle(500);
            EXPECT_TRUE(harness.grabPngLightAndDark(name + QStringLiteral("_large"), 300));
        }
    }
    vexlo::SystemVersion::setMajorVersion(27);
}

TEST(ActivityDetailScreen, AWorkoutOfHalfAMillionKilometresOpensWithABoundedScreen)
{
    // What a replayed file of impossible fixes once saved: 514,804 km in 12 seconds, over a route of a
    // quarter of a million points.
    Case walk{"Impossible", workoutOf(QStringLiteral("Walking"), false, 0.2, 514804110), {}};
    // Two samples share the whole distance, 2 × 257,402,055 = 514,804,110 metres, and together
    // cover the 12 seconds. One split per kilometre would mean over half a million rows.
    walk.canned.distances = {{morning, morning.addSecs(5), 257402055},
                             {morning.addSecs(5), morning.addSecs(12), 257402055}};
    walk.canned.heartRate = {{morning.addSecs(5), 96}, {morning.addSecs(10), 101}};
    for (int i = 0; i < 250000; ++i) {
        health::Location location;
        location.latitude = 51.5 + 0.0001 * std::sin(i / 500.0);
        location.longitude = -0.16 + 0.0001 * i / 250000.0;
        location.horizontalAccuracy = 5;
        // Spreads the fixes over 12,000 milliseconds, so about 21 share each one and time never
        // runs backwards. The cast comes first because 249,999 × 12,000 does not fit in 32 bits.
        location.timestamp = morning.addMSecs(qint64(i) * 12000 / 250000);
        walk.canned.route.push_back(location);
    }
    Screen screen(walk);
    ASSERT_TRUE(screen.load(walk.workout));
    EXPECT_TRUE(screen.model.property("workoutMetricsLoaded").toBool());
    EXPECT_TRUE(screen.model.property("hasRoute").toBool());
    const auto route = screen.model.property("routeCoordinates").value<QList<maps::Coordinate>>();
    // Thinning must leave at least two points, or there would be no line to draw; the next check
    // holds the upper bound.
    EXPECT_GE(route.size(), 2);
    EXPECT_LE(size_t(route.size()), maximumDrawnRoutePoints);
    EXPECT_LE(screen.model.property("splits").toList().size(), maximumListedSplits);

    QmlHarness& harness = *screen.harness;
    screen.model.setProperty("selectedDetent", 2);
    harness.settle(500);
    EXPECT_TRUE(harness.isShown(QStringLiteral("splitsSection")));
    const QList<QObject*> rows = harness.findAll(QStringLiteral("splitRow"));
    // The rows reach the limit exactly, which shows the list was cut there and did not merely
    // happen to be short.
    EXPECT_EQ(rows.size(), maximumListedSplits);
    EXPECT_LE(harness.findAll(QStringLiteral("splitBar")).size(), maximumListedSplits);
    const QList<QObject*> labels = harness.findAll(QStringLiteral("splitDistance"));
    ASSERT_FALSE(labels.isEmpty());
    QStringList texts;
    for (QObject* label : labels)
        texts.append(label->property("text").toString());
    // The label stands for a distance too large to spell out in the row. On failure all the labels
    // are printed, separated by bars.
    EXPECT_TRUE(texts.contains(QStringLiteral("200+ km"))) << texts.join(u'|').toStdString();
}

TEST(ActivityDetailScreen, ARunReplaysToItsEndAndComesBackToTheOverview)
{
    const Case run = outdoorRun();
    // Time on this clock moves only when the test advances it, so the replay's progress does not
    // depend on the speed of the machine. The raw pointer is for advancing; the shared one keeps
    // the clock alive.
    FixedClock* clock = nullptr;
    auto installed = std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc());
    clock = installed.get();
    Clock::install(installed);
    {
        // The inner block destroys the screen before the clock is uninstalled below, so the replay
        // never runs without the clock it started with.
        Screen screen(run);
        ASSERT_TRUE(screen.load(run.workout));
        QmlHarness& harness = *screen.harness;
        ASSERT_TRUE(harness.tap(QStringLiteral("toolbarPlayButton")));
        EXPECT_TRUE(screen.replay.property("isPlaybackMode").toBool());
        // Through the swoop, then two thirds of the replay, a frame at a time.
        for (int frame = 0; frame < 80; ++frame)
            clock->advance(std::chrono::milliseconds(17));
        // 80 frames of 17 ms make 1.36 seconds, after which the replay proper must be under way.
        EXPECT_TRUE(screen.replay.property("isPlaying").toBool());
        const double length = screen.replay.property("playbackDuration").toDouble();
        EXPECT_EQ(length, 60); // 10 km and over
        // Two thirds of 60 seconds, 40 seconds in one step. The settling after it lets the scene
        // catch up before it is examined.
        clock->advance(std::chrono::milliseconds(qint64(length * 1000 * 2 / 3)));
        harness.settle(400);
        EXPECT_FALSE(screen.model.property("isStatsSheetPresented").toBool());
        EXPECT_TRUE(harness.isShown(QStringLiteral("replayStrip")));
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ActivityDetailScreen_OutdoorRunReplay"), 300));
        // The last third plus a margin: 1.36 + 40 + 20.1 seconds make 61.46, just past the 60 of
        // the replay and the opening swoop's share.
        clock->advance(std::chrono::milliseconds(qint64(length * 1000 / 3) + 100));
        EXPECT_FALSE(screen.replay.property("isPlaying").toBool());
        // Stopping and leaving are checked apart: playing has ended already, and the overview with
        // its sheet must be back once another 1.1 seconds have passed.
        clock->advance(std::chrono::milliseconds(1100));
        EXPECT_FALSE(screen.replay.property("isPlaybackMode").toBool());
        EXPECT_TRUE(screen.model.property("isStatsSheetPresented").toBool());
    }
    Clock::install(nullptr);
}

} // namespace vexlo::activity
