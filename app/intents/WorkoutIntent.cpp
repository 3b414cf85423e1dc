#include "app/intents/WorkoutIntent.h"

#include <QCoreApplication>
#include <QList>

namespace vexlo::intents {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("WorkoutIntents", text);
}

const char* reasonName(WorkoutIntentResponse::Reason reason)
{
    switch (reason) {
    case WorkoutIntentResponse::Reason::none:
        return "";
    case WorkoutIntentResponse::Reason::noMatch:
        return "no-match";
    case WorkoutIntentResponse::Reason::mirrored:
        return "mirrored";
    case WorkoutIntentResponse::Reason::notAvailable:
        return "not-available";
    case WorkoutIntentResponse::Reason::notSaved:
        return "not-saved";
    case WorkoutIntentResponse::Reason::notStarted:
        return "not-started";
    }
    return "";
}

} // namespace

QString workoutIntentName(WorkoutIntent intent)
{
    switch (intent) {
    case WorkoutIntent::pause:
        return QStringLiteral("pause");
    case WorkoutIntent::resume:
        return QStringLiteral("resume");
    case WorkoutIntent::end:
        return QStringLiteral("end");
    }
    return QString();
}

std::optional<WorkoutIntent> workoutIntentFromName(QStringView name)
{
    for (const auto intent : {WorkoutIntent::pause, WorkoutIntent::resume, WorkoutIntent::end})
        if (name == workoutIntentName(intent))
            return intent;
    return std::nullopt;
}

QByteArray WorkoutIntentResponse::encode() const
{
    QByteArray line = QByteArray::number(int(code));
    if (code != IntentResponseCode::success)
        line += ' ' + QByteArray(reasonName(reason));
    return line;
}

std::optional<WorkoutIntentResponse> WorkoutIntentResponse::decode(QByteArrayView text)
{
    const QList<QByteArray> parts = text.trimmed().toByteArray().split(' ');
    if (parts.size() == 1 && parts.first() == "7")
        return success();
    if (parts.size() != 2 || parts.first() != "5")
        return std::nullopt;
    for (const auto reason :
         {Reason::noMatch, Reason::mirrored, Reason::notAvailable, Reason::notSaved, Reason::notStarted})
        if (parts.at(1) == reasonName(reason))
            return failure(reason);
    return std::nullopt;
}

QString workoutIntentAnswerText(WorkoutIntent intent, IntentDelivery delivery, const WorkoutIntentResponse& response)
{
    using Reason = WorkoutIntentResponse::Reason;
    switch (delivery) {
    case IntentDelivery::notRunning:
        switch (intent) {
        //: Printed by `vexlo --workout-intent pause` when the app is not open.
        case WorkoutIntent::pause:
            return tr("Vexlo is not running, so there is no workout to pause.");
        //: Printed by `vexlo --workout-intent resume` when the app is not open.
        case WorkoutIntent::resume:
            return tr("Vexlo is not running, so there is no workout to resume.");
        //: Printed by `vexlo --workout-intent end` when the app is not open.
        case WorkoutIntent::end:
            return tr("Vexlo is not running, so there is no workout to end.");
        }
        break;
    case IntentDelivery::unanswered:
        //: Printed by `vexlo --workout-intent` when the open app did not answer.
        return tr("Vexlo did not answer; the workout was left as it was.");
    case IntentDelivery::answered:
        break;
    }
    if (response.code == IntentResponseCode::success) {
        switch (intent) {
        //: Printed by `vexlo --workout-intent pause` once the workout is paused.
        case WorkoutIntent::pause:
            return tr("Paused the workout.");
        //: Printed by `vexlo --workout-intent resume` once the workout runs again.
        case WorkoutIntent::resume:
            return tr("Resumed the workout.");
        //: Printed by `vexlo --workout-intent end` once the workout is ending.
        case WorkoutIntent::end:
            return tr("Ended the workout.");
        }
    }
    if (response.reason == Reason::mirrored) {
        switch (intent) {
        //: Printed by `vexlo --workout-intent pause` while the workout runs on the watch.
        case WorkoutIntent::pause:
            return tr("The workout runs on the watch: pause it there.");
        //: Printed by `vexlo --workout-intent resume` while the workout runs on the watch.
        case WorkoutIntent::resume:
            return tr("The workout runs on the watch: resume it there.");
        //: Printed by `vexlo --workout-intent end` while the workout runs on the watch.
        case WorkoutIntent::end:
            return tr("The workout runs on the watch: end it there.");
        }
    }
    if (response.reason == Reason::notSaved && intent == WorkoutIntent::pause)
        //: Printed by `vexlo --workout-intent pause` when the pause could not be recorded (the device is full or
        //: its health data cannot be written); the workout keeps running and the app tries again
        return tr("The workout could not be paused and is still running; Vexlo keeps trying. Free up space or end "
                  "the workout.");
    if (response.reason == Reason::notSaved && intent == WorkoutIntent::resume)
        //: Printed by `vexlo --workout-intent resume` when the resume could not be recorded (the device is full
        //: or its health data cannot be written); the workout stays paused and the app tries again
        return tr("The workout could not be resumed and is still paused; Vexlo keeps trying. Free up space on "
                  "this device.");
    if (response.reason == Reason::notSaved)
        //: Printed by `vexlo --workout-intent end` when the workout ended but could not be saved (the device is
        //: full or its health data cannot be written); the app keeps it and saves it later
        return tr("The workout ended at the time you chose but could not be saved yet; Vexlo keeps it and saves it "
                  "as soon as it can.");
    if (response.reason == Reason::notStarted)
        //: Printed by `vexlo --workout-intent end` when the workout had not started yet (its countdown was waiting,
        //: for example for a location question): it was cancelled and nothing was recorded
        return tr("No workout had started yet; the one waiting to start was cancelled.");
    if (response.reason == Reason::notAvailable)
        //: Printed by `vexlo --workout-intent` when the open app cannot take workout commands.
        return tr("This Vexlo cannot pause, resume or end workouts from the command line.");
    switch (intent) {
    //: Printed by `vexlo --workout-intent pause` when no workout is running.
    case WorkoutIntent::pause:
        return tr("No running workout to pause.");
    //: Printed by `vexlo --workout-intent resume` when no workout is paused.
    case WorkoutIntent::resume:
        return tr("No paused workout to resume.");
    //: Printed by `vexlo --workout-intent end` when no workout has started.
    case WorkoutIntent::end:
        return tr("No workout to end.");
    }
    return QString();
}

} // namespace vexlo::intents
