#pragma once
// What the workout detail screen asks of the stores and managers around it, in four interfaces: the workout's
// records, its effort rating, the product analytics with the review prompt, and the coach. The composition root
// implements them over the app's stores and hands them to the screen; tests hand in canned ones. Every
// completion may be called on any thread, exactly once.
#include "app/activity/detail/WorkoutCoach.h"
#include "app/notifications/ReviewRequestManager.h"
#include "app/workouts/model/HeartRateZones.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutRecords.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthTypes.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace vexlo::analytics {
class AnalyticsClient;
}

namespace vexlo::activity {

template <typename T> using DetailAnswer = std::function<void(T)>;

/// The workout's records in the health store and the workout database.
class WorkoutDetailRecords
{
public:
    virtual ~WorkoutDetailRecords() = default;
    /// The workout's record in the workout database; none for one it does not keep.
    virtual std::optional<WorkoutData> storedWorkout(const QUuid& id) const = 0;
    /// The recorded route's located points in order; none or empty without a route.
    virtual void fetchRoute(const WorkoutData& workout,
                            DetailAnswer<std::optional<std::vector<health::Location>>> answer) = 0;
    /// The one place kept with the workout in the workout database.
    virtual std::optional<WorkoutCoordinate> keptLocation(const QUuid& id) const = 0;
    virtual void fetchDistanceSamples(const WorkoutData& workout,
                                      DetailAnswer<std::optional<QList<DistanceSample>>> answer) = 0;
    virtual void fetchRecordingDevice(const QUuid& id, DetailAnswer<std::optional<WorkoutRecordingDevice>> answer) = 0;
    /// Same type, started before `before`, newest first, at most `limit`.
    virtual QList<WorkoutData> earlierWorkouts(const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                               const QDateTime& before, int limit) const = 0;
    virtual void fetchStepCount(const QDateTime& from, const QDateTime& to,
                                DetailAnswer<std::optional<qint64>> answer) = 0;
    virtual void fetchHeartRate(const WorkoutData& workout,
                                DetailAnswer<std::optional<QList<HeartRateSample>>> answer) = 0;
    /// The zones the health store keeps for the workout; none where it keeps none.
    virtual void fetchSystemZones(const QUuid& id, DetailAnswer<std::optional<HeartRateZones>> answer) = 0;
    /// The person's maximum heart rate as stored; the screen stands in 190 for a value that is not positive.
    virtual double storedMaxHeartRate() const = 0;
    virtual void remove(const WorkoutData& workout, DetailAnswer<WorkoutDeletionResult> answer) = 0;
};

/// The effort rating the health store keeps for a workout.
class WorkoutEffortRatings
{
public:
    virtual ~WorkoutEffortRatings() = default;
    /// Health data is available (the system version is checked by the screen).
    virtual bool isAvailable() const = 0;
    virtual std::optional<WorkoutEffort> cachedRating(const QUuid& id) const = 0;
    virtual void fetchRating(const QUuid& id, WorkoutEffort::Completion answer) = 0;
    virtual void requestAuthorization(DetailAnswer<bool> answer) = 0;
    virtual void saveRating(int score, const QUuid& id, WorkoutEffort::WriteCompletion answer) = 0;
    virtual void clearRating(const QUuid& id, WorkoutEffort::WriteCompletion answer) = 0;
};

/// The product analytics and the store review prompt.
class DetailUsage
{
public:
    virtual ~DetailUsage() = default;
    virtual void capture(const QString& event, const QVariantMap& properties) = 0;
    /// Records the ask and calls the action after the delay on the GUI thread, when the trigger qualifies.
    virtual void requestReview(const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                               std::function<void()> action) = 0;
};

/// The four together, as the screen's view hands them to its model; each outlives this.
class ActivityDetailServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the workout detail screen's services")
public:
    ActivityDetailServices(WorkoutDetailRecords& records, WorkoutEffortRatings& effort, DetailUsage& usage,
                           WorkoutCoach& coach, QObject* parent = nullptr)
        : QObject(parent), records_(records), effort_(effort), usage_(usage), coach_(coach)
    {
    }

    WorkoutDetailRecords& records() const { return records_; }
    WorkoutEffortRatings& effort() const { return effort_; }
    DetailUsage& usage() const { return usage_; }
    WorkoutCoach& coach() const { return coach_; }

private:
    WorkoutDetailRecords& records_;
    WorkoutEffortRatings& effort_;
    DetailUsage& usage_;
    WorkoutCoach& coach_;
};

} // namespace vexlo::activity
