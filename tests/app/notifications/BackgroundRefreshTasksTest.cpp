#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/settings/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace vexlo;

namespace {

class BackgroundRefreshTasksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* key : Settings::allKeys())
            key->reset();
    }

    /// Operations that record their calls; the day load answers with `steps`.
    BackgroundRefreshTasks::Operations recording()
    {
        BackgroundRefreshTasks::Operations o;
        o.fetchMissingRecords = [this](int days, std::function<void()> done) {
            calls << QStringLiteral("fetchMissingRecords %1").arg(days);
            if (fetchCompletes)
                done();
        };
        o.loadDay = [this](const QDateTime&, bool force, std::function<void(qint64)> done) {
            calls << QStringLiteral("loadDay force=%1").arg(force);
            done(steps);
        };
        o.scheduleGoalAchievedNotification = [this](qint64 s, qint64 goal, std::function<void()> done) {
            calls << QStringLiteral("goal %1/%2").arg(s).arg(goal);
            done();
        };
        o.cancelRemindersIfGoalReached = [this](qint64 s) { calls << QStringLiteral("cancelReminders %1").arg(s); };
        o.scheduleDailyReminders = [this](std::function<void()> done) {
            calls << QStringLiteral("scheduleDailyReminders");
            done();
        };
        o.updateAppLock = [this](qint64 s, qint64 goal) { calls << QStringLiteral("appLock %1/%2").arg(s).arg(goal); };
        o.syncDailySteps = [this](std::function<void()> done) {
            calls << QStringLiteral("syncDailySteps");
            done();
        };
        o.refreshWidgetSnapshots = [this](std::function<void()> done) {
            calls << QStringLiteral("refreshWidgetSnapshots");
            done();
        };
        o.fetchWorkouts = [this](std::function<void()> done) {
            calls << QStringLiteral("fetchWorkouts");
            done();
        };
        return o;
    }

    /// Registers the tasks on a fresh scheduler, submits the first refresh and waits for its end.
    std::pair<QString, bool> runRefresh(std::chrono::milliseconds budget = 30s)
    {
        tasks::BackgroundTaskScheduler scheduler(
            {dir.filePath(QStringLiteral("tasks.sqlite3")), budget, 100ms, std::chrono::minutes(15)});
        BackgroundRefreshTasks refresh(scheduler, recording());
        EXPECT_TRUE(refresh.registerTasks());
        QSignalSpy completed(&scheduler, &tasks::BackgroundTaskScheduler::taskCompleted);
        refresh.scheduleBackgroundRefresh();
        EXPECT_TRUE(completed.wait(5000));
        pending = scheduler.pendingTaskRequests();
        if (completed.isEmpty())
            return {};
        return {completed.at(0).at(0).toString(), completed.at(0).at(1).toBool()};
    }

    QTemporaryDir dir;
    QStringList calls;
    qint64 steps = 0;
    bool fetchCompletes = true;
    QList<tasks::TaskRequest> pending;
};

} // namespace

TEST_F(BackgroundRefreshTasksTest, ARefreshOnAGoalDayNotifiesAndReschedules)
{
    steps = 12000;
    const auto [identifier, success] = runRefresh();
    EXPECT_EQ(identifier, BackgroundRefreshTasks::refreshIdentifier());
    EXPECT_TRUE(success);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("fetchMissingRecords 14"), QStringLiteral("loadDay force=1"),
                                  QStringLiteral("goal 12000/10000"), QStringLiteral("cancelReminders 12000"),
                                  QStringLiteral("scheduleDailyReminders"), QStringLiteral("syncDailySteps"),
                                  QStringLiteral("refreshWidgetSnapshots")}));
    // The refresh asked for the next one itself.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().identifier, BackgroundRefreshTasks::refreshIdentifier());
    EXPECT_EQ(pending.first().kind, tasks::TaskRequest::Kind::AppRefresh);
}

TEST_F(BackgroundRefreshTasksTest, BelowTheGoalNoGoalNotificationAndTheAppLockWhenEnabled)
{
    steps = 4000;
    Settings::appLockEnabled().write(true);
    Settings::stepGoal().write(8000);
    EXPECT_TRUE(runRefresh().second);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("fetchMissingRecords 14"), QStringLiteral("loadDay force=1"),
                                  QStringLiteral("cancelReminders 4000"), QStringLiteral("scheduleDailyReminders"),
                                  QStringLiteral("appLock 4000/8000"), QStringLiteral("syncDailySteps"),
                                  QStringLiteral("refreshWidgetSnapshots")}));
}

TEST_F(BackgroundRefreshTasksTest, ARefreshThatRunsOutOfTimeEndsWithoutSuccess)
{
    fetchCompletes = false;
    const auto [identifier, success] = runRefresh(150ms);
    EXPECT_EQ(identifier, BackgroundRefreshTasks::refreshIdentifier());
    EXPECT_FALSE(success);
    EXPECT_EQ(calls, QStringList{QStringLiteral("fetchMissingRecords 14")});
    ASSERT_EQ(pending.size(), 1) << "the next request was submitted first";
}

TEST_F(BackgroundRefreshTasksTest, TheWorkoutTaskImportsWorkouts)
{
    tasks::BackgroundTaskScheduler scheduler({dir.filePath(QStringLiteral("tasks.sqlite3")), 30s, 5s, 15min});
    BackgroundRefreshTasks refresh(scheduler, recording());
    ASSERT_TRUE(refresh.registerTasks());
    QSignalSpy completed(&scheduler, &tasks::BackgroundTaskScheduler::taskCompleted);
    ASSERT_FALSE(scheduler.submit(
        {BackgroundRefreshTasks::workoutNotificationIdentifier(), tasks::TaskRequest::Kind::Processing, std::nullopt}));
    ASSERT_TRUE(completed.wait(5000));
    EXPECT_EQ(completed.at(0).at(0).toString(), BackgroundRefreshTasks::workoutNotificationIdentifier());
    EXPECT_TRUE(completed.at(0).at(1).toBool());
    EXPECT_EQ(calls, QStringList{QStringLiteral("fetchWorkouts")});
    EXPECT_TRUE(scheduler.pendingTaskRequests().isEmpty());
}
