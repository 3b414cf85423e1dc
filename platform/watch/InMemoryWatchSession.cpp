/*
 * Plays both ends of a watch session without a device: setters choose what the phone reads, the
 * phone's sends and updates are recorded, and the watch's side is played by hand. A sent message
 * puts one entry in sent_ and one in held_ at the same index, by which reply and fail find its
 * handlers. One mutex guards the mutable state and is released before a handler or the delegate
 * runs, so these may call back into the session. All such callbacks go through deliver.
 */
#include "platform/watch/InMemoryWatchSession.h"

#include "platform/core/Clock.h"
#include "platform/core/SerialQueue.h"
#include "platform/watch/PropertyList.h"

namespace vexlo::watch {

// The supported flag is only what isSupported answers; no other method consults it.
InMemoryWatchSession::InMemoryWatchSession(bool supported, SerialQueue* queue) : supported_(supported), queue_(queue) {}

void InMemoryWatchSession::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Only counts the call. The state changes, and the delegate hears of it, when completeActivation
// is called.
void InMemoryWatchSession::activate()
{
    std::lock_guard lock(mutex_);
    ++activateCalls_;
}

ActivationState InMemoryWatchSession::activationState() const
{
    std::lock_guard lock(mutex_);
    ++stateQueries_;
    return state_;
}

bool InMemoryWatchSession::isPaired() const
{
    std::lock_guard lock(mutex_);
    ++stateQueries_;
    return paired_;
}

bool InMemoryWatchSession::isWatchAppInstalled() const
{
    std::lock_guard lock(mutex_);
    ++stateQueries_;
    return installed_;
}

bool InMemoryWatchSession::isReachable() const
{
    std::lock_guard lock(mutex_);
    return reachable_;
}

bool InMemoryWatchSession::isComplicationEnabled() const
{
    std::lock_guard lock(mutex_);
    return complicationEnabled_;
}

void InMemoryWatchSession::sendMessage(const Dictionary& message, ReplyHandler replyHandler, ErrorHandler errorHandler)
{
    Answer answer;
    int index = 0;
    {
        std::lock_guard lock(mutex_);
        // Neither the state nor reachability is checked, so a message is recorded even while
        // reachable_ is false; answer_ alone decides its outcome.
        sent_.append(SentMessage{message, bool(replyHandler), Clock::now()});
        held_.append(Held{replyHandler, errorHandler});
        answer = answer_;
        index = int(sent_.size()) - 1;
    }
    // The lock is released by now, because reply and fail take the same non-recursive mutex.
    if (answer == Answer::reply)
        reply(index);
    else if (answer == Answer::fail)
        fail(index);
}

bool InMemoryWatchSession::updateApplicationContext(const Dictionary& context, SessionError* error)
{
    std::lock_guard lock(mutex_);
    // Recorded before the check, so contextUpdates also lists refused contexts, while
    // applicationContext keeps the last accepted one.
    contexts_.append(context);
    // When the state is wrong and a value is unsupported as well, notActivated is the error given.
    if (state_ != ActivationState::activated || PropertyList::unsupportedKey(context)) {
        if (error)
            *error = SessionError{state_ != ActivationState::activated ? SessionError::Code::notActivated
                                                                       : SessionError::Code::payloadUnsupported,
                                  QStringLiteral("refused")};
        return false;
    }
    context_ = context;
    return true;
}

Dictionary InMemoryWatchSession::applicationContext() const
{
    std::lock_guard lock(mutex_);
    return context_;
}

void InMemoryWatchSession::transferCurrentComplicationUserInfo(const Dictionary& userInfo)
{
    std::lock_guard lock(mutex_);
    complications_.append(userInfo);
}

void InMemoryWatchSession::setActivationState(ActivationState state)
{
    std::lock_guard lock(mutex_);
    state_ = state;
}

void InMemoryWatchSession::setPaired(bool paired)
{
    std::lock_guard lock(mutex_);
    paired_ = paired;
}

void InMemoryWatchSession::setWatchAppInstalled(bool installed)
{
    std::lock_guard lock(mutex_);
    installed_ = installed;
}

void InMemoryWatchSession::setReachable(bool reachable)
{
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

void InMemoryWatchSession::setComplicationEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    complicationEnabled_ = enabled;
}

void InMemoryWatchSession::setConnected(bool connected)
{
    std::lock_guard lock(mutex_);
    // Because state_ is untouched, updateApplicationContext on a new session still refuses with
    // notActivated after setConnected(true).
    paired_ = installed_ = reachable_ = connected;
}

void InMemoryWatchSession::setAnswer(Answer answer)
{
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

QList<InMemoryWatchSession::SentMessage> InMemoryWatchSession::sentMessages() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

QList<Dictionary> InMemoryWatchSession::contextUpdates() const
{
    std::lock_guard lock(mutex_);
    return contexts_;
}

QList<Dictionary> InMemoryWatchSession::complicationUserInfos() const
{
    std::lock_guard lock(mutex_);
    return complications_;
}

int InMemoryWatchSession::activateCalls() const
{
    std::lock_guard lock(mutex_);
    return activateCalls_;
}

int InMemoryWatchSession::stateQueries() const
{
    std::lock_guard lock(mutex_);
    return stateQueries_;
}

void InMemoryWatchSession::clearRecords()
{
    std::lock_guard lock(mutex_);
    // sent_ and held_ are emptied together to keep their indexes matched, and the next message
    // gets index 0 again. The two call counters and context_ are kept.
    sent_.clear();
    held_.clear();
    contexts_.clear();
    complications_.clear();
}

void InMemoryWatchSession::reply(int index, const Dictionary& reply)
{
    ReplyHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (index < 0 || index >= held_.size())
            return;
        // Taking out one handler and clearing the other settles the message once: after reply(0),
        // a second reply(0) or a fail(0) finds an empty function and does nothing.
        handler = std::exchange(held_[index].reply, {});
        held_[index].error = {};
    }
    if (handler)
        deliver([handler, reply] { handler(reply); });
}

void InMemoryWatchSession::fail(int index, SessionError::Code code)
{
    ErrorHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (index < 0 || index >= held_.size())
            return;
        held_[index].reply = {};
        handler = std::exchange(held_[index].error, {});
    }
    if (handler)
        deliver([handler, code] { handler(SessionError{code, QStringLiteral("failed")}); });
}

void InMemoryWatchSession::completeActivation(ActivationState state, const std::optional<SessionError>& error)
{
    {
        std::lock_guard lock(mutex_);
        state_ = state;
        // An activated state that comes with an error leaves these three flags as they were.
        if (state == ActivationState::activated && !error)
            paired_ = installed_ = reachable_ = true;
    }
    deliver([this, state, error] {
        if (auto d = delegate())
            d->activationDidComplete(state, error);
    });
}

void InMemoryWatchSession::becomeInactive()
{
    setActivationState(ActivationState::inactive);
    // The delegate is looked up when the work runs, so with a queue, one set after this call can
    // still get the report. The work holds a plain this, so the session must outlive what it has
    // queued.
    deliver([this] {
        if (auto d = delegate())
            d->sessionDidBecomeInactive();
    });
}

void InMemoryWatchSession::deactivate()
{
    setActivationState(ActivationState::notActivated);
    deliver([this] {
        if (auto d = delegate())
            d->sessionDidDeactivate();
    });
}

void InMemoryWatchSession::receiveMessage(const Dictionary& message, ReplyHandler reply)
{
    deliver([this, message, reply = std::move(reply)] {
        if (auto d = delegate())
            d->didReceiveMessage(message, reply);
    });
}

void InMemoryWatchSession::receiveMessage(const Dictionary& message)
{
    deliver([this, message] {
        if (auto d = delegate())
            d->didReceiveMessage(message);
    });
}

void InMemoryWatchSession::receiveApplicationContext(const Dictionary& context)
{
    deliver([this, context] {
        if (auto d = delegate())
            d->didReceiveApplicationContext(context);
    });
}

void InMemoryWatchSession::deliver(std::function<void()> work)
{
    if (queue_)
        queue_->async(std::move(work));
    else
        work();
}

std::shared_ptr<WatchSessionDelegate> InMemoryWatchSession::delegate() const
{
    std::lock_guard lock(mutex_);
    // The returned shared pointer keeps the delegate alive through its callback, after the lock is
    // released.
    return delegate_.lock();
}

} // namespace vexlo::watch
