#pragma once
// The one controller of a live workout on the phone: it owns the health store's session and live builder, keeps
// the state the workout screens follow, fills the live metrics from the builder's statistics, runs the
// one-second timer that refreshes the elapsed time and the live activity, records the route, and at the end
// saves the finished workout and opens it. Instead of a local session it can follow one the watch mirrors.
//
// Everything observable lives on the GUI thread. The session, builder and route builder answer on their
// service's queue; those answers only post work to the GUI thread, guarded against a controller that is gone.
#include "app/live-workout/LiveWorkoutServices.h"
#include "app/live-workout/manager/LiveWorkoutSource.h"
#include "app/live-workout/manager/WorkoutManagerStateStream.h"
#include "app/live-workout/manager/WorkoutMirrorMessage.h"
#include "app/live-workout/manager/WorkoutRouteStore.h"
#include "app/location/LocationManager.h"
#include "platform/health/HealthStore.h"
#include "platform/health/WorkoutSession.h"

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

class Timer;

class WorkoutManager : public LiveWorkoutSource
{
    Q_OBJECT
    /// Written by the live-activity service: true once a live activity was requested, false when it ends.
    Q_PROPERTY(bool isLiveActivityActive READ isLiveActivityActive NOTIFY isLiveActivityActiveChanged)
    /// The set-up workout's title ("Outdoor Run"); empty without a configuration.
    Q_PROPERTY(QString workoutTitle READ workoutTitle NOTIFY workoutConfigurationChanged)
    /// The set-up workout's symbol; "figure.run" without a configuration.
    Q_PROPERTY(QString workoutSymbol READ workoutSymbol NOTIFY workoutConfigurationChanged)

public:
    /// `healthStore` answers the authorization request (none: the request completes at once), which asks for
    /// `healthAccess` and the workout's own types (`sharedTypes`, `readTypes`): the composition root hands every
    /// type the app writes and reads, so that whoever asks first asks for all of them in one sheet. Every
    /// reference must outlive the controller.
    WorkoutManager(health::WorkoutSessionService& sessions, health::HealthStore* healthStore, LocationManager& location,
                   LiveWorkoutServices services, const health::AccessRequest& healthAccess = {},
                   QObject* parent = nullptr);
    ~WorkoutManager() override;

    // LiveWorkoutSource -----------------------------------------------------------------------------------
    health::WorkoutSessionState state() const override { return state_; }
    health::WorkoutSessionState animatedState() const override { return animatedState_; }
    std::optional<health::WorkoutConfiguration> workoutConfiguration() const override { return configuration_; }
    bool isMirrored() const override { return isMirrored_; }
    bool isPauseUnsaved() const override { return unsavedControl_ == Control::pause; }
    const MetricsModel& metrics() const override { return metrics_; }
    const QList<health::Location>& mirroredRouteCoordinates() const override { return mirroredRoute_; }
    QList<WorkoutSessionLocation> routeLocations() const override { return routeLocations_; }
    double builderElapsedTime() const override;
    std::optional<QDateTime> builderStartDate() const override;

    void startWorkout() override;
    void togglePause() override;
    void endWorkout() override;
    void resetWorkout() override;
    void clearWorkoutConfiguration() override;
    void refreshWorkoutWeather() override;
    void showActivitiesTab() override;

    // Selecting and running a workout ---------------------------------------------------------------------
    const std::optional<health::WorkoutConfiguration>& selectedWorkout() const { return selectedWorkout_; }
    /// Asks for a workout: accepted unless a mirrored session is followed, the watch runs a workout or the last
    /// workout is still being saved; an accepted configuration is published and its session prepared.
    void setSelectedWorkout(const std::optional<health::WorkoutConfiguration>& configuration);
    void selectWorkout(health::WorkoutActivityType activityType, health::WorkoutSessionLocationType locationType);
    void pauseWorkout();
    void resumeWorkout();
    /// Asks the health store for the workout permissions (and the others handed to the constructor); `done` runs
    /// on the GUI thread, also when it failed.
    void requestHealthAuthorization(std::function<void()> done = {});
    /// The types a live workout writes and reads, which `requestHealthAuthorization` always asks for.
    static health::TypeSet sharedTypes();
    static health::TypeSet readTypes();
    /// The samples a live builder collects for `configuration`.
    static std::shared_ptr<health::LiveWorkoutDataSource>
    makeDataSource(const health::WorkoutConfiguration& configuration);
    /// Writes the number of one collected statistic into the metrics.
    void updateMetrics(const std::optional<health::Statistics>& statistics);

    bool isLiveActivityActive() const { return isLiveActivityActive_; }
    void setIsLiveActivityActive(bool active);
    QString workoutTitle() const;
    QString workoutSymbol() const;

    // Recovery --------------------------------------------------------------------------------------------
    /// Adopts a session that was running when the app ended. Only while no workout is in progress.
    void recoverWorkout(const std::shared_ptr<health::WorkoutSession>& session);
    /// Asks the session service for such a session and, while the state is still "not started", adopts it.
    void recoverActiveWorkoutSession();

    // Mirroring -------------------------------------------------------------------------------------------
    /// Installs the handler that hands each session the watch mirrors to `attachMirroredSession`.
    void registerMirroringStartHandler();
    void attachMirroredSession(const std::shared_ptr<health::WorkoutSession>& session);
    void detachMirroredSession();
    /// Decodes one delivery of the mirrored session on the caller's thread and applies it on the GUI thread.
    void handleRemoteWorkoutData(const std::vector<QByteArray>& items);
    /// Applies decoded messages, only while mirrored: metrics replace the record, route batches append.
    void applyMirrorMessages(const QList<WorkoutMirrorMessage>& messages);

    // Route -----------------------------------------------------------------------------------------------
    bool supportsRoute() const;
    bool isOutdoorRoute() const;
    /// The fastest a fix of this workout's route may be (its kind's plausible speed).
    double routeMaximumSpeed() const;
    bool isCollectingRoute() const { return isCollectingRoute_; }
    bool isFinishingRoute() const { return isFinishingRoute_; }
    bool hasRestoredPersistedLocations() const { return hasRestoredPersistedLocations_; }
    const std::optional<health::Location>& lastIndoorLocation() const { return lastIndoorLocation_; }
    bool hasRouteBuilder() const { return routeBuilder_ != nullptr; }
    /// One batch from the location manager's workout consumer.
    void handleRouteLocations(const QList<location::Location>& batch);
    /// Puts the persisted points into the route builder of an adopted workout, once.
    void restorePersistedRoute();
    WorkoutRouteStore& routeStore() { return routeStore_; }
    /// Tries again to attach the kept routes the health store would not take to their workouts; each one saved
    /// is forgotten, the others stay kept. Runs by itself after a route was saved; the composition root calls it
    /// at launch.
    void saveKeptRoutes();
    /// The text of `routeNotSaved`.
    static QString routeNotSavedMessage();
    /// How many refused points wait in memory for the store: an hour of one fix a second. They are copies (the
    /// route file and `routeLocations` hold every point), so waiting longer would only cost memory; beyond it the
    /// route is kept whole at the end and saved once the store takes it.
    static constexpr size_t maximumQueuedRoutePoints = 3600;
    /// How many points wait for the route builder.
    size_t queuedRoutePointCount() const { return queuedRoutePoints_.size(); }

    // An end that could not be saved -----------------------------------------------------------------------
    /// True from an end the health store could not record (the stop itself, the end of collection or the
    /// finished workout) until it is saved: the end time the person chose is kept, and the end is tried again
    /// every `saveRetryInterval` and at `retryUnsavedEnd`.
    bool isEndUnsaved() const { return endUnsaved_; }
    /// The end time of the workout being ended, as the person chose it; none before an end.
    const std::optional<QDateTime>& requestedEnd() const { return requestedEnd_; }
    /// Tries the unsaved end again now (nothing without one).
    void retryUnsavedEnd();
    static constexpr std::chrono::seconds saveRetryInterval{15};
    /// The text of `workoutNotSaved`.
    static QString workoutNotSavedMessage();

    // A pause or resume that could not be recorded -------------------------------------------------------------
    /// True from a pause or resume asked of the session until the session reports it or refuses it.
    bool isControlPending() const { return requestedControl_.has_value(); }
    /// True while a pause or resume the session refused (the device is full) waits for a retry: the workout goes
    /// on as stored, and the control is tried again every `saveRetryInterval` until it is recorded, the person
    /// asks for another control or the workout ends.
    bool isControlUnsaved() const { return unsavedControl_.has_value(); }
    /// The texts of `controlNotSaved`.
    static QString pauseNotSavedMessage();
    static QString resumeNotSavedMessage();

    // Inside state, for the screens' tests and the shell ---------------------------------------------------
    bool hasSession() const { return session_ != nullptr; }
    bool hasBuilder() const { return builder_ != nullptr; }
    bool isTimerRunning() const;
    const std::optional<health::Workout>& workout() const { return workout_; }

Q_SIGNALS:
    void isLiveActivityActiveChanged();
    /// A finished workout was saved, but the health store did not take its route: the route's points are kept
    /// (`saveKeptRoutes`), and `message` tells the person so. Once a workout.
    void routeNotSaved(const QString& message);
    /// The workout's end could not be saved yet (`isEndUnsaved`); `message` tells the person so. Once a workout.
    void workoutNotSaved(const QString& message);
    /// A pause or resume the person asked for could not be recorded; `message` tells them so. Once a press: the
    /// retries that fail again say nothing.
    void controlNotSaved(const QString& message);
    /// A finished workout was saved as `workout`, just before it is opened.
    void workoutRecorded(const vexlo::WorkoutData& workout);

private:
    class Delegate;
    friend class Delegate;

    enum class Control { pause, resume };
    struct ControlRequest
    {
        Control control;
        bool retry = false;
    };
    void requestControl(ControlRequest request);
    void controlRefused();
    void controlRecorded(health::WorkoutSessionState toState);
    void retryUnsavedControl();
    void setUnsavedControl(std::optional<Control> control);
    void forgetControls();

    void setState(health::WorkoutSessionState state);
    void setConfiguration(const std::optional<health::WorkoutConfiguration>& configuration);
    void setMetrics(const MetricsModel& metrics);
    void setMirrored(bool mirrored);
    void setMirroredRoute(QList<health::Location> route);
    void prepareWorkout();
    void continueStart(const std::shared_ptr<health::WorkoutSession>& session);
    void startLiveActivity();
    void startTimer();
    void stopTimer();
    void tick();
    void sendPhoneWorkoutActive(bool active);
    bool watchWorkoutActive() const;
    /// What every end does at once: the configuration goes, the timer, the route and the watch's flag stop.
    void leaveRunningWorkout();
    /// The running session reported a stop nobody asked for here (the watch's End).
    void sessionStoppedElsewhere(const QDateTime& date);

    void sessionDidChangeState(health::WorkoutSession* session, health::WorkoutSessionState toState,
                               const QDateTime& date);
    void builderDidCollectData(health::LiveWorkoutBuilder* builder, const std::vector<health::ObjectType>& types);
    void handleSessionStateChange(const SessionStateChange& change, std::function<void()> done);
    void sessionDidFail(health::WorkoutSession* session);
    /// Keeps the end for a retry and tells the person, once a workout.
    void endNotSaved();
    void endWithWorkout(const std::shared_ptr<health::LiveWorkoutBuilder>& builder,
                        const std::shared_ptr<health::WorkoutSession>& session, std::optional<health::Workout> workout,
                        std::function<void()> done);
    void saveFinishedWorkout(const std::shared_ptr<health::LiveWorkoutBuilder>& builder, const health::Workout& workout,
                             std::function<void()> done);

    std::optional<health::WorkoutConfiguration> routeConfiguration() const;
    void setUpRouteBuilder();
    void startRouteUpdates();
    void stopRouteUpdates();
    void persistRouteLocations(const QList<health::Location>& locations);
    void clearPersistedRoute();
    void finishRoute(const health::Workout& workout, const std::function<void()>& done);
    void finishRouteNow(const std::shared_ptr<health::WorkoutRouteBuilder>& builder, const health::Workout& workout,
                        std::function<void()> done);
    /// Hands live points to the route builder behind the ones it refused before, one insertion at a time.
    void queueRoutePoints(const std::vector<health::Location>& points);
    void sendQueuedRoutePoints();
    /// A new route builder starts with nothing waiting.
    void forgetQueuedRoutePoints();
    void insertRouteData(const std::shared_ptr<health::WorkoutRouteBuilder>& builder,
                         std::vector<health::Location> locations, std::function<void(bool)> completion);
    void setRouteLocations(QList<WorkoutSessionLocation> locations);
    void restoreLoadedRoute(const std::shared_ptr<health::WorkoutRouteBuilder>& builder,
                            const QList<WorkoutSessionLocation>& points);
    void saveLoadedKeptRoutes(const QList<WorkoutRouteStore::KeptRoute>& routes);

    /// Runs `work` on the GUI thread while this controller lives.
    void post(std::function<void()> work) const;

    health::WorkoutSessionService& sessions_;
    health::HealthStore* healthStore_;
    const health::AccessRequest healthAccess_;
    LocationManager& location_;
    LiveWorkoutServices services_;
    std::shared_ptr<Delegate> delegate_;

    health::WorkoutSessionState animatedState_ = health::WorkoutSessionState::notStarted;
    health::WorkoutSessionState state_ = health::WorkoutSessionState::notStarted;
    std::optional<health::WorkoutConfiguration> configuration_;
    std::optional<health::WorkoutConfiguration> selectedWorkout_;
    std::shared_ptr<health::WorkoutSession> session_;
    std::shared_ptr<health::LiveWorkoutBuilder> builder_;
    bool isLiveActivityActive_ = false;
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<health::WorkoutRouteBuilder> routeBuilder_;
    bool isCollectingRoute_ = false;
    bool isFinishingRoute_ = false;
    bool hasRestoredPersistedLocations_ = false;
    bool isRestoringRoute_ = false;
    std::optional<health::Location> lastIndoorLocation_;
    bool isMirrored_ = false;
    QList<health::Location> mirroredRoute_;
    MetricsModel metrics_;
    std::optional<health::Workout> workout_;
    std::optional<QDateTime> requestedEnd_;
    /// The session reported the stop: what is left of the end is the builder's part.
    std::optional<SessionStateChange> reportedStop_;
    bool endUnsaved_ = false;
    bool toldEndUnsaved_ = false;
    std::unique_ptr<Timer> saveRetry_;

    /// The pause or resume asked of the session whose report has not come.
    std::optional<ControlRequest> requestedControl_;
    std::optional<Control> unsavedControl_;
    std::unique_ptr<Timer> controlRetry_;

    SessionStateStream stream_;
    WorkoutRouteStore routeStore_;
    QList<WorkoutSessionLocation> routeLocations_;
    /// Route insertions handed to the builder whose answer has not come back; the route is finished only once
    /// none is left, so no batch still on its way is lost from the saved route.
    int insertsInFlight_ = 0;
    std::function<void()> afterInserts_;
    /// Live points not in the route builder yet, oldest first: those it refused (the store could not write them)
    /// and those that came while an insertion was on its way. They go again with the next batch and before the
    /// route is finished, so the route keeps its order and no point twice.
    std::vector<health::Location> queuedRoutePoints_;
    bool isInsertingQueuedPoints_ = false;
    /// More points were refused than `maximumQueuedRoutePoints`: the builder's route has a gap, so the route is
    /// kept whole from `routeLocations_` at the end, as a route the store refuses is, instead of finished.
    bool routeQueueOverflowed_ = false;
    /// Accepted points of batches that came while the persisted route was read back.
    std::vector<health::Location> heldWhileRestoring_;
    /// Kept routes whose retry has not answered yet.
    int keptRoutesInFlight_ = 0;
};

} // namespace vexlo
