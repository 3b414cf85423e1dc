/*
 * Turns a workout's chat session into what the QML screen shows: a list model with one row per
 * message, and properties worked out from the session on each read. adopt() connects the session's
 * signals, which refresh the rows or announce stateChanged. bindSession() exchanges the session
 * handed in for the one the store gives, once the feedback step is over and both a session and the
 * chats are set; the setters of these three each try it, so they may come in any order. Sending
 * and reminder actions go to the session, and their effects come back through its signals.
 */
#include "app/coach/views/WorkoutChatPresenter.h"

#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/views/ChatPresenter.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/ui/SystemVersion.h"

#include <QLocale>
#include <QQmlEngine>
#include <QRandomGenerator>

#include <chrono>

namespace vexlo::coach {

namespace {

// A message without a receipt reads as Adding even when nothing is being added, so the look means
// something only while ShowsReceiptCardRole is true.
ChatMessageListModel::ReceiptLook lookOf(const ChatMessage& message)
{
    if (!message.reminderReceipt)
        return ChatMessageListModel::Adding;
    switch (message.reminderReceipt->state) {
    case ChatReminderReceipt::State::added:
        return ChatMessageListModel::Added;
    case ChatReminderReceipt::State::removed:
        return ChatMessageListModel::Removed;
    case ChatReminderReceipt::State::failed:
        return ChatMessageListModel::Failed;
    }
    return ChatMessageListModel::Added;
}

/// Reminders are offered from the system version that has them.
constexpr int reminderVersion = 27;

} // namespace

// ---- rows ----

int ChatMessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(messages_.size());
}

// Answers are worked out on request and not cached per row, so a view learns of a new one only
// through the signals update() sends.
QVariant ChatMessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= messages_.size())
        return {};
    const ChatMessage& m = messages_.at(index.row());
    const ChatState state{messages_, isStreamingReply_};
    switch (role) {
    case MessageIdRole:
        return m.id.toString(QUuid::WithoutBraces);
    case IsUserRole:
        return m.role == ChatMessage::Role::user;
    case TextRole:
        return m.text;
    case IsStreamingRole:
        return isStreamingMessage(state, m);
    case CanCopyRole:
        return canCopy(state, m);
    case ShowsDisclaimerRole:
        return showsDisclaimer(state, m);
    case ShowsReceiptCardRole:
        // The card also shows while the reminder is still being added, before a receipt exists.
        // Below the reminder version it stays hidden even if the message carries a receipt.
        return SystemVersion::isAtLeast(reminderVersion) && (m.reminderReceipt.has_value() || m.isAddingReminder);
    case ReceiptLookRole:
        return lookOf(m);
    case ReceiptTitleRole:
        return m.reminderReceipt ? m.reminderReceipt->title : QString();
    case ReceiptDueRole:
        return m.reminderReceipt ? reminderDueText(m.reminderReceipt->dueDate) : QString();
    case ShowsRemindersSettingsRole:
        return m.showsRemindersSettings;
    default:
        return {};
    }
}

// Delegates bind to these names, so a role added to the enum needs an entry here and a case in
// data() to reach QML.
QHash<int, QByteArray> ChatMessageListModel::roleNames() const
{
    return {{MessageIdRole, "messageId"},
            {IsUserRole, "isUser"},
            {TextRole, "text"},
            {IsStreamingRole, "isStreaming"},
            {CanCopyRole, "canCopy"},
            {ShowsDisclaimerRole, "showsDisclaimer"},
            {ShowsReceiptCardRole, "showsReceiptCard"},
            {ReceiptLookRole, "receiptLook"},
            {ReceiptTitleRole, "receiptTitle"},
            {ReceiptDueRole, "receiptDue"},
            {ShowsRemindersSettingsRole, "showsRemindersSettings"}};
}

// Picks the narrowest signal that fits, so a view can keep its delegates: the same ids give
// dataChanged, new ids after the old ones give an insertion, and anything else, such as a removal
// or another chat, resets the model.
void ChatMessageListModel::update(const QList<ChatMessage>& messages, bool isStreamingReply)
{
    const bool sameIds = messages.size() == messages_.size() &&
                         std::equal(messages.cbegin(), messages.cend(), messages_.cbegin(),
                                    [](const ChatMessage& a, const ChatMessage& b) { return a.id == b.id; });
    if (!sameIds) {
        // A message added at the end (the usual turn) keeps the rows before it.
        const bool appended = messages.size() > messages_.size() &&
                              std::equal(messages_.cbegin(), messages_.cend(), messages.cbegin(),
                                         [](const ChatMessage& a, const ChatMessage& b) { return a.id == b.id; });
        if (appended) {
            const QList<ChatMessage> before = messages_;
            const int first = int(messages_.size());
            // The last row is inclusive: going from 3 messages to 5 announces rows 3 to 4. The
            // list must change between the begin and end calls, or views see a count that
            // contradicts the signals.
            beginInsertRows({}, first, int(messages.size()) - 1);
            messages_ = messages;
            isStreamingReply_ = isStreamingReply;
            endInsertRows();
            // The rules of earlier rows (disclaimer, copy) depend on which message is last.
            if (first > 0)
                Q_EMIT dataChanged(index(0), index(first - 1));
        } else {
            beginResetModel();
            messages_ = messages;
            isStreamingReply_ = isStreamingReply;
            endResetModel();
        }
        Q_EMIT countChanged();
        return;
    }
    const bool streamingChanged = isStreamingReply != isStreamingReply_;
    QList<ChatMessage> old = std::exchange(messages_, messages);
    isStreamingReply_ = isStreamingReply;
    // The flag feeds the rules of every row, so a change of it announces them all, edited messages
    // included. An empty list has no valid index to announce.
    if (streamingChanged) {
        if (!messages_.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(messages_.size()) - 1));
        return;
    }
    // The ids match here, so old and new rows pair up by position. With 6 messages of which only
    // the last gained text, only row 5 is announced.
    for (int row = 0; row < messages_.size(); ++row) {
        if (!(old.at(row) == messages_.at(row)))
            Q_EMIT dataChanged(index(row), index(row));
    }
}

// ---- presenter ----

WorkoutChatPresenter::WorkoutChatPresenter(QObject* parent)
    : QObject(parent), selectionTimer_(std::make_unique<Timer>(this, [this] {
          // Ends the pending selection that select() began, which brings the other suggestions
          // back.
          selectedSuggestion_.reset();
          Q_EMIT stateChanged();
      }))
{
}

// Defaulted here because the header only forward-declares Timer, and the unique_ptr needs the
// complete type to delete it.
WorkoutChatPresenter::~WorkoutChatPresenter() = default;

void WorkoutChatPresenter::setChats(WorkoutChats* chats)
{
    if (chats == chats_)
        return;
    chats_ = chats;
    Q_EMIT chatsChanged();
    if (!bound_)
        bindSession();
}

void WorkoutChatPresenter::setHaptics(ui::Haptics* haptics)
{
    if (haptics == haptics_)
        return;
    haptics_ = haptics;
    Q_EMIT hapticsChanged();
}

void WorkoutChatPresenter::setSession(WorkoutChatSession* session)
{
    if (session == session_)
        return;
    adopt(session);
    // A chat handed over after the feedback step ended is bound now; later only a change of that step binds.
    if (!bound_)
        bindSession();
}

void WorkoutChatPresenter::adopt(WorkoutChatSession* session)
{
    // Disconnecting comes before held_ is dropped: that may destroy the old chat, whose destroyed
    // signal would otherwise call adopt(nullptr) in the middle of this call.
    for (const auto& connection : connections_)
        disconnect(connection);
    connections_.clear();
    if (held_.get() != session)
        held_.reset();
    session_ = session;
    // Seeded from the session, so a chat taken over in mid-answer still counts as finishing, while
    // an idle one does not set off the end-of-answer steps.
    wasResponding_ = session ? session->isResponding() : false;
    if (session) {
        const auto state = [this] { Q_EMIT stateChanged(); };
        connections_ = {
            connect(session, &WorkoutChatSession::messagesChanged, this, &WorkoutChatPresenter::sessionMessagesChanged),
            connect(session, &WorkoutChatSession::isStreamingReplyChanged, this, &WorkoutChatPresenter::refreshRows),
            connect(session, &WorkoutChatSession::isRespondingChanged, this,
                    &WorkoutChatPresenter::sessionRespondingChanged),
            connect(session, &WorkoutChatSession::suggestionsChanged, this, state),
            connect(session, &WorkoutChatSession::isGeneratingSuggestionsChanged, this, state),
            connect(session, &WorkoutChatSession::showsReminderPillChanged, this, state),
            connect(session, &WorkoutChatSession::reminderPillLabelChanged, this, state),
            connect(session, &QObject::destroyed, this, [this] { adopt(nullptr); }),
        };
    }
    // The rows are refreshed before the signals, so a handler of sessionChanged already finds the
    // new chat's messages.
    refreshRows();
    Q_EMIT sessionChanged();
    Q_EMIT stateChanged();
}

void WorkoutChatPresenter::setFeedbackResolved(bool value)
{
    if (value == isFeedbackResolved_)
        return;
    isFeedbackResolved_ = value;
    // Each change of the step allows one new binding. When the value turns false, bindSession()
    // returns early and the present chat stays.
    bound_ = false;
    Q_EMIT isFeedbackResolvedChanged();
    bindSession();
}

// Only stores the map. bindSession() reads it when it runs, so the map has to be set before the
// feedback step is marked as over to reach the chat.
void WorkoutChatPresenter::setFeedback(const QVariantMap& value)
{
    if (value == feedback_)
        return;
    feedback_ = value;
    Q_EMIT feedbackChanged();
}

// The "feedback" key decides whether there is a record at all; the other two may be missing. A map
// with only that key gives a record with no tips and an empty tryNextTime.
std::optional<WorkoutFeedbackContent> WorkoutChatPresenter::feedbackContent(const QVariantMap& map)
{
    if (map.isEmpty() || !map.contains(QStringLiteral("feedback")))
        return std::nullopt;
    WorkoutFeedbackContent content;
    content.feedback = map.value(QStringLiteral("feedback")).toString();
    content.tips = map.value(QStringLiteral("tips")).toStringList();
    content.tryNextTime = map.value(QStringLiteral("tryNextTime")).toString();
    return content;
}

void WorkoutChatPresenter::bindSession()
{
    // Returning with bound_ still false is what lets a later setter try again once the missing
    // piece arrives.
    if (!isFeedbackResolved_ || !session_ || !chats_)
        return;
    // A chat made before the feedback was known is made again with it; one the person wrote in stays.
    WorkoutChatInputs inputs = session_->inputs();
    // The inputs are a local copy, so the feedback is added to the request to the store and not to
    // the session's own inputs.
    inputs.feedback = feedbackContent(feedback_);
    WorkoutChatStore& store = chats_->store();
    if (session_->messages().isEmpty())
        store.discardIfUnused(inputs.workout.id);
    std::shared_ptr<WorkoutChatSession> bound = store.session(inputs);
    // Set before adopt(), whose signals can reach code that sets the session again; setSession()
    // would otherwise start a second binding from inside this one.
    bound_ = true;
    held_ = bound; // before adopting it, which drops a chat held for another one
    if (bound.get() != session_.data())
        adopt(bound.get());
    session_->start();
}

void WorkoutChatPresenter::refreshRows()
{
    if (session_)
        messages_.update(session_->messages(), session_->isStreamingReply());
    else
        messages_.update({}, false);
}

void WorkoutChatPresenter::sessionMessagesChanged()
{
    // The rows come first, so the screen scrolls to a message that is already in the model.
    refreshRows();
    if (session_ && session_->isResponding())
        Q_EMIT followNewestRequested();
}

void WorkoutChatPresenter::sessionRespondingChanged()
{
    const bool responding = session_ && session_->isResponding();
    // Only the step from answering to idle gives haptics, and only once the person has written
    // something, so an opening answer ends silently.
    if (wasResponding_ && !responding && session_->hasUserMessages() && haptics_)
        haptics_->notification(session_->lastSendFailed() ? ui::Haptics::Error : ui::Haptics::Success);
    const bool ended = wasResponding_ && !responding;
    wasResponding_ = responding;
    Q_EMIT stateChanged();
    // A streamed answer leaves a snapshot string and its markup behind for every token; the script heap gives
    // them back only when collected, and the heap trim then returns the pages.
    if (ended) {
        // Null when no QML engine is associated with this object; there is then no script heap to
        // collect.
        if (QQmlEngine* engine = qmlEngine(this))
            engine->collectGarbage();
    }
}

bool WorkoutChatPresenter::isResponding() const
{
    return session_ && session_->isResponding();
}

bool WorkoutChatPresenter::isGeneratingSuggestions() const
{
    return session_ && session_->isGeneratingSuggestions();
}

bool WorkoutChatPresenter::showsSuggestionRow() const
{
    // The coach:: prefix is needed: without it the name finds this member function and not the
    // free one with the rules.
    return session_ && coach::showsSuggestionRow(selectedSuggestion_, session_->isResponding(),
                                                 session_->isGeneratingSuggestions(), session_->suggestions());
}

bool WorkoutChatPresenter::showsReminderPill() const
{
    // A chosen suggestion hides the pill, while choosing the pill itself keeps it visible until
    // the selection ends.
    return session_ && SystemVersion::isAtLeast(reminderVersion) && session_->showsReminderPill() &&
           (!selectedSuggestion_ || *selectedSuggestion_ == reminderPillSelection());
}

QString WorkoutChatPresenter::reminderPillLabel() const
{
    return session_ ? session_->reminderPillLabel() : QString();
}

QStringList WorkoutChatPresenter::visibleSuggestions() const
{
    if (!session_)
        return {};
    QStringList shown;
    // With "A" and "B" offered and "B" selected, only "B" is left. When the pill is selected, a
    // suggestion stays only if its text equals the pill's selection value.
    for (const QString& s : session_->suggestions()) {
        if (!selectedSuggestion_ || *selectedSuggestion_ == s)
            shown.append(s);
    }
    return shown;
}

QStringList WorkoutChatPresenter::loadingMessages() const
{
    return suggestionLoadingMessages();
}

QString WorkoutChatPresenter::randomLoadingMessage() const
{
    const QStringList messages = suggestionLoadingMessages();
    // The upper bound is exclusive, so 4 messages give an index from 0 to 3. The list must not be
    // empty.
    return messages.at(int(QRandomGenerator::global()->bounded(qsizetype(messages.size()))));
}

QString WorkoutChatPresenter::subtitle() const
{
    if (!session_)
        return {};
    return chatSubtitle(session_->inputs().workout, Settings::unitSystem().read(), Clock::now());
}

QString WorkoutChatPresenter::workoutType() const
{
    return session_ ? session_->inputs().workout.workoutType : QString();
}

bool WorkoutChatPresenter::canSend(const QString& inputText) const
{
    return coach::canSend(inputText, isResponding());
}

bool WorkoutChatPresenter::keySends(int key, int modifiers) const
{
    return coach::keySends(key, Qt::KeyboardModifiers(modifiers));
}

// Blank text or a missing session returns false before any haptics, so the tap is felt only when a
// message is handed to the session.
bool WorkoutChatPresenter::sendText(const QString& text)
{
    const QString trimmed = trimmedInput(text);
    if (trimmed.isEmpty() || !session_)
        return false;
    if (haptics_)
        haptics_->impact(ui::Haptics::Light);
    session_->send(trimmed);
    return true;
}

void WorkoutChatPresenter::select(const QString& selection, const QString& text)
{
    // Set and announced before sending, so the row has already narrowed to the choice when the
    // session's own signals arrive.
    selectedSuggestion_ = selection;
    Q_EMIT stateChanged();
    sendText(text);
    // The selection ends after 400 ms whatever sendText() returned, so a choice that sent nothing
    // does not stay selected.
    selectionTimer_->start(std::chrono::milliseconds(400));
}

void WorkoutChatPresenter::selectSuggestion(const QString& text)
{
    select(text, text);
}

void WorkoutChatPresenter::selectReminderPill()
{
    select(reminderPillSelection(), reminderPillLabel());
}

// New feedback is requested even when there is no session to clear.
void WorkoutChatPresenter::resetConversation()
{
    if (haptics_)
        haptics_->notification(ui::Haptics::Warning);
    if (session_)
        session_->clear();
    Q_EMIT feedbackRegenerationRequested();
}

void WorkoutChatPresenter::undoReminder(const QString& messageId)
{
    // The id comes back in the brace-less form that MessageIdRole hands out, which
    // QUuid::fromString accepts.
    if (session_)
        session_->removeReminder(QUuid::fromString(messageId));
}

void WorkoutChatPresenter::openReminder(const QString& messageId)
{
    if (!session_)
        return;
    const QUuid id = QUuid::fromString(messageId);
    for (const ChatMessage& m : session_->messages()) {
        // A receipt marked as removed has no reminder to open; one whose state is failed can still
        // be opened.
        if (m.id == id && m.reminderReceipt && m.reminderReceipt->state != ChatReminderReceipt::State::removed) {
            session_->openReminder(id);
            return;
        }
    }
}

void WorkoutChatPresenter::openRemindersSettings()
{
    if (chats_)
        chats_->openSettings();
}

} // namespace vexlo::coach
