#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/core/WorkItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    // A timer on a queue that falls due after the stop: neither its due time nor stopping it waits on itself.
    SerialQueue timed(QStringLiteral("test.stop.timed"));
    Timer timer(timed, [] {});
    timer.startRepeating(1ms);

    SerialQueue::stopAll();
    EXPECT_EQ(ran, 50);
    EXPECT_TRUE(handedOn);
    // The timeline runs in real time here, on a thread of its own: let it reach due times past the stop, when a
    // hand-over to the stopped queue used to wait on the lock it held, and stopping the timer with it.
    std::this_thread::sleep_for(20ms);
    timer.stop();
    EXPECT_FALSE(timer.isActive());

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
    bool later = false;
    auto* guard = new QObject;
    MainThread::dispatch(guard, [&] { ran = true; });
    delete guard;
    // The queue runs in order: once work queued after it has run, the dropped work had its turn.
    MainThread::dispatch([&] { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_FALSE(ran);
}

namespace {

/// Timers run on a fixed clock for the test's length.
class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(clock); }
    void TearDown() override { Clock::install(nullptr); }

    /// Milliseconds the clock has moved since the test began.
    qint64 elapsed() const { return start.msecsTo(clock->currentTime()); }

    const QDateTime start = QDateTime(QDate(2026, 3, 29), QTime(8, 0), QTimeZone::utc());
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(start);
    QObject context;
};

/// A thread with an event loop of its own, for timers whose context lives there.
class LoopThread
{
public:
    LoopThread()
    {
        thread_.start();
        object_.moveToThread(&thread_);
    }
    ~LoopThread()
    {
        thread_.quit();
        thread_.wait();
    }
    QObject* object() { return &object_; }
    QThread* thread() { return &thread_; }

private:
    QThread thread_;
    QObject object_;
};

} // namespace

TEST_F(TimerTest, AdvancingFiresWhatFallsDueInOrderAtItsOwnTime)
{
    std::vector<std::pair<QString, qint64>> runs; // name, the clock's reading during the run
    const auto note = [&](const char* name) {
        return [&runs, this, name] { runs.emplace_back(QString::fromLatin1(name), elapsed()); };
    };
    Timer late(&context, note("late"));
    Timer early(&context, note("early"));
    Timer sameAsEarly(&context, note("same as early"));
    Timer never(&context, note("never"));
    late.start(300ms);
    early.start(100ms);
    sameAsEarly.start(100ms);
    never.start(301ms);

    clock->advance(99ms);
    EXPECT_TRUE(runs.empty()) << "nothing is due before its time";
    clock->advance(201ms);
    const std::vector<std::pair<QString, qint64>> expected{{"early", 100}, {"same as early", 100}, {"late", 300}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(elapsed(), 300);
    EXPECT_TRUE(never.isActive());
    EXPECT_FALSE(early.isActive()) << "a single shot is done once it ran";

    clock->advance(1);
    EXPECT_EQ(runs.size(), 4u) << "seconds count too";
    EXPECT_EQ(runs.back(), std::pair(QStringLiteral("never"), qint64(301)));
}

TEST_F(TimerTest, StoppedRestartedAndDestroyedTimersDoNotFire)
{
    struct Case
    {
        const char* name;
        std::function<void(Timer&)> change; // after starting at 100 ms and 50 ms on the clock
        std::vector<qint64> runs;
    };
    const std::vector<Case> cases{
        {"left alone", [](Timer&) {}, {100}},
        {"stopped", [](Timer& t) { t.stop(); }, {}},
        {"started again", [](Timer& t) { t.start(100ms); }, {150}},
        {"started repeating", [](Timer& t) { t.startRepeating(60ms); }, {110, 170, 230}},
        {"stopped and started",
         [this](Timer& t) {
             t.stop();
             clock->advance(100ms);
             t.start(10ms);
         },
         {160}},
    };
    for (const auto& c : cases) {
        const qint64 origin = elapsed();
        std::vector<qint64> runs;
        {
            Timer timer(&context, [&] { runs.push_back(elapsed() - origin); });
            timer.start(100ms);
            clock->advance(50ms);
            c.change(timer);
            clock->advance(std::chrono::milliseconds(250 - (elapsed() - origin)));
        }
        EXPECT_EQ(runs, c.runs) << c.name;
    }

    bool ran = false;
    {
        Timer destroyed(&context, [&] { ran = true; });
        destroyed.start(10ms);
    }
    clock->advance(20ms);
    EXPECT_FALSE(ran) << "destroying a timer stops it";
}

TEST_F(TimerTest, ARepeatingTimerRunsEveryIntervalUntilStopped)
{
    std::vector<qint64> runs;
    Timer timer(&context, [&] { runs.push_back(elapsed()); });
    timer.startRepeating(100ms);
    clock->advance(350ms);
    EXPECT_EQ(runs, (std::vector<qint64>{100, 200, 300}));
    EXPECT_TRUE(timer.isActive());
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    clock->advance(1000ms);
    EXPECT_EQ(runs.size(), 3u);

    // Its own work may stop it.
    int ticks = 0;
    Timer self(&context, [&] {
        if (++ticks == 2)
            self.stop();
    });
    self.startRepeating(10ms);
    clock->advance(100ms);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, NothingRunsOnceTheContextIsGone)
{
    bool memberRan = false;
    bool shotRan = false;
    auto* owner = new QObject;
    Timer timer(owner, [&] { memberRan = true; });
    timer.start(10ms);
    Timer::singleShot(10ms, owner, [&] { shotRan = true; });
    delete owner;
    clock->advance(20ms);
    EXPECT_FALSE(memberRan);
    EXPECT_FALSE(shotRan);
    timer.start(10ms);
    clock->advance(20ms);
    EXPECT_FALSE(memberRan) << "nor when started after it went";
}

TEST_F(TimerTest, ATimerStartedByAnotherFiresInTheSameAdvanceWhenDue)
{
    std::vector<std::pair<QString, qint64>> runs;
    Timer chained(&context, [&] { runs.emplace_back(QStringLiteral("chained"), elapsed()); });
    Timer between(&context, [&] { runs.emplace_back(QStringLiteral("between"), elapsed()); });
    Timer now(&context, [&] { runs.emplace_back(QStringLiteral("now"), elapsed()); });
    Timer first(&context, [&] {
        runs.emplace_back(QStringLiteral("first"), elapsed());
        chained.start(50ms);
        now.start(0ms);
    });
    first.start(100ms);
    between.start(120ms);
    clock->advance(200ms);
    const std::vector<std::pair<QString, qint64>> expected{
        {"first", 100}, {"now", 100}, {"between", 120}, {"chained", 150}};
    EXPECT_EQ(runs, expected);

    // Outside a walk, a single shot with no delay is not held up by a clock that stands still: it takes the
    // thread's next turn.
    bool ran = false;
    Timer::singleShot(0ms, &context, [&] { ran = true; });
    EXPECT_FALSE(ran) << "not from within the call";
    EXPECT_TRUE(waitFor([&] { return ran; }));
}

TEST_F(TimerTest, EachTimerRunsOnItsOwnThreadOrQueueAndAdvanceWaitsForIt)
{
    SerialQueue queue(QStringLiteral("test.timer"));
    LoopThread loop;
    std::atomic<bool> onQueue{false};
    std::atomic<QThread*> loopRanOn{nullptr};
    QThread* mainRanOn = nullptr;
    std::vector<int> order;
    std::mutex orderMutex;
    const auto note = [&](int step) {
        std::lock_guard lock(orderMutex);
        order.push_back(step);
    };
    Timer onTheQueue(queue, [&] {
        onQueue = queue.isCurrent();
        note(1);
    });
    Timer onTheLoop(loop.object(), [&] {
        loopRanOn = QThread::currentThread();
        note(2);
    });
    Timer onTheMain(&context, [&] {
        mainRanOn = QThread::currentThread();
        note(3);
    });
    onTheQueue.start(10ms);
    onTheLoop.start(20ms);
    onTheMain.start(30ms);
    clock->advance(30ms);
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(loopRanOn.load(), loop.thread());
    EXPECT_EQ(mainRanOn, QThread::currentThread());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "each had finished before the next began";
}

TEST_F(TimerTest, TimersKeepTheirTimeLeftWhenTheClockChanges)
{
    // Started in real time, carried over to this test's clock when it is installed.
    Clock::install(nullptr);
    bool carried = false;
    Timer timer(&context, [&] { carried = true; });
    timer.start(10s);
    Clock::install(clock);
    clock->advance(9s);
    EXPECT_FALSE(carried);
    clock->advance(1s);
    EXPECT_TRUE(carried);

    // Setting the time of day moves no timer.
    bool ran = false;
    Timer later(&context, [&] { ran = true; });
    later.start(1h);
    clock->set(clock->currentTime().addDays(1));
    clock->advance(0ms);
    EXPECT_FALSE(ran);
    clock->advance(-30s);
    clock->advance(0ms);
    EXPECT_FALSE(ran) << "going back moves no timer";

    // Back in real time, what is left runs out by itself.
    later.start(20ms);
    clock->advance(10ms);
    Clock::install(nullptr);
    EXPECT_TRUE(waitFor([&] { return ran; }));
}

TEST(Timer, InRealTimeRunsOnItsThreadAfterItsDelay)
{
    QObject context;
    SerialQueue queue(QStringLiteral("test.timer.real"));
    QElapsedTimer elapsed;
    elapsed.start();
    std::atomic<qint64> shotAt{-1};
    std::atomic<bool> onQueue{false};
    Timer::singleShot(30ms, &context, [&] { shotAt = elapsed.elapsed(); });
    Timer queued(queue, [&] { onQueue = queue.isCurrent(); });
    queued.start(10ms);
    std::atomic<int> ticks{0};
    Timer repeating(&context, [&] { ++ticks; });
    repeating.startRepeating(5ms);
    bool orphanRan = false;
    auto* owner = new QObject;
    Timer::singleShot(5ms, owner, [&] { orphanRan = true; });
    delete owner;
    ASSERT_TRUE(waitFor([&] { return shotAt >= 0 && onQueue && ticks >= 3; }));
    EXPECT_GE(shotAt.load(), 30);
    EXPECT_FALSE(orphanRan) << "due before the shot that ran, and dropped with its context";
    repeating.stop();
    const int stoppedAt = ticks;
    bool later = false;
    MainThread::dispatch([&] { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_EQ(ticks, stoppedAt) << "no tick runs after stop, even one already handed over";
}

TEST_F(TimerTest, WorkItemsRunAfterTheirDelayUnlessCancelled)
{
    bool ran = false;
    bool cancelledRan = false;
    auto item = WorkItem::schedule(10ms, [&] { ran = true; });
    auto cancelled = WorkItem::schedule(10ms, [&] { cancelledRan = true; });
    EXPECT_TRUE(item.isPending());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    clock->advance(9ms);
    EXPECT_FALSE(ran);
    clock->advance(1ms);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(item.isPending());
}

TEST_F(TimerTest, ADebouncerRunsOnlyTheLastOfABurst)
{
    Debouncer debouncer(20ms);
    std::vector<int> runs;
    for (int i = 0; i < 5; ++i) {
        debouncer.schedule([&runs, i] { runs.push_back(i); });
        clock->advance(10ms);
    }
    EXPECT_TRUE(runs.empty()) << "each call puts the work off again";
    clock->advance(10ms);
    EXPECT_EQ(runs, std::vector<int>{4});
    clock->advance(1000ms);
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
