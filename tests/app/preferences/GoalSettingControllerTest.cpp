/*
 * Drives the goal screen's controller through appear, moves of the wheel and disappear, with
 * stored settings and the fake services around it. Moves are expected in the store and on the
 * watch straight away, while the change log, goal refresh, widget reload and app lock are checked
 * once the screen has closed. What counts there is whether the final goal differs from the one the
 * visit began with. Whole rounds go through the visit helper; cases that look at the state in
 * between call the steps singly.
 */
#include "app/preferences/goals/GoalSettingController.h"
#include "FakePreferencesServices.h"
#include "app/foundation/DayKey.h"
#include "app/settings/Settings.h"
#include "app/settings/StepGoalHistory.h"
#include "tests/app/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;

namespace {

class GoalSettingControllerTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The controller is a fixture member, so it already exists when this runs; only its
        // services are handed over here, after the base has set up.
        SettingsFixture::SetUp();
        controller.setServices(&services);
    }

    /// The screen shown, the wheel moved through `goals`, the screen closed.
    void visit(std::initializer_list<qint64> goals)
    {
        // An empty list makes this an opening and closing without a move. The same controller is
        // used again on the next call, so two visits in a test are two openings of one screen.
        controller.appear();
        for (const qint64 goal : goals)
            controller.setSelectedGoal(goal);
        controller.disappear();
    }

    // Declared before the controller and therefore destroyed after it, so the pointer given to the
    // controller stays valid for its whole life.
    test::FakePreferencesServices services;
    GoalSettingController controller;
};

TEST_F(GoalSettingControllerTest, OpeningAndClosingOnTheDefaultGoalDoesNothing)
{
    visit({});
    EXPECT_EQ(services.watchSyncs, 0);
    EXPECT_EQ(services.widgetReloads, 0);
    EXPECT_EQ(services.goalRefreshes, 0);
    EXPECT_TRUE(Settings::goalChangeLog().read().isEmpty());
    // Reading the goal would give the default whether or not it was stored, so the raw keys are
    // searched to show that nothing was written.
    EXPECT_FALSE(suite().persistentValues().contains(QStringLiteral("stepGoal")));
}

TEST_F(GoalSettingControllerTest, AStoredGoalIsWrittenBackAndSentOnceWhenShown)
{
    Settings::stepGoal().write(7500);
    controller.appear();
    EXPECT_EQ(controller.selectedGoal(), 7500);
    EXPECT_EQ(controller.initialStepGoal(), 7500);
    // No move has been made yet, so this one sync comes from appear: a stored 7500 is sent,
    // whereas the default goal in the case above sends nothing.
    EXPECT_EQ(services.watchSyncs, 1);
    controller.disappear();
    EXPECT_EQ(services.widgetReloads, 0) << "closing without a move changes nothing more";
    EXPECT_TRUE(Settings::goalChangeLog().read().isEmpty());
}

TEST_F(GoalSettingControllerTest, EveryMoveIsStoredAndSentButAReturnToTheStartIsNoChange)
{
    controller.appear();
    controller.setSelectedGoal(12000);
    EXPECT_EQ(Settings::stepGoal().read(), 12000);
    // The visit began on the default of 10000, so this second move ends where it started. Both
    // moves still reach the watch, but closing finds no difference to log or apply.
    controller.setSelectedGoal(10000);
    EXPECT_EQ(services.watchSyncs, 2);
    controller.disappear();
    EXPECT_TRUE(Settings::goalChangeLog().read().isEmpty());
    EXPECT_EQ(services.widgetReloads, 0);
    EXPECT_EQ(services.goalRefreshes, 0);
}

TEST_F(GoalSettingControllerTest, AChangedGoalIsLoggedAndAppliedOnClosing)
{
    visit({12000});
    const QList<GoalChangeEntry> log = Settings::goalChangeLog().read();
    // Ends the test on an empty log, because last() must not be called on an empty list.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), (GoalChangeEntry{dayKey(Clock::now()), 12000}));
    EXPECT_EQ(services.goalRefreshes, 1);
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_TRUE(services.appLockCalls.isEmpty()) << "the app lock is off";
}

TEST_F(GoalSettingControllerTest, TheFirstChangeKeepsTheOldGoalForEarlierDays)
{
    visit({12000});
    const QDateTime lastWeek = Clock::now().addDays(-7);
    // The current goal passed in is already 12000, so an answer of 10000 for last week cannot be
    // that value handed back; it has to come from the history.
    EXPECT_EQ(StepGoalHistory::goal(lastWeek, Settings::goalChangeLog().read(), Settings::stepGoal().read()), 10000)
        << "the days before the change stay measured against the goal they had";
    EXPECT_EQ(StepGoalHistory::goal(Clock::now(), Settings::goalChangeLog().read(), Settings::stepGoal().read()),
              12000);
}

TEST_F(GoalSettingControllerTest, TwoVisitsOnOneDayLeaveOneEntryForTheDay)
{
    visit({8000});
    visit({9000});
    const QString today = dayKey(Clock::now());
    // Only entries dated today are counted, which leaves room in the log for one that keeps the
    // earlier goal. The second visit starts at 8000, and its 9000 must take that entry's place.
    int todays = 0;
    for (const GoalChangeEntry& entry : Settings::goalChangeLog().read()) {
        if (entry.date == today) {
            ++todays;
            EXPECT_EQ(entry.goal, 9000);
        }
    }
    EXPECT_EQ(todays, 1);
}

TEST_F(GoalSettingControllerTest, TheAppLockIsMeasuredWithTodaysSteps)
{
    // Both the lock setting and today's steps must be in place before the visit, as the call is
    // made during it. The recorded pair holds the goal first and the steps second.
    Settings::appLockEnabled().write(true);
    services.today = 6000;
    visit({12000});
    ASSERT_EQ(services.appLockCalls.size(), 1);
    EXPECT_EQ(services.appLockCalls.first(), qMakePair(qint64{12000}, qint64{6000}));
}

TEST_F(GoalSettingControllerTest, TheMilestoneAndDistanceFollowTheWheel)
{
    controller.appear();
    controller.setSelectedGoal(3000);
    EXPECT_EQ(controller.goalSymbol(), QStringLiteral("bolt"));
    EXPECT_EQ(controller.goalText(), QStringLiteral("3,000"));
    // 3000 steps at the fake's 0.00076 km each make 2.28 km. The wheel starts at 1000 and climbs
    // by 500, so 3000 is row (3000 - 1000) / 500 = 4.
    EXPECT_EQ(controller.distanceText(), QStringLiteral("2.28 km"));
    EXPECT_EQ(controller.selectedIndex(), 4);
    // The unit is changed in the store while the screen is open and the controller is not told, so
    // the text must follow the setting when read: 2.28 km / 1.609344 = 1.42 miles.
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(controller.distanceText(), QStringLiteral("1.42 miles"));
    controller.setSelectedGoal(20000);
    EXPECT_EQ(controller.goalText(), QStringLiteral("20,000")) << "grouped as the settings row writes it";
    const QStringList rows = GoalSettingController::goalRowTexts();
    ASSERT_EQ(rows.size(), controller.goalRangeValues().size());
    EXPECT_EQ(rows.at(4), QStringLiteral("3,000"));
    EXPECT_EQ(rows.last(), QStringLiteral("20,000"));
}

TEST_F(GoalSettingControllerTest, AGoalOffTheWheelHasNoRow)
{
    // 7777 is not on the wheel's steps of 500, so the index is -1, while the text still shows the
    // stored goal instead of moving it to a neighbouring row.
    Settings::stepGoal().write(7777);
    controller.appear();
    EXPECT_EQ(controller.selectedIndex(), -1);
    EXPECT_EQ(controller.goalText(), QStringLiteral("7,777"));
}

} // namespace
