#pragma once
// The three workout intents, their answers and the words a command line prints for them.
#include <QByteArray>
#include <QString>

#include <optional>

namespace vexlo::intents {

enum class WorkoutIntent { pause, resume, end };

/// "pause", "resume", "end".
QString workoutIntentName(WorkoutIntent intent);
/// None for any other text.
std::optional<WorkoutIntent> workoutIntentFromName(QStringView name);

/// The platform's response codes, shared by the three intents.
enum class IntentResponseCode : int {
    failure = 5, ///< no workout the intent fits
    success = 7,
};

struct WorkoutIntentResponse
{
    enum class Reason {
        none,         ///< the action was taken
        noMatch,      ///< no workout in the state the intent needs
        mirrored,     ///< the workout runs on the watch and is only mirrored here
        notAvailable, ///< the running app takes no intents
        notSaved,     ///< the store could not record the action (an end is kept and saved later)
        notStarted,   ///< an end of a workout whose countdown had not finished: it was cancelled, not ended
    };
    IntentResponseCode code = IntentResponseCode::failure;
    Reason reason = Reason::noMatch;

    static WorkoutIntentResponse success() { return {IntentResponseCode::success, Reason::none}; }
    static WorkoutIntentResponse failure(Reason reason) { return {IntentResponseCode::failure, reason}; }
    bool operator==(const WorkoutIntentResponse&) const = default;

    /// One line, "7" or "5 mirrored" (the code, then the reason of a failure).
    QByteArray encode() const;
    /// None for anything that is not a line of this form.
    static std::optional<WorkoutIntentResponse> decode(QByteArrayView text);
};

/// How a later launch's intent fared.
enum class IntentDelivery {
    answered,   ///< the running app answered
    notRunning, ///< no app runs for this data directory
    unanswered, ///< an app runs but did not take the intent or did not answer in time
};

/// The line the command line prints: "Paused the workout.", "No running workout to pause." ...
QString workoutIntentAnswerText(WorkoutIntent intent, IntentDelivery delivery,
                                const WorkoutIntentResponse& response = {});

} // namespace vexlo::intents
