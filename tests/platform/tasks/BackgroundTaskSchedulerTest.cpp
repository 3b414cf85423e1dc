/*
 * Drives the background task scheduler on a clock that moves only when a test moves it, so begin
 * dates, time budgets and grace periods can be checked to the millisecond. Each test opens a
 * scheduler on a database file in its own temporary directory, registers handlers and submits
 * requests. Handlers run off the test's thread, so after stepping the clock a test lets the event
 * loop run until the expected signals or counts arrive. Opening a second scheduler on the same
 * file stands for a restart of the app.
 */
#include "platform/tasks/BackgroundTaskScheduler.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include "tests/support/SqliteDamage.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;
using namespace vexlo;
using namespace vexlo::tasks;
using vexlo::test::keptAside;

namespace {

// The two identifiers that open() permits; a test that needs a refusal uses a third one.
const QString refresh = QStringLiteral("com.example.refresh");
const QString other = QStringLiteral("com.example.other");

// All times lie on one day, so a test names just the time: utc(9, 15) is a quarter past nine.
QDateTime utc(int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(2024, 5, 15), QTime(h, mi, s), QTimeZone::utc());
}

/// The scheduler's timers run on a fixed clock: nothing is due until the test moves it.
class BackgroundTaskSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before a test can open a scheduler, so that no timer is started on the real
        // clock.
        Clock::install(clock);
        ASSERT_TRUE(dir.isValid());
        Log::setSinkForTesting([this](const QString& line) {
            // A line can be logged from a handler's thread while the test's thread reads the list,
            // so both sides take the lock.
            std::lock_guard lock(logMutex);
            logLines.append(line);
        });
    }
    void TearDown() override
    {
        // The scheduler goes first, while its clock and the log sink are still in place. The sink
        // refers to this fixture and has to be removed before the fixture is destroyed.
        scheduler.reset();
        Log::setSinkForTesting({});
        Clock::install(nullptr);
    }

    // Closes the previous scheduler before opening the next, so two never have the file open
    // together; references to the earlier one are invalid from then on. Requests in the file carry
    // over, handlers do not. The path in the given options is overwritten, so callers set just the
    // time limits.
    BackgroundTaskScheduler& open(BackgroundTaskScheduler::Options options = {})
    {
        scheduler.reset();
        options.databasePath = dir.filePath(QStringLiteral("tasks.sqlite3"));
        scheduler = std::make_unique<BackgroundTaskScheduler>(options);
        scheduler->setPermittedIdentifiers({refresh, other});
        return *scheduler;
    }

    // Compares whole lines, prefix included; part of a line does not count as found.
    bool logged(const QString& line)
    {
        std::lock_guard lock(logMutex);
        return logLines.contains(line);
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(utc(9));
    QTemporaryDir dir;
    std::mutex logMutex;
    QStringList logLines;
    std::unique_ptr<BackgroundTaskScheduler> scheduler;
};

} // namespace

TEST_F(BackgroundTaskSchedulerTest, UnknownIdentifiersAreRefused)
{
    auto& s = open();
    EXPECT_FALSE(s.registerForTask(QStringLiteral("com.example.unknown"), [](auto) {}));
    EXPECT_TRUE(s.registerForTask(refresh, [](auto) {}));
    EXPECT_FALSE(s.registerForTask(refresh, [](auto) {})) << "a second registration is refused";
    // submit returns an error, or nothing when the request was accepted. That is why the other
    // tests expect false from a submit that works.
    const auto error = s.submit({QStringLiteral("com.example.unknown"), TaskRequest::Kind::AppRefresh});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, SchedulerError::Code::NotPermitted);
    EXPECT_TRUE(s.pendingTaskRequests().isEmpty());
    EXPECT_TRUE(
        logged(QStringLiteral("[Tasks] Refused to register com.example.unknown: not a permitted task identifier")));
}

TEST_F(BackgroundTaskSchedulerTest, ADueRequestRunsOnceOffTheGuiThread)
{
    auto& s = open();
    // Written on the handler's thread and read on the test's, hence atomic.
    std::atomic<int> runs{0};
    std::atomic<bool> offGuiThread{false};
    QThread* gui = QThread::currentThread();
    s.registerForTask(refresh, [&](std::shared_ptr<BackgroundTask> task) {
        ++runs;
        offGuiThread = QThread::currentThread() != gui;
        EXPECT_EQ(task->identifier(), refresh);
        // The first call decides the outcome: the completion signal must arrive once and carry
        // true, and the second call leaves nothing but a line in the log.
        task->setTaskCompleted(true);
        task->setTaskCompleted(false);
    });
    QSignalSpy launched(&s, &BackgroundTaskScheduler::taskLaunched);
    QSignalSpy completed(&s, &BackgroundTaskScheduler::taskCompleted);
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, utc(9).addMSecs(200)}));
    ASSERT_TRUE(s.nextWakeDate());
    EXPECT_EQ(*s.nextWakeDate(), utc(9).addMSecs(200));
    // 199 ms is one short of the begin date and the next step reaches it exactly, so a request is
    // due at its date and not just after it. The launch is counted right after the step, without
    // waiting; the completion comes from another thread and has to be waited for.
    clock->advance(199ms);
    EXPECT_EQ(launched.count(), 0) << "not before its earliest begin date";
    clock->advance(1ms);
    EXPECT_EQ(launched.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 1; }));
    EXPECT_EQ(completed.at(0).at(1).toBool(), true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(offGuiThread);
    EXPECT_TRUE(s.pendingTaskRequests().isEmpty());
    EXPECT_FALSE(s.nextWakeDate()) << "nothing pending, no timer";
    EXPECT_TRUE(logged(QStringLiteral("[Tasks] com.example.refresh was completed twice; the second call is ignored")));
}

TEST_F(BackgroundTaskSchedulerTest, ExpirationHandlerRunsWhenTimeRunsOut)
{
    // With both limits at 100 ms the steps below fall at 99 (nothing), 100 (both tasks expire),
    // 199 (the silent one still has its grace) and 200 (it is ended).
    auto& s = open({.databasePath = {}, .timeBudget = 100ms, .gracePeriod = 100ms});
    std::atomic<bool> expired{false};
    std::atomic<int> handlersRan{0};
    // The handler returns without completing its task, which therefore still counts as running
    // until it expires. The captured pointer lets the expiration handler complete it later.
    s.registerForTask(refresh, [&](std::shared_ptr<BackgroundTask> task) {
        task->setExpirationHandler([&, task] {
            expired = true;
            task->setTaskCompleted(false);
        });
        ++handlersRan;
    });
    s.registerForTask(other, [&](std::shared_ptr<BackgroundTask> task) {
        task->setExpirationHandler([] {}); // ignores its time running out
        ++handlersRan;
    });
    QSignalSpy launched(&s, &BackgroundTaskScheduler::taskLaunched);
    QSignalSpy completed(&s, &BackgroundTaskScheduler::taskCompleted);
    s.submit({refresh, TaskRequest::Kind::AppRefresh});
    s.submit({other, TaskRequest::Kind::Processing});
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.count() == 2; })) << "due at once";
    // The clock must not move before both expiration handlers are set, or a task could expire with
    // none to call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handlersRan == 2; })) << "each handler set its expiration handler";
    clock->advance(99ms);
    EXPECT_FALSE(expired) << "within the time budget";
    clock->advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 1; })) << "the refresh completes as it expires";
    EXPECT_TRUE(expired);
    clock->advance(99ms);
    EXPECT_EQ(completed.count(), 1) << "the other is given its grace period";
    clock->advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 2; }));
    // Both end as failures: the refresh reports it from its expiration handler, the other gets it
    // from the scheduler when its grace runs out.
    for (const auto& args : completed)
        EXPECT_FALSE(args.at(1).toBool());
    EXPECT_TRUE(logged(QStringLiteral("[Tasks] com.example.other did not complete after expiring; ended")));
}

TEST_F(BackgroundTaskSchedulerTest, RequestsSurviveARestartAndWaitForTheirHandler)
{
    auto& s = open();
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, utc(10)}));
    // The request has to be in the file before this scheduler is closed, since the file is what
    // the next one starts from.
    s.synchronize();

    // Moving past the begin date launches nothing here, because no handler is registered; the
    // request is still pending after the restart.
    clock->set(utc(11));
    auto& reopened = open();
    ASSERT_EQ(reopened.pendingTaskRequests().size(), 1);
    EXPECT_EQ(reopened.pendingTaskRequests().first().earliestBeginDate, utc(10));
    EXPECT_FALSE(reopened.nextWakeDate()) << "no handler registered yet";
    QSignalSpy launched(&reopened, &BackgroundTaskScheduler::taskLaunched);
    reopened.registerForTask(refresh, [](std::shared_ptr<BackgroundTask> task) { task->setTaskCompleted(true); });
    // The stored date stays 10:00, but the wake date of an overdue request is the present time,
    // 11:00.
    EXPECT_EQ(*reopened.nextWakeDate(), utc(11)) << "overdue: runs at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.count() == 1; }));
}

TEST_F(BackgroundTaskSchedulerTest, ATaskAskingForNowAgainWaitsTheMinimumInterval)
{
    auto& s = open();
    QSignalSpy launched(&s, &BackgroundTaskScheduler::taskLaunched);
    QSignalSpy completed(&s, &BackgroundTaskScheduler::taskCompleted);
    // The handler runs on another thread, so the new request is sent to the main thread, where the
    // scheduler is used.
    s.registerForTask(refresh, [&](std::shared_ptr<BackgroundTask> task) {
        // The refresh re-arms itself for "now" before doing its work.
        vexlo::MainThread::dispatch([&] { s.submit({refresh, TaskRequest::Kind::AppRefresh, Clock::now()}); });
        task->setTaskCompleted(true);
    });
    s.submit({refresh, TaskRequest::Kind::AppRefresh, Clock::now()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.pendingTaskRequests().size() == 1; }));
    ASSERT_TRUE(s.nextWakeDate());
    // The run at 9:00 counts although the new request asks for now: the earliest next start is 15
    // minutes after it.
    EXPECT_EQ(*s.nextWakeDate(), utc(9, 15));
    clock->advance(15min - 1ms);
    EXPECT_EQ(launched.count(), 1) << "no run back to back";
    clock->advance(1ms);
    EXPECT_EQ(launched.count(), 2);
    // Its handler asks again before it completes: let both reach the scheduler before it goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 2; }));
}

// A second request for the same identifier replaces the first, so 10:00 becomes 10:01 and one
// stays pending. A second app refresh under another identifier is over the limit and refused. The
// kind matters: the expiration test above has an app refresh and a processing request accepted
// side by side.
TEST_F(BackgroundTaskSchedulerTest, SubmitReplacesAndLimitsPendingRequests)
{
    auto& s = open();
    const auto later = utc(10);
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, later}));
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, later.addSecs(60)}));
    ASSERT_EQ(s.pendingTaskRequests().size(), 1);
    EXPECT_EQ(s.pendingTaskRequests().first().earliestBeginDate, later.addSecs(60));
    const auto error = s.submit({other, TaskRequest::Kind::AppRefresh, later});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, SchedulerError::Code::TooManyPendingTaskRequests);
    s.cancel(refresh);
    EXPECT_TRUE(s.pendingTaskRequests().isEmpty());
}

TEST_F(BackgroundTaskSchedulerTest, AStoredRowOfTheWrongKindIsSkippedAndTheOthersKept)
{
    auto clock = std::make_shared<FixedClock>(utc(9));
    Clock::install(clock);
    auto& s = open();
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, utc(10)}));
    s.synchronize();
    // The scheduler is closed before the file is changed behind it, and the block below closes its
    // own connection before the file is opened again.
    scheduler.reset();
    {
        // As another program could have left them: a kind and a run time that are text.
        SQLite::Database db(dir.filePath(QStringLiteral("tasks.sqlite3")).toStdString(), SQLite::OPEN_READWRITE);
        // SQLite keeps text that is no number as text even in a column declared as integer, so
        // such rows can exist and the loader has to check the type of what it reads.
        db.exec("INSERT INTO requests (identifier, kind, earliest_ms) VALUES ('com.example.other', 'soon', NULL)");
        db.exec("INSERT INTO last_runs (identifier, ran_ms) VALUES ('com.example.refresh', 'yesterday')");
    }
    auto& reopened = open();
    const auto pending = reopened.pendingTaskRequests();
    // The unreadable last run belongs to the refresh, yet its pending request is still loaded: a
    // bad row costs no more than itself.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().identifier, refresh);
    EXPECT_EQ(pending.first().earliestBeginDate, utc(10));
    std::lock_guard lock(logMutex);
    // One line for the bad request and one for the bad run time.
    EXPECT_EQ(logLines.filter(QStringLiteral("[Tasks] Skipped an unreadable")).size(), 2)
        << logLines.join(u'\n').toStdString();
}

TEST_F(BackgroundTaskSchedulerTest, ADamagedFileIsSetAsideOnceAndRequestsAreKeptAfterwards)
{
    const QString path = dir.filePath(QStringLiteral("tasks.sqlite3"));
    {
        // The block closes the file, so its content is on disk before the scheduler tries to open
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a database at all");
    }
    auto& s = open();
    // keptAside lists file names and damagedFileKept gives a full path, so the directory is added
    // before comparing.
    ASSERT_EQ(keptAside(path).size(), 1);
    EXPECT_EQ(s.damagedFileKept(), dir.filePath(keptAside(path).first()));
    {
        std::lock_guard lock(logMutex);
        EXPECT_EQ(logLines.filter(QStringLiteral("[Tasks] Task store file %1 could not be opened ").arg(path)).size(),
                  1)
            << logLines.join(u'\n').toStdString();
        // After setting the damaged file aside the scheduler must go on with a new file, not fall
        // back to memory, or the request below would be lost at the restart.
        EXPECT_TRUE(logLines.filter(QStringLiteral("kept in memory only")).isEmpty());
    }
    EXPECT_FALSE(s.submit({refresh, TaskRequest::Kind::AppRefresh, utc(12)}));
    s.synchronize();

    // The request reached the fresh file; the next start finds no damage to tell of.
    auto& again = open();
    EXPECT_TRUE(again.damagedFileKept().isEmpty());
    ASSERT_EQ(again.pendingTaskRequests().size(), 1);
    EXPECT_EQ(again.pendingTaskRequests().first().identifier, refresh);
    // Still the one copy from the first start: the second opened the new file without setting
    // anything aside.
    EXPECT_EQ(keptAside(path).size(), 1);
}
