#pragma once
// A watch session in memory, for tests: the test sets the flags the phone reads, sees what the phone sent, answers
// or fails its live messages, and plays what the watch reports.

#include "platform/watch/WatchSession.h"

#include <QDateTime>
#include <QList>

#include <mutex>

namespace vexlo {
class SerialQueue;
}

namespace vexlo::watch {

class InMemoryWatchSession : public WatchSession
{
public:
    /// How a live message is answered when it is sent.
    enum class Answer {
        hold,  ///< kept for the test to answer with `reply` or `fail`
        reply, ///< answered at once with an empty reply
        fail,  ///< failed at once with `notReachable`
    };

    struct SentMessage
    {
        Dictionary message;
        bool wantsReply = false;
        /// The installed clock's time of the send.
        QDateTime sentAt;
    };

    /// Reports, replies and errors run on `queue` when one is given, else at once on the caller's thread.
    explicit InMemoryWatchSession(bool supported = true, SerialQueue* queue = nullptr);

    bool isSupported() const override { return supported_; }
    void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate) override;
    void activate() override;
    ActivationState activationState() const override;
    bool isPaired() const override;
    bool isWatchAppInstalled() const override;
    bool isReachable() const override;
    bool isComplicationEnabled() const override;
    void sendMessage(const Dictionary& message, ReplyHandler replyHandler, ErrorHandler errorHandler) override;
    bool updateApplicationContext(const Dictionary& context, SessionError* error) override;
    Dictionary applicationContext() const override;
    void transferCurrentComplicationUserInfo(const Dictionary& userInfo) override;

    // The flags the phone reads -----------------------------------------------------------------------------
    void setActivationState(ActivationState state);
    void setPaired(bool paired);
    void setWatchAppInstalled(bool installed);
    void setReachable(bool reachable);
    void setComplicationEnabled(bool enabled);
    /// Paired, app installed and reachable at once (the state stays as it is).
    void setConnected(bool connected);
    void setAnswer(Answer answer);

    // What the phone did ---------------------------------------------------------------------------------
    QList<SentMessage> sentMessages() const;
    /// Every dictionary handed to `updateApplicationContext`, in order.
    QList<Dictionary> contextUpdates() const;
    QList<Dictionary> complicationUserInfos() const;
    int activateCalls() const;
    /// How often `activationState`, `isPaired` and `isWatchAppInstalled` were asked, together.
    int stateQueries() const;
    /// Forgets what was sent so far (not the held messages' handlers).
    void clearRecords();

    // Answers to held live messages (by their index in `sentMessages`) --------------------------------------
    void reply(int index, const Dictionary& reply = {});
    void fail(int index, SessionError::Code code = SessionError::Code::notReachable);

    // What the watch reports ----------------------------------------------------------------------------
    /// Sets the state (activated: also paired, installed and reachable) and reports it.
    void completeActivation(ActivationState state, const std::optional<SessionError>& error = std::nullopt);
    void becomeInactive();
    void deactivate();
    void receiveMessage(const Dictionary& message, ReplyHandler reply);
    void receiveMessage(const Dictionary& message);
    void receiveApplicationContext(const Dictionary& context);

private:
    struct Held
    {
        ReplyHandler reply;
        ErrorHandler error;
    };
    void deliver(std::function<void()> work);
    /// The delegate, or none when it is gone.
    std::shared_ptr<WatchSessionDelegate> delegate() const;

    const bool supported_;
    SerialQueue* const queue_;
    mutable std::mutex mutex_;
    std::weak_ptr<WatchSessionDelegate> delegate_;
    ActivationState state_ = ActivationState::notActivated;
    bool paired_ = false;
    bool installed_ = false;
    bool reachable_ = false;
    bool complicationEnabled_ = false;
    Answer answer_ = Answer::hold;
    QList<SentMessage> sent_;
    QList<Held> held_;
    QList<Dictionary> contexts_;
    Dictionary context_;
    QList<Dictionary> complications_;
    int activateCalls_ = 0;
    mutable int stateQueries_ = 0;
};

} // namespace vexlo::watch
