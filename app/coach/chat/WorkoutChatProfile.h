#pragma once
// How a coach chat's language-model session is set up in each of its modes: the coach conversation with its
// tools, the opening greeting on the on-device model, and the short reminder turn with the reminder tool.

#include "app/coach/tools/CoachToolbox.h"
#include "platform/lm/LanguageModelSession.h"

#include <QList>
#include <QString>

#include <memory>

namespace vexlo {

enum class WorkoutChatMode;

/// The session property that selects the chat's mode; its value is the mode's number (coach 0, greeting 1,
/// reminder 2), coach when absent.
inline constexpr const char* workoutChatModeKey = "workoutChatMode";

/// The five coach tools the toolbox offers, in its order; none without a toolbox.
QList<std::shared_ptr<lm::Tool>> makeCoachTools(const CoachToolbox* toolbox);

/// A dynamic profile: read at each request, it picks the mode's instructions, tools, model and options.
struct WorkoutChatProfile
{
    QString coachInstructions;
    QList<std::shared_ptr<lm::Tool>> coachTools; ///< the coach tools, then the reminder-request tool
    QString greetingInstructions;
    QString reminderInstructions;
    std::shared_ptr<lm::Tool> reminderTool;
    lm::LanguageModel model;         ///< the chat's model for the coach and reminder modes
    lm::LanguageModel onDeviceModel; ///< the greeting always runs here

    /// The mode a session's properties name.
    static WorkoutChatMode mode(const lm::SessionProperties& properties);
    lm::Profile operator()(const lm::SessionProperties& properties) const;
};

} // namespace vexlo
