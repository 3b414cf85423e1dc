#include "app/preferences/YearlyGoalController.h"
#include "ClockedSettingsTest.h"
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;

namespace {

TEST(DailyEquivalentTest, TheGoalOverTheDaysOfTheYear)
{
    EXPECT_EQ(dailyEquivalent(3650000, 2026), 10000);
    EXPECT_EQ(dailyEquivalent(3650000, 2028), 9973) << "a leap year has 366 days";
    EXPECT_EQ(dailyEquivalent(500000, 2026), 1370) << "1,369.86 rounds up";
    EXPECT_EQ(dailyEquivalent(10000000, 2026), 27397);
}

class YearlyGoalControllerTest : public test::ClockedSettingsTest
{
protected:
    void SetUp() override
    {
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

} // namespace
