/*
 * Turns captured events into JSON batches and posts them from a thread of its own, so callers do
 * not wait for the network. The client checks the configuration, builds each event on the caller's
 * thread and queues calls to the worker, which alone touches the event queue, the timers and the
 * connection. The mutex guards the few values that callers share. Events captured before a
 * successful setup are discarded, and shutdown is final. The installation identifier stands apart
 * from this and is kept in a small file.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <deque>
#include <vector>

namespace vexlo::analytics {

namespace {

const QString logTag = QStringLiteral("Analytics");

// Judges the text of the host without a name lookup: besides localhost, it must be a literal
// loopback address. Any other name fails to parse as an address and is refused.
bool isLoopback(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// Accepts one to eight lowercase ASCII letters, an underscore, then exactly 43 ASCII letters or
// digits; a three-letter prefix thus makes 47 characters. A missing underscore gives index -1 and
// fails the first test, and a second underscore fails the letter-or-digit test.
bool isWellFormedProjectKey(const QString& key)
{
    const qsizetype underscore = key.indexOf(QLatin1Char('_'));
    if (underscore < 1 || underscore > 8 || key.size() != underscore + 1 + 43)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (i < underscore) {
            if (c < u'a' || c > u'z')
                return false;
        } else if (i > underscore) {
            const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            if (!alnum)
                return false;
        }
    }
    return true;
}

// Returns the URL to post to, or nothing, with the first failed check explained in why, which may
// be null. The host must be a bare origin: a trailing slash is accepted, a path such as /v1 is
// not.
std::optional<QUrl> batchEndpoint(const AnalyticsConfiguration& configuration, QString* why)
{
    const auto fail = [why](const QString& reason) -> std::optional<QUrl> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (configuration.projectKey.isEmpty())
        return fail(QStringLiteral("no project key is set"));
    if (!isWellFormedProjectKey(configuration.projectKey))
        return fail(QStringLiteral("the project key is malformed"));
    const QUrl host(configuration.host, QUrl::StrictMode);
    if (configuration.host.isEmpty() || !host.isValid() || host.host().isEmpty())
        return fail(QStringLiteral("no ingestion host is set"));
    if (!host.userInfo().isEmpty() || host.hasQuery() || host.hasFragment() ||
        !(host.path().isEmpty() || host.path() == QLatin1String("/")))
        return fail(QStringLiteral("the ingestion host is not an origin"));
    const bool https = host.scheme() == QLatin1String("https");
    // Plain HTTP is accepted for this machine alone; the project key and the events would
    // otherwise cross the network unencrypted.
    const bool localHttp = host.scheme() == QLatin1String("http") && isLoopback(host.host());
    if (!https && !localHttp)
        return fail(QStringLiteral("the ingestion host is not an HTTPS origin"));
    QUrl endpoint = host;
    endpoint.setPath(QStringLiteral("/batch/"));
    return endpoint;
}

// Attempts count from 1. With a base of 5 s and a maximum of 60 s, attempts 1 to 5 wait 5, 10, 20,
// 40 and 60 s, the last cut down from 80. Doubling stops at the maximum, so a long run of failures
// cannot overflow the delay.
std::chrono::milliseconds retryDelay(const AnalyticsConfiguration& configuration, int attempt)
{
    auto delay = configuration.retryBase;
    for (int i = 1; i < attempt && delay < configuration.retryMaximum; ++i)
        delay *= 2;
    return std::min(delay, configuration.retryMaximum);
}

/// Owns the queue and the network on the client's thread.
class AnalyticsWorker : public QObject
{
public:
    explicit AnalyticsWorker(AnalyticsClient* client) : client_(client) {}

    void configure(const AnalyticsConfiguration& configuration, const std::optional<QUrl>& endpoint)
    {
        configuration_ = configuration;
        endpoint_ = endpoint;
        // Created here and not in the constructor, which runs before the worker moves to its
        // thread: a network manager must be used on the thread it lives on. A later setup reuses
        // it.
        if (!network_)
            network_ = new QNetworkAccessManager(this);
        flushTimer_.startRepeating(configuration_.flushInterval);
    }

    void enqueue(QJsonObject event)
    {
        if (!endpoint_)
            return;
        queue_.push_back(std::move(event));
        // Trimmed before the size check, so the queue is within its limit even when send() can do
        // nothing because a batch or a retry is pending.
        trim();
        if (static_cast<int>(queue_.size()) >= configuration_.flushAt)
            send();
    }

    /// Sends the next batch unless one is on its way or a retry is waiting.
    void send()
    {
        // inFlight_ has room for one batch, so a second request must not start before the first is
        // settled. Checking here lets the timers, enqueue() and flush() call freely, and a flush
        // does not cut a retry pause short.
        if (!endpoint_ || reply_ || queue_.empty() || retryTimer_.isActive())
            return;
        if (dropped_ > 0) {
            Log::line(logTag, QStringLiteral("dropped %1 events that could not be sent in time").arg(dropped_));
            dropped_ = 0;
        }
        // With 25 events waiting and flushAt at 20, 20 go now and 5 stay. The batch is kept in
        // inFlight_ so that finished() can put it back after a failure.
        const auto count = std::min<std::size_t>(queue_.size(), static_cast<std::size_t>(configuration_.flushAt));
        inFlight_.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        QJsonArray batch;
        for (const auto& event : inFlight_)
            batch.append(event);
        const QJsonObject body{{QStringLiteral("api_key"), configuration_.projectKey},
                               {QStringLiteral("batch"), batch}};

        QNetworkRequest request(*endpoint_);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setTransferTimeout(static_cast<int>(configuration_.requestTimeout.count()));
        // Redirects are not followed, so the key and the events stay with the configured host. A
        // 3xx answer then counts as a failure that is tried again.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        reply_ = network_->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
    }

    // Tells only that no request is under way; events may still be queued, for instance during a
    // retry pause.
    bool isIdle() const { return !reply_; }

    void stop()
    {
        if (reply_) {
            // abort() emits finished at once. Still connected, it would run finished(), which puts
            // the batch back and arms a retry in the middle of stopping.
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
            reply_ = nullptr;
        }
        flushTimer_.stop();
        retryTimer_.stop();
        delete network_;
        network_ = nullptr;
        // Without an endpoint, enqueue() and send() return early, so a call that arrives late does
        // not reach the deleted network manager.
        endpoint_.reset();
    }

private:
    /// Drops the oldest waiting events beyond the limit (a batch on its way counts towards it).
    void trim()
    {
        // At least one event may be kept, whatever the configuration says. With a limit of 100 and
        // 20 on their way, 80 may wait, and one more pushes out the oldest of them.
        const auto limit = static_cast<std::size_t>(std::max(configuration_.maximumQueuedEvents, 1));
        while (!queue_.empty() && queue_.size() + inFlight_.size() > limit) {
            queue_.pop_front();
            ++dropped_;
        }
    }

    // Settles the batch in one of three ways: delivered, refused for good and dropped, or put back
    // for a retry.
    void finished()
    {
        QNetworkReply* reply = reply_;
        // Cleared first, since send() below does nothing while a reply is set. The reply itself is
        // deleted later and can still be read here.
        reply_ = nullptr;
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const int count = static_cast<int>(inFlight_.size());
        const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (delivered) {
            inFlight_.clear();
            failures_ = 0;
            Q_EMIT client_->batchDelivered(count);
            // A backlog goes out batch after batch without waiting for the flush timer; a smaller
            // rest waits for it.
            if (static_cast<int>(queue_.size()) >= configuration_.flushAt)
                send();
            return;
        }
        // A request the host turns down as such will never be taken; anything else may pass later.
        const bool permanent = status >= 400 && status < 500 && status != 408 && status != 429;
        ++failures_;
        if (permanent) {
            Log::line(logTag, QStringLiteral("the ingestion host refused %1 events (HTTP %2); they are dropped")
                                  .arg(count)
                                  .arg(status));
            inFlight_.clear();
            // A delay of -1 says that no retry follows. The count is reset after the signal, so
            // listeners still get this failure in it.
            Q_EMIT client_->deliveryFailed(failures_, -1);
            failures_ = 0;
            return;
        }
        // Put back in front to keep the events in order. They are then the oldest, so the trim
        // that follows drops them first if newer events have filled the queue.
        queue_.insert(queue_.begin(), inFlight_.begin(), inFlight_.end());
        inFlight_.clear();
        trim();
        const auto delay = retryDelay(configuration_, failures_);
        // Logged once per run of failures; the count starts again after a delivery or a refusal.
        if (failures_ == 1)
            Log::line(logTag, QStringLiteral("could not send events (%1); trying again with growing pauses")
                                  .arg(status > 0 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString()));
        retryTimer_.start(delay);
        Q_EMIT client_->deliveryFailed(failures_, delay.count());
    }

    AnalyticsClient* client_;
    AnalyticsConfiguration configuration_;
    std::optional<QUrl> endpoint_;
    QNetworkAccessManager* network_ = nullptr;
    Timer flushTimer_{this, [this] { send(); }};
    Timer retryTimer_{this, [this] { send(); }};
    QPointer<QNetworkReply> reply_;
    std::deque<QJsonObject> queue_;
    std::vector<QJsonObject> inFlight_;
    int failures_ = 0;
    int dropped_ = 0;
};

AnalyticsClient::AnalyticsClient() : thread_(std::make_unique<QThread>())
{
    thread_->setObjectName(QStringLiteral("com.vexlo.analytics"));
    // The worker has no parent, as an object with one cannot be moved to another thread. It is
    // deleted when the thread finishes.
    worker_ = new AnalyticsWorker(this);
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start(QThread::LowPriority);
}

AnalyticsClient::~AnalyticsClient()
{
    // Stops without a last batch, and does nothing if shutdown() already ran.
    shutdown(0ms);
}

void AnalyticsClient::setup(const AnalyticsConfiguration& configuration)
{
    QString why;
    const auto endpoint = batchEndpoint(configuration, &why);
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        // A later setup with an invalid configuration turns sending off again.
        sending_ = endpoint.has_value();
    }
    Log::line(logTag, endpoint ? QStringLiteral("sending to %1").arg(endpoint->host())
                               : QStringLiteral("not sending: %1").arg(why));
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, configuration, endpoint] { worker->configure(configuration, endpoint); });
}

void AnalyticsClient::identify(const QString& distinctId)
{
    std::lock_guard lock(mutex_);
    distinctId_ = distinctId;
}

QString AnalyticsClient::distinctId() const
{
    std::lock_guard lock(mutex_);
    return distinctId_;
}

bool AnalyticsClient::isSending() const
{
    std::lock_guard lock(mutex_);
    return sending_ && !stopped_;
}

// The time and the uuid are fixed at the call, not at sending, so a retried event keeps both. The
// identity set by identify() overrides a distinct_id among the properties.
void AnalyticsClient::capture(const QString& name, const QVariantMap& properties)
{
    QString distinctId;
    {
        std::lock_guard lock(mutex_);
        if (!sending_ || stopped_)
            return;
        distinctId = distinctId_;
    }
    QJsonObject props = QJsonObject::fromVariantMap(properties);
    props.insert(QStringLiteral("distinct_id"), distinctId);
    QJsonObject event{
        {QStringLiteral("event"), name},
        {QStringLiteral("distinct_id"), distinctId},
        {QStringLiteral("properties"), props},
        {QStringLiteral("timestamp"), Clock::now().toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, event = std::move(event)]() mutable { worker->enqueue(std::move(event)); });
}

void AnalyticsClient::flush()
{
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->send(); });
}

// The first call does the work and later ones return at once. It must not run on the worker's
// thread, for example from a slot called directly by a client signal: the blocking call below
// would wait for itself.
void AnalyticsClient::shutdown(std::chrono::milliseconds grace)
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
    }
    if (grace > 0ms) {
        // A last batch with a deadline: the worker thread runs it while this thread waits on a flag.
        auto done = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(worker_, [worker = worker_, done] {
            worker->send();
            if (worker->isIdle()) {
                done->store(true);
                return;
            }
            // If a full batch is still queued after a delivery, finished() starts it before the
            // next poll, so the wait covers it too, up to the deadline.
            auto* poll = new QTimer(worker);
            QObject::connect(poll, &QTimer::timeout, worker, [worker, done, poll] {
                if (worker->isIdle()) {
                    done->store(true);
                    poll->deleteLater();
                }
            });
            poll->start(10);
        });
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (!done->load() && std::chrono::steady_clock::now() < deadline)
            QThread::msleep(5);
    }
    // Waits until the worker has dropped its request, timers and network manager on their own
    // thread. Only then may the event loop end.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->stop(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

// Reads the identifier once and caches it for the process. The lock spans the whole call, so two
// first callers cannot create different ones.
QString installationIdentifier()
{
    static std::mutex mutex;
    static QString cached;
    std::lock_guard lock(mutex);
    if (!cached.isEmpty())
        return cached;
    const QString directory = DataDirectory::platform();
    const QString path = directory + QStringLiteral("/analytics-installation-id");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // 64 bytes are ample for a UUID's 36 characters and the newline. Text that does not parse
        // as a UUID counts as no identifier, and a new one replaces it.
        const QString text = QString::fromLatin1(file.read(64)).trimmed();
        const QUuid id = QUuid::fromString(text);
        if (!id.isNull()) {
            cached = id.toString(QUuid::WithoutBraces);
            return cached;
        }
    }
    cached = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(directory);
    // QSaveFile puts the new file in place on commit, so a failed write leaves no half-written
    // identifier. The identifier is returned even then, but lasts only for this process.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(cached.toLatin1() + '\n') < 0 || !out.commit())
        Log::line(logTag, QStringLiteral("could not keep the installation identifier in %1").arg(path));
    return cached;
}

} // namespace vexlo::analytics
