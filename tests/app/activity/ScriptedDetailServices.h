/*
 * Puts one scripted object behind all four service interfaces of the workout detail screen and
 * ties it to a model's lifetime. A call from the model enters an override, which forwards its
 * arguments to the matching function field or gives a fixed answer. Callbacks are moved into the
 * script, which may call them at once, later or not at all. A test fills in the fields first and
 * then hands the object over by value, so later changes to its own copy do not reach the model.
 */
#pragma once
// The workout detail screen's records, effort ratings, usage and coach as a test scripts them: each call goes to
// the function a test set. One not set answers nothing (no value, no chat, no model to write feedback) at once.
#include "app/activity/detail/ActivityDetailModel.h"
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/coach/chat/WorkoutChatSession.h"
#include "app/coach/feedback/WorkoutFeedbackGenerator.h"

#include <QLocale>

namespace vexlo::test {

// The fields carry other names than the overrides they serve, as `stored` does for
// `storedWorkout`, since a class cannot have a field and a method of the same name. Whatever a
// script captures by pointer or reference has to be alive whenever the model calls it.
class ScriptedDetailServices : public activity::WorkoutDetailRecords,
                               public activity::WorkoutEffortRatings,
                               public activity::DetailUsage,
                               public activity::WorkoutCoach
{
public:
    // The callback type the interfaces use for a result that may come later, shortened for the
    // many signatures below.
    template <typename T> using Answer = activity::DetailAnswer<T>;

    std::function<std::optional<WorkoutData>(const QUuid&)> stored;
    std::function<void(const WorkoutData&, Answer<std::optional<std::vector<health::Location>>>)> route;
    std::function<std::optional<WorkoutCoordinate>(const QUuid&)> storedLocation;
    std::function<void(const WorkoutData&, Answer<std::optional<QList<DistanceSample>>>)> distanceSamples;
    std::function<void(const QUuid&, Answer<std::optional<WorkoutRecordingDevice>>)> recordingDevice;
    std::function<QList<WorkoutData>(const QString&, const WorkoutRepository::IndoorFilter&, const QDateTime&, int)>
        previousWorkouts;
    std::function<void(const QDateTime&, const QDateTime&, Answer<std::optional<qint64>>)> stepCount;
    std::function<void(const WorkoutData&, Answer<std::optional<QList<HeartRateSample>>>)> heartRate;
    std::function<void(const QUuid&, Answer<std::optional<HeartRateZones>>)> systemZones;
    // Returns a plain number, so the unset case is 0 rather than nullopt.
    std::function<double()> maxHeartRate;
    std::function<void(const WorkoutData&, Answer<WorkoutDeletionResult>)> deleteWorkout;

    std::function<bool()> effortAvailable;
    std::function<std::optional<WorkoutEffort>(const QUuid&)> cachedEffort;
    std::function<void(const QUuid&, WorkoutEffort::Completion)> effort;
    std::function<void(Answer<bool>)> requestEffortAuthorization;
    // The two effort writes have no unscripted answer: their completion is dropped, not called
    // with a failure. A test that follows a save or a clearing to its end has to set the function
    // and call the completion itself.
    std::function<void(int, const QUuid&, WorkoutEffort::WriteCompletion)> saveEffort;
    std::function<void(const QUuid&, WorkoutEffort::WriteCompletion)> clearEffort;

    std::function<void(const QString&, const QVariantMap&)> analytics;
    std::function<void(const ReviewRequestManager::Trigger&, std::chrono::milliseconds, std::function<void()>)> review;

    std::function<std::optional<WorkoutFeedbackContent>(const QUuid&)> cachedFeedback;
    std::function<void(const QUuid&, const WorkoutFeedbackContent&)> cacheFeedback;
    std::function<std::optional<StoredWorkoutFeedback>(const QUuid&)> storedFeedback;
    std::function<void(const WorkoutFeedbackContent&, const QString&, const QUuid&)> storeFeedback;
    // Gets both callbacks of the writing. The script may keep them to send partial text and the
    // end later, or ignore them to leave the writing open.
    std::function<Writing(const WorkoutData&, std::optional<qint64>, const std::map<int, double>&,
                          const QList<WorkoutSplitStat>&, Update, Completion)>
        generateFeedback;
    std::function<Writing(const WorkoutData&, std::optional<qint64>, Update, Completion)> generateShortNote;
    std::function<bool()> coachChatAvailable;
    std::function<std::shared_ptr<WorkoutChatSession>(const WorkoutChatInputs&)> chatSession;
    std::function<void(const QUuid&)> discardChat;

    // Records
    std::optional<WorkoutData> storedWorkout(const QUuid& id) const override
    {
        return stored ? stored(id) : std::nullopt;
    }
    void fetchRoute(const WorkoutData& workout, Answer<std::optional<std::vector<health::Location>>> answer) override
    {
        // Both branches are void calls, so the conditional stands in for an if. Only the branch
        // taken touches `answer`, so the move in one does not empty it for the other.
        route ? route(workout, std::move(answer)) : answer(std::nullopt);
    }
    std::optional<WorkoutCoordinate> keptLocation(const QUuid& id) const override
    {
        return storedLocation ? storedLocation(id) : std::nullopt;
    }
    void fetchDistanceSamples(const WorkoutData& workout, Answer<std::optional<QList<DistanceSample>>> answer) override
    {
        // Unset gives nullopt, which a test can tell apart from a script that answers with an
        // empty list of samples.
        distanceSamples ? distanceSamples(workout, std::move(answer)) : answer(std::nullopt);
    }
    void fetchRecordingDevice(const QUuid& id, Answer<std::optional<WorkoutRecordingDevice>> answer) override
    {
        recordingDevice ? recordingDevice(id, std::move(answer)) : answer(std::nullopt);
    }
    QList<WorkoutData> earlierWorkouts(const QString& type, const WorkoutRepository::IndoorFilter& indoor,
                                       const QDateTime& before, int limit) const override
    {
        // The limit is only passed on. A script that returns more than `limit` workouts is not cut
        // short here.
        return previousWorkouts ? previousWorkouts(type, indoor, before, limit) : QList<WorkoutData>{};
    }
    void fetchStepCount(const QDateTime& from, const QDateTime& to, Answer<std::optional<qint64>> answer) override
    {
        stepCount ? stepCount(from, to, std::move(answer)) : answer(std::nullopt);
    }
    void fetchHeartRate(const WorkoutData& workout, Answer<std::optional<QList<HeartRateSample>>> answer) override
    {
        heartRate ? heartRate(workout, std::move(answer)) : answer(std::nullopt);
    }
    void fetchSystemZones(const QUuid& id, Answer<std::optional<HeartRateZones>> answer) override
    {
        systemZones ? systemZones(id, std::move(answer)) : answer(std::nullopt);
    }
    double storedMaxHeartRate() const override { return maxHeartRate ? maxHeartRate() : 0; }
    void remove(const WorkoutData& workout, Answer<WorkoutDeletionResult> answer) override
    {
        // The unscripted answer is a default-made result, delivered before `remove` returns.
        deleteWorkout ? deleteWorkout(workout, std::move(answer)) : answer(WorkoutDeletionResult{});
    }

    // Effort
    bool isAvailable() const override { return effortAvailable && effortAvailable(); }
    std::optional<WorkoutEffort> cachedRating(const QUuid& id) const override
    {
        return cachedEffort ? cachedEffort(id) : std::nullopt;
    }
    void fetchRating(const QUuid& id, WorkoutEffort::Completion answer) override
    {
        effort ? effort(id, std::move(answer)) : answer(std::nullopt);
    }
    void requestAuthorization(Answer<bool> answer) override
    {
        // Unscripted, the authorization is refused at once.
        requestEffortAuthorization ? requestEffortAuthorization(std::move(answer)) : answer(false);
    }
    void saveRating(int score, const QUuid& id, WorkoutEffort::WriteCompletion answer) override
    {
        if (saveEffort)
            saveEffort(score, id, std::move(answer));
    }
    void clearRating(const QUuid& id, WorkoutEffort::WriteCompletion answer) override
    {
        if (clearEffort)
            clearEffort(id, std::move(answer));
    }

    // Usage
    void capture(const QString& event, const QVariantMap& properties) override
    {
        if (analytics)
            analytics(event, properties);
    }
    void requestReview(const ReviewRequestManager::Trigger& trigger, std::chrono::milliseconds delay,
                       std::function<void()> action) override
    {
        // The delay is handed over as a value and nothing waits here: the script decides whether
        // and when `action` runs. Without one, `action` is dropped.
        if (review)
            review(trigger, delay, std::move(action));
    }

    // Coach
    std::optional<WorkoutFeedbackContent> cachedFeedbackOf(const QUuid& id) const override
    {
        return cachedFeedback ? cachedFeedback(id) : std::nullopt;
    }
    void keepFeedback(const QUuid& id, const WorkoutFeedbackContent& content) override
    {
        // Nothing is remembered here. Feedback kept this way comes back from `cachedFeedbackOf`
        // only if the test's two functions share a place to put it.
        if (cacheFeedback)
            cacheFeedback(id, content);
    }
    std::optional<StoredWorkoutFeedback> storedFeedbackOf(const QUuid& id) const override
    {
        return storedFeedback ? storedFeedback(id) : std::nullopt;
    }
    void saveFeedback(const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id) override
    {
        if (storeFeedback)
            storeFeedback(content, languageCode, id);
    }
    // The one answer that cannot be scripted. It follows the process's default locale, so a test
    // that compares the language code has to fix that locale first.
    QString feedbackLanguageCode() const override { return WorkoutFeedbackGenerator::languageCode(QLocale()); }
    Writing writeFeedback(const WorkoutData& workout, std::optional<qint64> steps,
                          const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                          Update update, Completion completion) override
    {
        // A null writing tells the caller that none began. Neither `update` nor `completion` is
        // called in that case, so the caller cannot wait for them.
        if (!generateFeedback)
            return nullptr;
        return generateFeedback(workout, steps, timeInZones, splits, std::move(update), std::move(completion));
    }
    Writing writeShortNote(const WorkoutData& workout, std::optional<qint64> steps, Update update,
                           Completion completion) override
    {
        // As with the full feedback, null comes back and both callbacks are dropped.
        if (!generateShortNote)
            return nullptr;
        return generateShortNote(workout, steps, std::move(update), std::move(completion));
    }
    bool isChatAvailable() const override { return coachChatAvailable && coachChatAvailable(); }
    std::shared_ptr<QObject> chatAbout(const activity::CoachChatRequest& request) override
    {
        if (!chatSession)
            return nullptr;
        // The braces fill the chat's inputs by position, so their order has to follow the fields
        // of WorkoutChatInputs. The last one is left empty. The session returned shares its
        // ownership with whatever pointer the script keeps, so a test can look at the same object
        // as the screen.
        return chatSession(
            {request.workout, request.stepCount, request.timeInZones, request.splits, request.feedback, {}});
    }
    void forgetChat(const QUuid& id) override
    {
        if (discardChat)
            discardChat(id);
    }
};

/// `scripted` as the detail screen's services, as the screen's parts are handed them.
struct HeldDetailServices
{
    // The services are built from the member `scripted`, named once for each of the four
    // interfaces, and not from the parameter `s`, which has been moved from by then.
    explicit HeldDetailServices(ScriptedDetailServices s)
        : scripted(std::move(s)), services(scripted, scripted, scripted, scripted)
    {
    }
    // Has to stay above `services`: members are initialised in the order they are declared, and
    // `services` is built from this one.
    ScriptedDetailServices scripted;
    activity::ActivityDetailServices services;
};

/// Hands `scripted` to `model` for as long as the model lives.
inline void attachServices(activity::ActivityDetailModel& model, ScriptedDetailServices scripted)
{
    // A QObject only so that a parent can own it. It has no signals, slots or properties, so it
    // needs no Q_OBJECT.
    struct Held : QObject
    {
        Held(ScriptedDetailServices s, QObject* parent) : QObject(parent), held(std::move(s)) {}
        HeldDetailServices held;
    };
    // The model is the parent and deletes this object in the QObject part of its destruction,
    // after the model's own destructor has run, so the services outlast the model's use of them. A
    // second call for the same model adds another holder, and the first stays until the model
    // goes.
    auto* held = new Held(std::move(scripted), &model);
    // The model gets a plain pointer into the holder, which never moves because it sits on the
    // heap.
    model.setServices(&held->held.services);
}

} // namespace vexlo::test
