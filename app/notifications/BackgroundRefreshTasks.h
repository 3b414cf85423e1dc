#pragma once

#include "platform/tasks/BackgroundTaskScheduler.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vexlo {

/// The two background tasks the app registers at launch: the refresh that brings the step data up to date
/// (and re-arms itself at every run), and the workout task that imports new workouts.
class BackgroundRefreshTasks : public QObject
{
    Q_OBJECT
public:
    static QString refreshIdentifier() { return QStringLiteral("com.korvanel.Vexlo.backgroundRefresh"); }
    static QString workoutNotificationIdentifier() { return QStringLiteral("com.korvanel.Vexlo.workoutNotification"); }

    /// What the tasks call in the managers; each completion runs on the GUI thread. Unset operations are
    /// skipped (their completion counts as called).
    struct Operations
    {
        std::function<void(int lastDays, std::function<void()> completion)> fetchMissingRecords;
        /// Loads the day of the moment (forced) and hands over its step count.
        std::function<void(const QDateTime& date, bool forceRefresh, std::function<void(qint64 steps)> completion)>
            loadDay;
        std::function<void(std::function<void()> completion)> fetchWorkouts;
        std::function<void(qint64 steps, qint64 goal, std::function<void()> completion)>
            scheduleGoalAchievedNotification;
        std::function<void(qint64 steps)> cancelRemindersIfGoalReached;
        std::function<void(std::function<void()> completion)> scheduleDailyReminders;
        std::function<void(qint64 steps, qint64 goal)> updateAppLock;
        /// The leaderboard upload of the store's day records.
        std::function<void(std::function<void()> completion)> syncDailySteps;
        std::function<void(std::function<void()> completion)> refreshWidgetSnapshots;
    };

    BackgroundRefreshTasks(tasks::BackgroundTaskScheduler& scheduler, Operations operations, QObject* parent = nullptr);

    /// Declares both identifiers to the scheduler and registers their launch handlers; once, at launch.
    bool registerTasks();
    /// Asks for the next refresh, with no delay of its own; a refused request is dropped.
    void scheduleBackgroundRefresh();

    void runBackgroundRefresh(std::shared_ptr<tasks::BackgroundTask> task);
    void runWorkoutNotificationRefresh(std::shared_ptr<tasks::BackgroundTask> task);

private:
    void refreshAfterLoad(std::shared_ptr<tasks::BackgroundTask> task, qint64 steps);

    tasks::BackgroundTaskScheduler& scheduler_;
    Operations operations_;
};

} // namespace vexlo
