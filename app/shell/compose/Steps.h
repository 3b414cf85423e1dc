#pragma once

#include "app/location/LocationManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/shell/compose/AppLock.h"
#include "app/shell/compose/Health.h"
#include "app/steps/DataStore.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/watch/LinuxWatchSession.h"
#include "platform/widgets/WidgetCenter.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// The widget centre as the data store asks it: after every change of the days or the workouts a widget shows.
class CenterWidgetReloads final : public WidgetReloads
{
public:
    explicit CenterWidgetReloads(widgets::WidgetCenter& center) : center_(center) {}
    void reloadAllTimelines() override { center_.reloadAllTimelines(); }
    void reloadTimelines(const QString& kind) override { center_.reloadTimelines(kind); }

private:
    widgets::WidgetCenter& center_;
};

/// The managers that the data store calls but that are built after it: each is set once it is built, and a call
/// that comes before finds none. (The watch link reads the stores through StoresForWatch.)
struct LaterManagers
{
    DataStoreWorkouts* workouts = nullptr;
    NotificationManager* notifications = nullptr;
    LocationManager* location = nullptr;
};

/// The data store's and its workout side's notifications, to the notification manager once it is built.
class LaterNotifications final : public GoalNotifications, public WorkoutCompletionNotifications
{
public:
    explicit LaterNotifications(const LaterManagers& later) : later_(later) {}
    void cancelRemindersIfGoalReached(qint64 steps) override
    {
        if (later_.notifications)
            later_.notifications->cancelDailyRemindersIfGoalReached(steps);
    }
    void scheduleGoalAchieved(qint64 steps, qint64 goal, bool isAppActive) override
    {
        if (later_.notifications)
            later_.notifications->scheduleGoalAchievedNotification(steps, goal, isAppActive);
    }
    void scheduleMilestone(qint64 steps, bool isAppActive) override
    {
        if (later_.notifications)
            later_.notifications->scheduleMilestoneNotification(steps, isAppActive);
    }
    void resetGoalNotifications() override
    {
        if (later_.notifications)
            later_.notifications->resetGoalNotifications();
    }
    void notifyCompletion(const WorkoutData& workout, std::function<void()> done) override
    {
        if (!later_.notifications)
            return done();
        later_.notifications->sendWorkoutCompletionNotification(workout,
                                                                [done = std::move(done)](bool, auto) { done(); });
    }

private:
    const LaterManagers& later_;
};

/// The workout side as the data store reaches it: the workout database, built before the store (which migrates it
/// while it is built), and the workout side of the store, built after it.
class LaterStepStoreWorkouts final : public StepStoreWorkouts
{
public:
    LaterStepStoreWorkouts(WorkoutRepository& repository, const LaterManagers& later)
        : repository_(repository), later_(later)
    {
    }
    void migrateRepositoryIfNeeded() override { repository_.migrateFromDefaultsIfNeeded(); }
    void fetchWorkouts(Done done) override
    {
        if (!later_.workouts)
            return done();
        later_.workouts->fetchWorkouts([done = std::move(done)](const std::optional<health::Workout>&) { done(); });
    }
    void handleNewWorkout() override
    {
        if (later_.workouts)
            later_.workouts->handleNewWorkout();
    }

private:
    WorkoutRepository& repository_;
    const LaterManagers& later_;
};

/// The workout venue from the location manager once it is built.
class LaterVenueLocator final : public VenueLocator
{
public:
    explicit LaterVenueLocator(const LaterManagers& later) : later_(later) {}
    void currentVenue(Answer answer) override
    {
        if (!later_.location)
            return answer(std::nullopt);
        later_.location->workoutVenueLocation(
            [answer = std::move(answer)](std::optional<LocationManager::Location> location) {
                if (!location)
                    return answer(std::nullopt);
                answer(VenueLocation{location->latitude, location->longitude, location->timestamp});
            });
    }

private:
    const LaterManagers& later_;
};

class GuiApplicationActivity final : public ApplicationActivity
{
public:
    bool isApplicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
};

class WatchRecentWorkouts final : public RecentWorkoutsSync
{
public:
    explicit WatchRecentWorkouts(WatchConnectivityManager& watch) : watch_(watch) {}
    void sendRecentWorkouts(const QList<WorkoutData>& workouts) override { watch_.sendRecentWorkouts(workouts); }

private:
    WatchConnectivityManager& watch_;
};

/// What the watch link reads of the stores. The link is built before them (the stores reach it) and
/// reads them only once its session is active, after they are attached; until then it reads 0.
class StoresForWatch final : public WatchConnectivityManager::Inputs
{
public:
    void attach(const DataStore& store, const DataStoreWorkouts& workouts)
    {
        store_ = &store;
        workouts_ = &workouts;
    }
    int currentStreakCount() const override { return store_ ? store_->currentStreakCount() : 0; }
    double maxHeartRate() const override { return workouts_ ? workouts_->maxHeartRateForZones() : 0.0; }

private:
    const DataStore* store_ = nullptr;
    const DataStoreWorkouts* workouts_ = nullptr;
};

/// The app lock, built first as the data store and the shell reach it, and the background tasks, which the desktop
/// has no need of: a program out of sight is not suspended, so the work a phone asks extra time for runs on.
struct AbsentManagers
{
    AppLocking appLocking;
    AppLock& appLock = appLocking.manager;
    NoBackgroundTasks backgroundTasks;
};

/// The watch link, the workout database, the data store and its workout side. The watch link comes first: the
/// stores reach it; what it reads of the stores is read only once its session is active, after they are built.
struct Steps
{
    Steps(health::HealthStore& healthStore, const health::AccessRequest& healthTypes, AbsentManagers& absent,
          widgets::WidgetCenter& widgetCenter)
        : widgetReloads(widgetCenter),
          dataStore(healthStore, {widgetReloads, laterNotifications, absent.appLock, application, storeWorkouts},
                    healthTypes),
          dataStoreWorkouts(dataStore, healthStore, workoutRepository, settingsSuite(),
                            {watchWorkouts, widgetReloads, laterNotifications, venues, absent.backgroundTasks})
    {
    }

    LaterManagers later;
    StoresForWatch watchInputs;
    WatchConnectivityManager watchLink{std::make_shared<watch::LinuxWatchSession>(), watchInputs};
    WorkoutRepository workoutRepository{WorkoutRepository::sharedContainer()};
    LaterNotifications laterNotifications{later};
    LaterStepStoreWorkouts storeWorkouts{workoutRepository, later};
    LaterVenueLocator venues{later};
    GuiApplicationActivity application;
    WatchRecentWorkouts watchWorkouts{watchLink};
    CenterWidgetReloads widgetReloads;
    DataStore dataStore;
    DataStoreWorkouts dataStoreWorkouts;
};

std::unique_ptr<Steps> makeSteps(HealthServices& health, const health::AccessRequest& healthTypes,
                                 AbsentManagers& absent, widgets::WidgetCenter& widgetCenter);

} // namespace vexlo::compose
