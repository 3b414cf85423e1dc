/*
 * Follows location fixes to the places where a route ends up: the manager's list, the route file
 * and the health store's route builder. Most tests start a fixture workout, deliver fixes, end it
 * and compare those places, while the fakes hold back or refuse inserts or whole routes. Points of
 * a route the store does not take are kept under the workout's id, and saveKeptRoutes() offers
 * them again later. One test runs that path on a real health database, and the last ones check the
 * JSON form of a point and the route file by themselves. File work is queued, so code that uses
 * the store directly calls waitForPendingWrites() before it looks.
 */
#include "tests/app/live-workout/WorkoutManagerFixture.h"

#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <map>

using namespace vexlo;
using namespace vexlo::testing;
using health::WorkoutSessionState;

namespace {

using WorkoutRouteTest = WorkoutManagerFixture;

// Where a test gives each fix its own accuracy, that number tells which fixes came through and in
// what order.
std::vector<double> accuracies(const std::vector<health::Location>& locations)
{
    std::vector<double> result;
    for (const auto& l : locations)
        result.push_back(l.horizontalAccuracy);
    return result;
}

// The same for the manager's own point type, so one expected vector can be held against both the
// builder and the list.
std::vector<double> accuracies(const QList<WorkoutSessionLocation>& locations)
{
    std::vector<double> result;
    for (const auto& l : locations)
        result.push_back(l.horizontalAccuracy);
    return result;
}

// Points differ in latitude and time alone. The seconds count from the reference date, and they
// must convert to a date, since the result is dereferenced at once.
WorkoutSessionLocation point(double latitude, double seconds)
{
    return {latitude, 13.25, 40, 5, 3, 180, 2.75, *Json::dateFromSecondsSinceReferenceDate(seconds)};
}

// Latitude serves as the name of a point in these tests, so this list shows which points are there
// and in what order.
std::vector<double> latitudes(const QList<WorkoutSessionLocation>& points)
{
    std::vector<double> result;
    for (const auto& p : points)
        result.push_back(p.latitude);
    return result;
}

std::vector<double> latitudes(const std::vector<health::Location>& locations)
{
    std::vector<double> result;
    for (const auto& l : locations)
        result.push_back(l.latitude);
    return result;
}

/// The routes kept because the store would not take them, by workout.
std::map<QUuid, QList<WorkoutSessionLocation>> keptRoutes(WorkoutRouteStore& store)
{
    std::map<QUuid, QList<WorkoutSessionLocation>> kept;
    // The routes arrive through a callback that fills a local variable by reference.
    store.loadKept([&kept](QList<WorkoutRouteStore::KeptRoute> routes) {
        for (const auto& route : routes)
            kept[route.workout] = route.points;
    });
    // Also waits for the callback above. Without it the map could be returned empty, and the
    // callback would later write to a variable that no longer exists.
    store.waitForPendingWrites();
    return kept;
}

} // namespace

TEST_F(WorkoutRouteTest, OnlyFixesWithinFiftyMetresEnterTheRoute)
{
    // Both workouts get the same fixes. Outdoors the accepted ones go into the route; indoors the
    // latest accepted one is set aside.
    struct Case
    {
        const char* name;
        health::WorkoutConfiguration workout;
    };
    for (const Case& c : {Case{"outdoor", outdoorRun}, Case{"indoor", indoorWalk}}) {
        SCOPED_TRACE(c.name);
        manager->resetWorkout();
        start(c.workout);
        // Fetched after start(), because each workout with a route gets a builder of its own.
        FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
        // Both ends of the range count as accepted: from these two batches 10, 0 and 50 stay,
        // while -1, 60 and 50.5 are dropped.
        deliver({fix(-1), fix(10), fix(60)});
        deliver({fix(0), fix(50), fix(50.5)});
        if (c.workout == outdoorRun) {
            EXPECT_EQ(accuracies(route.inserted), (std::vector<double>{10, 0, 50}));
            // Each delivery becomes one insert, holding what is left of it after filtering.
            EXPECT_EQ(route.batches.size(), 2u);
            EXPECT_EQ(accuracies(manager->routeLocations()), (std::vector<double>{10, 0, 50}));
            EXPECT_EQ(WorkoutRouteStore::read(manager->routeStore().path()), manager->routeLocations());
            EXPECT_FALSE(manager->lastIndoorLocation());
        } else {
            EXPECT_TRUE(route.batches.empty());
            EXPECT_TRUE(manager->routeLocations().isEmpty());
            EXPECT_TRUE(WorkoutRouteStore::read(manager->routeStore().path()).isEmpty());
            ASSERT_TRUE(manager->lastIndoorLocation());
            // The last fix delivered had 50.5 and was refused, so the one before it remains.
            EXPECT_EQ(manager->lastIndoorLocation()->horizontalAccuracy, 50);
        }
    }
}

TEST_F(WorkoutRouteTest, FixesOffTheEarthStayOutOfTheRouteAndSpeedsNoOneReachesAreNotKept)
{
    struct Case
    {
        const char* name;
        double latitude;
        double longitude;
        double speed;
        bool kept;
        double keptSpeed;
    };
    // A bad coordinate costs the whole point, a bad speed just the speed, which becomes -1 for
    // unknown. For a run 12.5 is still kept, while 13.0 is not.
    const Case cases[] = {
        {"a runner's fix", 52.5, 13.4, 5.0, true, 5.0},
        {"speed unknown", 52.5, 13.4, -1, true, -1},
        {"as fast as a sprinter", 52.5, 13.4, 12.5, true, 12.5},
        {"99,999,999.9 knots", 52.5, 13.4, 99999999.9 * 0.514444, true, -1},
        {"faster than anyone on foot", 52.5, 13.4, 13.0, true, -1},
        {"speed not a number", 52.5, 13.4, std::nan(""), true, -1},
        {"latitude 99.99", 99.99, 13.4, 2.5, false, 0},
        {"longitude -180.5", 52.5, -180.5, 2.5, false, 0},
        {"latitude not a number", std::nan(""), 13.4, 2.5, false, 0},
        {"longitude infinite", 52.5, std::numeric_limits<double>::infinity(), 2.5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->resetWorkout();
        start(outdoorRun);
        // Starts from a good fix, so the values set below are the sole reason for a refusal.
        location::Location l = fix(5);
        l.latitude = c.latitude;
        l.longitude = c.longitude;
        l.speed = c.speed;
        deliver({l});
        // Stops here if the point is missing, since first() and front() below need one.
        ASSERT_EQ(manager->routeLocations().size(), c.kept ? 1 : 0);
        ASSERT_EQ(sessions.lastRoute()->inserted.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            // A speed that is not a number must have become -1 by now, as NaN would not compare
            // equal to anything.
            EXPECT_EQ(manager->routeLocations().first().speed, c.keptSpeed);
            EXPECT_EQ(sessions.lastRoute()->inserted.front().speed, c.keptSpeed);
        }
    }
    // A ride may go faster than a run.
    manager->resetWorkout();
    start(health::WorkoutConfiguration{health::WorkoutActivityType::cycling,
                                       health::WorkoutSessionLocationType::outdoor});
    location::Location descent = fix(5);
    // Above the 12.5 allowed for a run, yet it must come through unchanged on a ride.
    descent.speed = 20;
    deliver({descent});
    ASSERT_EQ(manager->routeLocations().size(), 1);
    EXPECT_EQ(manager->routeLocations().first().speed, 20);
    EXPECT_EQ(locationService->maximumSpeed, 35) << "the location layer holds back what no ride could do";
    manager->resetWorkout();
    start(outdoorRun);
    // The limit is set anew for each workout, so the 35 of the ride does not carry over to the
    // run.
    EXPECT_EQ(locationService->maximumSpeed, 12.5);
}

TEST_F(WorkoutRouteTest, APersistedPointKeepsEveryFieldOfTheFix)
{
    start();
    // Accuracy, latitude and seconds after the start time are given here; the remaining fields
    // come from the fixture's default fix and are spelled out in the expected point below.
    location::Location l = fix(7.5, 48.137, 12);
    deliver({l});
    const QList<WorkoutSessionLocation> stored = WorkoutRouteStore::read(manager->routeStore().path());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0], (WorkoutSessionLocation{48.137, 13.4, 34, 7.5, 3, 90, 2.5, startTime.addSecs(12)}));
    // The builder gets the same point that the file holds, not a separate conversion of the raw
    // fix.
    EXPECT_EQ(sessions.lastRoute()->inserted.front(), stored[0].toLocation());
}

TEST_F(WorkoutRouteTest, AWorkoutWithoutDistanceRecordsNoRoute)
{
    // With this permission a workout that has a route does ask for more, as the next test shows.
    // That gives the count of 0 below its meaning.
    locationService->status = location::AuthorizationStatus::AuthorizedWhenInUse;
    location->handleAuthorizationChange(location::AuthorizationStatus::AuthorizedWhenInUse);
    start(strength);
    // Not even an empty builder is made for a workout that has no route.
    EXPECT_TRUE(sessions.routeBuilders.empty());
    EXPECT_EQ(locationService->alwaysRequests, 0);
    EXPECT_FALSE(manager->isCollectingRoute());
    EXPECT_FALSE(location->isWorkoutTrackingActive());
    EXPECT_FALSE(manager->supportsRoute());
}

TEST_F(WorkoutRouteTest, ARouteAsksForAlwaysPermission)
{
    locationService->status = location::AuthorizationStatus::AuthorizedWhenInUse;
    location->handleAuthorizationChange(location::AuthorizationStatus::AuthorizedWhenInUse);
    manager->setSelectedWorkout(outdoorRun);
    settle();
    // Selecting the workout is enough to bring the request; it does not wait for the start.
    EXPECT_EQ(locationService->alwaysRequests, 1);
}

TEST_F(WorkoutRouteTest, AnIndoorWalkFinishesWithTheLastAcceptedLocationAsItsOnlyPoint)
{
    start(indoorWalk);
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    // The fix at latitude 3.0 is too imprecise and the one at 5.0 has a negative accuracy, so the
    // last accepted latitude is 4.0.
    deliver({fix(5, 1.0), fix(6, 2.0), fix(90, 3.0)});
    deliver({fix(7, 4.0), fix(-1, 5.0)});
    end();
    // Indoor fixes are not inserted as they come. The single insert happens when the workout ends.
    ASSERT_EQ(route.inserted.size(), 1u);
    EXPECT_EQ(route.inserted[0].latitude, 4.0);
    EXPECT_EQ(route.finishCalls, 1);
    EXPECT_EQ(route.finishedCount, 1u);
    ASSERT_EQ(saved.size(), 1u);
    // The route has to be finished with the very workout that was saved, or it would belong to no
    // workout the person can open.
    EXPECT_EQ(route.finishedWith, saved[0].workout);
}

TEST_F(WorkoutRouteTest, AnIndoorPointThatCannotBeInsertedLeavesTheRouteUnfinished)
{
    start(indoorWalk);
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    deliver({fix(5)});
    // Nothing has been inserted so far indoors, so this makes the one insert at the end fail.
    route.failInsert = true;
    end();
    // Finishing now would store a route without points. The workout itself is saved all the same.
    EXPECT_EQ(route.finishCalls, 0);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
}

TEST_F(WorkoutRouteTest, TheRouteIsFinishedOnlyAfterTheInsertsInFlightAndLaterBatchesAreIgnored)
{
    start();
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    // Inserts stay unanswered until releaseInserts(), which makes the time between the end of the
    // workout and the end of the route visible.
    route.holdInserts = true;
    deliver({fix(5, 1.0), fix(6, 2.0)});
    // Called directly because the test has to look while the route is still waiting for its
    // inserts.
    manager->endWorkout();
    settle();
    EXPECT_TRUE(manager->isFinishingRoute());
    EXPECT_EQ(route.finishCalls, 0);
    // A batch that reaches the controller while the route finishes stays out of it.
    manager->handleRouteLocations({fix(5, 3.0)});
    EXPECT_EQ(route.batches.size(), 1u);
    // Answers the held insert, and with that the route may be finished.
    route.releaseInserts();
    settle();
    EXPECT_EQ(route.finishCalls, 1);
    // The two points of the held batch count; the one that came while finishing does not.
    EXPECT_EQ(route.finishedCount, 2u);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(manager->isFinishingRoute());
}

TEST_F(WorkoutRouteTest, NoPointIsRecordedWhilePaused)
{
    start();
    manager->togglePause();
    settle();
    deliver({fix(5)});
    // Checks the batches and not the points: while paused the builder is not even handed an empty
    // batch.
    EXPECT_TRUE(sessions.lastRoute()->batches.empty());
    manager->togglePause();
    settle();
    deliver({fix(5)});
    // The same fix is taken after resuming, so the pause was what kept the first one out.
    EXPECT_EQ(sessions.lastRoute()->batches.size(), 1u);
}

TEST_F(WorkoutRouteTest, StartingEmptiesTheRouteLeftByAnEarlierWorkout)
{
    // Written straight to the store, as if a workout had left its points behind.
    manager->routeStore().append({point(1, 10), point(2, 11)});
    manager->routeStore().waitForPendingWrites();
    // Makes sure there is something to empty before the start.
    ASSERT_EQ(WorkoutRouteStore::read(manager->routeStore().path()).size(), 2);
    start();
    // The file is emptied by the start itself, before the first fix. Otherwise old points would
    // turn up in the new route.
    EXPECT_TRUE(WorkoutRouteStore::read(manager->routeStore().path()).isEmpty());
    deliver({fix(5, 3.0)});
    const auto stored = WorkoutRouteStore::read(manager->routeStore().path());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].latitude, 3.0);
}

TEST_F(WorkoutRouteTest, ResetEmptiesThePersistedRoute)
{
    start();
    deliver({fix(5)});
    ASSERT_EQ(manager->routeLocations().size(), 1);
    // Reset without an end: both the list and the file have to let go of the points.
    manager->resetWorkout();
    settle();
    EXPECT_TRUE(manager->routeLocations().isEmpty());
    EXPECT_TRUE(WorkoutRouteStore::read(manager->routeStore().path()).isEmpty());
}

TEST_F(WorkoutRouteTest, RecoveryPutsThePersistedPointsIntoANewRouteBuilderOnce)
{
    const QList<WorkoutSessionLocation> earlier = {point(1, 10), point(2, 11), point(3, 12)};
    // The file is filled before the session is recovered, which is how an app that went away in
    // the middle of a workout leaves things.
    manager->routeStore().append(earlier);
    manager->routeStore().waitForPendingWrites();
    auto session = sessions.makeRecoverable(outdoorRun);
    session->setState(WorkoutSessionState::running);
    manager->recoverWorkout(session);
    settle();
    ASSERT_EQ(sessions.routeBuilders.size(), 1u);
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    // The three stored points go in as one batch, not one by one.
    ASSERT_EQ(route.batches.size(), 1u);
    EXPECT_EQ(route.inserted.size(), 3u);
    EXPECT_EQ(route.inserted[2], earlier[2].toLocation());
    EXPECT_TRUE(manager->hasRestoredPersistedLocations());
    EXPECT_EQ(manager->routeLocations(), earlier);

    // With the flag set a second call must do nothing, or the route would hold each restored point
    // twice.
    manager->restorePersistedRoute();
    settle();
    EXPECT_EQ(route.batches.size(), 1u);

    // New points follow the restored ones, in the list and in the file.
    deliver({fix(5, 4.0, 20)});
    EXPECT_EQ(manager->routeLocations().size(), 4);
    EXPECT_EQ(WorkoutRouteStore::read(manager->routeStore().path()), manager->routeLocations());
    end();
    // Three restored points and one new one.
    EXPECT_EQ(route.finishedCount, 4u);
}

TEST_F(WorkoutRouteTest, AControllerBuiltAfterTheAppEndedGetsTheRouteRecordedBefore)
{
    FakeWorkoutSession& session = start();
    deliver({fix(5, 1.0, 1)});
    // The fix at latitude 9.0 has an accuracy of 80 and is left out, so three of the four
    // delivered points are recorded.
    deliver({fix(5, 2.0, 2), fix(80, 9.0, 3)});
    deliver({fix(5, 3.0, 4)});
    // Copied, because the manager that owns the list is about to be destroyed.
    const QList<WorkoutSessionLocation> recorded = manager->routeLocations();
    ASSERT_EQ(recorded.size(), 3);
    // The process ends without ending the workout; the session lives on in the store.
    manager.reset();
    // The old manager is already gone here. Assigning without the reset would build the new one
    // while the old one still lived.
    manager = std::make_unique<WorkoutManager>(sessions, nullptr, *location, services);
    // Building a manager does not read the route file; recovery does.
    EXPECT_TRUE(manager->routeLocations().isEmpty());
    // Offers the session of the first manager for recovery, so the calls counted on it at the end
    // cover both managers.
    sessions.recoverable = sessions.sessions.back();
    manager->recoverActiveWorkoutSession();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_EQ(manager->routeLocations(), recorded);
    // The first builder belonged to the old manager. The recovered workout gets a new one, which
    // has to be given the recorded points again.
    ASSERT_EQ(sessions.routeBuilders.size(), 2u);
    std::vector<health::Location> expected;
    for (const auto& point : recorded)
        expected.push_back(point.toLocation());
    EXPECT_EQ(sessions.routeBuilders[1]->inserted, expected);
    deliver({fix(5, 4.0, 5)});
    end();
    // The three points from before and the one delivered after recovery.
    EXPECT_EQ(sessions.routeBuilders[1]->finishedCount, 4u);
    ASSERT_EQ(saved.size(), 1u);
    // One call in total: destroying the first manager did not end the session.
    EXPECT_EQ(session.count("end"), 1);
}

TEST_F(WorkoutRouteTest, ABatchThatComesWhileThePersistedRouteIsReadFollowsIt)
{
    manager->routeStore().append({point(1, 10), point(2, 11)});
    manager->routeStore().waitForPendingWrites();
    auto session = sessions.makeRecoverable(outdoorRun);
    session->setState(WorkoutSessionState::running);
    // Deliberately not followed by settle(), so the stored points are still on their way when the
    // next batch comes.
    manager->recoverWorkout(session);
    // Handled before the file's points can be back: their answer waits for the GUI thread's next turn.
    manager->handleRouteLocations({fix(5, 3.0, 20)});
    settle();
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    // Two points from the file, then the one that came during the read. The new point has to wait,
    // or the route would start with its latest point.
    ASSERT_EQ(route.inserted.size(), 3u);
    EXPECT_EQ(route.inserted[0].latitude, 1);
    EXPECT_EQ(route.inserted[2].latitude, 3);
    EXPECT_EQ(accuracies(manager->routeLocations()), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(manager->routeLocations().last().latitude, 3);
    // The file must have the same order as the list, with no restored point written a second time.
    EXPECT_EQ(WorkoutRouteStore::read(manager->routeStore().path()), manager->routeLocations());
}

TEST_F(WorkoutRouteTest, AFailedRestoreLeavesTheFlagClearButKeepsThePointsForTheScreen)
{
    manager->routeStore().append({point(1, 10)});
    manager->routeStore().waitForPendingWrites();
    auto session = sessions.makeRecoverable(outdoorRun);
    session->setState(WorkoutSessionState::running);
    manager->recoverWorkout(session);
    // The points are read off the GUI thread, so the new route builder is there before they are inserted.
    ASSERT_TRUE(sessions.lastRoute());
    // Has to be set between recovering and settling: earlier there is no builder, and later the
    // insert has already been made.
    sessions.lastRoute()->failInsert = true;
    settle();
    EXPECT_EQ(sessions.lastRoute()->batches.size(), 1u);
    // The insert was tried, but the flag stands for points that reached the builder, so trying
    // alone does not set it.
    EXPECT_FALSE(manager->hasRestoredPersistedLocations());
    EXPECT_EQ(manager->routeLocations().size(), 1);
}

// A route the store refuses ---------------------------------------------------------------------------------------

TEST_F(WorkoutRouteTest, ARouteTheStoreRefusesKeepsItsPointsAndTellsThePersonOnce)
{
    struct Case
    {
        const char* name;
        health::WorkoutConfiguration configuration;
        QList<QList<location::Location>> batches;
        std::vector<double> kept; ///< empty: nothing to keep, nothing to say
    };
    // The run keeps 1.0, 2.0 and 4.0, because the fix with accuracy 90 is dropped. The indoor walk
    // keeps just its last accepted point, 2.0.
    const Case cases[] = {
        {"outdoor run", outdoorRun, {{fix(5, 1.0), fix(6, 2.0)}, {fix(90, 3.0)}, {fix(7, 4.0)}}, {1.0, 2.0, 4.0}},
        {"indoor walk", indoorWalk, {{fix(5, 1.0)}, {fix(6, 2.0)}}, {2.0}},
        {"no precise fix outdoors", outdoorRun, {{fix(90, 1.0)}}, {}},
        {"no fix indoors", indoorWalk, {}, {}},
    };
    // Refuses the route when it is finished, while inserts still succeed. This is a different
    // failure from failInsert, which turns the points themselves away.
    sessions.refuseRoutes = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept routes outlive a workout and a reset by design, so each round has to remove those
        // of the round before.
        QDir(manager->routeStore().keptDirectory()).removeRecursively();
        saved.clear();
        // A new spy for each round, so that the count of 1 below belongs to this workout alone.
        QSignalSpy notSaved(manager.get(), &WorkoutManager::routeNotSaved);
        start(c.configuration);
        for (const auto& batch : c.batches)
            deliver(batch);
        end();
        // The workout is saved and opened all the same, and the controller is ready for the next one.
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(shown.back().id, saved[0].workout.uuid);
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        // Finishing is tried even when the route has no points. The refusal then leaves nothing
        // worth keeping.
        EXPECT_EQ(sessions.lastRoute()->finishCalls, 1);

        const auto kept = keptRoutes(manager->routeStore());
        if (c.kept.empty()) {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(notSaved.count(), 0);
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        // The id of the saved workout is the key, so that the route can still be attached to it
        // later.
        ASSERT_EQ(kept.begin()->first, saved[0].workout.uuid);
        EXPECT_EQ(latitudes(kept.begin()->second), c.kept);
        ASSERT_EQ(notSaved.count(), 1);
        EXPECT_EQ(notSaved[0][0].toString(), WorkoutManager::routeNotSavedMessage());
        EXPECT_EQ(WorkoutManager::routeNotSavedMessage(),
                  "The workout's route could not be saved to Health. It is kept on this device and saved later.");
    }
}

TEST_F(WorkoutRouteTest, PointsTheStoreRefusesWaitAndReachItInOrderOnceItTakesThemAgain)
{
    // When the builder begins to take points again: before a further batch, just before the end,
    // or not at all.
    enum class Room { beforeTheEnd, atTheEnd, never };
    for (const Room room : {Room::beforeTheEnd, Room::atTheEnd, Room::never}) {
        SCOPED_TRACE(room == Room::beforeTheEnd ? "room again before the end"
                     : room == Room::atTheEnd   ? "room again at the end"
                                                : "no room at the end");
        manager->resetWorkout();
        QDir(manager->routeStore().keptDirectory()).removeRecursively();
        saved.clear();
        QSignalSpy notSaved(manager.get(), &WorkoutManager::routeNotSaved);
        start();
        FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
        // This point is accepted, so the builder already holds part of the route when the refusals
        // begin.
        deliver({fix(5, 1.0)});
        // The disk fills: two batches are refused and wait.
        route.failInsert = true;
        deliver({fix(5, 2.0), fix(6, 3.0)});
        deliver({fix(5, 4.0)});
        EXPECT_EQ(latitudes(route.inserted), (std::vector<double>{1.0}));
        // Counts points, not batches: two from the first refused batch and one from the second.
        EXPECT_EQ(manager->queuedRoutePointCount(), 3u);
        if (room == Room::beforeTheEnd) {
            route.failInsert = false;
            // Nothing but this delivery prompts a new try; the queue is sent along with the next
            // batch.
            deliver({fix(5, 5.0)});
            EXPECT_EQ(manager->queuedRoutePointCount(), 0u);
            // The refused points went again with the next batch, ahead of it.
            EXPECT_EQ(latitudes(route.batches.back()), (std::vector<double>{2.0, 3.0, 4.0, 5.0}));
        }
        // No further batch comes in this case, so ending the workout has to send the queue itself.
        if (room == Room::atTheEnd)
            route.failInsert = false;
        end();
        ASSERT_EQ(saved.size(), 1u);
        // The fifth point exists only in the round that delivered a further batch.
        const std::vector<double> whole = room == Room::beforeTheEnd ? std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}
                                                                     : std::vector<double>{1.0, 2.0, 3.0, 4.0};
        if (room == Room::never) {
            // A route still missing points is not saved cut: it is kept whole, and the person is told.
            EXPECT_EQ(route.finishCalls, 0);
            const auto kept = keptRoutes(manager->routeStore());
            ASSERT_EQ(kept.size(), 1u);
            // Includes 1.0, although the builder had taken that point: what is kept is the full
            // list, not just the refused part.
            EXPECT_EQ(latitudes(kept.begin()->second), whole);
            EXPECT_EQ(notSaved.count(), 1);
            continue;
        }
        // Looks at what the builder accepted, where a point sent again after it had been taken
        // would show up twice.
        EXPECT_EQ(latitudes(route.inserted), whole) << "in order, none twice";
        EXPECT_EQ(route.finishCalls, 1);
        EXPECT_EQ(route.finishedCount, whole.size());
        EXPECT_TRUE(keptRoutes(manager->routeStore()).empty());
        EXPECT_EQ(notSaved.count(), 0);
    }
}

TEST_F(WorkoutRouteTest, MoreRefusedPointsThanTheBoundKeepTheWholeRouteForLater)
{
    start();
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    deliver({fix(5, 1.0)});
    route.failInsert = true;
    QList<location::Location> longBatch;
    std::vector<double> whole{1.0};
    // Runs up to and including the bound, which makes one point more than may wait.
    for (size_t i = 0; i <= WorkoutManager::maximumQueuedRoutePoints; ++i) {
        // Steps of 0.0001 keep the latitudes distinct. They stay within 90 degrees as long as the
        // bound is no more than 800000, so no point is dropped for its position.
        const double latitude = 10 + double(i) / 10000;
        longBatch.append(fix(5, latitude, qint64(i)));
        whole.push_back(latitude);
    }
    deliver(longBatch);
    // Past the bound nothing more waits in memory; the route file and the screen's list hold every point.
    EXPECT_EQ(manager->queuedRoutePointCount(), 0u);
    // The builder would take points again from here on, so if it gets none, that is the manager's
    // decision.
    route.failInsert = false;
    // Noted before the next delivery, so that the check below sees any further attempt to insert.
    const size_t batches = route.batches.size();
    deliver({fix(5, 2.0)});
    whole.push_back(2.0);
    EXPECT_EQ(route.batches.size(), batches) << "a route with a gap takes no more points";
    // The file goes on growing after the builder has been given up. It holds 1.0, the long batch
    // and then 2.0.
    EXPECT_EQ(latitudes(WorkoutRouteStore::read(manager->routeStore().path())), whole);
    end();
    ASSERT_EQ(saved.size(), 1u);
    // Finishing would store a route with a hole in it, so the builder is left unfinished and the
    // whole route is kept.
    EXPECT_EQ(route.finishCalls, 0);
    const auto kept = keptRoutes(manager->routeStore());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(latitudes(kept.begin()->second), whole);
}

TEST_F(WorkoutRouteTest, AKeptRouteOutlivesTheNextStartAndIsSavedOnceTheStoreTakesRoutes)
{
    sessions.refuseRoutes = true;
    QSignalSpy notSaved(manager.get(), &WorkoutManager::routeNotSaved);
    start();
    deliver({fix(5, 1.0), fix(6, 2.0)});
    end();
    ASSERT_EQ(saved.size(), 1u);
    // Copied out of the vector, which grows when the second workout is saved.
    const QUuid first = saved[0].workout.uuid;

    // Trying again while the store still refuses keeps the route, without telling the person again.
    manager->saveKeptRoutes();
    settle();
    EXPECT_EQ(keptRoutes(manager->routeStore()).size(), 1u);
    // The one signal came from the end of the workout; the failed retry adds none.
    EXPECT_EQ(notSaved.count(), 1);

    // The next workout's route is saved: the kept one follows, to its own workout.
    sessions.refuseRoutes = false;
    start();
    EXPECT_EQ(keptRoutes(manager->routeStore()).count(first), 1u) << "a start empties only the running route";
    deliver({fix(5, 3.0)});
    // Taken after the start, so the builder of the second workout is already counted and any new
    // one belongs to the retry.
    const size_t buildersBefore = sessions.routeBuilders.size();
    end();
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_EQ(sessions.routeBuilders.size(), buildersBefore + 1) << "one more builder for the kept route";
    // The newest builder is the one made for the kept route, since the second workout had its own
    // before.
    FakeWorkoutRouteBuilder& retry = *sessions.lastRoute();
    EXPECT_EQ(latitudes(retry.inserted), (std::vector<double>{1.0, 2.0}));
    ASSERT_TRUE(retry.finishedWith);
    // The kept points go to the first workout, not to the one that has just ended.
    EXPECT_EQ(retry.finishedWith->uuid, first);
    EXPECT_TRUE(keptRoutes(manager->routeStore()).empty());
    EXPECT_EQ(notSaved.count(), 1);

    // Nothing is left to try.
    manager->saveKeptRoutes();
    settle();
    // No further builder was made, which shows that the kept route was forgotten after it had been
    // saved.
    EXPECT_EQ(sessions.routeBuilders.size(), buildersBefore + 1);
}

TEST_F(WorkoutRouteTest, KeptRoutesAreTriedAgainByAControllerOfALaterLaunch)
{
    // Kept routes are stored by workout id alone; no session or running workout is needed.
    manager->routeStore().keep(QUuid::createUuid(), {point(1, 10), point(2, 11)});
    manager->routeStore().keep(QUuid(), {point(3, 12)}); // no workout to attach it to: never kept
    manager->routeStore().waitForPendingWrites();
    // One of the two calls counts, because a null id is refused.
    ASSERT_EQ(keptRoutes(manager->routeStore()).size(), 1u);
    // The new manager shares nothing in memory with the old one, so it has to find the route on
    // disk.
    manager = std::make_unique<WorkoutManager>(sessions, nullptr, *location, services);
    manager->saveKeptRoutes();
    manager->saveKeptRoutes(); // while the first try runs: the routes are not tried twice
    settle();
    // One route and two calls, yet a single builder: the second call finds the first still at
    // work.
    ASSERT_EQ(sessions.routeBuilders.size(), 1u);
    EXPECT_EQ(latitudes(sessions.lastRoute()->inserted), (std::vector<double>{1.0, 2.0}));
    EXPECT_TRUE(keptRoutes(manager->routeStore()).empty());
}

TEST(WorkoutRouteOnTheHealthStore, AStoreThatMayNotWriteRoutesKeepsTheRouteUntilItMay)
{
    using health::AuthorizationStatus;
    using health::ObjectType;
    // Settings last beyond a single test, so values left by others are put back to their defaults.
    for (const auto* key : Settings::allKeys())
        key->reset();
    auto clock = std::make_shared<FixedClock>(startTime);
    Clock::install(clock);
    // Runs when the test is left, also by a failed ASSERT, which returns early. Other tests then
    // do not inherit this clock.
    const auto uninstallClock = qScopeGuard([] { Clock::install(nullptr); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("health.sqlite3"));
    std::unique_ptr<health::HealthStore> store = health::HealthStore::open(path);
    QString error;
    // A second connection to the same database file. Permissions are changed here, outside the
    // store the manager uses, as another app would do it.
    std::unique_ptr<health::HealthDatabase> settingsApp = health::HealthDatabase::open(path, &error);
    ASSERT_TRUE(settingsApp) << error.toStdString();
    // Workouts may be written, their routes not: the person turned routes off.
    settingsApp->setEveryStatus(AuthorizationStatus::sharingAuthorized);
    // Must follow the line above, which would otherwise allow routes again.
    settingsApp->setShareStatus({ObjectType::workoutRoute}, AuthorizationStatus::sharingDenied);
    std::unique_ptr<health::WorkoutSessionService> sessions = health::WorkoutSessionService::open(*store, path);

    auto* locationService = new FakeLocationService;
    NoWeather weather;
    LocationManager location(locationService, weather);
    test::ScriptedLiveWorkoutServices services;
    std::vector<health::Workout> saved;
    // Notes the saved workout and returns data under the same id.
    services.onSave = [&saved](const health::Workout& workout, std::optional<double>, std::optional<double>) {
        saved.push_back(workout);
        WorkoutData data;
        data.id = workout.uuid;
        return data;
    };
    // Declared after the sessions, store, location manager and services it refers to, so it is
    // destroyed before them.
    WorkoutManager manager(*sessions, store.get(), location, services);
    // Clears out routes kept by earlier tests, so that the lookups below find what this test has
    // kept.
    QDir(manager.routeStore().keptDirectory()).removeRecursively();
    manager.routeStore().clear();
    QSignalSpy notSaved(&manager, &WorkoutManager::routeNotSaved);
    // Work passes between the session queue, the store queue, the route file and the main thread,
    // and one step may queue the next on a queue already waited for. A single pass is therefore
    // not enough, and the loop makes eight.
    const auto settle = [&] {
        for (int round = 0; round < 8; ++round) {
            sessions->queue().sync([] {});
            store->queue().sync([] {});
            manager.routeStore().waitForPendingWrites();
            ASSERT_TRUE(drainMainThread());
        }
    };
    // Counts the routes attached to a workout. An answer without samples gives 0, while no answer
    // at all gives 99, so a query that did not run cannot pass for a workout without a route.
    const auto routesOf = [&](const QUuid& workout) {
        std::optional<size_t> found;
        store->execute(std::make_shared<health::SampleQuery>(
            ObjectType::workoutRoute, health::Predicate::fromWorkout(workout), health::queryNoLimit,
            std::vector<health::SortDescriptor>{},
            [&found](std::optional<std::vector<health::Sample>> samples, std::optional<health::HealthError>) {
                found = samples ? samples->size() : 0;
            }));
        // Waits for the query, whose callback writes to the local variable read on the next line.
        store->queue().sync([] {});
        return found.value_or(99);
    };
    // The fixes share one timestamp and differ in latitude, which is what the checks below
    // compare.
    const auto fixAt = [](double latitude) {
        location::Location l;
        l.latitude = latitude;
        l.longitude = 13.4;
        l.horizontalAccuracy = 5;
        l.timestamp = startTime;
        return l;
    };

    manager.setSelectedWorkout(outdoorRun);
    settle();
    manager.startWorkout();
    settle();
    ASSERT_EQ(manager.state(), WorkoutSessionState::running);
    // Two deliveries with a settle between them, so the kept route has to be put together from
    // more than one batch.
    location.handleLocationUpdate({fixAt(52.50), fixAt(52.51)});
    settle();
    location.handleLocationUpdate({fixAt(52.52)});
    settle();
    // Gives the workout a length of ten minutes without waiting, since the installed clock moves
    // only when told to.
    clock->advance(std::chrono::minutes(10));
    manager.endWorkout();
    // Ending takes several steps across the queues, so settling is repeated until the manager is
    // back at its starting state or five seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return manager.state() == WorkoutSessionState::notStarted;
        },
        5000));

    // The workout is saved without its route; the route's points are kept, and the person is told once.
    ASSERT_EQ(saved.size(), 1u);
    // The workout is in the store, but no route is attached to it.
    EXPECT_EQ(routesOf(saved[0].uuid), 0u);
    const auto kept = keptRoutes(manager.routeStore());
    // Checked before at() below, which would throw if the id were missing.
    ASSERT_EQ(kept.count(saved[0].uuid), 1u);
    EXPECT_EQ(latitudes(kept.at(saved[0].uuid)), (std::vector<double>{52.50, 52.51, 52.52}));
    EXPECT_EQ(notSaved.count(), 1);

    // Once routes may be written, the kept one is attached to its workout and forgotten.
    settingsApp->setShareStatus({ObjectType::workoutRoute}, AuthorizationStatus::sharingAuthorized);
    manager.saveKeptRoutes();
    settle();
    EXPECT_EQ(routesOf(saved[0].uuid), 1u);
    EXPECT_TRUE(keptRoutes(manager.routeStore()).empty());
    // Still the one signal from the end of the workout: saving the route later is not announced
    // through it.
    EXPECT_EQ(notSaved.count(), 1);
}

// The persisted form --------------------------------------------------------------------------------------------

TEST(WorkoutSessionLocation, WrittenAndReadBackGivesEqualFields)
{
    // Each field has a value of its own, so two fields swapped in writing or reading would show.
    // The time has a fraction down to milliseconds, which must survive too.
    const WorkoutSessionLocation original{
        52.520008, 13.404954, 34.25, 4.5, 3.25, 271.5, 3.125, *Json::dateFromSecondsSinceReferenceDate(789012345.678)};
    const auto decoded = WorkoutSessionLocation::fromJson(original.toJson());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, original);
    // Pins the names used on disk, which files written earlier depend on. QJsonObject lists them
    // alphabetically.
    EXPECT_EQ(original.toJson().keys(), (QStringList{"altitude", "course", "horizontalAccuracy", "latitude",
                                                     "longitude", "speed", "timestamp", "verticalAccuracy"}));
    // The way through the health store's location type must lose nothing either, because restored
    // points are compared with recorded ones.
    EXPECT_EQ(WorkoutSessionLocation::fromLocation(original.toLocation()), original);
}

TEST(WorkoutSessionLocation, EveryKeyIsRequiredAndMustBeANumber)
{
    const QJsonObject whole =
        WorkoutSessionLocation{1, 2, 3, 4, 5, 6, 7, *Json::dateFromSecondsSinceReferenceDate(8)}.toJson();
    // Each key is tried twice, first missing and then as the text "1". Text that looks like a
    // number is not converted.
    for (const QString& key : whole.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = whole;
        missing.remove(key);
        EXPECT_FALSE(WorkoutSessionLocation::fromJson(missing));
        QJsonObject text = whole;
        text.insert(key, QStringLiteral("1"));
        EXPECT_FALSE(WorkoutSessionLocation::fromJson(text));
    }
    // A key that is not known is passed over, so a line with additional fields can still be read.
    QJsonObject extra = whole;
    extra.insert(QStringLiteral("floor"), 2);
    EXPECT_TRUE(WorkoutSessionLocation::fromJson(extra));
}

TEST(WorkoutSessionLocation, TimestampZeroIsTheReferenceDate)
{
    QJsonObject json = point(0, 0).toJson();
    // Replaces the value written by toJson() with a whole number 0, which must count as a time and
    // not as a missing value.
    json.insert(QStringLiteral("timestamp"), 0);
    const auto decoded = WorkoutSessionLocation::fromJson(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->timestamp, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST(WorkoutRouteStore, PointsTheDiskTurnedAwayAreWrittenLaterInOrderAndACutLastLineIsNoPoint)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app/workoutSessionLocations.jsonl"));
    WorkoutRouteStore store(path);
    store.append({point(1, 1)});
    store.waitForPendingWrites();
    // The file cannot be written for a while (a directory in its place stands in for a full disk).
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".aside")));
    ASSERT_TRUE(QDir().mkpath(path));
    store.append({point(2, 2)});
    store.append({point(3, 3)});
    // Both writes have to be tried while the directory is in the way. Without this wait they might
    // run after the file is back and meet no obstacle.
    store.waitForPendingWrites();
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".aside"), path));
    // This append also brings the two that failed. They have to go in ahead of it, giving 1, 2, 3,
    // 4.
    store.append({point(4, 4)});
    store.waitForPendingWrites();
    EXPECT_EQ(WorkoutRouteStore::read(path), (QList{point(1, 1), point(2, 2), point(3, 3), point(4, 4)}));

    // A last line without its line break is no point, even when what was written of it reads as one, and the
    // next points do not make it one.
    {
        // In a block of its own, so the file is flushed and closed before the store reads or
        // writes it again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The complete JSON of a point with just the line break missing.
        file.write(QJsonDocument(point(5, 5).toJson()).toJson(QJsonDocument::Compact));
    }
    EXPECT_EQ(WorkoutRouteStore::read(path).size(), 4);
    store.append({point(6, 6)});
    store.waitForPendingWrites();
    // Point 5 stays out and point 6 is whole. Had it been written directly behind the cut line,
    // the two would have run together and both been lost.
    EXPECT_EQ(WorkoutRouteStore::read(path), (QList{point(1, 1), point(2, 2), point(3, 3), point(4, 4), point(6, 6)}));
}

TEST(WorkoutRouteStore, AppendsInOrderSkipsBrokenLinesAndIsUserOnly)
{
    QTemporaryDir dir;
    // The app directory does not exist yet; the store has to create it along with the file.
    const QString path = dir.filePath(QStringLiteral("app/workoutSessionLocations.jsonl"));
    WorkoutRouteStore store(path);
    store.append({point(1, 1), point(2, 2)});
    // Appending nothing must leave no blank or broken line between the points.
    store.append({});
    store.append({point(3, 3)});
    store.waitForPendingWrites();
    EXPECT_EQ(WorkoutRouteStore::read(path), (QList{point(1, 1), point(2, 2), point(3, 3)}));
    // Qt reports the rights of the current user next to those of the owner, so both pairs appear
    // for a file one owns.
    EXPECT_EQ(QFile::permissions(path),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The directory is closed to others as well, since a route shows where a person has been.
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("app"))) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // A process that ended while writing leaves half a line; the points before it stay.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Half a line that is not valid JSON, unlike the whole but unterminated one in the test
        // above.
        file.write("{\"latitude\":4,\"longit");
    }
    EXPECT_EQ(WorkoutRouteStore::read(path).size(), 3);
    store.append({point(5, 5)});
    store.waitForPendingWrites();
    // Point 5 follows the three whole points and is not swallowed by the fragment before it.
    EXPECT_EQ(WorkoutRouteStore::read(path), (QList{point(1, 1), point(2, 2), point(3, 3), point(5, 5)}));

    QList<WorkoutSessionLocation> loaded;
    store.clear();
    // Asked for right after clear(), without a wait in between, so the load must not bring back
    // the points from before.
    store.load([&loaded](QList<WorkoutSessionLocation> points) { loaded = points; });
    store.waitForPendingWrites();
    EXPECT_TRUE(loaded.isEmpty());
    // Clearing removes the file itself and does not leave an empty one behind.
    EXPECT_FALSE(QFile::exists(path));
}
