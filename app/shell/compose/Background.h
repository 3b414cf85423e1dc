/*
 * Lets the background refresh tasks work against two narrow interfaces, one for steps and one for
 * notifications, instead of the data store and the notification manager themselves. Each adapter
 * keeps a reference to its target and forwards calls, reshaping arguments and callbacks where the
 * two sides differ. `Background` owns both adapters and the tasks built over them; the services
 * behind them are borrowed and have to outlive it.
 */
#pragma once

#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/notifications/NotificationManager.h"
#include "app/shell/compose/AppLock.h"
#include "app/shell/compose/Leaderboard.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Steps.h"
#include "app/steps/DataStore.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// What the background refresh reads and refreshes of the data store.
class StoreBackgroundSteps final : public BackgroundStepSource
{
public:
    explicit StoreBackgroundSteps(DataStore& store) : store_(store) {}
    void fetchMissingRecords(int lastDays, Done done) override
    {
        store_.fetchMissingRecords(lastDays, std::move(done));
    }
    void loadDaySteps(const QDateTime& date, bool forceRefresh, std::function<void(qint64)> done) override
    {
        // The store hands back a whole daily record; only its step count goes on to the caller.
        // `done` is moved into the callback, so it remains available if the answer comes after
        // this method has returned.
        store_.loadDay(date, forceRefresh,
                       [done = std::move(done)](const StepDailyRecord& day) { done(day.stepCount); });
    }
    void fetchWorkouts(Done done) override { store_.fetchWorkouts(std::move(done)); }
    QList<StepDailyRecord> dailyRecords() const override { return store_.stepDailyRecords(); }

private:
    DataStore& store_;
};

// Passes the refresh's reminder and goal calls to the notification manager.
class ManagerBackgroundNotifications final : public BackgroundNotifications
{
public:
    explicit ManagerBackgroundNotifications(NotificationManager& notifications) : notifications_(notifications) {}
    void scheduleGoalAchieved(qint64 steps, qint64 goal, Done done) override
    {
        // Whether the app is active is read here, at the time of the call, as the interface has no
        // parameter for it. The manager's callback carries a result that is dropped, so `done`
        // says only that the call finished, not how.
        notifications_.scheduleGoalAchievedNotification(steps, goal,
                                                        QGuiApplication::applicationState() == Qt::ApplicationActive,
                                                        [done = std::move(done)](auto) { done(); });
    }
    void cancelRemindersIfGoalReached(qint64 steps) override
    {
        notifications_.cancelDailyRemindersIfGoalReached(steps);
    }
    void scheduleDailyReminders(Done done) override { notifications_.scheduleDailyReminders(std::move(done)); }

private:
    NotificationManager& notifications_;
};

/// The background refresh over the data store, the notification manager, the app lock and the leaderboard.
struct Background
{
    // The parameters `steps` and `notifications` hide the members of the same name, so `this->` is
    // what gives `tasks` the adapters rather than the composed services.
    Background(PlatformServices& platform, Steps& steps, Notifications& notifications, AppLocking& appLocking,
               Leaderboard& leaderboard)
        : steps(steps.dataStore), notifications(notifications.manager),
          tasks(platform.backgroundTasks, this->steps, this->notifications, appLocking.manager, leaderboard.trodboard)
    {
    }

    // Both adapters are declared before `tasks`: members are built in this order and destroyed in
    // reverse, so the adapters exist before the tasks receive them and are still there while the
    // tasks are destroyed.
    StoreBackgroundSteps steps;
    ManagerBackgroundNotifications notifications;
    BackgroundRefreshTasks tasks;
};

std::unique_ptr<Background> makeBackground(PlatformServices& platform, Steps& steps, Notifications& notifications,
                                           AppLocking& appLocking, Leaderboard& leaderboard);

} // namespace vexlo::compose
