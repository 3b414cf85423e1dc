/*
 * Drives the step store against a fake health store, with stored days, goals and preferences kept
 * in the shared settings suite. The fixture resets the settings, a test seeds stored days and then
 * calls makeStore(), since the store reads them while it is built. Answers come back through the
 * event loop and worker threads, so helpers wait for a completion before they return, and a pinned
 * clock moves time by hand. The store's signals are counted in one Counters object per test, so
 * counts add up when a test builds several stores.
 */
#include "app/steps/DataStore.h"

#include "app/settings/Settings.h"
#include "app/steps/RecordCoding.h"
#include "app/steps/StepMessages.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"

#include "DataTestSupport.h"
#include "FakeHealthStore.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <limits>

using namespace vexlo;
using health::QuantityType;
using health::Unit;
using test::at;
using test::day;

namespace {

// Events are processed between checks of `done`, which lets queued signals and completions run. It
// returns false when the time is up, so a caller has to test the result.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    return test::processEventsUntil(done, timeoutMs);
}

// All steps sit in hour 10 and the other 23 entries are 0, so the hours add up to the day's total.
// A past day in this form counts as complete, and loadDay() serves it without a query.
StepDailyRecord dayWithHours(const QDateTime& date, qint64 steps)
{
    StepDailyRecord record = day(date, steps);
    for (int hour = 0; hour < 24; ++hour)
        record.hourlySteps.append({hour, hour == 10 ? steps : 0});
    return record;
}

// Reads the persistent value and not the store's list in memory, so it shows what a save really
// wrote. With nothing stored the variant is invalid.
QVariant storedRecords()
{
    return settingsSuite().persistentValue(QStringLiteral("stepRecords"));
}

// Has to run before makeStore() for the store to start with these days.
void storeRecords(const QList<StepDailyRecord>& records)
{
    settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
}

/// What the store announced and asked, counted.
struct Counters
{
    // Some counters are not named after the signal that raises them: watchUpdates follows
    // todayLoaded, leaderboardUploads follows daysMerged and milestoneNotifications follows
    // halfwayReached. The connections are made in makeStore().
    int widgetReloads = 0;
    int leaderboardUploads = 0; ///< announcements of merged days
    QList<StepDailyRecord> lastAnnounced;
    int watchUpdates = 0;
    int goalNotifications = 0;
    int milestoneNotifications = 0;
    int migrations = 0;
    int workoutFetches = 0;
    int newWorkoutFollowUps = 0;
};

/// What the store asks, counting the workout side's calls; the application is in the background unless a test
/// brings it to the front.
class CountingServices final : public ApplicationActivity, public StepStoreWorkouts
{
public:
    explicit CountingServices(Counters& counters) : counters_(counters) {}

    // The same object is handed over under both interfaces, so it has to outlive the store built
    // with it.
    DataStoreServices services() { return {*this, *this, settingsSuite()}; }

    bool isApplicationActive() const override { return active; }
    void migrateRepositoryIfNeeded() override { ++counters_.migrations; }
    void importWorkouts(StepStoreWorkouts::Done done) override
    {
        ++counters_.workoutFetches;
        // Completes before importWorkouts() returns, so the store's continuation runs inside its
        // own call.
        done();
    }

    // Tests change this while a store is running, to tell the state at the time of a check from
    // the state at delivery.
    bool active = false;

private:
    Counters& counters_;
};

// Owns the fake health store, the counters and the store under test. store_ is declared last and
// so destroyed first, while what it was built with still exists.
class DataStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings suite outlives a single test, so values left by the one before would
        // otherwise be read by the next store.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        // Takes back the override that AuthorizationPaths sets, so that it does not reach the
        // tests that follow.
        health::HealthStore::setHealthDataAvailableForTesting(std::nullopt);
    }

    void TearDown() override
    {
        // The store goes first, then answers still held back are let go and drained. Late
        // completions thus run here and not in the middle of the next test.
        store_.reset();
        health_.release();
        drain();
    }

    /// Runs what the store has handed on, `rounds` times over: the health store's answers, the streak worker
    /// (on the global thread pool) and what they queued on the GUI thread, which may queue more of either.
    void drain(int rounds = 3) { ASSERT_TRUE(test::drainStoreWork(health_, rounds)); }

    // Replaces the store of an earlier call, so references from that call are no longer valid. The
    // new store is constructed before the old one is destroyed; tests that change stored values
    // between stores therefore reset store_ themselves.
    DataStore& makeStore()
    {
        // The connections follow the constructor, so signals sent while the store is being built
        // are not counted.
        store_ = std::make_unique<DataStore>(health_, services_.services());
        QObject::connect(store_.get(), &DataStore::todayLoaded, [this] { ++counters_.watchUpdates; });
        QObject::connect(store_.get(), &DataStore::widgetTimelinesOutdated, [this] { ++counters_.widgetReloads; });
        QObject::connect(store_.get(), &DataStore::goalReached, [this] { ++counters_.goalNotifications; });
        QObject::connect(store_.get(), &DataStore::halfwayReached, [this] { ++counters_.milestoneNotifications; });
        QObject::connect(store_.get(), &DataStore::newWorkoutCheckDue, [this] { ++counters_.newWorkoutFollowUps; });
        QObject::connect(store_.get(), &DataStore::daysMerged, [this](const QList<StepDailyRecord>& records) {
            ++counters_.leaderboardUploads;
            counters_.lastAnnounced = records;
        });
        // The first rebuild and streak count, both started by the constructor, are in before the test looks.
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        EXPECT_TRUE(waitUntil([this] { return !store_->isCacheRebuildPending(); }));
        // No longer pending means that the scheduled rebuild has been started. Its result is in
        // place once cachesRebuilt arrives.
        EXPECT_TRUE(waitUntil([&] { return rebuilt.count() == 1; }));
        drain();
        return *store_;
    }

    StepDailyRecord load(DataStore& store, const QDateTime& date, bool force)
    {
        // Empty until the completion runs, which may be before loadDay() returns, as for a
        // complete past day, or later. If it does not come in time, the failure is recorded and an
        // empty record is returned.
        std::optional<StepDailyRecord> result;
        store.loadDay(date, force, [&](StepDailyRecord record) { result = record; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(StepDailyRecord{});
    }

    // Takes the first day as an instant; the store also has an overload that takes a number of
    // days to go back. An empty `progress` is a valid argument.
    void fetch(DataStore& store, const QDateTime& from, DataStore::Progress progress = {})
    {
        bool done = false;
        store.fetchMissingRecords(from, std::move(progress), [&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }

    test::FakeHealthStore health_;
    Counters counters_;
    CountingServices services_{counters_};
    std::unique_ptr<DataStore> store_;
};

} // namespace

TEST_F(DataStoreTest, FirstStartWithNothingStored)
{
    test::PinnedClock clock(at(2025, 6, 18, 11, 59));
    DataStore& store = makeStore();
    EXPECT_TRUE(store.stepDailyRecords().isEmpty());
    EXPECT_EQ(store.lastMessageHour(), 11);
    // The line is one of several texts for the hour, so the test checks that it belongs to the set
    // and not which one it is.
    EXPECT_TRUE(DataStore::welcomeTexts(11).contains(store.welcomeMessage()));
    const auto log = Settings::goalChangeLog().read();
    ASSERT_EQ(log.size(), 1) << "an empty goal log gets its first entry";
    EXPECT_EQ(log.first().date, QStringLiteral("0001-01-01"));
    EXPECT_EQ(log.first().goal, 10000);
    EXPECT_TRUE(waitUntil([&] { return store.currentStreakCount() == 0; }));
    EXPECT_EQ(counters_.migrations, 1) << "the workout side migrates while the store is built";
}

// The raw log is written to the settings suite and the store cleans it while it is built. Readable
// entries survive in their stored order, and the baseline entry appears only when nothing else is
// left.
TEST_F(DataStoreTest, AGoalLogWithAnUnreadableEntryKeepsItsReadableEntries)
{
    const QString january = QStringLiteral(R"({"date":"2025-01-01","goal":8000})");
    const QString march = QStringLiteral(R"({"date":"2025-03-01","goal":12000})");
    const QString broken = QStringLiteral(R"({"date":"2025-02-01","goal":"many"})");
    // The entry the store writes into a log that is empty after cleaning, carrying the default
    // goal.
    const GoalChangeEntry seed{QStringLiteral("0001-01-01"), 10000};
    struct Case
    {
        const char* name;
        QVariant stored;
        QList<GoalChangeEntry> expected;
    };
    // In the first case three entries are stored and two remain, because "many" is no number. With
    // only the broken entry and "{" nothing remains, so the log becomes the seed alone. The fourth
    // case keeps March before January: cleaning does not sort.
    const Case cases[] = {
        {"one unreadable entry among readable ones",
         QVariantList{january, broken, march},
         {{QStringLiteral("2025-01-01"), 8000}, {QStringLiteral("2025-03-01"), 12000}}},
        {"an element of another type", QVariantList{42, march}, {{QStringLiteral("2025-03-01"), 12000}}},
        {"only unreadable entries", QVariantList{broken, QStringLiteral("{")}, {seed}},
        {"a readable log stays",
         QVariantList{march, january},
         {{QStringLiteral("2025-03-01"), 12000}, {QStringLiteral("2025-01-01"), 8000}}},
        {"no list at all", QStringLiteral("not a list"), {seed}},
        // Entries that read but cannot be trusted: an impossible day, a goal no picker offers.
        {"untrusted entries beside the baseline",
         QVariantList{QStringLiteral(R"({"date":"0001-01-01","goal":10000})"),
                      QStringLiteral(R"({"date":"9999-99-99","goal":-1})"),
                      QStringLiteral(R"({"date":"2025-02-01","goal":999999999999})"), march},
         {seed, {QStringLiteral("2025-03-01"), 12000}}},
        {"only untrusted entries", QVariantList{QStringLiteral(R"({"date":"9999-99-99","goal":-1})")}, {seed}},
    };
    for (const Case& c : cases) {
        settingsSuite().setValue(QStringLiteral("goalChangeLog"), c.stored);
        makeStore();
        EXPECT_EQ(Settings::goalChangeLog().read(), c.expected) << c.name;
        // What cannot be read or trusted is gone from the stored log, not only skipped.
        EXPECT_EQ(settingsSuite().persistentValue(QStringLiteral("goalChangeLog")).toList().size(), c.expected.size())
            << c.name;
        // The old store is gone before the next case overwrites the stored log, so each case is
        // seen by exactly one store.
        store_.reset();
    }
}

TEST_F(DataStoreTest, AStoredGoalOutsideThePickersRangeSeedsTheLogWithTheDefault)
{
    // One value far above the picker's range and two below it. All three read back as 10000, and
    // that goal goes into the new log.
    for (const qint64 stored : {qint64(1000000000000), qint64(500), qint64(-1)}) {
        SCOPED_TRACE(stored);
        // Without this the entry seeded in the round before would still be there, and the store
        // would have no log to seed.
        settingsSuite().remove(QStringLiteral("goalChangeLog"));
        settingsSuite().setValue(QStringLiteral("stepGoal"), stored);
        makeStore();
        EXPECT_EQ(Settings::goalChangeLog().read(), (QList<GoalChangeEntry>{{QStringLiteral("0001-01-01"), 10000}}));
        EXPECT_EQ(Settings::stepGoal().read(), 10000);
        store_.reset();
    }
}

TEST_F(DataStoreTest, WelcomeLineFollowsTheHour)
{
    // Pairs of hours within one part of the day: 5 to 11, 12 to 16, 17 to 20, and 21 to 4, which
    // runs across midnight. The two inequalities below check the edges at noon and at 5.
    const std::pair<int, int> sameParts[] = {{11, 5}, {12, 16}, {17, 20}, {21, 4}, {0, 23}};
    for (const auto& [a, b] : sameParts)
        EXPECT_EQ(DataStore::welcomeTexts(a), DataStore::welcomeTexts(b)) << a << " and " << b;
    EXPECT_NE(DataStore::welcomeTexts(11), DataStore::welcomeTexts(12));
    EXPECT_NE(DataStore::welcomeTexts(4), DataStore::welcomeTexts(5));
    EXPECT_EQ(DataStore::welcomeTexts(12).first(), QStringLiteral("Afternoon boost! ⚡"));
    EXPECT_EQ(DataStore::welcomeTexts(3).size(), 11);

    // One minute before an edge: moving to 5:00 changes both the hour and the set of texts.
    test::PinnedClock clock(at(2025, 6, 18, 4, 59));
    DataStore& store = makeStore();
    EXPECT_TRUE(DataStore::welcomeTexts(4).contains(store.welcomeMessage()));
    QSignalSpy hourSpy(&store, &DataStore::lastMessageHourChanged);
    // The argument is the force flag. Without it a new line is picked only when the hour differs
    // from lastMessageHour().
    store.updateWelcomeMessage(false);
    EXPECT_EQ(hourSpy.count(), 0) << "same hour, no force: unchanged";
    clock.clock().set(at(2025, 6, 18, 5, 0));
    store.updateWelcomeMessage(false);
    EXPECT_EQ(store.lastMessageHour(), 5);
    EXPECT_TRUE(DataStore::welcomeTexts(5).contains(store.welcomeMessage()));
}

TEST_F(DataStoreTest, ObservedFieldsNotifyOnlyOnRealChange)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    QSignalSpy trigger(&store, &DataStore::celebrationTriggerChanged);
    // 0 is already the value, so no signal goes out.
    store.setCelebrationTrigger(0);
    EXPECT_EQ(trigger.count(), 0);
    store.setCelebrationTrigger(3);
    store.setCelebrationTrigger(3);
    EXPECT_EQ(trigger.count(), 1);

    QSignalSpy records(&store, &DataStore::stepDailyRecordsChanged);
    QSignalSpy rebuilt(&store, &DataStore::cachesRebuilt);
    QSignalSpy workItem(&store, &DataStore::cacheRebuildWorkItemChanged);
    // The list is empty already. The signal depends on the contents changing, while the rebuild is
    // scheduled by the assignment itself.
    store.setStepDailyRecords({});
    EXPECT_EQ(records.count(), 0) << "an equal list notifies no one";
    EXPECT_TRUE(store.isCacheRebuildPending()) << "but every assignment schedules the rebuild";
    EXPECT_EQ(workItem.count(), 1) << "work items notify on every assignment";

    // A burst of assignments within half a second: one rebuild, a second after the last.
    const QList<StepDailyRecord> list{day(at(2025, 6, 1), 5000)};
    // Eleven assignments 40 ms apart alternate between one day and none, so each is a real change.
    // The last, at i = 10, sets the one day again, and this is what the cache must show.
    for (int i = 0; i < 11; ++i) {
        store.setStepDailyRecords(i % 2 ? QList<StepDailyRecord>{} : list);
        clock.clock().advance(std::chrono::milliseconds(40));
    }
    EXPECT_EQ(records.count(), 11);
    // The loop has already moved 40 ms past the last assignment, so 959 more make 999. The first
    // assignment is by now 1399 ms old, which shows that each one restarts the one-second wait.
    clock.clock().advance(std::chrono::milliseconds(959));
    EXPECT_TRUE(store.isCacheRebuildPending()) << "999 ms after the last assignment";
    clock.clock().advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(store.isCacheRebuildPending());
    // The pinned clock only starts the rebuild; its result still arrives through the event loop,
    // in real time.
    ASSERT_TRUE(waitUntil([&] { return rebuilt.count() == 1; }, 3000));
    EXPECT_EQ(store.monthlyRecordsCache().value(QStringLiteral("2025-06")).size(), 1);
    // Nothing more is due. Rebuilds finish in order: once one asked for now is in, any other had its turn.
    clock.clock().advance(std::chrono::seconds(2));
    store.rebuildCachesNow();
    ASSERT_TRUE(waitUntil([&] { return rebuilt.count() >= 2; }, 3000));
    EXPECT_EQ(rebuilt.count(), 2);
}

TEST_F(DataStoreTest, SaveNeverReplacesStoredDaysWithAnEmptyList)
{
    // Stored before the store is built, so that there is something an empty save could destroy.
    QList<StepDailyRecord> thirty;
    for (int d = 1; d <= 30; ++d)
        thirty.append(day(at(2025, 5, d), 1000 * d));
    storeRecords(thirty);
    DataStore& store = makeStore();
    ASSERT_EQ(store.stepDailyRecords().size(), 30);
    // The list in memory may become empty, but saveRecords() then writes nothing and sends no
    // widget reload.
    store.setStepDailyRecords({});
    store.saveRecords();
    EXPECT_EQ(counters_.widgetReloads, 0);
    EXPECT_EQ(RecordCoding::decodeStepRecords(storedRecords(), 10000).records.size(), 30);

    // The guard concerns the empty list alone: a list of one day does replace the thirty stored
    // ones.
    store.setStepDailyRecords({day(at(2025, 6, 1), 1)});
    store.saveRecords();
    EXPECT_EQ(counters_.widgetReloads, 1);
    EXPECT_EQ(storedRecords().toList().size(), 1);
}

TEST_F(DataStoreTest, UndecodableStoredDaysAreKeptUntilTheHistoryIsRebuilt)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    const StepDailyRecord good = day(at(2025, 6, 10), 4321);
    // One entry of broken JSON beside one that reads, which is enough for the whole stored value
    // to be protected.
    const QVariantList corrupt{QStringLiteral("{\"id\":"), RecordCoding::encodeStepRecords({good}).first()};
    settingsSuite().setValue(QStringLiteral("stepRecords"), corrupt);

    QStringList lines;
    // The sink refers to the local list, so it is taken out again before the list ends.
    // Log::flush() comes first, so that lines still on their way are counted.
    Log::setSinkForTesting([&](const QString& line) { lines.append(line); });
    DataStore& store = makeStore();
    ASSERT_EQ(store.stepDailyRecords().size(), 1) << "what can be read is shown";
    EXPECT_EQ(store.stepDailyRecords().first(), good);

    // Two routes lead to a save, the load of today and the explicit call. Both have to leave the
    // unreadable value in place.
    load(store, at(2025, 6, 18, 15, 30), false); // today saves at once
    store.saveRecords();
    EXPECT_EQ(storedRecords().toList(), corrupt) << "the stored value stays as it was";
    Log::flush();
    Log::setSinkForTesting({});
    // Logged once, although more than one save was attempted.
    EXPECT_EQ(lines.filter(QStringLiteral("[DataStore] Could not decode the stored step days")).size(), 1);

    health_.addSteps(at(2025, 6, 11, 9), 2500);
    // Fetching from the distant past rebuilds the whole history, and that lifts the protection:
    // from then on a save may overwrite the stored value.
    fetch(store, DataStore::distantPast());
    const auto stored = RecordCoding::decodeStepRecords(storedRecords(), 10000);
    EXPECT_FALSE(stored.undecodable) << "after the rebuild the readable days replace the broken value";
    EXPECT_EQ(stored.records.size(), 2);
}

TEST_F(DataStoreTest, ImpossibleStoredDaysAreDropped)
{
    // The second entry is well-formed JSON with a step count of -4. Unlike broken JSON it does not
    // protect the stored value: it is dropped on reading, and the next save writes the list
    // without it.
    const QVariantList list{RecordCoding::encodeStepRecords({day(at(2025, 6, 10), 100)}).first(),
                            QStringLiteral(R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"stepCount":-4})")};
    settingsSuite().setValue(QStringLiteral("stepRecords"), list);
    DataStore& store = makeStore();
    ASSERT_EQ(store.stepDailyRecords().size(), 1);
    store.saveRecords();
    EXPECT_EQ(storedRecords().toList().size(), 1) << "the impossible day is not written back";
}

TEST_F(DataStoreTest, LoadDayServesCompletePastDaysFromMemory)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    const StepDailyRecord stored = dayWithHours(at(2025, 6, 10, 8), 8000);
    storeRecords({stored});
    DataStore& store = makeStore();
    // Queries sent while the store was built are taken out of the count.
    health_.resetCounts();

    bool calledBeforeReturn = false;
    // Asked for at 20:00 while the record is dated 8:00: the lookup goes by calendar day, not by
    // instant. The completion runs before loadDay() returns.
    store.loadDay(at(2025, 6, 10, 20), false, [&](StepDailyRecord record) {
        calledBeforeReturn = true;
        EXPECT_EQ(record, stored);
    });
    EXPECT_TRUE(calledBeforeReturn);
    EXPECT_EQ(health_.executedQueries(), 0);

    health_.addSteps(at(2025, 6, 10, 9), 8200);
    // Force skips the record in memory. Loading a single day costs five queries, a number that
    // later tests multiply.
    const StepDailyRecord forced = load(store, at(2025, 6, 10, 20), true);
    EXPECT_EQ(health_.executedQueries(), 5);
    EXPECT_EQ(forced.id, stored.id) << "replaced in place";
    EXPECT_EQ(forced.stepCount, 8200);
    // The stored record keeps its id and its 8:00 date, although the load asked for 20:00.
    EXPECT_EQ(forced.date, stored.date);
    ASSERT_EQ(store.stepDailyRecords().size(), 1);
}

TEST_F(DataStoreTest, LoadDayQueriesIncompleteDaysAndMergesDuplicates)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    // June 12 is incomplete because it has 0 steps. June 11 is there twice, with 300 and 500 steps
    // and no hours.
    storeRecords({day(at(2025, 6, 12, 9), 0), day(at(2025, 6, 11, 7), 300), day(at(2025, 6, 11, 19), 500)});
    DataStore& store = makeStore();
    health_.addSteps(at(2025, 6, 12, 10), 1200);
    health_.addSteps(at(2025, 6, 11, 10), 900);
    health_.add(QuantityType::distanceWalkingRunning, Unit::meter(), at(2025, 6, 11, 10), 700);
    // Only the energy query fails. The load goes on and takes 0 for it, whereas a failed step
    // query leaves the day untouched, as FailedStepQueryLeavesTheStoredDay shows.
    health_.failType(QuantityType::activeEnergyBurned);

    health_.resetCounts();
    EXPECT_EQ(load(store, at(2025, 6, 12), false).stepCount, 1200) << "a stored day with 0 steps is queried";
    EXPECT_EQ(health_.executedQueries(), 5);

    const StepDailyRecord merged = load(store, at(2025, 6, 11), false);
    // The health store's 900 replaces both stored values; 300 and 500 are not added up.
    EXPECT_EQ(merged.stepCount, 900);
    // Samples are given in metres and the record holds kilometres: 700 m become 0.7.
    EXPECT_DOUBLE_EQ(merged.distance, 0.7);
    EXPECT_EQ(merged.calories, 0) << "a failed energy query reads as 0";
    int onThatDay = 0;
    for (const StepDailyRecord& record : store.stepDailyRecords())
        onThatDay += DayCalendar::current().dayOf(record.date) == QDate(2025, 6, 11);
    EXPECT_EQ(onThatDay, 1) << "two records on one day become one";

    health_.addSteps(at(2025, 6, 14, 15), 3000);
    const StepDailyRecord first = load(store, at(2025, 6, 14, 15, 30), false);
    // A day loaded for the first time is dated with the requested instant. A day found by a range
    // fetch is dated at the start of the day instead.
    EXPECT_EQ(first.date, at(2025, 6, 14, 15, 30)) << "a new record keeps the instant asked for";
    // Asking for a day without an entry builds a new record on each call, so such ids cannot serve
    // to recognise the day.
    EXPECT_NE(store.record(at(2025, 6, 1)).id, store.record(at(2025, 6, 1)).id) << "a fresh empty record each time";
    EXPECT_EQ(store.record(at(2025, 6, 1)).messageKey, EncouragingMessageKey::empty);
}

TEST_F(DataStoreTest, FailedStepQueryLeavesTheStoredDay)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    const StepDailyRecord stored = day(at(2025, 6, 10, 8), 0);
    storeRecords({stored});
    DataStore& store = makeStore();
    // Failing starts after the store is built, so the forced load is the first to meet it.
    health_.failType(QuantityType::stepCount);
    // The completion still runs, with the stored record, so a caller is not left waiting by a
    // failed query.
    EXPECT_EQ(load(store, at(2025, 6, 10), true), stored);
    EXPECT_EQ(store.stepDailyRecords(), QList<StepDailyRecord>{stored});
}

TEST_F(DataStoreTest, TodayIsAlwaysQueriedAndUpdatesTheManagers)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    // With steps and all its hours this record would be served from memory if it were a past day.
    // As today it is queried without force, and the lower count of 4999 replaces 12000.
    storeRecords({dayWithHours(at(2025, 6, 18, 8), 12000)});
    DataStore& store = makeStore();
    health_.addSteps(at(2025, 6, 18, 9), 4999);
    health_.resetCounts();
    EXPECT_EQ(load(store, at(2025, 6, 18, 16), false).stepCount, 4999);
    EXPECT_EQ(health_.executedQueries(), 5);
    EXPECT_EQ(counters_.watchUpdates, 1);
    EXPECT_GE(counters_.widgetReloads, 1) << "saved at once";
    // The merged days are announced after the load has completed, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return counters_.leaderboardUploads == 1; }));
    EXPECT_EQ(counters_.lastAnnounced, store.stepDailyRecords()) << "the whole list, today's load in it";
    EXPECT_EQ(RecordCoding::decodeStepRecords(storedRecords(), 10000).records.first().stepCount, 4999);
}

TEST_F(DataStoreTest, DaylightSavingDaysGiveEveryHourAndTheRightTotal)
{
    // The zone is pinned before the store and the calendar are made, so that both work with
    // Berlin's clock changes.
    test::PinnedZone berlin("Europe/Berlin");
    // Early November, so both days with a clock change are in the past.
    test::PinnedClock clock(at(2025, 11, 3, 12));
    DataStore& store = makeStore();
    struct Case
    {
        QDate day;
        int hours;
    };
    // Clocks go forward on March 30, leaving 23 hours, and back on October 26, giving 25.
    for (const Case& c : {Case{{2025, 3, 30}, 23}, Case{{2025, 10, 26}, 25}}) {
        const DayCalendar calendar = DayCalendar::current();
        // 100 steps in every hour of the local day, and one at 23:59 local.
        qint64 expected = 0;
        // Steps by 3600 elapsed seconds and not by wall-clock hour, so the loop runs 23 or 25
        // times. The totals become 2301 and 2501 with the single late step.
        for (QDateTime t = calendar.startOfDay(c.day); t < calendar.startOfDay(c.day.addDays(1)); t = t.addSecs(3600)) {
            health_.addSteps(t.addSecs(600), 100);
            expected += 100;
        }
        // Half a minute before midnight: a day wrongly taken as 24 hours would, on the 25-hour
        // day, end before this step.
        health_.addSteps(QDateTime(c.day, QTime(23, 59, 30), calendar.zone()), 1);
        ++expected;
        const StepDailyRecord record = load(store, QDateTime(c.day, QTime(12, 0), calendar.zone()), true);
        EXPECT_EQ(record.hourlySteps.size(), c.hours) << c.day.toString().toStdString();
        qint64 hourly = 0;
        for (const HourlyStepData& hour : record.hourlySteps)
            hourly += hour.steps;
        EXPECT_EQ(record.stepCount, expected);
        EXPECT_EQ(hourly, expected) << "the hours add up to the day";
        // Whatever the number of entries, the last is labelled 23, so the label is the local hour
        // and not a running index.
        EXPECT_EQ(record.hourlySteps.last().hour, 23);
        EXPECT_EQ(store.storedHourlySteps(QDateTime(c.day, QTime(1, 0), calendar.zone())), record.hourlySteps);
    }
    // The fall-back day repeats hour 2; the spring-forward day skips it.
    const auto fallBack = store.storedHourlySteps(at(2025, 10, 26, 12));
    // Entries are found by position: on the long day positions 2 and 3 both carry hour 2, and on
    // the short day position 2 carries hour 3.
    EXPECT_EQ(fallBack[2].hour, 2);
    EXPECT_EQ(fallBack[3].hour, 2);
    const auto springForward = store.storedHourlySteps(at(2025, 3, 30, 12));
    EXPECT_EQ(springForward[2].hour, 3);
}

TEST_F(DataStoreTest, MissingDayFetchWritesNewAndChangedPastDays)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    const StepDailyRecord changed = dayWithHours(at(2025, 6, 10), 5000);
    // Stored with 100 steps while the health store has 7000. The range fetch must not touch it, or
    // the check on records[0] fails.
    const StepDailyRecord today = day(at(2025, 6, 18, 8), 100);
    storeRecords({today, changed});
    DataStore& store = makeStore();
    health_.addSteps(at(2025, 6, 10, 9), 5200);
    health_.addSteps(at(2025, 6, 18, 9), 7000);
    health_.addSteps(at(2025, 6, 8, 9), 3000);
    health_.add(QuantityType::flightsClimbed, Unit::count(), at(2025, 6, 8, 9), 4);
    // Distance without steps does not create a day, which is why three records are expected and
    // not four.
    health_.add(QuantityType::distanceWalkingRunning, Unit::meter(), at(2025, 6, 9, 9), 1200); // no steps that day

    QList<std::pair<int, int>> progress;
    // June 5 to June 18, both included, are the 14 days that progress counts against.
    fetch(store, at(2025, 6, 5), [&](int done, int total) { progress.append({done, total}); });
    const QList<StepDailyRecord>& records = store.stepDailyRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], today) << "today is left to the day load";
    EXPECT_EQ(records[1].id, changed.id);
    EXPECT_EQ(records[1].stepCount, 5200);
    // A changed day keeps its id, its stored hours and its message key; the range fetch puts in
    // the new total of 5200.
    EXPECT_EQ(records[1].hourlySteps, changed.hourlySteps);
    EXPECT_EQ(records[1].messageKey, changed.messageKey) << "5000 and 5200 share a milestone band";
    EXPECT_EQ(records[2].date, DayCalendar::current().startOfDay(QDate(2025, 6, 8)));
    EXPECT_EQ(records[2].flightsClimbed, 4);
    EXPECT_NE(records[2].messageKey, EncouragingMessageKey::empty);
    // Two days are written, June 8 and June 10, so the first of them stands for half of the 14,
    // which is 7. The end is reported once more after the last day.
    const QList<std::pair<int, int>> expected{{0, 14}, {7, 14}, {14, 14}, {14, 14}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(waitUntil([&] { return counters_.leaderboardUploads == 1; }));
    EXPECT_EQ(counters_.lastAnnounced, records);

    // Nothing new: widgets reload, nothing is saved, no progress.
    progress.clear();
    const int reloads = counters_.widgetReloads;
    // The stored value is removed so that a save would give itself away by writing it back.
    settingsSuite().remove(QStringLiteral("stepRecords"));
    fetch(store, at(2025, 6, 5), [&](int done, int total) { progress.append({done, total}); });
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(counters_.widgetReloads, reloads + 1);
    EXPECT_FALSE(storedRecords().isValid());
}

TEST_F(DataStoreTest, ProgressOfThreeDaysOutOfFourteen)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    for (int d : {6, 9, 12})
        health_.addSteps(at(2025, 6, d, 9), 1000);
    QList<std::pair<int, int>> progress;
    bool done = false;
    // The number is how many days to go back: 13 days before June 18 is June 5, the same start as
    // in the calls below.
    store.fetchMissingRecords(13, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.stepDailyRecords().size(), 3);
    fetch(store, at(2025, 6, 5), [&](int a, int b) { progress.append({a, b}); });
    EXPECT_TRUE(progress.isEmpty()) << "the days are there now";
    // Emptying the list makes the three days missing again, so the next fetch has something to
    // report.
    store.setStepDailyRecords({});
    fetch(store, at(2025, 6, 5), [&](int a, int b) { progress.append({a, b}); });
    // A third of 14, rounded down, is 4. No report comes at two thirds, and the end appears twice,
    // as with two days.
    const QList<std::pair<int, int>> expected{{0, 14}, {4, 14}, {14, 14}, {14, 14}};
    EXPECT_EQ(progress, expected);
}

TEST_F(DataStoreTest, FetchesArrivingWhileOneRunsAreCoalesced)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    // Outside the 14 days of the first two calls and inside the 400 of the third, so this day
    // appears only if the widest request is honoured.
    health_.addSteps(at(2024, 6, 1, 9), 1000);
    // Answers are held back, so the first fetch is still running when the other calls arrive.
    health_.hold();
    QStringList order;
    store.fetchMissingRecords(14, [&] { order.append(QStringLiteral("first")); });
    EXPECT_TRUE(store.isFetchingMissingRecords());
    store.fetchMissingRecords(14, [&] { order.append(QStringLiteral("second")); });
    store.fetchMissingRecords(400, [&] { order.append(QStringLiteral("third")); });
    EXPECT_EQ(store.pendingFetchMissingCompletionCount(), 2);
    // Of the waiting requests the earliest start is kept: 400 days before June 18, 2025 is May 14,
    // 2024.
    EXPECT_EQ(store.pendingFetchMissingStartDate(), DayCalendar::current().startOfDay(QDate(2024, 5, 14)));
    // The first fetch has sent its queries already, so the count from here covers what follows it.
    health_.resetCounts();
    health_.release();
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    // Completions run in the order of the calls, and the two that waited share a single follow-up.
    EXPECT_EQ(order, (QStringList{"first", "second", "third"}));
    EXPECT_EQ(health_.executedQueries(), 4) << "one follow-up fetch of four queries";
    EXPECT_EQ(store.stepDailyRecords().size(), 1) << "the follow-up reached back 400 days";
    EXPECT_FALSE(store.isFetchingMissingRecords());

    // A later start than the running fetch's: no follow-up, the completion runs at the end.
    health_.hold();
    order.clear();
    store.fetchMissingRecords(30, [&] { order.append(QStringLiteral("running")); });
    // Three days back lies within the thirty being fetched, so the running fetch already answers
    // this call.
    store.fetchMissingRecords(3, [&] { order.append(QStringLiteral("later start")); });
    health_.resetCounts();
    health_.release();
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"running", "later start"}));
    EXPECT_EQ(health_.executedQueries(), 0) << "no follow-up fetch";
}

TEST_F(DataStoreTest, DayRefreshPublishesAndCelebratesTheCrossingOnce)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    int celebrations = 0;
    // Runs once for a refresh that takes the shown steps from below the goal to the goal or above.
    store.setOnProgressCompleted([&] { ++celebrations; });
    health_.addSteps(at(2025, 6, 18, 9), 9990);
    bool done = false;
    store.refreshSteps(at(2025, 6, 18, 15, 30), [&] { done = true; });
    // The flag is up as soon as the call returns, before any answer has come.
    EXPECT_TRUE(store.isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(store.isRefreshing());
    EXPECT_EQ(store.stepCount(), 9990);
    EXPECT_DOUBLE_EQ(store.stepProgress(), 0.999);
    EXPECT_FALSE(store.message().isEmpty());

    // 9990 and 20 make 10010, so this refresh is the one that crosses 10000.
    health_.addSteps(at(2025, 6, 18, 10), 20);
    done = false;
    store.refreshSteps(at(2025, 6, 18, 15, 30), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.stepCount(), 10010);
    // The celebration comes one second after the crossing, on the pinned clock: not yet at 999 ms,
    // and due with one more.
    clock.clock().advance(std::chrono::milliseconds(999));
    EXPECT_EQ(celebrations, 0) << "a second later";
    clock.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(celebrations, 1);

    done = false;
    store.refreshSteps(at(2025, 6, 18, 15, 30), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Twice the delay, so a second celebration would have shown itself by now.
    clock.clock().advance(std::chrono::seconds(2));
    EXPECT_EQ(celebrations, 1) << "already at the goal: no second celebration";
}

TEST_F(DataStoreTest, WeekRefreshSumsTheDaysUpToToday)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30)); // a Wednesday
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    DataStore& store = makeStore();
    // Monday gets 1000 steps and Sunday 7000. The samples from Thursday on lie after the pinned
    // today, and the sum has to leave them out.
    for (int d = 16; d <= 22; ++d)
        health_.addSteps(at(2025, 6, d, 9), 1000 * (d - 15));
    health_.resetCounts();
    bool done = false;
    store.refreshSteps(at(2025, 6, 17), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.stepCount(), 1000 + 2000 + 3000) << "Monday to Wednesday only";
    // Three days of five queries; days still to come are not queried.
    EXPECT_EQ(health_.executedQueries(), 15);
    EXPECT_EQ(store.flightsClimbed(), 0) << "the week leaves the flights of the last day refresh";
    // The goal side also counts just the days so far: three times 10000, and 6000 of 30000 is 0.2.
    EXPECT_DOUBLE_EQ(store.stepProgress(), 6000.0 / 30000.0);
    EXPECT_EQ(store.weeklyMessages().value(at(2025, 6, 16, 0)), store.message()) << "kept under the week's start";

    // The same date keeps its line, and so does another instant of the same week.
    const QString line = store.message();
    done = false;
    store.refreshSteps(at(2025, 6, 17), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.message(), line);
    done = false;
    // Friday is still to come but belongs to the week that started on June 16, so the stored line
    // is found under the same key.
    store.refreshSteps(at(2025, 6, 20, 7, 45), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.message(), line);
    EXPECT_EQ(store.weeklyMessages().size(), 1);
}

TEST_F(DataStoreTest, PeriodMessagesAreKeptOncePerWeekAndMonth)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    struct Case
    {
        const char* weekStartsOn;
        QDateTime first, second, otherWeek, weekKey;
    };
    // Each case holds the first instant of a week, its last minute and the first instant of the
    // next week, so an error of a single day at either edge shows.
    const Case cases[] = {
        {"Monday", at(2025, 6, 16, 0, 0), at(2025, 6, 22, 23, 59), at(2025, 6, 23, 0, 0), at(2025, 6, 16, 0, 0)},
        {"Sunday", at(2025, 6, 15, 0, 0), at(2025, 6, 21, 23, 59), at(2025, 6, 22, 0, 0), at(2025, 6, 15, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekStartsOn);
        Settings::weekStartsOn().write(QString::fromLatin1(c.weekStartsOn));
        store.refreshTodayMessage(); // clears both maps
        ASSERT_TRUE(store.weeklyMessages().isEmpty());
        // Created after the maps were cleared, so the clearing is not counted.
        QSignalSpy changed(&store, &DataStore::weeklyMessagesChanged);
        // The key is the start of the week that holds the instant, by the weekday chosen in the
        // settings.
        EXPECT_EQ(store.weeklyMessageKey(c.second), c.weekKey);
        // Steps of different bands: the second instant must find the first one's text, not pick a new one.
        const QString text = store.weeklyMessage(c.first, 1000);
        EXPECT_EQ(store.weeklyMessage(c.second, 90000), text);
        EXPECT_EQ(store.weeklyMessages().size(), 1);
        EXPECT_EQ(store.weeklyMessages().firstKey(), c.weekKey);
        EXPECT_EQ(changed.count(), 1) << "a found entry changes nothing";
        store.weeklyMessage(c.otherWeek, 1000);
        EXPECT_EQ(store.weeklyMessages().size(), 2) << "the next week has its own entry";
    }

    // The same holds for a month: June 1 and the last minute of June 30 share an entry even with
    // very different steps, and July 1 opens a new one.
    const QString june = store.monthlyMessage(at(2025, 6, 1, 0, 0), 1000);
    EXPECT_EQ(store.monthlyMessage(at(2025, 6, 30, 23, 59), 900000), june);
    EXPECT_EQ(store.monthlyMessages().size(), 1);
    EXPECT_EQ(store.monthlyMessages().firstKey(), at(2025, 6, 1, 0, 0));
    EXPECT_EQ(store.monthlyMessageKey(at(2025, 7, 1, 0, 0)), at(2025, 7, 1, 0, 0));
    store.monthlyMessage(at(2025, 7, 1, 0, 0), 1000);
    EXPECT_EQ(store.monthlyMessages().size(), 2);
}

TEST_F(DataStoreTest, RunningWeekIsPaddedForTheChartButNotForSums)
{
    test::PinnedClock clock(at(2025, 6, 19, 18)); // Thursday, the fourth day of a week from Monday
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    // June 15 is the Sunday before the running week. Its 99999 steps would stand out at once if it
    // were counted in.
    storeRecords({day(at(2025, 6, 18), 4001), day(at(2025, 6, 17), 5000), day(at(2025, 6, 16), 3000),
                  day(at(2025, 6, 15), 99999)});
    DataStore& store = makeStore();
    const QList<StepDailyRecord> chart = store.weekRecords(at(2025, 6, 19));
    // Seven bars from Monday to Sunday, of which three have stored days; the rest are placeholders
    // of 0.
    ASSERT_EQ(chart.size(), 7);
    EXPECT_EQ(chart[3].stepCount, 0) << "today, without a record, is a zero bar";
    // The stored form leaves the placeholders out, so a sum or an average over it counts three
    // days and not seven.
    const QList<StepDailyRecord> stored = store.storedWeekRecords(at(2025, 6, 19));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].stepCount, 3000) << "oldest first";
    EXPECT_EQ(stored[2].stepCount, 4001);
    EXPECT_EQ(store.storedWeekRecords(at(2025, 6, 10)).size(), 1) << "the week before holds its Sunday only";
}

TEST_F(DataStoreTest, WeekRefreshSumsSaturateNearTheLimit)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // The limit is 2^63 - 1, so two of these already reach one beyond it.
    constexpr qint64 quarter = qint64(1) << 62; // three of them overflow, and wrap round to a negative sum
    struct Case
    {
        const char* name;
        qint64 stepsPerDay;
        qint64 goal;
        qint64 weekSteps;
        double progress;
    };
    // In the first case the week's sum stops at the limit, and progress is that limit over three
    // days' goals of 10000. In the second three days of 2000 give 6000 of 30000.
    const Case cases[] = {
        {"steps of 2^62 a day", quarter, 10000, most, static_cast<double>(most) / 30000.0},
        // No stored goal can be that large: the log and the setting keep to the pickers' goals, so the week counts
        // against the default goal.
        {"goals of 2^62 a day are not taken", 2000, quarter, 6000, 6000.0 / 30000.0},
    };
    for (const Case& c : cases) {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset(); // the days stored by the case before
        // The samples of the case before lie on the same days and would be added to this case's
        // steps.
        health_.clearSamples();
        test::PinnedClock clock(at(2025, 6, 18, 15, 30)); // a Wednesday
        Settings::weekStartsOn().write(QStringLiteral("Monday"));
        Settings::calendarViewMode().write(CalendarViewMode::weekly);
        // The oversized goal is written to both the setting and the log, so neither way of reading
        // a goal can bring it in.
        Settings::stepGoal().write(c.goal);
        Settings::goalChangeLog().write({{QStringLiteral("0001-01-01"), c.goal}});
        DataStore& store = makeStore();
        for (int d = 16; d <= 18; ++d)
            health_.addSteps(at(2025, 6, d, 9), static_cast<double>(c.stepsPerDay));
        bool done = false;
        store.refreshSteps(at(2025, 6, 17), [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; })) << c.name;
        EXPECT_EQ(store.stepCount(), c.weekSteps) << c.name;
        EXPECT_DOUBLE_EQ(store.stepProgress(), c.progress) << c.name;
        store_.reset();
    }
}

TEST_F(DataStoreTest, ChartRecordsLoadAPeriodOnce)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    health_.resetCounts();
    // A single day is no chart period: the call sends no query and leaves the key unset.
    store.refreshChartRecords(CalendarViewMode::daily, at(2025, 6, 10));
    EXPECT_EQ(health_.executedQueries(), 0);
    EXPECT_FALSE(store.lastChartRecordsRefreshKey().has_value());
    store.refreshChartRecords(CalendarViewMode::weekly, at(2025, 6, 10));
    // The key names the period by the start of its week. June 12 falls into the week of June 8 as
    // well, so the next call finds its key already set and sends nothing.
    EXPECT_EQ(store.lastChartRecordsRefreshKey(), QStringLiteral("week-2025-06-08"));
    store.refreshChartRecords(CalendarViewMode::weekly, at(2025, 6, 12));
    EXPECT_EQ(health_.executedQueries(), 35) << "seven days of five queries, once";
    store.refreshChartRecords(CalendarViewMode::monthly, at(2025, 6, 12));
    EXPECT_EQ(store.lastChartRecordsRefreshKey(), QStringLiteral("month-2025-06"));
    // June 1 to 18 are 18 days of five queries, 90 on top of the 35. Days already queried for the
    // week are queried again.
    EXPECT_EQ(health_.executedQueries(), 35 + 18 * 5) << "June up to today";
    drain(); // the loads finish while the store is there
}

TEST_F(DataStoreTest, AuthorizationPaths)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    health_.addSteps(at(2025, 6, 1, 9), 4000);

    // Stands for a device without health data. It is set before the store is built and replaced by
    // true for the paths that follow.
    health::HealthStore::setHealthDataAvailableForTesting(false);
    {
        DataStore& store = makeStore();
        std::optional<bool> answer;
        store.requestHealthAuthorization([&](bool granted) { answer = granted; });
        // The answer is read without waiting: the completion has run before the call returns.
        EXPECT_EQ(answer, false) << "at once, without health data";
        EXPECT_EQ(health_.authorizationRequests, 0);
    }
    health::HealthStore::setHealthDataAvailableForTesting(true);

    // Already settled: the quiet start, no syncing flag.
    health_.requestStatus = health::AuthorizationRequestStatus::unnecessary;
    DataStore& quiet = makeStore();
    QSignalSpy syncing(&quiet, &DataStore::isSyncingChanged);
    // Atomic so that the completion may come from another thread. -1 stands for no answer yet, 0
    // for refused and 1 for granted.
    std::atomic<int> answer{-1};
    quiet.requestHealthAuthorization([&](bool granted) { answer = granted; });
    // The second background delivery is taken as the end of the start-up: the checks below read
    // the answer, the history and the workout count without waiting.
    ASSERT_TRUE(waitUntil([&] { return health_.backgroundDeliveries == 2; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(syncing.count(), 0);
    EXPECT_EQ(health_.authorizationRequests, 0);
    EXPECT_EQ(quiet.stepDailyRecords().size(), 1) << "the history was fetched";
    EXPECT_EQ(counters_.workoutFetches, 1);

    // Asked and granted: the first sync.
    health_.requestStatus = health::AuthorizationRequestStatus::shouldRequest;
    // The store before this one left the count at 2, which would satisfy the check below without
    // any new delivery.
    health_.backgroundDeliveries = 0;
    DataStore& first = makeStore();
    QSignalSpy syncingFirst(&first, &DataStore::isSyncingChanged);
    answer = -1;
    first.requestHealthAuthorization([&](bool granted) { answer = granted; });
    ASSERT_TRUE(waitUntil([&] { return first.isSyncCompleted(); }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(syncingFirst.count(), 2) << "on, then off";
    EXPECT_FALSE(first.isSyncing());
    EXPECT_EQ(health_.backgroundDeliveries, 2);

    // Asked and refused.
    health_.grantsAuthorization = false;
    DataStore& refused = makeStore();
    answer = -1;
    refused.requestHealthAuthorization([&](bool granted) { answer = granted; });
    ASSERT_TRUE(waitUntil([&] { return answer != -1; }));
    EXPECT_EQ(answer, 0);
    // Gives a sync that should not have started the time to show itself before the flags are read.
    drain();
    EXPECT_FALSE(refused.isSyncing());
    EXPECT_FALSE(refused.isSyncCompleted());
}

TEST_F(DataStoreTest, StepObserverRefreshesRecentDaysAndTheShownDay)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    store.enableStepUpdates();
    store.enableWorkoutUpdates();
    // Observers are registered some time after the enabling calls, and firing before that would
    // reach none.
    ASSERT_TRUE(waitUntil([&] {
        return health_.observerCount(health::ObjectType::stepCount) == 1 &&
               health_.observerCount(health::ObjectType::workout) == 1;
    }));

    health_.addSteps(at(2025, 6, 18, 9), 6000);
    health_.addSteps(at(2025, 6, 12, 9), 2000);
    bool done = false;
    // The return value is the number of observers reached. The completion passed in runs when the
    // store has finished its work on the change, so waiting for it is enough.
    ASSERT_EQ(health_.fireObservers(health::ObjectType::stepCount, [&] { done = true; }), 1);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.stepCount(), 6000) << "looking at today: today refreshed";
    EXPECT_EQ(store.stepDailyRecords().size(), 2) << "the last 14 days fetched";

    // Looking at an earlier day: today is loaded with force, then the shown day is refreshed.
    done = false;
    bool shown = false;
    // Makes June 12 the shown day, which the next change has to respect.
    store.refreshSteps(at(2025, 6, 12, 12), [&] { shown = true; });
    ASSERT_TRUE(waitUntil([&] { return shown; }));
    health_.addSteps(at(2025, 6, 18, 10), 500);
    health_.fireObservers(health::ObjectType::stepCount, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Today's record takes in the new 500 steps while the displayed count stays with June 12 and
    // its 2000.
    EXPECT_EQ(store.record(at(2025, 6, 18)).stepCount, 6500);
    EXPECT_EQ(store.stepCount(), 2000);

    bool workoutDone = false;
    health_.fireObservers(health::ObjectType::workout, [&] { workoutDone = true; });
    ASSERT_TRUE(waitUntil([&] { return workoutDone; }));
    // A workout change leads to a single request for a check, however the step side is doing.
    EXPECT_EQ(counters_.newWorkoutFollowUps, 1);
}

TEST_F(DataStoreTest, TodaysStepsAreAnnouncedWithTheGoalAndTheApplicationStateOfTheirCheck)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    // Above the goal of 10000, so the first load of today has a goal to announce.
    health_.addSteps(at(2025, 6, 18, 9), 10200);
    health_.addSteps(at(2025, 6, 17, 9), 3000);
    QSignalSpy loaded(&store, &DataStore::todayStepsLoaded);
    QSignalSpy reached(&store, &DataStore::goalReached);
    QSignalSpy refreshed(&store, &DataStore::todayStepsRefreshed);

    // In the front while today is checked, behind it by the time the goal reaches the listeners.
    services_.active = true;
    bool done = false;
    // The order is part of the contract: todayStepsLoaded comes before the completion and
    // goalReached after it. The application state is switched in between, so the last argument of
    // goalReached tells which moment it was read at.
    store.loadDay(at(2025, 6, 18, 16), false, [&](const StepDailyRecord&) {
        EXPECT_EQ(loaded.count(), 1) << "told before the load completes";
        EXPECT_EQ(reached.count(), 0) << "the goal follows after the call";
        services_.active = false;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done && reached.count() == 1; }));
    EXPECT_EQ(loaded.at(0).at(0).value<qint64>(), 10200);
    EXPECT_EQ(reached.at(0).at(0).value<qint64>(), 10200);
    EXPECT_EQ(reached.at(0).at(1).value<qint64>(), 10000);
    EXPECT_TRUE(reached.at(0).at(2).toBool()) << "the state of the check, not of the delivery";

    // Another day is neither loaded nor refreshed as today.
    load(store, at(2025, 6, 17, 12), true);
    bool shown = false;
    store.refreshSteps(at(2025, 6, 17, 12), [&] { shown = true; });
    ASSERT_TRUE(waitUntil([&] { return shown; }));
    // The signals would be sent late, so pending work has to run before their absence proves
    // anything.
    drain();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(refreshed.count(), 0);

    // Today shown: its steps against the goal, after the refresh has completed.
    shown = false;
    // todayStepsRefreshed, too, waits until the completion has run, and carries the steps and the
    // goal they are measured against.
    store.refreshSteps(at(2025, 6, 18, 16), [&] {
        EXPECT_EQ(refreshed.count(), 0);
        shown = true;
    });
    ASSERT_TRUE(waitUntil([&] { return shown && refreshed.count() == 1; }));
    EXPECT_EQ(refreshed.at(0).at(0).value<qint64>(), 10200);
    EXPECT_EQ(refreshed.at(0).at(1).value<qint64>(), 10000);
    EXPECT_EQ(reached.count(), 1) << "the same day's goal once";
}

TEST_F(DataStoreTest, StepChangesReachOlderDaysWrittenSinceTheWholeHistoryWasRead)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    health_.addSteps(at(2025, 6, 17, 9), 1000);
    // Reading the whole history sets the point from which older changes are followed.
    fetch(store, DataStore::distantPast());
    ASSERT_EQ(store.stepDailyRecords().size(), 1);

    // Written after the fetch, before the observer runs: the observer's start catches up.
    health_.addSteps(at(2025, 2, 1, 9), 2000);
    store.enableStepUpdates();
    ASSERT_TRUE(waitUntil([&] { return store.record(at(2025, 2, 1)).stepCount == 2000; }));

    // A change months back, as a device filling its history in the background writes it.
    health_.addSteps(at(2024, 9, 3, 9), 3000);
    health_.addSteps(at(2024, 11, 20, 9), 4000);
    bool done = false;
    ASSERT_EQ(health_.fireObservers(health::ObjectType::stepCount, [&] { done = true; }), 1);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.record(at(2024, 9, 3)).stepCount, 3000);
    EXPECT_EQ(store.record(at(2024, 11, 20)).stepCount, 4000);
    // June 17, February 1 and the two days of 2024.
    EXPECT_EQ(store.stepDailyRecords().size(), 4);

    // Nothing older written since: the next change fetches only the recent days.
    health_.addSteps(at(2025, 6, 18, 10), 500);
    // Clears the noted query starts as well as the count, so that the earliest start below belongs
    // to this change.
    health_.resetCounts();
    done = false;
    health_.fireObservers(health::ObjectType::stepCount, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.record(at(2025, 6, 18)).stepCount, 500);
    // June 4 is 14 days before June 18: with nothing older changed, the fetch does not go further
    // back.
    EXPECT_EQ(health_.earliestCollectionStart(), DayCalendar::current().startOfDay(QDate(2025, 6, 4)));
}

TEST_F(DataStoreTest, GoalAndMilestoneNotificationsOncePerDay)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    // The expected numbers are running totals after the step, not what the step itself adds.
    struct Step
    {
        qint64 steps;
        int goal;
        int milestone;
    };
    // The milestone is half the goal, so 4999 is one short and 5000 meets it. The goal follows at
    // 10000, and 12000 adds neither of them again.
    const Step steps[] = {{4999, 0, 0}, {5000, 0, 1}, {10000, 1, 1}, {12000, 1, 1}};
    for (const Step& s : steps) {
        store.checkGoalNotification(s.steps, false);
        store.checkMilestoneNotification(s.steps, false);
        ASSERT_TRUE(vexlo::testing::drainMainThread()); // announced on the GUI thread, after the call
        EXPECT_EQ(counters_.goalNotifications, s.goal) << s.steps;
        EXPECT_EQ(counters_.milestoneNotifications, s.milestone) << s.steps;
    }
    EXPECT_TRUE(store.hasSentGoalNotificationToday());

    // A new day starts with both flags clear, and the listeners hear that it did.
    QSignalSpy reset(&store, &DataStore::goalNotificationsReset);
    clock.clock().set(at(2025, 6, 19, 9));
    // Nothing has been checked on the new day yet: the flag reads false merely because the date
    // has moved on.
    EXPECT_FALSE(store.hasSentGoalNotificationToday());
    store.checkGoalNotification(12000, false);
    // 12000 is past the halfway mark too, but with the goal already announced on this day the
    // milestone stays silent.
    store.checkMilestoneNotification(12000, false);
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(counters_.goalNotifications, 2) << "a first load above the goal posts only the goal";
    EXPECT_EQ(counters_.milestoneNotifications, 1);
    // Two checks ran on the new day, and the change of day was announced once.
    EXPECT_EQ(reset.count(), 1);

    // On a rest day the milestone can come, the goal cannot.
    clock.clock().set(at(2025, 6, 20, 9));
    Settings::restDays().write({QStringLiteral("2025-06-20")});
    store.checkGoalNotification(12000, false);
    // Half the goal is 5000, so 6000 brings the milestone, while the 12000 of the line before
    // brought no goal.
    store.checkMilestoneNotification(6000, false);
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(counters_.goalNotifications, 2);
    EXPECT_EQ(counters_.milestoneNotifications, 2);

    const int resets = reset.count();
    store.resetDailyNotificationState();
    EXPECT_EQ(reset.count(), resets + 1);
    EXPECT_FALSE(store.hasSentMilestoneNotificationToday());
    // The explicit reset also forgets the date of the last check, so the store looks as if no
    // check had been made.
    EXPECT_FALSE(store.goalNotificationLastCheckDate().has_value());
}

TEST_F(DataStoreTest, TodayMessageAndStreakFollowAGoalChange)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    storeRecords({day(at(2025, 6, 18, 8), 12000), day(at(2025, 6, 17, 8), 12000), day(at(2025, 6, 16, 8), 12000)});
    DataStore& store = makeStore();
    // Three days of 12000 against the goal of 10000. The count is made in the background, hence
    // the wait.
    ASSERT_TRUE(waitUntil([&] { return store.currentStreakCount() == 3; }));

    Settings::stepGoal().write(20000);
    // The log's one entry covers all stored days, so the new goal also applies to the past ones:
    // 12000 is below 20000 on all three, and the streak falls to 0.
    Settings::goalChangeLog().write({{QStringLiteral("0001-01-01"), 20000}});
    // Raised by hand so that the refresh has a flag to clear: under the new goal, today's
    // announcement may come again.
    store.setHasSentGoalNotificationToday(true);
    store.refreshTodayMessage();
    const StepDailyRecord today = store.stepDailyRecords().first();
    // The ordinals 34 to 58 are the keys of one band; 12000 of 20000 is 60 percent.
    EXPECT_GE(EncouragingMessages::ordinal(today.messageKey), 34);
    EXPECT_LE(EncouragingMessages::ordinal(today.messageKey), 58) << "12000 of 20000 is band C";
    EXPECT_EQ(store.message(), today.messageText());
    EXPECT_FALSE(store.hasSentGoalNotificationToday());
    EXPECT_TRUE(waitUntil([&] { return store.currentStreakCount() == 0; }));
}

TEST_F(DataStoreTest, RefreshTodayMessageWithoutARecordStillClearsLines)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    DataStore& store = makeStore();
    bool done = false;
    // Shows a month and thereby stores its line, so there is an entry to clear although today has
    // no record.
    store.refreshSteps(at(2025, 6, 10), [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store.monthlyMessages().size(), 1);
    QSignalSpy monthly(&store, &DataStore::monthlyMessagesChanged);
    store.refreshTodayMessage();
    EXPECT_TRUE(store.monthlyMessages().isEmpty());
    EXPECT_EQ(monthly.count(), 1);
}

TEST_F(DataStoreTest, MessageSelectorsAndBands)
{
    DataStore& store = makeStore();
    // A band is named by its lower bound: 9999 falls to 7000 and 19999 to 15000, while 10000 opens
    // its own band. Negative steps count as 0, and above 20000 there is no further band.
    const std::pair<qint64, qint64> bands[] = {{-5, 0},        {2999, 0},      {3000, 3000},  {9999, 7000},
                                               {10000, 10000}, {19999, 15000}, {25000, 20000}};
    for (const auto& [steps, band] : bands)
        EXPECT_EQ(DataStore::milestoneBand(steps), band) << steps;
    // The key is picked from a range, so one draw proves little; fifty must all stay within 74 to
    // 86.
    for (int i = 0; i < 50; ++i) {
        const int ordinal = EncouragingMessages::ordinal(store.dailyMessageKey(10000));
        EXPECT_GE(ordinal, 74);
        EXPECT_LE(ordinal, 86);
    }
    // The five texts for a week that just meets its goal: 70000 steps are seven days of 10000.
    QStringList weeklyE;
    for (int k = 120; k <= 124; ++k)
        weeklyE.append(
            EncouragingMessages::localizedText(EncouragingMessages::fromOrdinal(k), std::nullopt, 0, std::nullopt));
    EXPECT_TRUE(weeklyE.contains(store.weeklyMessageText(70000)));

    // A daily goal of 2^62 makes period goals beyond the limit: they stop at it, so steps at the limit meet
    // them exactly (the band of 100%, no extra steps) instead of facing a goal wrapped round to a negative one.
    // (The stored setting never reads so high: it keeps to the goal picker's range.)
    const qint64 hugeGoal = qint64(1) << 62;
    QStringList monthlyE;
    for (int k = 150; k <= 154; ++k)
        monthlyE.append(
            EncouragingMessages::localizedText(EncouragingMessages::fromOrdinal(k), std::nullopt, 0, std::nullopt));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(weeklyE.contains(StepMessages::weeklyText(std::numeric_limits<qint64>::max(), hugeGoal)));
        EXPECT_TRUE(monthlyE.contains(StepMessages::monthlyText(std::numeric_limits<qint64>::max(), hugeGoal, 30)));
    }
    // Written past the typed setting, straight into the suite, so the range check happens on
    // reading.
    settingsSuite().setValue(QStringLiteral("stepGoal"), hugeGoal);
    EXPECT_EQ(Settings::stepGoal().read(), 10000);
}

TEST_F(DataStoreTest, QueriesThroughTheStore)
{
    test::PinnedClock clock(at(2025, 6, 17, 12)); // a Tuesday
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    // Today, yesterday, one day in an earlier week of June and two days in one week of May, chosen
    // so that the averages below can be worked out by hand.
    storeRecords({day(at(2025, 6, 17), 5000), day(at(2025, 6, 16), 3000), day(at(2025, 6, 2), 1),
                  day(at(2025, 5, 20), 2), day(at(2025, 5, 19), 4)});
    DataStore& store = makeStore();
    EXPECT_EQ(store.weekRecords(at(2025, 6, 17)).size(), 7);
    EXPECT_EQ(store.weekRecords(at(2025, 6, 17))[1].stepCount, 5000);
    // The week from June 2 to June 8 holds the single day with 1 step.
    EXPECT_EQ(store.weekRecords(at(2025, 6, 3)).size(), 1) << "a past week from the cache, without placeholders";
    EXPECT_EQ(store.monthRecords(at(2025, 5, 1)).size(), 2);
    EXPECT_EQ(store.monthRecords(at(2025, 5, 1)).first().stepCount, 4) << "oldest first";
    // Today's 5000 are left out because the day is not over. The other four lie within the window,
    // May 19 being 29 days back, and 3007 / 4 gives 751 in whole numbers.
    EXPECT_EQ(store.averageDailySteps(AverageBaselineWindow::thirtyDays), (3000 + 1 + 2 + 4) / 4);
    // Averaged over past weeks that have data: the week of June 2 has 1 step and the week of May
    // 19 has 2 + 4 = 6, so 7 / 2 gives 3. The running week is left out.
    EXPECT_EQ(store.averageWeeklySteps(AverageBaselineWindow::oneYear), (1 + 6) / 2);
    // May is the one finished month with data, which is not enough for an average, so the result
    // is none and not May's own sum.
    EXPECT_EQ(store.averageMonthlySteps(AverageBaselineWindow::allTime), std::nullopt) << "one past month only";
    EXPECT_EQ(store.records(AverageBaselineWindow::allTime).size(), 5);
    EXPECT_EQ(store.monthKey(at(2025, 6, 17)), QStringLiteral("2025-06"));
    // June 22 is a Sunday, the last day of the week that began on Monday, June 16.
    EXPECT_EQ(store.weekKey(at(2025, 6, 22)), QStringLiteral("2025-06-16"));

    // Set after `count` in the completion, so once it reads true the value may be read here, even
    // if the answer came on another thread.
    std::atomic<bool> answered{false};
    std::optional<qint64> count = 7;
    health_.addSteps(at(2025, 6, 17, 9), 321);
    store.fetchStepCount(at(2025, 6, 17, 0), at(2025, 6, 17, 23), [&](std::optional<qint64> c) {
        count = c;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    EXPECT_EQ(count, 321);
    answered = false;
    store.fetchStepCount(at(2025, 6, 1, 0), at(2025, 6, 1, 23), [&](std::optional<qint64> c) {
        count = c;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    // `count` still held 321 from the first call, so an empty value proves that the completion
    // assigned it. No samples is told apart from a count of 0.
    EXPECT_EQ(count, std::nullopt) << "no samples: none";
}

TEST_F(DataStoreTest, ARefetchReplacesTheDaysOnlyOnceTheHealthStoreAnswered)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    health_.addSteps(at(2025, 6, 10, 9), 4000);
    health_.addSteps(at(2025, 6, 12, 9), 6000);
    bool done = false;
    store.fetchMissingRecords(13, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(store.stepDailyRecords().size(), 2);

    // The health store fails: the days already stored stay.
    health_.failType(QuantityType::stepCount);
    done = false;
    std::optional<bool> answered;
    store.refetchAllRecords([&](bool a) {
        answered = a;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The completion runs on failure too, with false, so a caller has to look at the argument
    // before taking the days as renewed.
    EXPECT_EQ(answered, false) << "the caller hears that the health store did not answer";
    EXPECT_EQ(store.stepDailyRecords().size(), 2) << "a failed fetch loses no day";
    // The persistent value has to survive as well, or the days would be gone at the next start.
    EXPECT_TRUE(storedRecords().isValid());
}

TEST_F(DataStoreTest, AnAnsweredRefetchReplacesTheDaysInOneStep)
{
    test::PinnedClock clock(at(2025, 6, 18, 15, 30));
    DataStore& store = makeStore();
    // A day the health store knows nothing of. A range fetch would leave it, but a full refetch
    // has to remove it.
    store.setStepDailyRecords({test::day(at(2025, 6, 1, 21), 1234)});
    health_.addSteps(at(2025, 6, 12, 9), 6000);
    // Watches from after the assignment above, so that the count covers the refetch alone.
    QSignalSpy changed(&store, &DataStore::stepDailyRecordsChanged);
    bool done = false;
    std::optional<bool> answered;
    store.refetchAllRecords([&](bool a) {
        answered = a;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(answered, true);
    ASSERT_EQ(store.stepDailyRecords().size(), 1) << "the health store's days replace the stored ones";
    EXPECT_EQ(store.stepDailyRecords().first().stepCount, 6000);
    // Clearing the list first and filling it afterwards would count two changes and show listeners
    // an empty history for a moment.
    EXPECT_EQ(changed.count(), 1) << "one change, never an empty list between";
}
