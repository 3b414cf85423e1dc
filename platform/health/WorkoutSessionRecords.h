#pragma once
// The stored form of workout sessions in the health store's file: the sessions with their state, the log of
// every state change, the data items a watch's side sent to a mirrored session, and the points a route builder
// was given. The file is the truth: the app's session service, the simulated device and `vexlo-device` each
// change it through these tables, and the service learns of another process's change from the change log.
// Synchronous over one connection (one owner thread). Private to platform/health.

#include "platform/health/HealthDatabase.h"
#include "platform/health/WorkoutSession.h"

#include <QSet>

#include <optional>
#include <vector>

namespace vexlo::health::sessions {

/// What a session is asked to do.
enum class Command { prepare, start, pause, resume, stop, end };

/// The state `command` leads to from `from`; none when `from` does not allow it.
std::optional<WorkoutSessionState> targetState(Command command, WorkoutSessionState from);

QString stateName(WorkoutSessionState state);

/// The kinds that `vexlo-device mirror start` takes, by name ("walking", "running", ...).
std::optional<WorkoutActivityType> activityTypeFromName(QStringView name);
QString activityTypeName(WorkoutActivityType type);
QStringList activityTypeNames();

struct SessionRecord
{
    QUuid uuid;
    bool mirrored = false;
    WorkoutConfiguration configuration;
    WorkoutSessionState state = WorkoutSessionState::notStarted;
    QUuid workoutUuid; ///< the workout its builder saves, and the link of the samples it collected
    std::optional<QDateTime> collectionStart;
    std::optional<QDateTime> collectionEnd;
    bool finished = false; ///< the builder saved its workout
};

struct TransitionRecord
{
    qint64 id = 0;
    QUuid session;
    WorkoutSessionState from = WorkoutSessionState::notStarted;
    WorkoutSessionState to = WorkoutSessionState::notStarted;
    QDateTime date;
};

struct MessageRecord
{
    qint64 id = 0;
    QUuid session;
    std::vector<QByteArray> items;
};

/// The session tables of one connection; creates them when the file has none yet. Every method throws
/// `SQLite::Exception` (or `std::runtime_error`) when the file cannot be read or written.
class SessionTables
{
public:
    explicit SessionTables(HealthDatabase& db);

    HealthDatabase& database() { return db_; }

    void insert(const SessionRecord& record);
    std::optional<SessionRecord> find(const QUuid& uuid);
    /// Sessions that are not ended, the newest first.
    std::vector<SessionRecord> unended(bool mirrored);

    /// Applies `command` in one transaction: the change it wrote, or none when the session's state does not
    /// allow it. Throws `std::runtime_error` when the session is not in the file.
    std::optional<TransitionRecord> apply(const QUuid& session, Command command, const QDateTime& date);
    /// The changes logged after `id`, in order.
    std::vector<TransitionRecord> transitionsAfter(qint64 id);
    std::vector<TransitionRecord> transitionsOf(const QUuid& session);
    qint64 lastTransitionId();

    void setCollectionStart(const QUuid& session, const QDateTime& date);
    void setCollectionEnd(const QUuid& session, const QDateTime& date);
    void setFinished(const QUuid& session);
    /// Takes the session's link off the samples it collected (a session ended without its workout).
    void unlinkSamples(const QUuid& workoutUuid);
    /// Writes the collected samples, linked to the workout the builder will save.
    bool writeSamples(const std::vector<QuantitySample>& samples, QString* error);
    /// The samples linked to a builder's workout, in start order.
    std::vector<QuantitySample> samplesOf(const QUuid& workoutUuid);

    void addMessage(const QUuid& session, const std::vector<QByteArray>& items);
    /// The waiting data items of the sessions, oldest first.
    std::vector<MessageRecord> messages();
    void deleteMessage(qint64 id);

    void appendRoutePoints(const QUuid& builder, const std::vector<Location>& locations);
    std::vector<Location> routePoints(const QUuid& builder);
    void deleteRoutePoints(const QUuid& builder);

    /// Forgets ended sessions (with their changes and data items) other than `keep`, and route points of
    /// builders other than `keepBuilders`.
    void purge(const QSet<QUuid>& keep, const QSet<QUuid>& keepBuilders);

private:
    HealthDatabase& db_;
};

/// The pause and resume events of a session's changes: a pause at each change into the paused state, a resume
/// at each change out of it into running.
std::vector<WorkoutEvent> pauseEvents(const std::vector<TransitionRecord>& transitions);

/// Seconds from `start` to `end` less the paused intervals of `events` (a pause without its resume lasts to
/// `end`).
double activeSeconds(const QDateTime& start, const QDateTime& end, const std::vector<WorkoutEvent>& events);

/// Statistics of one type over the samples of that type between `start` and `end`: the sum for a cumulative type,
/// most recent, average, minimum and maximum for a discrete one; none without samples of the type.
std::optional<Statistics> statisticsOf(QuantityType type, const std::vector<QuantitySample>& samples,
                                       const QDateTime& start, const QDateTime& end);

} // namespace vexlo::health::sessions

namespace vexlo::health::sessions {

/// The running local session as the simulated device sees it.
struct RunningWorkout
{
    QUuid session;
    WorkoutConfiguration configuration;
    WorkoutSessionState state = WorkoutSessionState::notStarted;
    /// The types its builder collects, in the builder's order.
    std::vector<QuantityType> types;
    QDateTime collectionStart;
    /// The latest change into running (the start, or the latest resume).
    QDateTime runningSince;
    /// The end of the latest sample it collected (also one collected before the process restarted); invalid
    /// before the first.
    QDateTime collectedUpTo;
    /// Seconds of activity so far.
    double elapsed = 0;
};

/// Where the simulated device hands a running session's live samples.
class LiveSampleTarget
{
public:
    virtual ~LiveSampleTarget() = default;
    virtual SerialQueue& queue() = 0;
    /// The local session whose builder collects now (running or paused, collection begun and not ended).
    virtual std::optional<RunningWorkout> runningWorkout() = 0;
    /// Adds samples to the session's builder (on `queue()` only): those of types it does not collect, or that
    /// come while it does not run, are dropped.
    virtual void collect(const QUuid& session, std::vector<QuantitySample> samples) = 0;
};

/// The service as a target of live samples; null for one that takes none.
LiveSampleTarget* liveSampleTarget(WorkoutSessionService& service);

} // namespace vexlo::health::sessions
