// A day row of the history: progress against the goal in force on its own day, the ring's length and colour,
// the distance in the chosen units, calories, the "Today" badge, the label under the ring and the spoken label.
#include "app/presentation/controls/DailyRecordRowPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::presentation {
namespace {

// The ring colours expected while no theme has been written: the first from the goal on, the
// second below it.
const QColor completed(0x34, 0xC7, 0x59);
const QColor inProgress(0xED, 0x77, 0x2F);

// Distance, calories, flags and the optional progress keep their defaults. The date is 17 June, so
// tests that pass 18 June as today get a row that is not today's.
DailyRecordInput day(qint64 steps, qint64 goal)
{
    DailyRecordInput input;
    input.date = QDate(2025, 6, 17); // a Tuesday
    input.stepCount = steps;
    input.goal = goal;
    return input;
}

TEST(DailyRecordRow, ProgressRingAgainstTheGoal)
{
    struct Case
    {
        qint64 steps;
        qint64 goal;
        double progress;
        double ring;
        bool reached;
    };
    // Progress runs past 1 while the ring stops there: 25000 / 10000 is 2.5 with a full ring.
    // Reached starts at exactly 1, so 9999 steps stay short of it. A goal of 0 counts as 1, which
    // gives 500 / 1 = 500.
    const Case cases[] = {
        {12000, 10000, 1.2, 1.0, true}, {10000, 10000, 1.0, 1.0, true}, {5000, 10000, 0.5, 0.5, false},
        {25000, 10000, 2.5, 1.0, true}, {0, 10000, 0.0, 0.0, false},    {9999, 10000, 0.9999, 0.9999, false},
        {500, 0, 500.0, 1.0, true}, // a goal below 1 never divides by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << "/" << c.goal);
        const DailyRecordRowValues values =
            dailyRecordRowValues(day(c.steps, c.goal), QDate(2025, 6, 18), UnitSystem::metric);
        EXPECT_NEAR(values.goalProgress, c.progress, 1e-9);
        EXPECT_NEAR(values.ringProgress, c.ring, 1e-9);
        EXPECT_EQ(values.isGoalReached, c.reached);
    }
    // The steps alone would give 0.5 and an unreached goal, so the result can come just from the
    // progress set here.
    DailyRecordInput given = day(5000, 10000);
    given.progress = 1.0;
    EXPECT_TRUE(dailyRecordRowValues(given, QDate(2025, 6, 18), UnitSystem::metric).isGoalReached)
        << "a progress from the creator wins";
}

TEST(DailyRecordRow, DistanceCaloriesAndStepTexts)
{
    DailyRecordInput input = day(12345, 10000);
    input.distance = 5;
    input.calories = 243.6;
    // Distances go in as kilometres and are converted for display: 5 km is about 3.107 miles,
    // shown as 3.11. Calories round to whole numbers, 243.6 to 244.
    const DailyRecordRowValues metric = dailyRecordRowValues(input, QDate(2025, 6, 18), UnitSystem::metric);
    EXPECT_EQ(metric.distanceText, "5.00");
    EXPECT_EQ(metric.distanceUnit, "km");
    EXPECT_EQ(metric.caloriesText, "244");
    EXPECT_EQ(metric.stepCountText, "12,345");
    const DailyRecordRowValues imperial = dailyRecordRowValues(input, QDate(2025, 6, 18), UnitSystem::imperial);
    EXPECT_EQ(imperial.distanceText, "3.11");
    EXPECT_EQ(imperial.distanceUnit, "miles");
    // Zero is shown as a number with its usual decimals, not left blank.
    input.distance = 0;
    input.calories = 0;
    const DailyRecordRowValues zero = dailyRecordRowValues(input, QDate(2025, 6, 18), UnitSystem::metric);
    EXPECT_EQ(zero.distanceText, "0.00");
    EXPECT_EQ(zero.caloriesText, "0");
}

TEST(DailyRecordRow, LabelUnderTheRingAndTodayBadge)
{
    DailyRecordInput input = day(100, 10000);
    input.date = QDate(2025, 6, 7);
    // Today is passed in, so these values need no clock. 7 June 2025 is a Saturday.
    const DailyRecordRowValues weekday = dailyRecordRowValues(input, QDate(2025, 6, 8), UnitSystem::metric);
    EXPECT_EQ(weekday.dayNumberText, "7");
    EXPECT_EQ(weekday.dayLabel, "Sat");
    EXPECT_FALSE(weekday.isToday);
    // With showMonth the label under the ring turns from the short weekday into the full month
    // name.
    input.showMonth = true;
    const DailyRecordRowValues month = dailyRecordRowValues(input, QDate(2025, 6, 7), UnitSystem::metric);
    EXPECT_EQ(month.dayLabel, "June");
    EXPECT_TRUE(month.isToday);
}

TEST(DailyRecordRow, SpokenLabel)
{
    DailyRecordInput input = day(12000, 10000);
    input.distance = 8.2;
    input.calories = 410.2;
    input.isRestDay = true;
    input.hasWorkout = true;
    // The order of the parts is fixed, and the weekday is written out, unlike under the ring.
    // Parts for a flag that is off, or a goal not reached, drop out with their comma, while a
    // distance or calories of zero are still spoken, as the second case shows.
    EXPECT_EQ(dailyRecordRowValues(input, QDate(2025, 6, 17), UnitSystem::metric).accessibilityLabel,
              "Tuesday, June 17, Today, 12,000 steps, 8.20 km, 410 calories, Goal reached, Rest day, Workout");
    EXPECT_EQ(dailyRecordRowValues(day(3000, 10000), QDate(2025, 6, 18), UnitSystem::imperial).accessibilityLabel,
              "Tuesday, June 17, 3,000 steps, 0.00 miles, 0 calories");
}

// Members are built in this order and destroyed in reverse, so the temporary settings and the
// pinned clock are in place before the manager exists and outlast it. The clock makes 18 June 2025
// today for every test here.
class DailyRecordRowPresenterTest : public ::testing::Test
{
protected:
    test::TemporarySettings suite;
    test::PinnedClock clock{test::at(2025, 6, 18, 9)};
    SettingsManager settings;
};

TEST_F(DailyRecordRowPresenterTest, GoalComesFromTheLogOfItsOwnDay)
{
    Settings::stepGoal().write(15000);
    // Each entry holds a day and the goal that starts on it. 17 June appears twice on purpose, to
    // pin down which of the two counts.
    Settings::goalChangeLog().write({{"2025-03-01", 10000}, {"2025-06-17", 8000}, {"2025-06-17", 20000}});
    struct Case
    {
        QDate date;
        qint64 steps;
        double progress;
    };
    // 28 February has no entry yet, so 12000 / 15000 = 0.8. On 17 June the first entry gives 4000
    // / 8000 = 0.5, where the second would give 0.2. The last entry in force carries on to 18
    // June.
    const Case cases[] = {
        {QDate(2025, 2, 28), 12000, 0.8}, // before the log: the current goal
        {QDate(2025, 3, 1), 12000, 1.2},  // the entry's own day
        {QDate(2025, 5, 31), 5000, 0.5},  // the old goal, though the current one is higher
        {QDate(2025, 6, 17), 4000, 0.5},  // equal days: the earlier entry of the log
        {QDate(2025, 6, 18), 4000, 0.5},
    };
    // One presenter serves all rows, so a new date has to look the goal up again. The first two
    // rows have the same steps, and the step from 0.8 to 1.2 comes from the date alone.
    DailyRecordRowPresenter presenter;
    presenter.setSettings(&settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        presenter.setDate(Calendar::startOfDay(c.date));
        presenter.setStepCount(static_cast<double>(c.steps));
        EXPECT_NEAR(presenter.goalProgress(), c.progress, 1e-9);
    }
    presenter.setDate(Calendar::startOfDay(QDate(2025, 2, 28)));
    presenter.setStepCount(12000);
    // 12000 / 6000 is 2.0, where the goal found for this date would give 0.8.
    presenter.setGoal(6000);
    EXPECT_NEAR(presenter.goalProgress(), 2.0, 1e-9) << "a goal from the creator wins over the log";
}

TEST_F(DailyRecordRowPresenterTest, FollowsSettingsAndTheme)
{
    DailyRecordRowPresenter presenter;
    presenter.setSettings(&settings);
    // 7:30 differs from the pinned 9:00, so isToday has to compare days, not instants.
    presenter.setDate(QDateTime(QDate(2025, 6, 18), QTime(7, 30), QTimeZone::utc()));
    presenter.setStepCount(5000);
    presenter.setDistance(5);
    EXPECT_TRUE(presenter.isToday());
    // No goal is written yet, so this relies on the default goal being above 5000.
    EXPECT_EQ(presenter.ringColor(), inProgress);
    EXPECT_EQ(presenter.distanceUnit(), "km");

    // Attached after the setup, so the count starts at zero and the one write below must give
    // exactly one signal.
    QSignalSpy changed(&presenter, &DailyRecordRowPresenter::valuesChanged);
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(presenter.distanceText(), "3.11");

    // This test writes no goal log, so the current goal applies at once: 5000 / 4000 = 1.25, and
    // the ring changes colour with it.
    Settings::stepGoal().write(4000);
    EXPECT_TRUE(presenter.isGoalReached());
    EXPECT_EQ(presenter.ringColor(), completed);

    // The custom preset has to be chosen for the custom hex to show. The hex is stored without a
    // leading #.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customCompletedColorHex().write("AA00AA");
    EXPECT_EQ(presenter.ringColor(), QColor(0xAA, 0x00, 0xAA));

    // The writes above raised the count too, so the check compares with its value just before the
    // repeated input.
    const int before = changed.count();
    presenter.setStepCount(5000);
    EXPECT_EQ(changed.count(), before) << "the same input changes nothing";
}

} // namespace
} // namespace vexlo::presentation
