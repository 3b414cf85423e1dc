/*
 * Runs the background refresh and the workout task on a real scheduler, with its database in a
 * temporary directory and one recording object in all four collaborator roles. The recorder writes
 * its calls to a single list, so a test checks the order of steps across collaborators as well as
 * their arguments. Settings and recorded answers have to be set before the run starts. The
 * scheduler's taskCompleted signal, which carries the identifier and the success flag, tells a
 * test when the list can be compared.
 */
#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/settings/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace vexlo;

namespace {

/// Step source, notifications, app lock and leaderboard that record their calls; the day load answers with
/// `steps`.
class RecordingCollaborators final : public BackgroundStepSource,
                                     public BackgroundNotifications,
                                     public AppLock,
                                     public LeaderboardSync
{
public:
    QStringList calls;
    qint64 steps = 0;
    // When false, the fetch is recorded but its done is never called, which holds the refresh at
    // its first step until the time budget ends it.
    bool fetchCompletes = true;

    // Several of the base classes have a Done of their own, so the type is named together with its
    // base.
    void fetchMissingRecords(int days, BackgroundStepSource::Done done) override
    {
        calls << QStringLiteral("fetchMissingRecords %1").arg(days);
        if (fetchCompletes)
            done();
    }
    void loadDaySteps(const QDateTime&, bool force, std::function<void(qint64)> done) override
    {
        // The flag is written as a number, which is why the expected lists say force=1.
        calls << QStringLiteral("loadDay force=%1").arg(force);
        done(steps);
    }
    void fetchWorkouts(BackgroundStepSource::Done done) override
    {
        calls << QStringLiteral("fetchWorkouts");
        done();
    }
    // The list is empty and syncDailySteps records only its name, so these tests show that the
    // sync is called, not what it is given.
    QList<StepDailyRecord> dailyRecords() const override { return {}; }
    void scheduleGoalAchieved(qint64 s, qint64 goal, BackgroundNotifications::Done done) override
    {
        calls << QStringLiteral("goal %1/%2").arg(s).arg(goal);
        done();
    }
    void cancelRemindersIfGoalReached(qint64 s) override { calls << QStringLiteral("cancelReminders %1").arg(s); }
    void scheduleDailyReminders(BackgroundNotifications::Done done) override
    {
        calls << QStringLiteral("scheduleDailyReminders");
        done();
    }
    // This call leaves no entry, so the expected lists say nothing about it.
    void resetDailyUnlock() override {}
    void update(qint64 s, qint64 goal) override { calls << QStringLiteral("appLock %1/%2").arg(s).arg(goal); }
    void syncDailySteps(const QList<StepDailyRecord>&, LeaderboardSync::Done done) override
    {
        calls << QStringLiteral("syncDailySteps");
        done();
    }
    void refreshWidgetSnapshots(LeaderboardSync::Done done) override
    {
        calls << QStringLiteral("refreshWidgetSnapshots");
        done();
    }
};

class BackgroundRefreshTasksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a test. Without the reset, the goal of 8000 and the enabled app lock
        // from one test would change the calls expected in another.
        for (const auto* key : Settings::allKeys())
            key->reset();
    }

    /// Registers the tasks on a fresh scheduler, submits the first refresh and waits for its end.
    std::pair<QString, bool> runRefresh(std::chrono::milliseconds budget = 30s)
    {
        tasks::BackgroundTaskScheduler scheduler(
            {dir.filePath(QStringLiteral("tasks.sqlite3")), budget, 100ms, std::chrono::minutes(15)});
        // The same object is passed once for each role, which brings all the calls into one list.
        BackgroundRefreshTasks refresh(scheduler, recorded, recorded, recorded, recorded);
        EXPECT_TRUE(refresh.registerTasks());
        // A spy records only what is emitted after it is built, so it has to exist before the
        // refresh is scheduled.
        QSignalSpy completed(&scheduler, &tasks::BackgroundTaskScheduler::taskCompleted);
        refresh.scheduleBackgroundRefresh();
        EXPECT_TRUE(completed.wait(5000));
        // The scheduler ends with this function, so its pending requests are copied to the fixture
        // for the test to look at.
        pending = scheduler.pendingTaskRequests();
        // A failed EXPECT does not stop the function. After a timeout there is no signal to read,
        // so the caller gets an empty identifier and false.
        if (completed.isEmpty())
            return {};
        return {completed.at(0).at(0).toString(), completed.at(0).at(1).toBool()};
    }

    // Each test has a directory of its own, so no request from an earlier test is waiting in the
    // scheduler's file.
    QTemporaryDir dir;
    RecordingCollaborators recorded;
    // These are references into the recorder, so a test that writes steps = 12000 changes what the
    // day load answers.
    QStringList& calls = recorded.calls;
    qint64& steps = recorded.steps;
    bool& fetchCompletes = recorded.fetchCompletes;
    QList<tasks::TaskRequest> pending;
};

} // namespace

TEST_F(BackgroundRefreshTasksTest, ARefreshOnAGoalDayNotifiesAndReschedules)
{
    // 12000 is above the goal of 10000 that holds after the reset, so the goal notification is
    // expected as 12000/10000.
    steps = 12000;
    const auto [identifier, success] = runRefresh();
    EXPECT_EQ(identifier, BackgroundRefreshTasks::refreshIdentifier());
    EXPECT_TRUE(success);
    // The app lock is missing from this list because the reset leaves it switched off.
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
    // With a goal of 8000, 4000 steps give no goal entry. The enabled lock adds its update between
    // the reminders and the leaderboard sync.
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
    // The first step never answers, so the 150 ms budget runs out. The task then completes with
    // false and none of the later steps is recorded.
    fetchCompletes = false;
    const auto [identifier, success] = runRefresh(150ms);
    EXPECT_EQ(identifier, BackgroundRefreshTasks::refreshIdentifier());
    EXPECT_FALSE(success);
    EXPECT_EQ(calls, QStringList{QStringLiteral("fetchMissingRecords 14")});
    ASSERT_EQ(pending.size(), 1) << "the next request was submitted first";
}

TEST_F(BackgroundRefreshTasksTest, TheWorkoutTaskImportsWorkouts)
{
    // runRefresh() submits the refresh task, so this test builds its own scheduler and submits the
    // workout task directly.
    tasks::BackgroundTaskScheduler scheduler({dir.filePath(QStringLiteral("tasks.sqlite3")), 30s, 5s, 15min});
    BackgroundRefreshTasks refresh(scheduler, recorded, recorded, recorded, recorded);
    ASSERT_TRUE(refresh.registerTasks());
    QSignalSpy completed(&scheduler, &tasks::BackgroundTaskScheduler::taskCompleted);
    // A false result means that the scheduler accepted the request.
    ASSERT_FALSE(scheduler.submit(
        {BackgroundRefreshTasks::workoutNotificationIdentifier(), tasks::TaskRequest::Kind::Processing, std::nullopt}));
    ASSERT_TRUE(completed.wait(5000));
    EXPECT_EQ(completed.at(0).at(0).toString(), BackgroundRefreshTasks::workoutNotificationIdentifier());
    EXPECT_TRUE(completed.at(0).at(1).toBool());
    EXPECT_EQ(calls, QStringList{QStringLiteral("fetchWorkouts")});
    // Unlike the refresh, the workout task does not ask for a successor.
    EXPECT_TRUE(scheduler.pendingTaskRequests().isEmpty());
}
