#include "app/shell/InstanceChannel.h"
#include "app/shell/SignificantTimeChange.h"
#include "platform/core/Clock.h"
#include "tests/app/shell/ShellTestSupport.h"

#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

QString vexloProgram()
{
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/app/shell/vexlo");
}

/// Runs a second `vexlo` on this test's data directory while this process serves as the running one.
struct SecondLaunch
{
    QProcess process;
    explicit SecondLaunch(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(vexloProgram(), arguments);
    }
    bool finish()
    {
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, 20000);
    }
};

/// Sends raw bytes as another launch would, and returns what came back before the channel hung up.
QByteArray sendRaw(const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceChannel::serverName());
    if (!socket.waitForConnected(1000))
        return "no connection";
    socket.write(bytes);
    socket.flush();
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState || answer.contains('\n');
        },
        3000);
    return answer;
}

} // namespace

TEST(InstanceMessage, CodesAndRefusesWhatIsNotAMessage)
{
    const InstanceMessage link{QByteArray("vexlo://open?screen=workout"), QString()};
    const InstanceMessage action{std::nullopt, QStringLiteral("com.korvanel.Vexlo.sendFeedback")};
    for (const auto& message : {link, action, InstanceMessage{}}) {
        const QByteArray line = message.encode();
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_EQ(InstanceMessage::decode(line.chopped(1)), message);
    }
    for (const char* junk : {"", "[]", "{\"link\": 3}", "{\"other\": \"x\"}", "not json", "{\"link\": \"a\"} x"})
        EXPECT_FALSE(InstanceMessage::decode(junk)) << junk;
}

TEST(InstanceChannel, ASecondLaunchHandsItsLinkToTheRunningOneAndEnds)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);

    SecondLaunch link({QStringLiteral("vexlo://open?screen=join_group&code=ab7k")});
    ASSERT_TRUE(link.finish()) << "the second launch did not end";
    EXPECT_EQ(link.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(link.process.exitCode(), 0);
    EXPECT_TRUE(link.process.readAllStandardOutput().contains("[Instance] handed over"));
    ASSERT_EQ(received.size(), 1);
    const auto message = received[0][0].value<InstanceMessage>();
    EXPECT_EQ(message.link, QByteArray("vexlo://open?screen=join_group&code=ab7k"));

    SecondLaunch action({QStringLiteral("--quick-action=com.korvanel.Vexlo.sendFeedback")});
    ASSERT_TRUE(action.finish());
    EXPECT_EQ(action.process.exitCode(), 0);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1][0].value<InstanceMessage>().quickAction, QStringLiteral("com.korvanel.Vexlo.sendFeedback"));
    EXPECT_FALSE(received[1][0].value<InstanceMessage>().link);
}

TEST(InstanceChannel, TurnsAwayWhatIsNoMessage)
{
    // How long a peer may stay silent is measured on the installed clock: a fixed one here.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()));
    Clock::install(clock);
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);

    // Each answer comes once the channel has judged the line, so nothing more can arrive from these.
    EXPECT_EQ(sendRaw("{\"link\":\"vexlo://open?screen=workout\"}\n"), QByteArray("ok\n"));
    EXPECT_EQ(sendRaw("garbage\n"), QByteArray());
    EXPECT_EQ(sendRaw("{\"link\": 1}\n"), QByteArray());
    EXPECT_EQ(sendRaw(QByteArray(InstanceChannel::maximumMessageSize + 10, 'x')), QByteArray());
    EXPECT_EQ(received.size(), 1);

    // A peer that connects and never finishes its line is let go once its time is up (the clock moves on
    // until the channel, which takes the peer in its own time, has let it go).
    QLocalSocket silent;
    silent.connectToServer(InstanceChannel::serverName());
    ASSERT_TRUE(silent.waitForConnected(1000));
    silent.write("{\"link\":");
    silent.flush();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(std::chrono::seconds(2));
            return silent.state() == QLocalSocket::UnconnectedState;
        },
        5000));
    EXPECT_TRUE(silent.readAll().isEmpty());
    EXPECT_EQ(received.size(), 1);
}

TEST(InstanceChannel, ANewLaunchAfterACrashTakesOverTheStaleSocket)
{
    {
        InstanceChannel crashed;
        ASSERT_EQ(crashed.start({}), InstanceChannel::Role::primary);
    }
    InstanceChannel next;
    EXPECT_EQ(next.start({}), InstanceChannel::Role::primary);
    EXPECT_EQ(sendRaw("{}\n"), QByteArray("ok\n"));
}

TEST(SignificantTimeChange, NextMidnightIsTheStartOfTheNextDay)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone havana("America/Havana"); // skips midnight when summer time begins
    struct Case
    {
        QDateTime now;
        QDateTime midnight;
    };
    const QList<Case> cases{
        {QDateTime(QDate(2025, 6, 10), QTime(23, 59, 59), berlin), QDateTime(QDate(2025, 6, 11), QTime(0, 0), berlin)},
        {QDateTime(QDate(2025, 6, 10), QTime(0, 0), berlin), QDateTime(QDate(2025, 6, 11), QTime(0, 0), berlin)},
        {QDateTime(QDate(2024, 12, 31), QTime(12, 0), QTimeZone::utc()),
         QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {QDateTime(QDate(2025, 3, 29), QTime(12, 0), berlin), QDateTime(QDate(2025, 3, 30), QTime(0, 0), berlin)},
        {QDateTime(QDate(2025, 3, 8), QTime(12, 0), havana), QDateTime(QDate(2025, 3, 9), QTime(1, 0), havana)},
    };
    for (const auto& c : cases) {
        const QDateTime next = SignificantTimeChange::nextMidnight(c.now);
        EXPECT_EQ(next, c.midnight) << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_GT(next, c.now);
    }
}
