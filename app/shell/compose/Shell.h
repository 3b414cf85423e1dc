/*
 * Wraps the app's managers in small adapters, so that the shell works with narrow interfaces and
 * not with the managers themselves. Shell owns the adapters and collects them, together with some
 * objects it does not own, in one ShellServices. Calls go from the shell through an adapter to its
 * manager, and completions come back the same way. Workout intents take a second path, through the
 * intent handler to the live workout controller. The managers are held by reference and must
 * outlive the Shell.
 */
#pragma once

#include "app/activity/ActivityNavigation.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/intents/WorkoutIntentHandler.h"
#include "app/intents/WorkoutIntentTarget.h"
#include "app/live-workout/manager/WorkoutManager.h"
#include "app/location/LocationManager.h"
#include "app/notifications/BackgroundRefreshTasks.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/shell/compose/AppLock.h"
#include "app/shell/compose/Background.h"
#include "app/shell/compose/Coach.h"
#include "app/shell/compose/Leaderboard.h"
#include "app/shell/compose/LiveWorkout.h"
#include "app/shell/compose/Location.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Search.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/compose/WorkoutDetail.h"
#include "app/shell/launch/InstanceChannel.h"
#include "app/shell/links/ShellIntents.h"
#include "app/shell/services/ShellServices.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/style/Appearance.h"
#include <QQmlEngine>

#include <memory>

namespace vexlo::compose {

/// The live workout controller as the shell sees it; its workout coming, going and being saved is one signal.
class ControllerShellWorkout final : public ShellWorkout
{
public:
    // Both arguments are kept as references, and the appearance is read again for each tab label.
    ControllerShellWorkout(WorkoutManager& workouts, const ui::Appearance& appearance)
        : workouts_(workouts), appearance_(appearance)
    {
        connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, this,
                &ShellWorkout::workoutConfigurationChanged);
        // A state change is sent out as a configuration change because isNotStarted and isSaving
        // depend on the state. Without this connection, a listener would miss a workout that moves
        // to stopped while its configuration stays the same.
        connect(&workouts, &LiveWorkoutSource::stateChanged, this, &ShellWorkout::workoutConfigurationChanged);
    }

    std::optional<health::WorkoutConfiguration> configuration() const override
    {
        return workouts_.workoutConfiguration();
    }
    // Gives no label when no workout is configured. The name and symbol come from the whole
    // configuration, while the colour comes from the workout type alone.
    std::optional<WorkoutTabLabel> tabLabel() const override
    {
        const auto configuration = workouts_.workoutConfiguration();
        if (!configuration)
            return std::nullopt;
        // The activity type is passed as its plain number, which the conversion maps to the app's
        // own type.
        const WorkoutType kind = workoutTypeFromHealthKitActivityType(static_cast<int>(configuration->activityType));
        // The colour is chosen for light or dark at the time of the call, so a label kept across
        // an appearance change has the old colour until it is asked for again.
        return WorkoutTabLabel{WorkoutTypeCatalogue::displayName(*configuration),
                               WorkoutTypeCatalogue::symbolName(*configuration),
                               activity::workoutKindColor(kind, appearance_.isDark())};
    }
    void requestAuthorization(ShellDone done) override { workouts_.requestHealthAuthorization(std::move(done)); }
    // Starting here means setting the selected workout on the controller; no other call is made.
    void start(health::WorkoutConfiguration configuration) override { workouts_.setSelectedWorkout(configuration); }
    bool isNotStarted() const override { return workouts_.state() == health::WorkoutSessionState::notStarted; }
    // Both states after the workout has finished count as saving. A running or paused workout
    // gives false here and in isNotStarted, so a caller can tell the three situations apart.
    bool isSaving() const override
    {
        return workouts_.state() == health::WorkoutSessionState::stopped ||
               workouts_.state() == health::WorkoutSessionState::ended;
    }
    void registerMirroringStart() override { workouts_.registerMirroringStartHandler(); }
    void recoverActiveSession() override { workouts_.recoverActiveWorkoutSession(); }

private:
    WorkoutManager& workouts_;
    const ui::Appearance& appearance_;
};

// Reads the repository at each call and keeps no copy, so a deleted workout is no longer found.
class RepositoryWorkoutLookup final : public WorkoutLookup
{
public:
    explicit RepositoryWorkoutLookup(WorkoutRepository& workouts) : workouts_(workouts) {}
    std::optional<WorkoutData> workout(const QUuid& id) const override { return workouts_.get(id); }

private:
    WorkoutRepository& workouts_;
};

/// At launch the watch gets every setting.
class WatchLinkSettings final : public WatchSettingsSync
{
public:
    explicit WatchLinkSettings(WatchConnectivityManager& watch) : watch_(watch) {}
    void sendSettings() override { watch_.sendAllSettings(); }

private:
    WatchConnectivityManager& watch_;
};

// Spreads the daily work over three managers. Each task takes its own completion, so the caller
// decides the order and whether one waits for another.
class ManagersDailyUpkeep final : public DailyUpkeep
{
public:
    ManagersDailyUpkeep(NotificationPermissionManager& permission, NotificationManager& notifications,
                        LocationManager& location)
        : permission_(permission), notifications_(notifications), location_(location)
    {
    }
    void askNotificationPermission(ShellDone done) override
    {
        // The answer is dropped: the upkeep goes on in the same way whether the permission was
        // granted or refused. The completion must be callable.
        permission_.requestPermission([done = std::move(done)](bool) { done(); });
    }
    void scheduleReminders(ShellDone done) override { notifications_.scheduleDailyReminders(std::move(done)); }
    void refreshWeather(ShellDone done) override { location_.refreshWeatherIfNeeded(std::move(done)); }

private:
    NotificationPermissionManager& permission_;
    NotificationManager& notifications_;
    LocationManager& location_;
};

// Lets the shell register the refresh tasks without seeing anything else of them.
class RefreshTaskRegistry final : public BackgroundTaskRegistry
{
public:
    explicit RefreshTaskRegistry(BackgroundRefreshTasks& tasks) : tasks_(tasks) {}
    void registerTasks() override { tasks_.registerTasks(); }

private:
    BackgroundRefreshTasks& tasks_;
};

/// The workout intents act on the live workout controller.
class ControllerIntentTarget final : public intents::WorkoutIntentTarget
{
public:
    explicit ControllerIntentTarget(WorkoutManager& workouts) : workouts_(workouts) {}
    // The state crosses the interface as a plain number, so the side that reads it must use the
    // numbering of the controller's enum.
    int state() const override { return static_cast<int>(workouts_.state()); }
    bool isMirrored() const override { return workouts_.isMirrored(); }
    void pauseWorkout() override { workouts_.pauseWorkout(); }
    void resumeWorkout() override { workouts_.resumeWorkout(); }
    void endWorkout() override { workouts_.endWorkout(); }
    bool isEndUnsaved() const override { return workouts_.isEndUnsaved(); }
    bool isControlPending() const override { return workouts_.isControlPending(); }

private:
    WorkoutManager& workouts_;
};

/// The calls around the shell, pause, resume and end from a later launch's --workout-intent, and a workout card
/// opening its workout on the workout cover.
struct Shell
{
    // The entries of services are matched by position and must follow the field order of
    // ShellServices. The app lock manager, the trodboard and the search indexing are passed
    // directly; the other six are members of this object, built before services. The intent
    // callback is not set here but in makeShell.
    Shell(InstanceChannel& instance, AppLocking& appLocking, Steps& steps, SearchIndexing& search,
          Notifications& notifications, Location& location, Background& background, LiveWorkout& live,
          Leaderboard& leaderboard, const ui::Appearance& appearance)
        : workout(live.manager, appearance), workoutLookup(steps.workoutRepository), watchSettings(steps.watchLink),
          dailyUpkeep(notifications.permission, notifications.manager, location.manager),
          taskRegistry(background.tasks), pushTokenRows(leaderboard.client),
          services{workout,     workoutLookup, watchSettings, appLocking.manager, leaderboard.trodboard,
                   dailyUpkeep, pushTokenRows, search,        taskRegistry},
          intentTarget(live.manager), intentHandler(intentTarget), instance_(instance)
    {
    }
    // The channel's callback refers to intentHandler. The body of a destructor runs before the
    // members are destroyed, so the callback is gone while the handler still exists. The channel
    // must therefore outlive the Shell.
    ~Shell() { instance_.setWorkoutIntentHandler({}); }
    // A copy would clear the channel's callback a second time, and its services would still refer
    // to the adapters of the first Shell. Deleting the copy also leaves no implicit move, so the
    // members keep their addresses.
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    ControllerShellWorkout workout;
    RepositoryWorkoutLookup workoutLookup;
    WatchLinkSettings watchSettings;
    ManagersDailyUpkeep dailyUpkeep;
    RefreshTaskRegistry taskRegistry;
    BackendPushTokenRows pushTokenRows;
    // Must stay below the adapters it is built from.
    ShellServices services;
    ControllerIntentTarget intentTarget;
    // Works through intentTarget and so has to be declared after it.
    intents::WorkoutIntentHandler intentHandler;
    activity::ActivityNavigation activityNavigation{nullptr};

private:
    InstanceChannel& instance_;
    // Declared after activityNavigation, so the installation is destroyed first and never outlasts
    // the object it was given.
    ui::QmlInstallation<activity::ActivityNavigation> activityNavigationInstallation_{activityNavigation};
};

// Use this instead of the constructor: it also sets the intent callback and connects the workout
// cards to the navigation.
std::unique_ptr<Shell> makeShell(InstanceChannel& instance, AppLocking& appLocking, Steps& steps,
                                 SearchIndexing& search, Notifications& notifications, Location& location,
                                 Background& background, LiveWorkout& live, Leaderboard& leaderboard, Scene& scene,
                                 const ui::Appearance& appearance);

std::unique_ptr<ShellIntents> makeIntents(QQmlEngine& engine, Scene& scene, Steps& steps, WorkoutDetail& detail,
                                          Coach& coach, const ui::Appearance& appearance);

} // namespace vexlo::compose
