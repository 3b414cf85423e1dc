/*
 * Checks how a yearly step goal is turned into a daily figure, shown and stored. A controller is
 * given its services and, for a past year, that year; appear then opens the sheet, and
 * setSelectedGoalValue stores each move of the ruler. The fake services count widget reloads,
 * which stand here for writes of the goal. The current year's goal lives in Settings, while a
 * finished year's goal is read through YearlyGoalHistory, and the tests check that changing one
 * leaves the other alone.
 */
#include "app/preferences/goals/YearlyGoalController.h"
#include "ClockedSettingsTest.h"
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "app/settings/YearlyGoalHistory.h"
#include "platform/core/Clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;

namespace {

TEST(DailyEquivalentTest, TheGoalOverTheDaysOfTheYear)
{
    EXPECT_EQ(dailyEquivalent(3650000, 2026), 10000);
    // 3,650,000 / 366 is 9,972.68, so the nearest whole number is 9,973; cutting off the fraction
    // would give 9,972.
    EXPECT_EQ(dailyEquivalent(3650000, 2028), 9973) << "a leap year has 366 days";
    EXPECT_EQ(dailyEquivalent(500000, 2026), 1370) << "1,369.86 rounds up";
    EXPECT_EQ(dailyEquivalent(10000000, 2026), 27397);
}

class YearlyGoalControllerTest : public test::ClockedSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so its preparation is done before the controller is
        // touched.
        ClockedSettingsTest::SetUp();
        controller.setServices(&services);
    }
    test::FakePreferencesServices services;
    YearlyGoalController controller;
};

TEST_F(YearlyGoalControllerTest, TheDefaultGoalWritesNothingOnOpening)
{
    controller.appear();
    EXPECT_EQ(services.widgetReloads, 0);
    EXPECT_FALSE(suite().persistentValues().contains(QStringLiteral("yearlyStepGoal")));
    EXPECT_EQ(controller.goalText(), QStringLiteral("3,650,000"));
    EXPECT_EQ(controller.yearText(), QStringLiteral("steps in 2026")) << "the year has no grouping";
    EXPECT_EQ(controller.dailyText(), QStringLiteral("That's about 10,000 steps/day"));
}

TEST_F(YearlyGoalControllerTest, AnotherStoredGoalIsWrittenBackOnceAndEveryMoveIsStored)
{
    // 500,000 differs from the default goal, so opening alone already costs one reload, unlike in
    // the test above.
    Settings::yearlyStepGoal().write(500000);
    controller.appear();
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_EQ(controller.dailyText(), QStringLiteral("That's about 1,370 steps/day"));
    controller.setSelectedGoalValue(4000000);
    EXPECT_EQ(Settings::yearlyStepGoal().read(), 4000000);
    EXPECT_EQ(services.widgetReloads, 2);
    controller.setSelectedGoalValue(4000000);
    EXPECT_EQ(services.widgetReloads, 2) << "the same goal is no change";
}

TEST_F(YearlyGoalControllerTest, TheSheetOfAFinishedYearSetsThatYearsGoalAndNoOther)
{
    Settings::yearlyStepGoal().write(4000000);
    // The year is set before appear, so the sheet opens on 2024: 4,000,000 / 366 is 10,928.96,
    // shown as 10,929.
    controller.setYear(2024);
    controller.appear();
    EXPECT_EQ(controller.goalText(), QStringLiteral("4,000,000")) << "unchanged since: the current goal";
    EXPECT_EQ(controller.yearText(), QStringLiteral("steps in 2024"));
    EXPECT_EQ(controller.dailyText(), QStringLiteral("That's about 10,929 steps/day")) << "2024 had 366 days";
    controller.setSelectedGoalValue(2000000);
    EXPECT_EQ(YearlyGoalHistory::goalOf(2024), 2000000);
    EXPECT_EQ(Settings::yearlyStepGoal().read(), 4000000) << "this year's goal stays";
    EXPECT_EQ(YearlyGoalHistory::goalOf(2023), 4000000) << "so does the year before";

    // This year's sheet afterwards: its change leaves 2024's.
    YearlyGoalController current;
    // This controller has no services, so opening and storing have to work without them.
    current.appear();
    EXPECT_EQ(current.yearText(), QStringLiteral("steps in 2026"));
    current.setSelectedGoalValue(6000000);
    EXPECT_EQ(Settings::yearlyStepGoal().read(), 6000000);
    EXPECT_EQ(YearlyGoalHistory::goalOf(2024), 2000000);
    // 2025 had no goal of its own, yet it keeps the 4,000,000 that was current before the change
    // to 6,000,000.
    EXPECT_EQ(YearlyGoalHistory::goalOf(2025), 4000000);
}

} // namespace
