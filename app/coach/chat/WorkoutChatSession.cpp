#include "app/coach/chat/WorkoutChatSession.h"

#include <algorithm>

namespace vexlo {

namespace {
template <typename T, typename Signal> void assign(WorkoutChatSession* self, T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(self->*changed)();
}
} // namespace

WorkoutChatSession::WorkoutChatSession(WorkoutChatInputs inputs,
                                       std::shared_ptr<const CoachChatEnvironment> environment, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)),
      environment_(environment ? std::move(environment) : std::make_shared<const CoachChatEnvironment>()),
      reminderPillLabel_(tr("Remind me to do this", "Chat pill offering to add the next workout to Reminders"))
{
}

WorkoutChatSession::~WorkoutChatSession() = default;

bool WorkoutChatSession::hasUserMessages() const
{
    return std::ranges::any_of(messages_, [](const ChatMessage& m) { return m.role == ChatMessage::Role::user; });
}

void WorkoutChatSession::setMessages(QList<ChatMessage> messages)
{
    assign(this, messages_, std::move(messages), &WorkoutChatSession::messagesChanged);
}
void WorkoutChatSession::setResponding(bool value)
{
    assign(this, isResponding_, value, &WorkoutChatSession::isRespondingChanged);
}
void WorkoutChatSession::setStreamingReply(bool value)
{
    assign(this, isStreamingReply_, value, &WorkoutChatSession::isStreamingReplyChanged);
}
void WorkoutChatSession::setSuggestions(QStringList value)
{
    assign(this, suggestions_, std::move(value), &WorkoutChatSession::suggestionsChanged);
}
void WorkoutChatSession::setGeneratingSuggestions(bool value)
{
    assign(this, isGeneratingSuggestions_, value, &WorkoutChatSession::isGeneratingSuggestionsChanged);
}
void WorkoutChatSession::setLastSendFailed(bool value)
{
    assign(this, lastSendFailed_, value, &WorkoutChatSession::lastSendFailedChanged);
}
void WorkoutChatSession::setShowsReminderPill(bool value)
{
    assign(this, showsReminderPill_, value, &WorkoutChatSession::showsReminderPillChanged);
}
void WorkoutChatSession::setReminderPillLabel(QString value)
{
    assign(this, reminderPillLabel_, std::move(value), &WorkoutChatSession::reminderPillLabelChanged);
}

} // namespace vexlo
