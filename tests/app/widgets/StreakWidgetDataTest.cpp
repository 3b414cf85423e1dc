/*
 * Checks how step records, goal settings and a given moment become the streak widget's week row
 * and today's status, and how a status becomes a fill. The tests pass `now` in as a fixed UTC
 * time, so weekdays and results don't depend on the machine's clock or zone. Most are tables of
 * named cases run through `buildStreakWidgetData`, whose week row draws on the records while
 * today's status draws on the step count passed beside them.
 */
#include "app/widgets/StreakWidgetData.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

// Noon is the default hour, far from either midnight, for cases where the time of day doesn't
// matter.
QDateTime on(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// The parameters are ordered by how often a case sets them, not as the struct's members are: the
// return below puts the goal first. Without arguments this is a goal of 10000, no goal changes, no
// rest days and a Sunday start.
StreakSettings settings(QSet<QString> restDays = {}, QList<GoalChangeEntry> log = {},
                        QString weekStartsOn = QStringLiteral("Sunday"), qint64 goal = 10000)
{
    return {goal, std::move(log), std::move(restDays), std::move(weekStartsOn)};
}

} // namespace

// 2027-01-06 is a Wednesday; its Sunday week began on 2027-01-03.
TEST(StreakWidgetData, DayStatusesOfTheWeek)
{
    // In this Sunday week index 1 is Monday the 4th, 3 is today, Wednesday the 6th, and 5 is
    // Friday the 8th.
    const QDateTime now = on(2027, 1, 6, 15);
    struct Case
    {
        const char* name;
        QList<StreakDayRecord> records;
        StreakSettings settings;
        int dayIndex;
        DayStatus expected;
    };
    // An unfinished day carries its share of the goal in force on that day: 2500 of 10000 is 0.25.
    // A change to 5000 logged on the 5th leaves the 4th at 8000 / 10000 = 0.8, while one logged on
    // the 1st makes the same 8000 steps reach the goal. Being in the future outranks being a rest
    // day.
    const Case cases[] = {
        {"a future rest day is future", {}, settings({"2027-01-08"}), 5, DayStatus::of(DayStatus::future)},
        {"a past day without a record is future", {}, settings(), 1, DayStatus::of(DayStatus::future)},
        {"a past rest day", {{on(2027, 1, 4), 20000}}, settings({"2027-01-04"}), 1, DayStatus::of(DayStatus::restDay)},
        {"a past day that reached the goal",
         {{on(2027, 1, 4), 10000}},
         settings(),
         1,
         DayStatus::of(DayStatus::achieved)},
        {"a past day under way", {{on(2027, 1, 4), 2500}}, settings(), 1, DayStatus::incomplete(0.25)},
        {"only the first record of a day counts",
         {{on(2027, 1, 4, 8), 2500}, {on(2027, 1, 4, 20), 12000}},
         settings(),
         1,
         DayStatus::incomplete(0.25)},
        {"a goal change after the day does not apply",
         {{on(2027, 1, 4), 8000}},
         settings({}, {{QStringLiteral("2027-01-05"), 5000}}),
         1,
         DayStatus::incomplete(0.8)},
        {"a goal change before the day applies",
         {{on(2027, 1, 4), 8000}},
         settings({}, {{QStringLiteral("2027-01-01"), 5000}}),
         1,
         DayStatus::of(DayStatus::achieved)},
        {"today's record", {{on(2027, 1, 6, 9), 9999}}, settings(), 3, DayStatus::incomplete(0.9999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Today's step count is passed as 0, yet the last case expects 0.9999 for today's cell:
        // the row takes today from its record, not from this argument.
        const StreakWidgetData data = buildStreakWidgetData(3, 0, c.records, c.settings, now);
        // The size has to be certain before `dayIndex` is used on the list.
        ASSERT_EQ(data.weekDays.size(), 7);
        EXPECT_EQ(data.weekDays[c.dayIndex].status, c.expected);
        // A day's id is its position in the row, counted from the week's first day.
        EXPECT_EQ(data.weekDays[c.dayIndex].id, c.dayIndex);
    }
}

TEST(StreakWidgetData, TodayStatusAndProgress)
{
    const QDateTime now = on(2027, 1, 6, 15);
    struct Case
    {
        const char* name;
        qint64 steps;
        StreakSettings settings;
        DayStatus status;
        double progress;
    };
    // Progress is steps over today's goal: 9999 / 10000 = 0.9999 and 15000 / 10000 = 1.5. A rest
    // day gives 0 even with 15000 steps. A goal change dated today already counts today, so 6000 /
    // 6000 is 1.0.
    const Case cases[] = {
        {"steps equal to the goal", 10000, settings(), DayStatus::of(DayStatus::achieved), 1.0},
        {"one step short", 9999, settings(), DayStatus::incomplete(0.9999), 0.9999},
        {"above the goal is not clamped", 15000, settings(), DayStatus::of(DayStatus::achieved), 1.5},
        {"a rest day whatever the steps", 15000, settings({"2027-01-06"}), DayStatus::of(DayStatus::restDay), 0},
        {"today's goal from the log", 6000, settings({}, {{QStringLiteral("2027-01-06"), 6000}}),
         DayStatus::of(DayStatus::achieved), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No records are passed, so today's status has to come from the step count alone.
        const StreakWidgetData data = buildStreakWidgetData(4, c.steps, {}, c.settings, now);
        EXPECT_EQ(data.todayStatus, c.status);
        EXPECT_DOUBLE_EQ(data.progress, c.progress);
        // The count comes through unchanged, on a rest day and above the goal as well.
        EXPECT_EQ(data.stepCount, c.steps);
        EXPECT_EQ(data.streakCount, 4);
    }
}

TEST(StreakWidgetData, TheRowShowsTheCurrentGoalSettingWhileTodayUsesTheLog)
{
    // The log's 7000, in force since the 1st, decides today's status, so 7000 steps reach it.
    // Against the setting of 12000 the same steps would be about 0.58 and incomplete.
    const StreakWidgetData data = buildStreakWidgetData(
        0, 7000, {}, settings({}, {{QStringLiteral("2027-01-01"), 7000}}, QStringLiteral("Sunday"), 12000),
        on(2027, 1, 6));
    EXPECT_EQ(data.stepGoal, 12000);
    EXPECT_EQ(data.todayStatus, DayStatus::of(DayStatus::achieved));
}

TEST(StreakWidgetData, WeekStartFollowsTheSetting)
{
    // A Sunday tells the two settings apart: it ends the Monday week of the 4th to the 10th, and
    // it begins the Sunday week of the 10th to the 16th.
    const QDateTime sunday = on(2027, 1, 10, 10);
    const StreakWidgetData monday = buildStreakWidgetData(0, 0, {}, settings({}, {}, QStringLiteral("Monday")), sunday);
    ASSERT_EQ(monday.weekDays.size(), 7);
    EXPECT_EQ(monday.weekDays.first().date.date(), QDate(2027, 1, 4));
    EXPECT_EQ(monday.weekDays.last().date.date(), QDate(2027, 1, 10));
    EXPECT_TRUE(monday.weekDays.last().isToday);
    // The day's date keeps the time of day of now: it is the week start plus whole days.
    EXPECT_EQ(monday.weekDays.first().date.time(), QTime(10, 0));

    const StreakWidgetData sundayStart = buildStreakWidgetData(0, 0, {}, settings(), sunday);
    EXPECT_EQ(sundayStart.weekDays.first().date.date(), QDate(2027, 1, 10));
    EXPECT_TRUE(sundayStart.weekDays.first().isToday);
    // Index 1 is Monday the 11th, a day after `now`.
    EXPECT_EQ(sundayStart.weekDays[1].status, DayStatus::of(DayStatus::future));
}

TEST(StreakWidgetData, FillStylesFollowTheTheme)
{
    // A rest day keeps a theme colour at reduced opacity, whereas a future day is marked neutral.
    const FillStyle rest = fillStyle(DayStatus::of(DayStatus::restDay), ColorThemePreset::classic);
    EXPECT_DOUBLE_EQ(rest.opacity, 0.4);
    EXPECT_FALSE(rest.neutral);
    EXPECT_TRUE(fillStyle(DayStatus::of(DayStatus::future), ColorThemePreset::classic).neutral);
    // Colours are compared with each other, not with fixed values: achieved must differ from
    // incomplete within a theme, and achieved must differ between two themes.
    EXPECT_NE(fillStyle(DayStatus::of(DayStatus::achieved), ColorThemePreset::classic).color,
              fillStyle(DayStatus::incomplete(0.5), ColorThemePreset::classic).color);
    EXPECT_NE(fillStyle(DayStatus::of(DayStatus::achieved), ColorThemePreset::classic).color,
              fillStyle(DayStatus::of(DayStatus::achieved), ColorThemePreset::ruby).color);
}
