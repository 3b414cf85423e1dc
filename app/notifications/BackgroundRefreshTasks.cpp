/*
 * Runs the app's two background tasks and sees that each run is reported as ended. A launch
 * handler arms the expiration handler on the scheduler's queue, then moves to the GUI thread. The
 * step refresh goes as a chain of callbacks: missing records, today's steps, goal notification,
 * reminders, app lock, leaderboard, widget snapshots, and only the last link reports success. The
 * links hold this object weakly and end the task as failed once it is gone.
 */
#include "app/notifications/BackgroundRefreshTasks.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace vexlo {
namespace {

/// Ends the run once; a run whose time ran out was already ended by its expiration handler.
void complete(const std::shared_ptr<tasks::BackgroundTask>& task, bool success)
{
    // The expiration handler and the normal chain can both arrive here for one task; whichever
    // comes second must do nothing.
    if (!task->isCompleted())
        task->setTaskCompleted(success);
}

} // namespace

BackgroundRefreshTasks::BackgroundRefreshTasks(tasks::BackgroundTaskScheduler& scheduler, BackgroundStepSource& steps,
                                               BackgroundNotifications& notifications, AppLock& appLock,
                                               LeaderboardSync& leaderboard, QObject* parent)
    : QObject(parent), scheduler_(scheduler), steps_(steps), notifications_(notifications), appLock_(appLock),
      leaderboard_(leaderboard)
{
}

bool BackgroundRefreshTasks::registerTasks()
{
    scheduler_.setPermittedIdentifiers({refreshIdentifier(), workoutNotificationIdentifier()});
    QPointer<BackgroundRefreshTasks> self(this);
    const bool refresh = scheduler_.registerForTask(refreshIdentifier(), [self](auto task) {
        // The launch handler runs on the scheduler's queue and holds this object weakly.
        task->setExpirationHandler([task] { complete(task, false); });
        // The weak pointer is only tested after the hop to the GUI thread. The expiration handler
        // is set before it, so a run that expires while still queued is ended too.
        MainThread::dispatch([self, task] {
            if (self)
                self->runBackgroundRefresh(task);
            else
                complete(task, false);
        });
    });
    const bool workout = scheduler_.registerForTask(workoutNotificationIdentifier(), [self](auto task) {
        task->setExpirationHandler([task] { complete(task, false); });
        MainThread::dispatch([self, task] {
            if (self)
                self->runWorkoutNotificationRefresh(task);
            else
                complete(task, false);
        });
    });
    // Both results are taken first, so a refused refresh registration doesn't keep the workout
    // task from being registered.
    return refresh && workout;
}

void BackgroundRefreshTasks::scheduleBackgroundRefresh()
{
    const auto error = scheduler_.submit(
        {refreshIdentifier(), tasks::TaskRequest::Kind::AppRefresh, std::optional<QDateTime>(Clock::now())});
    if (error)
        Log::line(u"BackgroundRefresh", QStringLiteral("Could not schedule the refresh: %1").arg(error->message));
}

void BackgroundRefreshTasks::runBackgroundRefresh(const std::shared_ptr<tasks::BackgroundTask>& task)
{
    // Set here as well because this method is public and can be given a task that didn't come
    // through the launch handler.
    task->setExpirationHandler([task] { complete(task, false); });
    // The next refresh is asked for before this one does anything that could fail.
    scheduleBackgroundRefresh();
    QPointer<BackgroundRefreshTasks> self(this);
    auto load = [self, task] {
        if (!self)
            return complete(task, false);
        // Loaded only after the missing records are in; `true` forces a refresh.
        self->steps_.loadDaySteps(Clock::now(), true, [self, task](qint64 steps) {
            if (self)
                self->refreshAfterLoad(task, steps);
            else
                complete(task, false);
        });
    };
    steps_.fetchMissingRecords(14, load);
}

void BackgroundRefreshTasks::refreshAfterLoad(const std::shared_ptr<tasks::BackgroundTask>& task, qint64 steps)
{
    const qint64 goal = Settings::stepGoal().read();
    QPointer<BackgroundRefreshTasks> self(this);
    // The last part of the chain. The widget snapshots are refreshed after the leaderboard sync
    // has finished, and only then is the task reported as successful.
    auto finish = [self, task] {
        if (!self)
            return complete(task, false);
        self->leaderboard_.syncDailySteps(self->steps_.dailyRecords(), [self, task] {
            if (!self)
                return complete(task, false);
            self->leaderboard_.refreshWidgetSnapshots([task] { complete(task, true); });
        });
    };
    // Runs with or without a goal notification. The lock is updated once the reminders are
    // settled, and it reads the goal afresh at that point.
    auto afterGoal = [self, task, steps, finish] {
        if (!self)
            return complete(task, false);
        self->notifications_.cancelRemindersIfGoalReached(steps);
        self->notifications_.scheduleDailyReminders([self, task, steps, finish] {
            if (!self)
                return complete(task, false);
            if (Settings::appLockEnabled().read())
                self->appLock_.update(steps, Settings::stepGoal().read());
            finish();
        });
    };
    // Reaching the goal exactly counts: 8000 steps of 8000 take the first branch, 7999 go straight
    // on to the reminders.
    if (steps >= goal)
        notifications_.scheduleGoalAchieved(steps, goal, afterGoal);
    else
        afterGoal();
}

void BackgroundRefreshTasks::runWorkoutNotificationRefresh(const std::shared_ptr<tasks::BackgroundTask>& task)
{
    task->setExpirationHandler([task] { complete(task, false); });
    steps_.fetchWorkouts([task] { complete(task, true); });
}

} // namespace vexlo
