// Delivery to a desktop notification service: runs under dbus-run-session with a fake server of ours.
#include "platform/notifications/DesktopNotificationCenter.h"
#include "tests/platform/notifications/CenterTestSupport.h"
#include "tests/platform/notifications/FakeNotificationServer.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vexlo::notifications;
using vexlo::testing::FakeNotificationServer;

namespace {

// The file-backed centre and the fake server live in one process and meet over the session bus.
// Members are destroyed in reverse order, so the centre goes first, while the server is still on
// the bus and the directory still holds its file.
class DesktopDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // The server must own the service name before the centre is built: deliversToDesktop() is
        // checked straight after construction, with no wait in between.
        ASSERT_TRUE(server.start());
        center = std::make_unique<DesktopNotificationCenter>(
            DesktopNotificationCenter::Options{dir.filePath(QStringLiteral("n.sqlite3")), true});
        ASSERT_TRUE(center->deliversToDesktop());
        ASSERT_TRUE(vexlo::testing::authorizeAlerts(*center));
        center->setNotificationCategories(
            {{QStringLiteral("GOAL"),
              {{QStringLiteral("VIEW_STEPS_ACTION"), QStringLiteral("View Steps"), NotificationAction::Foreground}},
              {},
              0}});
    }

    // Posts without a trigger, which means delivery at once, and without a completion, so the
    // tests wait on server.shown instead. The identifier travels in the user info as well, which
    // lets a test prove that a tap brought back the data of the right notification.
    void post(const QString& identifier, const QString& category = QStringLiteral("GOAL"))
    {
        center->add({identifier,
                     {QStringLiteral("🎯 Goal Crushed!"), QStringLiteral("10,000 steps"), QStringLiteral("default"),
                      category, QVariantMap{{QStringLiteral("key"), identifier}}},
                     std::nullopt});
    }

    QStringList delivered() { return vexlo::testing::deliveredIdentifiers(*center); }

    /// True once the centre has stored the server's id of each of `count` delivered notifications: the ids
    /// come back with the replies to the show calls, and a click names its notification by id.
    bool idsArrived(qsizetype count)
    {
        // The centre's writes must reach the file first, because a second store then reads that
        // file independently of the centre. An id of 0 marks a show call whose reply is not stored
        // yet.
        center->synchronize();
        NotificationStore file(dir.filePath(QStringLiteral("n.sqlite3")));
        const auto stored = file.load().delivered;
        return stored.size() == count &&
               std::all_of(stored.begin(), stored.end(), [](const StoredDelivered& d) { return d.desktopId != 0; });
    }

    QTemporaryDir dir;
    FakeNotificationServer server;
    std::unique_ptr<DesktopNotificationCenter> center;
};

} // namespace

TEST_F(DesktopDeliveryTest, ShowsTheNotificationWithItsCategoryActions)
{
    post(QStringLiteral("goal-1"));
    // The fake's slots run on this thread, so the Notify call is handled while qWaitFor turns the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1; }));
    // The reference points into a list that the next Notify call appends to, so it must not be
    // used after "plain" is posted.
    const auto& shown = server.shown.first();
    EXPECT_EQ(shown.appName, QStringLiteral("Vexlo"));
    EXPECT_EQ(shown.summary, QStringLiteral("🎯 Goal Crushed!"));
    EXPECT_EQ(shown.body, QStringLiteral("10,000 steps"));
    // Actions travel as a flat list of key and label in turn: the click on the notification itself
    // first, then the category's own action.
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open"),
                                          QStringLiteral("VIEW_STEPS_ACTION"), QStringLiteral("View Steps")}));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("vexlo"));
    EXPECT_TRUE(shown.hints.contains(QStringLiteral("sound-name")));

    // Without a category only the click on the notification itself is offered.
    post(QStringLiteral("plain"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown.at(1).actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
}

TEST_F(DesktopDeliveryTest, ClickingAnActionComesBackAsATap)
{
    QSignalSpy responses(center.get(), &UserNotificationCenter::responseReceived);
    post(QStringLiteral("goal-1"));
    post(QStringLiteral("goal-2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2 && idsArrived(2); }));
    // The second of the two is clicked, so a centre that simply took the first delivered entry
    // would answer with goal-1 and fail.
    server.invokeAction(server.shown.at(1).id, QStringLiteral("VIEW_STEPS_ACTION"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return responses.count() == 1; }));
    const auto response = responses.at(0).at(0).value<NotificationResponse>();
    EXPECT_EQ(response.requestIdentifier, QStringLiteral("goal-2"));
    EXPECT_EQ(response.actionIdentifier, QStringLiteral("VIEW_STEPS_ACTION"));
    EXPECT_EQ(response.userInfo.value(QStringLiteral("key")).toString(), QStringLiteral("goal-2"));
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("goal-1")});

    server.invokeAction(server.shown.at(0).id, NotificationResponse::defaultActionIdentifier());
    ASSERT_TRUE(QTest::qWaitFor([&] { return responses.count() == 2; }));
    EXPECT_EQ(responses.at(1).at(0).value<NotificationResponse>().actionIdentifier, QStringLiteral("default"));

    // Clicks on other applications' notifications are not ours. The server's signals arrive in order: once
    // the click on ours after it is in, the other one had its turn.
    post(QStringLiteral("goal-3"));
    // Both earlier notifications have left the delivered list, so a count of 1 here means goal-3
    // alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 3 && idsArrived(1); }));
    // The fake numbers from 1 and has handed out 1, 2 and 3 so far, so 999 matches none of them.
    server.invokeAction(999, QStringLiteral("default"));
    server.invokeAction(server.shown.at(2).id, QStringLiteral("default"));
    // A stray response to 999 would show either as a count of 4 or as the wrong identifier in
    // third place, which is why both are checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return responses.count() >= 3; }));
    EXPECT_EQ(responses.count(), 3);
    EXPECT_EQ(responses.at(2).at(0).value<NotificationResponse>().requestIdentifier, QStringLiteral("goal-3"));
}

TEST_F(DesktopDeliveryTest, DismissingAndRemovingKeepTheListInStep)
{
    post(QStringLiteral("a"));
    post(QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2 && idsArrived(2); }));
    server.dismiss(server.shown.at(0).id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered() == QStringList{QStringLiteral("b")}; }));
    center->removeDeliveredNotifications({QStringLiteral("b")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient.size() == 1; }));
    // Had the centre also asked to close the dismissed "a", that id would stand first here.
    EXPECT_EQ(server.closedByClient.first(), server.shown.at(1).id);
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_F(DesktopDeliveryTest, PostingTheSameIdentifierReplacesTheShownNotification)
{
    post(QStringLiteral("same"));
    // The id has to be stored before the second post, since it is what goes out as replaces_id.
    // The list records Notify calls, so the replacement makes its size 2 although both entries
    // carry the same id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1 && idsArrived(1); }));
    post(QStringLiteral("same"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown.at(1).replacesId, server.shown.at(0).id);
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("same")});
}
