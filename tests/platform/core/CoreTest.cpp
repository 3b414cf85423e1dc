#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/WorkItem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace vexlo;

namespace {

/// Spins the event loop until `done` holds or the time runs out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 2000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace

TEST(Assign, StoresOnlyAChangeAndSaysSo)
{
    QString text = QStringLiteral("a");
    EXPECT_FALSE(assign(text, QStringLiteral("a")));
    EXPECT_TRUE(assign(text, QStringLiteral("b")));
    EXPECT_EQ(text, QStringLiteral("b"));

    // The value converts to the field's type first: a date into an optional date, none into it.
    std::optional<QDateTime> date;
    const QDateTime moment({2025, 3, 7}, {12, 0}, QTimeZone::utc());
    EXPECT_TRUE(assign(date, moment));
    EXPECT_EQ(date, moment);
    EXPECT_FALSE(assign(date, moment.toTimeZone(QTimeZone("Asia/Tokyo")))) << "the same moment is no change";
    EXPECT_TRUE(assign(date, std::nullopt));
    EXPECT_EQ(date, std::nullopt);
    EXPECT_FALSE(assign(date, std::nullopt));
}

TEST(SerialQueue, RunsWorkInOrderOffTheCallingThread)
{
    SerialQueue queue(QStringLiteral("test.order"));
    std::vector<int> seen;
    std::atomic<bool> offCaller{true};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 100; ++i)
        queue.async([&, i] {
            seen.push_back(i);
            if (std::this_thread::get_id() == caller)
                offCaller = false;
        });
    queue.sync([] {});
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_TRUE(offCaller);
}

TEST(SerialQueue, SyncFromTheQueueItselfDoesNotDeadlock)
{
    SerialQueue queue(QStringLiteral("test.reentrant"));
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = queue.isCurrent(); }); });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, NamedQueuesAreSharedByName)
{
    EXPECT_EQ(&SerialQueue::named(QStringLiteral("a")), &SerialQueue::named(QStringLiteral("a")));
    EXPECT_NE(&SerialQueue::named(QStringLiteral("a")), &SerialQueue::named(QStringLiteral("b")));
}

TEST(SerialQueue, DestructionRunsWhatWasQueued)
{
    std::atomic<int> ran{0};
    {
        SerialQueue queue(QStringLiteral("test.drain"));
        for (int i = 0; i < 10; ++i)
            queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran, 10);
}

// Run as a child process by the test below: stopping every queue cannot be undone in a process.
TEST(SerialQueue, ChildStopsEveryQueue)
{
    if (qEnvironmentVariableIsEmpty("VEXLO_STOP_CHILD"))
        GTEST_SKIP() << "runs only as the child of StopAllDrainsEveryQueueThenRunsWorkOnTheCaller";
    SerialQueue first(QStringLiteral("test.stop.first"));
    SerialQueue& second = SerialQueue::named(QStringLiteral("test.stop.second"));
    std::atomic<int> ran{0};
    std::atomic<bool> handedOn{false};
    for (int i = 0; i < 50; ++i) {
        first.async([&] {
            std::this_thread::sleep_for(1ms); // still busy when the stop begins
            ++ran;
        });
    }
    // Work on one queue that hands work to another, stopped before it or not.
    second.async([&] { first.async([&] { handedOn = true; }); });

    SerialQueue::stopAll();
    EXPECT_EQ(ran, 50);
    EXPECT_TRUE(handedOn);

    const auto caller = std::this_thread::get_id();
    SerialQueue later(QStringLiteral("test.stop.later"));
    for (SerialQueue* queue : {&first, &second, &later}) {
        std::thread::id where;
        bool nested = false;
        queue->async([&] { where = std::this_thread::get_id(); });
        EXPECT_EQ(where, caller) << queue->name().toStdString();
        queue->sync([&] { queue->sync([&] { nested = true; }); });
        EXPECT_TRUE(nested) << queue->name().toStdString();
        EXPECT_FALSE(queue->isCurrent());
    }
}

TEST(SerialQueue, StopAllDrainsEveryQueueThenRunsWorkOnTheCaller)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_STOP_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SerialQueue.ChildStopsEveryQueue")});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST(MainThread, DispatchFromAWorkerRunsOnTheGuiThread)
{
    SerialQueue queue(QStringLiteral("test.hop"));
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> ran{false};
    queue.async([&] {
        EXPECT_FALSE(MainThread::isCurrent());
        MainThread::dispatch([&] {
            ranOnMain = MainThread::isCurrent();
            ran = true;
        });
    });
    ASSERT_TRUE(waitFor([&] { return ran.load(); }));
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, GuardedDispatchIsDroppedWhenTheGuardIsGone)
{
    bool ran = false;
    auto* guard = new QObject;
    MainThread::dispatch(guard, [&] { ran = true; });
    delete guard;
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_FALSE(ran);
}

TEST(WorkItem, RunsAfterItsDelayUnlessCancelled)
{
    bool ran = false;
    bool cancelledRan = false;
    auto item = WorkItem::schedule(10ms, [&] { ran = true; });
    auto cancelled = WorkItem::schedule(10ms, [&] { cancelledRan = true; });
    EXPECT_TRUE(item.isPending());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    ASSERT_TRUE(waitFor([&] { return ran; }));
    QTest::qWait(30);
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(item.isPending());
}

TEST(Debouncer, RunsOnlyTheLastOfABurst)
{
    Debouncer debouncer(20ms);
    std::vector<int> runs;
    for (int i = 0; i < 5; ++i)
        debouncer.schedule([&runs, i] { runs.push_back(i); });
    ASSERT_TRUE(waitFor([&] { return !runs.empty(); }));
    QTest::qWait(50);
    EXPECT_EQ(runs, std::vector<int>{4});
}

TEST(Clock, InstalledClockPinsNowAndMoves)
{
    const auto start = QDateTime(QDate(2026, 3, 29), QTime(0, 30), QTimeZone::utc());
    auto clock = std::make_shared<FixedClock>(start);
    Clock::install(clock);
    EXPECT_EQ(Clock::now(), start);
    clock->advance(3600);
    EXPECT_EQ(Clock::now(), start.addSecs(3600));
    Clock::install(nullptr);
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Calendar, DayOfFollowsThePinnedTimeZone)
{
    const auto saved = Calendar::current();
    const auto moment = QDateTime(QDate(2026, 1, 1), QTime(3, 0), QTimeZone::utc());
    Calendar::pinForTesting(CalendarSettings{QTimeZone("America/New_York"), QLocale(QLocale::English), Qt::Monday});
    EXPECT_EQ(Calendar::dayOf(moment), QDate(2025, 12, 31));
    EXPECT_EQ(Calendar::startOfDay(QDate(2026, 3, 8)).secsTo(Calendar::startOfDay(QDate(2026, 3, 9))), 23 * 3600)
        << "spring-forward day is 23 hours long";
    Calendar::pinForTesting(saved);
    EXPECT_EQ(Calendar::dayOf(moment), QDate(2026, 1, 1));
}

TEST(DataDirectory, FollowsTheEnvironmentInOrder)
{
    const QByteArray saved = qgetenv("VEXLO_DATA_DIR");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("VEXLO_DATA_DIR", "/tmp/vx/");
    EXPECT_EQ(DataDirectory::root(), QStringLiteral("/tmp/vx"));
    EXPECT_EQ(DataDirectory::appGroupContainer(), QStringLiteral("/tmp/vx/groups/group.com.korvanel.Vexlo"));
    qunsetenv("VEXLO_DATA_DIR");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(DataDirectory::root(), QStringLiteral("/tmp/xdg/vexlo"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(DataDirectory::root().endsWith(QStringLiteral("/.local/share/vexlo")));
    qputenv("VEXLO_DATA_DIR", saved);
    if (!savedXdg.isEmpty())
        qputenv("XDG_DATA_HOME", savedXdg);
}

TEST(Log, LinesCarryTheTagInBrackets)
{
    std::vector<QString> lines;
    std::mutex mutex;
    Log::setSinkForTesting([&](const QString& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    Log::line(u"DataStore", u"Loaded 3 days");
    QLoggingCategory quiet("vexlo.test.quiet");
    quiet.setEnabled(QtDebugMsg, false);
    Log::debug(quiet, u"Quiet", u"hidden");
    Log::setSinkForTesting({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], QStringLiteral("[DataStore] Loaded 3 days"));
}

TEST(Log, AddressesLeaveOutCredentialsQueriesAndFragments)
{
    struct Case
    {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"https://forecast.example.com", "https://forecast.example.com"},
        {"https://forecast.example.com:8443/v1/forecast", "https://forecast.example.com:8443/v1/forecast"},
        {"https://me:s3cret@forecast.example.com/v1", "https://forecast.example.com/v1"},
        {"https://apikey@forecast.example.com/", "https://forecast.example.com/"},
        {"https://forecast.example.com/v1/forecast?latitude=52.52&apikey=s3cret",
         "https://forecast.example.com/v1/forecast"},
        {"https://forecast.example.com/cb#access_token=s3cret", "https://forecast.example.com/cb"},
        {"http://[::1]:8080/x?k=s3cret", "http://[::1]:8080/x"},
        {"https://example.com/a b/line%0Abreak", "https://example.com/a%20b/line%0Abreak"},
        {"mailto:me@example.com?subject=s3cret", "mailto:me@example.com"},
        {"qrc:/qt/qml/Vexlo/Shell/ContentView.qml", "qrc:/qt/qml/Vexlo/Shell/ContentView.qml"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::address(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.logged)) << c.url;
}

// Run as a child process by the test below: logs a burst of lines and exits at once.
TEST(Log, ChildLogsAndExits)
{
    if (qEnvironmentVariableIsEmpty("VEXLO_LOG_CHILD"))
        GTEST_SKIP() << "runs only as the child of LinesWrittenJustBeforeExitReachStandardOutput";
    for (int i = 0; i < 5000; ++i)
        Log::line(u"Child", QStringLiteral("line %1").arg(i));
    std::exit(0);
}

TEST(Log, LinesWrittenJustBeforeExitReachStandardOutput)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_LOG_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Log.ChildLogsAndExits")});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_TRUE(out.contains("[Child] line 0\n"));
    EXPECT_TRUE(out.contains("[Child] line 4999\n")) << out.right(200).toStdString();
}
