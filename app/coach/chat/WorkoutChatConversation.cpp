/*
 * Runs a coach chat as a chain of asynchronous turns against the installed model session. A sent
 * text becomes a user message and an empty assistant message, which streamReply fills; finishSend
 * then goes on to a reminder turn or straight to new suggestions. A turn that fails on the
 * private-cloud model is repeated on the on-device model with the transcript from before that
 * turn. isResponding_ keeps send, clear and openWithGreeting from starting while a turn runs, so
 * the message index that a turn captures stays valid until its callbacks finish. The tools and
 * this code meet in reminderInbox_, which is emptied before each send.
 */
#include "app/coach/chat/CoachInstructions.h"
#include "app/coach/chat/WorkoutChatProfile.h"
#include "app/coach/chat/WorkoutChatSession.h"
#include "app/coach/chat/WorkoutChatSuggestions.h"
#include "platform/core/Clock.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QPointer>

// The conversation: greeting, sending with its streamed reply and on-device retry, the reminder turn and its
// undo, suggestions and the reminder pill, and clearing.
namespace vexlo {

namespace {

// Gates the dynamic profile, the private-cloud model, reasoning and the reminder requests taken in
// finishSend.
bool runsProfiles()
{
    return SystemVersion::isAtLeast(chatProfileMajorVersion);
}

// Returns -1 when no message has the id. Callers that wait for an answer look the id up again,
// because a position found earlier may no longer hold the same message.
qsizetype indexOfMessage(const QList<ChatMessage>& messages, const QUuid& id)
{
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (messages.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

// The private cloud counts only where profiles run, matching makeChatSession, which uses that
// model only there. Otherwise the on-device model must pass both tests. The models pointer is
// dereferenced unchecked, so it must be set.
bool WorkoutChatSession::isCoachChatAvailable(const CoachChatEnvironment& environment)
{
    const CoachModels& models = *environment.models;
    if (runsProfiles() && models.isPrivateCloudAvailable())
        return true;
    const lm::LanguageModel model = models.onDevice();
    return model.availability().isAvailable() && model.supportsLocale(models.appLocale());
}

// Builds a session without installing it; the caller passes the result to installSession. The
// history seeds the new session, so a retry can continue from an earlier transcript. The session
// is created with this chat as its parent.
WorkoutChatSession::ChatSession WorkoutChatSession::makeChatSession(const lm::Transcript& history, bool onDeviceOnly)
{
    const CoachModels& models = *environment_->models;
    const CoachToolbox* toolbox = environment_->toolbox.get();
    if (!runsProfiles()) {
        // Without profiles the session gets the coach instructions and coach tools directly, and
        // the flags of the result stay false. onDeviceOnly makes no difference here, as the model
        // is on-device anyway.
        auto* session = new lm::LanguageModelSession(*modelKeys_, models.onDevice(), instructions_,
                                                     makeCoachTools(toolbox), history, this);
        ChatSession made;
        made.session = session;
        return made;
    }
    const bool usesPrivateCloud = !onDeviceOnly && models.isPrivateCloudAvailable();
    WorkoutChatProfile profile;
    profile.coachInstructions = instructions_;
    profile.coachTools = makeCoachTools(toolbox);
    if (toolbox) {
        // Both reminder tools share the inbox that finishSend and addReminder read. The request
        // tool joins the coach tools, while the tool bound to the workout is kept apart for
        // reminder mode.
        profile.coachTools.append(toolbox->reminderRequestTool(reminderInbox_));
        profile.reminderTool = toolbox->reminderTool(reminderInbox_, inputs_.workout);
    }
    profile.greetingInstructions = greetingInstructions_;
    profile.reminderInstructions = reminderInstructions_;
    profile.onDeviceModel = models.onDevice();
    profile.model = usesPrivateCloud ? models.privateCloud() : profile.onDeviceModel;
    // Reasoning is only asked of the private-cloud model.
    const bool supportsReasoning = usesPrivateCloud && profile.model.canReason;
    auto* session = new lm::LanguageModelSession(*modelKeys_, lm::DynamicProfile(std::move(profile)), history, this);
    return ChatSession{.session = session,
                       .usesPrivateCloud = usesPrivateCloud,
                       .supportsReasoning = supportsReasoning,
                       .usesDynamicProfile = true};
}

// The old session goes through deleteLater because the on-device fallback installs a new one from
// inside a callback of the old one. session_ is replaced before the flags change, so a listener to
// modelChanged already sees the new session.
void WorkoutChatSession::installSession(ChatSession made)
{
    if (session_)
        session_->deleteLater();
    session_ = made.session;
    usesDynamicProfile_ = made.usesDynamicProfile;
    setModelFlags(made.usesPrivateCloud, made.supportsReasoning);
}

// Both flags share one signal, sent once after both are written, so a listener does not see one
// new and one old value.
void WorkoutChatSession::setModelFlags(bool usesPrivateCloud, bool supportsReasoning)
{
    if (isUsingPrivateCloudCompute_ == usesPrivateCloud && supportsReasoning_ == supportsReasoning)
        return;
    isUsingPrivateCloudCompute_ = usesPrivateCloud;
    supportsReasoning_ = supportsReasoning;
    Q_EMIT modelChanged();
}

// Returns false when the chat is already off the private cloud, which is what limits a turn to one
// retry: the session installed here clears that flag. The transcript must be taken before the
// failed turn, or the retry would follow on from the failed attempt.
bool WorkoutChatSession::fallBackToOnDeviceModel(const lm::Transcript& transcript)
{
    if (!isUsingPrivateCloudCompute_)
        return false;
    ChatSession made = makeChatSession(transcript, true);
    made.usesDynamicProfile = usesDynamicProfile_ && made.usesDynamicProfile;
    installSession(made);
    // The new session does not carry the mode property yet, and an absent mode reads as coach.
    // Without this call the retry of a reminder turn would run with the coach instructions and
    // tools.
    syncChatMode();
    return true;
}

// Does nothing for a session without a dynamic profile; chatMode_ still records the mode.
void WorkoutChatSession::syncChatMode()
{
    if (runsProfiles() && usesDynamicProfile_ && session_)
        session_->setSessionProperty(QLatin1String(workoutChatModeKey), int(chatMode_));
}

void WorkoutChatSession::setChatMode(WorkoutChatMode mode)
{
    chatMode_ = mode;
    syncChatMode();
}

// Changes a copy and hands it to setMessages, so the old list is still there to compare with and
// observers are told through the usual signal. An index outside the list is ignored.
void WorkoutChatSession::updateMessage(qsizetype index, const std::function<void(ChatMessage&)>& change)
{
    if (index < 0 || index >= messages_.size())
        return;
    QList<ChatMessage> messages = messages_;
    change(messages[index]);
    setMessages(messages);
}

// Each piece of streamed text replaces the text of the message at the index rather than being
// appended to it. The callback looks the message up by position, so the list must not be reordered
// during a reply.
void WorkoutChatSession::streamReply(const QString& prompt, qsizetype index, bool allowsReasoning,
                                     std::function<void(std::optional<lm::LanguageModelError>)> done)
{
    lm::GenerationOptions options;
    // Reasoning needs three things: a system that runs profiles, a caller that allows it and a
    // model that supports it. The greeting passes false; both attempts of a sent turn pass true.
    if (runsProfiles() && allowsReasoning && supportsReasoning_) {
        options.includeSchemaInPrompt = false;
        options.reasoningLevel = lm::ReasoningLevel::moderate;
    }
    // The session is a child of this chat, so its answers never outlive it.
    session_->streamResponse(
        prompt, options,
        [this, index](const QString& text) { updateMessage(index, [&](ChatMessage& m) { m.text = text; }); },
        std::move(done));
}

// On a chat that already has messages the greeting is skipped and the callback runs at once, so
// calling this again adds suggestions only if there are none and no run is under way.
void WorkoutChatSession::start()
{
    openWithGreeting([this] {
        if (suggestions_.isEmpty() && !isGeneratingSuggestions_)
            generateSuggestions();
    });
}

// Runs done immediately if there are messages or a turn is running. Otherwise done runs after the
// greeting or its fallback is in place and the mode is back to coach.
void WorkoutChatSession::openWithGreeting(std::function<void()> done)
{
    if (!messages_.isEmpty() || isResponding_) {
        if (done)
            done();
        return;
    }
    // The mode is set before the request because the profile is evaluated per request.
    setChatMode(WorkoutChatMode::greeting);
    setMessages({ChatMessage::make(ChatMessage::Role::assistant)});
    const qsizetype index = 0;
    setResponding(true);
    setStreamingReply(true);
    streamReply(CoachInstructions::greetingPrompt(), index, false,
                [this, done = std::move(done)](const std::optional<lm::LanguageModelError>& error) {
                    // Half a greeting is discarded on an error, so the blank check below puts the
                    // fallback in its place. A reply of nothing but white space ends the same way,
                    // and neither case sets lastSendFailed_.
                    if (error)
                        updateMessage(index, [](ChatMessage& m) { m.text.clear(); });
                    if (index < messages_.size() && messages_.at(index).text.trimmed().isEmpty())
                        updateMessage(index, [](ChatMessage& m) {
                            //: Fallback greeting shown when the workout chat opens
                            m.text = tr("Nice work! Ask me anything about this workout.",
                                        "Fallback greeting shown when the workout chat opens");
                        });
                    setResponding(false);
                    setStreamingReply(false);
                    setChatMode(WorkoutChatMode::coach);
                    if (done)
                        done();
                });
}

// Blank text, and any text sent during a turn, is dropped without a message.
void WorkoutChatSession::send(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || isResponding_)
        return;
    QList<ChatMessage> messages = messages_;
    messages.append(ChatMessage::make(ChatMessage::Role::user, trimmed));
    messages.append(ChatMessage::make(ChatMessage::Role::assistant));
    // The index is that of the empty reply just appended: with only a greeting in the list, the
    // user message lands at 1 and the reply at 2.
    const qsizetype index = messages.size() - 1;
    setMessages(messages);
    setResponding(true);
    setStreamingReply(true);
    // The removal note reaches the model in the prompt but is not part of the message on screen.
    // It is cleared below, so it goes out with one message.
    const QString prompt = pendingRemovalNote_ ? *pendingRemovalNote_ + QStringLiteral("\n\n") + trimmed : trimmed;
    pendingRemovalNote_.reset();
    // Clears what an earlier turn left behind, so finishSend does not act on an old reminder
    // request.
    reminderInbox_->reset();
    sendTurn(prompt, index);
}

// Makes up to two attempts. The transcript is copied before the first one, so the retry session
// starts without the failed exchange and the prompt can be sent to it unchanged.
void WorkoutChatSession::sendTurn(const QString& prompt, qsizetype index)
{
    const lm::Transcript transcript = session_->transcript();
    const auto fail = [this, index] {
        updateMessage(index, [](ChatMessage& m) {
            //: Workout chat error fallback message
            m.text = tr("Something went wrong. Please try again.", "Workout chat error fallback message");
        });
        // The failure flag is set before finishSend, which reads it to decide whether to go on to
        // reminders and suggestions.
        setLastSendFailed(true);
        finishSend(index);
    };
    // An answer without a word would leave the typing dots up for good: it fails like any other.
    const auto answered = [this, index] {
        return index < messages_.size() && !messages_.at(index).text.trimmed().isEmpty();
    };
    streamReply(prompt, index, true, [=, this](const std::optional<lm::LanguageModelError>& error) {
        if (!error && answered()) {
            setLastSendFailed(false);
            return finishSend(index);
        }
        // Removes partial text, so the retry starts from an empty message and answered() cannot
        // count words from the first attempt.
        updateMessage(index, [](ChatMessage& m) { m.text.clear(); });
        if (!fallBackToOnDeviceModel(transcript))
            return fail();
        // session_ is now the on-device session, so this goes to the other model. A second failure
        // ends the turn.
        streamReply(prompt, index, true, [=, this](const std::optional<lm::LanguageModelError>& retryError) {
            if (retryError || !answered()) {
                updateMessage(index, [](ChatMessage& m) { m.text.clear(); });
                return fail();
            }
            setLastSendFailed(false);
            finishSend(index);
        });
    });
}

// Ends the reply for success and failure alike. After a failure it stops there: no reminder
// request is taken and the suggestions stay as they are.
void WorkoutChatSession::finishSend(qsizetype index)
{
    setResponding(false);
    setStreamingReply(false);
    if (lastSendFailed_)
        return;
    if (runsProfiles()) {
        const ReminderReceiptInbox::Request request = reminderInbox_->takeRequest();
        // Denied access wins over a summary: the message offers the settings and suggestions
        // follow as usual, with no reminder turn.
        if (request.accessDenied) {
            updateMessage(index, [](ChatMessage& m) { m.showsRemindersSettings = true; });
        } else if (request.summary) {
            // Suggestions wait for the reminder turn, so the pill is decided with
            // hasAddedReminder_ up to date. The return keeps them from being generated twice.
            addReminder(*request.summary, index, [this] { generateSuggestions(); });
            return;
        }
    }
    generateSuggestions();
}

// Runs the reminder turn and records its outcome in the chat. Success takes both an answer from
// the model and a receipt in the inbox; an answer without a receipt is reported as a failure.
void WorkoutChatSession::addReminder(const QString& request, qsizetype index, std::function<void()> done)
{
    // finishSend has just cleared this flag. Setting it again blocks send and clear while the
    // reminder is written.
    setResponding(true);
    updateMessage(index, [](ChatMessage& m) { m.isAddingReminder = true; });
    runReminderTurn(request, [this, index, done = std::move(done)](bool succeeded) {
        const std::optional<ChatReminderReceipt> receipt =
            succeeded ? reminderInbox_->takePending() : std::optional<ChatReminderReceipt>{};
        if (receipt) {
            updateMessage(index, [&](ChatMessage& m) { m.reminderReceipt = receipt; });
            hasAddedReminder_ = true;
            // A note about an earlier undone reminder would be out of date once a new one has been
            // added.
            pendingRemovalNote_.reset();
            setShowsReminderPill(false);
        } else {
            // The failure becomes a message of its own, so the reply that announced the reminder
            // keeps its text.
            QList<ChatMessage> messages = messages_;
            messages.append(
                ChatMessage::make(ChatMessage::Role::assistant,
                                  //: Shown when the workout chat fails to write a reminder it said it would add
                                  tr("I couldn't add that reminder. You can still add it in Vexlo's reminders.",
                                     "Shown when the workout chat fails to write a reminder it said it would add")));
            setMessages(messages);
            setLastSendFailed(true);
        }
        setResponding(false);
        updateMessage(index, [](ChatMessage& m) { m.isAddingReminder = false; });
        done();
    });
}

// Switches to reminder mode for one request, with one on-device retry, and returns to coach mode
// on both ways out before done runs, so whatever done starts is back in the coach conversation.
void WorkoutChatSession::runReminderTurn(const QString& request, std::function<void(bool)> done)
{
    setChatMode(WorkoutChatMode::reminder);
    const lm::Transcript transcript = session_->transcript();
    const CalendarSettings calendar = Calendar::current();
    const QString prompt = CoachInstructions::reminderPrompt(request, Clock::now(), calendar.timeZone);
    session_->respond(prompt, lm::GenerationOptions{},
                      [this, prompt, transcript, done = std::move(done)](const lm::Result<QString>& result) {
                          // The fallback is tried only after an error, as the first test
                          // short-circuits on success. If it installs a session, the code below
                          // asks again there, still in reminder mode.
                          if (std::holds_alternative<QString>(result) || !fallBackToOnDeviceModel(transcript)) {
                              setChatMode(WorkoutChatMode::coach);
                              return done(std::holds_alternative<QString>(result));
                          }
                          session_->respond(prompt, lm::GenerationOptions{},
                                            [this, done](const lm::Result<QString>& retry) {
                                                setChatMode(WorkoutChatMode::coach);
                                                done(std::holds_alternative<QString>(retry));
                                            });
                      });
}

// Works by message id and ignores a receipt already marked removed. One marked failed passes the
// check, so the person can try again.
void WorkoutChatSession::removeReminder(const QUuid& messageId)
{
    const qsizetype index = indexOfMessage(messages_, messageId);
    if (index < 0)
        return;
    const auto& receipt = messages_.at(index).reminderReceipt;
    if (!receipt || receipt->state == ChatReminderReceipt::State::removed)
        return;
    // The answer may come after the chat is gone, or after clear has dropped the message, so both
    // are checked again. A receipt that is already removed stays so: if two removals overlap and
    // the second reports failure, it changes nothing.
    const auto finished = [self = QPointer<WorkoutChatSession>(this), messageId](bool removed) {
        if (!self)
            return;
        const qsizetype at = indexOfMessage(self->messages_, messageId);
        if (at < 0 || !self->messages_.at(at).reminderReceipt ||
            self->messages_.at(at).reminderReceipt->state == ChatReminderReceipt::State::removed)
            return;
        const QString title = self->messages_.at(at).reminderReceipt->title;
        self->updateMessage(at, [removed](ChatMessage& m) {
            m.reminderReceipt->state =
                removed ? ChatReminderReceipt::State::removed : ChatReminderReceipt::State::failed;
        });
        if (removed) {
            // Lets a later judgement show the pill again, and leaves the note for the next send to
            // pass to the model.
            self->hasAddedReminder_ = false;
            self->pendingRemovalNote_ = CoachInstructions::removalNote(title);
        }
    };
    if (!environment_->toolbox) {
        // Nothing here can reach the reminders store, so the reminder may well still be there.
        QMetaObject::invokeMethod(
            this, [finished] { finished(false); }, Qt::QueuedConnection);
        return;
    }
    environment_->toolbox->removeReminder(receipt->identifier, finished);
}

void WorkoutChatSession::openReminder(const QUuid& messageId) const
{
    const qsizetype index = indexOfMessage(messages_, messageId);
    if (index < 0 || !messages_.at(index).reminderReceipt || !environment_->toolbox)
        return;
    environment_->toolbox->openReminder(messages_.at(index).reminderReceipt->identifier);
}

// Ignored while a turn runs. The greeting stays on screen, but the new session starts with an
// empty transcript. As makeChatSession chooses the model afresh, a chat that had fallen back
// on-device can return to the private cloud.
void WorkoutChatSession::clear()
{
    if (isResponding_)
        return;
    setMessages(messages_.mid(0, 1));
    installSession(makeChatSession());
    setSuggestions({});
    suggestionAngleIndex_ = 0;
    // Follows installSession, so the mode is written to the new session.
    setChatMode(WorkoutChatMode::coach);
    setShowsReminderPill(false);
    setReminderPillLabel(defaultReminderPillLabel());
    hasAddedReminder_ = false;
    pendingRemovalNote_.reset();
    // Both calls are queued to the same object and run in the order posted, so the inbox is
    // emptied before suggestions are generated.
    QMetaObject::invokeMethod(
        this, [this] { reminderInbox_->reset(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { generateSuggestions(); }, Qt::QueuedConnection);
}

// Starts two requests side by side, one for questions and one for the reminder pill, and applies
// their results together once both have answered.
void WorkoutChatSession::generateSuggestions()
{
    using namespace WorkoutChatSuggestions;
    // The token marks this run. If run 4 starts while run 3 is waiting, the answers of run 3 no
    // longer match and write nothing, and the generating flag stays set until run 4 finishes.
    const qint64 token = ++suggestionGeneration_;
    setGeneratingSuggestions(true);
    QStringList asked;
    for (const auto& message : messages_) {
        if (message.role == ChatMessage::Role::user)
            asked.append(message.text);
    }
    const Angle angle = angleAt(suggestionAngleIndex_);
    // The angle moves on only once the person has asked something: runs before the first question
    // use index 0, the first run after it also uses 0, and the next uses 1.
    if (!asked.isEmpty())
        ++suggestionAngleIndex_;

    struct Results
    {
        // The outer optional tells whether the request has answered, the inner one whether it gave
        // any questions.
        std::optional<std::optional<QStringList>> starters;
        std::optional<NextSessionOffer> offer;
    };
    auto results = std::make_shared<Results>();
    const auto finish = [this, token, results] {
        if (!results->starters || !results->offer || token != suggestionGeneration_)
            return;
        // The pill needs a recommendation, a session with a dynamic profile, since reminder mode
        // exists only there, and no reminder added already.
        setShowsReminderPill(results->offer->recommendsNextSession && usesDynamicProfile_ && !hasAddedReminder_);
        setReminderPillLabel(results->offer->label.value_or(defaultReminderPillLabel()));
        const std::optional<QStringList>& starters = *results->starters;
        if (starters && !starters->isEmpty()) {
            setSuggestions(*starters);
        } else if (suggestions_.isEmpty()) {
            // Without new questions the ones on screen stay; the built-in starters fill in only
            // when there are none.
            QStringList shown;
            for (const auto& key : fallbackStarters(inputs_.workout, inputs_.timeInZones))
                shown.append(QCoreApplication::translate("WorkoutChatSuggestions", key.toUtf8().constData(),
                                                         fallbackStarterComment(key)));
            setSuggestions(shown);
        }
        setGeneratingSuggestions(false);
    };
    // Suggestions use the on-device model even when the chat itself talks to the private cloud.
    const lm::LanguageModel model = environment_->models->onDevice();
    const QLocale locale = environment_->models->appLocale();
    generateStarters(*modelKeys_,
                     StarterRequest{.model = model,
                                    .locale = locale,
                                    .workout = inputs_.workout,
                                    .stepCount = inputs_.stepCount,
                                    .timeInZones = inputs_.timeInZones,
                                    .splits = inputs_.splits,
                                    .units = inputs_.units,
                                    .messages = messages_,
                                    .alreadyAsked = asked,
                                    .angle = angle},
                     this, [results, finish](std::optional<QStringList> starters) {
                         results->starters = std::move(starters);
                         finish();
                     });
    judgeNextSession(*modelKeys_,
                     JudgementRequest{.model = model,
                                      .locale = locale,
                                      .messages = messages_,
                                      .activityName = CoachInstructions::activityName(inputs_.workout)},
                     this, [results, finish](NextSessionOffer offer) {
                         results->offer = std::move(offer);
                         finish();
                     });
}

} // namespace vexlo
