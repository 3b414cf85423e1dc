#pragma once
// Answers the pause, resume and end intents by looking at the workout's state and, where the intent fits it,
// asking the controller to act. The answer comes after the action was taken, never before it ran; a workout
// mirrored from the watch is refused (the controller would not act on it).
#include "app/intents/WorkoutIntent.h"
#include "app/intents/WorkoutIntentTarget.h"

#include <QObject>

#include <functional>

namespace vexlo::intents {

class WorkoutIntentHandler : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const WorkoutIntentResponse&)>;

    /// `target` outlives the handler.
    explicit WorkoutIntentHandler(WorkoutIntentTarget& target, QObject* parent = nullptr);

    /// Callable from any thread: the state is read and the action taken on the GUI thread, then `completion`
    /// runs there once with the answer (at once when called on the GUI thread and the answer is known; a pause
    /// or resume waits up to `endSettleTime` for the session to record it, an end as long for the save, so that
    /// an action the store could not record is not answered as done).
    void handle(WorkoutIntent intent, Completion completion);

    void handlePauseWorkout(Completion completion) { handle(WorkoutIntent::pause, std::move(completion)); }
    void handleResumeWorkout(Completion completion) { handle(WorkoutIntent::resume, std::move(completion)); }
    void handleEndWorkout(Completion completion) { handle(WorkoutIntent::end, std::move(completion)); }

    static constexpr int endSettleTimeMs = 1000;

private:
    WorkoutIntentResponse act(WorkoutIntent intent);
    void answerEnd(Completion completion, int waitedMs);
    void answerControl(WorkoutIntent intent, Completion completion, int waitedMs);
    /// Runs `again` after a short wait, with the time waited so far.
    void waitAndRetry(int waitedMs, std::function<void(int)> again);

    WorkoutIntentTarget& target_;
};

} // namespace vexlo::intents
