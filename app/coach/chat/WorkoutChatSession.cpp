#include "app/coach/chat/WorkoutChatSession.h"

#include "app/coach/chat/CoachInstructions.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "platform/core/Clock.h"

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
      reminderPillLabel_(defaultReminderPillLabel()), reminderInbox_(std::make_shared<ReminderReceiptInbox>())
{
    const QLocale locale = appLocaleOf(*environment_);
    workoutSummary_ =
        WorkoutPromptFacts::facts(inputs_.workout, inputs_.stepCount, inputs_.timeInZones, inputs_.splits);
    instructions_ = CoachInstructions::coachInstructions(inputs_.workout, workoutSummary_, inputs_.feedback, locale);
    reminderInstructions_ =
        CoachInstructions::coachReminderInstructions(inputs_.workout, locale, Calendar::current().timeZone);
    greetingInstructions_ = CoachInstructions::coachGreetingInstructions(inputs_.workout, locale);
    installSession(makeChatSession());
}

WorkoutChatSession::~WorkoutChatSession()
{
    // The model sessions go first, so that no answer of theirs reaches a chat that is half destroyed.
    qDeleteAll(findChildren<lm::LanguageModelSession*>(Qt::FindDirectChildrenOnly));
}

QString WorkoutChatSession::defaultReminderPillLabel()
{
    //: Chat pill offering to add the next workout to Reminders
    return tr("Remind me to do this", "Chat pill offering to add the next workout to Reminders");
}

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
