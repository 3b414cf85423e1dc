/*
 * Checks how mirror deliveries are decoded and how the manager follows a workout session that runs
 * on the watch. The plain tests hand JSON bytes straight to the decoder. The fixture tests attach
 * a fake watch session, send items or state reports through it, and call settle() before reading
 * the result from the manager. Metrics replace one another while route batches add up, so the
 * tests look at the values as well as at the signals. They also check what must stay absent on
 * this side, such as a builder, a running timer or a saved workout.
 */
#include "tests/app/live-workout/WorkoutManagerFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::testing;
using health::WorkoutSessionState;

namespace {

using WorkoutMirrorTest = WorkoutManagerFixture;

// Encodes an item that carries metrics and no route batch. Starting from a fresh record fills in
// the members the decoder insists on, such as the speed history. Leaving out heartRate gives a
// record without one, which the replacement check further down depends on.
QByteArray metricsItem(double elapsed, std::optional<double> heartRate = std::nullopt)
{
    MetricsModel metrics = MetricsModel::fresh(startTime);
    metrics.elapsedTime = elapsed;
    metrics.heartRate = heartRate;
    return QJsonDocument(QJsonObject{{"metrics", metrics.toJson()}}).toJson(QJsonDocument::Compact);
}

// An empty list still writes "routeBatch":[], which decodes as a batch with no points and not as a
// missing batch.
QByteArray routeItem(std::initializer_list<std::pair<double, double>> points)
{
    QJsonArray batch;
    for (const auto& [latitude, longitude] : points)
        batch.append(QJsonObject{{"latitude", latitude}, {"longitude", longitude}});
    return QJsonDocument(QJsonObject{{"routeBatch", batch}}).toJson(QJsonDocument::Compact);
}

// The tests give their points different latitudes, so comparing this list checks order, duplicates
// and gaps in one step.
std::vector<double> latitudes(const QList<health::Location>& route)
{
    std::vector<double> result;
    for (const auto& l : route)
        result.push_back(l.latitude);
    return result;
}

} // namespace

// Decoding ------------------------------------------------------------------------------------------------------

TEST(WorkoutMirrorMessage, DecodesEachItemOnItsOwn)
{
    // Starts from a complete record and takes away a single key, so that a refusal can only come
    // from that key.
    MetricsModel metrics = MetricsModel::fresh(startTime);
    QJsonObject withoutHistory = metrics.toJson();
    withoutHistory.remove("speedHistory");
    struct Case
    {
        const char* name;
        QByteArray item;
        bool decodes;
        bool hasMetrics;
        int points; ///< -1: no batch
    };
    const Case cases[] = {
        {"empty object", "{}", true, false, -1},
        {"null members", "{\"metrics\":null,\"routeBatch\":null}", true, false, -1},
        {"metrics", metricsItem(12), true, true, -1},
        {"empty batch", "{\"routeBatch\":[]}", true, false, 0},
        {"two points", routeItem({{1, 2}, {3, 4}}), true, false, 2},
        {"unknown keys", "{\"lap\":3,\"routeBatch\":[{\"latitude\":1,\"longitude\":2,\"altitude\":9}]}", true, false,
         1},
        {"not JSON", "{\"routeBatch\":[", false, false, -1},
        {"not an object", "[1,2]", false, false, -1},
        {"metrics without speed history",
         QJsonDocument(QJsonObject{{"metrics", withoutHistory}}).toJson(QJsonDocument::Compact), false, false, -1},
        {"metrics of the wrong type", "{\"metrics\":3}", false, false, -1},
        {"one bad point", "{\"routeBatch\":[{\"latitude\":1,\"longitude\":2},{\"latitude\":\"1\",\"longitude\":2}]}",
         false, false, -1},
        {"a point without longitude", "{\"routeBatch\":[{\"latitude\":1}]}", false, false, -1},
        {"batch not an array", "{\"routeBatch\":{}}", false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item travels in a delivery of its own. A refused item therefore shows as an empty
        // list, and a decoded one as exactly one message.
        const QList<WorkoutMirrorMessage> messages = decodeMirrorDelivery({c.item});
        // Has to be an ASSERT: the lines below index messages[0], which must not happen on an
        // empty list.
        ASSERT_EQ(messages.size(), c.decodes ? 1 : 0);
        if (!c.decodes)
            continue;
        EXPECT_EQ(messages[0].metrics.has_value(), c.hasMetrics);
        // Keeps a missing batch apart from an empty one: "{}" gives -1, while
        // "{\"routeBatch\":[]}" gives 0.
        EXPECT_EQ(messages[0].routeBatch ? int(messages[0].routeBatch->size()) : -1, c.points);
    }
}

TEST(WorkoutMirrorMessage, WritesOnlyWhatIsPresentAndReadsItBack)
{
    // Absent members are left out of the object altogether, although the decoder would also take
    // them as null.
    EXPECT_TRUE(WorkoutMirrorMessage{}.toJson().isEmpty());
    WorkoutMirrorMessage message;
    message.metrics = MetricsModel::fresh(startTime);
    message.metrics->distance = 1200;
    message.routeBatch = QList<MirrorCoordinate>{{52.5, 13.4}, {52.6, 13.5}};
    const QJsonObject json = message.toJson();
    // QJsonObject returns its keys sorted, so the expected names stand in alphabetical order,
    // whatever order toJson() wrote them in.
    EXPECT_EQ(json.keys(), (QStringList{"metrics", "routeBatch"}));
    EXPECT_EQ(WorkoutMirrorMessage::fromJson(json), message);
}

TEST(WorkoutMirrorMessage, ADeliveryKeepsTheGoodItemsInOrder)
{
    // The middle item is valid JSON, but its point has no coordinates. It is dropped whole and the
    // third item moves up to index 1.
    const auto messages = decodeMirrorDelivery({routeItem({{1, 1}}), "{\"routeBatch\":[{}]}", routeItem({{3, 3}})});
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].routeBatch->front().latitude, 1);
    EXPECT_EQ(messages[1].routeBatch->front().latitude, 3);
}

// Mirrored sessions ---------------------------------------------------------------------------------------------

TEST_F(WorkoutMirrorTest, TheStartHandlerAttachesTheWatchSession)
{
    manager->registerMirroringStartHandler();
    // The offer below goes through this handler, so registration has to come first.
    ASSERT_TRUE(sessions.mirroringHandler);
    auto session = sessions.makeMirrored(outdoorRun);
    sessions.offerMirrored(session);
    settle();
    EXPECT_TRUE(manager->isMirrored());
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
    EXPECT_EQ(locationService->locationRequests, 1); // the start location
    // The watch does the recording. Attaching must not set up a second recording here, hence no
    // builder, timer, route builder or live activity.
    EXPECT_FALSE(manager->hasBuilder());
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_FALSE(manager->hasRouteBuilder());
    EXPECT_TRUE(liveActivityStarts.empty());
}

TEST_F(WorkoutMirrorTest, APausedWatchSessionIsAttachedPausedAndFollowsTheWatch)
{
    auto session = sessions.makeMirrored(outdoorRun);
    session->setState(WorkoutSessionState::paused);
    manager->attachMirroredSession(session);
    // Read without settle(): attaching itself takes up the state the session already has, with no
    // report from the watch.
    EXPECT_EQ(manager->state(), WorkoutSessionState::paused);
    session->report(WorkoutSessionState::running);
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    session->report(WorkoutSessionState::paused);
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::paused);
}

TEST_F(WorkoutMirrorTest, TheWatchEndingItsSessionDetaches)
{
    // Both states end the mirroring. The second round also shows that the manager can be attached
    // again after it has detached.
    for (const WorkoutSessionState end : {WorkoutSessionState::ended, WorkoutSessionState::stopped}) {
        SCOPED_TRACE(int(end));
        auto session = sessions.makeMirrored(outdoorRun);
        manager->attachMirroredSession(session);
        // Gives the manager a route and metrics to lose; without them the checks for empty values
        // below would prove nothing.
        session->sendRemoteData({routeItem({{1, 1}}), metricsItem(30)});
        settle();
        ASSERT_EQ(manager->mirroredRouteCoordinates().size(), 1);
        session->report(end);
        settle();
        EXPECT_FALSE(manager->isMirrored());
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        EXPECT_FALSE(manager->workoutConfiguration());
        EXPECT_TRUE(manager->mirroredRouteCoordinates().isEmpty());
        EXPECT_EQ(manager->metrics().elapsedTime, 0);
        EXPECT_FALSE(manager->hasSession());
        EXPECT_TRUE(saved.empty());
    }
}

TEST_F(WorkoutMirrorTest, ASecondAttachReplacesTheSessionWithoutCapturingTheStartAgain)
{
    auto first = sessions.makeMirrored(outdoorRun);
    manager->attachMirroredSession(first);
    first->sendRemoteData({routeItem({{1, 1}, {2, 2}}), metricsItem(60, 120)});
    settle();
    auto second = sessions.makeMirrored(configuration(health::WorkoutActivityType::cycling));
    manager->attachMirroredSession(second);
    EXPECT_TRUE(manager->mirroredRouteCoordinates().isEmpty());
    // Comparing whole records works because the clock is not moved between the attach and this
    // line.
    EXPECT_EQ(manager->metrics(), MetricsModel::fresh(clock->currentTime()));
    EXPECT_EQ(manager->workoutConfiguration(), configuration(health::WorkoutActivityType::cycling));
    // The first attach asked for the start location; the second must not add another request.
    EXPECT_EQ(locationService->locationRequests, 1);
    // The replaced session is not followed any more.
    first->report(WorkoutSessionState::ended);
    settle();
    EXPECT_TRUE(manager->isMirrored());
}

TEST_F(WorkoutMirrorTest, AWatchSessionIsIgnoredWhileALocalWorkoutIsInProgress)
{
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "prepared");
        manager->resetWorkout();
        if (running)
            start();
        else {
            manager->setSelectedWorkout(outdoorRun);
            settle();
        }
        // The offered configuration differs from the local one, so a takeover would show in
        // workoutConfiguration() as well.
        manager->attachMirroredSession(sessions.makeMirrored(indoorWalk));
        EXPECT_FALSE(manager->isMirrored());
        EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
    }
}

TEST_F(WorkoutMirrorTest, ADeliveryIsAppliedInOrderSkippingBadItems)
{
    auto session = sessions.makeMirrored(outdoorRun);
    manager->attachMirroredSession(session);
    // The spies are made after the attach, so signals sent while attaching are not counted.
    QSignalSpy routeChanged(manager.get(), &LiveWorkoutSource::mirroredRouteCoordinatesChanged);
    QSignalSpy routeAppended(manager.get(), &LiveWorkoutSource::mirroredRouteCoordinatesAppended);
    // Seven items in one delivery: two points, a broken item, two metrics records, an empty batch,
    // an empty object and one more point.
    session->sendRemoteData({routeItem({{1, 1}, {2, 2}}), "not json", metricsItem(10, 100), metricsItem(20, 110),
                             routeItem({}), "{}", routeItem({{3, 3}})});
    settle();
    EXPECT_EQ(latitudes(manager->mirroredRouteCoordinates()), (std::vector<double>{1, 2, 3}));
    // Each batch is appended, never a new list: the empty batch changes nothing.
    EXPECT_EQ(routeChanged.count(), 0);
    // Four items add no points, or cannot be read, and send no append signal. The two filled
    // batches report 2 and 1 new points.
    ASSERT_EQ(routeAppended.count(), 2);
    EXPECT_EQ(routeAppended[0][0].toInt(), 2);
    EXPECT_EQ(routeAppended[1][0].toInt(), 1);
    // Of the two records in the delivery the later one stands: 20 seconds and 110, not 10 and 100.
    EXPECT_EQ(manager->metrics().elapsedTime, 20);
    EXPECT_EQ(manager->metrics().heartRate, 110);
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);

    // A metrics message replaces the record as a whole.
    session->sendRemoteData({metricsItem(25)});
    settle();
    // The earlier 110 must be gone, because the new record carries no heart rate and nothing is
    // merged.
    EXPECT_FALSE(manager->metrics().heartRate);
}

TEST_F(WorkoutMirrorTest, ALargeBatchAppendsEveryPoint)
{
    auto session = sessions.makeMirrored(outdoorRun);
    manager->attachMirroredSession(session);
    QJsonArray batch;
    for (int i = 0; i < 5000; ++i)
        batch.append(QJsonObject{{"latitude", i * 0.001}, {"longitude", 1}});
    // Handed straight to the manager, without going through the session. The single point first
    // and the 5000 after it make 5001.
    manager->handleRemoteWorkoutData(
        {routeItem({{-1, -1}}), QJsonDocument(QJsonObject{{"routeBatch", batch}}).toJson(QJsonDocument::Compact)});
    settle();
    ASSERT_EQ(manager->mirroredRouteCoordinates().size(), 5001);
    EXPECT_EQ(manager->mirroredRouteCoordinates().front().latitude, -1);
    // The last index is 4999, which gives 4.999 up to the rounding of the multiplication.
    EXPECT_DOUBLE_EQ(manager->mirroredRouteCoordinates().back().latitude, 4.999);
}

TEST_F(WorkoutMirrorTest, MessagesAreDroppedWhileNotMirrored)
{
    // A local workout is running, so the manager has a session, but not a mirrored one.
    start();
    QSignalSpy metricsChanged(manager.get(), &LiveWorkoutSource::metricsChanged);
    manager->handleRemoteWorkoutData({metricsItem(99), routeItem({{1, 1}})});
    settle();
    EXPECT_EQ(metricsChanged.count(), 0);
    EXPECT_TRUE(manager->mirroredRouteCoordinates().isEmpty());
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
}
