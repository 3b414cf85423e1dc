#pragma once
// The workout side of the data store: importing the health store's workouts into the workout database, storing a
// workout finished on the phone, looking a stored workout up in the health store (its route, distance and
// heart-rate samples, recording device, deletion), and the follow-up of a workout that has just ended.

#include "app/steps/DataStore.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "app/workouts/store/WorkoutStoreServices.h"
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

class DataStoreWorkouts : public QObject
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
    DataStoreWorkouts(DataStore& store, health::HealthStore& healthStore, WorkoutRepository& repository,
                      DefaultsSuite& settings, const DataStoreWorkoutServices& services, QObject* parent = nullptr);
    ~DataStoreWorkouts() override;

    /// The step store it was built with; none once that is gone.
    DataStore* dataStore() const { return store_; }
    /// The health store it imports from, which the workout screens' effort and zone calls read too.
    health::HealthStore& healthStore() const { return health_; }

    // Import -----------------------------------------------------------------------------------------------

    /// Imports every workout the health store received since the last import (also ones that arrive late, with
    /// an older date than the newest stored). Returns at once; `completion` runs once on the GUI thread with the
    /// newest imported workout by start, or none (nothing new, an import already running, a failed query).
    void fetchWorkouts(WorkoutCompletion completion = {});
    /// Whether an import runs now (read on the import queue).
    bool isWorkoutsFetchInProgress() const;
    WorkoutData makeWorkoutData(const health::Workout& workout, std::optional<double> temperature,
                                std::optional<double> humidity) const;
    /// Stores a workout recorded on the phone with the weather the person entered. On the caller's thread;
    /// heart-rate samples and effort follow later.
    WorkoutData saveFinishedWorkout(const health::Workout& workout, std::optional<double> temperature,
                                    std::optional<double> humidity);

    // Lookup, deletion, routes -----------------------------------------------------------------------------

    /// Completes on the health store's queue.
    void fetchHealthWorkout(const QUuid& id, WorkoutCompletion completion);
    /// Deletes the workout from the health store and then from the workout database, raising the store's
    /// `workoutDataVersion`; when the health store refuses or fails, nothing is deleted and the result says so.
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

    // New-workout follow-up --------------------------------------------------------------------------------

    /// Looks at the newest stored workout and, once per workout that has just ended, posts its completion
    /// notification and attaches a start location.
    void handleNewWorkout();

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
    void runFollowUp(const WorkoutData& workout);
    void attachVenue(const WorkoutData& workout);
    void syncEffortInTurn(const std::shared_ptr<std::vector<health::Workout>>& workouts, size_t index);
    void sendRecentWorkouts();
    std::optional<QString> loadAnchor() const;
    void storeAnchor(const QString& anchor) const;

    QPointer<DataStore> store_;
    health::HealthStore& health_;
    WorkoutRepository& repository_;
    DefaultsSuite& settings_;
    DataStoreWorkoutServices services_;
    std::unique_ptr<SerialQueue> fetchQueue_;
    bool isFetchInProgress_ = false; // on fetchQueue_
    std::shared_ptr<std::atomic<bool>> alive_;
    std::unique_ptr<Timer> importRetry_;
    bool toldNotStored_ = false;
};

} // namespace vexlo
