#include "app/steps/RecordCaches.h"
#include "app/foundation/DayCalendar.h"
#include "app/steps/StepQueries.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using test::at;
using test::day;

namespace {

// Every day of March 2025 with the same steps.
QList<StepDailyRecord> march(qint64 stepsPerDay, qint64 lastDayExtra = 0)
{
    QList<StepDailyRecord> records;
    for (int d = 31; d >= 1; --d)
        records.append(day(at(2025, 3, d, 9), stepsPerDay + (d == 31 ? lastDayExtra : 0)));
    return records;
}

} // namespace

TEST(RecordCaches, GroupsByMonthAndWeekOldestFirst)
{
    const QList<StepDailyRecord> records{day(at(2025, 3, 10, 8), 1), day(at(2025, 3, 9, 20), 2),
                                         day(at(2025, 2, 28, 9), 3)};
    const DayCalendar calendar = DayCalendar::current();
    const RecordCaches monday = RecordCaches::build(records, {}, 10000, QStringLiteral("Monday"), calendar);
    EXPECT_EQ(monday.weeklyRecords.size(), 3);
    ASSERT_TRUE(monday.weeklyRecords.contains(QStringLiteral("2025-03-03"))) << "Sunday the 9th";
    ASSERT_TRUE(monday.weeklyRecords.contains(QStringLiteral("2025-03-10")));
    ASSERT_TRUE(monday.weeklyRecords.contains(QStringLiteral("2025-02-24")));
    EXPECT_EQ(monday.weeklyRecords[QStringLiteral("2025-03-03")].first().stepCount, 2);
    ASSERT_EQ(monday.monthlyRecords[QStringLiteral("2025-03")].size(), 2);
    EXPECT_EQ(monday.monthlyRecords[QStringLiteral("2025-03")].first().stepCount, 2);

    const RecordCaches sunday = RecordCaches::build(records, {}, 10000, QStringLiteral("Sunday"), calendar);
    EXPECT_TRUE(sunday.weeklyRecords.contains(QStringLiteral("2025-03-09")));
    EXPECT_TRUE(sunday.weeklyRecords.contains(QStringLiteral("2025-02-23")));
}

TEST(RecordCaches, GoalAchievedPeriodsUseTheGoalOfEachDay)
{
    const DayCalendar calendar = DayCalendar::current();
    const QList<StepSettings::GoalChange> log{{"0001-01-01", 10000}, {"2025-03-15", 8000}};
    // 14 x 10000 + 17 x 8000 = 276000 for March 2025.
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        QList<StepSettings::GoalChange> log;
        bool monthAchieved;
    };
    const Case cases[] = {
        {"one short of the mixed goals", march(8903, 276000 - 8903 * 31 - 1), log, false},
        {"exactly the mixed goals", march(8903, 276000 - 8903 * 31), log, true},
        {"one day of 12000 in a month", {day(at(2025, 3, 5), 12000)}, {}, false},
        {"a month counts its future days too", march(0, 300000), {}, false},
        {"310000 covers 31 days", march(0, 310000), {}, true},
        {"zero steps are never achieved", march(0), {{"0001-01-01", 0}}, false},
    };
    for (const Case& c : cases) {
        const RecordCaches caches = RecordCaches::build(c.records, c.log, 10000, QStringLiteral("Sunday"), calendar);
        EXPECT_EQ(caches.monthsWithGoalAchieved.contains(QStringLiteral("2025-03")), c.monthAchieved) << c.name;
    }

    // A week whose every day is 0 is not achieved even when every goal is 0.
    const QList<StepDailyRecord> zeroWeek{day(at(2025, 3, 10), 0), day(at(2025, 3, 11), 0)};
    EXPECT_TRUE(RecordCaches::build(zeroWeek, {{"0001-01-01", 0}}, 0, QStringLiteral("Monday"), calendar)
                    .weeksWithGoalAchieved.isEmpty());
    // Seven days of 10000 make the week.
    QList<StepDailyRecord> week;
    for (int d = 10; d <= 16; ++d)
        week.append(day(at(2025, 3, d), 10000));
    EXPECT_TRUE(RecordCaches::build(week, {}, 10000, QStringLiteral("Monday"), calendar)
                    .weeksWithGoalAchieved.contains(QStringLiteral("2025-03-10")));
    week.removeLast();
    EXPECT_FALSE(RecordCaches::build(week, {}, 10000, QStringLiteral("Monday"), calendar)
                     .weeksWithGoalAchieved.contains(QStringLiteral("2025-03-10")));
}

TEST(RecordCaches, FallBackDayStaysOneDay)
{
    test::PinnedZone berlin("Europe/Berlin");
    const DayCalendar calendar = DayCalendar::current();
    // 23:30 local on the 25-hour day is 22:30 UTC: still the 26th locally.
    const QList<StepDailyRecord> records{day(at(2025, 10, 26, 23, 30), 5), day(at(2025, 10, 26, 0, 30), 5)};
    const RecordCaches caches = RecordCaches::build(records, {}, 10000, QStringLiteral("Monday"), calendar);
    EXPECT_EQ(caches.weeklyRecords.size(), 1);
    EXPECT_TRUE(caches.weeklyRecords.contains(QStringLiteral("2025-10-20")));
}

TEST(StepQueries, Averages)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = at(2025, 3, 20, 12); // a Thursday
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        std::optional<qint64> daily;
        std::optional<qint64> weekly;
        std::optional<qint64> monthly;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, std::nullopt, std::nullopt},
        {"today and one day",
         {day(at(2025, 3, 20), 5000), day(at(2025, 3, 19), 7000)},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"1, 2 and 4 steps on past days",
         {day(at(2025, 3, 19), 1), day(at(2025, 3, 12), 2), day(at(2025, 2, 4), 4)},
         2,
         3,
         std::nullopt},
        {"zero days never count",
         {day(at(2025, 3, 10), 0), day(at(2025, 3, 4), 300), day(at(2025, 2, 25), 100), day(at(2025, 1, 7), 200)},
         200,
         200,
         150},
        {"two records of one past week, midnight and noon",
         {day(at(2025, 3, 11, 0), 1000), day(at(2025, 3, 12, 12), 3000), day(at(2025, 3, 4), 2000)},
         2000,
         3000,
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepQueries::averageDailySteps(c.records, now, calendar), c.daily) << c.name;
        EXPECT_EQ(StepQueries::averageWeeklySteps(c.records, now, QStringLiteral("Monday"), calendar), c.weekly)
            << c.name;
        EXPECT_EQ(StepQueries::averageMonthlySteps(c.records, now, calendar), c.monthly) << c.name;
    }
}

TEST(StepQueries, WindowsAndWeeks)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = at(2025, 3, 18, 12); // a Tuesday
    const QList<StepDailyRecord> all{day(at(2025, 3, 18), 1), day(at(2025, 3, 17), 2), day(at(2025, 2, 1), 3),
                                     day(at(2024, 6, 1), 4)};
    EXPECT_EQ(StepQueries::records(all, AverageBaselineWindow::allTime, now, calendar), all);
    EXPECT_EQ(StepQueries::records(all, AverageBaselineWindow::thirtyDays, now, calendar).size(), 2);
    EXPECT_EQ(StepQueries::records(all, AverageBaselineWindow::threeMonths, now, calendar).size(), 3);
    EXPECT_EQ(StepQueries::records(all, AverageBaselineWindow::oneYear, now, calendar).size(), 4);

    const auto current = StepQueries::weekRecords(all, {}, now, now, QStringLiteral("Monday"), calendar);
    ASSERT_EQ(current.size(), 7) << "the running week is completed with placeholders";
    EXPECT_EQ(current[0].stepCount, 2);
    EXPECT_EQ(current[1].stepCount, 1);
    EXPECT_EQ(current[6].date, calendar.startOfDay(QDate(2025, 3, 23)));
    EXPECT_EQ(current[6].messageKey, EncouragingMessageKey::empty);
    EXPECT_NE(current[5].id, current[6].id);

    const QList<StepDailyRecord> past{day(at(2025, 3, 5), 10), day(at(2025, 3, 3), 20)};
    const auto pastWeek = StepQueries::weekRecords(past, {}, at(2025, 3, 4), now, QStringLiteral("Monday"), calendar);
    ASSERT_EQ(pastWeek.size(), 2) << "a past week gets no placeholders";
    EXPECT_EQ(pastWeek[0].stepCount, 20);

    // A cache built before the records grew keeps none of the days out, and a stored record wins over a stale
    // cached one of its day: the period shows every day its total counts.
    const QHash<QString, QList<StepDailyRecord>> weekly{
        {QStringLiteral("2025-03-03"), {day(at(2025, 3, 5), 7), day(at(2025, 3, 6), 99)}}};
    const auto steps = [](const QList<StepDailyRecord>& records) {
        QList<qint64> counts;
        for (const StepDailyRecord& record : records)
            counts.append(record.stepCount);
        return counts;
    };
    EXPECT_EQ(steps(StepQueries::weekRecords(past, weekly, at(2025, 3, 4), now, QStringLiteral("Monday"), calendar)),
              (QList<qint64>{20, 10, 99}));
    EXPECT_EQ(steps(StepQueries::storedWeekRecords({}, weekly, at(2025, 3, 4), QStringLiteral("Monday"), calendar)),
              (QList<qint64>{7, 99}));
    const QHash<QString, QList<StepDailyRecord>> monthly{{QStringLiteral("2025-03"), {day(at(2025, 3, 17), 872)}}};
    const QList<StepDailyRecord> fetched{day(at(2025, 3, 18), 1200), day(at(2025, 3, 17), 900),
                                         day(at(2025, 3, 2), 4451), day(at(2025, 2, 28), 5)};
    EXPECT_EQ(steps(StepQueries::monthRecords(fetched, monthly, at(2025, 3, 9), calendar)),
              (QList<qint64>{4451, 900, 1200}));
    EXPECT_EQ(StepQueries::monthRecords(all, {}, at(2025, 3, 1), calendar).size(), 2);
    EXPECT_EQ(StepQueries::monthRecords(all, {}, at(2025, 3, 1), calendar).first().stepCount, 2);

    EXPECT_TRUE(StepQueries::storedHourlySteps(all, at(2025, 1, 1), calendar).isEmpty());
}
