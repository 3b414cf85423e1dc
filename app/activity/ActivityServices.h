#pragma once
// The calls the Activity tab makes into managers that live above it: the live-workout controller, the watch
// link, the tab selection and the language models that decide whether search is offered. The composition root
// fills them; a call is empty while no manager answers it.
#include "app/foundation/SharedInstance.h"
#include "platform/health/HealthTypes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vexlo::activity {

class ActivityServices : public QObject
{
    Q_OBJECT
public:
    explicit ActivityServices(QObject* parent = nullptr) : QObject(parent) {}

    /// The set the composition root built; none in tests that build none.
    static ActivityServices* find() { return SharedInstance<ActivityServices>::find(); }

    // The live-workout controller: the start menu exists only while `selectWorkout` is filled.
    /// True while a workout is configured or running on the controller.
    std::function<bool()> hasWorkoutConfiguration;
    /// True while the controller's session is mirrored from the watch.
    std::function<bool()> isMirrored;
    /// Selects the workout to start; the controller's session flow takes over from there.
    std::function<void(health::WorkoutConfiguration)> selectWorkout;

    /// True while the watch reports a workout of its own in progress.
    std::function<bool()> watchWorkoutActive;
    /// Writes the navigation state's selected tab.
    std::function<void(int)> selectTab;

    // The language models -------------------------------------------------------------------------------
    /// Whether the private-cloud model may be used; answered once a process, on the GUI thread.
    std::function<void(std::function<void(bool)>)> privateCloudModelAvailable;
    /// Why the on-device model cannot serve now, or none when it can.
    std::function<std::optional<QString>()> systemModelUnavailableReason;

    bool hasWorkoutManager() const { return bool(selectWorkout); }

Q_SIGNALS:
    /// The controller's workout configuration came or went.
    void workoutConfigurationChanged();

private:
    const SharedInstance<ActivityServices> sharedInstance_{*this};
};

} // namespace vexlo::activity
