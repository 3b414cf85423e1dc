/*
 * Takes WorkoutManager through selection, start, pause, metrics, end, saving, recovery and the
 * request for health access. A test acts on the manager or reports a change through a fake
 * session, calls settle() so that queued answers arrive, and compares the manager's state with the
 * calls the fakes counted and the fixture's records. Checks placed before settle() show what
 * happens inside the call itself, without waiting for the session. Tests that loop over cases
 * reuse one manager, so a round has to leave it, or first make it, ready for the next. The last
 * two tests drive SessionStateStream alone and hold back its done callback to see which change
 * waits.
 */
#include "tests/app/live-workout/WorkoutManagerFixture.h"

#include "platform/health/HealthStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vexlo;
using namespace vexlo::testing;
using health::ObjectType;
using health::QuantityType;
using health::WorkoutActivityType;
using health::WorkoutSessionState;

namespace {

using WorkoutManagerTest = WorkoutManagerFixture;

/// Keeps the last request it was asked and taps Allow.
class AllowingPrompt final : public health::AccessPrompt
{
public:
    void ask(const health::AccessRequest& request, std::function<void(bool)> answer) override
    {
        // Stored before the answer is given, so whatever the answer sets off can already read the
        // request.
        asked = request;
        answer(true);
    }
    std::optional<health::AccessRequest> asked;
};

health::Statistics sum(QuantityType type, health::Unit unit, double value)
{
    // Only the sum is filled in. A metric that reads the most recent quantity finds nothing here,
    // which the heart rate case without a recent sample relies on.
    health::Statistics statistics;
    statistics.type = type;
    statistics.sumQuantity = health::Quantity(unit, value);
    return statistics;
}

health::Statistics mostRecent(QuantityType type, health::Unit unit, double value)
{
    // The counterpart of sum(): the most recent quantity is set and the sum stays empty.
    health::Statistics statistics;
    statistics.type = type;
    statistics.mostRecentQuantity = health::Quantity(unit, value);
    return statistics;
}

} // namespace

// Selecting and preparing ---------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, ASelectionIsRefusedWhileMirroredOrWhileTheWatchRunsAWorkout)
{
    // Each round sets one reason for refusal and lifts the other, so either is shown to be enough
    // alone.
    for (const bool mirrored : {true, false}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "watch workout");
        manager->resetWorkout();
        // Without this the session attached in the first round would still be there in the second
        // and would refuse the selection in place of the watch.
        manager->detachMirroredSession();
        watchWorkoutActive = !mirrored;
        if (mirrored) {
            manager->attachMirroredSession(sessions.makeMirrored(outdoorRun));
            ASSERT_TRUE(manager->isMirrored());
        }
        // Read after attaching, because a mirrored session brings its own configuration. The
        // refusal has to leave whatever is there now untouched.
        const auto before = manager->workoutConfiguration();
        const size_t sessionsBefore = sessions.sessions.size();
        manager->setSelectedWorkout(indoorWalk);
        settle();
        EXPECT_FALSE(manager->selectedWorkout());
        EXPECT_EQ(manager->workoutConfiguration(), before);
        EXPECT_EQ(sessions.sessions.size(), sessionsBefore);
        // Only prepared is ruled out, since the state differs between the rounds: a mirrored
        // session shows its own state, while the watch round has no session at all.
        EXPECT_NE(manager->state(), WorkoutSessionState::prepared);
    }
}

TEST_F(WorkoutManagerTest, AnAcceptedSelectionPublishesTheConfigurationAndPreparesASession)
{
    QSignalSpy configurationChanged(manager.get(), &LiveWorkoutSource::workoutConfigurationChanged);
    manager->selectWorkout(WorkoutActivityType::running, health::WorkoutSessionLocationType::outdoor);
    // Read before settle(): the configuration and the title are published inside the call, so the
    // screen need not wait for the session.
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
    EXPECT_EQ(configurationChanged.count(), 1);
    EXPECT_EQ(manager->workoutTitle(), QStringLiteral("Outdoor Run"));
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::prepared);
    ASSERT_EQ(sessions.sessions.size(), 1u);
    FakeWorkoutSession& session = *sessions.last();
    EXPECT_EQ(session.configuration(), outdoorRun);
    EXPECT_EQ(session.count("prepare"), 1);
    EXPECT_EQ(session.state(), WorkoutSessionState::prepared);
    // Checked before its types are read, because the data source pointer is dereferenced next.
    ASSERT_TRUE(session.builder()->dataSource());
    EXPECT_EQ(session.builder()->dataSource()->typesToCollect(),
              (std::vector<QuantityType>{QuantityType::stepCount, QuantityType::distanceWalkingRunning}));
    // The route builder is made along with the prepared session, before any location has arrived,
    // and belongs to the local device.
    ASSERT_EQ(sessions.routeBuilders.size(), 1u);
    EXPECT_EQ(sessions.routeBuilderDevices.front(), sessions.localDevice());
    // An equal selection is stored silently.
    manager->setSelectedWorkout(outdoorRun);
    EXPECT_EQ(configurationChanged.count(), 1);
}

// Steps go with the activities on foot. Cycling collects its own distance alone, and yoga has
// neither, which gives a source with an empty list and not a missing source. The order of the
// types matters here because vectors are compared.
TEST_F(WorkoutManagerTest, TheDataSourceCollectsStepsAndTheDistanceOfTheActivity)
{
    struct Case
    {
        WorkoutActivityType activity;
        std::vector<QuantityType> types;
    };
    const Case cases[] = {
        {WorkoutActivityType::hiking, {QuantityType::stepCount, QuantityType::distanceWalkingRunning}},
        {WorkoutActivityType::running, {QuantityType::stepCount, QuantityType::distanceWalkingRunning}},
        {WorkoutActivityType::soccer, {QuantityType::stepCount, QuantityType::distanceWalkingRunning}},
        {WorkoutActivityType::walking, {QuantityType::stepCount, QuantityType::distanceWalkingRunning}},
        {WorkoutActivityType::cycling, {QuantityType::distanceCycling}},
        {WorkoutActivityType::yoga, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.activity));
        const auto source = WorkoutManager::makeDataSource(configuration(c.activity));
        EXPECT_EQ(source->typesToCollect(), c.types);
        EXPECT_EQ(source->configuration().activityType, c.activity);
    }
}

TEST_F(WorkoutManagerTest, AFailedSessionGoesBackToNotStartedAndTheCountdownsEndStartsNothing)
{
    // Set before the selection, since selecting is what asks for the session.
    sessions.failSessions = true;
    QSignalSpy stateChanged(manager.get(), &LiveWorkoutSource::stateChanged);
    std::vector<WorkoutSessionState> states;
    // Noting the state at each signal shows the passage through prepared, which a look after
    // settle() would miss.
    QObject::connect(manager.get(), &LiveWorkoutSource::stateChanged, manager.get(),
                     [&] { states.push_back(manager->state()); });
    manager->setSelectedWorkout(outdoorRun);
    settle();
    EXPECT_EQ(states, (std::vector{WorkoutSessionState::prepared, WorkoutSessionState::notStarted}));
    // The failure takes back the state but not the choice of workout, so the configuration is
    // still there when the countdown ends.
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);

    // Now there is a configuration but no session to run it. The call must leave nothing half
    // started: no timer, live activity, message to the watch or location tracking.
    manager->startWorkout();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_TRUE(liveActivityStarts.empty());
    EXPECT_TRUE(phoneWorkoutActive.empty());
    EXPECT_FALSE(location->isWorkoutTrackingActive());
}

// Differs from the failed session above in that not even a configuration is left to start from.
TEST_F(WorkoutManagerTest, StartingWithoutAnySelectionDoesNothing)
{
    manager->startWorkout();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
    EXPECT_TRUE(phoneWorkoutActive.empty());
    EXPECT_TRUE(liveActivityStarts.empty());
}

// Running -------------------------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, StartingRunsTheSessionTheLiveActivityTheRouteAndTheTimer)
{
    clock->advance(5); // the countdown
    FakeWorkoutSession& session = start();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_EQ(manager->animatedState(), WorkoutSessionState::running);
    EXPECT_EQ(session.state(), WorkoutSessionState::running);
    // The metrics, the builder and builderStartDate() have to agree on one start. The clock was
    // moved 5 seconds before start(), so it is 07:30:05; a time taken when the manager was built
    // would show as 07:30:00.
    EXPECT_EQ(manager->metrics().startTime, startTime.addSecs(5));
    EXPECT_EQ(session.builder()->beganAt, startTime.addSecs(5));
    // One entry, so the watch is told once and not again for each step of the start.
    EXPECT_EQ(phoneWorkoutActive, std::vector{true});
    EXPECT_EQ(liveActivityStarts,
              (std::vector<LiveActivityStart>{{QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")}}));
    EXPECT_TRUE(manager->isCollectingRoute());
    EXPECT_TRUE(location->isWorkoutTrackingActive());
    EXPECT_TRUE(manager->isTimerRunning());
    EXPECT_EQ(manager->builderStartDate(), startTime.addSecs(5));
}

TEST_F(WorkoutManagerTest, CollectionThatCannotBeginReturnsToNotStartedWithoutLiveActivityRouteOrTimer)
{
    manager->setSelectedWorkout(outdoorRun);
    settle();
    // Set after preparing, so the session is ready and the failure comes from the builder when
    // collection should begin.
    sessions.last()->builder()->failBegin = true;
    manager->startWorkout();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
    EXPECT_TRUE(liveActivityStarts.empty());
    EXPECT_FALSE(manager->isCollectingRoute());
    EXPECT_FALSE(manager->isTimerRunning());
    // The prepared session and the configuration survive the failure; just the start is undone.
    EXPECT_TRUE(manager->hasSession());
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
}

TEST_F(WorkoutManagerTest, TheTimerWritesTheBuildersElapsedTimeAndUpdatesTheLiveActivityEverySecond)
{
    FakeWorkoutSession& session = start();
    // The builder's figure differs from the clock's: 4.5 after one second. Finding 4.5 in the
    // metrics proves that the timer copies the builder's value and does not count its own ticks.
    session.builder()->elapsed = 4.5;
    // Advancing the clock runs the timers that fall due, with no settle() needed. At 999 ms none
    // is due and at 1000 ms the first is. Two more seconds bring two more ticks, hence 1 + 2 = 3
    // updates.
    clock->advance(std::chrono::milliseconds(999));
    EXPECT_TRUE(liveActivityUpdates.empty());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_EQ(liveActivityUpdates.size(), 1u);
    EXPECT_EQ(manager->metrics().elapsedTime, 4.5);
    EXPECT_EQ(liveActivityUpdates.back().elapsedTime, 4.5);
    session.builder()->elapsed = 6.5;
    clock->advance(2);
    EXPECT_EQ(liveActivityUpdates.size(), 3u);
    EXPECT_EQ(manager->metrics().elapsedTime, 6.5);

    manager->togglePause();
    settle();
    clock->advance(3);
    // Still 3 after three more seconds: a paused workout does not touch the live activity from the
    // timer.
    EXPECT_EQ(liveActivityUpdates.size(), 3u);
}

TEST_F(WorkoutManagerTest, TogglePausePausesWhileRunningAndResumesWhilePaused)
{
    FakeWorkoutSession& session = start();
    manager->togglePause();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running); // until the session says so
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::paused);
    EXPECT_EQ(session.count("pause"), 1);
    // The timer, the route and the location tracking stop together, so neither time nor distance
    // grows during a pause.
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_FALSE(manager->isCollectingRoute());
    EXPECT_FALSE(location->isWorkoutTrackingActive());

    manager->togglePause();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_EQ(session.count("resume"), 1);
    EXPECT_TRUE(manager->isTimerRunning());
    EXPECT_TRUE(manager->isCollectingRoute());
}

TEST_F(WorkoutManagerTest, TheControlsDoNothingWhileMirrored)
{
    // Pointers to the methods let one loop put the same checks to each control. A mirrored session
    // counts as running, so toggle would otherwise act as a pause.
    const std::pair<const char*, void (WorkoutManager::*)()> controls[] = {
        {"pause", &WorkoutManager::pauseWorkout},
        {"resume", &WorkoutManager::resumeWorkout},
        {"toggle", &WorkoutManager::togglePause},
        {"end", &WorkoutManager::endWorkout},
    };
    auto mirrored = sessions.makeMirrored(outdoorRun);
    manager->attachMirroredSession(mirrored);
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        (manager.get()->*control)();
        settle();
        EXPECT_EQ(manager->state(), WorkoutSessionState::running);
        EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
        // The calls are read from the mirrored session itself: a request must not reach it, even
        // if the manager's own state would hide that.
        EXPECT_TRUE(mirrored->calls.empty());
        EXPECT_TRUE(phoneWorkoutActive.empty());
    }
}

TEST_F(WorkoutManagerTest, EndingOutsideRunningAndPausedEndsTheUnusedSessionAndReturnsToNotStarted)
{
    manager->setSelectedWorkout(outdoorRun);
    settle();
    FakeWorkoutSession& session = *sessions.last();
    std::vector<WorkoutSessionState> states;
    QObject::connect(manager.get(), &LiveWorkoutSource::stateChanged, manager.get(),
                     [&] { states.push_back(manager->state()); });
    // A prepared workout is neither running nor paused, so the toggle has nothing to pause or
    // resume and ends it instead.
    manager->togglePause();
    settle();
    // Two steps: stopped first, then notStarted once the unused session has been ended.
    EXPECT_EQ(states, (std::vector{WorkoutSessionState::stopped, WorkoutSessionState::notStarted}));
    EXPECT_FALSE(manager->workoutConfiguration());
    EXPECT_EQ(session.state(), WorkoutSessionState::ended);
    EXPECT_FALSE(manager->hasSession());
    // No true comes before this false, because the workout never ran. The end is reported to the
    // watch all the same.
    EXPECT_EQ(phoneWorkoutActive, std::vector{false});
    EXPECT_TRUE(saved.empty());
}

// Metrics -------------------------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, CollectedStatisticsFillTheMatchingMetric)
{
    using health::Unit;
    // field points to a member of MetricsModel, so one loop can check different metrics. expected
    // is in the unit the model keeps: 1.5 km is 1500 m, 9 km/h is 9 / 3.6 = 2.5 m/s, and 418.4 kJ
    // is 418.4 / 4.184 = 100 kcal. An empty expected means that the metric must have no value.
    struct Case
    {
        const char* name;
        health::WorkoutConfiguration workout;
        health::Statistics statistics;
        std::optional<double> MetricsModel::*field;
        std::optional<double> expected;
    };
    // Which statistics count depends on the activity as well as on the type. Hiking appears twice
    // for that reason: its walking distance fills the distance, while its walking speed leaves the
    // speed empty.
    const Case cases[] = {
        {"run distance", outdoorRun, sum(QuantityType::distanceWalkingRunning, Unit::kilometer(), 1.5),
         &MetricsModel::distance, 1500},
        {"run speed", outdoorRun, mostRecent(QuantityType::runningSpeed, Unit::kilometerPerHour(), 9),
         &MetricsModel::speed, 2.5},
        {"heart rate", outdoorRun, mostRecent(QuantityType::heartRate, Unit::countPerMinute(), 141),
         &MetricsModel::heartRate, 141},
        {"heart rate without a recent sample", outdoorRun, sum(QuantityType::heartRate, Unit::countPerMinute(), 1),
         &MetricsModel::heartRate, std::nullopt},
        {"energy", outdoorRun, sum(QuantityType::activeEnergyBurned, Unit::kilojoule(), 418.4),
         &MetricsModel::activeEnergy, 100},
        {"steps", outdoorRun, sum(QuantityType::stepCount, Unit::count(), 2400), &MetricsModel::stepCount, 2400},
        {"cycling distance", configuration(WorkoutActivityType::cycling),
         sum(QuantityType::distanceCycling, Unit::meter(), 8000), &MetricsModel::distance, 8000},
        {"hiking has no speed", configuration(WorkoutActivityType::hiking),
         mostRecent(QuantityType::walkingSpeed, Unit::meterPerSecond(), 1.2), &MetricsModel::speed, std::nullopt},
        {"hiking distance", configuration(WorkoutActivityType::hiking),
         sum(QuantityType::distanceWalkingRunning, Unit::meter(), 900), &MetricsModel::distance, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the session of the round before and clears its metrics, so that a value found below
        // belongs to this case.
        manager->resetWorkout();
        FakeWorkoutSession& session = start(c.workout);
        session.builder()->statisticsByType[c.statistics.type] = c.statistics;
        // A value already there shows that an absent result clears it.
        if (c.field == &MetricsModel::heartRate)
            manager->updateMetrics(mostRecent(QuantityType::heartRate, Unit::countPerMinute(), 99));
        // collect() passes on just the type. The manager looks up the statistics for it in the
        // builder, so they have to be stored there first.
        session.builder()->collect({health::objectType(c.statistics.type)});
        settle();
        const std::optional<double> actual = manager->metrics().*c.field;
        // An assertion and not an expectation, because the value is dereferenced below.
        ASSERT_EQ(actual.has_value(), c.expected.has_value());
        if (c.expected) {
            // Compared with a small tolerance, since converting units in floating point need not
            // give the exact number.
            EXPECT_NEAR(*actual, *c.expected, 1e-9);
        }
    }
}

TEST_F(WorkoutManagerTest, StatisticsThatMapToNoMetricOrComeAfterANonQuantityTypeChangeNothing)
{
    FakeWorkoutSession& session = start();
    // Basal energy has statistics here and still no metric to go to, so collecting it must not
    // even send a signal.
    session.builder()->statisticsByType[QuantityType::basalEnergyBurned] =
        sum(QuantityType::basalEnergyBurned, health::Unit::kilocalorie(), 50);
    session.builder()->statisticsByType[QuantityType::heartRate] =
        mostRecent(QuantityType::heartRate, health::Unit::countPerMinute(), 150);
    // Made after start(), so that it counts just what the collected types cause.
    QSignalSpy metricsChanged(manager.get(), &LiveWorkoutSource::metricsChanged);
    session.builder()->collect({ObjectType::basalEnergyBurned});
    // The types are taken in the order given, up to the first that is not a quantity. {workout,
    // heartRate} therefore never gets to the heart rate, while {heartRate, workout} further down
    // has stored 150 before it stops.
    session.builder()->collect({ObjectType::workout, ObjectType::heartRate});
    settle();
    EXPECT_EQ(metricsChanged.count(), 0);
    EXPECT_FALSE(manager->metrics().heartRate);
    session.builder()->collect({ObjectType::heartRate, ObjectType::workout});
    settle();
    EXPECT_EQ(manager->metrics().heartRate, 150);
}

// The end -------------------------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, EndingSavesTheWorkoutOpensItAndResets)
{
    FakeWorkoutSession& session = start();
    FakeLiveWorkoutBuilder& builder = *session.builder();
    FakeWorkoutRouteBuilder& route = *sessions.lastRoute();
    // The tick after one second puts 100 into the metrics, while the finished workout will say
    // 1234. The two differ so that the last live activity content shows which of them it used.
    builder.elapsed = 100;
    clock->advance(1);
    builder.finishedDuration = 1234;
    // Short of the next tick, so the metrics keep 100. The end falls at 1000 + 400 = 1400 ms after
    // the start, which is the stop date expected below.
    clock->advance(std::chrono::milliseconds(400));
    Settings::currentWeatherData().write(WeatherData{18.5, QStringLiteral("clear"), QStringLiteral("Clear"),
                                                     QStringLiteral("52.5, 13.4"), startTime, 65});
    QSignalSpy configurationChanged(manager.get(), &LiveWorkoutSource::workoutConfigurationChanged);
    std::vector<QUuid> recordedBeforeShown;
    QObject::connect(manager.get(), &WorkoutManager::workoutRecorded, manager.get(), [&](const WorkoutData& workout) {
        // Checked inside the slot, because the order can be seen only at the moment of the signal:
        // listeners hear of the recorded workout before it is opened.
        EXPECT_TRUE(shown.empty());
        recordedBeforeShown.push_back(workout.id);
    });
    manager->endWorkout();
    // Before settle(): the press itself sets stopped, clears the configuration, tells the watch
    // and stops the timer. Saving comes later and may take its time.
    EXPECT_EQ(manager->state(), WorkoutSessionState::stopped);
    EXPECT_FALSE(manager->workoutConfiguration());
    EXPECT_EQ(configurationChanged.count(), 1);
    EXPECT_EQ(phoneWorkoutActive, (std::vector{true, false}));
    EXPECT_FALSE(manager->isTimerRunning());
    settle();

    EXPECT_EQ(session.stopDate, startTime.addMSecs(1400));
    // The session and the builder must get the same date, or the saved workout would end at
    // another time than its session.
    EXPECT_EQ(builder.endedAt, session.stopDate);
    ASSERT_EQ(liveActivityEnds.size(), 1u);
    EXPECT_EQ(liveActivityEnds[0].first, 60);
    EXPECT_EQ(liveActivityEnds[0].second.elapsedTime, 1234); // the workout's duration, not the last tick
    EXPECT_EQ(session.count("end"), 1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].workout, builder.finished);
    EXPECT_EQ(saved[0].temperature, 18.5);
    EXPECT_EQ(saved[0].humidity, 65);
    // The route is finished with the very workout the builder returned, which is what ties the two
    // together.
    EXPECT_EQ(route.finishedWith, builder.finished);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, builder.finished->uuid);
    EXPECT_EQ(recordedBeforeShown, std::vector{builder.finished->uuid});

    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
    // The fresh metrics take the clock's current time, not the start of the workout that has just
    // ended.
    EXPECT_EQ(manager->metrics(), MetricsModel::fresh(clock->currentTime()));
    EXPECT_FALSE(manager->hasSession());
    EXPECT_FALSE(manager->hasBuilder());
    EXPECT_FALSE(manager->workout());
    EXPECT_FALSE(manager->hasRouteBuilder());
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_FALSE(manager->selectedWorkout());
}

TEST_F(WorkoutManagerTest, TheSavedHumidityIsInPercent)
{
    struct Case
    {
        const char* name;
        std::optional<WeatherData> weather;
        std::optional<double> temperature;
        std::optional<double> humidity;
    };
    auto weather = [](std::optional<double> humidity) {
        return WeatherData{21,      QStringLiteral("clear"), QStringLiteral("Clear"), QStringLiteral("1, 2"), startTime,
                           humidity};
    };
    // The humidity is passed on unscaled: 0.45 stays 0.45 percent and is not taken for a fraction,
    // which would give 45. A reading of 0 is kept as 0, while a missing humidity stays empty even
    // when there is a temperature.
    const Case cases[] = {
        {"one percent", weather(1), 21, 1},
        {"below one percent", weather(0.45), 21, 0.45},
        {"none", weather(0), 21, 0},
        {"percent", weather(65), 21, 65},
        {"no humidity", weather(std::nullopt), 21, std::nullopt},
        {"no weather", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saved.clear();
        start(strength);
        // Written after the start, so what is saved is the weather found at the end and not a copy
        // taken when the workout began.
        Settings::currentWeatherData().write(c.weather);
        end();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].temperature, c.temperature);
        // Asserted first, because both values are dereferenced below when one is expected.
        ASSERT_EQ(saved[0].humidity.has_value(), c.humidity.has_value());
        if (c.humidity) {
            EXPECT_NEAR(*saved[0].humidity, *c.humidity, 1e-9);
        }
    }
}

TEST_F(WorkoutManagerTest, AStoppedChangeWaitingBehindASlowBuilderStillEndsAndSaves)
{
    FakeWorkoutSession& session = start();
    // Keeps the builder's answer back until releaseEnd(), so the test can stay between the stop
    // and the save.
    session.builder()->holdEnd = true;
    manager->endWorkout();
    settle();
    ASSERT_TRUE(session.builder()->isEndHeld());
    // While the end waits on the builder, the device side reports more: a second stop and the end.
    session.report(WorkoutSessionState::stopped, startTime.addSecs(30));
    session.report(WorkoutSessionState::ended, startTime.addSecs(31));
    settle();
    // The session has already reported ended, yet nothing may be saved before the builder has
    // answered.
    EXPECT_TRUE(saved.empty());
    session.builder()->releaseEnd();
    settle();
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(shown.size(), 1u);
    // The second stop and the ended report must not finish the builder again; a second call could
    // save the workout twice.
    EXPECT_EQ(session.builder()->finishCalls, 1);
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
}

TEST_F(WorkoutManagerTest, ANewWorkoutIsRefusedWhileTheLastOneIsStillSaving)
{
    FakeWorkoutSession& first = start();
    first.builder()->holdEnd = true;
    manager->endWorkout();
    settle();
    // The first workout still waits for its builder, so this selection is turned away and no
    // second session is made.
    manager->setSelectedWorkout(indoorWalk);
    settle();
    EXPECT_FALSE(manager->selectedWorkout());
    EXPECT_FALSE(manager->workoutConfiguration());
    EXPECT_EQ(sessions.sessions.size(), 1u);
    first.builder()->releaseEnd();
    settle();
    EXPECT_EQ(saved.size(), 1u);
    // The refused selection was not kept for later. It has to be made again, and only now does a
    // second session appear.
    manager->setSelectedWorkout(indoorWalk);
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::prepared);
    EXPECT_EQ(sessions.sessions.size(), 2u);
}

TEST_F(WorkoutManagerTest, AStopReportedTogetherWithTheEndIsNotLost)
{
    FakeWorkoutSession& session = start();
    // The device ends the session on its own: stopped and ended arrive back to back.
    session.report(WorkoutSessionState::stopped, startTime.addSecs(40));
    // There is no settle() between the two reports, so ended can already be waiting while the stop
    // is being handled. The stop carries the end date and starts the save, so it must not be
    // overwritten.
    session.report(WorkoutSessionState::ended, startTime.addSecs(40));
    settle();
    ASSERT_EQ(saved.size(), 1u);
    // The date is the device's own. The fixed clock still stands at the start, so 40 seconds can
    // come only from the report.
    EXPECT_EQ(session.builder()->endedAt, startTime.addSecs(40));
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
}

TEST_F(WorkoutManagerTest, AStopFromTheWatchEndsTheWorkoutAsTheAppsEndDoes)
{
    // Paused or running, the watch's End stops the session from outside: the app's End is never called, yet the
    // workout is over in the same way, so that no countdown of the same kind comes back once it is saved.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        // The records are counted from zero in each round, since the first round leaves its save,
        // its shown workout and its messages behind.
        saved.clear();
        shown.clear();
        phoneWorkoutActive.clear();
        FakeWorkoutSession& session = start(indoorWalk);
        if (paused) {
            manager->pauseWorkout();
            settle();
            ASSERT_EQ(manager->state(), WorkoutSessionState::paused);
        }
        // Holds the workout in its saving phase, so that the state between the stop and the save
        // can be looked at.
        session.builder()->holdEnd = true;
        QSignalSpy configurationChanged(manager.get(), &LiveWorkoutSource::workoutConfigurationChanged);
        const QDateTime stoppedAt = startTime.addSecs(90);
        session.report(WorkoutSessionState::stopped, stoppedAt);
        settle();

        // Saving: the configuration is gone (the workout tab keeps only its saving cover), nothing more runs.
        EXPECT_EQ(manager->state(), WorkoutSessionState::stopped);
        EXPECT_FALSE(manager->workoutConfiguration());
        EXPECT_EQ(configurationChanged.count(), 1);
        EXPECT_FALSE(manager->isTimerRunning());
        EXPECT_FALSE(manager->isCollectingRoute());
        EXPECT_EQ(phoneWorkoutActive, (std::vector{true, false}));
        // The clock has not moved since the start, so the 90 seconds must come from the date in
        // the report.
        EXPECT_EQ(manager->requestedEnd(), stoppedAt);
        EXPECT_EQ(session.count("stopActivity"), 0) << "the session is already stopped";

        session.builder()->releaseEnd();
        settle();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(session.builder()->endedAt, stoppedAt);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        EXPECT_FALSE(manager->workoutConfiguration());
        // Still 1: the reset after the save does not announce the cleared configuration a second
        // time.
        EXPECT_EQ(configurationChanged.count(), 1);

        // A countdown that still ran out now starts nothing.
        manager->startWorkout();
        settle();
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        EXPECT_EQ(phoneWorkoutActive, (std::vector{true, false}));
    }
}

TEST_F(WorkoutManagerTest, FailuresAtTheEnd)
{
    // failEnd makes the end of collection fail, and noWorkout lets finishing succeed without
    // giving a workout. saves and finalState say what the manager must make of it.
    struct Case
    {
        const char* name;
        bool failEnd, noWorkout;
        bool saves;
        WorkoutSessionState finalState;
    };
    const Case cases[] = {
        // The builder still holds what it collected until the failure: it is saved.
        {"collection cannot end", true, false, true, WorkoutSessionState::notStarted},
        {"finishing gives no workout", false, true, false, WorkoutSessionState::ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a workout leaves the manager in ended and not in notStarted, so a round
        // begins by resetting it.
        manager->resetWorkout();
        saved.clear();
        liveActivityEnds.clear();
        FakeWorkoutSession& session = start();
        session.builder()->failEnd = c.failEnd;
        session.builder()->finishWithoutWorkout = c.noWorkout;
        end();
        EXPECT_EQ(saved.size(), c.saves ? 1u : 0u);
        EXPECT_EQ(manager->state(), c.finalState);
        // The live activity ends once in both cases, so a failure does not leave it on the screen.
        EXPECT_EQ(liveActivityEnds.size(), 1u);
        EXPECT_EQ(session.state(), WorkoutSessionState::ended);
        // Neither failure is treated as an end that is kept and tried again; that is for a store
        // that cannot save, tested next.
        EXPECT_FALSE(manager->isEndUnsaved());
    }
}

TEST_F(WorkoutManagerTest, AnEndTheStoreCannotSaveIsKeptToldOnceAndSavedWithItsOwnEndTimeLater)
{
    // The end can fail at two points: when the stop is recorded, or later when the finished
    // workout is saved. The first leaves the session without a recorded stop, the second leaves it
    // stopped.
    enum class Fails { stop, finish };
    for (const Fails fails : {Fails::stop, Fails::finish}) {
        SCOPED_TRACE(fails == Fails::stop ? "the stop cannot be recorded" : "the finished workout cannot be saved");
        manager->resetWorkout();
        saved.clear();
        liveActivityEnds.clear();
        QSignalSpy told(manager.get(), &WorkoutManager::workoutNotSaved);
        FakeWorkoutSession& session = start();
        clock->advance(std::chrono::seconds(36));
        // Taken before end() while the clock stands still, so this is the exact time of the press.
        // The retries run later, and the dates below match only if this time was kept for them.
        const QDateTime chosenEnd = Clock::now();
        session.failStop = fails == Fails::stop;
        session.builder()->failFinish = fails == Fails::finish;
        end();
        // Nothing passes for done: no save, the session and the live activity go on, the person is told.
        EXPECT_TRUE(saved.empty());
        EXPECT_TRUE(manager->isEndUnsaved());
        EXPECT_EQ(manager->state(), WorkoutSessionState::stopped);
        // The session must stay open, because a later retry still has to stop or finish it.
        EXPECT_NE(session.state(), WorkoutSessionState::ended);
        EXPECT_TRUE(liveActivityEnds.empty());
        // Asserted, since the message is read from the first signal on the next line.
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.at(0).at(0).toString(), WorkoutManager::workoutNotSavedMessage());
        // A retry that fails again tells no one again.
        clock->advance(WorkoutManager::saveRetryInterval);
        settle();
        EXPECT_TRUE(saved.empty());
        EXPECT_EQ(told.count(), 1);
        // Room again, long after the end: the next retry saves the workout with the end the person chose.
        session.failStop = false;
        session.builder()->failFinish = false;
        clock->advance(std::chrono::minutes(3));
        settle();
        ASSERT_EQ(saved.size(), 1u);
        // By now the clock is more than three minutes past the press. The builder, the session and
        // the saved workout must still all carry the earlier time.
        EXPECT_EQ(session.builder()->endedAt, chosenEnd);
        EXPECT_EQ(session.stopDate, chosenEnd);
        EXPECT_EQ(saved.front().workout.endDate, chosenEnd);
        EXPECT_FALSE(manager->isEndUnsaved());
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        EXPECT_EQ(session.state(), WorkoutSessionState::ended);
        EXPECT_EQ(liveActivityEnds.size(), 1u);
        EXPECT_EQ(told.count(), 1);
    }
}

TEST_F(WorkoutManagerTest, APauseOrResumeTheStoreCannotRecordIsToldKeepsTheStoredStateAndIsTriedAgain)
{
    enum class Control { pause, resume };
    for (const Control control : {Control::pause, Control::resume}) {
        // The checks below are written once for both controls. With pausing true the workout
        // starts out running, with pausing false it is paused first, and the expected values turn
        // round with it.
        const bool pausing = control == Control::pause;
        SCOPED_TRACE(pausing ? "pause" : "resume");
        manager->resetWorkout();
        FakeWorkoutSession& session = start();
        if (!pausing) {
            manager->pauseWorkout();
            settle();
            ASSERT_EQ(manager->state(), WorkoutSessionState::paused);
        }
        // The state before the failed press, running for a pause and paused for a resume. It must
        // still hold afterwards.
        const WorkoutSessionState stored = manager->state();
        QSignalSpy told(manager.get(), &WorkoutManager::controlNotSaved);
        QSignalSpy pauseUnsavedChanged(manager.get(), &LiveWorkoutSource::isPauseUnsavedChanged);
        session.failControls = true;
        manager->togglePause();
        // Between the press and the answer the control is pending. A refusal turns it from pending
        // into unsaved, which the checks after settle() show.
        EXPECT_TRUE(manager->isControlPending());
        settle();
        // Nothing passes for done: the state is what the store holds, the clock and the route follow it.
        EXPECT_FALSE(manager->isControlPending());
        EXPECT_TRUE(manager->isControlUnsaved());
        // isControlUnsaved covers both controls, while this one is for a pause alone. A failed
        // resume leaves it false and sends no signal for it.
        EXPECT_EQ(manager->isPauseUnsaved(), pausing);
        EXPECT_EQ(pauseUnsavedChanged.count(), pausing ? 1 : 0);
        EXPECT_EQ(manager->state(), stored);
        EXPECT_EQ(session.state(), stored);
        // After a failed pause the workout really goes on, so the timer and the route keep
        // running. After a failed resume it is still paused and both stay off.
        EXPECT_EQ(manager->isTimerRunning(), pausing);
        EXPECT_EQ(manager->isCollectingRoute(), pausing);
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.at(0).at(0).toString(),
                  pausing ? WorkoutManager::pauseNotSavedMessage() : WorkoutManager::resumeNotSavedMessage());
        const char* call = pausing ? "pause" : "resume";
        // The retry that fails again says nothing more.
        clock->advance(WorkoutManager::saveRetryInterval);
        settle();
        // Two calls, the press and one retry, so the retry did reach the session although no one
        // was told.
        EXPECT_EQ(session.count(call), 2);
        EXPECT_EQ(told.count(), 1);
        EXPECT_TRUE(manager->isControlUnsaved());
        // A press of the person's own that fails is told again.
        manager->togglePause();
        settle();
        // One message for each press of the person's own; the retry between them added none.
        EXPECT_EQ(told.count(), 2);
        // Room again: the next retry records it, and the clock and the route follow.
        session.failControls = false;
        clock->advance(WorkoutManager::saveRetryInterval);
        settle();
        const WorkoutSessionState wanted = pausing ? WorkoutSessionState::paused : WorkoutSessionState::running;
        EXPECT_EQ(manager->state(), wanted);
        EXPECT_EQ(session.state(), wanted);
        EXPECT_FALSE(manager->isControlUnsaved());
        EXPECT_FALSE(manager->isPauseUnsaved());
        // The reverse of the values after the failure: a recorded pause stops the timer and the
        // route, and a recorded resume starts them.
        EXPECT_EQ(manager->isTimerRunning(), !pausing);
        EXPECT_EQ(manager->isCollectingRoute(), !pausing);
        EXPECT_EQ(told.count(), 2);
        // Nothing is retried any more.
        const int calls = session.count(call);
        // Three intervals, so a retry that was merely delayed would show up as well.
        clock->advance(WorkoutManager::saveRetryInterval * 3);
        settle();
        EXPECT_EQ(session.count(call), calls);
    }
}

TEST_F(WorkoutManagerTest, EndingWhileAPauseWaitsForRoomStopsTheRetries)
{
    FakeWorkoutSession& session = start();
    session.failControls = true;
    manager->pauseWorkout();
    settle();
    ASSERT_TRUE(manager->isPauseUnsaved());
    manager->endWorkout();
    settle();
    // The end takes the place of the waiting pause. Were the pause kept, a retry would go to a
    // session that is already over.
    EXPECT_FALSE(manager->isControlUnsaved());
    EXPECT_FALSE(manager->isPauseUnsaved());
    EXPECT_EQ(saved.size(), 1u);
    // Counted after the end, so earlier attempts do not matter; the two intervals that follow must
    // add none.
    const int pauses = session.count("pause");
    clock->advance(WorkoutManager::saveRetryInterval * 2);
    settle();
    EXPECT_EQ(session.count("pause"), pauses);
}

TEST_F(WorkoutManagerTest, AfterARestartAnUnsavedEndEndsAtTheChosenTimeNotAtTheRecovery)
{
    // Recovery meets the session in one of two states. If the stop was refused it is still
    // running, and if finishing was refused it is already stopped. In both the chosen end has to
    // be found again.
    enum class Left { running, stopped };
    for (const Left left : {Left::running, Left::stopped}) {
        SCOPED_TRACE(left == Left::running ? "the stop was never recorded" : "stopped, never finished");
        manager->resetWorkout();
        saved.clear();
        FakeWorkoutSession& session = start();
        clock->advance(std::chrono::seconds(36));
        const QDateTime chosenEnd = Clock::now();
        session.failStop = left == Left::running;
        session.builder()->failFinish = left == Left::stopped;
        end();
        ASSERT_TRUE(manager->isEndUnsaved());
        EXPECT_EQ(session.state(), left == Left::running ? WorkoutSessionState::running : WorkoutSessionState::stopped);
        // The app ends before there is room; it starts again much later, with room.
        manager.reset();
        // Time passes while no manager exists. Recovery then runs 36 + 141 = 177 seconds after
        // this workout's start, but the workout must end at 36.
        clock->advance(std::chrono::seconds(141));
        session.failStop = false;
        session.builder()->failFinish = false;
        // The new manager shares the fakes but none of the old one's memory, so the chosen end has
        // to come from the route store, where it outlived the first manager.
        manager = std::make_unique<WorkoutManager>(sessions, nullptr, *location, services);
        // Offers the session of the workout just left behind as the one to recover.
        sessions.recoverable = sessions.sessions.back();
        manager->recoverActiveWorkoutSession();
        settle();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(session.builder()->endedAt, chosenEnd);
        EXPECT_EQ(saved.front().workout.endDate, chosenEnd);
        EXPECT_EQ(session.state(), WorkoutSessionState::ended);
        EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
        EXPECT_FALSE(manager->routeStore().chosenEnd()) << "the record outlived its saved workout";
    }
}

TEST_F(WorkoutManagerTest, ASecondSelectionReplacesTheUnstartedSessionAndItsRouteBuilder)
{
    manager->setSelectedWorkout(outdoorRun);
    settle();
    FakeWorkoutSession& first = *sessions.last();
    manager->clearWorkoutConfiguration();
    manager->setSelectedWorkout(configuration(WorkoutActivityType::cycling));
    settle();
    // The session that was prepared and never started is ended and not merely let go.
    EXPECT_EQ(first.state(), WorkoutSessionState::ended);
    ASSERT_EQ(sessions.sessions.size(), 2u);
    EXPECT_EQ(sessions.routeBuilders.size(), 2u);
    manager->startWorkout();
    settle();
    deliver({fix(5)});
    // Both route builders still exist in the fake service, so an empty first one and a single
    // batch in the second prove that locations follow the current workout.
    EXPECT_TRUE(sessions.routeBuilders[0]->batches.empty());
    EXPECT_EQ(sessions.routeBuilders[1]->batches.size(), 1u);
}

TEST_F(WorkoutManagerTest, ResetEndsARunningSessionButNotAnEndedOne)
{
    FakeWorkoutSession& running = start();
    manager->resetWorkout();
    // Read without settle(): the reset ends the session, clears the state and stops the tracking
    // inside the call.
    EXPECT_EQ(running.count("end"), 1);
    EXPECT_EQ(manager->state(), WorkoutSessionState::notStarted);
    EXPECT_FALSE(manager->isCollectingRoute());
    EXPECT_FALSE(location->isWorkoutTrackingActive());

    FakeWorkoutSession& ended = start();
    ended.setState(WorkoutSessionState::ended);
    manager->resetWorkout();
    // A session that is already over is let go without another call to end it.
    EXPECT_EQ(ended.count("end"), 0);
}

TEST_F(WorkoutManagerTest, LiveActivityFlagNotifiesOnlyOnChange)
{
    QSignalSpy changed(manager.get(), &WorkoutManager::isLiveActivityActiveChanged);
    manager->setIsLiveActivityActive(true);
    manager->setIsLiveActivityActive(true);
    manager->setIsLiveActivityActive(false);
    // Three calls but two changes, from false to true and back; the repeated true sends nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(manager->isLiveActivityActive());
}

// Recovery ------------------------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, RecoveryAdoptsTheSessionAndRunsItAgain)
{
    auto session = sessions.makeRecoverable(outdoorRun);
    session->setState(WorkoutSessionState::running);
    // The workout began 600 seconds ago, of which 540 count as elapsed. The start and the elapsed
    // time disagree with the clock on purpose of the check below: a recovered workout must keep
    // its own start.
    session->builder()->beganAt = startTime.addSecs(-600);
    session->builder()->elapsed = 540;
    manager->recoverActiveWorkoutSession();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
    EXPECT_EQ(phoneWorkoutActive, std::vector{true});
    EXPECT_EQ(liveActivityStarts.size(), 1u);
    EXPECT_TRUE(manager->isTimerRunning());
    EXPECT_TRUE(manager->isCollectingRoute());
    // Comes from the builder. A start taken from the clock at recovery would be 600 seconds too
    // late.
    EXPECT_EQ(manager->metrics().startTime, startTime.addSecs(-600));
    ASSERT_TRUE(session->builder()->dataSource());
    // Recovery gives the builder a data source once more, with steps and distance for the run;
    // without one nothing new would be collected.
    EXPECT_EQ(session->builder()->dataSource()->typesToCollect().size(), 2u);
    // Its reports reach the controller: the end saves it.
    end();
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(WorkoutManagerTest, RecoveryIsIgnoredWhileAWorkoutIsInProgress)
{
    start();
    auto other = sessions.makeRecoverable(indoorWalk);
    other->setState(WorkoutSessionState::running);
    // There is a running session to recover, but the workout in progress has priority and is not
    // replaced.
    manager->recoverActiveWorkoutSession();
    settle();
    EXPECT_EQ(manager->workoutConfiguration(), outdoorRun);
    EXPECT_EQ(liveActivityStarts.size(), 1u);
}

TEST_F(WorkoutManagerTest, APausedSessionIsRecoveredPaused)
{
    auto session = sessions.makeRecoverable(outdoorRun);
    session->setState(WorkoutSessionState::paused);
    manager->recoverWorkout(session);
    // No settle() is needed: recoverWorkout takes over the session's state inside the call.
    EXPECT_EQ(manager->state(), WorkoutSessionState::paused);
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_FALSE(manager->isCollectingRoute());
    // The toggle resumes because the recovered state is paused. Only then does the route begin to
    // collect.
    manager->togglePause();
    settle();
    EXPECT_EQ(manager->state(), WorkoutSessionState::running);
    EXPECT_TRUE(manager->isCollectingRoute());
}

// Authorization -------------------------------------------------------------------------------------------------

TEST_F(WorkoutManagerTest, AuthorizationAsksToShareWorkoutsAndRoutesAndToReadWhatAWorkoutShows)
{
    // Declared before the stores, so it is destroyed after them and the directory is removed when
    // their files are no longer in use.
    QTemporaryDir dir;
    AllowingPrompt prompt;
    // A reference, so it shows the newest request. The prompt serves both stores below.
    const std::optional<health::AccessRequest>& asked = prompt.asked;
    std::unique_ptr<health::HealthStore> store =
        health::HealthStore::open(dir.filePath(QStringLiteral("h.sqlite3")), prompt);
    // The fixture's manager was built without a store, so this test needs one of its own.
    WorkoutManager withStore(sessions, store.get(), *location, services);
    bool done = false;
    withStore.requestHealthAuthorization([&done] {
        // The caller may touch the interface in its completion, so it has to run on the main
        // thread.
        EXPECT_TRUE(MainThread::isCurrent());
        done = true;
    });
    // Keeps the event loop running until the answer comes, for at most 5 seconds. settle() waits
    // for the sessions and the route store, not for this store.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->share, (health::TypeSet{ObjectType::workout, ObjectType::workoutRoute}));
    // The number is written out because comparing with readTypes() alone would not notice a type
    // that had been dropped from that list.
    EXPECT_EQ(asked->read.size(), 14);
    EXPECT_EQ(asked->read, WorkoutManager::readTypes());
    for (const ObjectType type : {ObjectType::activitySummary, ObjectType::activityMoveMode, ObjectType::heartRate,
                                  ObjectType::walkingHeartRateAverage, ObjectType::basalEnergyBurned})
        EXPECT_TRUE(asked->read.contains(type)) << health::typeName(type).toStdString();
    EXPECT_EQ(store->authorizationStatus(ObjectType::workout), health::AuthorizationStatus::sharingAuthorized);

    // Handed the app's other types, it asks for those with its own, in the one sheet.
    std::unique_ptr<health::HealthStore> fresh =
        health::HealthStore::open(dir.filePath(QStringLiteral("f.sqlite3")), prompt);
    // One type to share and one to read, so both halves of the request can be seen to be joined.
    const health::AccessRequest others{{ObjectType::workoutEffortScore}, {ObjectType::flightsClimbed}};
    WorkoutManager withOthers(sessions, fresh.get(), *location, services, others);
    done = false;
    withOthers.requestHealthAuthorization([&done] { done = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_TRUE(asked);
    // The combined request must equal the manager's own types together with the others, in a
    // single question to the person.
    EXPECT_EQ(*asked, (health::AccessRequest{WorkoutManager::sharedTypes(), WorkoutManager::readTypes()} | others));

    // Without a store the request completes all the same.
    bool answered = false;
    // The fixture's manager has no store to ask. The completion must still be called, or a caller
    // waiting for it would never go on.
    manager->requestHealthAuthorization([&answered] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
}

// The state stream ----------------------------------------------------------------------------------------------

TEST(SessionStateStream, WhileBusyOnlyTheNewestChangeWaitsUnlessAStopWaits)
{
    using S = WorkoutSessionState;
    // whileBusy lists the changes reported while the first is still being handled, and next is the
    // one that must follow it. For {stopped, ended, running} the stop waits, the other two are
    // dropped, and stopped is handled next.
    struct Case
    {
        const char* name;
        std::vector<S> whileBusy;
        S next;
    };
    const Case cases[] = {
        {"newest kept", {S::running, S::paused}, S::paused},
        {"a stop is never replaced", {S::stopped, S::ended, S::running}, S::stopped},
        {"a stop replaces a waiting change", {S::paused, S::stopped}, S::stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<S> handled;
        std::function<void()> finishFirst;
        // The first done is kept and not called, which holds the stream busy until finishFirst().
        // Later changes are done at once, so the stream can run empty.
        SessionStateStream stream([&](const SessionStateChange& change, std::function<void()> done) {
            handled.push_back(change.newState);
            if (!finishFirst)
                finishFirst = done;
            else
                done();
        });
        // The change in hand is itself a stop, yet in the first case paused still replaces running
        // behind it. A stop is protected while it waits, not while it is being handled.
        stream.yield({S::stopped, startTime});
        EXPECT_TRUE(stream.isBusy());
        for (const S state : c.whileBusy)
            stream.yield({state, startTime});
        // The handler must not be entered again before done is called, however many changes have
        // been reported.
        ASSERT_EQ(handled.size(), 1u);
        finishFirst();
        // Exactly one more: the changes that lost their place are dropped and not handled
        // afterwards.
        ASSERT_EQ(handled.size(), 2u);
        EXPECT_EQ(handled[1], c.next);
        EXPECT_FALSE(stream.isBusy());
        // Checked together with isBusy(), so that neither a leftover change nor a stuck flag holds
        // up the next report.
        EXPECT_FALSE(stream.waiting());
    }
}

TEST(SessionStateStream, AStopKeepsTheDateItWasReportedWith)
{
    std::vector<SessionStateChange> handled;
    std::function<void()> finishFirst;
    SessionStateStream stream([&](const SessionStateChange& change, std::function<void()> done) {
        handled.push_back(change);
        if (!finishFirst)
            finishFirst = done;
        else
            done();
    });
    stream.yield({WorkoutSessionState::running, startTime});
    // Waits behind the running change. The stop at 20 seconds finds it there and must replace
    // neither it nor its date.
    stream.yield({WorkoutSessionState::stopped, startTime.addSecs(10)});
    stream.yield({WorkoutSessionState::stopped, startTime.addSecs(20)});
    finishFirst();
    ASSERT_EQ(handled.size(), 2u);
    // The date matters because a workout stopped from outside ends at the time of the report;
    // taking the later one would add 10 seconds.
    EXPECT_EQ(handled[1].date, startTime.addSecs(10));
}
