/*
 * Joins the live workout controller to its surroundings: the watch link, the store of finished
 * workouts, the navigation and the Activity tab's start menu. Small adapters forward the
 * controller's calls to objects owned elsewhere, which must outlive them because only references
 * are kept. The start menu works the other way round: it passes choices on to the controller and
 * repeats the controller's signals as its own. One struct owns the adapters, the controller and
 * the starter, and its member order decides which of them exist when the next is built.
 */
#pragma once

#include "app/activity/ActivityServices.h"
#include "app/live-workout/manager/WorkoutManager.h"
#include "app/live-workout/widget/WorkoutWidgetViewModel.h"
#include "app/shell/compose/Health.h"
#include "app/shell/compose/Location.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/tabs/MainTabController.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "platform/ui/style/Colors.h"

#include <memory>

namespace vexlo::compose {

/// The live workout's view of the watch link.
class WatchLinkWorkouts final : public WatchWorkoutLink
{
public:
    explicit WatchLinkWorkouts(WatchConnectivityManager& watch) : watch_(watch) {}
    bool watchWorkoutActive() const override { return watch_.watchWorkoutActive(); }
    void sendPhoneWorkoutActive(bool active) override { watch_.sendPhoneWorkoutActive(active); }

private:
    WatchConnectivityManager& watch_;
};

class StoreFinishedWorkouts final : public FinishedWorkoutStore
{
public:
    explicit StoreFinishedWorkouts(DataStoreWorkouts& workouts) : workouts_(workouts) {}
    // Temperature and humidity are optional, so a workout without weather readings is passed on
    // with them empty. The WorkoutData returned is the one the workout store hands back.
    WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                    std::optional<double> humidity) override
    {
        return workouts_.saveFinishedWorkout(workout, temperature, humidity);
    }

private:
    DataStoreWorkouts& workouts_;
};

class NavigationWorkouts final : public WorkoutNavigation
{
public:
    explicit NavigationWorkouts(NavigationManager& navigation) : navigation_(navigation) {}
    void showWorkout(const WorkoutData& workout) override { navigation_.showWorkout(workout); }
    void showActivitiesTab() override
    {
        // The index of the Activities tab depends on the major system version, so it is asked for
        // on each call rather than kept as a constant.
        navigation_.setSelectedTab(MainTabController::activitiesTab(vexlo::SystemVersion::majorVersion()));
    }

private:
    NavigationManager& navigation_;
};

/// The Activity tab's start menu: the live workout controller, refused while the watch runs a workout.
class ControllerWorkoutStarter final : public activity::WorkoutStarter
{
public:
    ControllerWorkoutStarter(WorkoutManager& workouts, WatchConnectivityManager& watch, NavigationManager& navigation)
        : workouts_(workouts), watch_(watch), navigation_(navigation)
    {
        // Signal is connected to signal, so the menu hears of a change without knowing the
        // controller. With the starter as receiver, Qt drops both connections when either end is
        // destroyed.
        connect(&workouts, &LiveWorkoutSource::workoutConfigurationChanged, this,
                &activity::WorkoutStarter::workoutConfigurationChanged);
        connect(&workouts, &WorkoutManager::workoutRecorded, this, &activity::WorkoutStarter::workoutRecorded);
    }
    bool hasWorkoutConfiguration() const override { return workouts_.hasWorkoutConfiguration(); }
    bool isMirrored() const override { return workouts_.isMirrored(); }
    bool watchWorkoutActive() const override { return watch_.watchWorkoutActive(); }
    void selectWorkout(health::WorkoutConfiguration configuration) override
    {
        // Passes the choice on unconditionally: neither the watch's state nor an existing
        // configuration is looked at here. A caller that wants to refuse has to ask
        // watchWorkoutActive() and hasWorkoutConfiguration() first.
        workouts_.setSelectedWorkout(configuration);
    }
    void selectTab(int tab) override { navigation_.setSelectedTab(tab); }

private:
    WorkoutManager& workouts_;
    WatchConnectivityManager& watch_;
    NavigationManager& navigation_;
};

/// The live workout controller, with the live activity, the watch link, the data store and the navigation state
/// around it, and the Activity tab's start menu, which refuses while the watch runs a workout.
struct LiveWorkout
{
    // Within the braces, navigation means the adapter member, while the starter is given the
    // scene's own navigation manager. health.sessions is dereferenced here, so it must already be
    // set; the health store is passed as a plain pointer and stays owned by health.
    LiveWorkout(PlatformServices& platform, HealthServices& health, const health::AccessRequest& healthTypes,
                Steps& steps, Location& location, Scene& scene)
        : widget(platform.liveActivities), watchWorkouts(steps.watchLink), finishedWorkouts(steps.dataStoreWorkouts),
          navigation(scene.navigation), manager(*health.sessions, health.store.get(), location.manager,
                                                {widget, watchWorkouts, finishedWorkouts, navigation}, healthTypes),
          starter(manager, steps.watchLink, scene.navigation)
    {
    }

    // The four adapters come before the manager that receives them, and the manager before the
    // starter that connects to its signals. Destruction runs in reverse, so the starter goes first
    // and the adapters last. Moving a member changes both orders.
    WorkoutWidgetViewModel widget;
    WatchLinkWorkouts watchWorkouts;
    StoreFinishedWorkouts finishedWorkouts;
    NavigationWorkouts navigation;
    WorkoutManager manager;
    ControllerWorkoutStarter starter;
};

std::unique_ptr<LiveWorkout> makeLiveWorkout(PlatformServices& platform, HealthServices& health,
                                             const health::AccessRequest& healthTypes, Steps& steps, Location& location,
                                             Scene& scene, const ui::Colors& colors);

} // namespace vexlo::compose
