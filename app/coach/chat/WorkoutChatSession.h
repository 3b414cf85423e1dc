#pragma once
// One coach chat about one recorded workout: its transcript, suggestions, reminder pill and the language-model
// session it talks through. The chat screen observes and drives it; the chat store keeps one per workout.

#include "app/coach/chat/ChatMessage.h"
#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "app/coach/models/CoachModels.h"
#include "app/coach/tools/CoachToolbox.h"
#include "app/coach/tools/ReminderReceiptInbox.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "platform/lm/LanguageModelSession.h"
#include "platform/lm/ModelKeyStore.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo {

/// What a chat is about, as the chat store receives it.
struct WorkoutChatInputs
{
    WorkoutData workout;
    std::optional<qint64> stepCount;
    std::map<int, double> timeInZones; ///< zone number → seconds
    QList<WorkoutSplitStat> splits;
    std::optional<WorkoutFeedbackContent> feedback;
    /// The units the chat's facts are written in.
    WorkoutPromptFacts::UnitSettings units;
};

/// What every chat of the process shares: the tools and the models. A default-made environment has no tools and
/// no models; a chat built on it makes no request until it is driven.
struct CoachChatEnvironment
{
    std::shared_ptr<CoachToolbox> toolbox;
    std::shared_ptr<const CoachModels> models = std::make_shared<NoCoachModels>();
    /// Where the models' keys are read; none: the servers are asked without a key.
    std::shared_ptr<lm::ModelKeyStore> modelKeys;
};

enum class WorkoutChatMode { coach, greeting, reminder };

/// The system version from which chats run on a dynamic profile with their three modes.
inline constexpr int chatProfileMajorVersion = 27;

class WorkoutChatSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isResponding READ isResponding NOTIFY isRespondingChanged)
    Q_PROPERTY(bool isStreamingReply READ isStreamingReply NOTIFY isStreamingReplyChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(bool isGeneratingSuggestions READ isGeneratingSuggestions NOTIFY isGeneratingSuggestionsChanged)
    Q_PROPERTY(bool lastSendFailed READ lastSendFailed NOTIFY lastSendFailedChanged)
    Q_PROPERTY(bool showsReminderPill READ showsReminderPill NOTIFY showsReminderPillChanged)
    Q_PROPERTY(QString reminderPillLabel READ reminderPillLabel NOTIFY reminderPillLabelChanged)
    Q_PROPERTY(bool isUsingPrivateCloudCompute READ isUsingPrivateCloudCompute NOTIFY modelChanged)
    Q_PROPERTY(bool supportsReasoning READ supportsReasoning NOTIFY modelChanged)
    Q_PROPERTY(bool hasUserMessages READ hasUserMessages NOTIFY messagesChanged)
public:
    WorkoutChatSession(WorkoutChatInputs inputs, std::shared_ptr<const CoachChatEnvironment> environment,
                       QObject* parent = nullptr);
    ~WorkoutChatSession() override;

    const QList<ChatMessage>& messages() const { return messages_; }
    bool isResponding() const { return isResponding_; }
    bool isStreamingReply() const { return isStreamingReply_; }
    QStringList suggestions() const { return suggestions_; }
    bool isGeneratingSuggestions() const { return isGeneratingSuggestions_; }
    bool lastSendFailed() const { return lastSendFailed_; }
    bool showsReminderPill() const { return showsReminderPill_; }
    QString reminderPillLabel() const { return reminderPillLabel_; }
    bool isUsingPrivateCloudCompute() const { return isUsingPrivateCloudCompute_; }
    bool supportsReasoning() const { return supportsReasoning_; }
    bool hasUserMessages() const;
    /// The reminder pill's words when the judgement gave none.
    static QString defaultReminderPillLabel();
    const WorkoutChatInputs& inputs() const { return inputs_; }
    WorkoutChatMode chatMode() const { return chatMode_; }
    bool usesDynamicProfile() const { return usesDynamicProfile_; }
    bool hasAddedReminder() const { return hasAddedReminder_; }
    const std::optional<QString>& pendingRemovalNote() const { return pendingRemovalNote_; }
    qint64 suggestionGeneration() const { return suggestionGeneration_; }
    qint64 suggestionAngleIndex() const { return suggestionAngleIndex_; }
    const QString& instructions() const { return instructions_; }
    const QString& greetingInstructions() const { return greetingInstructions_; }
    const QString& reminderInstructions() const { return reminderInstructions_; }
    /// The language-model session the chat talks through now; replaced by `clear` and by the on-device retry.
    const lm::LanguageModelSession* languageModelSession() const { return session_; }
    const std::shared_ptr<ReminderReceiptInbox>& reminderInbox() const { return reminderInbox_; }

    /// Whether a chat can be offered at all: the private-cloud model is known to serve, or the on-device model
    /// is available and speaks the app's language.
    static bool isCoachChatAvailable(const CoachChatEnvironment& environment);

    /// Opens the chat with a greeting, then generates suggestions.
    Q_INVOKABLE void start();
    Q_INVOKABLE void send(const QString& text);
    /// Keeps the greeting and starts a new conversation.
    Q_INVOKABLE void clear();
    /// Undoes the reminder on the receipt of the message with this id.
    Q_INVOKABLE void removeReminder(const QUuid& messageId);
    Q_INVOKABLE void openReminder(const QUuid& messageId) const;
    /// Streams the opening line into the empty chat; `done` runs when the greeting stands.
    void openWithGreeting(std::function<void()> done = {});
    /// New starter or follow-up questions and the reminder pill; an earlier run still under way goes stale.
    void generateSuggestions();

    /// Observed state. The session's own operations write it; screens only read it, and their tests set it.
    void setMessages(const QList<ChatMessage>& messages);
    void setResponding(bool value);
    void setStreamingReply(bool value);
    void setSuggestions(const QStringList& value);
    void setGeneratingSuggestions(bool value);
    void setLastSendFailed(bool value);
    void setShowsReminderPill(bool value);
    void setReminderPillLabel(const QString& value);

Q_SIGNALS:
    void messagesChanged();
    void isRespondingChanged();
    void isStreamingReplyChanged();
    void suggestionsChanged();
    void isGeneratingSuggestionsChanged();
    void lastSendFailedChanged();
    void showsReminderPillChanged();
    void reminderPillLabelChanged();
    void modelChanged();

private:
    struct ChatSession
    {
        lm::LanguageModelSession* session = nullptr;
        bool usesPrivateCloud = false;
        bool supportsReasoning = false;
        bool usesDynamicProfile = false;
    };
    ChatSession makeChatSession(const lm::Transcript& history = {}, bool onDeviceOnly = false);
    void installSession(ChatSession made);
    bool fallBackToOnDeviceModel(const lm::Transcript& transcript);
    void syncChatMode();
    void setChatMode(WorkoutChatMode mode);
    void streamReply(const QString& prompt, qsizetype index, bool allowsReasoning,
                     std::function<void(std::optional<lm::LanguageModelError>)> done);
    void sendTurn(const QString& prompt, qsizetype index);
    void finishSend(qsizetype index);
    void addReminder(const QString& request, qsizetype index, std::function<void()> done);
    void runReminderTurn(const QString& request, std::function<void(bool)> done);
    void updateMessage(qsizetype index, const std::function<void(ChatMessage&)>& change);
    void setModelFlags(bool usesPrivateCloud, bool supportsReasoning);

    WorkoutChatInputs inputs_;
    std::shared_ptr<const CoachChatEnvironment> environment_;
    std::shared_ptr<lm::ModelKeyStore> modelKeys_;
    QList<ChatMessage> messages_;
    bool isResponding_ = false;
    bool isStreamingReply_ = false;
    QStringList suggestions_;
    bool isGeneratingSuggestions_ = false;
    bool lastSendFailed_ = false;
    bool showsReminderPill_ = false;
    QString reminderPillLabel_;
    bool isUsingPrivateCloudCompute_ = false;
    bool supportsReasoning_ = false;
    qint64 suggestionGeneration_ = 0;
    qint64 suggestionAngleIndex_ = 0;
    QString workoutSummary_;
    QString instructions_;
    QString reminderInstructions_;
    QString greetingInstructions_;
    lm::LanguageModelSession* session_ = nullptr; ///< a child of this chat
    bool usesDynamicProfile_ = false;
    std::shared_ptr<ReminderReceiptInbox> reminderInbox_;
    WorkoutChatMode chatMode_ = WorkoutChatMode::coach;
    bool hasAddedReminder_ = false;
    std::optional<QString> pendingRemovalNote_;
};

} // namespace vexlo
