/*
 * Exercises the notification settings controller on time that the test advances by hand, with
 * stored settings and the fake services around it. One group of cases follows the humour slider,
 * which stores its level and holds back the rescheduling until the slider rests or the screen
 * closes. The other follows the switches, whose outcome depends on the permission: granted,
 * refused or not yet asked for.
 */
#include "app/preferences/options/NotificationSettingsController.h"
#include "ClockedSettingsTest.h"
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;
using namespace std::chrono_literals;
using Kind = NotificationSettingsController::Kind;
using Authorization = PreferencesServices::NotificationAuthorization;

namespace {

class NotificationSettingsControllerTest : public test::ClockedSettingsTest
{
protected:
    void SetUp() override
    {
        ClockedSettingsTest::SetUp();
        // Made here and not as a plain member, which would be built before SetUp runs. With the
        // reset in TearDown, the controller exists only between the base's setup and its teardown.
        controller = std::make_unique<NotificationSettingsController>();
        controller->setServices(&services);
    }
    void TearDown() override
    {
        // Must come before the base's TearDown, so that no waiting task of the controller is left
        // when the base cleans up.
        controller.reset();
        ClockedSettingsTest::TearDown();
    }

    test::FakePreferencesServices services;
    std::unique_ptr<NotificationSettingsController> controller;
};

TEST_F(NotificationSettingsControllerTest, AFreshInstallHasEverythingOnAndTheGentleLevel)
{
    EXPECT_TRUE(controller->goalEnabled());
    EXPECT_TRUE(controller->workoutEnabled());
    EXPECT_TRUE(controller->unlockEnabled());
    EXPECT_TRUE(controller->remindersEnabled());
    EXPECT_EQ(controller->humorLevelName(), QStringLiteral("Gentle"));
    EXPECT_EQ(controller->sampleTitle(), QStringLiteral("Your goal is waiting"));
}

TEST_F(NotificationSettingsControllerTest, ASweepAcrossTheLevelsReschedulesOnceAfterTheLastStep)
{
    for (const double value : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        controller->setHumorSliderValue(value);
        // 100 ms is shorter than the pause, so each new value starts the wait afresh. After the
        // loop 100 ms of the last wait have passed, and the 300 ms below bring it to 400, enough
        // for the one reschedule.
        advance(100ms);
    }
    EXPECT_EQ(services.reschedules, 0);
    EXPECT_TRUE(controller->pendingHumorReschedule());
    advance(300ms);
    EXPECT_EQ(services.reschedules, 1);
    EXPECT_FALSE(controller->pendingHumorReschedule());
    EXPECT_EQ(Settings::notificationHumorLevel().read(), NotificationHumorLevel::extra);
    advance(2000ms);
    EXPECT_EQ(services.reschedules, 1);
    controller->disappear();
    EXPECT_EQ(services.reschedules, 1) << "nothing is left to flush";
}

TEST_F(NotificationSettingsControllerTest, ClosingWithinThePauseReschedulesOnceAtOnce)
{
    // 3.2 rounds to level 3, the snarky one read back at the end.
    controller->setHumorSliderValue(3.2);
    advance(200ms);
    controller->disappear();
    EXPECT_EQ(services.reschedules, 1);
    // Runs well past the pause: a task still waiting after disappear would raise the count to 2
    // here.
    advance(1000ms);
    EXPECT_EQ(services.reschedules, 1) << "the debounced task was cancelled";
    EXPECT_EQ(Settings::notificationHumorLevel().read(), NotificationHumorLevel::snarky);
}

TEST_F(NotificationSettingsControllerTest, WithRemindersOffHumourNeverReschedules)
{
    // Written straight to the store and not through the controller, which therefore has to consult
    // the setting itself before it reschedules.
    Settings::enableDailyReminders().write(false);
    controller->setHumorSliderValue(4);
    advance(1000ms);
    controller->disappear();
    EXPECT_EQ(services.reschedules, 0);
}

TEST_F(NotificationSettingsControllerTest, TheRemindersSwitchSchedulesAndTakesBack)
{
    controller->setEnabled(Kind::DailyReminders, false);
    EXPECT_EQ(services.removals, 1);
    EXPECT_FALSE(Settings::enableDailyReminders().read());
    // The fake's permission is Authorized by default, so turning the switch on goes straight to
    // scheduling without a question.
    controller->setEnabled(Kind::DailyReminders, true);
    EXPECT_EQ(services.reschedules, 1);
    EXPECT_TRUE(Settings::enableDailyReminders().read());
}

TEST_F(NotificationSettingsControllerTest, ADeniedPermissionSendsToTheSettingsAndLeavesTheSwitchOff)
{
    // This switch is on in a fresh install, so it is turned off first; otherwise setting it to
    // true would be no change, and the checks for false could not tell a refusal.
    Settings::enableWorkoutNotifications().write(false);
    services.notificationStatus = Authorization::Denied;
    controller->setEnabled(Kind::WorkoutCompletion, true);
    EXPECT_EQ(services.settingsOpened, 1);
    EXPECT_FALSE(Settings::enableWorkoutNotifications().read());
    EXPECT_FALSE(controller->workoutEnabled());
}

TEST_F(NotificationSettingsControllerTest, AnUnaskedPermissionIsAskedAndARefusalTurnsTheSwitchBackOff)
{
    for (const bool granted : {false, true}) {
        // Both values are put back at the start of each round, so the grant is tried from the same
        // state as the refusal.
        Settings::enableGoalNotifications().write(false);
        services.notificationStatus = Authorization::NotDetermined;
        controller->setEnabled(Kind::GoalAchievement, true);
        ASSERT_TRUE(services.permissionAnswer);
        EXPECT_TRUE(Settings::enableGoalNotifications().read()) << "on while the question is open";
        // The exchange empties the held callback before running it. In the next round the
        // assertion above can then pass only if a new request has been made.
        std::exchange(services.permissionAnswer, {})(granted);
        EXPECT_EQ(Settings::enableGoalNotifications().read(), granted);
    }
    EXPECT_EQ(services.permissionRequests, 2);
}

TEST_F(NotificationSettingsControllerTest, AnAuthorizedPermissionAsksNothing)
{
    Settings::enableAppUnlockNotifications().write(false);
    controller->setEnabled(Kind::AppUnlock, true);
    EXPECT_EQ(services.permissionRequests, 0);
    EXPECT_EQ(services.settingsOpened, 0);
    EXPECT_TRUE(Settings::enableAppUnlockNotifications().read());
}

TEST_F(NotificationSettingsControllerTest, SliderValuesRoundToALevel)
{
    controller->setHumorSliderValue(0.4);
    EXPECT_EQ(controller->humorLevel(), 0);
    controller->setHumorSliderValue(2.6);
    EXPECT_EQ(controller->humorLevel(), 3);
    // 9 is not pulled down to the highest level, 4, but falls back to 1. The sample follows, with
    // the same title as in a fresh install.
    controller->setHumorSliderValue(9);
    EXPECT_EQ(controller->humorLevel(), 1) << "a value of no level stores the gentle one";
    EXPECT_EQ(controller->sampleAccessibleName(),
              QStringLiteral("Sample notification: Your goal is waiting. A short walk whenever it fits would feel "
                             "pretty good."));
}

} // namespace
