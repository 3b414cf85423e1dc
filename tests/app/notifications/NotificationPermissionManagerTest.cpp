/*
 * Drives the permission manager against the fake centre and checks how an authorization status
 * becomes four stored toggles, a flag for the watch and an answer to a permission request. The
 * status comes asynchronously: a new manager holds a placeholder, and its rule runs only when the
 * centre's answer arrives through the event loop. Tests therefore set the fake's status before
 * launch and wait for a signal, a watch message or a drained main thread before they check the
 * outcome.
 */
#include "tests/app/notifications/NotificationTestSupport.h"

#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::testing;
using notifications::AuthorizationStatus;

namespace {

// Keeps the flag of each watch message in arrival order, so a test can check its value and also
// count how often the rule has run.
class NotificationPermissionManagerTest : public NotificationFixture
{
protected:
    // Connecting after construction loses no message, because the centre's answer needs the event
    // loop to run first. The lambda captures the fixture, so the manager must not outlive it; the
    // tests hold it as a local variable.
    std::unique_ptr<NotificationPermissionManager> launch()
    {
        auto m = std::make_unique<NotificationPermissionManager>(center);
        QObject::connect(m.get(), &NotificationPermissionManager::watchNotificationSettingsChanged,
                         [this](bool enabled) { watchMessages.append(enabled); });
        return m;
    }

    // Not the opposite of togglesOff: this needs all four keys on and the other needs all four
    // off, so a mixed state makes both false.
    static bool togglesOn()
    {
        return Settings::enableGoalNotifications().read() && Settings::enableWorkoutNotifications().read() &&
               Settings::enableAppUnlockNotifications().read() && Settings::enableDailyReminders().read();
    }
    static bool togglesOff()
    {
        return !Settings::enableGoalNotifications().read() && !Settings::enableWorkoutNotifications().read() &&
               !Settings::enableAppUnlockNotifications().read() && !Settings::enableDailyReminders().read();
    }
    static void switchTogglesOn()
    {
        for (const auto* key : {&Settings::enableGoalNotifications(), &Settings::enableWorkoutNotifications(),
                                &Settings::enableAppUnlockNotifications(), &Settings::enableDailyReminders()})
            key->write(true);
    }

    QList<bool> watchMessages;
};

} // namespace

TEST_F(NotificationPermissionManagerTest, ALaunchWithNotificationsAllowedKeepsTheTogglesOn)
{
    switchTogglesOn();
    center.status = AuthorizationStatus::Authorized;
    auto m = launch();
    // Until the centre answers, the status is the not-determined placeholder; it must switch nothing off.
    EXPECT_EQ(m->authorizationStatus(), AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(togglesOn());
    // The spy is attached before the event loop gets to run, so it cannot miss the first change.
    QSignalSpy changed(m.get(), &NotificationPermissionManager::authorizationStatusChanged);
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(m->authorizationStatusValue(), 2);
    EXPECT_TRUE(togglesOn());
    EXPECT_EQ(watchMessages, QList<bool>{true});
}

TEST_F(NotificationPermissionManagerTest, StatusesThatDoNotAllowNotificationsSwitchTheTogglesOff)
{
    struct Case
    {
        AuthorizationStatus status;
        bool keepsToggles;
    };
    // Provisional and ephemeral permission keep the toggles, while denied switches all four off.
    // NotDetermined does so too once the centre has really answered it, although the same value as
    // a placeholder changes nothing.
    for (const auto& c : {Case{AuthorizationStatus::Denied, false}, Case{AuthorizationStatus::NotDetermined, false},
                          Case{AuthorizationStatus::Provisional, true}, Case{AuthorizationStatus::Ephemeral, true}}) {
        switchTogglesOn();
        // Without this, the wait below would end at once on the message of the previous case.
        watchMessages.clear();
        center.status = c.status;
        auto m = launch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watchMessages.isEmpty(); }));
        EXPECT_EQ(togglesOn(), c.keepsToggles) << static_cast<int>(c.status);
        EXPECT_EQ(togglesOff(), !c.keepsToggles) << static_cast<int>(c.status);
        EXPECT_EQ(watchMessages, QList<bool>{c.keepsToggles});
    }
}

TEST_F(NotificationPermissionManagerTest, TheSameStatusAgainRerunsTheRuleWithoutNotifying)
{
    center.status = AuthorizationStatus::Denied;
    auto m = launch();
    QSignalSpy changed(m.get(), &NotificationPermissionManager::authorizationStatusChanged);
    ASSERT_TRUE(changed.wait(1000));
    switchTogglesOn(); // the user flips a toggle; a later refresh reads denied again
    m->refreshAuthorizationStatus();
    // Going from denied to denied emits no status signal, so the number of watch messages is what
    // shows that the rule ran again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watchMessages.size() == 2; }));
    EXPECT_TRUE(togglesOff());
    EXPECT_EQ(watchMessages, (QList<bool>{false, false}));
    EXPECT_EQ(changed.count(), 1);

    // Authorized leaves the keys as they are and still tells the watch the combined flag.
    Settings::enableWorkoutNotifications().write(true);
    center.status = AuthorizationStatus::Authorized;
    m->refreshAuthorizationStatus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watchMessages.size() == 3; }));
    // One toggle is enough for the combined flag: workouts are on and goals are off, and the watch
    // is told true.
    EXPECT_TRUE(watchMessages.last());
    EXPECT_TRUE(Settings::enableWorkoutNotifications().read());
    EXPECT_FALSE(Settings::enableGoalNotifications().read());
}

TEST_F(NotificationPermissionManagerTest, RequestPermission)
{
    struct Case
    {
        const char* name;
        AuthorizationStatus status;
        // What the fake answers if it is asked. It cannot overturn a status that is already
        // denied.
        bool grants;
        bool expected;
        // Expected number of authorization requests that reach the centre, 0 or 1 per case.
        int requests;
        AuthorizationStatus after;
    };
    // Only not determined and denied reach the centre. Provisional and ephemeral are refused here
    // although they leave the toggles on, because the answer is yes only for full authorization.
    const std::vector<Case> cases{
        {"not determined, yes", AuthorizationStatus::NotDetermined, true, true, 1, AuthorizationStatus::Authorized},
        {"not determined, no", AuthorizationStatus::NotDetermined, false, false, 1, AuthorizationStatus::Denied},
        {"denied still asks the centre", AuthorizationStatus::Denied, true, false, 1, AuthorizationStatus::Denied},
        {"provisional answers no without asking", AuthorizationStatus::Provisional, true, false, 0,
         AuthorizationStatus::Provisional},
        {"ephemeral answers no without asking", AuthorizationStatus::Ephemeral, true, false, 0,
         AuthorizationStatus::Ephemeral},
        {"authorized answers yes without asking", AuthorizationStatus::Authorized, true, true, 0,
         AuthorizationStatus::Authorized},
    };
    for (const auto& c : cases) {
        center.status = c.status;
        center.grantsPermission = c.grants;
        center.authorizationRequests = 0;
        auto m = launch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m->authorizationStatus() == c.status; })) << c.name;
        // In the not-determined case the wait above succeeds at once, since the placeholder
        // already has that value. Draining makes sure the first real answer is in before the
        // request starts.
        ASSERT_TRUE(drainMainThread()) << c.name;
        QSignalSpy busy(m.get(), &NotificationPermissionManager::isRequestingPermissionChanged);
        std::optional<bool> granted;
        m->requestPermission([&](bool g) { granted = g; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); })) << c.name;
        EXPECT_EQ(*granted, c.expected) << c.name;
        EXPECT_EQ(center.authorizationRequests, c.requests) << c.name;
        // The busy flag changes when a request starts and again when it ends, so one request gives
        // 2 signals and a direct answer gives none.
        EXPECT_EQ(busy.count(), c.requests * 2) << c.name;
        EXPECT_FALSE(m->isRequestingPermission()) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m->authorizationStatus() == c.after; })) << c.name;
    }
}

TEST_F(NotificationPermissionManagerTest, AReleasedManagerDropsTheLateStatus)
{
    center.status = AuthorizationStatus::Denied;
    switchTogglesOn();
    {
        // The manager is destroyed at the end of this block, before the event loop has delivered
        // its status.
        auto m = launch();
    }
    ASSERT_TRUE(drainMainThread()); // the centre's answer arrives, for no one
    // Shows that a read was really under way; without one, unchanged toggles would prove nothing.
    EXPECT_GT(center.settingsReads, 0);
    EXPECT_TRUE(togglesOn());
    EXPECT_TRUE(watchMessages.isEmpty());
}
