#include "app/activity/detail/ActivityDetailServices.h"

#include "app/coach/chat/WorkoutChatStore.h"

#include "app/foundation/SharedInstance.h"
#include "app/steps/DataStore.h"
#include "app/workouts/model/SystemHeartRateZones.h"
#include "platform/analytics/AnalyticsClient.h"

#include <QCoreApplication>

namespace vexlo::activity {

namespace {

analytics::AnalyticsClient* givenAnalytics = nullptr;

DataStoreWorkouts* workouts()
{
    return SharedInstance<DataStoreWorkouts>::find();
}

WorkoutRepository* repository()
{
    return SharedInstance<WorkoutRepository>::find();
}

/// The models of the settings, asked with the keys the coach's chats are given.
WorkoutFeedbackModels feedbackModels()
{
    const auto environment = WorkoutChatStore::shared().environment();
    return WorkoutFeedbackModels::live(environment ? environment->modelKeys : nullptr);
}

} // namespace

void ActivityDetailServices::setAnalyticsClient(analytics::AnalyticsClient* client)
{
    givenAnalytics = client;
}

ActivityDetailServices ActivityDetailServices::live()
{
    ActivityDetailServices services;
    services.route = [](const WorkoutData& workout, Answer<std::optional<std::vector<health::Location>>> answer) {
        if (DataStoreWorkouts* store = workouts())
            return store->fetchRoute(workout.id, std::move(answer));
        answer(std::nullopt);
    };
    services.storedLocation = [](const QUuid& id) -> std::optional<WorkoutCoordinate> {
        WorkoutRepository* database = repository();
        return database ? database->getLocation(id) : std::nullopt;
    };
    services.distanceSamples = [](const WorkoutData& workout, Answer<std::optional<QList<DistanceSample>>> answer) {
        if (DataStoreWorkouts* store = workouts())
            return store->distanceSamples(workout, std::move(answer));
        answer(std::nullopt);
    };
    services.recordingDevice = [](const QUuid& id, Answer<std::optional<WorkoutRecordingDevice>> answer) {
        if (DataStoreWorkouts* store = workouts())
            return store->recordingDevice(id, std::move(answer));
        answer(std::nullopt);
    };
    services.previousWorkouts = [](const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                   const QDateTime& before, int limit) {
        WorkoutRepository* database = repository();
        return database ? database->previousWorkouts(type, indoor, before, limit) : QList<WorkoutData>{};
    };
    services.stepCount = [](const QDateTime& from, const QDateTime& to, Answer<std::optional<qint64>> answer) {
        if (DataStore* store = SharedInstance<DataStore>::find())
            return store->fetchStepCount(from, to, std::move(answer));
        answer(std::nullopt);
    };
    services.heartRate = [](const WorkoutData& workout, Answer<std::optional<QList<HeartRateSample>>> answer) {
        if (DataStoreWorkouts* store = workouts())
            return store->heartRateSamples(workout, std::move(answer));
        answer(std::nullopt);
    };
    services.systemZones = [](const QUuid& id, Answer<std::optional<HeartRateZones>> answer) {
        loadSystemHeartRateZones(id, std::move(answer));
    };
    services.maxHeartRate = [] {
        DataStoreWorkouts* store = workouts();
        return store ? store->maxHeartRateForZones() : 0.0;
    };
    // The effort service keeps every value it reads in the workout database.
    services.effortAvailable = [] { return repository() && WorkoutEffort::isSupported(); };
    services.cachedEffort = [](const QUuid& id) -> std::optional<WorkoutEffort> {
        WorkoutRepository* database = repository();
        return database ? WorkoutEffort::cachedEffort(*database, id) : std::nullopt;
    };
    services.effort = [](const QUuid& id, WorkoutEffort::Completion answer) {
        if (WorkoutRepository* database = repository())
            return WorkoutEffort::effort(*database, id, std::move(answer));
        answer(std::nullopt);
    };
    services.requestEffortAuthorization = [](Answer<bool> answer) {
        WorkoutEffort::requestAuthorization(std::move(answer));
    };
    services.saveEffort = [](int score, const QUuid& id, WorkoutEffort::WriteCompletion answer) {
        if (WorkoutRepository* database = repository())
            return WorkoutEffort::setScore(*database, score, id, std::move(answer));
        answer(WorkoutEffortError::unsupported());
    };
    services.clearEffort = [](const QUuid& id, WorkoutEffort::WriteCompletion answer) {
        if (WorkoutRepository* database = repository())
            return WorkoutEffort::clearScore(*database, id, std::move(answer));
        answer(WorkoutEffortError::unsupported());
    };
    services.deleteWorkout = [](const WorkoutData& workout, Answer<WorkoutDeletionResult> answer) {
        if (DataStoreWorkouts* store = workouts())
            return store->deleteWorkout(workout, std::move(answer));
        answer({WorkoutDeletionResult::Outcome::healthStoreUnavailable,
                QCoreApplication::translate("ActivityDetailModel", "The workout store is not available.",
                                            "Alert message when a workout cannot be deleted because the app has no "
                                            "workout store")});
    };
    services.analytics = [](const QString& event, const QVariantMap& properties) {
        if (givenAnalytics)
            givenAnalytics->capture(event, properties);
    };
    services.review = [](const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                         std::function<void()> action) {
        ReviewRequestManager::requestReview(trigger, delay, std::move(action));
    };
    services.cachedFeedback = [](const QUuid& id) { return WorkoutFeedbackCache::shared().content(id); };
    services.cacheFeedback = [](const QUuid& id, const WorkoutFeedbackContent& content) {
        WorkoutFeedbackCache::shared().setContent(id, content);
    };
    services.storedFeedback = [](const QUuid& id) -> std::optional<StoredWorkoutFeedback> {
        WorkoutRepository* database = repository();
        return database ? database->getFeedback(id) : std::nullopt;
    };
    services.storeFeedback = [](const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id) {
        if (WorkoutRepository* database = repository())
            database->setFeedback(content, languageCode, id);
    };
    services.generateFeedback = [](const WorkoutData& workout, std::optional<qint64> stepCount,
                                   const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                                   WorkoutFeedbackGenerator::Update update,
                                   WorkoutFeedbackGenerator::Completion completion) {
        return WorkoutFeedbackGenerator(feedbackModels())
            .generateFeedback(workout, stepCount, timeInZones, splits, std::move(update), std::move(completion));
    };
    services.generateShortNote = [](const WorkoutData& workout, std::optional<qint64> stepCount,
                                    WorkoutFeedbackGenerator::Update update,
                                    WorkoutFeedbackGenerator::Completion completion) {
        return WorkoutFeedbackGenerator(feedbackModels())
            .generateShortNote(workout, stepCount, std::move(update), std::move(completion));
    };
    services.coachChatAvailable = [] {
        const auto environment = WorkoutChatStore::shared().environment();
        return environment && WorkoutChatSession::isCoachChatAvailable(*environment);
    };
    services.chatSession = [](const WorkoutChatInputs& inputs) { return WorkoutChatStore::shared().session(inputs); };
    services.discardChat = [](const QUuid& id) { WorkoutChatStore::shared().discardIfUnused(id); };
    return services;
}

} // namespace vexlo::activity
