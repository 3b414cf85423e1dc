#include "app/intents/WorkoutIntentHandler.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace vexlo::intents {
namespace {

const auto tag = u"Intents";

// The session state's raw values.
constexpr int notStarted = 1;
constexpr int running = 2;
constexpr int ended = 3;
constexpr int paused = 4;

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
    Log::line(tag,
              QStringLiteral("%1 workout: %2").arg(workoutIntentName(intent), QString::fromLatin1(response.encode())));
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
        target_.endWorkout();
        return WorkoutIntentResponse::success();
    }
    return WorkoutIntentResponse::failure(WorkoutIntentResponse::Reason::noMatch);
}

} // namespace vexlo::intents
