/*
 * Sets up a chat and holds the setters for its observed state. The constructor writes the
 * instruction texts once from the workout, and each session made later, by clear or by the
 * on-device retry, reuses them. The setters signal only when assign reports a change, so repeating
 * a value does not notify observers.
 */
#include "app/coach/chat/WorkoutChatSession.h"

#include "app/coach/chat/CoachInstructions.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace vexlo {

// A null environment is replaced by a default one before modelKeys_ reads it, which relies on
// environment_ being declared first. The default has models that offer nothing, no toolbox and an
// empty key store.
WorkoutChatSession::WorkoutChatSession(WorkoutChatInputs inputs,
                                       std::shared_ptr<const CoachChatEnvironment> environment, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)),
      environment_(environment ? std::move(environment) : std::make_shared<const CoachChatEnvironment>()),
      modelKeys_(environment_->modelKeys ? environment_->modelKeys : lm::ModelKeyStore::empty()),
      reminderPillLabel_(defaultReminderPillLabel()), reminderInbox_(std::make_shared<ReminderReceiptInbox>())
{
    const QLocale locale = environment_->models->appLocale();
    // The summary goes into the coach instructions, so it has to be built first.
    workoutSummary_ = WorkoutPromptFacts::facts(inputs_.workout, inputs_.stepCount, inputs_.timeInZones, inputs_.splits,
                                                inputs_.units);
    instructions_ = CoachInstructions::coachInstructions(inputs_.workout, workoutSummary_, inputs_.feedback, locale);
    reminderInstructions_ =
        CoachInstructions::coachReminderInstructions(inputs_.workout, locale, Calendar::current().timeZone);
    greetingInstructions_ = CoachInstructions::coachGreetingInstructions(inputs_.workout, locale);
    // Comes last because makeChatSession copies the three instruction texts and the inbox into the
    // session; a text set later would not reach it.
    installSession(makeChatSession());
}

// Searching the children also finds replaced sessions whose deleteLater has not run yet, which
// session_ no longer points to.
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

// The signal also announces hasUserMessages, which is computed from this list.
void WorkoutChatSession::setMessages(const QList<ChatMessage>& messages)
{
    if (assign(messages_, messages))
        Q_EMIT messagesChanged();
}
void WorkoutChatSession::setResponding(bool value)
{
    if (assign(isResponding_, value))
        Q_EMIT isRespondingChanged();
}
void WorkoutChatSession::setStreamingReply(bool value)
{
    if (assign(isStreamingReply_, value))
        Q_EMIT isStreamingReplyChanged();
}
void WorkoutChatSession::setSuggestions(const QStringList& value)
{
    if (assign(suggestions_, value))
        Q_EMIT suggestionsChanged();
}
void WorkoutChatSession::setGeneratingSuggestions(bool value)
{
    if (assign(isGeneratingSuggestions_, value))
        Q_EMIT isGeneratingSuggestionsChanged();
}
void WorkoutChatSession::setLastSendFailed(bool value)
{
    if (assign(lastSendFailed_, value))
        Q_EMIT lastSendFailedChanged();
}
void WorkoutChatSession::setShowsReminderPill(bool value)
{
    if (assign(showsReminderPill_, value))
        Q_EMIT showsReminderPillChanged();
}
void WorkoutChatSession::setReminderPillLabel(const QString& value)
{
    if (assign(reminderPillLabel_, value))
        Q_EMIT reminderPillLabelChanged();
}

} // namespace vexlo
