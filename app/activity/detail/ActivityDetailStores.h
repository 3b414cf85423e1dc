/*
 * Declares the adapters that put three of the screen's four service interfaces over the app's
 * stores; the coach is supplied separately. Each adapter holds plain references and no state of
 * its own, so the objects passed in must outlive it. The screen reaches the adapters through the
 * interfaces gathered in ActivityDetailServices.
 */
#pragma once
// The workout detail screen's records, effort ratings and usage over the app's own stores and services.
#include "app/activity/detail/ActivityDetailServices.h"

namespace vexlo {
// A forward declaration is enough because this header only names the type by reference; the
// implementation includes the full definition.
class DataStore;
namespace analytics {
class AnalyticsClient;
}
} // namespace vexlo

namespace vexlo::activity {

/// Over the workout side of the data store, the workout database and the data store's step counts.
class StoreWorkoutDetailRecords final : public WorkoutDetailRecords
{
public:
    StoreWorkoutDetailRecords(DataStoreWorkouts& workouts, WorkoutRepository& repository, DataStore& steps);

    std::optional<WorkoutData> storedWorkout(const QUuid& id) const override;

    void fetchRoute(const WorkoutData& workout,
                    DetailAnswer<std::optional<std::vector<health::Location>>> answer) override;
    std::optional<WorkoutCoordinate> keptLocation(const QUuid& id) const override;
    void fetchDistanceSamples(const WorkoutData& workout,
                              DetailAnswer<std::optional<QList<DistanceSample>>> answer) override;
    void fetchRecordingDevice(const QUuid& id, DetailAnswer<std::optional<WorkoutRecordingDevice>> answer) override;
    QList<WorkoutData> earlierWorkouts(const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                       const QDateTime& before, int limit) const override;
    void fetchStepCount(const QDateTime& from, const QDateTime& to,
                        DetailAnswer<std::optional<qint64>> answer) override;
    void fetchHeartRate(const WorkoutData& workout,
                        DetailAnswer<std::optional<QList<HeartRateSample>>> answer) override;
    void fetchSystemZones(const QUuid& id, DetailAnswer<std::optional<HeartRateZones>> answer) override;
    // Read directly, without a completion, unlike the heart-rate samples and zones it goes with.
    double storedMaxHeartRate() const override;
    void remove(const WorkoutData& workout, DetailAnswer<WorkoutDeletionResult> answer) override;

private:
    // Serves the route, samples, recording device, maximum heart rate and deletion, and lends its
    // health store for the zones.
    DataStoreWorkouts& workouts_;
    // Serves the reads that return at once: the stored workout, its kept location and the earlier
    // workouts.
    WorkoutRepository& repository_;
    // Used for step counts alone.
    DataStore& steps_;
};

/// The health store's effort ratings (WorkoutEffort).
class HealthEffortRatings final : public WorkoutEffortRatings
{
public:
    // Building this makes no health request and asks for no permission; that happens when
    // requestAuthorization is called.
    HealthEffortRatings(health::HealthStore& health, WorkoutRepository& repository)
        : health_(health), repository_(repository)
    {
    }
    bool isAvailable() const override;
    std::optional<WorkoutEffort> cachedRating(const QUuid& id) const override;
    void fetchRating(const QUuid& id, WorkoutEffort::Completion answer) override;
    void requestAuthorization(DetailAnswer<bool> answer) override;
    void saveRating(int score, const QUuid& id, WorkoutEffort::WriteCompletion answer) override;
    void clearRating(const QUuid& id, WorkoutEffort::WriteCompletion answer) override;

private:
    // Needed by everything that reads, writes or asks permission in the health store; cachedRating
    // and isAvailable do without it.
    health::HealthStore& health_;
    WorkoutRepository& repository_;
};

/// The analytics client and the review manager.
class AppDetailUsage final : public DetailUsage
{
public:
    explicit AppDetailUsage(analytics::AnalyticsClient& analytics) : analytics_(analytics) {}
    void capture(const QString& event, const QVariantMap& properties) override;
    void requestReview(const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                       std::function<void()> action) override;

private:
    // Used by capture; review requests go to ReviewRequestManager's static function instead.
    analytics::AnalyticsClient& analytics_;
};

} // namespace vexlo::activity
