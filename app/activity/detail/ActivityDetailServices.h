#pragma once
// What the workout detail screen asks of the stores and managers around it, one call each. `live()` answers from
// the app's shared store objects; tests hand the model canned answers instead. Every completion may be called on
// any thread, exactly once.
#include "app/coach/chat/WorkoutChatSession.h"
#include "app/coach/feedback/WorkoutFeedbackGenerator.h"
#include "app/notifications/ReviewRequestManager.h"
#include "app/workouts/model/HeartRateZones.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutRecords.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vexlo::analytics {
class AnalyticsClient;
}

namespace vexlo::activity {

struct ActivityDetailServices
{
    template <typename T> using Answer = std::function<void(T)>;

    /// The recorded route's located points in order; none or empty without a route.
    std::function<void(const WorkoutData&, Answer<std::optional<std::vector<health::Location>>>)> route;
    /// The one place kept with the workout in the workout database.
    std::function<std::optional<WorkoutCoordinate>(const QUuid&)> storedLocation;
    std::function<void(const WorkoutData&, Answer<std::optional<QList<DistanceSample>>>)> distanceSamples;
    std::function<void(const QUuid&, Answer<std::optional<WorkoutRecordingDevice>>)> recordingDevice;
    /// Synchronous: same type, started before `before`, newest first, at most `limit`.
    std::function<QList<WorkoutData>(const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                     const QDateTime& before, int limit)>
        previousWorkouts;
    std::function<void(const QDateTime& from, const QDateTime& to, Answer<std::optional<qint64>>)> stepCount;
    std::function<void(const WorkoutData&, Answer<std::optional<QList<HeartRateSample>>>)> heartRate;
    /// The zones the health store keeps for the workout; none where it keeps none.
    std::function<void(const QUuid&, Answer<std::optional<HeartRateZones>>)> systemZones;
    /// The person's maximum heart rate as stored; the model stands in 190 for a value that is not positive.
    std::function<double()> maxHeartRate;

    // Effort -----------------------------------------------------------------------------------------------
    /// Health data is available (the system version is checked by the model).
    std::function<bool()> effortAvailable;
    std::function<std::optional<WorkoutEffort>(const QUuid&)> cachedEffort;
    std::function<void(const QUuid&, WorkoutEffort::Completion)> effort;
    std::function<void(Answer<bool>)> requestEffortAuthorization;
    std::function<void(int score, const QUuid&, WorkoutEffort::WriteCompletion)> saveEffort;
    std::function<void(const QUuid&, WorkoutEffort::WriteCompletion)> clearEffort;

    std::function<void(const WorkoutData&, Answer<WorkoutDeletionResult>)> deleteWorkout;
    std::function<void(const QString& event, const QVariantMap& properties)> analytics;
    /// The review manager: records the ask and calls the action after the delay on the GUI thread, when the
    /// trigger qualifies.
    std::function<void(const ReviewRequestManager::Trigger&, std::chrono::milliseconds, std::function<void()>)> review;

    // Coach feedback and chat --------------------------------------------------------------------------------
    // These run on the GUI thread; the generators answer there too.
    std::function<std::optional<WorkoutFeedbackContent>(const QUuid&)> cachedFeedback;
    std::function<void(const QUuid&, const WorkoutFeedbackContent&)> cacheFeedback;
    /// The lasting copy in the workout database, with the language it was written in.
    std::function<std::optional<StoredWorkoutFeedback>(const QUuid&)> storedFeedback;
    std::function<void(const WorkoutFeedbackContent&, const QString& languageCode, const QUuid&)> storeFeedback;
    std::function<WorkoutFeedbackGenerator::Handle(
        const WorkoutData&, std::optional<qint64> stepCount, const std::map<int, double>& timeInZones,
        const QList<WorkoutSplitStat>& splits, WorkoutFeedbackGenerator::Update, WorkoutFeedbackGenerator::Completion)>
        generateFeedback;
    std::function<WorkoutFeedbackGenerator::Handle(const WorkoutData&, std::optional<qint64> stepCount,
                                                   WorkoutFeedbackGenerator::Update,
                                                   WorkoutFeedbackGenerator::Completion)>
        generateShortNote;
    /// Whether the coach chat can be offered (the system version is checked by the model).
    std::function<bool()> coachChatAvailable;
    /// The workout's chat from the chat store, made from the inputs the first time.
    std::function<std::shared_ptr<WorkoutChatSession>(const WorkoutChatInputs&)> chatSession;
    /// Forgets the workout's chat unless the person wrote in it, so the next one starts from the new feedback.
    std::function<void(const QUuid&)> discardChat;

    /// Over the shared data store, workout database, effort service, analytics client and review manager; a
    /// store the composition root did not build answers empty.
    static ActivityDetailServices live();
    /// The analytics client `live()` reports to, which the composition root gives before any view loads; none (views
    /// loaded without the root) drops the events.
    static void setAnalyticsClient(analytics::AnalyticsClient* client);
};

} // namespace vexlo::activity
