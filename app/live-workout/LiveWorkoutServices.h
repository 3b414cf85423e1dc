#pragma once
// The calls the live workout makes into managers that live beside or above it: the live-activity service, the
// watch link, the data store that saves a finished workout, the navigation state and the tab bar. The
// composition root fills them; a call is empty while no manager answers it, and the controller then skips it.
#include "app/foundation/SharedInstance.h"
#include "app/live-workout/MetricsModel.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/health/HealthTypes.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vexlo {

class LiveWorkoutServices : public QObject
{
    Q_OBJECT
public:
    explicit LiveWorkoutServices(QObject* parent = nullptr) : QObject(parent) {}
    /// The set the composition root built; none in tests that build none.
    static LiveWorkoutServices* find() { return SharedInstance<LiveWorkoutServices>::find(); }

    // The live activity ------------------------------------------------------------------------------------
    std::function<void(const QString& symbol, quint64 activityType, const QString& workoutName)> startLiveActivity;
    std::function<void(const MetricsModel&)> updateLiveActivity;
    /// Dismissal: none = the system's default, 0 or less = at once, else that many seconds after the end.
    std::function<void(std::optional<double> dismissAfter, const MetricsModel&)> endLiveActivity;

    // The watch link ---------------------------------------------------------------------------------------
    std::function<bool()> watchWorkoutActive;
    std::function<void(bool)> sendPhoneWorkoutActive;

    // The data store and the navigation state --------------------------------------------------------------
    /// Stores the finished workout with the optional weather (temperature in °C, humidity in percent).
    std::function<WorkoutData(const health::Workout&, std::optional<double> temperature,
                              std::optional<double> humidity)>
        saveRecordedWorkout;
    std::function<void(const WorkoutData&)> showWorkout;
    /// Shows the Activities tab of the layout in use (its number differs between the two layouts).
    std::function<void()> selectActivitiesTab;

    // The weather ----------------------------------------------------------------------------------------------
    /// Refreshes the stored current weather for the running workout (the location manager's workout fetch).
    std::function<void()> fetchWorkoutWeather;

private:
    const SharedInstance<LiveWorkoutServices> sharedInstance_{*this};
};

} // namespace vexlo
