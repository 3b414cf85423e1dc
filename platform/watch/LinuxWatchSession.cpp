/*
 * Speaks to a watch tool over a local socket and presents it as a watch session. Public methods
 * check payloads, read or write the mutex-guarded Shared, and post socket work to Link, which
 * lives on the thread that made the session. Link connects on activate, says hello and ignores
 * other frames until a status frame arrives; it then sends the stored context and any waiting
 * complication data. Delegate reports and reply or error handlers run on Shared's queue. A lost
 * connection is retried by timer, unless the peer was refused.
 */
#include "platform/watch/LinuxWatchSession.h"

#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/watch/PropertyList.h"
#include "platform/watch/WatchLink.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <map>
#include <mutex>

namespace vexlo::watch {

namespace {

const QString logTag = QStringLiteral("WatchSession");

SessionError error(SessionError::Code code, const QString& message)
{
    return SessionError{code, message};
}

/// The tagged payload and its frame, or why it cannot be sent.
std::optional<SessionError> checkPayload(const Dictionary& payload, QJsonObject& tagged)
{
    // The bad key is looked for first so that the error can name it. A returned value means
    // failure, and tagged is written only on success, so callers must not use it when a problem
    // comes back.
    if (const auto key = PropertyList::unsupportedKey(payload))
        return error(SessionError::Code::payloadUnsupported,
                     QStringLiteral("the value of \"%1\" is no property-list value").arg(*key));
    const auto json = PropertyList::toJson(payload);
    if (!json)
        return error(SessionError::Code::payloadUnsupported, QStringLiteral("a number is not finite"));
    tagged = *json;
    return std::nullopt;
}

} // namespace

/// What every thread reads: the flags, the context, the delegate, and the way to the link.
struct LinuxWatchSession::Shared
{
    explicit Shared(bool supported) : supported(supported) {}

    const bool supported;
    mutable std::mutex mutex;
    std::weak_ptr<WatchSessionDelegate> delegate;
    ActivationState state = ActivationState::notActivated;
    bool connected = false;
    bool paired = false;
    bool installed = false;
    bool reachable = false;
    bool complication = false;
    Dictionary context;
    Link* link = nullptr; // cleared by the link's destructor, under the lock
    /// Last, so that it ends (running what it holds) before the state its work reads.
    SerialQueue queue{QStringLiteral("watch session")};

    /// Runs `work` on the link's thread (at once when called there); dropped once the link is gone.
    void post(std::function<void(Link&)> work);
    /// Hands `work` the delegate on the report queue, if it is still there then.
    void report(std::function<void(WatchSessionDelegate&)> work)
    {
        queue.async([this, work = std::move(work)] {
            std::shared_ptr<WatchSessionDelegate> d;
            {
                std::lock_guard lock(mutex);
                d = delegate.lock();
            }
            // The mutex is already released, so the delegate may call the session's methods from
            // its callback; the shared pointer keeps it alive until the work returns.
            if (d)
                work(*d);
        });
    }
    void reportError(const WatchSession::ErrorHandler& handler, const SessionError& e)
    {
        if (handler)
            queue.async([handler, e] { handler(e); });
    }
};

/// The connection to the tool, on the thread that made the session.
class LinuxWatchSession::Link : public QObject
{
public:
    Link(std::shared_ptr<Shared> shared, QString path)
        : shared_(std::move(shared)), path_(std::move(path)), reconnect_(this, [this] { connectNow(); })
    {
        connect(&socket_, &QLocalSocket::connected, this, [this] { didConnect(); });
        connect(&socket_, &QLocalSocket::readyRead, this, [this] { read(); });
        connect(&socket_, &QLocalSocket::disconnected, this, [this] { didLose(); });
        // A failed connection attempt raises an error without a disconnected signal, so this is
        // where its retry starts. Errors that leave the socket open are not a loss.
        connect(&socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
            if (socket_.state() == QLocalSocket::UnconnectedState)
                didLose();
        });
        std::lock_guard lock(shared_->mutex);
        shared_->link = this;
    }

    ~Link() override
    {
        {
            // Clearing the pointer first stops other threads from posting to a link that is being
            // destroyed.
            std::lock_guard lock(shared_->mutex);
            shared_->link = nullptr;
        }
        reconnect_.stop();
        // Without this, abort would emit disconnected, and didLose would start the reconnect timer
        // again.
        socket_.disconnect(this);
        socket_.abort();
        failPending(QStringLiteral("the session ended"));
    }

    void activate()
    {
        // A refusal lasts as long as the link: each later activate gets the same error and opens
        // no connection.
        if (refused_) {
            shared_->report([](WatchSessionDelegate& d) {
                d.activationDidComplete(
                    ActivationState::notActivated,
                    error(SessionError::Code::peerRefused, QStringLiteral("the watch socket is another user's")));
            });
            return;
        }
        bool activated = false;
        {
            std::lock_guard lock(shared_->mutex);
            activated = shared_->state == ActivationState::activated;
        }
        // The state never goes back from activated, so a repeated call is answered this way even
        // while disconnected.
        if (activated) {
            shared_->report([](WatchSessionDelegate& d) { d.activationDidComplete(ActivationState::activated, {}); });
            return;
        }
        // Nothing is reported yet. The answer comes with the first status frame, or from
        // didConnect if the peer is refused; a failed attempt only leads to another one.
        activating_ = true;
        if (socket_.state() == QLocalSocket::UnconnectedState && !reconnect_.isActive())
            connectNow();
    }

    void send(const QJsonObject& payload, ReplyHandler reply, ErrorHandler onError)
    {
        bool ready = false;
        {
            std::lock_guard lock(shared_->mutex);
            ready = shared_->connected && shared_->reachable;
        }
        if (!ready) {
            shared_->reportError(onError,
                                 error(SessionError::Code::notReachable, QStringLiteral("the watch is not reachable")));
            return;
        }
        const qint64 id = ++lastId_;
        const QByteArray line = WatchLink::frame(QJsonObject{{QStringLiteral("type"), QStringLiteral("message")},
                                                             {QStringLiteral("id"), id},
                                                             {QStringLiteral("replyWanted"), bool(reply)},
                                                             {QStringLiteral("payload"), payload}});
        // The limit applies to the whole line, with type, id and flags, so it can only be checked
        // once the frame is built. The id of a message refused here is simply skipped.
        if (line.size() > WatchLink::maximumFrameSize) {
            shared_->reportError(onError, error(SessionError::Code::payloadTooLarge,
                                                QStringLiteral("the message is %1 bytes").arg(line.size())));
            return;
        }
        socket_.write(line);
        // Without a reply handler nothing is kept in pending_, so onError is not called for what
        // happens after the write.
        if (!reply)
            return;
        auto timeout = std::make_unique<Timer>(this, [this, id] {
            finish(id, error(SessionError::Code::replyTimedOut, QStringLiteral("the watch did not answer")));
        });
        timeout->start(replyTimeout);
        // A reply, an error frame, the timeout or a lost connection can settle the entry.
        // Whichever comes first removes it from pending_, and the others then find no such id, so
        // only one handler runs.
        pending_.emplace(id, Pending{std::move(reply), std::move(onError), std::move(timeout)});
    }

    void pushContext()
    {
        Dictionary context;
        bool connected = false;
        {
            // The context is read afresh here, not carried by the post: if A and then B are stored
            // before the first push runs, both pushes send B.
            std::lock_guard lock(shared_->mutex);
            context = shared_->context;
            connected = shared_->connected;
        }
        if (!connected || context.isEmpty())
            return;
        QJsonObject tagged;
        if (!checkPayload(context, tagged))
            write(
                {{QStringLiteral("type"), QStringLiteral("applicationContext")}, {QStringLiteral("payload"), tagged}});
    }

    void pushComplication(const QJsonObject& tagged)
    {
        // A newer value replaces one still waiting: if A and then B come before the greeting, only
        // B is sent.
        complication_ = tagged;
        flushComplication();
    }

    void answer(qint64 id, const Dictionary& reply)
    {
        QJsonObject tagged;
        // A reply that cannot be encoded becomes an error frame with the reason, so a frame for
        // this id is written either way.
        if (const auto problem = checkPayload(reply, tagged)) {
            write({{QStringLiteral("type"), QStringLiteral("error")},
                   {QStringLiteral("id"), id},
                   {QStringLiteral("message"), problem->message}});
            return;
        }
        write({{QStringLiteral("type"), QStringLiteral("reply")},
               {QStringLiteral("id"), id},
               {QStringLiteral("payload"), tagged}});
    }

private:
    struct Pending
    {
        ReplyHandler reply;
        ErrorHandler error;
        std::unique_ptr<Timer> timeout;
    };

    void connectNow()
    {
        if (socket_.state() != QLocalSocket::UnconnectedState)
            return;
        socket_.connectToServer(path_);
    }

    void didConnect()
    {
        if (!WatchLink::peerIsSameUser(socket_.socketDescriptor())) {
            // Not this user's watch: never talk to it, and stop looking.
            Log::line(logTag, QStringLiteral("the watch socket belongs to another user; no watch"));
            refused_ = true;
            reconnect_.stop();
            socket_.disconnect(this);
            socket_.abort();
            // Since refused_ is already set, activate goes straight to its peerRefused report. The
            // exchange limits this to an activation still waiting for its answer.
            if (std::exchange(activating_, false))
                activate();
            return;
        }
        // Part of a frame left over from the last connection must not be joined to the first bytes
        // of this one.
        reader_ = WatchLink::FrameReader();
        greeted_ = false;
        write({{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("role"), QStringLiteral("phone")}});
    }

    void read()
    {
        if (!reader_.append(socket_.readAll())) {
            Log::line(logTag, QStringLiteral("dropped the watch: it sent a malformed or over-long frame"));
            // The abort leads to didLose through the disconnected signal, which fails the pending
            // messages and schedules a reconnect.
            socket_.abort();
            return;
        }
        for (const QJsonObject& frame : reader_.take())
            handle(frame);
    }

    void handle(const QJsonObject& frame)
    {
        const QString type = frame.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("status")) {
            handleStatus(frame);
            return;
        }
        if (!greeted_)
            return; // nothing counts before the watch said how it is
        // Ids start at 1, so a frame without a usable id gets -1 and matches no pending message.
        const qint64 id = frame.value(QStringLiteral("id")).toInteger(-1);
        // A message or context whose payload cannot be decoded matches no branch below and is
        // ignored without an answer.
        const auto payload = PropertyList::fromJson(frame.value(QStringLiteral("payload")).toObject());
        if (type == QLatin1String("reply")) {
            auto it = pending_.find(id);
            if (it == pending_.end())
                return;
            Pending done = std::move(it->second);
            pending_.erase(it);
            // A reply with an undecodable payload still counts as one, and its handler gets an
            // empty dictionary. The handler needs no null test, because send stores only messages
            // that have one.
            const Dictionary reply = payload.value_or(Dictionary{});
            shared_->queue.async([handler = done.reply, reply] { handler(reply); });
        } else if (type == QLatin1String("error")) {
            finish(id, error(SessionError::Code::notReachable, frame.value(QStringLiteral("message")).toString()));
        } else if (type == QLatin1String("message") && payload) {
            const Dictionary& message = *payload;
            if (!frame.value(QStringLiteral("replyWanted")).toBool()) {
                shared_->report([message](WatchSessionDelegate& d) { d.didReceiveMessage(message); });
                return;
            }
            // Weak, because the delegate may keep the reply handler for long: it then does not
            // keep Shared and its queue alive, and calling it after they are gone does nothing.
            std::weak_ptr<Shared> weak = shared_;
            ReplyHandler reply = [weak, id](const Dictionary& answer) {
                if (auto shared = weak.lock())
                    shared->post([id, answer](Link& link) { link.answer(id, answer); });
            };
            shared_->report([message, reply](WatchSessionDelegate& d) { d.didReceiveMessage(message, reply); });
        } else if (type == QLatin1String("applicationContext") && payload) {
            const Dictionary& context = *payload;
            shared_->report([context](WatchSessionDelegate& d) { d.didReceiveApplicationContext(context); });
        }
    }

    void handleStatus(const QJsonObject& frame)
    {
        bool activatedNow = false;
        {
            std::lock_guard lock(shared_->mutex);
            // The status frame, not the socket's own signal, marks the session connected. Each one
            // overwrites the four flags below, and a missing field reads as false.
            shared_->connected = true;
            shared_->paired = frame.value(QStringLiteral("paired")).toBool();
            shared_->installed = frame.value(QStringLiteral("installed")).toBool();
            shared_->reachable = frame.value(QStringLiteral("reachable")).toBool();
            shared_->complication = frame.value(QStringLiteral("complication")).toBool();
            if (shared_->state != ActivationState::activated) {
                shared_->state = ActivationState::activated;
                activatedNow = true;
            }
        }
        // Holds only for the first status on a connection. After a reconnect the current context
        // is therefore sent again, with any complication data still waiting, while later status
        // frames send neither.
        if (!std::exchange(greeted_, true)) {
            pushContext();
            flushComplication();
        }
        if (activatedNow) {
            activating_ = false;
            shared_->report([](WatchSessionDelegate& d) { d.activationDidComplete(ActivationState::activated, {}); });
        }
    }

    void didLose()
    {
        if (refused_)
            return;
        bool wasConnected = false;
        {
            std::lock_guard lock(shared_->mutex);
            // One loss can arrive twice, as an error and as a disconnect. The old value of
            // connected and the timer check below keep the second call from doing anything more.
            wasConnected = shared_->connected;
            // The activation state, paired and installed keep their last values, so
            // updateApplicationContext is still accepted while disconnected, and that context goes
            // out after the next greeting.
            shared_->connected = false;
            shared_->reachable = false;
        }
        if (wasConnected)
            failPending(QStringLiteral("the watch went away"));
        greeted_ = false;
        if (!reconnect_.isActive())
            reconnect_.start(reconnectInterval);
    }

    void finish(qint64 id, const SessionError& e)
    {
        auto it = pending_.find(id);
        if (it == pending_.end())
            return;
        Pending done = std::move(it->second);
        pending_.erase(it);
        shared_->reportError(done.error, e);
    }

    void failPending(const QString& why)
    {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [id, entry] : pending)
            shared_->reportError(entry.error, error(SessionError::Code::connectionLost, why));
    }

    void flushComplication()
    {
        if (!complication_ || !greeted_)
            return;
        // The exchange empties complication_, so the data is sent once and, unlike the context,
        // not repeated after a reconnect.
        write({{QStringLiteral("type"), QStringLiteral("complicationUserInfo")},
               {QStringLiteral("payload"), *std::exchange(complication_, std::nullopt)}});
    }

    void write(const QJsonObject& object)
    {
        if (socket_.state() == QLocalSocket::ConnectedState)
            socket_.write(WatchLink::frame(object));
    }

    std::shared_ptr<Shared> shared_;
    const QString path_;
    QLocalSocket socket_;
    Timer reconnect_;
    WatchLink::FrameReader reader_;
    std::map<qint64, Pending> pending_;
    std::optional<QJsonObject> complication_;
    qint64 lastId_ = 0;
    bool greeted_ = false;
    bool activating_ = false;
    bool refused_ = false;
};

void LinuxWatchSession::Shared::post(std::function<void(Link&)> work)
{
    std::unique_lock lock(mutex);
    if (!link)
        return;
    Link* target = link;
    // On the link's own thread the work is done before post returns; from other threads it is only
    // queued.
    if (QThread::currentThread() == target->thread()) {
        // The link is destroyed on this thread only, so it stays while this runs; its work takes the lock itself.
        lock.unlock();
        work(*target);
        return;
    }
    // Under the lock: the link cannot be destroyed before the call is queued, and a queued call dies with it.
    QMetaObject::invokeMethod(
        target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
}

LinuxWatchSession::LinuxWatchSession(const QString& socketPath)
    : shared_(std::make_shared<Shared>(QFileInfo::exists(socketPath)))
{
    // The path is tested once, at construction. If nothing exists there at that moment, activate
    // never reaches this link, and so it never connects.
    link_ = std::make_unique<Link>(shared_, socketPath);
}

LinuxWatchSession::LinuxWatchSession() : LinuxWatchSession(WatchLink::socketPath()) {}

LinuxWatchSession::~LinuxWatchSession()
{
    // The link goes first because its destructor queues errors for the pending messages, and the
    // sync below then waits for those too. This has to run on the thread that made the session,
    // where the link lives.
    link_.reset();
    shared_->queue.sync([] {}); // reports already queued end before the state they read goes
}

bool LinuxWatchSession::isSupported() const
{
    return shared_->supported;
}

void LinuxWatchSession::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate)
{
    std::lock_guard lock(shared_->mutex);
    shared_->delegate = std::move(delegate);
}

void LinuxWatchSession::activate()
{
    if (!shared_->supported) {
        shared_->report([](WatchSessionDelegate& d) {
            d.activationDidComplete(ActivationState::notActivated,
                                    error(SessionError::Code::notActivated, QStringLiteral("no watch on this phone")));
        });
        return;
    }
    shared_->post([](Link& link) { link.activate(); });
}

ActivationState LinuxWatchSession::activationState() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

bool LinuxWatchSession::isPaired() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->paired;
}

bool LinuxWatchSession::isWatchAppInstalled() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->installed;
}

bool LinuxWatchSession::isReachable() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->reachable;
}

bool LinuxWatchSession::isComplicationEnabled() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->complication;
}

void LinuxWatchSession::sendMessage(const Dictionary& message, ReplyHandler replyHandler, ErrorHandler errorHandler)
{
    QJsonObject tagged;
    // Payload and activation are checked on the caller's thread, reachability and frame size later
    // on the link's. Errors from both places reach the handler through the queue.
    if (const auto problem = checkPayload(message, tagged)) {
        shared_->reportError(errorHandler, *problem);
        return;
    }
    if (activationState() != ActivationState::activated) {
        shared_->reportError(errorHandler,
                             error(SessionError::Code::notActivated, QStringLiteral("the session is not activated")));
        return;
    }
    shared_->post([tagged, replyHandler = std::move(replyHandler), errorHandler = std::move(errorHandler)](Link& link) {
        link.send(tagged, replyHandler, errorHandler);
    });
}

bool LinuxWatchSession::updateApplicationContext(const Dictionary& context, SessionError* problem)
{
    QJsonObject tagged;
    std::optional<SessionError> refused = checkPayload(context, tagged);
    if (!refused && activationState() != ActivationState::activated)
        refused = error(SessionError::Code::notActivated, QStringLiteral("the session is not activated"));
    // The frame measured here lacks the type and payload wrapper that pushContext adds, so 64
    // bytes are held back from the limit to leave room for it.
    if (!refused && WatchLink::frame(tagged).size() > WatchLink::maximumFrameSize - 64)
        refused = error(SessionError::Code::payloadTooLarge, QStringLiteral("the context is too large"));
    if (refused) {
        if (problem)
            *problem = *refused;
        return false;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->context = context;
    }
    // Returning true means the context was stored, not that it was delivered: without a connection
    // this push does nothing, and handleStatus pushes again later.
    shared_->post([](Link& link) { link.pushContext(); });
    return true;
}

Dictionary LinuxWatchSession::applicationContext() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->context;
}

void LinuxWatchSession::transferCurrentComplicationUserInfo(const Dictionary& userInfo)
{
    QJsonObject tagged;
    // There is no way to report an error here, so a payload that cannot be encoded is dropped.
    // Activation is not checked, since the link holds the data until the watch has sent its
    // status.
    if (checkPayload(userInfo, tagged))
        return;
    shared_->post([tagged](Link& link) { link.pushComplication(tagged); });
}

} // namespace vexlo::watch
