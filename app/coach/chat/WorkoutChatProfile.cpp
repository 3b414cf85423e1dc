/*
 * Turns the mode number stored in a session's properties into the model, instructions, tools and
 * options for a request. The chat writes the number before it starts a turn, so one session can
 * switch between greeting, reminder and coach without being rebuilt.
 */
#include "app/coach/chat/WorkoutChatProfile.h"

#include "app/coach/chat/WorkoutChatSession.h"

namespace vexlo {

QList<std::shared_ptr<lm::Tool>> makeCoachTools(const CoachToolbox* toolbox)
{
    return toolbox ? toolbox->coachTools() : QList<std::shared_ptr<lm::Tool>>{};
}

// A missing value, one that is not a number and a number of no known mode all give coach.
WorkoutChatMode WorkoutChatProfile::mode(const lm::SessionProperties& properties)
{
    bool ok = false;
    const int value = properties.value(QLatin1String(workoutChatModeKey)).toInt(&ok);
    if (!ok)
        return WorkoutChatMode::coach;
    switch (value) {
    case int(WorkoutChatMode::greeting):
        return WorkoutChatMode::greeting;
    case int(WorkoutChatMode::reminder):
        return WorkoutChatMode::reminder;
    default:
        return WorkoutChatMode::coach;
    }
}

lm::Profile WorkoutChatProfile::operator()(const lm::SessionProperties& properties) const
{
    lm::Profile profile;
    switch (mode(properties)) {
    case WorkoutChatMode::greeting:
        profile.model = onDeviceModel;
        profile.instructions = greetingInstructions;
        // The greeting gets no tools and a short reply limit.
        profile.allowsToolCalling = false;
        profile.options.maximumResponseTokens = 100;
        return profile;
    case WorkoutChatMode::reminder:
        profile.model = model;
        profile.instructions = reminderInstructions;
        // The tool is null when the chat has no toolbox.
        if (reminderTool)
            profile.tools.append(reminderTool);
        profile.options.temperature = 0.3;
        profile.options.maximumResponseTokens = 120;
        profile.options.reasoningLevel = lm::ReasoningLevel::light;
        return profile;
    case WorkoutChatMode::coach:
        break;
    }
    // Coach mode leaves the options at their defaults, so those passed with the request are not
    // overridden here.
    profile.model = model;
    profile.instructions = coachInstructions;
    profile.tools = coachTools;
    return profile;
}

} // namespace vexlo
