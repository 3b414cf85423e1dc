#include "app/coach/chat/WorkoutChatSession.h"

// The conversation's operations. Until the model is wired in they leave the chat as it is.
namespace vexlo {

bool WorkoutChatSession::isCoachChatAvailable(const CoachChatEnvironment&)
{
    return false;
}
void WorkoutChatSession::start() {}
void WorkoutChatSession::send(const QString&) {}
void WorkoutChatSession::clear() {}
void WorkoutChatSession::removeReminder(const QUuid&) {}
void WorkoutChatSession::openReminder(const QUuid&) const {}

} // namespace vexlo
