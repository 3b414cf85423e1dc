#include "app/steps/YearlyGoalProgress.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

const QTimeZone utc = QTimeZone::utc();

QDateTime on(int year, int month, int day, int hour = 12, const QTimeZone& zone = utc)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), zone);
}

StepDailyRecord record(const QDateTime& date, qint64 steps)
{
    StepDailyRecord r = StepDailyRecord::make(date);
    r.stepCount = steps;
    return r;
}

struct Case
{
    const char* name;
    QList<StepDailyRecord> records;
    qint64 goal;
    QDateTime now;
    YearlyGoalProgress expected;
};

} // namespace

TEST(YearlyGoalProgress, Cases)
{
    const DayCalendar calendar(utc);
    const Case cases[] = {
        {"day 100 of a common year, ahead of pace",
         {record(on(2025, 1, 10), 700000), record(on(2025, 3, 2), 500000)},
         3650000,
         on(2025, 4, 10),
         {2025, 3650000, 1200000, 0.328767, 1000000, 0.273973, true, 20, 9246, 4380000, 12000, false, std::nullopt}},
        {"1 January of a leap year without steps",
         {},
         1000,
         on(2024, 1, 1, 8),
         {2024, 1000, 0, 0, 2, 1.0 / 366, false, -1, 3, 0, 0, false, std::nullopt}},
        {"goal 0 counts as 1 and the first day with steps reaches it",
         {record(on(2025, 2, 3), 5), record(on(2025, 2, 2), 0)},
         0,
         on(2025, 2, 10),
         {2025, 0, 5, 5, 0, 41.0 / 365, true, 1825, 0, 44, 0, true, on(2025, 2, 3)}},
        {"a negative goal counts as 1 too",
         {record(on(2025, 2, 3), 5)},
         -50,
         on(2025, 2, 10),
         {2025, -50, 5, 5, 0, 41.0 / 365, true, 1825, 0, 44, 0, true, on(2025, 2, 3)}},
        {"days of the previous December and the next year are ignored",
         {record(on(2024, 12, 31, 23), 90000), record(on(2025, 1, 2), 1000), record(on(2026, 1, 1, 0), 70000)},
         365000,
         on(2025, 1, 3),
         {2025, 365000, 1000, 1000.0 / 365000, 3000, 3.0 / 365, false, -2, 1006, 121666, 333, false, std::nullopt}},
        {"records out of order: the reached date is the day that crossed the goal",
         {record(on(2025, 3, 20), 6000), record(on(2025, 1, 5), 3000), record(on(2025, 2, 11), 4000)},
         7000,
         on(2025, 3, 21),
         {2025, 7000, 13000, 13000.0 / 7000, 1534, 80.0 / 365, true, 598, 0, 59312, 162, true, on(2025, 2, 11)}},
        {"the last day of the year with the goal open needs the whole remainder",
         {record(on(2025, 6, 1), 876000)},
         1000000,
         on(2025, 12, 31, 20),
         {2025, 1000000, 876000, 0.876, 1000000, 1, false, -45, 124000, 876000, 2400, false, std::nullopt}},
        {"the last day of a leap year",
         {},
         366,
         on(2024, 12, 31),
         {2024, 366, 0, 0, 366, 1, false, -366, 366, 0, 0, false, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YearlyGoalProgress actual = computeYearlyGoalProgress(c.records, c.goal, c.now, calendar);
        const YearlyGoalProgress& e = c.expected;
        EXPECT_EQ(actual.year, e.year);
        EXPECT_EQ(actual.goal, e.goal);
        EXPECT_EQ(actual.stepsThisYear, e.stepsThisYear);
        EXPECT_NEAR(actual.fraction, e.fraction, 1e-6);
        EXPECT_EQ(actual.onPaceTarget, e.onPaceTarget);
        EXPECT_NEAR(actual.onPaceFraction, e.onPaceFraction, 1e-6);
        EXPECT_EQ(actual.isOnTrack, e.isOnTrack);
        EXPECT_EQ(actual.daysAheadOrBehind, e.daysAheadOrBehind);
        EXPECT_EQ(actual.stepsPerDayNeeded, e.stepsPerDayNeeded);
        EXPECT_EQ(actual.projectedTotal, e.projectedTotal);
        EXPECT_EQ(actual.dailyAverage, e.dailyAverage);
        EXPECT_EQ(actual.isReached, e.isReached);
        EXPECT_EQ(actual.reachedDate, e.reachedDate);
    }
}

TEST(YearlyGoalProgress, YearFollowsTheCalendarsTimeZone)
{
    // 23:30 UTC on 31 December is already New Year's Day in Berlin.
    const QDateTime lateOnNewYearsEve = on(2024, 12, 31, 23);
    const QList<StepDailyRecord> records{record(lateOnNewYearsEve, 4000)};
    const QDateTime now = on(2025, 1, 1, 10);

    EXPECT_EQ(computeYearlyGoalProgress(records, 1000, now, DayCalendar(utc)).stepsThisYear, 0);
    const YearlyGoalProgress berlin =
        computeYearlyGoalProgress(records, 1000, now, DayCalendar(QTimeZone("Europe/Berlin")));
    EXPECT_EQ(berlin.stepsThisYear, 4000);
    EXPECT_EQ(berlin.reachedDate, lateOnNewYearsEve);
}

TEST(YearlyGoalProgress, EqualityComparesEveryField)
{
    const DayCalendar calendar(utc);
    const QList<StepDailyRecord> records{record(on(2025, 1, 5), 3000)};
    const YearlyGoalProgress a = computeYearlyGoalProgress(records, 3000, on(2025, 2, 1), calendar);
    EXPECT_EQ(a, computeYearlyGoalProgress(records, 3000, on(2025, 2, 1), calendar));
    EXPECT_NE(a, computeYearlyGoalProgress(records, 3001, on(2025, 2, 1), calendar));
    YearlyGoalProgress moved = a;
    moved.reachedDate = on(2025, 1, 6);
    EXPECT_NE(a, moved);
}
