#pragma once
// The calls the shell makes into the managers around it (the live workout controller, the workout database, the
// watch link, the app lock, the leaderboard, the notification and location managers, the search index, the
// background tasks, the push-token rows). A call is empty while no manager answers it; the shell then skips it.
// The composition root fills them in one place (main.cpp).
#include "app/foundation/SharedInstance.h"
#include "app/steps/StepDailyRecord.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/health/HealthTypes.h"

#include <QColor>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo {

/// What the tab container shows for the workout tab while a workout is set up.
struct WorkoutTabLabel
{
    QString title;  // the workout type's display name
    QString symbol; // the workout type's symbol, its indoor variant for an indoor session
    QColor tint;    // the workout type's colour
    bool operator==(const WorkoutTabLabel&) const = default;
};

class ShellServices : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void()>;

    /// The set the composition root built and filled before the first frame, on the GUI thread; the newest while
    /// several live.
    static ShellServices& shared();
    explicit ShellServices(QObject* parent = nullptr) : QObject(parent) {}

    // The live workout controller -------------------------------------------------------------------------
    /// The workout set up on the controller, none while there is none.
    std::function<std::optional<health::WorkoutConfiguration>()> workoutConfiguration;
    /// The tab label of the set-up workout, none while there is none.
    std::function<std::optional<WorkoutTabLabel>()> workoutTabLabel;
    std::function<void(Done)> requestWorkoutAuthorization;
    std::function<void(health::WorkoutConfiguration)> startWorkout;
    /// True while the controller's session state is "not started".
    std::function<bool()> isWorkoutNotStarted;
    /// True from the end of a workout until its record is saved and shown (the session stopped or ended): the
    /// workout tab stays, with its saving cover, until the detail screen is up.
    std::function<bool()> isSavingWorkout;
    std::function<void()> registerMirroringStartHandler;
    /// Asks the health store for a session that was running when the process ended and hands it to the controller.
    std::function<void()> recoverActiveWorkoutSession;

    // The workout database --------------------------------------------------------------------------------
    std::function<std::optional<WorkoutData>(const QUuid&)> getWorkout;

    // Watch link, app lock, leaderboard -------------------------------------------------------------------
    std::function<void()> syncSettingsToWatch;
    std::function<void()> resetDailyUnlockIfNeeded;
    std::function<void(qint64 steps, qint64 goal)> updateAppLock;
    std::function<void(const QList<StepDailyRecord>&, Done)> syncDailySteps;
    std::function<void(Done)> refreshWidgetSnapshots;

    // Notifications and location --------------------------------------------------------------------------
    std::function<void(Done)> requestNotificationPermissionIfNeeded;
    std::function<void(Done)> scheduleDailyReminders;
    std::function<void(Done)> refreshWeatherIfNeeded;
    std::function<void(const QString& token, Done)> uploadPushToken;
    std::function<void(const QString& token, Done)> deletePushToken;

    // System integration ----------------------------------------------------------------------------------
    std::function<void()> installSearchIndex;
    std::function<void()> registerBackgroundTasks;

    // Helpers that run a call when it is there, and still complete the caller when it is not.
    bool hasWorkoutConfiguration() const { return workoutConfiguration && workoutConfiguration().has_value(); }
    bool isSavingWorkoutNow() const { return isSavingWorkout && isSavingWorkout(); }
    static void run(const std::function<void()>& call)
    {
        if (call)
            call();
    }
    static void runThen(const std::function<void(Done)>& call, Done done)
    {
        if (call)
            call(std::move(done));
        else if (done)
            done();
    }

Q_SIGNALS:
    /// The controller's workout configuration was set or cleared, or its saving began or ended (the workout tab
    /// comes or goes).
    void workoutConfigurationChanged();

private:
    const SharedInstance<ShellServices> sharedInstance_{*this};
};

} // namespace vexlo
