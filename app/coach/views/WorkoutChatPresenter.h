#pragma once
// The coach chat screen's behaviour around its conversation: the message rows with their per-message rules, the
// suggestion row and its pending selection, sending, starting over, binding the workout's chat once its feedback
// is known, the haptics of a finished answer and when to follow the newest message.

#include "app/coach/chat/WorkoutChatSession.h"
#include "app/coach/views/WorkoutChats.h"
#include "platform/ui/Services.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

namespace vexlo {
class Timer;
}

namespace vexlo::coach {

/// QML sees the chat session as a type it can hold and pass on.
struct WorkoutChatSessionForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::WorkoutChatSession)
    QML_NAMED_ELEMENT(WorkoutChatSession)
    QML_UNCREATABLE("made by the chat store")
};

/// The rows of the conversation, one per message, with what the screen decides about each.
class ChatMessageListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by WorkoutChatPresenter")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    /// How a reminder receipt shows: being written, added (with Undo), struck through once removed, or that
    /// removing it failed.
    enum ReceiptLook { Adding, Added, Removed, Failed };
    Q_ENUM(ReceiptLook)

    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        IsUserRole,
        TextRole,
        IsStreamingRole,
        CanCopyRole,
        ShowsDisclaimerRole,
        ShowsReceiptCardRole,
        ReceiptLookRole,
        ReceiptTitleRole,
        ReceiptDueRole,
        ShowsRemindersSettingsRole,
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(messages_.size()); }

    /// Takes the session's current messages; rows whose message is unchanged are not touched.
    void update(const QList<ChatMessage>& messages, bool isStreamingReply);

Q_SIGNALS:
    void countChanged();

private:
    QList<ChatMessage> messages_;
    bool isStreamingReply_ = false;
};

class WorkoutChatPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The chats the workout's chat is bound from and the way to the settings; while unset nothing is bound.
    Q_PROPERTY(vexlo::coach::WorkoutChats* chats READ chats WRITE setChats NOTIFY chatsChanged REQUIRED)
    /// The haptics of sending and of a finished answer; while unset there are none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    Q_PROPERTY(vexlo::WorkoutChatSession* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(vexlo::coach::ChatMessageListModel* messages READ messages CONSTANT)
    /// The presenter's feedback step is over; the chat is bound and started from then on.
    Q_PROPERTY(
        bool isFeedbackResolved READ isFeedbackResolved WRITE setFeedbackResolved NOTIFY isFeedbackResolvedChanged)
    /// {"feedback", "tips", "tryNextTime"}, or empty when there is none; a new chat is built with it.
    // A QVariantMap: the detail screen hands a script object on, which Qt 6.4 does not turn into a gadget.
    Q_PROPERTY(QVariantMap feedback READ feedback WRITE setFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool isResponding READ isResponding NOTIFY stateChanged)
    Q_PROPERTY(bool isGeneratingSuggestions READ isGeneratingSuggestions NOTIFY stateChanged)
    Q_PROPERTY(bool showsSuggestionRow READ showsSuggestionRow NOTIFY stateChanged)
    Q_PROPERTY(bool showsReminderPill READ showsReminderPill NOTIFY stateChanged)
    Q_PROPERTY(QString reminderPillLabel READ reminderPillLabel NOTIFY stateChanged)
    /// The suggestions shown: all of them, or only the selected one while its message goes out.
    Q_PROPERTY(QStringList visibleSuggestions READ visibleSuggestions NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY stateChanged)
    Q_PROPERTY(QStringList loadingMessages READ loadingMessages CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY sessionChanged)
    Q_PROPERTY(QString workoutType READ workoutType NOTIFY sessionChanged)
public:
    explicit WorkoutChatPresenter(QObject* parent = nullptr);
    ~WorkoutChatPresenter() override;

    WorkoutChats* chats() const { return chats_; }
    void setChats(WorkoutChats* chats);
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics);
    WorkoutChatSession* session() const { return session_; }
    void setSession(WorkoutChatSession* session);
    ChatMessageListModel* messages() { return &messages_; }
    bool isFeedbackResolved() const { return isFeedbackResolved_; }
    void setFeedbackResolved(bool value);
    QVariantMap feedback() const { return feedback_; }
    void setFeedback(const QVariantMap& value);

    bool isResponding() const;
    bool isGeneratingSuggestions() const;
    bool showsSuggestionRow() const;
    bool showsReminderPill() const;
    QString reminderPillLabel() const;
    QStringList visibleSuggestions() const;
    bool hasSelection() const { return selectedSuggestion_.has_value(); }
    QStringList loadingMessages() const;
    QString subtitle() const;
    QString workoutType() const;

    Q_INVOKABLE bool canSend(const QString& inputText) const;
    /// A key press in the input field that sends rather than types (Return or Enter without Shift).
    Q_INVOKABLE bool keySends(int key, int modifiers) const;
    /// Sends the trimmed text; true when something went out (the screen then clears its input).
    Q_INVOKABLE bool sendText(const QString& text);
    Q_INVOKABLE void selectSuggestion(const QString& text);
    Q_INVOKABLE void selectReminderPill();
    /// Keeps the greeting; the screen then asks for new feedback.
    Q_INVOKABLE void resetConversation();
    Q_INVOKABLE void undoReminder(const QString& messageId);
    Q_INVOKABLE void openReminder(const QString& messageId);
    Q_INVOKABLE void openRemindersSettings();
    /// One of the loading texts, picked at random.
    Q_INVOKABLE QString randomLoadingMessage() const;

    /// Builds the feedback record the chat store is given from the QML map.
    static std::optional<WorkoutFeedbackContent> feedbackContent(const QVariantMap& map);

Q_SIGNALS:
    void chatsChanged();
    void hapticsChanged();
    void sessionChanged();
    void isFeedbackResolvedChanged();
    void feedbackChanged();
    void stateChanged();
    /// The newest message changed while the coach answers: the screen scrolls to its end marker.
    void followNewestRequested();
    /// The conversation was cleared: the screen asks its owner for new feedback.
    void feedbackRegenerationRequested();

private:
    void bindSession();
    void adopt(WorkoutChatSession* session);
    void sessionMessagesChanged();
    void sessionRespondingChanged();
    void refreshRows();
    void select(const QString& selection, const QString& text);

    QPointer<WorkoutChats> chats_;
    QPointer<ui::Haptics> haptics_;
    QPointer<WorkoutChatSession> session_;
    std::shared_ptr<WorkoutChatSession> held_; ///< a chat taken from the store
    QList<QMetaObject::Connection> connections_;
    ChatMessageListModel messages_;
    bool isFeedbackResolved_ = false;
    QVariantMap feedback_;
    bool wasResponding_ = false;
    bool bound_ = false; ///< the chat was bound since the feedback step last changed
    std::optional<QString> selectedSuggestion_;
    std::unique_ptr<Timer> selectionTimer_;
};

} // namespace vexlo::coach
