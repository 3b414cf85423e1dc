#pragma once

#include "app/steps/AppLock.h"
#include "app/steps/LeaderboardSync.h"
#include "platform/tasks/BackgroundTaskScheduler.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vexlo {

/// What the background tasks read and refresh of the step data and the workouts; each completion runs on the
/// GUI thread.
class BackgroundStepSource
{
public:
    using Done = std::function<void()>;
    virtual ~BackgroundStepSource() = default;
    virtual void fetchMissingRecords(int lastDays, Done done) = 0;
    /// Loads the day of the moment and hands over its step count.
    virtual void loadDaySteps(const QDateTime& date, bool forceRefresh, std::function<void(qint64 steps)> done) = 0;
    virtual void fetchWorkouts(Done done) = 0;
    /// The store's day records, for the leaderboard.
    virtual QList<StepDailyRecord> dailyRecords() const = 0;
};

/// The notification manager's part in a refresh; each completion runs on the GUI thread.
class BackgroundNotifications
{
public:
    using Done = std::function<void()>;
    virtual ~BackgroundNotifications() = default;
    virtual void scheduleGoalAchieved(qint64 steps, qint64 goal, Done done) = 0;
    virtual void cancelRemindersIfGoalReached(qint64 steps) = 0;
    virtual void scheduleDailyReminders(Done done) = 0;
};

/// The two background tasks the app registers at launch: the refresh that brings the step data up to date
/// (and re-arms itself at every run), and the workout task that imports new workouts.
class BackgroundRefreshTasks : public QObject
{
    Q_OBJECT
public:
    static QString refreshIdentifier() { return QStringLiteral("com.korvanel.Vexlo.backgroundRefresh"); }
    static QString workoutNotificationIdentifier() { return QStringLiteral("com.korvanel.Vexlo.workoutNotification"); }

    BackgroundRefreshTasks(tasks::BackgroundTaskScheduler& scheduler, BackgroundStepSource& steps,
                           BackgroundNotifications& notifications, AppLock& appLock, LeaderboardSync& leaderboard,
                           QObject* parent = nullptr);

    /// Declares both identifiers to the scheduler and registers their launch handlers; once, at launch.
    bool registerTasks();
    /// Asks for the next refresh, with no delay of its own; a refused request is dropped.
    void scheduleBackgroundRefresh();

    void runBackgroundRefresh(const std::shared_ptr<tasks::BackgroundTask>& task);
    void runWorkoutNotificationRefresh(const std::shared_ptr<tasks::BackgroundTask>& task);

private:
    void refreshAfterLoad(const std::shared_ptr<tasks::BackgroundTask>& task, qint64 steps);

    tasks::BackgroundTaskScheduler& scheduler_;
    BackgroundStepSource& steps_;
    BackgroundNotifications& notifications_;
    AppLock& appLock_;
    LeaderboardSync& leaderboard_;
};

} // namespace vexlo
