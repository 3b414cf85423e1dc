// The workout side of the data store over a real health store file and a real workout database.
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/NewWorkoutFollowUp.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/compose/WorkoutStoreCompose.h"

#include "tests/app/workouts/HealthStoreFixture.h"
#include "tests/app/workouts/WorkoutTestSupport.h"
#include "tests/support/Drain.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace vexlo;
using namespace vexlo::test;
using health::QuantityType;
using health::WorkoutActivityType;

namespace {

/// The fixture records what the workout side announces to the watch and the widgets, and is the follow-up's
/// notification service and location service: it records what they are asked and answers with `venue`. The step
/// store is put together with the workout side as the app does it.
class DataStoreWorkoutsTest : public ::testing::Test,
                              protected HealthStoreFixture,
                              public WorkoutCompletionNotifications,
                              public VenueLocator
{
public:
    // Answers inside the call: the id is recorded first, then `done` runs, so the follow-up can go
    // on to the start location without waiting for anything outside the test.
    void notifyCompletion(const WorkoutData& w, std::function<void()> done) override
    {
        notified.append(w.id);
        done();
    }
    // The count goes up before the answer, so a test can wait on it or show that no venue was
    // asked for. The answer comes at once and carries no venue unless the test has set one.
    void currentVenue(Answer answer) override
    {
        ++venueRequests;
        answer(venue);
    }

protected:
    void SetUp() override
    {
        // The workout side comes first because the step store is handed a reference to it. The two
        // compose calls need all three objects, and the signals are connected last, so the lists
        // start empty for the test body.
        workouts = std::make_unique<DataStoreWorkouts>(*store, *repository, settings.suite());
        dataStore = std::make_unique<DataStore>(*store, DataStoreServices{*workouts, application, settings.suite()});
        followUp = std::make_unique<NewWorkoutFollowUp>(*repository, *this, *this);
        composeWorkoutStore(*dataStore, *workouts);
        composeWorkoutFollowUp(*dataStore, *followUp);
        QObject::connect(workouts.get(), &DataStoreWorkouts::recentWorkoutsChanged,
                         [this](const QList<WorkoutData>& list) { sentToWatch.append(list); });
        QObject::connect(workouts.get(), &DataStoreWorkouts::widgetTimelinesOutdated,
                         [this](const QString& kind) { reloadedWidgets.append(kind); });
    }
    void TearDown() override
    {
        // Work still queued may call into these objects, so it is drained while they all exist.
        // They then go in the reverse order of their making: the follow-up and the step store
        // before the workout side they were wired to.
        drain();
        followUp.reset();
        dataStore.reset();
        workouts.reset();
    }

    // Runs one import to its end by turning the callback into a return value. An empty result
    // means that the import brought nothing or could not store it. A timeout also returns empty,
    // but the EXPECT below then fails the test, so the two cases can't be confused.
    std::optional<health::Workout> import()
    {
        std::optional<health::Workout> newest;
        bool done = false;
        workouts->fetchWorkouts([&](std::optional<health::Workout> w) {
            newest = std::move(w);
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return newest;
    }

    /// The workout database takes no more workouts (on), as a full disk would have it, or takes them again.
    void refuseInserts(bool on) const
    {
        // A second connection to the same file, waiting up to 5000 ms for a lock held by the
        // repository. The trigger is part of the database schema, so it also stops inserts made
        // over the repository's own connection. Neither statement tolerates a repeat, so calls
        // must alternate between on and off.
        SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READWRITE, 5000);
        db.exec(on ? "CREATE TRIGGER refuse BEFORE INSERT ON workouts BEGIN SELECT RAISE(ABORT, 'full'); END"
                   : "DROP TRIGGER refuse");
    }

    void addWorkout(const health::Workout& w)
    {
        // Writes to the health store alone. The repository has no row for the workout until an
        // import or an explicit save puts it there, which is what lets the tests tell the two
        // apart.
        health::HealthDatabase::WriteBatch batch;
        batch.workouts.push_back(w);
        write(batch);
    }

    // Blocks until the deletion has answered. The optional separates "no answer yet" from an
    // answer that reports a failure. On a timeout the EXPECT fails and a default result is
    // returned, so the caller can carry on.
    WorkoutDeletionResult remove(const WorkoutData& w)
    {
        std::optional<WorkoutDeletionResult> result;
        workouts->deleteWorkout(w, [&](WorkoutDeletionResult r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(WorkoutDeletionResult{});
    }

    // Declared ahead of the objects that are handed its suite, so that it is destroyed after them.
    test::TemporarySettings settings;
    test::ForegroundApplication application;
    std::unique_ptr<DataStoreWorkouts> workouts;
    std::unique_ptr<DataStore> dataStore;
    std::unique_ptr<NewWorkoutFollowUp> followUp;
    // One entry for each announcement, holding the whole list that was sent. The outer size
    // therefore counts announcements and the inner size counts workouts.
    QList<QList<WorkoutData>> sentToWatch;
    QStringList reloadedWidgets;
    QList<QUuid> notified;
    int venueRequests = 0;
    std::optional<VenueLocation> venue;
};

} // namespace

TEST_F(DataStoreWorkoutsTest, FirstImportReadsEveryWorkoutAndTellsTheWatchAndWidgets)
{
    // The dates are not in the order of insertion: 1 May, 3 May, 2 May. The newest workout is thus
    // the second one added, and an import that simply took the first or last row would fail the
    // checks below.
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::walking, utc(2024, 5, 1, 8), 50, 5000));
    addWorkout(workout(uuidNumber(2), WorkoutActivityType::running, utc(2024, 5, 3, 7), 30, 6000));
    addWorkout(workout(uuidNumber(3), WorkoutActivityType::yoga, utc(2024, 5, 2, 18), 40, 0));
    LogCapture log;
    const auto newest = import();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->uuid, uuidNumber(2));
    EXPECT_EQ(repository->count(), 3);
    // Three workouts give one widget reload and one message to the watch: the announcements go out
    // per import, not per workout.
    EXPECT_EQ(reloadedWidgets, QStringList{"WorkoutCalendarWidget"});
    ASSERT_EQ(sentToWatch.size(), 1);
    EXPECT_EQ(sentToWatch[0].size(), 3);
    EXPECT_EQ(sentToWatch[0][0].id, uuidNumber(2));
    EXPECT_EQ(log.linesContaining("[DataStore] Imported 3 workouts from the health store into ").size(), 1);

    // Nothing new: no completion value, nothing told.
    EXPECT_FALSE(import());
    EXPECT_EQ(reloadedWidgets.size(), 1);
}

TEST_F(DataStoreWorkoutsTest, AWorkoutSyncedLateWithAnOlderDateIsStillImported)
{
    // This run covers 07:00 to 07:30 on 10 May and becomes the newest stored workout. An import
    // that asked only for workouts after it would miss the walk of 8 May that is added next.
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 10, 7), 30, 6000));
    ASSERT_TRUE(import());
    // The watch syncs a walk from two days before, and a workout that overlaps the stored one.
    addWorkout(workout(uuidNumber(2), WorkoutActivityType::walking, utc(2024, 5, 8, 9), 45, 4000));
    // Starts at 07:15, in the middle of the stored run. Overlapping in time does not make it a
    // duplicate, since the two have different ids.
    addWorkout(workout(uuidNumber(3), WorkoutActivityType::cycling, utc(2024, 5, 10, 7, 15), 60, 20000));
    const auto newest = import();
    ASSERT_TRUE(newest);
    // The newest of what this import brought: the ride of 10 May at 07:15 comes after the walk of
    // 8 May.
    EXPECT_EQ(newest->uuid, uuidNumber(3));
    EXPECT_TRUE(repository->get(uuidNumber(2)));
    EXPECT_TRUE(repository->get(uuidNumber(3)));
    EXPECT_EQ(repository->count(), 3);
    EXPECT_TRUE(settings.suite().value(DataStoreWorkouts::importAnchorKey()).isValid());
}

TEST_F(DataStoreWorkoutsTest, TheAnchorLivesInTheSuiteItWasHanded)
{
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 10, 7), 30, 6000));
    ASSERT_TRUE(import());
    // Kept for the last check, which shows that the other side's import leaves this anchor exactly
    // as it was.
    const QVariant anchor = settings.suite().value(DataStoreWorkouts::importAnchorKey());
    ASSERT_TRUE(anchor.isValid());

    // Another side on a suite of its own starts from no anchor, reads everything, and keeps its anchor there.
    test::TemporarySettings installed;
    DefaultsSuite* own = DefaultsSuite::named(QStringLiteral("data-store-workouts-anchor"));
    ASSERT_NE(own, nullptr);
    // Shares the health store and the repository with the fixture's side and differs only in its
    // suite. Whatever it does differently must therefore come from the anchor it finds there.
    DataStoreWorkouts other(*store, *repository, *own);
    bool done = false;
    std::optional<health::Workout> newest;
    other.fetchWorkouts([&](std::optional<health::Workout> w) {
        newest = std::move(w);
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    // Lets the work queued behind the completion run before `other` leaves its scope.
    drain();
    ASSERT_TRUE(newest) << "a side without an anchor reads the history again";
    // Workout 1 is already in the repository, yet it is reported as the newest. What counts as
    // brought in depends on the anchor, not on whether the row is new.
    EXPECT_EQ(newest->uuid, uuidNumber(1));
    EXPECT_TRUE(own->value(DataStoreWorkouts::importAnchorKey()).isValid());
    EXPECT_FALSE(installed.suite().value(DataStoreWorkouts::importAnchorKey()).isValid())
        << "nothing goes to the settings suite in force";
    EXPECT_EQ(settings.suite().value(DataStoreWorkouts::importAnchorKey()), anchor);
}

TEST_F(DataStoreWorkoutsTest, ReimportKeepsStoredSamplesAndAFailedWriteKeepsTheAnchor)
{
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 10, 7), 30, 6000));
    ASSERT_TRUE(import());
    // A workout converted from the health store carries no samples. Reading this one again would
    // therefore wipe the stored list if the import replaced the row as a whole.
    const QList<HeartRateSample> samples{{utc(2024, 5, 10, 7, 1), 120}};
    ASSERT_TRUE(repository->updateHeartRateSamples(samples, uuidNumber(1)));
    settings.suite().remove(DataStoreWorkouts::importAnchorKey()); // an older installation without an anchor
    ASSERT_TRUE(import());
    EXPECT_EQ(repository->getHeartRateSamples(uuidNumber(1)), samples);

    // The database refuses the next batch: the anchor stays where it was, so the next import brings it in.
    {
        // The inner scope closes this connection before the import starts. The trigger stays
        // behind in the database file.
        SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READWRITE, 5000);
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON workouts BEGIN SELECT RAISE(ABORT, 'full'); END");
    }
    addWorkout(workout(uuidNumber(2), WorkoutActivityType::walking, utc(2024, 5, 11, 7), 30, 3000));
    LogCapture log;
    // A batch that could not be written completes with no value, just as an import with nothing
    // new does. Callers can't tell the two apart from the completion alone.
    EXPECT_FALSE(import());
    EXPECT_FALSE(repository->get(uuidNumber(2)));
    {
        SQLite::Database db(repository->databasePath().toStdString(), SQLite::OPEN_READWRITE, 5000);
        db.exec("DROP TRIGGER refuse");
    }
    // Nothing was added to the health store since the refusal. Workout 2 can come in here only
    // because the anchor had not moved past it; an anchor saved before the write would have lost
    // it for good.
    EXPECT_TRUE(import());
    EXPECT_TRUE(repository->get(uuidNumber(2)));
}

TEST_F(DataStoreWorkoutsTest, AnImportTheDatabaseRefusesIsToldOnceAndTriedAgainUntilEveryWorkoutIsIn)
{
    // The retry follows this clock, so the test decides when it is due by advancing the time and
    // doesn't have to wait for it.
    auto clock = std::make_shared<FixedClock>(utc(2024, 6, 1, 9));
    Clock::install(clock);
    // An ASSERT that fails returns from the test early. The guard takes the fixed clock out on
    // that path too, so later tests don't run on it.
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 10, 7), 30, 6000));
    // Stored before the database starts to refuse. It is the one row counted during the refusal,
    // and it brings the total to 4 once the three others are in.
    ASSERT_TRUE(import());
    const auto refuse = [&](bool on) { refuseInserts(on); };
    refuse(true);
    for (int i = 2; i <= 4; ++i)
        addWorkout(workout(uuidNumber(i), WorkoutActivityType::walking, utc(2024, 5, 10 + i, 7), 30, 3000));
    // Set up after the first successful import, so both counts begin at zero.
    QSignalSpy told(workouts.get(), &DataStoreWorkouts::workoutsNotStored);
    QSignalSpy imported(workouts.get(), &DataStoreWorkouts::workoutsImported);
    LogCapture log;
    EXPECT_FALSE(import());
    // Three workouts were refused together, but the user-facing message is sent once, for the
    // import as a whole.
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), DataStoreWorkouts::workoutsNotStoredMessage());
    EXPECT_TRUE(workouts->isImportRetryPending());
    // The retry that is refused again says nothing more.
    clock->advance(DataStoreWorkouts::importRetryInterval);
    // The advance above makes the retry due. Waiting for the fetch to end and then draining lets
    // its outcome arrive, so the unchanged count below is not just read too early.
    ASSERT_TRUE(waitUntil([&] { return !workouts->isWorkoutsFetchInProgress(); }));
    drain();
    EXPECT_EQ(told.count(), 1);
    // A refused retry leaves another one pending, so the attempts go on for as long as the
    // database refuses.
    EXPECT_TRUE(workouts->isImportRetryPending());
    EXPECT_EQ(repository->count(), 1);
    // Room again: the next retry brings every workout in, each once, without anyone asking for an import.
    refuse(false);
    clock->advance(DataStoreWorkouts::importRetryInterval);
    // The refused attempts did not emit `workoutsImported`, so the first emission belongs to the
    // retry that succeeds. It reports 3, the number brought in by that retry, while the repository
    // holds 4.
    ASSERT_TRUE(waitUntil([&] { return imported.count() == 1; }));
    EXPECT_EQ(imported.at(0).at(0).toInt(), 3);
    EXPECT_EQ(repository->count(), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(repository->get(uuidNumber(i))) << i;
    EXPECT_FALSE(workouts->isImportRetryPending());
    EXPECT_EQ(told.count(), 1);
    // A later refusal is told again.
    refuse(true);
    // The successful import ended the earlier run of failures. A new refusal counts as a new event
    // and raises the number of messages from 1 to 2, unlike the silent retry above.
    addWorkout(workout(uuidNumber(5), WorkoutActivityType::walking, utc(2024, 5, 20, 7), 30, 3000));
    EXPECT_FALSE(import());
    EXPECT_EQ(told.count(), 2);
    refuse(false);
}

TEST_F(DataStoreWorkoutsTest, AnImportIsOverOnlyOnceItIsToldAndOneAskedForThenRuns)
{
    // Each round gives the thread that finished the import another chance to lag behind the GUI thread.
    constexpr int rounds = 50;
    for (int i = 1; i <= rounds; ++i) {
        SCOPED_TRACE(i);
        // Workout i lies i days after 1 January: round 1 adds 2 January, round 50 adds 20
        // February. The workout just added is the newest in each round, which gives the nested
        // import a known result.
        addWorkout(workout(uuidNumber(i), WorkoutActivityType::walking, utc(2024, 1, 1, 7).addDays(i), 30, 3000));
        bool firstTold = false;
        bool againTold = false;
        // Starts as true, so the check below passes only if the callback really ran and saw the
        // import as finished.
        bool stillRunning = true;
        std::optional<health::Workout> again;
        workouts->fetchWorkouts([&](const std::optional<health::Workout>&) {
            firstTold = true;
            stillRunning = workouts->isWorkoutsFetchInProgress();
            // Asked for the moment the first is told done, as a retry or a view may ask. Without its anchor the
            // import reads every workout again, so one that runs brings the newest.
            settings.suite().remove(DataStoreWorkouts::importAnchorKey());
            // Asked for from inside the first completion. If the first import still counted as
            // running at this point, this call would complete with no value, and the check on
            // `again` would catch it.
            workouts->fetchWorkouts([&](std::optional<health::Workout> w) {
                again = std::move(w);
                againTold = true;
            });
        });
        // The nested import sets the progress state again, so this wait ends only after both
        // imports are through, provided each tells its result before it stops counting as running.
        ASSERT_TRUE(waitUntil([&] { return firstTold && !workouts->isWorkoutsFetchInProgress(); }));
        EXPECT_FALSE(stillRunning) << "an import told done is still under way";
        // No event has run since the check: an import no longer under way has told what it brought.
        ASSERT_TRUE(againTold) << "the import is over before it is told";
        ASSERT_TRUE(again) << "the import asked for at once was dropped as still under way";
        EXPECT_EQ(again->uuid, uuidNumber(i));
    }
    // From the second round on, the nested import reads earlier workouts again. One row for each
    // round shows that reading them again does not add duplicates.
    EXPECT_EQ(repository->count(), rounds);
}

TEST_F(DataStoreWorkoutsTest, ASecondImportWhileOneRunsCompletesAtOnceWithNone)
{
    addWorkout(workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 10, 7), 30, 6000));
    std::optional<health::Workout> first;
    bool firstDone = false;
    bool secondDone = false;
    std::optional<health::Workout> second;
    workouts->fetchWorkouts([&](std::optional<health::Workout> w) {
        first = w;
        firstDone = true;
    });
    // Called before the event loop has had a chance to run, so the first import is still under
    // way. The second one is neither queued nor joined to it: it is answered with no value, and
    // the first alone delivers the workout.
    workouts->fetchWorkouts([&](std::optional<health::Workout> w) {
        second = w;
        secondDone = true;
    });
    ASSERT_TRUE(waitUntil([&] { return firstDone && secondDone; }));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(workouts->isWorkoutsFetchInProgress());
}

TEST_F(DataStoreWorkoutsTest, ConversionFollowsTheHealthStoreTotalsAndMetadata)
{
    using health::Metadata;
    using health::Quantity;
    using health::Unit;
    // The pace is in minutes per kilometre: 50 min over 5 km gives 10, and 120 min over 20 km
    // gives 6. The rows without a pace show when it is withheld: a ride at 1.5 min/km, a distance
    // of 0.9 km, and a duration of 4:59. Snowboarding shows that a workout stored as "Other" still
    // gets one.
    const struct
    {
        const char* name;
        WorkoutActivityType type;
        int minutes;
        // The helper takes whole minutes. These seconds are added to the duration afterwards,
        // which makes 4:59 possible.
        int extraSeconds;
        double metres;
        std::optional<double> pace;
        const char* kind;
    } cases[] = {
        {"5 km walk in 50 min", WorkoutActivityType::walking, 50, 0, 5000, 10.0, "Walking"},
        {"10 km ride in 15 min", WorkoutActivityType::cycling, 15, 0, 10000, std::nullopt, "Cycling"},
        {"0.9 km walk", WorkoutActivityType::walking, 20, 0, 900, std::nullopt, "Walking"},
        {"2 km in 4:59", WorkoutActivityType::running, 4, 59, 2000, std::nullopt, "Running"},
        {"swim", WorkoutActivityType::swimming, 40, 0, 1500, 40.0 / 1.5, "Swimming"},
        {"snowboarding", WorkoutActivityType::snowboarding, 120, 0, 20000, 6.0, "Other"},
        {"hike", WorkoutActivityType::hiking, 120, 0, 8000, 15.0, "Hiking"},
    };
    for (const auto& c : cases) {
        // A fresh id per case, so no manual weather stored under it can slip into the conversion.
        health::Workout w = workout(QUuid::createUuid(), c.type, utc(2024, 5, 1, 8), c.minutes, c.metres);
        w.duration += c.extraSeconds;
        const WorkoutData data = workouts->makeWorkoutData(w, std::nullopt, std::nullopt);
        EXPECT_EQ(data.workoutType, QLatin1String(c.kind)) << c.name;
        EXPECT_DOUBLE_EQ(data.distance, c.metres) << c.name;
        EXPECT_EQ(data.averagePace.has_value(), c.pace.has_value()) << c.name;
        // The line above has compared whether both have a value. This guard keeps a mismatch there
        // from turning into a read of an empty optional.
        if (data.averagePace && c.pace) {
            EXPECT_NEAR(*data.averagePace, *c.pace, 1e-9) << c.name;
        }
        EXPECT_EQ(data.averageHeartRate, 140.0);
        EXPECT_EQ(data.maxHeartRate, 170.0);
        EXPECT_DOUBLE_EQ(data.totalEngery, 240);
        EXPECT_FALSE(data.heartRateSamples);
    }

    health::Workout noBasal = workout(uuidNumber(5), WorkoutActivityType::walking, utc(2024, 5, 1), 30, 3000, {});
    noBasal.metadata.setQuantity(health::MetadataKey::weatherHumidity, Quantity(Unit::percent(), 65));
    // 68 °F is (68 - 32) * 5 / 9 = 20 °C, the value expected below: the record holds Celsius
    // whatever unit the metadata uses.
    noBasal.metadata.setQuantity(health::MetadataKey::weatherTemperature, Quantity(Unit::degreeFahrenheit(), 68));
    noBasal.metadata.setQuantity(health::MetadataKey::elevationAscended, Quantity(Unit::kilocalorie(), 12));
    noBasal.metadata.setBoolean(health::MetadataKey::indoorWorkout, false);
    noBasal.statistics[QuantityType::heartRate].averageQuantity = Quantity(Unit::countPerMinute(), qQNaN());
    WorkoutData data = workouts->makeWorkoutData(noBasal, std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(data.activeEngery, 200);
    // The total stays 0 and is not filled in with the 200 of active energy, although that figure
    // is known.
    EXPECT_EQ(data.totalEngery, 0);
    EXPECT_EQ(data.humidity, 65.0); // percent in, percent stored
    EXPECT_NEAR(*data.temperature, 20.0, 1e-9);
    EXPECT_FALSE(data.elevationGain); // not a length
    EXPECT_EQ(data.isIndoor, false);
    EXPECT_FALSE(data.averageHeartRate); // not a number: no value

    // The arguments win over the metadata, and a manual entry wins over both.
    data = workouts->makeWorkoutData(noBasal, 25.0, 30.0);
    EXPECT_EQ(data.temperature, 25.0);
    EXPECT_EQ(data.humidity, 30.0);
    // Stored under the workout's id, where `makeWorkoutData` looks it up itself. The next call
    // passes the same 25 and 30 as before, and the result still changes to 12 and 88.
    ASSERT_TRUE(repository->setManualWeather({12.0, 88.0, utc(2024, 5, 1)}, noBasal.uuid));
    data = workouts->makeWorkoutData(noBasal, 25.0, 30.0);
    EXPECT_EQ(data.temperature, 12.0);
    EXPECT_EQ(data.humidity, 88.0);
}

TEST_F(DataStoreWorkoutsTest, AFinishedWorkoutIsStoredWithItsWeatherAndLaterItsHeartRate)
{
    const health::Workout w = workout(uuidNumber(7), WorkoutActivityType::running, utc(2024, 5, 1, 7), 30, 5000);
    addWorkout(w);
    health::HealthDatabase::WriteBatch batch;
    // Linked to the workout by its id and placed 60 s after the start, so there is a sample for
    // the later heart rate read to find.
    batch.quantities.push_back(
        quantity(QuantityType::heartRate, w.startDate.addSecs(60), w.startDate.addSecs(60), 130, w.uuid));
    write(batch);
    // Returns the record at once, without the heart rate samples. A humidity that was not handed
    // in stays empty and is not replaced by a zero.
    const WorkoutData record = workouts->saveFinishedWorkout(w, 19.5, std::nullopt);
    EXPECT_EQ(record.temperature, 19.5);
    EXPECT_FALSE(record.humidity);
    // The measured temperature is kept as manual weather, so it also wins over the metadata when
    // the workout is converted again later.
    EXPECT_EQ(repository->getManualWeather(w.uuid)->temperature, 19.5);
    EXPECT_EQ(repository->get(w.uuid)->id, w.uuid);
    // The samples are read from the health store after the save has returned, so the test has to
    // wait for them to reach the repository.
    EXPECT_TRUE(waitUntil([&] { return repository->getHeartRateSamples(w.uuid).has_value(); }));
    EXPECT_EQ(repository->getHeartRateSamples(w.uuid)->first().bpm, 130);
    ASSERT_EQ(sentToWatch.size(), 1);
}

TEST_F(DataStoreWorkoutsTest, DeletionReportsRefusalAndKeepsTheRow)
{
    const health::Workout w = workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 1, 7), 30, 5000);
    addWorkout(w);
    ASSERT_TRUE(import());
    const WorkoutData record = *repository->get(w.uuid);

    QSignalSpy deleted(workouts.get(), &DataStoreWorkouts::workoutDeleted);
    // Sharing is denied while reading stays allowed: the workout can be seen but not deleted,
    // which is the case reported as refused.
    database->setShareStatus({health::ObjectType::workout}, health::AuthorizationStatus::sharingDenied);
    WorkoutDeletionResult result = remove(record);
    EXPECT_EQ(result.outcome, WorkoutDeletionResult::Outcome::healthStoreRefused);
    EXPECT_FALSE(result.failureText.isEmpty());
    EXPECT_TRUE(repository->get(w.uuid));
    // A failed deletion must not look like a change: the version that signals new workout data
    // stays put, and no deletion signal is sent.
    EXPECT_EQ(dataStore->workoutDataVersion(), 0);
    EXPECT_EQ(deleted.count(), 0);

    // Sharing is still denied from the step above. With reading denied as well, the outcome
    // changes from refused to unavailable, and the row stays in both cases.
    database->setReadStatus({health::ObjectType::workout}, health::AuthorizationStatus::sharingDenied);
    result = remove(record);
    EXPECT_EQ(result.outcome, WorkoutDeletionResult::Outcome::healthStoreUnavailable);
    EXPECT_TRUE(repository->get(w.uuid));

    allowEverything();
    result = remove(record);
    EXPECT_TRUE(result.succeeded());
    EXPECT_FALSE(repository->get(w.uuid));
    EXPECT_EQ(database->count(health::ObjectType::workout), 0);
    EXPECT_EQ(dataStore->workoutDataVersion(), 1);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).value<QUuid>(), w.uuid);

    // A workout the health store no longer has goes from the database alone, once.
    ASSERT_TRUE(repository->upsert(record));
    result = remove(record);
    EXPECT_TRUE(result.succeeded());
    EXPECT_FALSE(repository->get(w.uuid));
    EXPECT_EQ(dataStore->workoutDataVersion(), 2);
    EXPECT_EQ(deleted.count(), 2);
}

TEST_F(DataStoreWorkoutsTest, RoutesAttachedOrFoundByTimeRange)
{
    const health::Workout attached = workout(uuidNumber(1), WorkoutActivityType::running, utc(2024, 5, 1, 7), 30, 5000);
    const health::Workout loose = workout(uuidNumber(2), WorkoutActivityType::walking, utc(2024, 5, 2, 7), 30, 3000);
    const health::Workout none = workout(uuidNumber(3), WorkoutActivityType::yoga, utc(2024, 5, 3, 7), 30, 0);
    health::HealthDatabase::WriteBatch batch;
    batch.workouts = {attached, loose, none};
    // Builds a route over the workout's own start and end. Without a link, that time range is the
    // only thing that ties it to the workout.
    const auto route = [](const health::Workout& w, std::optional<QUuid> link, int points) {
        health::HealthDatabase::WriteBatch::Route r;
        r.route.uuid = QUuid::createUuid();
        r.route.startDate = w.startDate;
        r.route.endDate = w.endDate;
        r.route.workoutUuid = link;
        r.route.sourceRevision = watch();
        // The points are 5 s apart, so the last of 1200 lies 5995 s after the start, well past the
        // 30 minutes of the run. All 1200 are expected back: the points are not cut to the
        // workout's time.
        for (int i = 0; i < points; ++i) {
            health::Location l;
            l.latitude = 48.15 + i * 1e-4;
            l.longitude = 11.59;
            l.timestamp = w.startDate.addSecs(i * 5);
            r.locations.push_back(l);
        }
        return r;
    };
    batch.routes = {route(attached, attached.uuid, 1200), route(loose, std::nullopt, 1)};
    write(batch);

    const auto fetch = [&](const QUuid& id) {
        // The outer optional tells whether the callback has run, the inner one is its answer.
        // Without the two levels, "no route" would look like "still waiting".
        std::optional<std::optional<std::vector<health::Location>>> result;
        workouts->fetchRoute(id, [&](std::optional<std::vector<health::Location>> locations) { result = locations; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };
    EXPECT_EQ(fetch(attached.uuid)->size(), 1200u);
    EXPECT_EQ(fetch(loose.uuid)->size(), 1u);
    EXPECT_FALSE(fetch(none.uuid));
    // An id that the health store doesn't know is answered with no route, as the yoga session is,
    // so the callback runs in this case too.
    EXPECT_FALSE(fetch(uuidNumber(99)));
    EXPECT_EQ(DataStoreWorkouts::distanceQuantityType(WorkoutActivityType::swimming),
              QuantityType::distanceWalkingRunning);
}

TEST_F(DataStoreWorkoutsTest, HeartRateSamplesComeFromTheCheapestSource)
{
    const health::Workout w = workout(uuidNumber(1), WorkoutActivityType::cycling, utc(2024, 5, 1, 7), 30, 10000);
    addWorkout(w);
    const auto samplesOf = [&](const WorkoutData& record) {
        std::optional<std::optional<QList<HeartRateSample>>> result;
        workouts->heartRateSamples(record, [&](std::optional<QList<HeartRateSample>> s) { result = s; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };
    WorkoutData record = workouts->makeWorkoutData(w, std::nullopt, std::nullopt);
    // The samples are saved to an existing row, so the record has to be in the repository before
    // the later read can store them.
    ASSERT_TRUE(repository->upsert(record));
    // No samples in the health store: an empty list, and nothing written.
    EXPECT_EQ(samplesOf(record), QList<HeartRateSample>{});
    EXPECT_FALSE(repository->getHeartRateSamples(w.uuid));

    health::HealthDatabase::WriteBatch batch;
    // Written newest first: 103 bpm at 45 s down to 100 bpm at the start. Getting 100 as the first
    // value shows that the result is ordered by time and not by insertion.
    for (int i = 3; i >= 0; --i)
        batch.quantities.push_back(quantity(QuantityType::heartRate, w.startDate.addSecs(i * 15),
                                            w.startDate.addSecs(i * 15), 100 + i, w.uuid));
    batch.quantities.push_back(
        quantity(QuantityType::distanceCycling, w.startDate, w.startDate.addSecs(600), 4000, w.uuid));
    // A second distance of another type, linked to the same ride. Its 9 metres would show up in
    // the result if the type were not chosen by activity.
    batch.quantities.push_back(
        quantity(QuantityType::distanceWalkingRunning, w.startDate, w.startDate.addSecs(600), 9, w.uuid));
    write(batch);
    const auto fromStore = samplesOf(record);
    ASSERT_TRUE(fromStore);
    ASSERT_EQ(fromStore->size(), 4);
    EXPECT_EQ(fromStore->first().bpm, 100); // oldest first
    // Reading from the health store also saves the samples to the repository, so a later request
    // need not go back to the health store.
    EXPECT_EQ(repository->getHeartRateSamples(w.uuid), fromStore);

    record.heartRateSamples = QList<HeartRateSample>{{w.startDate, 99}};
    // The 99 exists only on the record, while the repository has four other samples. The record's
    // own list is therefore asked first.
    EXPECT_EQ(samplesOf(record)->first().bpm, 99);
    record.heartRateSamples = QList<HeartRateSample>{};
    EXPECT_EQ(samplesOf(record), fromStore); // an empty list on the record counts as none

    std::optional<std::optional<QList<DistanceSample>>> distances;
    workouts->distanceSamples(record, [&](std::optional<QList<DistanceSample>> d) { distances = d; });
    ASSERT_TRUE(waitUntil([&] { return distances.has_value(); }));
    ASSERT_TRUE(*distances);
    ASSERT_EQ((*distances)->size(), 1);
    EXPECT_EQ((*distances)->first().meters, 4000); // the cycling distance for a ride

    // The 170 comes from the stored workout. With an empty repository the result is 190, and a
    // stored maximum of 0 is treated like a missing one, so it also gives 190.
    EXPECT_EQ(workouts->maxHeartRateForZones(), 170);
    ASSERT_TRUE(repository->deleteAll());
    EXPECT_EQ(workouts->maxHeartRateForZones(), 190);
    WorkoutData zero = record;
    zero.maxHeartRate = 0;
    ASSERT_TRUE(repository->upsert(zero));
    EXPECT_EQ(workouts->maxHeartRateForZones(), 190);
}

TEST_F(DataStoreWorkoutsTest, FollowUpOncePerJustEndedWorkoutWithStartLocation)
{
    ScopedClock clock(utc(2024, 5, 1, 9));
    WorkoutData ended = test::workout(1, utc(2024, 5, 1, 8, 25), QStringLiteral("Running"));
    // Puts the end at 08:55:01, 299 s before the fixed time. The second half of the test uses 301
    // s, so the two cases sit on either side of a limit near five minutes.
    ended.endDate = utc(2024, 5, 1, 9).addSecs(-299);
    ASSERT_TRUE(repository->upsert(ended));
    // Recorded 300 s before the start, which is still close enough to be used. The next test uses
    // 360 s, which is too early.
    Settings::pendingWorkoutStartLocation().write(WorkoutStartLocation{48.1, 11.5, ended.startDate.addSecs(-300)});
    // Two calls for the same workout, with no wait between them. The second must find it already
    // taken, even though the first follow-up may not have finished.
    dataStore->handleNewWorkout();
    dataStore->handleNewWorkout();
    ASSERT_TRUE(waitUntil([&] { return !notified.isEmpty(); }));
    // The follow-up hops over the GUI thread: the notification's answer, the start location, then the venue.
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    EXPECT_EQ(notified, QList<QUuid>{ended.id});
    EXPECT_EQ(repository->getLocation(ended.id), (WorkoutCoordinate{48.1, 11.5}));
    // A start location that has been used is cleared, so it can't be attached to a later workout
    // as well.
    EXPECT_FALSE(Settings::pendingWorkoutStartLocation().read());
    EXPECT_EQ(venueRequests, 0); // it has a location now

    // Ended 301 s ago, or of kind Other: no follow-up.
    WorkoutData late = test::workout(2, utc(2024, 5, 1, 8, 30), QStringLiteral("Walking"));
    late.endDate = utc(2024, 5, 1, 9).addSecs(-301);
    // Moves the start along with the end, to 08:53:59 and 08:54:59, so the workout keeps a
    // positive length of 60 s.
    late.startDate = late.endDate.addSecs(-60);
    // Removes the first run, so it can't be the workout that the next call picks up.
    ASSERT_TRUE(repository->deleteAll());
    ASSERT_TRUE(repository->upsert(late));
    dataStore->handleNewWorkout();
    WorkoutData other = test::workout(3, utc(2024, 5, 1, 8, 58), QStringLiteral("Other"));
    // Ends exactly at the fixed time, so its age can't rule it out; the kind alone does.
    other.endDate = utc(2024, 5, 1, 9);
    ASSERT_TRUE(repository->upsert(other));
    dataStore->handleNewWorkout();
    ASSERT_TRUE(vexlo::testing::drainMainThread(3)); // a follow-up handed over would have run by now
    EXPECT_EQ(notified.size(), 1);
}

TEST_F(DataStoreWorkoutsTest, VenueIsAttachedOnlyInsideTheWindowAndAPendingPlaceTooEarlyStays)
{
    ScopedClock clock(utc(2024, 5, 1, 9));
    WorkoutData walk = test::workout(4, utc(2024, 5, 1, 8, 30), QStringLiteral("Walking"));
    walk.endDate = utc(2024, 5, 1, 8, 59);
    ASSERT_TRUE(repository->upsert(walk));
    // Recorded at 08:24:00, 360 s before the 08:30 start. Its coordinates are far from those of
    // the venue, so the location that ends up stored shows which source was used.
    const WorkoutStartLocation early{1.0, 2.0, walk.startDate.addSecs(-360)};
    Settings::pendingWorkoutStartLocation().write(early);
    // Stamped 09:01:00, two minutes after the walk ended, which is still accepted as the place of
    // the workout.
    venue = VenueLocation{48.2, 11.6, walk.endDate.addSecs(120)};
    dataStore->handleNewWorkout();
    ASSERT_TRUE(waitUntil([&] { return venueRequests == 1; }));
    ASSERT_TRUE(waitUntil([&] { return repository->getLocation(walk.id).has_value(); }));
    EXPECT_EQ(repository->getLocation(walk.id), (WorkoutCoordinate{48.2, 11.6}));
    // The early place was not used, so it is left pending, whereas a place that is attached gets
    // cleared.
    EXPECT_EQ(Settings::pendingWorkoutStartLocation().read(), early);
}

// Start-up ---------------------------------------------------------------------------------------------------

TEST(DataStoreWorkoutsStartUp, AuthorizationImportsTheSimulatedDevicesWorkoutsOffTheGuiThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("health.sqlite3"));
    QString error;
    // The recent days first, then the older history: older workouts arrive after newer ones were there.
    ASSERT_TRUE(health::seedHistory(path, 90, &error)) << error.toStdString();
    auto store = health::HealthStore::open(path);
    WorkoutRepository repository(dir.filePath(QStringLiteral("group")));
    test::TemporarySettings settings;

    QSet<Qt::HANDLE> writerThreads;
    // Connected without a context object, so the lambda runs directly on the thread that emits the
    // signal. That makes the recorded id the id of the writing thread; a queued connection would
    // report the GUI thread instead.
    const QMetaObject::Connection counting =
        QObject::connect(&repository, &WorkoutRepository::workoutsSaved,
                         [&](const QList<WorkoutData>&) { writerThreads.insert(QThread::currentThreadId()); });
    // The step store's workout side, counting the imports it asks for.
    DataStoreWorkouts workouts(*store, repository, settings.suite());
    struct CountedImports final : StepStoreWorkouts
    {
        explicit CountedImports(DataStoreWorkouts& workouts) : side(workouts) {}
        DataStoreWorkouts& side;
        int imports = 0;
        // Left empty so that the import is the one thing that writes. A write by the migration
        // would put the GUI thread into `writerThreads` and fail the check at the end.
        void migrateRepositoryIfNeeded() override {} // the migration writes on the GUI thread, at once
        void importWorkouts(Done done) override
        {
            // Passes the import on to the real workout side and counts it when it completes,
            // before `done` lets the step store continue. A count above zero thus means a finished
            // import, not one that has merely been asked for.
            side.importWorkouts([this, done] {
                ++imports;
                done();
            });
        }
    } workoutSide{workouts};
    // A reference, not a copy: the wait below has to see the count change.
    const int& imports = workoutSide.imports;
    const ForegroundApplication application;
    DataStore dataStore(*store, {workoutSide, application, settings.suite()});

    LogCapture log;
    dataStore.requestHealthAuthorization();
    ASSERT_TRUE(waitUntil([&] { return imports > 0; }, 20000));
    // Counts straight from the health store file over a connection of its own, which closes when
    // the lambda returns. The expected number therefore doesn't depend on the import under test.
    const qint64 expected = [&] {
        auto db = health::HealthDatabase::open(path);
        return db->count(health::ObjectType::workout);
    }();
    // Without a lower bound, an empty history would satisfy the comparison that follows with 0
    // equal to 0.
    EXPECT_GT(expected, 10);
    EXPECT_EQ(repository.count(), expected);
    // One summary line means that the recent days and the older history came in through a single
    // import.
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("workouts from the health store into ") + repository.databasePath()).size(),
        1);
    EXPECT_FALSE(writerThreads.contains(QThread::currentThreadId()));
    // The import reads each workout's effort on the store's queue, a few hops after it stored the workout, and
    // writes it to the repository: let that finish before the repository goes.
    for (int round = 0; round < 10; ++round) {
        // The empty job returns once the store's queue has worked through what was ahead of it,
        // and the event loop then delivers what those jobs posted. Since one step can start the
        // next on the other side, the pair is repeated.
        store->queue().sync([] {});
        QCoreApplication::processEvents();
    }
    // `writerThreads` is declared after the repository and so is destroyed before it.
    // Disconnecting here makes sure that no later save calls a lambda that refers to a set that is
    // gone.
    QObject::disconnect(counting);
}
