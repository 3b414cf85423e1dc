#pragma once
// What the workout detail screen asks of the coach: its written feedback (kept in memory and in the workout
// database, in the language it was written in) and the chat about the workout. The composition root hands over
// the coach; the screen knows the chat only as the object the coach's chat view takes.
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecords.h"
#include "app/workouts/model/WorkoutSplits.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo::activity {

/// What a chat is about.
struct CoachChatRequest
{
    WorkoutData workout;
    std::optional<qint64> stepCount;
    std::map<int, double> timeInZones; ///< zone number → seconds
    QList<WorkoutSplitStat> splits;
    std::optional<WorkoutFeedbackContent> feedback;
};

/// One feedback being written. Dropping it does not stop the writing; `cancel` does, and then neither the update
/// nor the completion is called.
class CoachFeedbackWriting
{
public:
    virtual ~CoachFeedbackWriting() = default;
    virtual void cancel() = 0;
};

/// Runs on the GUI thread; the coach answers there too.
class WorkoutCoach
{
public:
    /// The feedback so far, in order.
    using Update = std::function<void(const WorkoutFeedbackContent&)>;
    /// Called once, later: the finished feedback, or nothing.
    using Completion = std::function<void(std::optional<WorkoutFeedbackContent>)>;
    using Writing = std::shared_ptr<CoachFeedbackWriting>;

    virtual ~WorkoutCoach() = default;

    virtual std::optional<WorkoutFeedbackContent> cachedFeedbackOf(const QUuid& workoutId) const = 0;
    virtual void keepFeedback(const QUuid& workoutId, const WorkoutFeedbackContent& content) = 0;
    /// The lasting copy in the workout database, with the language it was written in.
    virtual std::optional<StoredWorkoutFeedback> storedFeedbackOf(const QUuid& workoutId) const = 0;
    virtual void saveFeedback(const WorkoutFeedbackContent& content, const QString& languageCode,
                              const QUuid& workoutId) = 0;
    /// The language code of the current locale's language ("en" without one): the language feedback is written in.
    virtual QString feedbackLanguageCode() const = 0;

    /// Starts writing full feedback; none where no model can write it (the completion is then never called).
    virtual Writing writeFeedback(const WorkoutData& workout, std::optional<qint64> stepCount,
                                  const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                                  Update update, Completion completion) = 0;
    /// The note for a very short workout; none as for `writeFeedback`.
    virtual Writing writeShortNote(const WorkoutData& workout, std::optional<qint64> stepCount, Update update,
                                   Completion completion) = 0;

    /// Whether the chat can be offered (the system version is checked by the screen).
    virtual bool isChatAvailable() const = 0;
    /// The workout's chat, made from the request the first time; none without one.
    virtual std::shared_ptr<QObject> chatAbout(const CoachChatRequest& request) = 0;
    /// Forgets the workout's chat unless the person wrote in it, so the next one starts from the new feedback.
    virtual void forgetChat(const QUuid& workoutId) = 0;
};

} // namespace vexlo::activity
