#include "app/shell/launch/InstanceChannel.h"
#include "app/shell/launch/SignificantTimeChange.h"
#include "platform/core/Clock.h"
#include "tests/app/shell/ShellTestSupport.h"

#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

/// The last line a launch wrote (Qt may warn before it, about the runtime directory for one).
QByteArray lastLine(const QByteArray& output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.last().trimmed();
}

/// A socket address for `path`.
sockaddr_un socketAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::min(size_t(bytes.size()), sizeof address.sun_path - 1));
    return address;
}

/// This process's descriptor limit lowered for a scope.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { restore(); }
    void restore() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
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

TEST(InstanceChannel, ALinkTheRunningOneTurnsAwayEndsTheLaunchWithAFailureAndItsReason)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);
    QList<QByteArray> links;
    running.setLinkReceiver([&links](const QByteArray& link, auto answer) {
        links.append(link);
        if (link.contains("BOGUS"))
            answer(QStringLiteral("Vexlo can't open this link."));
        else
            answer(std::nullopt);
    });

    SecondLaunch refused({QStringLiteral("vexlo://open?screen=BOGUS")});
    ASSERT_TRUE(refused.finish()) << "the second launch did not end";
    EXPECT_EQ(refused.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(refused.process.exitCode(), 1);
    EXPECT_EQ(lastLine(refused.process.readAllStandardError()), QByteArray("Vexlo can't open this link."));
    EXPECT_TRUE(refused.process.readAllStandardOutput().contains(
        "[Instance] the Vexlo that runs turned this launch's link away: Vexlo can't open this link."));
    // The window came to the front all the same: the person reads the reason there.
    EXPECT_EQ(received.size(), 1);

    SecondLaunch opened({QStringLiteral("vexlo://open?screen=workout")});
    ASSERT_TRUE(opened.finish());
    EXPECT_EQ(opened.process.exitCode(), 0) << opened.process.readAllStandardError().toStdString();
    EXPECT_EQ(links, (QList<QByteArray>{"vexlo://open?screen=BOGUS", "vexlo://open?screen=workout"}));

    // A quick action is no link: taken as it arrives.
    SecondLaunch action({QStringLiteral("--quick-action=com.korvanel.Vexlo.sendFeedback")});
    ASSERT_TRUE(action.finish());
    EXPECT_EQ(action.process.exitCode(), 0);
    EXPECT_EQ(links.size(), 2);
    EXPECT_EQ(received.size(), 3);
}

TEST(InstanceChannel, TheLaunchWaitsForAVerdictThatComesLater)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    // An invite is looked up on the backend first: its verdict comes after the 2 s a launch waits for an answer.
    running.setLinkReceiver([&running](const QByteArray&, auto answer) {
        QTimer::singleShot(2500, &running, [answer] { answer(QStringLiteral("This invite is no longer valid.")); });
    });
    QElapsedTimer waited;
    waited.start();
    SecondLaunch launch({QStringLiteral("https://vexlo.app/join/ZZZZ")});
    ASSERT_TRUE(launch.finish());
    EXPECT_GE(waited.elapsed(), 2500);
    EXPECT_EQ(launch.process.exitCode(), 1);
    EXPECT_EQ(lastLine(launch.process.readAllStandardError()), QByteArray("This invite is no longer valid."));
}

TEST(InstanceChannel, ALinkWhoseVerdictNeverComesWasTaken)
{
    // The running one's bound is measured on the installed clock: moved on here.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()));
    Clock::install(clock);
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    test::LogCapture log;
    running.setLinkReceiver([](const QByteArray&, auto) {});

    SecondLaunch launch({QStringLiteral("https://vexlo.app/join/ZZZZ")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(std::chrono::milliseconds(500));
            return launch.process.state() == QProcess::NotRunning;
        },
        20000));
    EXPECT_EQ(launch.process.exitCode(), 0) << launch.process.readAllStandardError().toStdString();
    EXPECT_FALSE(log.linesContaining(QStringLiteral("no answer to a link within 5 s")).isEmpty());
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

TEST(InstanceChannel, ASocketFileLeftByACrashIsReplacedOnceTheLockIsHeld)
{
    // A socket file with no one listening, as a killed Vexlo leaves it.
    QDir().mkpath(QFileInfo(InstanceChannel::serverName()).absolutePath());
    const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(InstanceChannel::serverName());
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(InstanceChannel::serverName()));

    InstanceChannel next;
    EXPECT_EQ(next.start({}), InstanceChannel::Role::primary);
    EXPECT_EQ(sendRaw("{}\n"), QByteArray("ok\n"));
}

TEST(InstanceChannel, TheSocketIsBesideTheDataOrInTheUsersRuntimeDirectory)
{
    const QByteArray saved = qgetenv("VEXLO_DATA_DIR");
    QTemporaryDir dir;
    const QString shortRoot = dir.path() + QStringLiteral("/data");
    qputenv("VEXLO_DATA_DIR", shortRoot.toUtf8());
    EXPECT_EQ(InstanceChannel::serverName(), shortRoot + QStringLiteral("/app/vexlo.socket"));

    // Too long for a socket address: a name of its own in the user's runtime directory, not the shared /tmp.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QStringList names;
    for (const QChar c : {u'd', u'e'}) {
        qputenv("VEXLO_DATA_DIR", (dir.path() + u'/' + QString(110, c)).toUtf8());
        names << InstanceChannel::serverName();
        EXPECT_TRUE(names.last().startsWith(runtime + QStringLiteral("/vexlo-"))) << names.last().toStdString();
        EXPECT_LE(QFile::encodeName(names.last()).size(), 100);
    }
    EXPECT_NE(names[0], names[1]);
    {
        InstanceChannel running;
        ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
        EXPECT_EQ(QFileInfo(names[1]).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        EXPECT_EQ(sendRaw("{}\n"), QByteArray("ok\n"));
    }
    qputenv("VEXLO_DATA_DIR", saved);
}

TEST(InstanceChannel, TheLockFileIsTheUsersOnly)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    EXPECT_EQ(QFileInfo(InstanceChannel::lockFileName()).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions());
}

TEST(InstanceChannel, ALinkTooLongToHandOverEndsTheLaunchWithAFailure)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);

    const QString link = QStringLiteral("vexlo://open?screen=workout&x=") + QString(17 * 1024, u'a');
    SecondLaunch launch({link});
    ASSERT_TRUE(launch.finish()) << "the second launch did not end";
    const QByteArray out = launch.process.readAllStandardOutput();
    EXPECT_EQ(launch.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch.process.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("[Instance] the Vexlo that runs takes messages of at most 16384 bytes"))
        << out.toStdString();
    // The running one still serves, on its own socket.
    EXPECT_EQ(sendRaw("{}\n"), QByteArray("ok\n"));
    EXPECT_EQ(received.size(), 1);
}

TEST(InstanceChannel, ABusyRunningOneIsNotReplacedAndOpensNoLinkItWasLateFor)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);
    test::LogCapture log;

    // This process answers nothing while it waits: a Vexlo busy in its start, before its event loop runs.
    SecondLaunch late({QStringLiteral("vexlo://open?screen=workout")});
    ASSERT_TRUE(late.process.waitForFinished(20000));
    const QByteArray out = late.process.readAllStandardOutput();
    EXPECT_EQ(late.process.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("[Instance] the Vexlo that runs did not answer within 2 s; not starting a second"))
        << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(InstanceChannel::serverName()));

    // Once its loop runs it finds the message of a launch that has given up, and leaves it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !log.linesContaining(QStringLiteral("stopped waiting")).isEmpty(); }, 5000));
    EXPECT_EQ(received.size(), 0);

    SecondLaunch next({QStringLiteral("vexlo://open?screen=workout")});
    ASSERT_TRUE(next.finish());
    EXPECT_EQ(next.process.exitCode(), 0);
    EXPECT_EQ(received.size(), 1);
}

TEST(InstanceChannel, ALaunchThatFindsTheLockHeldButNoSocketEndsWithoutListening)
{
    // The lock as a Vexlo holds it before it listens, or when it could not.
    QDir().mkpath(QFileInfo(InstanceChannel::lockFileName()).absolutePath());
    const int held =
        ::open(QFile::encodeName(InstanceChannel::lockFileName()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    SecondLaunch launch({QStringLiteral("vexlo://open?screen=workout")});
    ASSERT_TRUE(launch.finish());
    const QByteArray out = launch.process.readAllStandardOutput();
    EXPECT_EQ(launch.process.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("but takes no connection")) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(InstanceChannel::serverName()));
    ::close(held);
}

// Run as a child process by the test below: connects again and again to the socket it is given, and says nothing.
TEST(InstanceChannel, ChildConnectsAndSaysNothing)
{
    const QString server = qEnvironmentVariable("VEXLO_SILENT_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "runs only as the child of SilentConnectionsNeitherUseUpTheRunningOneNorLetASecondStart";
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    setrlimit(RLIMIT_NOFILE, &limit);
    const int wanted = qEnvironmentVariableIntValue("VEXLO_SILENT_COUNT");
    const sockaddr_un address = socketAddress(server);
    int connected = 0;
    for (; connected < wanted; ++connected) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            break; // kept open otherwise, and silent
    }
    std::printf("connected %d\n", connected);
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    } // until the parent closes our input
}

TEST(InstanceChannel, SilentConnectionsNeitherUseUpTheRunningOneNorLetASecondStart)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    QSignalSpy received(&running, &InstanceChannel::messageReceived);
    test::LogCapture log;

    // Few descriptors to spare: holding every silent peer would use them up, and the server would close.
    const int open = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    DescriptorLimit limit(rlim_t(open + 64));
    constexpr int silentPeers = 200;
    QProcess silent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_SILENT_SERVER"), InstanceChannel::serverName());
    environment.insert(QStringLiteral("VEXLO_SILENT_COUNT"), QString::number(silentPeers));
    silent.setProcessEnvironment(environment);
    silent.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=InstanceChannel.ChildConnectsAndSaysNothing")});
    QByteArray out;
    const QRegularExpression connected(QStringLiteral("connected (\\d+)"));
    QRegularExpressionMatch match;
    const bool reported = QTest::qWaitFor(
        [&] {
            out += silent.readAllStandardOutput();
            match = connected.match(QString::fromUtf8(out));
            return match.hasMatch() || silent.state() == QProcess::NotRunning;
        },
        20000);
    limit.restore();
    ASSERT_TRUE(reported);
    EXPECT_EQ(match.captured(1).toInt(), silentPeers) << out.toStdString();
    // One line for the flood, not one for each launch turned away.
    const qsizetype turnedAway = log.linesContaining(QStringLiteral("turned a launch away")).size();
    EXPECT_GE(turnedAway, 1);
    EXPECT_LT(turnedAway, silentPeers / 10);

    // Those let in are let go after a while; then launches hand over again, to this same instance.
    EXPECT_TRUE(QTest::qWaitFor([] { return sendRaw("{}\n") == "ok\n"; }, 10000));
    SecondLaunch launch({QStringLiteral("vexlo://open?screen=workout")});
    ASSERT_TRUE(launch.finish());
    EXPECT_EQ(launch.process.exitCode(), 0) << launch.process.readAllStandardOutput().toStdString();
    EXPECT_EQ(received.size(), 2);

    silent.closeWriteChannel();
    EXPECT_TRUE(silent.waitForFinished(10000));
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
