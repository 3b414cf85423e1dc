#include "app/intents/WorkoutIntentHandler.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QTimer>

namespace vexlo::intents {
namespace {

const auto tag = u"Intents";

// The session state's raw values.
constexpr int notStarted = 1;
constexpr int running = 2;
constexpr int ended = 3;
constexpr int paused = 4;
constexpr int prepared = 5;
constexpr int stopped = 6;

} // namespace

WorkoutIntentHandler::WorkoutIntentHandler(WorkoutIntentTarget& target, QObject* parent)
    : QObject(parent), target_(target)
{
}

void WorkoutIntentHandler::handle(WorkoutIntent intent, Completion completion)
{
    if (!MainThread::isCurrent()) {
        MainThread::dispatch(this, [this, intent, completion = std::move(completion)]() mutable {
            handle(intent, std::move(completion));
        });
        return;
    }
    const WorkoutIntentResponse response = act(intent);
    if (intent == WorkoutIntent::end && response.code == IntentResponseCode::success)
        return answerEnd(std::move(completion), 0);
    if (response.code == IntentResponseCode::success)
        return answerControl(intent, std::move(completion), 0);
    Log::line(tag,
              QStringLiteral("%1 workout: %2").arg(workoutIntentName(intent), QString::fromLatin1(response.encode())));
    if (completion)
        completion(response);
}

void WorkoutIntentHandler::waitAndRetry(int waitedMs, std::function<void(int)> again)
{
    constexpr int step = 50;
    QTimer::singleShot(step, this, [again = std::move(again), waitedMs] { again(waitedMs + step); });
}

void WorkoutIntentHandler::answerControl(WorkoutIntent intent, Completion completion, int waitedMs)
{
    // The session records a pause or resume within moments; only a recorded one is answered as done, and one
    // the store refused (or that is still not recorded after the settle time) is answered as not saved.
    if (target_.isControlPending() && waitedMs < endSettleTimeMs)
        return waitAndRetry(waitedMs, [this, intent, completion = std::move(completion)](int waited) mutable {
            answerControl(intent, std::move(completion), waited);
        });
    const int recorded = intent == WorkoutIntent::pause ? paused : running;
    const WorkoutIntentResponse response =
        target_.state() == recorded ? WorkoutIntentResponse::success()
                                    : WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::notSaved);
    Log::line(tag,
              QStringLiteral("%1 workout: %2").arg(workoutIntentName(intent), QString::fromLatin1(response.encode())));
    if (completion)
        completion(response);
}

void WorkoutIntentHandler::answerEnd(Completion completion, int waitedMs)
{
    // Saving runs on: a save the store refused shows within moments, and a save still under way after the
    // settle time is answered as the end it is.
    const bool settling = target_.state() == stopped && !target_.isEndUnsaved();
    if (settling && waitedMs < endSettleTimeMs)
        return waitAndRetry(waitedMs, [this, completion = std::move(completion)](int waited) mutable {
            answerEnd(std::move(completion), waited);
        });
    const WorkoutIntentResponse response = target_.isEndUnsaved()
                                               ? WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::notSaved)
                                               : WorkoutIntentResponse::success();
    Log::line(tag, QStringLiteral("end workout: %1").arg(QString::fromLatin1(response.encode())));
    if (completion)
        completion(response);
}

WorkoutIntentResponse WorkoutIntentHandler::act(WorkoutIntent intent)
{
    // The controller leaves a mirrored session to the watch; answering success would claim an action not taken.
    if (target_.isMirrored())
        return WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::mirrored);
    const int state = target_.state();
    switch (intent) {
    case WorkoutIntent::pause:
        if (state != running)
            break;
        target_.pauseWorkout();
        return WorkoutIntentResponse::success();
    case WorkoutIntent::resume:
        if (state != paused)
            break;
        target_.resumeWorkout();
        return WorkoutIntentResponse::success();
    case WorkoutIntent::end:
        if (state == notStarted || state == ended)
            break;
        // Ended already, and waiting for room to save it: ending again changes nothing.
        if (state == stopped && target_.isEndUnsaved())
            return WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::notSaved);
        target_.endWorkout();
        // A workout whose countdown still waits (on its start, or on a question) was cancelled, not ended: saying
        // "ended" would claim a workout that was never recorded.
        if (state == prepared)
            return WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::notStarted);
        return WorkoutIntentResponse::success();
    }
    return WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::noMatch);
}

} // namespace vexlo::intents
