#pragma once
// The workout side of the data store: importing the health store's workouts into the workout database, storing a
// workout finished on the phone, looking a stored workout up in the health store (its route, distance and
// heart-rate samples, recording device, deletion). The follow-up of a workout that has just ended is
// NewWorkoutFollowUp's.

#include "app/steps/DataStoreServices.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "platform/health/HealthTypes.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

class DefaultsSuite;
class SerialQueue;
class Timer;
class WorkoutRepository;

namespace health {
class HealthStore;
}

/// How a deletion ended: `deleted` only when the workout is gone from the health store (or was not there) and from
/// the workout database; otherwise the stored workout is kept and `failureText` says why, for the alert.
struct WorkoutDeletionResult
{
    enum class Outcome { deleted, healthStoreRefused, healthStoreUnavailable, databaseFailed };
    Outcome outcome = Outcome::deleted;
    QString failureText;

    bool succeeded() const { return outcome == Outcome::deleted; }
};

/// What the workout side does it announces with its signals; the watch link, the widgets and the screens that list
/// workouts connect to them where they are composed. The step store asks it to migrate and import
/// (`StepStoreWorkouts`).
class DataStoreWorkouts : public QObject, public StepStoreWorkouts
{
    Q_OBJECT
public:
    using WorkoutCompletion = std::function<void(std::optional<health::Workout>)>;
    using LocationsCompletion = std::function<void(std::optional<std::vector<health::Location>>)>;
    using HeartRateCompletion = std::function<void(std::optional<QList<HeartRateSample>>)>;
    using DistanceCompletion = std::function<void(std::optional<QList<DistanceSample>>)>;

    /// The widget kind reloaded after an import.
    static QString workoutCalendarWidgetKind() { return QStringLiteral("WorkoutCalendarWidget"); }
    /// The defaults key under which the import keeps how far it has read the health store.
    static QString importAnchorKey() { return QStringLiteral("workoutImportAnchor"); }

    /// `settings` keeps the import's anchor (the app-group suite of the settings); it outlives the object.
    DataStoreWorkouts(health::HealthStore& healthStore, WorkoutRepository& repository, DefaultsSuite& settings,
                      QObject* parent = nullptr);
    ~DataStoreWorkouts() override;

    /// The health store it imports from, which the workout screens' effort and zone calls read too.
    health::HealthStore& healthStore() const { return health_; }

    // Import -----------------------------------------------------------------------------------------------

    /// Imports every workout the health store received since the last import (also ones that arrive late, with
    /// an older date than the newest stored). Returns at once; `completion` runs once on the GUI thread with the
    /// newest imported workout by start, or none (nothing new, an import already running, a failed query).
    void fetchWorkouts(WorkoutCompletion completion = {});
    /// Whether an import runs now (read on the import queue).
    bool isWorkoutsFetchInProgress() const;
    /// The workout database's one-time move out of the defaults suite.
    void migrateRepositoryIfNeeded() override;
    /// `fetchWorkouts` for the step store, which waits only for its end.
    void importWorkouts(Done done) override;
    WorkoutData makeWorkoutData(const health::Workout& workout, std::optional<double> temperature,
                                std::optional<double> humidity) const;
    /// Stores a workout recorded on the phone with the weather the person entered. On the caller's thread;
    /// heart-rate samples and effort follow later.
    WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                    std::optional<double> humidity);

    // Lookup, deletion, routes -----------------------------------------------------------------------------

    /// Completes on the health store's queue.
    void fetchHealthWorkout(const QUuid& id, WorkoutCompletion completion);
    /// Deletes the workout from the health store and then from the workout database, then announces
    /// `workoutDeleted`; when the health store refuses or fails, nothing is deleted and the result says so.
    /// `completion` runs on the GUI thread.
    void deleteWorkout(const WorkoutData& workout, std::function<void(WorkoutDeletionResult)> completion = {});
    void fetchRoute(const QUuid& workoutId, LocationsCompletion completion);
    void fetchRoute(const health::Workout& workout, const LocationsCompletion& completion);
    void fetchRouteInTimeRange(const health::Workout& workout, const LocationsCompletion& completion);
    void fetchRouteLocations(const health::WorkoutRoute& route, LocationsCompletion completion);
    static health::QuantityType distanceQuantityType(health::WorkoutActivityType activityType);
    void workoutDeviceName(const QUuid& id, std::function<void(std::optional<QString>)> completion);
    void recordingDevice(const QUuid& id, std::function<void(std::optional<WorkoutRecordingDevice>)> completion);

    // Samples ----------------------------------------------------------------------------------------------

    /// From the record, then the workout database, then the health store (whose answer is written back).
    void heartRateSamples(const WorkoutData& workout, HeartRateCompletion completion);
    void queryHeartRateSamples(const health::Workout& workout, HeartRateCompletion completion);
    void distanceSamples(const WorkoutData& workout, DistanceCompletion completion);
    /// The highest stored maximum heart rate, or 190.
    double maxHeartRateForZones() const;

    /// How soon an import the workout database refused (a full disk) is tried again, while the app runs, until
    /// every workout is in.
    static constexpr std::chrono::seconds importRetryInterval{30};
    /// True while an import the workout database refused waits for its retry.
    bool isImportRetryPending() const;
    /// The text of `workoutsNotStored`.
    static QString workoutsNotStoredMessage();

Q_SIGNALS:
    /// An import stored workouts (on the GUI thread).
    void workoutsImported(int count);
    /// The newest five stored workouts, newest first, after an import stored some or a finished workout was stored
    /// (for the watch).
    void recentWorkoutsChanged(const QList<WorkoutData>& recent);
    /// The widget timelines of `kind` are out of date (after an import stored workouts).
    void widgetTimelinesOutdated(const QString& kind);
    /// A workout is gone from the health store and the workout database (on the GUI thread, before the deletion's
    /// completion runs).
    void workoutDeleted(const QUuid& id);
    /// The workout database refused the imported workouts; they are tried again every `importRetryInterval`.
    /// `message` tells the person so, once until an import is stored again.
    void workoutsNotStored(const QString& message);

private:
    struct ImportState;
    /// Reads the locations of the first route `predicate` finds; `noRoute` runs when it finds none.
    void fetchFirstRoute(const health::Predicate& predicate, LocationsCompletion completion,
                         std::function<void()> noRoute);
    void finishImport(const std::shared_ptr<ImportState>& state);
    /// On the GUI thread after each import: a refused one is retried and told once.
    void importRefused(bool refused);
    void syncEffortInTurn(const std::shared_ptr<std::vector<health::Workout>>& workouts, size_t index);
    void sendRecentWorkouts();
    std::optional<QString> loadAnchor() const;
    void storeAnchor(const QString& anchor) const;

    health::HealthStore& health_;
    WorkoutRepository& repository_;
    DefaultsSuite& settings_;
    std::unique_ptr<SerialQueue> fetchQueue_;
    bool isFetchInProgress_ = false; // on fetchQueue_
    std::shared_ptr<std::atomic<bool>> alive_;
    std::unique_ptr<Timer> importRetry_;
    bool toldNotStored_ = false;
};

} // namespace vexlo
