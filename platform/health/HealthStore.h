#pragma once
// The health store: the device's store of steps, distances, energy, heart rate and workouts that the app reads,
// observes and (for its own workouts) writes. On a phone the platform keeps it; here it is one SQLite file,
// `<data directory>/platform/health.sqlite3`, filled by the simulated device (SimulatedDevice.h) and by the app.

#include "platform/core/SerialQueue.h"
#include "platform/health/HealthQueries.h"
#include "platform/health/HealthTypes.h"

#include <functional>
#include <memory>

namespace vexlo::health {

/// Who the store asks for access: the platform's health access sheet in the app.
class AccessPrompt
{
public:
    virtual ~AccessPrompt() = default;
    /// Shows `request` and, once the person taps Allow (true) or Don't Allow (false), calls `answer` once, from
    /// any thread (also before `ask` returns). Called on the store's queue.
    virtual void ask(const AccessRequest& request, std::function<void(bool allowed)> answer) = 0;
};

/// No one to ask, in a process without a sheet (tools, tests of the store): the simulated user taps Allow at once.
class NoAccessPrompt final : public AccessPrompt
{
public:
    void ask(const AccessRequest& /*request*/, std::function<void(bool allowed)> answer) override { answer(true); }
};

/// A connection to the health store.
///
/// Threads: every operation may be called from any thread and returns at once. The work runs on the store's own
/// serial queue (`queue()`), and every handler and completion is called there, exactly once per call (repeatedly
/// only for the live queries that say so), also when the operation fails: then with the absent results the
/// platform gives (no statistics, no list, false) and an error. Callers hop to the main thread themselves.
///
/// Authorization: a query of a type the user has not allowed to read fails with `authorizationDenied` or
/// `authorizationNotDetermined`; writing or deleting needs the share permission of the type.
class HealthStore
{
public:
    using Completion = std::function<void(bool success, std::optional<HealthError>)>;
    using RequestStatusCompletion = std::function<void(AuthorizationRequestStatus, std::optional<HealthError>)>;
    using ZoneConfigurationCompletion =
        std::function<void(std::optional<WorkoutZoneConfiguration>, std::optional<HealthError>)>;

    virtual ~HealthStore() = default;

    /// A store on `path` (the composition root's on `defaultPath()`, tests' and tools' on files of their own; the
    /// file and its directory are created when missing) that asks for access through `prompt`, which outlives it.
    /// A file that cannot be opened gives a store whose every operation fails with `databaseInaccessible`.
    static std::unique_ptr<HealthStore> open(const QString& path, AccessPrompt& prompt);
    /// A store that asks no one (`NoAccessPrompt`).
    static std::unique_ptr<HealthStore> open(const QString& path);

    /// `<data directory>/platform/health.sqlite3`.
    static QString defaultPath();

    /// True on a device with a health store (always here, unless a test says otherwise). Without it every
    /// operation fails with `healthDataUnavailable`.
    static bool isHealthDataAvailable();
    static void setHealthDataAvailableForTesting(std::optional<bool> available);

    /// The earliest date a sample may have (2000-01-01 UTC): the store refuses older samples, so a query "from the
    /// distant past" should start here; collections never report intervals before it.
    static QDateTime earliestPermittedSampleDate();

    /// The queue on which the store works and calls back.
    virtual SerialQueue& queue() = 0;

    /// Closes the store at quit: queued work finishes, then its connections close (SQLite checkpoints the file and
    /// removes its write-ahead log once no other connection remains). Later operations fail with
    /// `databaseInaccessible`. Call it after the serial queues are stopped (SerialQueue::stopAll) and after the
    /// workout session service over it is closed.
    virtual void close() = 0;

    // Authorization -----------------------------------------------------------------------------------------

    /// Whether the app may write `type`. Synchronous; reads the stored answer.
    virtual AuthorizationStatus authorizationStatus(ObjectType type) const = 0;

    /// `unnecessary` when the user has answered for every type of both sets, `shouldRequest` otherwise.
    virtual void getRequestStatusForAuthorization(const TypeSet& share, const TypeSet& read,
                                                  RequestStatusCompletion completion) = 0;

    /// Asks the user for the types not answered yet, through the store's access prompt, one request at a time: a
    /// request made while the sheet is up waits, and then asks only for what is still unanswered. Allow
    /// stores those types as authorized and gives true; Don't Allow stores them as denied and gives false with
    /// `authorizationDenied`, so the app shows its refused state. Types answered before keep their answer, and a
    /// request with nothing left to ask gives true without a sheet. When the simulated device is set to deny
    /// (`--deny-health-access`, `setDeniesAuthorizationRequests`) the answer is Don't Allow without a sheet. A request
    /// still waiting when the store closes fails with `authorizationNotDetermined`, and nothing is stored for it.
    virtual void requestAuthorization(const TypeSet& share, const TypeSet& read, Completion completion) = 0;

    /// How this process's simulated user answers authorization requests (not stored).
    static void setDeniesAuthorizationRequests(bool deny);
    static bool deniesAuthorizationRequests();

    // Queries -----------------------------------------------------------------------------------------------

    /// Runs a query (see HealthQueries.h for what each answers). A query object runs once at a time; executing
    /// a query that is already running does nothing.
    virtual void execute(const std::shared_ptr<Query>& query) = 0;

    /// Stops a live query (observer, anchored or collection with an update handler): none of its handlers is
    /// called after `stop` returns on the store's queue.
    virtual void stop(const std::shared_ptr<Query>& query) = 0;

    /// Keeps waking observers of `type` (stored per type). Here the app is never suspended, so it only records
    /// the wish; observers fire while the app runs in any case.
    virtual void enableBackgroundDelivery(ObjectType type, UpdateFrequency frequency, Completion completion) = 0;
    virtual void disableBackgroundDelivery(ObjectType type, Completion completion) = 0;

    // Writing -----------------------------------------------------------------------------------------------

    /// Saves samples as this app (`Source::defaultSource()` unless a source is set). Needs the share permission
    /// of every sample's type; all or nothing.
    virtual void save(std::vector<Sample> samples, Completion completion) = 0;

    /// Saves a route with its locations (in recorded order), attached to `route.workoutUuid` when set.
    virtual void saveRoute(WorkoutRoute route, std::vector<Location> locations, Completion completion) = 0;

    /// Deletes one object (of any source, given the share permission of its type). Deleting a workout also
    /// deletes the routes attached to it; its other samples stay. Every deletion is reported to anchored queries.
    /// Deleting an object that is not there fails with `invalidArgument`.
    virtual void deleteObject(ObjectType type, const QUuid& uuid, Completion completion) = 0;

    /// Relates an effort score sample (of the `workoutEffortScore` type) to a workout as a rating of the whole
    /// workout, or takes that relation away; afterwards `Predicate::fromWorkout` does (or no longer does) select
    /// it. Needs the share permission of the effort type; a sample or workout that is not there fails with
    /// `invalidArgument`. Stores without relations fail every call with `invalidArgument`.
    virtual void relateWorkoutEffortSample(const QUuid& /*sample*/, const QUuid& /*workout*/, Completion completion)
    {
        unsupportedRelation(std::move(completion));
    }
    virtual void unrelateWorkoutEffortSample(const QUuid& /*sample*/, const QUuid& /*workout*/, Completion completion)
    {
        unsupportedRelation(std::move(completion));
    }

    // Preferences -------------------------------------------------------------------------------------------

    /// The person's preferred zones of a quantity type (heart rate); none when they have set up none.
    virtual void preferredWorkoutZoneConfiguration(QuantityType type, ZoneConfigurationCompletion completion) = 0;

private:
    void unsupportedRelation(Completion completion)
    {
        queue().async([completion = std::move(completion)] {
            if (completion)
                completion(false, HealthError{HealthError::Code::invalidArgument,
                                              QStringLiteral("this store keeps no effort relations")});
        });
    }
};

} // namespace vexlo::health
