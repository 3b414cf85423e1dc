// The activities' desktop notifications: runs under dbus-run-session with a fake notification server of ours.
#include "platform/activities/ActivityCenter.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/notifications/DesktopNotifier.h"
#include "tests/platform/notifications/FakeNotificationServer.h"
#include "tests/support/LogCapture.h"

#include <QDBusConnection>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activities;
using vexlo::testing::FakeNotificationServer;

namespace {

// The fixture gives a test its own notification server, fixed clock and center. The server starts
// and the clock is installed before the center is built, so the center meets both from its first
// moment. Members are destroyed in reverse order of declaration, and the center, declared last, is
// also reset by hand in TearDown.
class ActivityDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        ASSERT_TRUE(server.start());
        Clock::install(clock);
        // The counter gives suites named activities-desktop-1, activities-desktop-2 and so on, so
        // what one test leaves in its defaults is not there for the next one in the same process.
        static int suites = 0;
        center = std::make_unique<ActivityCenter>(ActivityCenter::Options{
            *DefaultsSuite::named(QStringLiteral("activities-desktop-%1").arg(++suites)), true});
        // The two lines returned here are joined into the notification's body: time 00:01 gives
        // "00:01 · 1.20 km". The title becomes the summary.
        center->registerFormatter(QStringLiteral("Walk"), [](const QJsonObject&, const ActivityContent& content) {
            return ActivityPresentation{
                QStringLiteral("figure.walk"),
                QStringLiteral("Outdoor Walk"),
                {content.state.value(QStringLiteral("time")).toString(), QStringLiteral("1.20 km")}};
        });
    }
    void TearDown() override
    {
        // The center goes while its clock is still installed and the server, a member, is still
        // alive; taking the clock away first would change the time source under a living center.
        center.reset();
        Clock::install(nullptr);
    }

    // The formatter reads nothing but the time, so contents with different times give different
    // bodies and a test can tell from a body which update was shown.
    static ActivityContent at(const QString& time) { return {QJsonObject{{QStringLiteral("time"), time}}, {}, 0}; }

    std::shared_ptr<LiveActivity> start()
    {
        // A failed request is reported with EXPECT because gtest's ASSERT macros return without a
        // value and do not compile in a function that returns one.
        auto result = center->request({QStringLiteral("Walk"), {}, at(QStringLiteral("00:00")), PushType::token});
        EXPECT_TRUE(result.activity);
        return result.activity;
    }

    // This time moves only when a test calls advance, so a dismissal set 60 seconds ahead comes
    // due when the test says so.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(9, 0), QTimeZone::utc()));
    FakeNotificationServer server;
    std::unique_ptr<ActivityCenter> center;
};

} // namespace

TEST_F(ActivityDesktopTest, OneNotificationPerActivityReplacedInPlaceAndClosedWhenDismissed)
{
    auto activity = start();
    // The id reads 0 until the server's answer has been taken in. qWaitFor keeps the event loop
    // running meanwhile, which the answer needs to get through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->desktopNotificationId(activity->id()) != 0; }));
    ASSERT_EQ(server.shown.size(), 1);
    const auto first = server.shown.first();
    // In the desktop notification protocol a replaced id of 0 asks for a new notification; the
    // updates below must carry the id the server gave to this one.
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.appName, QStringLiteral("Vexlo"));
    EXPECT_EQ(first.summary, QStringLiteral("Outdoor Walk"));
    EXPECT_EQ(first.body, QStringLiteral("00:00 · 1.20 km"));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("vexlo"));
    // A timeout of 0 means the notification does not expire by itself, so it stays until the
    // client closes it.
    EXPECT_EQ(first.expireTimeout, 0);

    activity->update(at(QStringLiteral("00:01")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown.last().replacesId, first.id);
    EXPECT_EQ(server.shown.last().body, QStringLiteral("00:01 · 1.20 km"));

    // Ending with a later dismissal replaces the text a third time but closes nothing: the final
    // content stays up until 09:01, 60 seconds after the fixed start.
    activity->end(at(QStringLiteral("00:02")), DismissalPolicy::at(clock->currentTime().addSecs(60)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 3; }));
    EXPECT_EQ(server.shown.last().replacesId, first.id);
    EXPECT_TRUE(server.closedByClient.isEmpty());

    // This lands exactly on the dismissal time, so the boundary itself must count as due. The
    // close names the first id, the center's id returns to 0 and no fourth notification is sent.
    clock->advance(60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient.size() == 1; }));
    EXPECT_EQ(server.closedByClient.first(), first.id);
    EXPECT_EQ(center->desktopNotificationId(activity->id()), 0u);
    EXPECT_EQ(server.shown.size(), 3);
}

TEST_F(ActivityDesktopTest, UpdatesBeforeTheFirstAnswerWaitSoNoSecondNotificationAppears)
{
    // Three contents before the service has named the first notification: without waiting, each would open a
    // notification of its own.
    auto activity = start();
    // The test runs no event loop between the start and these updates, so both come while the
    // first notification still has no id known to the center.
    activity->update(at(QStringLiteral("00:01")));
    activity->update(at(QStringLiteral("00:02")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->desktopNotificationId(activity->id()) != 0; }));
    // One more update after the answers: the bus keeps the order, so a stray call would come before it.
    activity->update(at(QStringLiteral("00:03")));
    // Waiting for the last body and not for a count lets a stray extra notification through, so
    // that the count of 3 below can catch it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.last().body == QStringLiteral("00:03 · 1.20 km"); }));
    ASSERT_EQ(server.shown.size(), 3);
    // The first entry is left out because it opened the notification; the later two must name its
    // id.
    for (const auto& shown : server.shown.mid(1))
        EXPECT_EQ(shown.replacesId, server.shown.first().id);
    // The newest waiting text wins; the one in between is never shown.
    EXPECT_EQ(server.shown.at(1).body, QStringLiteral("00:02 · 1.20 km"));
}

TEST_F(ActivityDesktopTest, DismissedBeforeTheFirstAnswerStillClosesItsNotification)
{
    auto activity = start();
    // At this point there is no id to close, so the close has to be kept back until the server's
    // answer brings one. Without that the notification would stay up with no activity behind it.
    activity->end(std::nullopt, DismissalPolicy::immediately());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient.size() == 1; }));
    ASSERT_FALSE(server.shown.isEmpty());
    EXPECT_EQ(server.closedByClient.first(), server.shown.first().id);
}

TEST_F(ActivityDesktopTest, QuittingTakesEveryActivityOffTheDesktop)
{
    auto first = start();
    auto second = start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return center->desktopNotificationId(first->id()) != 0 && center->desktopNotificationId(second->id()) != 0;
    }));
    // The ids are read before the close, since a closed notification's id reads 0 afterwards, as
    // the first test shows.
    const QList<uint> shownIds{center->desktopNotificationId(first->id()), center->desktopNotificationId(second->id())};
    // Neither activity has been ended, so both closes the server sees come from this call.
    center->closeDesktopNotifications();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient.size() == 2; }));
    QList<uint> closed = server.closedByClient;
    // Both lists are sorted because the order in which the two are closed is not part of what is
    // promised.
    std::sort(closed.begin(), closed.end());
    QList<uint> expected = shownIds;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closed, expected);
}

namespace {

/// Waits until every notification call made so far has had its answer: the bus answers in order.
void letTheBusAnswer()
{
    notifications::DesktopNotifier::flush();
    // An answer that has arrived still has to be handled by the event loop; without this step the
    // caller could go on before the center knows the outcome.
    QCoreApplication::processEvents();
}

} // namespace

// This test does without the fixture, whose SetUp starts a server: here the session must begin
// with no notification service.
TEST(ActivityDesktopRefusals, ARefusalIsLoggedOnceUntilANotificationIsShownAgain)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    test::LogCapture log;
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(9, 0), QTimeZone::utc()));
    Clock::install(clock);
    // A failed ASSERT returns early, and the guard still removes the clock then. It is declared
    // before the center, so it runs after the center is destroyed.
    const auto uninstallClock = qScopeGuard([] { Clock::install(nullptr); });
    ActivityCenter center(ActivityCenter::Options{*DefaultsSuite::named(QStringLiteral("activities-refusals")), true});
    center.registerFormatter(QStringLiteral("Walk"), [](const QJsonObject&, const ActivityContent& content) {
        return ActivityPresentation{QStringLiteral("figure.walk"),
                                    QStringLiteral("Outdoor Walk"),
                                    {QString::number(content.state.value(QStringLiteral("time")).toInt())}};
    });
    const auto at = [](int second) { return ActivityContent{QJsonObject{{QStringLiteral("time"), second}}, {}, 0}; };
    const auto refusals = [&] { return log.linesContaining(QStringLiteral("refused live activity")).size(); };

    // No notification service: a workout's activity changes every second, and each change is refused.
    auto activity = center.request({QStringLiteral("Walk"), {}, at(0), PushType::none}).activity;
    ASSERT_TRUE(activity);
    letTheBusAnswer();
    // With the request itself, six notifications are refused here, yet one line is logged. Waiting
    // for the answer in the loop makes them six separate refusals instead of updates merged behind
    // an unanswered call.
    for (int second = 1; second <= 5; ++second) {
        activity->update(at(second));
        letTheBusAnswer();
    }
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(center.desktopNotificationId(activity->id()), 0u);

    // The service comes: the next change is shown, which ends the refusal.
    auto server = std::make_unique<FakeNotificationServer>();
    ASSERT_TRUE(server->start());
    activity->update(at(6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.desktopNotificationId(activity->id()) != 0; }));

    // It goes again: a new refusal is worth one line, and only one.
    server.reset();
    // The notification shown at second 6 ended the first run of refusals, so these four updates
    // add one line between them: 1 + 1 = 2.
    for (int second = 7; second <= 10; ++second) {
        activity->update(at(second));
        letTheBusAnswer();
    }
    EXPECT_EQ(refusals(), 2);
}
