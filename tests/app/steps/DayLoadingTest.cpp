/*
 * Checks how stored step records and freshly loaded totals are combined, with every input passed
 * in as an argument, so the tests need no health store or event loop. The first test covers
 * reading: whether a stored record is good enough to be used instead of a load. The other two
 * cover writing: `apply` takes the list of records, a day's totals and a newly picked message key,
 * and returns the new list together with the record it produced. They also fix when the old
 * message key survives that merge.
 */
#include "app/steps/DayLoading.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using test::at;
using test::day;

namespace {

// Puts all the steps in hour 10. A record of 0 steps still gets an hourly entry, so the "no steps"
// case below can only be refused because of its step count.
StepDailyRecord withHours(StepDailyRecord record)
{
    record.hourlySteps = {{10, record.stepCount}};
    return record;
}

} // namespace

TEST(DayLoading, OnlyACompletePastDayIsServedFromTheStoredDays)
{
    // The current moment is an argument, which keeps the "today" case independent of the real
    // clock.
    const QDateTime now = at(2025, 6, 18, 15, 30);
    const StepDailyRecord complete = withHours(day(at(2025, 6, 10, 8), 8000));
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        QDateTime date;
        bool served;
    };
    // Records are matched by day and not by instant: the one stored at 08:00 is served for a
    // request at 22:00. In the case about the first record, a 07:00 record without hours hides the
    // complete one behind it in the list, so nothing is served.
    const Case cases[] = {
        {"a past day with steps and hours", {complete}, at(2025, 6, 10, 22), true},
        {"today", {withHours(day(at(2025, 6, 18, 8), 8000))}, at(2025, 6, 18, 9), false},
        {"no steps", {withHours(day(at(2025, 6, 10, 8), 0))}, at(2025, 6, 10), false},
        {"no hours", {day(at(2025, 6, 10, 8), 8000)}, at(2025, 6, 10), false},
        {"the first record of the day decides", {day(at(2025, 6, 10, 7), 10), complete}, at(2025, 6, 10), false},
        {"not stored", {complete}, at(2025, 6, 11), false},
    };
    for (const Case& c : cases) {
        const auto stored = DayLoading::completeStoredDay(c.records, c.date, now, DayCalendar::current());
        EXPECT_EQ(stored.has_value(), c.served) << c.name;
        // Both conditions are needed: an empty optional must not be dereferenced, and a day served
        // against expectation has already failed above.
        if (stored && c.served) {
            EXPECT_EQ(*stored, complete) << c.name;
        }
    }
}

TEST(DayLoading, ALoadedDayReplacesEveryRecordOfItsDay)
{
    const DayCalendar calendar = DayCalendar::current();
    // Two records share 11 June, with different step counts, so the assertions can tell which of
    // them the merge started from.
    StepDailyRecord first = day(at(2025, 6, 11, 7), 5000);
    first.messageKey = EncouragingMessageKey::dailyHalfwayToGoal;
    const StepDailyRecord second = day(at(2025, 6, 11, 19), 9000);
    const StepDailyRecord other = day(at(2025, 6, 12, 8), 100);
    DayTotals totals;
    totals.steps = 5200;
    totals.distance = 3.5;
    totals.energy = 120;
    totals.flights = 4;
    totals.hours = {{9, 5200}};

    // A goal that keeps the first record's line in its progress band.
    constexpr qint64 goal = 12000;
    // Of the two records for 11 June, `second` comes first in this list, so its id and date
    // survive although `first` is earlier in the day. Against the goal of 12000, its 9000 steps
    // are 0.75 and the loaded 5200 are 0.43, which lie in different bands.
    const auto applied = DayLoading::apply({other, second, first}, at(2025, 6, 11, 12), totals,
                                           EncouragingMessageKey::dailyOnTrack, goal, calendar);
    // Stops the test here if the size is wrong, because the lines below index the list.
    ASSERT_EQ(applied.records.size(), 2);
    EXPECT_EQ(applied.records[0], other);
    EXPECT_EQ(applied.records[1], applied.loaded);
    EXPECT_EQ(applied.loaded.id, second.id) << "the first stored record of the day in list order";
    EXPECT_EQ(applied.loaded.date, second.date);
    EXPECT_EQ(applied.loaded.stepCount, 5200);
    EXPECT_DOUBLE_EQ(applied.loaded.distance, 3.5);
    EXPECT_DOUBLE_EQ(applied.loaded.calories, 120);
    EXPECT_EQ(applied.loaded.flightsClimbed, 4);
    EXPECT_EQ(applied.loaded.hourlySteps, totals.hours);
    EXPECT_EQ(applied.loaded.messageKey, EncouragingMessageKey::dailyOnTrack) << "9000 and 5200: another band";

    // With `first` alone in the list, its own key is the one weighed: 5000 of 12000 is 0.42 and
    // 5200 is 0.43, both between 0.25 and 0.5.
    const auto sameBand =
        DayLoading::apply({first}, at(2025, 6, 11, 12), totals, EncouragingMessageKey::dailyOnTrack, goal, calendar);
    EXPECT_EQ(sameBand.loaded.messageKey, EncouragingMessageKey::dailyHalfwayToGoal) << "5000 and 5200: one band";

    // No record exists for 14 June, so one is created and placed ahead of 12 June.
    const auto fresh = DayLoading::apply({other}, at(2025, 6, 14, 15, 30), totals, EncouragingMessageKey::dailyOnTrack,
                                         goal, calendar);
    ASSERT_EQ(fresh.records.size(), 2);
    EXPECT_EQ(fresh.records[0], fresh.loaded) << "newest first";
    EXPECT_EQ(fresh.loaded.date, at(2025, 6, 14, 15, 30)) << "a new record keeps the instant asked for";
    EXPECT_EQ(fresh.loaded.messageKey, EncouragingMessageKey::dailyOnTrack);
}

TEST(DayLoading, AStoredLineGivesWayOnceItNoLongerFitsTheDaysProgress)
{
    const DayCalendar calendar = DayCalendar::current();
    constexpr qint64 goal = 8000;
    // Stands for the newly picked line. It shows up in a result only where the stored one was
    // dropped.
    const auto picked = EncouragingMessageKey::dailyGoalCrushed;
    using Key = EncouragingMessageKey;
    struct Case
    {
        const char* name;
        Key stored;
        qint64 before;
        qint64 after;
        Key kept;
        QString text;
    };
    const QString goalText = QLocale().toString(goal);
    // With a goal of 8000, going from 7500 to 7900 keeps the line but counts its number again,
    // 8000 - 7900 = 100. Passing the goal at 8200 drops it, since no steps are left to name. An
    // empty key stays empty even then: the picked line replaces a line but never fills a gap.
    const Case cases[] = {
        {"steps left, the goal passed within one milestone band", Key::dailyOnlyStepsLeft, 7500, 8200, picked,
         QStringLiteral("Goal crushed! %1 conquered! 🎯").arg(goalText)},
        {"steps left, still short of the goal", Key::dailyOnlyStepsLeft, 7500, 7900, Key::dailyOnlyStepsLeft,
         QStringLiteral("Only 100 steps left! 💯")},
        {"a line of its band, a few steps on", Key::dailyFinalPush, 7500, 7600, Key::dailyFinalPush,
         QStringLiteral("Final push to your goal! 👑")},
        {"another milestone band", Key::dailyFinalPush, 6900, 9100, picked,
         QStringLiteral("Goal crushed! %1 conquered! 🎯").arg(goalText)},
        {"a day without a line", Key::empty, 7500, 8200, Key::empty, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepDailyRecord stored = day(at(2025, 6, 11, 7), c.before);
        stored.messageKey = c.stored;
        DayTotals totals;
        totals.steps = c.after;
        const auto applied = DayLoading::apply({stored}, at(2025, 6, 11, 12), totals, picked, goal, calendar);
        EXPECT_EQ(applied.loaded.messageKey, c.kept);
        EXPECT_EQ(applied.loaded.messageText(goal), c.text);
    }
}
