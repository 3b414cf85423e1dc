#include "app/steps/StepStreak.h"
#include "app/foundation/DayCalendar.h"
#include "app/steps/StreakSummary.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using test::at;
using test::day;

namespace {

StepStreak::Rules rules(QSet<QString> restDays = {}, QList<StepSettings::GoalChange> log = {}, qint64 goal = 10000)
{
    return {std::move(log), std::move(restDays), goal};
}

// Days relative to 2025-03-20 (a Thursday), with their steps.
QList<StepDailyRecord> days(const std::vector<std::pair<int, qint64>>& offsetsAndSteps)
{
    QList<StepDailyRecord> records;
    for (const auto& [offset, steps] : offsetsAndSteps)
        records.append(
            day(QDateTime(QDate(2025, 3, 20).addDays(offset), QTime(9, 0), Calendar::current().timeZone), steps));
    return records;
}

} // namespace

TEST(StepStreak, CurrentStreakRules)
{
    const QDateTime now = at(2025, 3, 20, 18);
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        StepStreak::Rules rules;
        int length;
        double average;
        std::optional<QDate> start;
    };
    const Case cases[] = {
        {"no records", {}, rules(), 0, 0, std::nullopt},
        {"today reached, three in a row", days({{0, 10000}, {-1, 12000}, {-2, 11000}}), rules(), 3, 11000,
         QDate(2025, 3, 18)},
        {"today not reached yet does not break it", days({{0, 500}, {-1, 12000}, {-2, 10000}}), rules(), 2, 11000,
         QDate(2025, 3, 18)},
        {"a gap ends it", days({{-1, 12000}, {-3, 12000}}), rules(), 1, 12000, QDate(2025, 3, 19)},
        {"a rest day pauses without counting", days({{-1, 12000}, {-3, 14000}}), rules({"2025-03-18"}), 2, 13000,
         QDate(2025, 3, 17)},
        {"today a rest day counts from yesterday", days({{0, 20000}, {-1, 10000}}), rules({"2025-03-20"}), 1, 10000,
         QDate(2025, 3, 19)},
        {"a reached rest day is skipped", days({{-1, 10000}, {-2, 10000}, {-3, 10000}}), rules({"2025-03-18"}), 2,
         10000, QDate(2025, 3, 17)},
        {"yesterday missed", days({{-2, 12000}}), rules(), 0, 0, std::nullopt},
        {"future records are ignored", days({{1, 12000}, {0, 12000}}), rules(), 1, 12000, QDate(2025, 3, 20)},
        {"the better of two records of a day", days({{-1, 8000}, {-1, 12000}}), rules(), 1, 12000, QDate(2025, 3, 19)},
        {"a goal raised yesterday judges earlier days by the old goal", days({{-1, 9000}, {-2, 8500}}),
         rules({}, {{"0001-01-01", 8000}, {"2025-03-19", 9000}}, 9000), 2, 8750, QDate(2025, 3, 18)},
        {"a goal raised yesterday fails yesterday", days({{-1, 8500}, {-2, 8500}}),
         rules({}, {{"0001-01-01", 8000}, {"2025-03-19", 9000}}, 9000), 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto streak = StepStreak::currentStreak(c.records, now, c.rules);
        EXPECT_EQ(streak.length, c.length) << c.name;
        EXPECT_DOUBLE_EQ(streak.averageSteps, c.average) << c.name;
        EXPECT_EQ(streak.start.has_value(), c.start.has_value()) << c.name;
        if (streak.start && c.start) {
            EXPECT_EQ(*streak.start, DayCalendar::current().startOfDay(*c.start)) << c.name;
        }
        EXPECT_EQ(StepStreak::currentStreakCount(c.records, now, c.rules), c.length) << c.name;
    }
}

TEST(StepStreak, LongestStreakRules)
{
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        StepStreak::Rules rules;
        int length;
        double average;
        std::optional<QDate> start;
        std::optional<QDate> end;
    };
    const Case cases[] = {
        {"none", {}, rules(), 0, 0, std::nullopt, std::nullopt},
        {"nothing reached", days({{0, 10}}), rules(), 0, 0, std::nullopt, std::nullopt},
        {"equal runs: the earlier", days({{-9, 10000}, {-8, 10000}, {-5, 20000}, {-4, 20000}}), rules(), 2, 10000,
         QDate(2025, 3, 11), QDate(2025, 3, 12)},
        {"rest days between bridge the run and leave the average", days({{-5, 10000}, {-3, 12000}, {-2, 14000}}),
         rules({"2025-03-16"}), 3, 12000, QDate(2025, 3, 15), QDate(2025, 3, 18)},
        {"a reached rest day counts in the length, not in the average", days({{-3, 10000}, {-2, 30000}, {-1, 12000}}),
         rules({"2025-03-18"}), 3, 11000, QDate(2025, 3, 17), QDate(2025, 3, 19)},
        {"a missed day breaks", days({{-3, 10000}, {-2, 100}, {-1, 12000}}), rules(), 1, 10000, QDate(2025, 3, 17),
         QDate(2025, 3, 17)},
    };
    for (const Case& c : cases) {
        const auto best = StepStreak::longestStreak(c.records, c.rules);
        EXPECT_EQ(best.length, c.length) << c.name;
        EXPECT_DOUBLE_EQ(best.averageSteps, c.average) << c.name;
        const DayCalendar calendar = DayCalendar::current();
        EXPECT_EQ(best.start, c.start ? std::optional(calendar.startOfDay(*c.start)) : std::nullopt) << c.name;
        EXPECT_EQ(best.end, c.end ? std::optional(calendar.startOfDay(*c.end)) : std::nullopt) << c.name;
    }
}

TEST(StepStreak, StreakAcrossTheSpringForwardNight)
{
    test::PinnedZone berlin("Europe/Berlin");
    // 23:30 local on the short day is still that day.
    const QList<StepDailyRecord> records{day(at(2025, 3, 31, 0, 10), 10000), day(at(2025, 3, 30, 23, 30), 10000),
                                         day(at(2025, 3, 29, 0, 5), 10000)};
    EXPECT_EQ(StepStreak::currentStreakCount(records, at(2025, 3, 31, 20), rules()), 3);
    EXPECT_EQ(StepStreak::longestStreak(records, rules()).length, 3);
}

TEST(StreakSummary, OnePassOverTheStoredDays)
{
    const QDateTime now = at(2025, 3, 20, 18);
    StreakSummary empty = StreakSummary::load({}, now, rules());
    EXPECT_EQ(empty.current.length, 0);
    EXPECT_EQ(empty.todaySteps, 0);
    EXPECT_FALSE(empty.goalCompleted);
    ASSERT_EQ(empty.last30Days.size(), 30);
    EXPECT_EQ(empty.maxSteps(), 0);
    EXPECT_TRUE(empty.last30Days.last().isToday);
    EXPECT_EQ(empty.last30Days.first().date, DayCalendar::current().startOfDay(QDate(2025, 2, 19)));
    EXPECT_EQ(StreakSummary().maxSteps(), 1);

    // Two records today: today's figure takes the first, the heat map the later one.
    QList<StepDailyRecord> records = days({{0, 4000}, {0, 11000}, {-1, 10000}, {-2, 12000}, {-40, 15000}});
    StreakSummary summary = StreakSummary::load(records, now, rules({"2025-03-18"}, {}, 10000));
    EXPECT_EQ(summary.todaySteps, 4000);
    EXPECT_FALSE(summary.goalCompleted);
    EXPECT_EQ(summary.last30Days.last().steps, 11000);
    EXPECT_TRUE(summary.last30Days.last().isInStreak) << "the heat map's today reached the goal";
    EXPECT_EQ(summary.current.length, 2) << "today's better record and yesterday; the day before is a rest day";
    const HeatmapDayRecord& restDay = summary.last30Days[27];
    EXPECT_TRUE(restDay.isRestDay);
    EXPECT_TRUE(restDay.goalReached);
    EXPECT_EQ(summary.maxSteps(), 12000);
    EXPECT_EQ(summary.totalSteps(), static_cast<qint64>(summary.current.averageSteps) * summary.current.length);

    StreakSummary zeroGoal = StreakSummary::load({}, now, rules({}, {}, 0));
    EXPECT_TRUE(zeroGoal.goalCompleted) << "a goal of 0 is done with 0 steps";
}

TEST(StreakSummary, PastDaysKeepTheGoalOfTheirDay)
{
    const QDateTime now = at(2025, 3, 20, 18);
    const QList<StepDailyRecord> records = days({{-5, 8000}});
    const StreakSummary summary =
        StreakSummary::load(records, now, rules({}, {{"0001-01-01", 8000}, {"2025-03-18", 12000}}, 12000));
    EXPECT_TRUE(summary.last30Days[24].goalReached) << "reached under the older, lower goal";
    EXPECT_EQ(summary.dailyGoal, 12000);
}
