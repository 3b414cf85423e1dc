// The route replay on the injected clock: the swoop, the replay frames, pause and resume, the end and its
// delayed exit, a restart after the end, leaving during the swoop, and a replay whose screen went away.
#include "app/activity/replay/RouteReplay.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/replay/RouteReplayMath.h"
#include "platform/core/Clock.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace vexlo::activity {
namespace {

using namespace std::chrono_literals;
using maps::Coordinate;
using maps::MapCamera;

constexpr double metersPerDegree = 6371008.8 * M_PI / 180.0;

/// `count` points 10 m apart going east from (47, 8), with a gentle climb.
std::vector<health::Location> eastbound(int count)
{
    std::vector<health::Location> locations;
    // Points are spaced along the parallel of 47°, where a degree of longitude is shorter than one
    // of latitude, so i * 10 metres is divided by the shortened length.
    const double perLongitude = metersPerDegree * std::cos(47 * M_PI / 180);
    for (int i = 0; i < count; ++i) {
        health::Location location;
        location.latitude = 47;
        location.longitude = 8 + i * 10 / perLongitude;
        // Over the 101 points used by the fixture this climbs from 400 m to 450 m, enough for the
        // altitudes to count as usable.
        location.altitude = 400 + i * 0.5;
        locations.push_back(location);
    }
    return locations;
}

// Keeps the order and the number of points, so an index means the same point in the locations and
// in the coordinates.
QList<Coordinate> coordinatesOf(const std::vector<health::Location>& locations)
{
    QList<Coordinate> coordinates;
    for (const health::Location& location : locations)
        coordinates.append({location.latitude, location.longitude});
    return coordinates;
}

// Drives one replay by a clock that moves only when a test advances it, so frames and progress can
// be predicted. The route has 101 points, which makes the index the progress times 100, cut to a
// whole number: 0.25 gives point 25.
class RouteReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc()));
        // The fixed clock goes in before the replay is created, so that nothing the replay does at
        // construction or on becoming active can use another clock.
        Clock::install(clock);
        replay = std::make_unique<RouteReplay>();
        load(eastbound(101));
        // This distance, not the 1 km that the points cover, sets the length: 3000 m gives a 30 s
        // replay.
        replay->setWorkoutDistance(3000);
        replay->setLiveCamera(liveCamera);
        replay->setActive(true);
        // Created last, so that cameras requested during the set-up are not counted by the tests.
        cameras = std::make_unique<QSignalSpy>(replay.get(), &RouteReplay::cameraRequested);
    }

    void TearDown() override
    {
        // The spy goes before the replay it watches, and the replay before the clock it was built
        // on is taken away.
        cameras.reset();
        replay.reset();
        Clock::install(nullptr);
    }

    // Both inputs come from the same points, and the coordinates are kept in the fixture for
    // comparison.
    void load(const std::vector<health::Location>& locations)
    {
        route = coordinatesOf(locations);
        replay->setRouteCoordinates(route);
        replay->setRouteLocations(locationValues(locations));
    }

    // Needs at least one recorded camera, since last() on an empty list is not allowed.
    MapCamera lastCamera() const { return cameras->last().first().value<MapCamera>(); }

    /// Starts and runs the swoop to its end.
    void swoop()
    {
        replay->startPlayback();
        // The swoop lasts 1.2 s and frames come every 17 ms, so its last frame falls at 71 × 17 =
        // 1207 ms. By 1250 ms two replay frames have followed, which is why later checks allow a
        // small surplus of progress.
        clock->advance(1250ms);
        // A failed ASSERT in a helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(replay->property("isPlaying").toBool());
    }

    double progress() const { return replay->playbackProgress(); }
    bool inReplay() const { return replay->property("isPlaybackMode").toBool(); }
    bool playing() const { return replay->property("isPlaying").toBool(); }

    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<RouteReplay> replay;
    std::unique_ptr<QSignalSpy> cameras;
    QList<Coordinate> route;
    // Differs from the replay's first camera in centre, distance, heading and pitch, so the swoop
    // has to move all four.
    const MapCamera liveCamera{{47.2, 8.3}, 9000, 0, 0};
};

TEST_F(RouteReplayTest, TheIdleTickAsksForNothing)
{
    // The replay is active here, but as long as playback has not started, the passing time must
    // not move the map.
    clock->advance(2s);
    EXPECT_EQ(cameras->count(), 0);
    EXPECT_FALSE(inReplay());
    EXPECT_EQ(progress(), 0);
}

TEST_F(RouteReplayTest, SwoopGlidesFromTheLastCameraToTheStart)
{
    // Connected before startPlayback, because the signal is expected by the time that call
    // returns.
    QSignalSpy entered(replay.get(), &RouteReplay::entered);
    replay->startPlayback();
    EXPECT_EQ(entered.count(), 1);
    EXPECT_TRUE(inReplay());
    EXPECT_TRUE(replay->property("isSwooping").toBool());
    EXPECT_FALSE(playing());
    // Heading east from the first point, the camera faces east before it moves.
    EXPECT_NEAR(replay->property("smoothedHeading").toDouble(), 90, 0.01);

    clock->advance(600ms);
    ASSERT_GT(cameras->count(), 30);
    const MapCamera mid = lastCamera();
    // The eased share is about 0.494, so the expected camera is near latitude 47.101, 4803 m away
    // and pitched by 29.6°.
    const double eased = swoopEase(0.595); // the last tick before 600 ms fell at 595 ms
    EXPECT_NEAR(mid.centerCoordinate.latitude, 47.2 + eased * (47 - 47.2), 1e-9);
    EXPECT_NEAR(mid.distance, 9000 + eased * (500 - 9000), 1e-6);
    EXPECT_NEAR(mid.pitch, eased * 60, 1e-9);
    EXPECT_TRUE(replay->property("isSwooping").toBool());

    clock->advance(650ms);
    EXPECT_FALSE(replay->property("isSwooping").toBool());
    EXPECT_TRUE(playing());
    const MapCamera start = lastCamera();
    // The centre is exactly the first point although replay frames may have run: some 34 ms of 30
    // s is a progress of about 0.001, which still gives index 0.
    EXPECT_EQ(start.centerCoordinate, route.first());
    EXPECT_EQ(start.distance, 500);
    EXPECT_EQ(start.pitch, 60);
    EXPECT_NEAR(start.heading, 90, 0.01);
}

TEST_F(RouteReplayTest, SwoopWithoutALastCameraStartsAtTheReplayCamera)
{
    // No live camera is set on this replay, so the swoop has no other place to start from, and
    // each frame must equal the camera it ends with.
    RouteReplay fresh;
    fresh.setRouteCoordinates(route);
    fresh.setRouteLocations(locationValues(eastbound(101)));
    fresh.setActive(true);
    QSignalSpy requested(&fresh, &RouteReplay::cameraRequested);
    fresh.startPlayback();
    clock->advance(100ms);
    // Without this check the loop below would also pass when no camera was requested.
    ASSERT_FALSE(requested.isEmpty());
    for (const QList<QVariant>& call : requested)
        EXPECT_EQ(call.first().value<MapCamera>(), fresh.playbackCamera());
}

TEST_F(RouteReplayTest, ReplayFramesMoveAlongTheRoute)
{
    swoop();
    QSignalSpy moved(replay.get(), &RouteReplay::positionChanged);
    // The swoop's own frames are already in the spy and have to be subtracted.
    const int framesBefore = int(cameras->count());
    clock->advance(15s);
    // 30 s for 3 km: halfway, give or take the last frame.
    EXPECT_NEAR(progress(), 0.5, 0.002);
    // One frame per 17 ms gives 882 frames in 15 s; one more or less depends on where in the tick
    // the advance starts.
    EXPECT_NEAR(cameras->count() - framesBefore, 15000 / 17, 1);
    // Index, traversed part, current coordinate and camera centre have to agree on one point, so
    // all are compared through this index.
    const int index = replay->property("playbackIndex").toInt();
    EXPECT_EQ(index, playbackIndex(progress(), 101));
    EXPECT_EQ(replay->property("traversedCoordinates").value<QList<Coordinate>>(), route.first(index + 1));
    EXPECT_EQ(replay->property("playbackCoordinate").value<Coordinate>(), route[index]);
    EXPECT_EQ(lastCamera().centerCoordinate, route[index]);
    // The position moves by route point, far less often than a frame.
    EXPECT_GE(moved.count(), 45);
    // Half of 100 steps is about 50 moves, against some 882 frames.
    EXPECT_LE(moved.count(), 51);
}

TEST_F(RouteReplayTest, EndWaitsOneSecondThenLeavesReplay)
{
    swoop();
    QSignalSpy exited(replay.get(), &RouteReplay::exited);
    clock->advance(30s);
    // Exactly 1, although the last frame falls a little after the 30 s: progress is held at the
    // end.
    EXPECT_EQ(progress(), 1);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(inReplay());
    EXPECT_EQ(replay->property("traversedCoordinates").value<QList<Coordinate>>(), route);
    EXPECT_TRUE(replay->isExitScheduled());
    const qsizetype frames = cameras->count();

    clock->advance(900ms);
    // The end frame fell shortly before the 30 s advance was over. After another 900 ms its second
    // is not yet up; after 1100 ms it is.
    EXPECT_TRUE(inReplay());
    EXPECT_EQ(cameras->count(), frames);
    clock->advance(200ms);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(inReplay());
    // Leaving resets the position, so the next replay begins at the first point.
    EXPECT_EQ(progress(), 0);
    EXPECT_EQ(replay->property("playbackIndex").toInt(), 0);
}

TEST_F(RouteReplayTest, PlayAfterTheEndRestartsAndIsNotEndedByTheFirstExit)
{
    swoop();
    QSignalSpy exited(replay.get(), &RouteReplay::exited);
    clock->advance(30s);
    ASSERT_EQ(progress(), 1);
    clock->advance(500ms);
    // Play at the end means starting again from 0, and it has to cancel the waiting exit, which
    // would otherwise close the new replay about half a second later.
    replay->togglePlayback();
    EXPECT_TRUE(playing());
    EXPECT_EQ(progress(), 0);
    EXPECT_FALSE(replay->isExitScheduled());

    // The first end's exit would have fallen here.
    clock->advance(1s);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_TRUE(inReplay());
    EXPECT_TRUE(playing());
    EXPECT_NEAR(progress(), 1.0 / 30, 0.002);

    // The restarted replay ends by itself and leaves a second after its own end.
    clock->advance(29100ms);
    // 1 s and 29.1 s make 30.1 s since the restart: past the end, but not yet a second past it, so
    // the replay is still open.
    EXPECT_EQ(progress(), 1);
    EXPECT_TRUE(inReplay());
    clock->advance(1s);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(inReplay());
}

TEST_F(RouteReplayTest, PauseKeepsTheProgressAndResumeContinuesFromIt)
{
    swoop();
    clock->advance(12s);
    replay->togglePlayback();
    EXPECT_FALSE(playing());
    const double paused = progress();
    EXPECT_NEAR(paused, 0.4, 0.002);
    const qsizetype frames = cameras->count();

    clock->advance(5s);
    EXPECT_EQ(progress(), paused);
    EXPECT_EQ(cameras->count(), frames);

    QDateTime lastFrame;
    // Progress belongs to the last frame, not to the present moment. Noting the time of that frame
    // allows an exact comparison below instead of one with a frame's tolerance.
    QObject::connect(replay.get(), &RouteReplay::cameraRequested, [&lastFrame] { lastFrame = Clock::now(); });
    const QDateTime resumed = Clock::now();
    replay->togglePlayback();
    EXPECT_TRUE(playing());
    clock->advance(3s);
    ASSERT_TRUE(lastFrame.isValid());
    // With a frame every 17 ms the last one lies less than 17 ms before the 3 s are over, so after
    // 2983 ms.
    EXPECT_GT(resumed.msecsTo(lastFrame), 2980);
    EXPECT_NEAR(progress(), paused + double(resumed.msecsTo(lastFrame)) / 30000, 1e-9);
}

TEST_F(RouteReplayTest, PlayDuringTheSwoopStartsTheClockWhenTheSwoopEnds)
{
    replay->startPlayback();
    clock->advance(300ms);
    replay->togglePlayback();
    // Playing and swooping can both be true: the press is accepted at once, but progress stays at
    // 0 until the swoop is over.
    EXPECT_TRUE(playing());
    EXPECT_TRUE(replay->property("isSwooping").toBool());

    clock->advance(600ms);
    EXPECT_EQ(progress(), 0);
    EXPECT_TRUE(replay->property("isSwooping").toBool());
    // The swoop's last frame falls at 1207 ms; the replay then counts from there.
    clock->advance(307ms);
    EXPECT_FALSE(replay->property("isSwooping").toBool());
    EXPECT_EQ(progress(), 0);
    clock->advance(17ms);
    // Exactly one frame: 17 ms of 30 s.
    EXPECT_NEAR(progress(), 0.017 / 30, 1e-9);
}

TEST_F(RouteReplayTest, LeavingDuringTheSwoopStopsItAtOnce)
{
    QSignalSpy exited(replay.get(), &RouteReplay::exited);
    replay->startPlayback();
    clock->advance(400ms);
    replay->exitPlayback();
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(inReplay());
    EXPECT_FALSE(replay->property("isSwooping").toBool());
    const qsizetype frames = cameras->count();
    // Two seconds cover the rest of the swoop and some replay time, so a swoop that went on in
    // secret would show up as frames, playing or progress.
    clock->advance(2s);
    EXPECT_EQ(cameras->count(), frames);
    EXPECT_FALSE(playing());
    EXPECT_EQ(progress(), 0);

    // Leaving when no replay runs changes nothing.
    replay->exitPlayback();
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(RouteReplayTest, NorthUpWhenNotFollowingTheRoute)
{
    replay->setProperty("followRouteHeading", false);
    // A heading other than 0 is put in first; otherwise the check after the start could not tell a
    // reset from a value that was 0 anyway.
    replay->setProperty("smoothedHeading", 200.0);
    replay->startPlayback();
    EXPECT_EQ(replay->property("smoothedHeading").toDouble(), 0);
    clock->advance(1250ms);
    EXPECT_EQ(lastCamera().heading, 0);
    clock->advance(10s);
    EXPECT_EQ(lastCamera().heading, 0);
}

TEST_F(RouteReplayTest, EachFrameTurnsEightPercentTowardsTheRoute)
{
    swoop();
    replay->setProperty("smoothedHeading", 350.0);
    // One tick, so exactly one step. The route runs east, so from 350 the short way is about 100°
    // and the heading becomes about 358.
    clock->advance(17ms);
    const double target = replay->routeHeadings()[std::size_t(replay->property("playbackIndex").toInt())];
    EXPECT_NEAR(replay->property("smoothedHeading").toDouble(), smoothedHeadingStep(350, target), 1e-9);
    EXPECT_NEAR(lastCamera().heading, replay->property("smoothedHeading").toDouble(), 1e-12);
    clock->advance(3s);
    // Each frame leaves 92 % of the difference. After 176 more frames less than a ten-thousandth
    // of a degree is left.
    EXPECT_NEAR(replay->property("smoothedHeading").toDouble(), target, 0.01);
}

TEST_F(RouteReplayTest, NothingRunsOnceTheScreenIsGone)
{
    swoop();
    clock->advance(10s);
    replay->setActive(false);
    const double stopped = progress();
    const qsizetype frames = cameras->count();
    clock->advance(5s);
    EXPECT_EQ(progress(), stopped);
    EXPECT_EQ(cameras->count(), frames);
    // Even a tick called directly has to do nothing while the replay is inactive.
    replay->tick();
    EXPECT_EQ(progress(), stopped);

    // An exit scheduled at the end is dropped with the screen.
    replay->setActive(true);
    // Time while inactive counts: 10 s before, 5 s away and 15.1 s now make 30.1 s on the clock,
    // so the end is reached although the replay was active for only about 25 s of them.
    clock->advance(15100ms);
    ASSERT_TRUE(replay->isExitScheduled());
    QSignalSpy exited(replay.get(), &RouteReplay::exited);
    replay->setActive(false);
    clock->advance(2s);
    EXPECT_EQ(exited.count(), 0);
    // Deactivating drops the exit without performing it, so the replay mode itself stays on.
    EXPECT_TRUE(inReplay());
}

TEST_F(RouteReplayTest, AGoneReplayLeavesNoTimerBehind)
{
    swoop();
    // Past the end at 30 s but within the second before the exit, so the replay is destroyed while
    // its exit is still waiting.
    clock->advance(30500ms);
    ASSERT_TRUE(replay->isExitScheduled());
    int exits = 0;
    QObject::connect(replay.get(), &RouteReplay::exited, [&exits] { ++exits; });
    cameras.reset();
    replay.reset();
    clock->advance(3s);
    EXPECT_EQ(exits, 0);
}

TEST_F(RouteReplayTest, LengthFollowsTheDistanceAndTheChoice)
{
    struct Case
    {
        double meters;
        QVariant chosen;
        double seconds;
        double byDistance;
    };
    // A variant holding a null pointer is valid, unlike the empty one, yet both have to mean that
    // no length was chosen. The 90 s row shows that a choice leaves the length by distance at 45.
    const Case cases[] = {
        {3000, QVariant(), 30, 30},
        {7000, QVariant(), 45, 45},
        {10000, QVariant(), 60, 60},
        {7000, QVariant(90.0), 90, 45},
        {7000, QVariant::fromValue(nullptr), 45, 45},
    };
    for (const Case& c : cases) {
        replay->setWorkoutDistance(c.meters);
        replay->setPlaybackDurationOverride(c.chosen);
        EXPECT_EQ(replay->property("playbackDuration").toDouble(), c.seconds) << c.meters;
        EXPECT_EQ(replay->property("defaultPlaybackDuration").toDouble(), c.byDistance) << c.meters;
    }

    // A chosen length is what the frames count with.
    replay->setPlaybackDurationOverride(10.0);
    swoop();
    clock->advance(5s);
    // The tolerance is 40 ms of 10 s, room for the frames that already ran inside swoop().
    EXPECT_NEAR(progress(), 0.5, 0.004);
}

TEST_F(RouteReplayTest, RouteInputsGiveHeadingsAltitudesAndPosition)
{
    EXPECT_EQ(replay->routeHeadings().size(), 101u);
    const QList<double> altitudes = replay->property("routeAltitudes").value<QList<double>>();
    ASSERT_EQ(altitudes.size(), 101);
    EXPECT_EQ(altitudes[4], 402);
    EXPECT_TRUE(replay->property("hasUsableAltitudes").toBool());

    // Progress can be set without playing; the index and all that hangs on it follow at once: 0.25
    // of 100 steps is point 25, with 26 points traversed.
    replay->setPlaybackProgress(0.25);
    EXPECT_EQ(replay->property("playbackIndex").toInt(), 25);
    EXPECT_EQ(replay->property("traversedCoordinates").value<QList<Coordinate>>().size(), 26);
    EXPECT_EQ(replay->property("playbackCoordinate").value<Coordinate>(), route[25]);

    // A one-point route: a single heading 0 and the point as the replay camera's centre.
    load({eastbound(1)});
    EXPECT_EQ(replay->routeHeadings(), std::vector<double>{0});
    EXPECT_EQ(replay->property("playbackIndex").toInt(), 0);
    EXPECT_EQ(replay->playbackCamera().centerCoordinate, route.first());
    EXPECT_FALSE(replay->property("hasUsableAltitudes").toBool());

    // An empty route: no headings, index 0, no position and the fallback centre.
    load({});
    EXPECT_TRUE(replay->routeHeadings().empty());
    EXPECT_EQ(replay->property("playbackIndex").toInt(), 0);
    EXPECT_TRUE(replay->property("traversedCoordinates").value<QList<Coordinate>>().isEmpty());
    // The index is 0 here just as at the start of a real route, so this property is what tells
    // whether a position exists.
    EXPECT_FALSE(replay->property("hasPlaybackCoordinate").toBool());
    EXPECT_EQ(replay->playbackCamera().centerCoordinate, (Coordinate{37.7749, -122.4194}));
    EXPECT_TRUE(replay->property("routeAltitudes").value<QList<double>>().isEmpty());
}

TEST_F(RouteReplayTest, CoordinatesBeyondTheLocationsFallBackToTheStart)
{
    // More locations than drawn coordinates: an index past the coordinates has no position, and the camera
    // looks at the first route point.
    replay->setRouteCoordinates(route.first(10));
    replay->setPlaybackProgress(0.5);
    // The index is counted on the 101 locations, not on the 10 coordinates: half of 100 steps is
    // 50. The traversed part is then cut to the coordinates there are.
    EXPECT_EQ(replay->property("playbackIndex").toInt(), 50);
    EXPECT_FALSE(replay->property("hasPlaybackCoordinate").toBool());
    EXPECT_EQ(replay->property("traversedCoordinates").value<QList<Coordinate>>().size(), 10);
    EXPECT_EQ(replay->playbackCamera().centerCoordinate, route.first());
}

} // namespace
} // namespace vexlo::activity
