/*
 * Passes the workout detail screen's requests on to the workout data, the workout database, the
 * step counts, the effort service, analytics and the review manager. Asynchronous calls move their
 * completion into the callee, so these adapters keep nothing about a request in flight. They add
 * no thread hop either: an answer arrives on whatever thread the callee uses. Database reads
 * return their result directly.
 */
#include "app/activity/detail/ActivityDetailStores.h"

#include "app/steps/DataStore.h"
#include "app/workouts/model/SystemHeartRateZones.h"
#include "platform/analytics/AnalyticsClient.h"

namespace vexlo::activity {

// Only binds the references; nothing is read until the screen asks.
StoreWorkoutDetailRecords::StoreWorkoutDetailRecords(DataStoreWorkouts& workouts, WorkoutRepository& repository,
                                                     DataStore& steps)
    : workouts_(workouts), repository_(repository), steps_(steps)
{
}

std::optional<WorkoutData> StoreWorkoutDetailRecords::storedWorkout(const QUuid& id) const
{
    return repository_.get(id);
}

// Only the identifier goes on, so no other field of the record affects which route is read.
void StoreWorkoutDetailRecords::fetchRoute(const WorkoutData& workout,
                                           DetailAnswer<std::optional<std::vector<health::Location>>> answer)
{
    workouts_.fetchRoute(workout.id, std::move(answer));
}

// Answers at once from the database, while fetchRoute answers through its completion.
std::optional<WorkoutCoordinate> StoreWorkoutDetailRecords::keptLocation(const QUuid& id) const
{
    return repository_.getLocation(id);
}

void StoreWorkoutDetailRecords::fetchDistanceSamples(const WorkoutData& workout,
                                                     DetailAnswer<std::optional<QList<DistanceSample>>> answer)
{
    workouts_.distanceSamples(workout, std::move(answer));
}

void StoreWorkoutDetailRecords::fetchRecordingDevice(const QUuid& id,
                                                     DetailAnswer<std::optional<WorkoutRecordingDevice>> answer)
{
    workouts_.recordingDevice(id, std::move(answer));
}

// The type, indoor filter, cutoff and limit go on unchanged; the result is not filtered or sorted
// again here.
QList<WorkoutData> StoreWorkoutDetailRecords::earlierWorkouts(const QString& type,
                                                              const WorkoutRepository::IndoorFilter& indoor,
                                                              const QDateTime& before, int limit) const
{
    return repository_.previousWorkouts(type, indoor, before, limit);
}

// Steps are asked for by time span, not by workout, and come from the general data store instead
// of the workout side.
void StoreWorkoutDetailRecords::fetchStepCount(const QDateTime& from, const QDateTime& to,
                                               DetailAnswer<std::optional<qint64>> answer)
{
    steps_.fetchStepCount(from, to, std::move(answer));
}

void StoreWorkoutDetailRecords::fetchHeartRate(const WorkoutData& workout,
                                               DetailAnswer<std::optional<QList<HeartRateSample>>> answer)
{
    workouts_.heartRateSamples(workout, std::move(answer));
}

// A free function does the loading; it borrows the health store from workouts_, so this class
// needs no reference of its own.
void StoreWorkoutDetailRecords::fetchSystemZones(const QUuid& id, DetailAnswer<std::optional<HeartRateZones>> answer)
{
    loadSystemHeartRateZones(workouts_.healthStore(), id, std::move(answer));
}

// Hands on the number as it is, zero or negative included; the fallback belongs to the caller.
double StoreWorkoutDetailRecords::storedMaxHeartRate() const
{
    return workouts_.maxHeartRateForZones();
}

void StoreWorkoutDetailRecords::remove(const WorkoutData& workout, DetailAnswer<WorkoutDeletionResult> answer)
{
    workouts_.deleteWorkout(workout, std::move(answer));
}

// The effort service keeps every value it reads in the workout database.
bool HealthEffortRatings::isAvailable() const
{
    // No store is passed in, so this answer is separate from permission, which
    // requestAuthorization asks for.
    return WorkoutEffort::isSupported();
}

std::optional<WorkoutEffort> HealthEffortRatings::cachedRating(const QUuid& id) const
{
    // Needs only the database, so a rating can be shown before fetchRating has answered.
    return WorkoutEffort::cachedEffort(repository_, id);
}

void HealthEffortRatings::fetchRating(const QUuid& id, WorkoutEffort::Completion answer)
{
    WorkoutEffort::effort(health_, repository_, id, std::move(answer));
}

void HealthEffortRatings::requestAuthorization(DetailAnswer<bool> answer)
{
    WorkoutEffort::requestAuthorization(health_, std::move(answer));
}

void HealthEffortRatings::saveRating(int score, const QUuid& id, WorkoutEffort::WriteCompletion answer)
{
    WorkoutEffort::setScore(health_, repository_, score, id, std::move(answer));
}

void HealthEffortRatings::clearRating(const QUuid& id, WorkoutEffort::WriteCompletion answer)
{
    WorkoutEffort::clearScore(health_, repository_, id, std::move(answer));
}

void AppDetailUsage::capture(const QString& event, const QVariantMap& properties)
{
    analytics_.capture(event, properties);
}

void AppDetailUsage::requestReview(const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                                   std::function<void()> action)
{
    // The manager is called statically and takes over the action; analytics_ plays no part.
    ReviewRequestManager::requestReview(trigger, delay, std::move(action));
}

} // namespace vexlo::activity
