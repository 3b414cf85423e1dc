#pragma once
// The null collaborators of the data store and of its workout side, for a test or a bench that watches none of
// them. They hold no state, so one set serves every store of the process.
#include "app/steps/DataStoreServices.h"
#include "app/workouts/store/WorkoutStoreServices.h"

namespace vexlo::test {

inline DataStoreServices noStepStoreServices()
{
    static NoWidgetReloads widgets;
    static NoGoalNotifications notifications;
    static NoAppLock appLock;
    static NoApplicationActivity application;
    static NoStepStoreWorkouts workouts;
    return {widgets, notifications, appLock, application, workouts};
}

inline DataStoreWorkoutServices noWorkoutStoreServices()
{
    static NoRecentWorkoutsSync watch;
    static NoWidgetReloads widgets;
    static NoWorkoutCompletionNotifications notifications;
    static NoVenueLocator venues;
    static NoBackgroundTasks backgroundTasks;
    return {watch, widgets, notifications, venues, backgroundTasks};
}

} // namespace vexlo::test
