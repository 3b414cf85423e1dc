// The watch link on the Linux session: against the real vexlo-watch it activates, sends the settings and the
// phone's flag, answers the watch's request for data, follows the watch's workout flag and falls back to the
// application context when the watch is unreachable; with no vexlo-watch it has no watch and sends nothing.
#include "app/settings/Settings.h"
#include "app/watch/WatchConnectivityManager.h"
#include "platform/watch/LinuxWatchSession.h"
#include "tests/platform/watch/WatchToolProcess.h"
#include "tests/support/Drain.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

class WatchLinkToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        Settings::stepGoal().write(12345);
    }

    void TearDown() override
    {
        manager_.reset();
        session_.reset();
        ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    }

    WatchConnectivityManager& make()
    {
        session_ = std::make_shared<watch::LinuxWatchSession>();
        manager_ = std::make_unique<WatchConnectivityManager>(session_, inputs_);
        return *manager_;
    }

    test::ScopedDataDirectory data_;
    test::WatchToolProcess tool_;
    std::shared_ptr<watch::LinuxWatchSession> session_;
    /// The data store's streak and the workouts' maximum heart rate.
    struct FixedInputs final : WatchConnectivityManager::Inputs
    {
        int currentStreakCount() const override { return 4; }
        double maxHeartRate() const override { return 180.0; }
    } inputs_;
    std::unique_ptr<WatchConnectivityManager> manager_;
};

TEST_F(WatchLinkToolTest, ThePhoneAndTheToolTalk)
{
    ASSERT_TRUE(tool_.start());
    auto& m = make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isSessionActive(); }, 10000));
    // Activation sends the settings, the switch and the theme, and repeats the phone's flag.
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("application context: {phoneWorkoutActive=false}")));
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("type=\"color_theme\"")));
    EXPECT_EQ(tool_.linesWith(QStringLiteral("stepGoal=12345")).size(), 1);
    EXPECT_EQ(tool_.linesWith(QStringLiteral("enableNotifications=")).size(), 1);

    m.sendPhoneWorkoutActive(true);
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("application context: {phoneWorkoutActive=true}")));

    tool_.clear();
    tool_.command(QStringLiteral("request-initial-data"));
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("reply: {status=\"received\", timestamp=")));
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("type=\"color_theme\"")));
    EXPECT_EQ(tool_.linesWith(QStringLiteral("stepGoal=12345")).size(), 1);

    tool_.command(QStringLiteral("workout-active on"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.watchWorkoutActive(); }, 10000));
    tool_.command(QStringLiteral("workout-active off"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.watchWorkoutActive(); }, 10000));

    // Unreachable: today's totals go to the application context, beside the phone's flag.
    tool_.command(QStringLiteral("unreachable"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session_->isReachable(); }, 10000));
    tool_.clear();
    m.sendStepData({}, {}, 4321, 2.5, 99);
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("currentSteps=4321.0")));
    const QStringList lines = tool_.linesWith(QStringLiteral("currentSteps=4321.0"));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("application context: {")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("phoneWorkoutActive=true")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("currentStreakCount=4")));
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("complication info: {currentCalories=99.0")));
}

TEST_F(WatchLinkToolTest, WithoutTheToolNothingIsSentOrKept)
{
    auto& m = make();
    EXPECT_FALSE(session_->isSupported());
    m.sendSettings(9000, UnitSystem::metric, QStringLiteral("Sunday"), StepCountMode::total);
    m.setPhoneWorkoutActive(true);
    m.sendStepData({}, {}, 1, 1, 1);
    m.sendAllSettings();
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    EXPECT_FALSE(m.isSessionActive());
    EXPECT_TRUE(m.pendingMessages().isEmpty());
    EXPECT_TRUE(session_->applicationContext().isEmpty());
    EXPECT_EQ(session_->activationState(), watch::ActivationState::notActivated);
}

} // namespace
