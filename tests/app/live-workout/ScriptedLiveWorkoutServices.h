/*
 * One object plays all four collaborators, and each override forwards its arguments to the
 * matching function on the caller's thread, before returning. A test sets only the functions it
 * cares about, usually to record a call or choose an answer. Each override checks its function
 * first, because calling an empty `std::function` throws.
 */
#pragma once
// The live workout controller's collaborators as a test scripts them: each call goes to the function a test set,
// and one a test did not set does nothing (a save then answers an empty record).
#include "app/live-workout/LiveWorkoutServices.h"

#include <functional>

namespace vexlo::test {

class ScriptedLiveWorkoutServices final : public WorkoutLiveActivity,
                                          public WatchWorkoutLink,
                                          public FinishedWorkoutStore,
                                          public WorkoutNavigation
{
public:
    std::function<void(const QString& symbol, quint64 activityType, const QString& workoutName)> onStartLiveActivity;
    std::function<void(const MetricsModel&)> onUpdateLiveActivity;
    // The arguments come in the opposite order to `endLiveActivity`: the dismissal delay first,
    // then the metrics.
    std::function<void(std::optional<double> dismissAfter, const MetricsModel&)> onEndLiveActivity;
    std::function<bool()> onWatchWorkoutActive;
    std::function<void(bool)> onSendPhoneWorkoutActive;
    std::function<WorkoutData(const health::Workout&, std::optional<double>, std::optional<double>)> onSave;
    std::function<void(const WorkoutData&)> onShowWorkout;
    std::function<void()> onShowActivitiesTab;

    // Lets a test pass this object directly where the controller takes its bundle of services; the
    // same object fills each of the four places.
    operator LiveWorkoutServices() { return {*this, *this, *this, *this}; }

    void startLiveActivity(const QString& symbol, quint64 activityType, const QString& workoutName) override
    {
        if (onStartLiveActivity)
            onStartLiveActivity(symbol, activityType, workoutName);
    }
    void updateLiveActivity(const MetricsModel& metrics) override
    {
        if (onUpdateLiveActivity)
            onUpdateLiveActivity(metrics);
    }
    void endLiveActivity(const MetricsModel& metrics, std::optional<double> dismissAfter) override
    {
        if (onEndLiveActivity)
            onEndLiveActivity(dismissAfter, metrics);
    }
    // With no function set the answer is false, so the watch counts as having no workout.
    bool watchWorkoutActive() const override { return onWatchWorkoutActive && onWatchWorkoutActive(); }
    void sendPhoneWorkoutActive(bool active) override
    {
        if (onSendPhoneWorkoutActive)
            onSendPhoneWorkoutActive(active);
    }
    WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                    std::optional<double> humidity) override
    {
        // The unset case returns a default-built record, so the caller carries on as after a save
        // that worked.
        return onSave ? onSave(workout, temperature, humidity) : WorkoutData{};
    }
    void showWorkout(const WorkoutData& workout) override
    {
        if (onShowWorkout)
            onShowWorkout(workout);
    }
    void showActivitiesTab() override
    {
        if (onShowActivitiesTab)
            onShowActivitiesTab();
    }
};

} // namespace vexlo::test
