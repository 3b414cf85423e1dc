#pragma once
// What the live workout controller works with beside and above it, one small interface each: the live-activity
// service, the watch link, the data store that saves a finished workout and the navigation state. The
// composition root hands over one of each.
#include "app/live-workout/metrics/MetricsModel.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/health/HealthTypes.h"

#include <QString>

#include <optional>

namespace vexlo {

/// The workout's live activity on the lock screen and in the island.
class WorkoutLiveActivity
{
public:
    virtual ~WorkoutLiveActivity() = default;
    virtual void startLiveActivity(const QString& symbol, quint64 activityType, const QString& workoutName) = 0;
    virtual void updateLiveActivity(const MetricsModel& metrics) = 0;
    /// Dismissal: none = the system's default, 0 or less = at once, else that many seconds after the end.
    virtual void endLiveActivity(const MetricsModel& metrics, std::optional<double> dismissAfter) = 0;
};

/// The watch link as the phone's workout uses it.
class WatchWorkoutLink
{
public:
    virtual ~WatchWorkoutLink() = default;
    /// True while the watch reports a workout of its own in progress.
    virtual bool watchWorkoutActive() const = 0;
    virtual void sendPhoneWorkoutActive(bool active) = 0;
};

/// The store a finished workout is saved into.
class FinishedWorkoutStore
{
public:
    virtual ~FinishedWorkoutStore() = default;
    /// Stores the finished workout with the optional weather (temperature in °C, humidity in percent).
    virtual WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                            std::optional<double> humidity) = 0;
};

/// Where the app shows a workout and the workout list.
class WorkoutNavigation
{
public:
    virtual ~WorkoutNavigation() = default;
    virtual void showWorkout(const WorkoutData& workout) = 0;
    /// Shows the Activities tab of the layout in use (its number differs between the two layouts).
    virtual void showActivitiesTab() = 0;
};

/// The collaborators of the live workout controller; each outlives it.
struct LiveWorkoutServices
{
    WorkoutLiveActivity& liveActivity;
    WatchWorkoutLink& watch;
    FinishedWorkoutStore& store;
    WorkoutNavigation& navigation;
};

} // namespace vexlo
