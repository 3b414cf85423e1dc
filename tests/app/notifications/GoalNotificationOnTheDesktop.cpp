// The goal-reached road end to end: the data store's daily check, the notification manager, the notification
// centre and a desktop notification server (ours, on a private session bus), and a click on its action.
#include "app/notifications/NotificationManager.h"
#include "app/notifications/compose/NotificationsCompose.h"
#include "app/settings/Settings.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/health/HealthStore.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/NotificationStore.h"
#include "tests/platform/notifications/FakeNotificationServer.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::notifications;

TEST(GoalNotificationOnTheDesktop, ReachingTheGoalShowsANotificationWhoseActionComesBack)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    vexlo::testing::FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    for (const auto* key : Settings::allKeys())
        key->reset();
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2024, 6, 10), QTime(18, 30), QTimeZone::utc()));
    Clock::install(clock);

    QTemporaryDir dir;
    DesktopNotificationCenter center({dir.filePath(QStringLiteral("notifications.sqlite3")), true});
    ASSERT_TRUE(center.deliversToDesktop());
    center.setPermissionPrompt(
        [](const QString&, AuthorizationOptions, std::function<void(bool)> answer) { answer(true); });
    NotificationPermissionManager permission(center);
    bool granted = false;
    permission.requestPermission([&](bool g) { granted = g; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted && permission.authorizationStatusValue() == 2; }));
    // The first read found "not determined", which switched the toggles off; the onboarding turns them on
    // with the answer.
    EXPECT_FALSE(Settings::enableGoalNotifications().read());
    Settings::enableGoalNotifications().write(true);

    NoStepData noSteps;
    NotificationManager manager(permission, center, noSteps);
    auto health = health::HealthStore::open(dir.filePath(QStringLiteral("health.sqlite3")));
    ASSERT_TRUE(health);
    DataStore store(*health, test::noStepStoreServices());
    // The app's hand-over from the store to the manager; each goal the store hands over is counted.
    composeGoalNotifications(store, manager);
    QSignalSpy goalHandOvers(&store, &DataStore::goalReached);

    // Halfway while the app is in the background: the milestone reaches the desktop without buttons.
    store.checkMilestoneNotification(5200, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1; }));
    EXPECT_EQ(server.shown[0].actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));

    store.checkGoalNotification(10250, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }));
    const auto shown = server.shown[1];
    EXPECT_EQ(shown.appName, QStringLiteral("Vexlo"));
    EXPECT_FALSE(shown.summary.isEmpty());
    EXPECT_TRUE(shown.body.contains(QStringLiteral("10250")) || shown.body.contains(QStringLiteral("10000")))
        << shown.body.toStdString();
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open"),
                                          QStringLiteral("VIEW_STEPS_ACTION"), QStringLiteral("View Steps")}));

    // The person clicks "View Steps": the app hears of it as a tap on that notification, which the centre
    // knows by the server's id once the reply to the show call has come back (and the centre has stored it).
    QSignalSpy taps(&center, &UserNotificationCenter::responseReceived);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        center.synchronize();
        NotificationStore file(dir.filePath(QStringLiteral("notifications.sqlite3")));
        const auto stored = file.load().delivered;
        return stored.size() == 2 && stored.last().desktopId == shown.id;
    }));
    server.invokeAction(shown.id, QStringLiteral("VIEW_STEPS_ACTION"));
    ASSERT_TRUE(taps.wait(2000));
    const auto tap = taps.at(0).at(0).value<NotificationResponse>();
    EXPECT_EQ(tap.requestIdentifier, QStringLiteral("goal-achievement-2024-06-10"));
    EXPECT_EQ(tap.actionIdentifier, QStringLiteral("VIEW_STEPS_ACTION"));

    // Later loads of the same day post nothing more. The manager answers once it has posted (after the centre
    // took the request, whose delivery is then next in line) or decided not to.
    QSignalSpy deliveries(&center, &UserNotificationCenter::notificationDelivered);
    store.checkGoalNotification(11800, false);
    bool answered = false;
    manager.sendGoalAchievementNotification(11800, 10000, false,
                                            [&](std::optional<NotificationError>) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(goalHandOvers.count(), 1) << "the store hands the same day's goal over once";
    EXPECT_EQ(deliveries.count(), 0);

    // The next day, with the app on screen, the goal is handled but nothing is posted. The manager decides that
    // while the store's announcement is delivered.
    clock->set(QDateTime(QDate(2024, 6, 11), QTime(12, 0), QTimeZone::utc()));
    store.checkGoalNotification(10100, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return goalHandOvers.count() == 2; }));
    EXPECT_TRUE(goalHandOvers.at(1).at(2).toBool());
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_EQ(goalHandOvers.count(), 2);
    EXPECT_EQ(deliveries.count(), 0);
    EXPECT_EQ(server.shown.size(), 2);
    Clock::install(nullptr);
}
