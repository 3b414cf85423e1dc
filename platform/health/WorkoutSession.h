#pragma once
// Live workouts in the health store: a workout session (the platform keeps it running even when the app ends),
// its live builder that collects the session's samples into a workout, the route builder that attaches a track
// to the finished workout, the recovery of a session that was running when the app ended, and sessions that a
// paired watch mirrors to the phone.
//
// Threads: every operation may be called from any thread and returns at once. Delegate reports and completions
// come on the session service's own serial queue, never on the caller's thread: owners hop to the GUI thread
// themselves. A delegate is held weakly, so an owner that is gone is simply not told.

#include "platform/core/SerialQueue.h"
#include "platform/health/HealthTypes.h"

#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexlo::health {

class HealthStore;

/// The platform's session state numbers.
enum class WorkoutSessionState : int { notStarted = 1, running = 2, ended = 3, paused = 4, prepared = 5, stopped = 6 };

class WorkoutSession;
class LiveWorkoutBuilder;

class WorkoutSessionDelegate
{
public:
    virtual ~WorkoutSessionDelegate() = default;
    virtual void workoutSessionDidChangeState(WorkoutSession& session, WorkoutSessionState toState,
                                              WorkoutSessionState fromState, const QDateTime& date) = 0;
    virtual void workoutSessionDidFail(WorkoutSession& session, const HealthError& error) = 0;
    /// One delivery of data items that the watch's side of a mirrored session sent (each item one message).
    virtual void workoutSessionDidReceiveDataFromRemote(WorkoutSession& session,
                                                        const std::vector<QByteArray>& data) = 0;
};

class LiveWorkoutBuilderDelegate
{
public:
    virtual ~LiveWorkoutBuilderDelegate() = default;
    /// New samples of these types were added to the builder (in the order the builder lists them).
    virtual void workoutBuilderDidCollectData(LiveWorkoutBuilder& builder, const std::vector<ObjectType>& types) = 0;
    /// An event (pause, resume, ...) was added to the builder.
    virtual void workoutBuilderDidCollectEvent(LiveWorkoutBuilder& builder) = 0;
};

/// Which sample types a live builder collects while its session runs.
class LiveWorkoutDataSource
{
public:
    explicit LiveWorkoutDataSource(const WorkoutConfiguration& configuration) : configuration_(configuration) {}
    const WorkoutConfiguration& configuration() const { return configuration_; }
    /// Collects `type` from now on (the simulated device's samples of that type during the session).
    void enableCollection(QuantityType type)
    {
        if (std::find(types_.begin(), types_.end(), type) == types_.end())
            types_.push_back(type);
    }
    void disableCollection(QuantityType type) { std::erase(types_, type); }
    /// The types collected, in the order they were enabled. A builder with a data source also collects active
    /// and basal energy and heart rate, as the platform's data source does for every workout (`collectedTypes`).
    const std::vector<QuantityType>& typesToCollect() const { return types_; }

private:
    WorkoutConfiguration configuration_;
    std::vector<QuantityType> types_;
};

/// What a builder with this data source collects: its types in their order, then active energy, basal energy and
/// heart rate when they are not among them.
inline std::vector<QuantityType> collectedTypes(const LiveWorkoutDataSource& dataSource)
{
    std::vector<QuantityType> types = dataSource.typesToCollect();
    for (QuantityType type :
         {QuantityType::activeEnergyBurned, QuantityType::basalEnergyBurned, QuantityType::heartRate}) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    return types;
}

/// Collects the samples of a session into a workout. Its statistics and elapsed time are safe to read from any
/// thread.
class LiveWorkoutBuilder
{
public:
    using Completion = std::function<void(bool success, std::optional<HealthError>)>;
    using WorkoutCompletion = std::function<void(std::optional<Workout>, std::optional<HealthError>)>;

    virtual ~LiveWorkoutBuilder() = default;
    virtual void setDelegate(std::weak_ptr<LiveWorkoutBuilderDelegate> delegate) = 0;
    virtual void setDataSource(std::shared_ptr<LiveWorkoutDataSource> dataSource) = 0;
    virtual std::shared_ptr<LiveWorkoutDataSource> dataSource() const = 0;

    virtual void beginCollection(const QDateTime& startDate, Completion completion) = 0;
    virtual void endCollection(const QDateTime& endDate, Completion completion) = 0;
    /// Saves the workout of the collected samples and events (this app as its source, the local device) and
    /// gives it; after this the builder collects nothing more.
    virtual void finishWorkout(WorkoutCompletion completion) = 0;

    /// Seconds of activity so far: from the start of collection to now (or its end), less the paused intervals.
    virtual double elapsedTime() const = 0;
    /// When collection began; none before.
    virtual std::optional<QDateTime> startDate() const = 0;
    /// The statistics of one collected type so far (sum for cumulative types; most recent, average, minimum and
    /// maximum for discrete ones); none for a type nothing was collected of.
    virtual std::optional<Statistics> statistics(QuantityType type) const = 0;
};

/// One workout session. A local session is created by the app; a mirrored one is handed to the mirroring start
/// handler when the watch starts a workout, and has no builder.
class WorkoutSession
{
public:
    virtual ~WorkoutSession() = default;
    virtual QUuid identifier() const = 0;
    virtual WorkoutConfiguration configuration() const = 0;
    virtual WorkoutSessionState state() const = 0;
    virtual bool isMirrored() const = 0;
    /// The builder of a local session (the same object on every call); none for a mirrored one.
    virtual std::shared_ptr<LiveWorkoutBuilder> associatedWorkoutBuilder() = 0;
    virtual void setDelegate(std::weak_ptr<WorkoutSessionDelegate> delegate) = 0;

    // Each reports the state it leads to through the delegate; a call the state does not allow does nothing.
    virtual void prepare() = 0;                            ///< not started -> prepared
    virtual void startActivity(const QDateTime& date) = 0; ///< not started or prepared -> running
    virtual void pause() = 0;                              ///< running -> paused
    virtual void resume() = 0;                             ///< paused -> running
    virtual void stopActivity(const QDateTime& date) = 0;  ///< running or paused -> stopped
    virtual void end() = 0;                                ///< any but ended -> ended
};

/// Records a workout's track and attaches it to the finished workout.
class WorkoutRouteBuilder
{
public:
    using Completion = std::function<void(bool success, std::optional<HealthError>)>;
    using RouteCompletion = std::function<void(std::optional<WorkoutRoute>, std::optional<HealthError>)>;

    virtual ~WorkoutRouteBuilder() = default;
    /// Adds locations in the order given. Kept by the store, so that a builder recreated after a crash can be
    /// filled again by its owner.
    virtual void insertRouteData(std::vector<Location> locations, Completion completion) = 0;
    /// Saves the route of every inserted location attached to `workout`; after this the builder takes nothing.
    virtual void finishRoute(const Workout& workout, const Metadata& metadata, RouteCompletion completion) = 0;
};

/// Sessions of one health store.
class WorkoutSessionService
{
public:
    using SessionCompletion = std::function<void(std::shared_ptr<WorkoutSession>, std::optional<HealthError>)>;
    using MirroringStartHandler = std::function<void(std::shared_ptr<WorkoutSession>)>;

    virtual ~WorkoutSessionService() = default;

    /// A service over `store`, whose file is `path` (the composition root's over its store, tests' and tools';
    /// `store` must outlive it).
    static std::unique_ptr<WorkoutSessionService> open(HealthStore& store, const QString& path);
    /// A service over a store of its own on `path`.
    static std::unique_ptr<WorkoutSessionService> open(const QString& path);

    virtual SerialQueue& queue() = 0;

    /// Closes the service at quit, before its store: queued work finishes, its timer stops and its connection to
    /// the store's file closes. Later operations fail with `databaseInaccessible`.
    virtual void close() = 0;

    /// A new local session in the not-started state, or none with the reason (no health data, not authorized to
    /// share workouts, another local session still active).
    virtual std::shared_ptr<WorkoutSession> makeSession(const WorkoutConfiguration& configuration,
                                                        std::optional<HealthError>* error) = 0;
    virtual std::shared_ptr<WorkoutRouteBuilder> makeRouteBuilder(const std::optional<Device>& device) = 0;
    /// This phone, as the device of the workouts it records.
    virtual Device localDevice() const = 0;

    /// The local session that was running or paused when the process ended, with its builder restored (start,
    /// events and collected samples); none when there is none.
    virtual void recoverActiveWorkoutSession(SessionCompletion completion) = 0;

    /// Called with every session that a paired watch starts mirroring to the phone.
    virtual void setWorkoutSessionMirroringStartHandler(MirroringStartHandler handler) = 0;
};

} // namespace vexlo::health
