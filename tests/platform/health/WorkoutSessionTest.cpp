/*
 * Drives workout sessions through their states and checks what the session, its delegate, its
 * builder and the store report back. Time moves only when a test advances the fixture's clock, so
 * durations and dates are compared exactly. Session calls return nothing; their effect is read
 * from state() and from a Recorder, with settle() called in between. Builder, route and recovery
 * calls answer through callbacks, which an Answer turns into a value to wait for. A killed process
 * is imitated by dropping the service, and in one test the store too, and opening them again on
 * the same file.
 */
#include "tests/platform/health/WorkoutSessionTestSupport.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFileInfo>

using namespace std::chrono_literals;
using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

using S = WorkoutSessionState;

// The order matters: name() uses the value as an index into its table, so a new enumerator needs
// its text at the same position there.
enum class Call { prepare, start, pause, resume, stop, end };

// None of these calls returns a result, so a refusal can only be seen afterwards, in the state and
// the recorder. Start and stop take their date from the clock at the moment of the call.
void call(WorkoutSession& session, Call what)
{
    switch (what) {
    case Call::prepare:
        return session.prepare();
    case Call::start:
        return session.startActivity(vexlo::Clock::now());
    case Call::pause:
        return session.pause();
    case Call::resume:
        return session.resume();
    case Call::stop:
        return session.stopActivity(vexlo::Clock::now());
    case Call::end:
        return session.end();
    }
}

// Gives the trace text of a call, so that a failing row of the transition table says which call it
// was about.
const char* name(Call what)
{
    static const char* const names[] = {"prepare", "start", "pause", "resume", "stop", "end"};
    return names[static_cast<int>(what)];
}

} // namespace

class WorkoutSessions : public SessionFixture
{
};

TEST_F(WorkoutSessions, EachStateAllowsOnlyItsTransitions)
{
    // One row of the transition table. `from` is asserted after `reach` has run, so a row with a
    // wrong path fails before its own call is made.
    struct Case
    {
        std::vector<Call> reach; // calls that lead to the state under test
        S from;
        Call call;
        std::optional<S> to; // none: refused, nothing reported
    };
    // The paths are as short as the state machine allows: a session can start without being
    // prepared, and can end without having started.
    const std::vector<Call> none;
    const std::vector<Call> prepared{Call::prepare};
    const std::vector<Call> running{Call::start};
    const std::vector<Call> paused{Call::start, Call::pause};
    const std::vector<Call> stopped{Call::start, Call::stop};
    const std::vector<Call> ended{Call::end};
    // Among these rows, stop is accepted from running and paused only, while end is accepted from
    // every state but ended. An empty `to` stands for a refusal.
    const Case cases[] = {
        {none, S::notStarted, Call::prepare, S::prepared},
        {none, S::notStarted, Call::start, S::running},
        {none, S::notStarted, Call::pause, {}},
        {none, S::notStarted, Call::resume, {}},
        {none, S::notStarted, Call::stop, {}},
        {none, S::notStarted, Call::end, S::ended},
        {prepared, S::prepared, Call::prepare, {}},
        {prepared, S::prepared, Call::start, S::running},
        {prepared, S::prepared, Call::pause, {}},
        {prepared, S::prepared, Call::stop, {}},
        {prepared, S::prepared, Call::end, S::ended},
        {running, S::running, Call::prepare, {}},
        {running, S::running, Call::start, {}},
        {running, S::running, Call::pause, S::paused},
        {running, S::running, Call::resume, {}},
        {running, S::running, Call::stop, S::stopped},
        {running, S::running, Call::end, S::ended},
        {paused, S::paused, Call::start, {}},
        {paused, S::paused, Call::pause, {}},
        {paused, S::paused, Call::resume, S::running},
        {paused, S::paused, Call::stop, S::stopped},
        {paused, S::paused, Call::end, S::ended},
        {stopped, S::stopped, Call::start, {}},
        {stopped, S::stopped, Call::pause, {}},
        {stopped, S::stopped, Call::resume, {}},
        {stopped, S::stopped, Call::stop, {}},
        {stopped, S::stopped, Call::end, S::ended},
        {ended, S::ended, Call::prepare, {}},
        {ended, S::ended, Call::start, {}},
        {ended, S::ended, Call::end, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << name(c.call) << " from state " << int(c.from));
        // Each row gets its own session and recorder, because an ended session cannot be brought
        // back to an earlier state.
        auto recorder = std::make_shared<Recorder>();
        auto session = makeSession({WorkoutActivityType::running, WorkoutSessionLocationType::outdoor}, recorder);
        ASSERT_TRUE(session);
        for (Call step : c.reach) {
            call(*session, step);
            // Moves the clock past each leading step, so a report that carried the date of an
            // earlier step would differ from the date expected below.
            clock_->advance(1s);
        }
        settle();
        ASSERT_EQ(session->state(), c.from);
        // The leading calls have reported changes too. For a paused session start and pause are
        // already recorded, so an accepted resume must bring the count from two to three.
        const size_t before = recorder->changes().size();
        // Read before the call, yet equal to the date that call() takes for itself, because the
        // clock stands still until it is advanced.
        const QDateTime when = vexlo::Clock::now();
        call(*session, c.call);
        settle();
        const auto changes = recorder->changes();
        if (c.to) {
            // Has to be an ASSERT: back() on an empty list would be undefined. It also rules out a
            // transition that is reported twice.
            ASSERT_EQ(changes.size(), before + 1);
            EXPECT_EQ(changes.back(), (StateChange{c.from, *c.to, when}));
            EXPECT_EQ(session->state(), *c.to);
        } else {
            EXPECT_EQ(changes.size(), before) << "a refused call reports nothing";
            EXPECT_EQ(session->state(), c.from);
        }
        session->end(); // the next case needs a session of its own
        settle();
    }
}

TEST_F(WorkoutSessions, MakingASessionIsRefusedWithoutDataPermissionOrWhileAnotherIsActive)
{
    // `arrange` is a function so that its change is made in the loop, just before the row's own
    // check, and not while the table is being built.
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        HealthError::Code code;
    };
    const Case cases[] = {
        {"no health data", [] { HealthStore::setHealthDataAvailableForTesting(false); },
         HealthError::Code::healthDataUnavailable},
        {"workouts denied",
         [this] { device().setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingDenied); },
         HealthError::Code::authorizationDenied},
        {"workouts not asked for",
         [this] { device().setShareStatus({ObjectType::workout}, AuthorizationStatus::notDetermined); },
         HealthError::Code::authorizationNotDetermined},
    };
    const WorkoutConfiguration walk{WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        std::optional<HealthError> error;
        // Calls the service directly rather than the fixture's helper, since the error comes back
        // through the second argument.
        EXPECT_FALSE(service_->makeSession(walk, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
        // Both settings are put back whichever one the row changed: nullopt lifts the override of
        // data availability, and grantAll() restores the permissions. Otherwise one row's refusal
        // would carry over into the next.
        HealthStore::setHealthDataAvailableForTesting(std::nullopt);
        grantAll();
    }

    auto recorder = std::make_shared<Recorder>();
    auto first = makeSession(walk, recorder);
    ASSERT_TRUE(first);
    // Moves the session to prepared and no further, which shows that a session holds the single
    // place before its activity has started.
    first->prepare();
    settle();
    std::optional<HealthError> error;
    EXPECT_FALSE(service_->makeSession(walk, &error)) << "one local session at a time";
    ASSERT_TRUE(error);
    // With data available and permission granted, the refusal is about the call itself, so it has
    // a code of its own and not one of the authorization codes.
    EXPECT_EQ(error->code, HealthError::Code::invalidArgument);

    first->end();
    settle();
    // Still holds the refusal from above; cleared so that the last check speaks for this call
    // alone.
    error.reset();
    EXPECT_TRUE(service_->makeSession(walk, &error)) << "an ended session leaves room for the next";
    EXPECT_FALSE(error);
}

TEST_F(WorkoutSessions, ElapsedTimeLeavesOutThePausesOnTheInjectedClock)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    auto builder = session->associatedWorkoutBuilder();
    ASSERT_TRUE(builder);
    // The walk is already being collected when startWalk() returns: the builder's start is the
    // current instant and no time has passed.
    EXPECT_EQ(builder->startDate(), vexlo::Clock::now());
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 0);

    clock_->advance(60s);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 60);
    session->pause();
    settle();
    EXPECT_EQ(recorder->events(), 1) << "the pause is an event of the builder";
    clock_->advance(30s);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 60) << "paused time does not count";
    session->resume();
    settle();
    EXPECT_EQ(recorder->events(), 2);
    // 110 s have gone by since the start; less the pause of 30 s that leaves 80.
    clock_->advance(20s);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 80);

    // This pause is left open on purpose. It begins 110 s after the start and collection ends at
    // 120 s, so its 10 s are taken off: 120 - 30 - 10 = 80.
    session->pause();
    clock_->advance(10s);
    // The callback owns its setter through the init-capture, and get() hands over what the
    // callback set. Asking for the answer before moving the clock makes sure that collection has
    // ended at the intended time.
    Answer<bool> ended;
    builder->endCollection(vexlo::Clock::now(),
                           [set = ended.setter()](bool ok, std::optional<HealthError>) { set(ok); });
    EXPECT_TRUE(ended.get());
    // Time after the end of collection must not count either, however long the builder is kept.
    clock_->advance(100s);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 80) << "a pause still open at the end lasts to the end";
}

TEST_F(WorkoutSessions, StatisticsSumCumulativeTypesAndRangeTheHeartRate)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    auto builder = session->associatedWorkoutBuilder();
    EXPECT_FALSE(builder->statistics(QuantityType::stepCount)) << "nothing collected yet";

    clock_->advance(5s);
    // Cycling distance is passed along although a walk's builder does not collect it. It must
    // appear neither in the statistics nor in the list of collected types.
    collect(*service_, *session,
            {sample(QuantityType::stepCount, 100), sample(QuantityType::heartRate, 120),
             sample(QuantityType::distanceCycling, 50)});
    clock_->advance(5s);
    collect(*service_, *session, {sample(QuantityType::stepCount, 150), sample(QuantityType::heartRate, 140)});
    clock_->advance(5s);
    collect(*service_, *session,
            {sample(QuantityType::heartRate, 130), sample(QuantityType::distanceWalkingRunning, 7.5)});

    const auto steps = builder->statistics(QuantityType::stepCount);
    ASSERT_TRUE(steps && steps->sumQuantity);
    // Steps are cumulative, so the two batches add up: 100 + 150 = 250. Such a type has a sum and
    // no average; heart rate below has it the other way round.
    EXPECT_DOUBLE_EQ(steps->sumQuantity->doubleValue(Unit::count()), 250);
    EXPECT_FALSE(steps->averageQuantity);
    const auto distance = builder->statistics(QuantityType::distanceWalkingRunning);
    ASSERT_TRUE(distance && distance->sumQuantity);
    EXPECT_DOUBLE_EQ(distance->sumQuantity->doubleValue(Unit::meter()), 7.5);

    const auto heart = builder->statistics(QuantityType::heartRate);
    ASSERT_TRUE(heart && heart->mostRecentQuantity && heart->averageQuantity && heart->minimumQuantity &&
                heart->maximumQuantity);
    const Unit bpm = Unit::countPerMinute();
    // The last sample is 130, and the mean of 120, 140 and 130 is 130 as well. The minimum and
    // maximum come from the first and second batches, so they show that earlier samples are kept.
    EXPECT_DOUBLE_EQ(heart->mostRecentQuantity->doubleValue(bpm), 130);
    EXPECT_DOUBLE_EQ(heart->averageQuantity->doubleValue(bpm), 130);
    EXPECT_DOUBLE_EQ(heart->minimumQuantity->doubleValue(bpm), 120);
    EXPECT_DOUBLE_EQ(heart->maximumQuantity->doubleValue(bpm), 140);
    EXPECT_FALSE(heart->sumQuantity);

    EXPECT_FALSE(builder->statistics(QuantityType::distanceCycling)) << "a type the builder does not collect";
    const auto collected = recorder->collected();
    // One report for each batch, not one for each sample. The size is asserted first because the
    // elements are indexed below.
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[0], (std::vector<ObjectType>{ObjectType::stepCount, ObjectType::heartRate}))
        << "in the builder's order, without the type it does not collect";
    // The third batch was passed with heart rate first and is still reported with distance first,
    // so the order is not that of the samples.
    EXPECT_EQ(collected[2], (std::vector<ObjectType>{ObjectType::distanceWalkingRunning, ObjectType::heartRate}));

    session->pause();
    // The pause has to take effect before the next batch arrives, or the 999 steps might still be
    // counted.
    settle();
    collect(*service_, *session, {sample(QuantityType::stepCount, 999)});
    EXPECT_DOUBLE_EQ(builder->statistics(QuantityType::stepCount)->sumQuantity->doubleValue(Unit::count()), 250)
        << "nothing is collected while paused";
    EXPECT_EQ(recorder->collected().size(), 3u);
}

TEST_F(WorkoutSessions, FinishingSavesTheWorkoutAndItsRouteForTheStoresQueries)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder, WorkoutSessionLocationType::outdoor);
    ASSERT_TRUE(session);
    auto builder = session->associatedWorkoutBuilder();
    const QDateTime start = vexlo::Clock::now();
    // The route builder comes from the service and knows nothing of the session. The two are
    // joined only when finishRoute() is given the saved workout.
    auto route = service_->makeRouteBuilder(service_->localDevice());

    // Builds the points to insert and, at the end, the points to expect. Only latitude and time
    // vary, so comparing whole locations also covers the fixed fields.
    const auto point = [](double latitude, qint64 secondsIn, const QDateTime& start) {
        Location location;
        location.latitude = latitude;
        location.longitude = 13.4;
        location.altitude = 35;
        location.horizontalAccuracy = 5;
        location.verticalAccuracy = 3;
        location.speed = 1.4;
        location.course = 90;
        location.timestamp = start.addSecs(secondsIn);
        return location;
    };
    // Waits for each insertion to be answered before returning, so the batches go in one after the
    // other.
    const auto insert = [&](std::vector<Location> points) {
        Answer<bool> inserted;
        route->insertRouteData(std::move(points),
                               [set = inserted.setter()](bool ok, std::optional<HealthError>) { set(ok); });
        return inserted.get();
    };

    clock_->advance(60s);
    collect(*service_, *session,
            {sample(QuantityType::stepCount, 110, 60), sample(QuantityType::distanceWalkingRunning, 80, 60),
             sample(QuantityType::heartRate, 105), sample(QuantityType::activeEnergyBurned, 4.5, 60)});
    ASSERT_TRUE(insert({point(52.50, 10, start), point(52.51, 40, start)}));
    // The timeline in seconds from the start: active from 0 to 60, paused to 90, active again to
    // 150. That gives two events, an end at 150 and a duration of 120.
    session->pause();
    clock_->advance(30s);
    session->resume();
    clock_->advance(60s);
    collect(*service_, *session,
            {sample(QuantityType::stepCount, 100, 60), sample(QuantityType::distanceWalkingRunning, 70, 60),
             sample(QuantityType::heartRate, 115)});
    ASSERT_TRUE(insert({point(52.52, 130, start)}));
    session->stopActivity(vexlo::Clock::now());
    // Collection has to end before the workout can be finished; the next test shows the refusal
    // when it has not.
    Answer<bool> ended;
    builder->endCollection(vexlo::Clock::now(),
                           [set = ended.setter()](bool ok, std::optional<HealthError>) { set(ok); });
    ASSERT_TRUE(ended.get());

    using Finished = std::pair<std::optional<Workout>, std::optional<HealthError>>;
    // Workout and error are kept together, so that a failed save can show its message in the
    // assertion below.
    Answer<Finished> finished;
    builder->finishWorkout([set = finished.setter()](std::optional<Workout> w, std::optional<HealthError> e) {
        set({std::move(w), std::move(e)});
    });
    const auto [workout, error] = finished.get();
    ASSERT_TRUE(workout) << (error ? error->message.toStdString() : std::string());
    EXPECT_EQ(workout->activityType, WorkoutActivityType::walking);
    EXPECT_EQ(workout->startDate, start);
    EXPECT_EQ(workout->endDate, start.addSecs(150));
    EXPECT_DOUBLE_EQ(workout->duration, 120) << "the active time, without the pause";
    ASSERT_EQ(workout->events.size(), 2u);
    EXPECT_EQ(workout->events[0].type, WorkoutEventType::pause);
    EXPECT_EQ(workout->events[0].startDate, start.addSecs(60));
    EXPECT_EQ(workout->events[1].type, WorkoutEventType::resume);
    EXPECT_EQ(workout->events[1].startDate, start.addSecs(90));
    // The outdoor location ends up in the metadata as indoorWorkout false; the indoor session of
    // the next test gives true.
    EXPECT_EQ(workout->metadata.boolean(QLatin1String(MetadataKey::indoorWorkout)), false);
    ASSERT_TRUE(workout->statisticsFor(QuantityType::distanceWalkingRunning));
    // Both batches count, those before and after the pause: 80 + 70 = 150 m, and 110 + 100 = 210
    // steps. Energy came in the first batch only, hence 4.5.
    EXPECT_DOUBLE_EQ(
        workout->statisticsFor(QuantityType::distanceWalkingRunning)->sumQuantity->doubleValue(Unit::meter()), 150);
    EXPECT_DOUBLE_EQ(workout->statisticsFor(QuantityType::stepCount)->sumQuantity->doubleValue(Unit::count()), 210);
    EXPECT_DOUBLE_EQ(
        workout->statisticsFor(QuantityType::activeEnergyBurned)->sumQuantity->doubleValue(Unit::kilocalorie()), 4.5);
    const Statistics* heart = workout->statisticsFor(QuantityType::heartRate);
    ASSERT_TRUE(heart);
    // The mean of the two samples, (105 + 115) / 2 = 110.
    EXPECT_DOUBLE_EQ(heart->averageQuantity->doubleValue(Unit::countPerMinute()), 110);
    EXPECT_DOUBLE_EQ(heart->maximumQuantity->doubleValue(Unit::countPerMinute()), 115);
    EXPECT_EQ(workout->sourceRevision.source, Source::defaultSource());
    EXPECT_EQ(workout->device, service_->localDevice());

    // The store's queries return it as it was given.
    const auto [stored, storeError] = samples(ObjectType::workout, Predicate::object(workout->uuid));
    ASSERT_TRUE(stored) << (storeError ? storeError->message.toStdString() : std::string());
    const auto workouts = samplesOfKind<Workout>(*stored);
    ASSERT_TRUE(workouts && workouts->size() == 1u);
    // Compares the whole workout, so any field that was lost or changed on its way through the
    // file would show here.
    EXPECT_EQ(workouts->front(), *workout);
    const auto [heartSamples, heartError] = samples(ObjectType::heartRate, Predicate::fromWorkout(workout->uuid));
    ASSERT_TRUE(heartSamples);
    EXPECT_EQ(heartSamples->size(), 2u) << "the collected samples belong to the workout";

    // The route, attached to it, with every point in order.
    using RouteAnswer = std::pair<std::optional<WorkoutRoute>, std::optional<HealthError>>;
    // Comes after finishWorkout() by necessity, since the route is attached to a workout that has
    // been saved.
    Answer<RouteAnswer> routeDone;
    route->finishRoute(*workout, {},
                       [set = routeDone.setter()](std::optional<WorkoutRoute> r, std::optional<HealthError> e) {
                           set({std::move(r), std::move(e)});
                       });
    const auto [saved, routeError] = routeDone.get();
    ASSERT_TRUE(saved) << (routeError ? routeError->message.toStdString() : std::string());
    EXPECT_EQ(saved->workoutUuid, workout->uuid);
    // Two points from the first insertion and one from the second.
    EXPECT_EQ(saved->count, 3);
    const auto [routes, routesError] = samples(ObjectType::workoutRoute, Predicate::fromWorkout(workout->uuid));
    ASSERT_TRUE(routes && routes->size() == 1u);
    Answer<std::vector<Location>> read;
    // The query may deliver the points in several batches. They gather in a shared vector that the
    // callback keeps alive, and the answer is set only with the last call. That call may bring
    // points of its own, so they are appended before `done` is looked at.
    auto collected = std::make_shared<std::vector<Location>>();
    store_->execute(
        std::make_shared<WorkoutRouteQuery>(std::get<WorkoutRoute>(routes->front()),
                                            [collected, set = read.setter()](std::optional<std::vector<Location>> batch,
                                                                             bool done, std::optional<HealthError>) {
                                                if (batch)
                                                    collected->insert(collected->end(), batch->begin(), batch->end());
                                                if (done)
                                                    set(*collected);
                                            }));
    EXPECT_EQ(read.get(),
              (std::vector<Location>{point(52.50, 10, start), point(52.51, 40, start), point(52.52, 130, start)}));

    // Both builders are done.
    Answer<bool> again;
    builder->finishWorkout([set = again.setter()](std::optional<Workout> w, std::optional<HealthError> e) {
        set(!w && e && e->code == HealthError::Code::invalidArgument);
    });
    EXPECT_TRUE(again.get()) << "a builder saves its workout once";
    EXPECT_FALSE(insert({point(52.53, 140, start)})) << "a finished route takes no more points";
}

TEST_F(WorkoutSessions, FinishingIsRefusedBeforeCollectionEndsAndWithoutPermission)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder, WorkoutSessionLocationType::indoor);
    ASSERT_TRUE(session);
    auto builder = session->associatedWorkoutBuilder();
    using Finished = std::pair<std::optional<Workout>, std::optional<HealthError>>;
    // Each attempt gets a fresh Answer but goes to the same builder, so the three calls show how
    // one builder moves from refused to saved.
    const auto finish = [&] {
        Answer<Finished> answer;
        builder->finishWorkout([set = answer.setter()](std::optional<Workout> w, std::optional<HealthError> e) {
            set({std::move(w), std::move(e)});
        });
        return answer.get();
    };
    // The session is still running and collection has not ended, so the refusal is about the order
    // of calls and not about permission.
    auto [early, earlyError] = finish();
    EXPECT_FALSE(early);
    ASSERT_TRUE(earlyError);
    EXPECT_EQ(earlyError->code, HealthError::Code::invalidArgument);

    clock_->advance(120s);
    Answer<bool> ended;
    builder->endCollection(vexlo::Clock::now(),
                           [set = ended.setter()](bool ok, std::optional<HealthError>) { set(ok); });
    ASSERT_TRUE(ended.get());
    // Permission is withdrawn after the session was made, so it must be checked again when saving
    // and not only in makeSession().
    device().setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingDenied);
    auto [denied, deniedError] = finish();
    EXPECT_FALSE(denied);
    ASSERT_TRUE(deniedError);
    EXPECT_EQ(deniedError->code, HealthError::Code::authorizationDenied);

    grantAll();
    // The refused attempts have left the builder intact: the same collection is saved once
    // permission is back, with its full 120 s.
    auto [workout, error] = finish();
    ASSERT_TRUE(workout) << "a refused save may be tried again";
    EXPECT_EQ(workout->metadata.boolean(QLatin1String(MetadataKey::indoorWorkout)), true);
    EXPECT_DOUBLE_EQ(workout->duration, 120);
}

TEST_F(WorkoutSessions, ARecoveredSessionGoesOnFromItsRealStartLessItsPauses)
{
    // Taken before the walk begins, yet equal to its start, because the clock does not move until
    // it is advanced below.
    const QDateTime start = vexlo::Clock::now();
    // Kept outside the block, as the session itself does not survive it.
    QUuid identifier;
    {
        auto recorder = std::make_shared<Recorder>();
        auto session = startWalk(recorder);
        ASSERT_TRUE(session);
        identifier = session->identifier();
        clock_->advance(60s);
        collect(*service_, *session, {sample(QuantityType::stepCount, 120, 60), sample(QuantityType::heartRate, 101)});
        session->pause();
        clock_->advance(40s);
        session->resume();
        clock_->advance(20s);
        auto route = service_->makeRouteBuilder(service_->localDevice());
        Location location;
        location.latitude = 52.5;
        location.timestamp = vexlo::Clock::now();
        Answer<bool> inserted;
        route->insertRouteData({location}, [set = inserted.setter()](bool ok, std::optional<HealthError>) { set(ok); });
        ASSERT_TRUE(inserted.get());
        // Lets outstanding work finish before the teardown, so that recovery is tried against
        // completed calls and not against some cut short.
        settle();
        // The process is killed: nothing ends or finishes the session.
        service_.reset();
        store_.reset();
    }
    // Time also passes while no process is running. It counts as active, because the session was
    // running when the process went: 60 + 40 + 20 + 30 = 150 s, less the pause of 40.
    clock_->advance(30s);

    // A new process, over the same file.
    store_ = HealthStore::open(path());
    // Opened after the store, which it takes as an argument; the teardown above went the other
    // way.
    service_ = WorkoutSessionService::open(*store_, path());
    using Recovered = std::pair<std::shared_ptr<WorkoutSession>, std::optional<HealthError>>;
    Answer<Recovered> recovered;
    service_->recoverActiveWorkoutSession(
        [set = recovered.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
            set({s, e});
        });
    auto [session, error] = recovered.get();
    ASSERT_TRUE(session) << (error ? error->message.toStdString() : std::string());
    EXPECT_EQ(session->identifier(), identifier);
    EXPECT_EQ(session->state(), WorkoutSessionState::running);
    EXPECT_EQ(session->configuration(),
              (WorkoutConfiguration{WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor}));
    EXPECT_FALSE(session->isMirrored());
    auto builder = session->associatedWorkoutBuilder();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->startDate(), start);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 110) << "150 s since the start, less the 40 s pause";
    const auto steps = builder->statistics(QuantityType::stepCount);
    ASSERT_TRUE(steps);
    // The steps were collected before the restart, so the recovered builder has its earlier totals
    // and does not begin again at zero.
    EXPECT_DOUBLE_EQ(steps->sumQuantity->doubleValue(Unit::count()), 120);

    // Looks at the tables beneath the service: recovery takes over the existing session and leaves
    // no second unended one beside it.
    vexlo::health::sessions::SessionTables tables(device());
    EXPECT_EQ(tables.unended(false).size(), 1u);

    // It runs on as before: a pause is reported and stops the time.
    auto recorder = std::make_shared<Recorder>();
    // The recorder of the old process is gone, and the recovered session comes straight from the
    // service, so both the session and its builder are given a new delegate.
    session->setDelegate(recorder);
    builder->setDelegate(recorder);
    session->pause();
    settle();
    // Exactly one: the start, pause and resume made before the restart are not reported again to
    // the new delegate.
    ASSERT_EQ(recorder->changes().size(), 1u);
    EXPECT_EQ(recorder->changes()[0].to, WorkoutSessionState::paused);
    clock_->advance(60s);
    EXPECT_DOUBLE_EQ(builder->elapsedTime(), 110);

    // Once ended, a further process finds nothing to recover.
    session->end();
    settle();
    // Lets go of the recovered session before its service. This time the store stays open and only
    // the service is replaced.
    session.reset();
    service_.reset();
    service_ = WorkoutSessionService::open(*store_, path());
    Answer<Recovered> none;
    service_->recoverActiveWorkoutSession(
        [set = none.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
            set({s, e});
        });
    auto [nothing, noError] = none.get();
    // Finding nothing is not a failure: neither a session nor an error comes back.
    EXPECT_FALSE(nothing);
    EXPECT_FALSE(noError);
}

TEST_F(WorkoutSessions, APausedSessionIsRecoveredPausedAndAStoppedOneStoppedToBeFinished)
{
    // Both rounds use the same store, so each one ends its session; otherwise the second could not
    // begin a walk of its own.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "paused");
        {
            auto recorder = std::make_shared<Recorder>();
            auto session = startWalk(recorder);
            ASSERT_TRUE(session);
            clock_->advance(30s);
            // In the second round the session is stopped while paused, so the pause is still open
            // when the service goes.
            session->pause();
            if (stop)
                session->stopActivity(vexlo::Clock::now());
            settle();
            service_.reset();
        }
        // This time falls into a pause or after the stop, so neither round may count it: both
        // expect the 30 s from before.
        clock_->advance(30s);
        service_ = WorkoutSessionService::open(*store_, path());
        using Recovered = std::pair<std::shared_ptr<WorkoutSession>, std::optional<HealthError>>;
        Answer<Recovered> recovered;
        service_->recoverActiveWorkoutSession(
            [set = recovered.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
                set({s, e});
            });
        auto [session, error] = recovered.get();
        if (stop) {
            // Its workout was never saved: it comes back to be finished, not thrown away.
            ASSERT_TRUE(session);
            EXPECT_EQ(session->state(), WorkoutSessionState::stopped);
            auto builder = session->associatedWorkoutBuilder();
            // Whether ending the collection of a stopped session succeeds is not asserted. The
            // answer is only waited for, so that finishWorkout() comes after it.
            Answer<std::pair<bool, std::optional<HealthError>>> ended;
            builder->endCollection(vexlo::Clock::now(), [set = ended.setter()](bool ok, std::optional<HealthError> e) {
                set({ok, e});
            });
            (void)ended.get();
            Answer<std::optional<Workout>> finished;
            builder->finishWorkout(
                [set = finished.setter()](std::optional<Workout> w, std::optional<HealthError>) { set(w); });
            const std::optional<Workout> workout = finished.get();
            ASSERT_TRUE(workout);
            // Collection is ended 60 s after the start, but half of that was paused or stopped,
            // which leaves 30.
            EXPECT_DOUBLE_EQ(workout->duration, 30);
            session->end();
            settle();
        } else {
            ASSERT_TRUE(session);
            EXPECT_EQ(session->state(), WorkoutSessionState::paused);
            EXPECT_DOUBLE_EQ(session->associatedWorkoutBuilder()->elapsedTime(), 30);
            session->end();
            settle();
        }
    }
}

TEST_F(WorkoutSessions, ASessionGoneFromTheFileReportsItsFailure)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    // Takes the stored session away beneath the live object, so that the next transition finds
    // nothing to update.
    device().connection().exec("DELETE FROM workout_sessions");
    session->pause();
    settle();
    ASSERT_EQ(recorder->failures().size(), 1u);
    EXPECT_EQ(recorder->failures()[0].code, HealthError::Code::databaseInaccessible);
    // A transition that could not be stored does not take effect: the failure goes to the delegate
    // and the state stays what it was before the call.
    EXPECT_EQ(session->state(), WorkoutSessionState::running);
}

// The service and its store at quit: once the service's connection and then the store's close, the write-ahead
// log goes.
TEST(ClosingSessions, ClosingTheServiceAndThenItsStoreRemovesTheLog)
{
    // Declared first and so destroyed last, after the service and the store that have their file
    // in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("health.sqlite3"));
    // SQLite keeps its write-ahead log next to the database, under the same name with this suffix.
    const QString log = path + QStringLiteral("-wal");
    const std::unique_ptr<HealthStore> store = HealthStore::open(path);
    const std::unique_ptr<WorkoutSessionService> opened = WorkoutSessionService::open(*store, path);
    WorkoutSessionService& service = *opened;
    using Recovered = std::pair<std::shared_ptr<WorkoutSession>, std::optional<HealthError>>;
    Answer<Recovered> recovered;
    service.recoverActiveWorkoutSession(
        [set = recovered.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
            set({s, e});
        });
    const auto [session, error] = recovered.get();
    EXPECT_FALSE(session) << "nothing to recover in a new store";
    // The message is read only if the assertion fails, so the empty optional is not dereferenced
    // when all is well.
    ASSERT_FALSE(error) << error->message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(log)) << "the file is open";

    // SQLite removes the log when the last connection to the database closes, so the file can only
    // go once both have let go of it.
    service.close();
    store->close();
    EXPECT_FALSE(QFileInfo::exists(log));
    // A closed service still answers its callbacks. The error tells this apart from the empty
    // answer above, which meant that there was nothing to recover.
    Answer<Recovered> afterwards;
    service.recoverActiveWorkoutSession(
        [set = afterwards.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
            set({s, e});
        });
    const auto [none, closed] = afterwards.get();
    EXPECT_FALSE(none);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, HealthError::Code::databaseInaccessible);
}
