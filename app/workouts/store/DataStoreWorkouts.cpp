/*
 * Moves workouts from the health store into the workout database, and looks a stored workout up
 * again by id when its route, recording device or distance samples are wanted. An import goes from
 * a block on a serial queue through the query's callback to the GUI thread, where its signals are
 * sent; a workout finished on the phone is written directly and its heart-rate samples are filled
 * in afterwards. Lookups are chains of callbacks that end in one completion with a value or none.
 * Query callbacks can outlive the object, so they share the `alive_` flag and test it before they
 * reach for members. The import-in-progress flag belongs to the import queue, the retry state to
 * the GUI thread.
 */
#include "app/workouts/store/DataStoreWorkouts.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/health/HealthStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vexlo {

namespace {

using health::HealthError;
using health::ObjectType;
using health::Predicate;
using health::QuantitySample;
using health::QuantityType;
using health::SampleQuery;
using health::Unit;
using health::Workout;
using health::WorkoutActivityType;

constexpr auto logTag = u"DataStore";

/// A finite value, or none: numbers of another program's making never reach the screens as NaN.
std::optional<double> finite(std::optional<double> value)
{
    // The presence test comes first because `*value` may not be read from an empty optional.
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

// None stands for three cases alike: no quantity, a quantity of another dimension, and a number
// that is not finite. Compatibility is tested before the conversion, so `doubleValue` is asked
// only for units the quantity can be expressed in.
std::optional<double> quantityIn(const std::optional<health::Quantity>& quantity, const Unit& unit)
{
    if (!quantity || !quantity->isCompatible(unit))
        return std::nullopt;
    return finite(quantity->doubleValue(unit));
}

std::optional<double> metadataQuantity(const health::Metadata& metadata, const char* key, const Unit& unit)
{
    return quantityIn(metadata.quantity(QLatin1String(key)), unit);
}

/// The distance type whose sum is a workout's total distance.
QuantityType totalDistanceType(WorkoutActivityType activityType)
{
    // The switch works on the raw number of the activity type, so a type not listed here counts as
    // walking or running. If the workout carries no statistics for the type returned,
    // `makeWorkoutData` records a distance of 0.
    switch (int(activityType)) {
    case 13:
        return QuantityType::distanceCycling;
    case 46:
        return QuantityType::distanceSwimming;
    case 60:
    case 61:
    case 67:
        return QuantityType::distanceDownhillSnowSports;
    default:
        return QuantityType::distanceWalkingRunning;
    }
}

// The text serves both the alert, through `WorkoutDeletionResult::failureText`, and the log line
// in `deleteWorkout`; it is empty for a deletion that succeeded.
QString deletionText(WorkoutDeletionResult::Outcome outcome)
{
    switch (outcome) {
    case WorkoutDeletionResult::Outcome::deleted:
        return {};
    case WorkoutDeletionResult::Outcome::healthStoreRefused:
        //: Alert text when the health store did not let the app delete a workout
        return QCoreApplication::translate("DataStoreWorkouts",
                                           "Vexlo's health store didn't allow Vexlo to delete this workout, so it "
                                           "was kept. Allow Vexlo to write workouts to it, then try again.");
    case WorkoutDeletionResult::Outcome::healthStoreUnavailable:
        //: Alert text when the health store could not be asked to delete a workout
        return QCoreApplication::translate("DataStoreWorkouts",
                                           "Vexlo's health store couldn't be reached, so the workout was kept. "
                                           "Please try again.");
    case WorkoutDeletionResult::Outcome::databaseFailed:
        //: Alert text when the workout could not be removed from the app's own records
        return QCoreApplication::translate("DataStoreWorkouts",
                                           "The workout couldn't be removed from Vexlo. Please try again.");
    }
    // The switch has no default, so a compiler that checks enum switches can point out an outcome
    // added without a text. This return covers a value outside the enum.
    return {};
}

} // namespace

// What one import carries from step to step. The closures of that import share it, and its fields
// are filled before `finishImport` hands it to the GUI thread, so they are not written and read at
// the same time. A failed or refused import leaves `newest` empty and `imported` at 0.
struct DataStoreWorkouts::ImportState
{
    // May be empty, as it is for the retry timer's imports; it is tested before each call.
    WorkoutCompletion completion;
    std::optional<health::Workout> newest;
    int imported = 0;
    // Read from the database after the batch, so it can hold workouts that this import did not
    // bring.
    QList<WorkoutData> recent;
    /// The workout database refused the batch: the anchor stayed, and the import is tried again.
    bool refused = false;
};

// Creation ---------------------------------------------------------------------------------------------------

DataStoreWorkouts::DataStoreWorkouts(health::HealthStore& healthStore, WorkoutRepository& repository,
                                     DefaultsSuite& settings, QObject* parent)
    : QObject(parent), health_(healthStore), repository_(repository), settings_(settings),
      fetchQueue_(std::make_unique<SerialQueue>(QStringLiteral("com.vexlo.workoutsFetch"))),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      importRetry_(std::make_unique<Timer>(this, [this] { fetchWorkouts(); }))
{
}

// The order matters: clearing the flag first makes queued blocks that start later return early,
// and the empty `sync` then waits for a block that had already seen it set. The other way round, a
// block could start after the wait and go on using members that are being destroyed.
DataStoreWorkouts::~DataStoreWorkouts()
{
    alive_->store(false);
    fetchQueue_->sync([] {});
}

// Import -----------------------------------------------------------------------------------------------------

std::optional<QString> DataStoreWorkouts::loadAnchor() const
{
    // Only a stored string counts as an anchor. Without the type test, `toString` would turn a
    // missing value into an empty text and a number into its digits, and either would be handed on
    // as an anchor.
    const QVariant stored = settings_.value(importAnchorKey());
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

// Call this only once the workouts up to `anchor` are in the database, because the next import
// starts reading after it.
void DataStoreWorkouts::storeAnchor(const QString& anchor) const
{
    settings_.setValue(importAnchorKey(), anchor);
}

// The flag has no lock; it is read in a block on the queue that also writes it. The answer takes
// in the blocks queued earlier, so an import requested just before this call has already had its
// turn to set the flag.
bool DataStoreWorkouts::isWorkoutsFetchInProgress() const
{
    bool running = false;
    fetchQueue_->sync([&] { running = isFetchInProgress_; });
    return running;
}

void DataStoreWorkouts::migrateRepositoryIfNeeded()
{
    repository_.migrateFromDefaultsIfNeeded();
}

// `done` runs when the import is over, whatever came of it: also after a failed query, a refused
// batch, or when another import was already running. It is called without a test, so it must be
// callable.
void DataStoreWorkouts::importWorkouts(Done done)
{
    fetchWorkouts([done = std::move(done)](const std::optional<health::Workout>&) { done(); });
}

void DataStoreWorkouts::fetchWorkouts(WorkoutCompletion completion)
{
    auto state = std::make_shared<ImportState>();
    state->completion = std::move(completion);
    fetchQueue_->async([this, alive = alive_, state] {
        // Test and set happen within one block of a serial queue, so two requests cannot both get
        // past them. A request that meets a running import is not kept for later: it completes
        // with none.
        if (!alive->load() || isFetchInProgress_) {
            MainThread::dispatch([state] {
                if (state->completion)
                    state->completion(std::nullopt);
            });
            return;
        }
        // This stays set beyond the end of the block, through the query's callback, until the
        // block queued by `finishImport` clears it.
        isFetchInProgress_ = true;

        // The import reads what the health store received since the anchor it kept, not what started after the
        // newest stored workout: a workout synced late from a watch, older than one already imported, still comes
        // in. Without workouts stored (a first run, or after all were deleted) it reads everything.
        std::optional<health::QueryAnchor> anchor;
        // The count decides before the stored anchor is looked at: with an anchor kept from
        // earlier but an empty table, reading on from the anchor would leave out the workouts that
        // came before it.
        if (repository_.count() > 0) {
            if (const auto text = loadAnchor())
                anchor = health::QueryAnchor::fromString(*text);
        }
        auto query = std::make_shared<health::AnchoredObjectQuery>(
            ObjectType::workout, Predicate{}, anchor, health::queryNoLimit,
            [this, alive, state](std::optional<std::vector<health::Sample>> added,
                                 const std::optional<std::vector<health::DeletedObject>>&,
                                 std::optional<health::QueryAnchor> newAnchor, std::optional<HealthError> error) {
                // The object is gone, so `finishImport`, which needs it, cannot be used; the
                // completion still gets its one call from here.
                if (!alive->load()) {
                    MainThread::dispatch([state] {
                        if (state->completion)
                            state->completion(std::nullopt);
                    });
                    return;
                }
                const auto workouts = added ? health::samplesOfKind<Workout>(*added) : std::nullopt;
                if (error || !workouts) {
                    if (error)
                        Log::line(logTag, QStringLiteral("Workout import failed: ") + error->message);
                    // A failed query has to pass through here too. `finishImport` is what gets
                    // `isFetchInProgress_` cleared, and returning without it would turn away every
                    // later import.
                    finishImport(state);
                    return;
                }
                QList<WorkoutData> records;
                records.reserve(qsizetype(workouts->size()));
                for (const Workout& workout : *workouts) {
                    // No weather is passed in, so temperature and humidity come from a manual
                    // entry stored under the same id or from the workout's own metadata.
                    WorkoutData record = makeWorkoutData(workout, std::nullopt, std::nullopt);
                    // A workout read again (stored before from the phone, or by an import without an anchor)
                    // keeps the heart-rate samples already loaded for it.
                    record.heartRateSamples = repository_.getHeartRateSamples(workout.uuid);
                    records.append(std::move(record));
                }
                // The batch is stored before the anchor moves. If the anchor went first and the
                // database then refused the batch, the next import would start behind these
                // workouts and not read them again.
                const bool stored = repository_.upsertBatch(records);
                state->refused = !stored;
                if (stored) {
                    if (newAnchor)
                        storeAnchor(newAnchor->toString());
                    state->imported = int(records.size());
                    // The order of the query's results is not relied on. With equal start dates
                    // the one met first stays, since only a later start replaces it.
                    for (const Workout& workout : *workouts) {
                        if (!state->newest || workout.startDate > state->newest->startDate)
                            state->newest = workout;
                    }
                    if (!records.isEmpty())
                        Log::line(logTag, QStringLiteral("Imported %1 workouts from the health store into %2")
                                              .arg(records.size())
                                              .arg(repository_.databasePath()));
                }
                if (stored && WorkoutEffort::isSupported() && !workouts->empty()) {
                    // A copy, because it is sorted and cut while `workouts` stays as it was read,
                    // and shared, because the chain of effort loads goes on after this callback
                    // has returned.
                    auto latest = std::make_shared<std::vector<Workout>>(*workouts);
                    std::stable_sort(latest->begin(), latest->end(),
                                     [](const Workout& a, const Workout& b) { return a.endDate > b.endDate; });
                    // Of 12 imported workouts, the 5 that ended last get their effort loaded; with
                    // 3, all of them do. The test also keeps `resize` from lengthening a shorter
                    // list.
                    if (latest->size() > 5)
                        latest->resize(5);
                    // Starts the chain and does not wait for its end, so the import may be
                    // reported before the efforts are in.
                    syncEffortInTurn(latest, 0);
                }
                // The database work stays here, off the GUI thread; only the results travel to it.
                state->recent = repository_.recentWorkouts(5);
                repository_.cleanupOrphanedWeatherData();
                finishImport(state);
            });
        health_.execute(query);
    });
}

void DataStoreWorkouts::finishImport(const std::shared_ptr<ImportState>& state)
{
    // The object can be destroyed between this call and the dispatched block, so the block asks
    // the QPointer again on the GUI thread. The completion does not depend on it and runs either
    // way.
    QPointer<DataStoreWorkouts> self(this);
    MainThread::dispatch([self, state] {
        if (self) {
            // Over before anyone hears of it: an import asked for from here on (the retry among them) is queued
            // behind this and runs, rather than being taken for this one still under way and dropped.
            self->fetchQueue_->async([owner = self.data(), alive = self->alive_] {
                // `owner` is a plain pointer. It holds for this block because the destructor
                // clears the flag and then waits for this queue.
                if (alive->load())
                    owner->isFetchInProgress_ = false;
            });
            self->importRefused(state->refused);
            // Nothing new, a failed query and a refused batch leave both values at their defaults,
            // so listeners are told only about imports that stored something.
            if (state->imported > 0 || state->newest) {
                Q_EMIT self->recentWorkoutsChanged(state->recent);
                Q_EMIT self->widgetTimelinesOutdated(workoutCalendarWidgetKind());
                Q_EMIT self->workoutsImported(state->imported);
            }
        }
        // Comes after the signals, so whoever waits for the completion finds directly connected
        // listeners already up to date.
        if (state->completion)
            state->completion(state->newest);
    });
}

void DataStoreWorkouts::importRefused(bool refused)
{
    // `toldNotStored_` limits the message to one for a run of refusals. With refusals at 0, 30 and
    // 60 seconds, the signal goes out at 0 only, while the timer is started each time; once the
    // flag has been cleared here, a new refusal is announced again.
    if (!refused) {
        // Stored (or nothing to store): what was refused before is in now.
        if (importRetry_->isActive() || toldNotStored_)
            Log::line(logTag, QStringLiteral("Workout import stored after an earlier refusal"));
        importRetry_->stop();
        toldNotStored_ = false;
        return;
    }
    // The same workouts are read again from the kept anchor and stored by their identifier: none is lost, none
    // stored twice.
    importRetry_->start(importRetryInterval);
    // The timer is started above this return, so a repeated refusal still gets another try
    // although it is not announced.
    if (toldNotStored_)
        return;
    toldNotStored_ = true;
    Q_EMIT workoutsNotStored(workoutsNotStoredMessage());
}

bool DataStoreWorkouts::isImportRetryPending() const
{
    return importRetry_->isActive();
}

QString DataStoreWorkouts::workoutsNotStoredMessage()
{
    //: Toast when workouts from Health could not be added to Vexlo (the device is full); the app tries again
    //: while it runs
    return QCoreApplication::translate("DataStoreWorkouts",
                                       "Some workouts could not be added yet. Free up space; Vexlo keeps trying.");
}

// Loads one effort at a time: each load's callback starts the next index, whatever the result was.
// Five workouts run through indexes 0 to 4, and index 5 ends the chain, as does the end of the
// object. The captured shared pointer keeps the list alive between the steps.
void DataStoreWorkouts::syncEffortInTurn(const std::shared_ptr<std::vector<Workout>>& workouts, size_t index)
{
    if (index >= workouts->size() || !alive_->load() || !WorkoutEffort::isSupported())
        return;
    WorkoutEffort::load(health_, repository_, (*workouts)[index],
                        [this, alive = alive_, workouts, index](const WorkoutEffort&) {
                            if (alive->load())
                                syncEffortInTurn(workouts, index + 1);
                        });
}

// Builds the record from the workout and the stored manual weather without writing anything.
// Missing duration, distance and energy become 0, while heart rate, pace, elevation and weather
// stay empty, so that screens can tell them from a measured value. Heart-rate samples are not
// filled in here; callers add them.
WorkoutData DataStoreWorkouts::makeWorkoutData(const Workout& workout, std::optional<double> temperature,
                                               std::optional<double> humidity) const
{
    WorkoutData data;
    data.id = workout.uuid;
    data.workoutType = rawValue(workoutTypeFromHealthKitActivityType(int(workout.activityType)));
    data.startDate = workout.startDate;
    data.endDate = workout.endDate;
    data.duration = finite(workout.duration).value_or(0);

    // None both when the workout has no statistics for the type and when their sum does not fit
    // the unit; the callers below choose what to make of it.
    const auto sum = [&](QuantityType type, const Unit& unit) -> std::optional<double> {
        const health::Statistics* statistics = workout.statisticsFor(type);
        return statistics ? quantityIn(statistics->sumQuantity, unit) : std::nullopt;
    };
    data.distance = sum(totalDistanceType(workout.activityType), Unit::meter()).value_or(0);
    data.activeEngery = sum(QuantityType::activeEnergyBurned, Unit::kilocalorie()).value_or(0);
    const auto basal = sum(QuantityType::basalEnergyBurned, Unit::kilocalorie());
    // Without a basal value the total is 0, not the active energy alone. Active 320 and basal 80
    // give 400; active 320 with no basal gives 0.
    data.totalEngery = basal ? data.activeEngery + *basal : 0;
    if (const health::Statistics* heart = workout.statisticsFor(QuantityType::heartRate)) {
        data.averageHeartRate = quantityIn(heart->averageQuantity, Unit::countPerMinute());
        data.maxHeartRate = quantityIn(heart->maximumQuantity, Unit::countPerMinute());
    }
    // The lower limits keep very short workouts out and also rule out a division by zero. 5000 m
    // in 1500 s gives 25 min / 5 km = 5 minutes per kilometre.
    if (data.distance >= 1000 && data.duration >= 300) {
        const double pace = (data.duration / 60.0) / (data.distance / 1000.0);
        // Both ends are included. 1000 m in 2400 s would be 40 minutes per kilometre, so the pace
        // stays empty.
        if (pace >= 2 && pace <= 30)
            data.averagePace = pace;
    }
    data.elevationGain = metadataQuantity(workout.metadata, health::MetadataKey::elevationAscended, Unit::meter());
    data.isIndoor = workout.metadata.boolean(QLatin1String(health::MetadataKey::indoorWorkout));

    // Each value is looked for in turn: the manual entry, then the argument, then the workout's
    // metadata. A number that is not finite counts as missing and lets the next source answer.
    // Temperature and humidity are settled separately, so an entry with only a temperature still
    // leaves humidity to the other sources.
    const auto manual = repository_.getManualWeather(workout.uuid);
    data.temperature = manual && manual->temperature ? finite(manual->temperature) : std::nullopt;
    if (!data.temperature)
        data.temperature = finite(temperature);
    if (!data.temperature)
        data.temperature =
            metadataQuantity(workout.metadata, health::MetadataKey::weatherTemperature, Unit::degreeCelsius());
    // One unit for humidity everywhere: percent (65 for 65 %), as the manual entry, the weather service and the
    // health store's percent quantities give it.
    data.humidity = manual && manual->humidity ? finite(manual->humidity) : std::nullopt;
    if (!data.humidity)
        data.humidity = finite(humidity);
    if (!data.humidity)
        data.humidity = metadataQuantity(workout.metadata, health::MetadataKey::weatherHumidity, Unit::percent());
    return data;
}

// Storing the weather comes first because `makeWorkoutData` reads it back as the manual entry; the
// record is stored before its samples are requested, since they are added to it by id. The
// returned record is the one built here, without the samples that arrive later.
WorkoutData DataStoreWorkouts::saveFinishedWorkout(const Workout& workout, std::optional<double> temperature,
                                                   std::optional<double> humidity)
{
    // With neither value given, nothing is written, so an entry already stored for this id is not
    // replaced by an empty one.
    if (temperature || humidity)
        repository_.setManualWeather({temperature, humidity, Clock::now()}, workout.uuid);
    WorkoutData record = makeWorkoutData(workout, temperature, humidity);
    repository_.upsert(record);
    queryHeartRateSamples(workout, [this, alive = alive_, record](std::optional<QList<HeartRateSample>> samples) {
        // An absent or empty answer writes nothing; `heartRateSamples` then asks the health store
        // again when the samples are wanted.
        if (alive->load() && samples && !samples->isEmpty())
            repository_.updateHeartRateSamples(samples, record.id);
    });
    if (WorkoutEffort::isSupported())
        WorkoutEffort::load(health_, repository_, workout, [](const WorkoutEffort&) {});
    sendRecentWorkouts();
    return record;
}

void DataStoreWorkouts::sendRecentWorkouts()
{
    Q_EMIT recentWorkoutsChanged(repository_.recentWorkouts(5));
}

// Lookup, deletion, routes -----------------------------------------------------------------------------------

void DataStoreWorkouts::fetchHealthWorkout(const QUuid& id, WorkoutCompletion completion)
{
    // A failed query and an unknown id both come out as none. `deleteWorkout` has to tell the two
    // apart and therefore runs its own query.
    health_.execute(std::make_shared<SampleQuery>(
        ObjectType::workout, Predicate::object(id), 1, std::vector<health::SortDescriptor>{},
        [completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                             const std::optional<HealthError>& error) {
            if (error || !results)
                return completion(std::nullopt);
            const auto workouts = health::samplesOfKind<Workout>(*results);
            if (!workouts || workouts->empty())
                return completion(std::nullopt);
            completion(workouts->front());
        }));
}

// Three steps, each started by the one before: look the workout up, delete it from the health
// store, delete it from the database. If the last one fails, the health store's copy is already
// gone; another attempt then finds nothing in the lookup and goes directly to the database.
void DataStoreWorkouts::deleteWorkout(const WorkoutData& workout, std::function<void(WorkoutDeletionResult)> completion)
{
    QPointer<DataStoreWorkouts> self(this);
    const QUuid id = workout.id;
    // The single way out for all paths. It moves to the GUI thread, and `completion` runs there
    // even if the object has gone meanwhile; only the signal needs the object.
    const auto finish = [self, id, completion = std::move(completion)](WorkoutDeletionResult::Outcome outcome) {
        MainThread::dispatch([self, completion, outcome, id] {
            if (outcome == WorkoutDeletionResult::Outcome::deleted && self)
                Q_EMIT self->workoutDeleted(id);
            else if (outcome != WorkoutDeletionResult::Outcome::deleted)
                Log::line(logTag, QStringLiteral("Kept a workout that could not be deleted: ") + deletionText(outcome));
            if (completion)
                completion({outcome, deletionText(outcome)});
        });
    };
    const auto deleteLocally = [this, alive = alive_, id, finish] {
        // With the object gone, its repository reference cannot be used, so the stored workout
        // stays and the result says the database part failed.
        if (!alive->load())
            return finish(WorkoutDeletionResult::Outcome::databaseFailed);
        finish(repository_.deleteWorkout(id) ? WorkoutDeletionResult::Outcome::deleted
                                             : WorkoutDeletionResult::Outcome::databaseFailed);
    };
    // The lookup's error is kept apart from "not found": only a workout the health store no longer has may go
    // from the database without its say.
    health_.execute(std::make_shared<SampleQuery>(
        ObjectType::workout, Predicate::object(id), 1, std::vector<health::SortDescriptor>{},
        [this, alive = alive_, id, finish, deleteLocally](std::optional<std::vector<health::Sample>> results,
                                                          const std::optional<HealthError>& error) {
            if (error || !results)
                return finish(WorkoutDeletionResult::Outcome::healthStoreUnavailable);
            // A destroyed object also takes this way: `deleteLocally` tests the flag again and
            // reports a failure, and `health_` is not touched.
            if (results->empty() || !alive->load())
                return deleteLocally();
            health_.deleteObject(
                ObjectType::workout, id, [finish, deleteLocally](bool success, std::optional<HealthError> error) {
                    if (!success) {
                        // Only the two authorization codes lead to the text that asks for
                        // permission. Any other code, or a failure without an error, is reported
                        // as the store being unavailable.
                        const bool refused = error && (error->code == HealthError::Code::authorizationDenied ||
                                                       error->code == HealthError::Code::authorizationNotDetermined);
                        return finish(refused ? WorkoutDeletionResult::Outcome::healthStoreRefused
                                              : WorkoutDeletionResult::Outcome::healthStoreUnavailable);
                    }
                    deleteLocally();
                });
        }));
}

void DataStoreWorkouts::fetchRoute(const QUuid& workoutId, LocationsCompletion completion)
{
    fetchHealthWorkout(workoutId,
                       [this, alive = alive_, completion = std::move(completion)](std::optional<Workout> workout) {
                           if (!workout || !alive->load())
                               return completion(std::nullopt);
                           fetchRoute(*workout, completion);
                       });
}

void DataStoreWorkouts::fetchRoute(const Workout& workout, const LocationsCompletion& completion)
{
    // Routes linked to the workout are tried first, and the time range is searched only when there
    // are none; an error ends with none and no second search. `fetchFirstRoute` tests `alive_`
    // before it runs `noRoute`, which the plain `this` captured here relies on.
    fetchFirstRoute(Predicate::fromWorkout(workout.uuid), completion,
                    [this, workout, completion] { fetchRouteInTimeRange(workout, completion); });
}

void DataStoreWorkouts::fetchRouteInTimeRange(const Workout& workout, const LocationsCompletion& completion)
{
    // The last attempt: it takes a route by time alone, without a link to the workout, and finding
    // nothing completes with none.
    fetchFirstRoute(Predicate::samples(workout.startDate, workout.endDate), completion,
                    [completion] { completion(std::nullopt); });
}

void DataStoreWorkouts::fetchFirstRoute(const Predicate& predicate, LocationsCompletion completion,
                                        std::function<void()> noRoute)
{
    // Exactly one of three things follows: none on failure, the locations of a route, or
    // `noRoute`. The last means that the query worked and found no route, so a caller can use it
    // to widen the search.
    health_.execute(std::make_shared<SampleQuery>(
        ObjectType::workoutRoute, predicate, health::queryNoLimit, std::vector<health::SortDescriptor>{},
        [this, alive = alive_, completion = std::move(completion), noRoute = std::move(noRoute)](
            std::optional<std::vector<health::Sample>> results, const std::optional<HealthError>& error) {
            if (error || !results || !alive->load())
                return completion(std::nullopt);
            // No sort order is requested, so the first route is the first in the order the store
            // returns; further ones are not read.
            for (const auto& sample : *results) {
                if (const auto* route = std::get_if<health::WorkoutRoute>(&sample))
                    return fetchRouteLocations(*route, completion);
            }
            noRoute();
        }));
}

// The handler can be called several times, so the batches are gathered in shared storage and
// handed over together: batches of 100, 100 and 40 locations arrive as one list of 240. A route
// that ends without locations gives an empty list, not none.
void DataStoreWorkouts::fetchRouteLocations(const health::WorkoutRoute& route, LocationsCompletion completion)
{
    auto locations = std::make_shared<std::vector<health::Location>>();
    auto finished = std::make_shared<bool>(false);
    health_.execute(std::make_shared<health::WorkoutRouteQuery>(
        route,
        [locations, finished, completion = std::move(completion)](std::optional<std::vector<health::Location>> batch,
                                                                  bool done, const std::optional<HealthError>& error) {
            // After an error or the last batch, later calls are ignored, so the completion runs
            // once.
            if (*finished)
                return;
            if (error) {
                // Half a route is no route: the batches read so far are dropped.
                *finished = true;
                return completion(std::nullopt);
            }
            // Appending comes before the `done` test because the final call can bring a batch of
            // its own.
            if (batch)
                locations->insert(locations->end(), batch->begin(), batch->end());
            if (done) {
                *finished = true;
                completion(std::move(*locations));
            }
        }));
}

health::QuantityType DataStoreWorkouts::distanceQuantityType(WorkoutActivityType activityType)
{
    return activityType == WorkoutActivityType::cycling ? QuantityType::distanceCycling
                                                        : QuantityType::distanceWalkingRunning;
}

void DataStoreWorkouts::recordingDevice(const QUuid& id,
                                        std::function<void(std::optional<WorkoutRecordingDevice>)> completion)
{
    fetchHealthWorkout(id, [completion = std::move(completion)](std::optional<Workout> workout) {
        // None covers a workout that was not found as well as one from which no device can be
        // told.
        completion(workout ? WorkoutRecordingDevice::from(*workout) : std::nullopt);
    });
}

void DataStoreWorkouts::workoutDeviceName(const QUuid& id, std::function<void(std::optional<QString>)> completion)
{
    recordingDevice(id, [completion = std::move(completion)](std::optional<WorkoutRecordingDevice> device) {
        completion(device ? std::optional<QString>(device->displayName) : std::nullopt);
    });
}

// Samples ----------------------------------------------------------------------------------------------------

void DataStoreWorkouts::heartRateSamples(const WorkoutData& workout, HeartRateCompletion completion)
{
    // An empty list counts as not loaded, here and in the database, so the next source is asked.
    // These two early answers run the completion before this method returns, the last one from the
    // health store's callback; callers must cope with both.
    if (workout.heartRateSamples && !workout.heartRateSamples->isEmpty())
        return completion(workout.heartRateSamples);
    if (auto stored = repository_.getHeartRateSamples(workout.id); stored && !stored->isEmpty())
        return completion(stored);
    const QUuid id = workout.id;
    fetchHealthWorkout(
        id, [this, alive = alive_, id, completion = std::move(completion)](std::optional<Workout> found) {
            if (!found || !alive->load())
                return completion(std::nullopt);
            queryHeartRateSamples(*found, [this, alive, id, completion](std::optional<QList<HeartRateSample>> samples) {
                // Only samples that exist are written back, so a workout without any is looked up
                // anew each time. The completion still receives the empty list, which differs from
                // the none of a failed lookup.
                if (samples && !samples->isEmpty() && alive->load())
                    repository_.updateHeartRateSamples(samples, id);
                completion(std::move(samples));
            });
        });
}

void DataStoreWorkouts::queryHeartRateSamples(const Workout& workout, HeartRateCompletion completion)
{
    health_.execute(std::make_shared<SampleQuery>(
        ObjectType::heartRate, Predicate::fromWorkout(workout.uuid), health::queryNoLimit,
        std::vector<health::SortDescriptor>{{health::SortDescriptor::Key::startDate, true}},
        [completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                             const std::optional<HealthError>&) {
            const auto samples = results ? health::samplesOfKind<QuantitySample>(*results) : std::nullopt;
            if (!samples)
                return completion(std::nullopt);
            QList<HeartRateSample> list;
            list.reserve(qsizetype(samples->size()));
            for (const QuantitySample& sample : *samples) {
                // A sample that cannot be read as beats per minute is left out and does not fail
                // the whole list: of 120, NaN and 130, two entries remain.
                const auto bpm = quantityIn(sample.quantity, Unit::countPerMinute());
                if (bpm)
                    list.append({sample.startDate, *bpm});
            }
            completion(std::move(list));
        }));
}

void DataStoreWorkouts::distanceSamples(const WorkoutData& workout, DistanceCompletion completion)
{
    // The workout is fetched again even though a record was passed in, because the sample type to
    // query depends on the health store's activity type. The samples are not stored, so each call
    // asks again.
    fetchHealthWorkout(workout.id, [this, alive = alive_,
                                    completion = std::move(completion)](std::optional<Workout> found) {
        if (!found || !alive->load())
            return completion(std::nullopt);
        health_.execute(std::make_shared<SampleQuery>(
            health::objectType(distanceQuantityType(found->activityType)), Predicate::fromWorkout(found->uuid),
            health::queryNoLimit, std::vector<health::SortDescriptor>{{health::SortDescriptor::Key::startDate, true}},
            [completion](std::optional<std::vector<health::Sample>> results, const std::optional<HealthError>& error) {
                const auto samples = results ? health::samplesOfKind<QuantitySample>(*results) : std::nullopt;
                if (error || !samples)
                    return completion(std::nullopt);
                QList<DistanceSample> list;
                list.reserve(qsizetype(samples->size()));
                for (const QuantitySample& sample : *samples) {
                    if (const auto metres = quantityIn(sample.quantity, Unit::meter()))
                        list.append({sample.startDate, sample.endDate, *metres});
                }
                completion(std::move(list));
            }));
    });
}

double DataStoreWorkouts::maxHeartRateForZones() const
{
    const auto highest = repository_.highestObservedMaxHeartRate();
    // A missing, zero, negative, NaN or infinite maximum falls back to 190, so zones are not
    // computed from an unusable number. The finite test is needed for infinity, which passes `>
    // 0`.
    if (highest && *highest > 0 && std::isfinite(*highest))
        return *highest;
    return 190;
}

} // namespace vexlo
