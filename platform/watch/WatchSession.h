#pragma once
// The phone's session with a paired watch: activation, the pairing and reachability flags, live messages with a
// reply, the latest-state application context and complication info, and what the watch sends back.
//
// Threads: every operation may be called from any thread and returns at once. Delegate reports, replies and
// errors come on the session's own serial queue, never on the caller's thread: owners hop to the GUI thread
// themselves. The delegate is held weakly, so an owner that is gone is simply not told.

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo::watch {

/// String keys to property-list values: bool, a whole number (qint64), double, QString or QByteArray (Data).
using Dictionary = QVariantMap;

enum class ActivationState { notActivated = 0, inactive = 1, activated = 2 };

struct SessionError
{
    enum class Code {
        notActivated,
        notReachable,
        payloadUnsupported, ///< a value that is no property-list value
        payloadTooLarge,
        connectionLost,
        replyTimedOut,
        peerRefused, ///< the other end of the link is not this user's
    };
    Code code = Code::notActivated;
    QString message;
};

class WatchSessionDelegate
{
public:
    using ReplyHandler = std::function<void(const Dictionary& reply)>;

    virtual ~WatchSessionDelegate() = default;
    /// After `activate`: the state it reached, or the reason it did not.
    virtual void activationDidComplete(ActivationState state, const std::optional<SessionError>& error) = 0;
    virtual void sessionDidBecomeInactive() = 0;
    /// The session let its watch go (another watch takes over): activate again to go on.
    virtual void sessionDidDeactivate() = 0;
    /// A live message from the watch that waits for an answer; `reply` may be called once, from any thread.
    virtual void didReceiveMessage(const Dictionary& message, ReplyHandler reply) = 0;
    virtual void didReceiveMessage(const Dictionary& message) = 0;
    virtual void didReceiveApplicationContext(const Dictionary& context) = 0;
};

class WatchSession
{
public:
    using ReplyHandler = std::function<void(const Dictionary& reply)>;
    using ErrorHandler = std::function<void(const SessionError& error)>;

    virtual ~WatchSession() = default;

    /// Whether this phone can have a watch at all; fixed for the life of the session.
    virtual bool isSupported() const = 0;
    virtual void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate) = 0;
    /// Starts activation; the delegate hears `activationDidComplete`.
    virtual void activate() = 0;
    virtual ActivationState activationState() const = 0;
    virtual bool isPaired() const = 0;
    virtual bool isWatchAppInstalled() const = 0;
    /// The watch app can take a live message now.
    virtual bool isReachable() const = 0;
    virtual bool isComplicationEnabled() const = 0;

    /// Sends a live message. With a reply handler the watch's answer reaches it; without one the message is
    /// done once it is handed over. Exactly one of the two handlers is called (none when both are empty).
    virtual void sendMessage(const Dictionary& message, ReplyHandler replyHandler, ErrorHandler errorHandler) = 0;
    /// Replaces the latest state the watch gets (delivered when the watch next connects if it is away). False with
    /// `error` set when it is refused (not activated, a value that is no property-list value, too large).
    virtual bool updateApplicationContext(const Dictionary& context, SessionError* error) = 0;
    /// The last context handed to `updateApplicationContext`; empty before the first.
    virtual Dictionary applicationContext() const = 0;
    /// Hands the watch face's complication the newest info (a newer one replaces one not yet delivered).
    virtual void transferCurrentComplicationUserInfo(const Dictionary& userInfo) = 0;
};

} // namespace vexlo::watch
