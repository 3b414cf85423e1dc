/*
 * Plays nine shell collaborators with one object and bundles them in a ready-made ShellServices,
 * so a test sets functions on this object and hands the bundle to the code it exercises. Plain
 * calls pass through run, and most calls that carry a ShellDone pass through runThen, which either
 * gives the callback to the test's function or calls it at once. A test therefore decides when an
 * asynchronous step finishes: it can call the callback straight away, or keep it and call it later
 * to hold the step open.
 */
#pragma once
// The shell's collaborators as a test scripts them: each call goes to the function a test set. One not set does
// nothing and completes its caller; the workout then reads as none set up and not started.
#include "app/shell/services/ShellServices.h"

#include <functional>

namespace vexlo::test {

class ScriptedShellServices final : public ShellWorkout,
                                    public WorkoutLookup,
                                    public WatchSettingsSync,
                                    public AppLock,
                                    public LeaderboardSync,
                                    public DailyUpkeep,
                                    public PushTokenRows,
                                    public SearchIndex,
                                    public BackgroundTaskRegistry
{
public:
    using Call = std::function<void()>;
    using CallThen = std::function<void(ShellDone)>;

    // These names differ from the overrides that call them, since a class cannot have a data
    // member and a method of the same name; getWorkout, for instance, backs workout().
    std::function<std::optional<health::WorkoutConfiguration>()> workoutConfiguration;
    std::function<std::optional<WorkoutTabLabel>()> workoutTabLabel;
    CallThen requestWorkoutAuthorization;
    std::function<void(health::WorkoutConfiguration)> startWorkout;
    std::function<bool()> isWorkoutNotStarted;
    std::function<bool()> isSavingWorkout;
    Call registerMirroringStartHandler;
    Call recoverActiveWorkoutSession;
    std::function<std::optional<WorkoutData>(const QUuid&)> getWorkout;
    Call syncSettingsToWatch;
    Call resetDailyUnlockIfNeeded;
    std::function<void(qint64 steps, qint64 goal)> updateAppLock;
    // A function that receives a ShellDone takes over the duty to call it. Nothing here calls it
    // afterwards, so a test function that drops it leaves the step uncompleted.
    std::function<void(const QList<StepDailyRecord>&, ShellDone)> syncDailyStepsHandler;
    CallThen refreshWidgetSnapshotsHandler;
    CallThen requestNotificationPermissionIfNeeded;
    CallThen scheduleDailyReminders;
    CallThen refreshWeatherIfNeeded;
    std::function<void(const QString& token, ShellDone)> uploadPushToken;
    std::function<void(const QString& token, ShellDone)> deletePushToken;
    Call installSearchIndex;
    Call registerBackgroundTasks;

    // The same object is given for each of the nine roles, so calls made through the bundle come
    // back to the overrides below. It is declared after the functions, and members are initialised
    // in declaration order, so those already exist, still empty, when the bundle is built.
    ShellServices services{*this, *this, *this, *this, *this, *this, *this, *this, *this};

    std::optional<health::WorkoutConfiguration> configuration() const override
    {
        return workoutConfiguration ? workoutConfiguration() : std::nullopt;
    }
    std::optional<WorkoutTabLabel> tabLabel() const override
    {
        return workoutTabLabel ? workoutTabLabel() : std::nullopt;
    }
    void requestAuthorization(ShellDone done) override { runThen(requestWorkoutAuthorization, std::move(done)); }
    void start(health::WorkoutConfiguration configuration) override
    {
        if (startWorkout)
            startWorkout(configuration);
    }
    // Unset functions make both of these answer false. A test that needs the workout to count as
    // not started must set isWorkoutNotStarted to return true.
    bool isNotStarted() const override { return isWorkoutNotStarted && isWorkoutNotStarted(); }
    bool isSaving() const override { return isSavingWorkout && isSavingWorkout(); }
    void registerMirroringStart() override { run(registerMirroringStartHandler); }
    void recoverActiveSession() override { run(recoverActiveWorkoutSession); }
    std::optional<WorkoutData> workout(const QUuid& id) const override
    {
        // An empty optional stands for an id with no workout. A test's function gets the id and
        // can answer differently for each one.
        return getWorkout ? getWorkout(id) : std::nullopt;
    }
    void sendSettings() override { run(syncSettingsToWatch); }
    void resetDailyUnlock() override { run(resetDailyUnlockIfNeeded); }
    void update(qint64 steps, qint64 goal) override
    {
        if (updateAppLock)
            updateAppLock(steps, goal);
    }
    // Handled here and not through runThen, because neither overload takes a list of records. The
    // callback is moved only in the branch that hands it on, so the other branch still holds it
    // intact.
    void syncDailySteps(const QList<StepDailyRecord>& records, ShellDone done) override
    {
        if (syncDailyStepsHandler)
            syncDailyStepsHandler(records, std::move(done));
        else
            done();
    }
    void refreshWidgetSnapshots(ShellDone done) override { runThen(refreshWidgetSnapshotsHandler, std::move(done)); }
    void askNotificationPermission(ShellDone done) override
    {
        runThen(requestNotificationPermissionIfNeeded, std::move(done));
    }
    void scheduleReminders(ShellDone done) override { runThen(scheduleDailyReminders, std::move(done)); }
    void refreshWeather(ShellDone done) override { runThen(refreshWeatherIfNeeded, std::move(done)); }
    // The extra token argument selects the three-parameter runThen. With uploadPushToken unset the
    // token is ignored and the callback runs before upload returns.
    void upload(const QString& token, ShellDone done) override { runThen(uploadPushToken, token, std::move(done)); }
    void remove(const QString& token, ShellDone done) override { runThen(deletePushToken, token, std::move(done)); }
    void install() override { run(installSearchIndex); }
    void registerTasks() override { run(registerBackgroundTasks); }

private:
    static void run(const Call& call)
    {
        if (call)
            call();
    }
    // Completion without a function is synchronous: refreshWeather with nothing set runs the
    // callback inside the call itself, so the caller's next step may start before refreshWeather
    // returns. An empty callback is tolerated on that path, while a test's function receives it as
    // it is and must check for itself if it can be empty.
    static void runThen(const CallThen& call, ShellDone done)
    {
        if (call)
            call(std::move(done));
        else if (done)
            done();
    }
    // Follows the same rules as the overload above, with the token passed by reference; a test
    // function that keeps it for later should store a copy, not the reference.
    static void runThen(const std::function<void(const QString&, ShellDone)>& call, const QString& token,
                        ShellDone done)
    {
        if (call)
            call(token, std::move(done));
        else if (done)
            done();
    }
};

} // namespace vexlo::test
