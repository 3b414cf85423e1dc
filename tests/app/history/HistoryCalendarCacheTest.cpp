// The month tables are built on their own queue, only for the months whose inputs changed, and only the newest
// answer is applied.
#include "app/history/HistoryCalendarCache.h"
#include "platform/core/SerialQueue.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace vexlo::history {
namespace {

using test::at;
using test::day;

// The build calls back into this fixture from the queue's thread while the test body runs, so the
// two threads share its members. Each test makes its own cache, sends requests and then runs the
// event loop until the answer has been applied.
class HistoryCalendarCacheTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed. The query lambda holds a bare pointer to
    // the fixture, so a build still going after this point would read freed workouts and counters.
    void TearDown() override
    {
        // The empty job returns only after the jobs queued before it, so their answers are already
        // posted when the main thread is drained on the next line.
        SerialQueue::named(HistoryCalendarCache::queueName()).sync([] {});
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    }

    /// Ten years of days up to 18 June 2025, 3000 steps more each weekday than on Sundays.
    MonthTablesInputs tenYears()
    {
        MonthTablesInputs inputs;
        // Both ends are included, which gives 121 months from June 2015 to June 2025. The last
        // record is Wednesday 18 June 2025 with 7000 steps; the tests below change it through
        // records.last().
        for (QDate d(2015, 6, 19); d <= QDate(2025, 6, 18); d = d.addDays(1))
            inputs.records.append(day(at(d.year(), d.month(), d.day(), 20), d.dayOfWeek() == 7 ? 4000 : 7000));
        inputs.months = availableMonths(inputs.records, at(2025, 6, 18), Calendar::current());
        // The goal equals the total of the days other than Sunday, so those have a progress of
        // exactly 1.0 and a Sunday has 4000 / 7000.
        inputs.stepGoal = 7000;
        inputs.calendar = Calendar::current();
        return inputs;
    }

    HistoryCalendarCache::WorkoutQuery countingQuery()
    {
        return [this](const QDateTime& from, const QDateTime& to) {
            ++queries;
            // The flag sticks: one call on the GUI thread keeps it true, whatever thread later
            // calls come from.
            queryOnGuiThread = queryOnGuiThread || QThread::currentThread() == QCoreApplication::instance()->thread();
            QList<WorkoutData> result;
            // Both ends count, so a query that ends at the first instant of the next month also
            // returns a workout starting at that instant. The table code has to sort that out.
            for (const WorkoutData& workout : workouts)
                if (workout.startDate >= from && workout.startDate <= to)
                    result.append(workout);
            return result;
        };
    }

    // Runs the event loop rather than sleeping, because the answer is delivered through it. Tests
    // also call this after a second request, so isReady() must be false while an answer is
    // outstanding; otherwise they would read the older tables.
    bool waitReady(HistoryCalendarCache& cache)
    {
        return test::processEventsUntil([&] { return cache.isReady(); }, 10000);
    }

    test::PinnedClock clock_{at(2025, 6, 18, 15)};
    // Not atomic, unlike the two members below: change it only when no build is running, as after
    // waitReady().
    QList<WorkoutData> workouts;
    std::atomic<int> queries{0};
    std::atomic<bool> queryOnGuiThread{false};
};

TEST_F(HistoryCalendarCacheTest, TheFirstAnswerHoldsEveryMonthsTablesBuiltOffTheGuiThread)
{
    HistoryCalendarCache cache(countingQuery());
    QSignalSpy changed(&cache, &HistoryCalendarCache::tablesChanged);
    const MonthTablesInputs inputs = tenYears();
    cache.request(inputs);
    EXPECT_FALSE(cache.isReady()) << "the request returns before the tables exist";
    ASSERT_TRUE(waitReady(cache));
    // One signal covers the whole batch, not one per month.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cache.allTables().size(), inputs.months.size());
    EXPECT_EQ(cache.lastRebuiltMonths().size(), inputs.months.size());
    EXPECT_FALSE(queryOnGuiThread);
    EXPECT_EQ(queries, 1) << "one workout query spans the months to build";
    const QDate march(2020, 3, 1);
    EXPECT_EQ(cache.tables(march).dayStepCounts, dayStepCounts(march, inputs.records, Calendar::current()));
    EXPECT_EQ(cache.tables(march).dayProgresses.value(1), 4000.0 / 7000.0); // a Sunday
    EXPECT_EQ(cache.tables(march).dayProgresses.value(2), 1.0);
    // A month that was never requested gives empty tables instead of failing.
    EXPECT_TRUE(cache.tables(QDate(2030, 1, 1)).dayStepCounts.isEmpty());
}

TEST_F(HistoryCalendarCacheTest, ANewTotalForTodayRebuildsOnlyTodaysMonth)
{
    HistoryCalendarCache cache(countingQuery());
    MonthTablesInputs inputs = tenYears();
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    const int queriesBefore = queries;

    // Created after the first answer, so the initial build is not in its count.
    QSignalSpy changed(&cache, &HistoryCalendarCache::tablesChanged);
    // 7000 + 250 gives the 7250 expected for the 18th below.
    inputs.records.last().stepCount += 250; // the live minute's new steps
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_EQ(cache.lastRebuiltMonths(), (QList<QDate>{QDate(2025, 6, 1)}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QList<QDate>>(), (QList<QDate>{QDate(2025, 6, 1)}));
    EXPECT_EQ(cache.tables(QDate(2025, 6, 1)).dayStepCounts.value(18), 7250);
    EXPECT_EQ(queries, queriesBefore + 1) << "only the rebuilt month reads its workouts";

    // The same inputs again rebuild nothing and change nothing.
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_TRUE(cache.lastRebuiltMonths().isEmpty());
    // An answer that rebuilt nothing still sends the signal, with an empty list.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(1).at(0).value<QList<QDate>>().isEmpty());
}

TEST_F(HistoryCalendarCacheTest, ARestDayRebuildsItsMonthAndAGoalChangeOrNewWorkoutsRebuildAll)
{
    HistoryCalendarCache cache(countingQuery());
    MonthTablesInputs inputs = tenYears();
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));

    inputs.restDayKeys.insert(QStringLiteral("2019-08-14"));
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_EQ(cache.lastRebuiltMonths(), (QList<QDate>{QDate(2019, 8, 1)}));
    EXPECT_EQ(cache.tables(QDate(2019, 8, 1)).restDays, (QList<int>{14}));

    // The entry holds from 1 January 2024 on; earlier days keep the step goal of 7000. Sunday 3
    // March 2024 thus reaches 4000 / 4000 = 1.0, while Sunday 3 December 2023 stays at 4000 /
    // 7000.
    inputs.goalLog = {{QStringLiteral("2024-01-01"), 4000}};
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_EQ(cache.lastRebuiltMonths().size(), inputs.months.size());
    EXPECT_EQ(cache.tables(QDate(2024, 3, 1)).dayProgresses.value(3), 1.0);
    EXPECT_EQ(cache.tables(QDate(2023, 12, 1)).dayProgresses.value(3), 4000.0 / 7000.0); // a Sunday, old goal

    WorkoutData run;
    run.id = QUuid::createUuid();
    run.workoutType = QStringLiteral("Running");
    run.startDate = at(2021, 5, 1, 0, 0);
    workouts.append(run);
    const int queriesBefore = queries;
    // The inputs carry no workouts, so this number is what tells the cache that the query would
    // now answer differently.
    inputs.workoutRevision = 1;
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_EQ(queries, queriesBefore + 1);
    EXPECT_EQ(cache.tables(QDate(2021, 5, 1)).workoutDays(), (QList<int>{1}));
    EXPECT_TRUE(cache.tables(QDate(2021, 4, 1)).workoutDays().isEmpty()) << "the 1st at 00:00 is May's only";
}

TEST_F(HistoryCalendarCacheTest, OnlyTheNewestAnswerIsApplied)
{
    HistoryCalendarCache cache(countingQuery());
    QSignalSpy changed(&cache, &HistoryCalendarCache::tablesChanged);
    MonthTablesInputs first = tenYears();
    MonthTablesInputs second = first;
    second.records.last().stepCount = 123;
    // Both answers come back through the event loop, which has not run in between: the first one is stale.
    cache.request(first);
    cache.request(second);
    ASSERT_TRUE(waitReady(cache));
    // Gives a late first answer the chance to arrive, so that the count of one shows it was
    // dropped and not just still waiting.
    EXPECT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cache.tables(QDate(2025, 6, 1)).dayStepCounts.value(18), 123);
}

TEST_F(HistoryCalendarCacheTest, AnAnswerForACacheThatIsGoneIsDropped)
{
    auto cache = std::make_unique<HistoryCalendarCache>(countingQuery());
    cache->request(tenYears());
    // The build may be waiting or running here, so its job cannot rely on the cache object still
    // existing.
    cache.reset();
    SerialQueue::named(HistoryCalendarCache::queueName()).sync([] {});
    EXPECT_TRUE(vexlo::testing::drainMainThread()); // would touch the freed cache if it were not guarded
    // The query ran even though its cache was gone, so the job needs its own hold on the callable.
    EXPECT_EQ(queries, 1);
}

TEST_F(HistoryCalendarCacheTest, AMonthNoLongerAskedForDropsItsTables)
{
    HistoryCalendarCache cache(countingQuery());
    MonthTablesInputs inputs = tenYears();
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    // Removes June 2015 from the request, while its records stay in the inputs.
    inputs.months.removeFirst();
    QSignalSpy changed(&cache, &HistoryCalendarCache::tablesChanged);
    cache.request(inputs);
    ASSERT_TRUE(waitReady(cache));
    EXPECT_FALSE(cache.allTables().contains(QDate(2015, 6, 1)));
    EXPECT_TRUE(cache.lastRebuiltMonths().isEmpty());
    ASSERT_EQ(changed.count(), 1);
    // The dropped month is named in the signal although it does not count as rebuilt, so a
    // listener showing it learns that its tables are gone.
    EXPECT_EQ(changed.at(0).at(0).value<QList<QDate>>(), (QList<QDate>{QDate(2015, 6, 1)}));
}

} // namespace
} // namespace vexlo::history
