#pragma once
// The product-analytics client: named events with their properties, sent in batches to the ingestion host of
// the analytics project. Nothing is sent while no project key is set; the key and the host are settings that are
// empty by default.
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace vexlo::analytics {

using namespace std::chrono_literals;

struct AnalyticsConfiguration
{
    /// The project's key: a short lower-case prefix, "_", then 43 letters and digits. Empty: nothing is sent.
    QString projectKey;
    /// The ingestion host, an HTTPS origin such as "https://eu.example.com" (plain HTTP only for this machine).
    QString host;

    // How the client batches and retries; the defaults suit the app, tests shorten them.
    int flushAt = 20;
    std::chrono::milliseconds flushInterval = 30s;
    std::chrono::milliseconds retryBase = 2s;
    std::chrono::milliseconds retryMaximum = 5min;
    std::chrono::milliseconds requestTimeout = 30s;
    /// The oldest events are dropped beyond this many waiting ones.
    int maximumQueuedEvents = 1000;
};

/// Where a configuration sends its batches: "<host>/batch/". None, with the reason in `why`, when the key is not
/// set or malformed, or the host is not an HTTPS origin (HTTP is allowed for loopback addresses only, so the key
/// never crosses a network in the clear).
std::optional<QUrl> batchEndpoint(const AnalyticsConfiguration& configuration, QString* why = nullptr);

/// True for the key format: 1 to 8 lower-case letters, "_", 43 ASCII letters and digits.
bool isWellFormedProjectKey(const QString& key);

/// Retry delay after the `attempt`-th failed delivery in a row (1, 2, ...): doubling from the base, capped.
std::chrono::milliseconds retryDelay(const AnalyticsConfiguration& configuration, int attempt);

class AnalyticsWorker;

/// Events are stamped and queued on the calling thread and handed to a worker thread of the client's own, which
/// batches them and posts them with retries; no call waits for the network.
class AnalyticsClient : public QObject
{
    Q_OBJECT
public:
    /// Thread-safe; call `shutdown` at exit.

    AnalyticsClient();
    ~AnalyticsClient() override;

    /// Applies the configuration. Events captured before set-up are dropped.
    void setup(const AnalyticsConfiguration& configuration);
    /// The identifier that later events carry as "distinct_id".
    void identify(const QString& distinctId);
    QString distinctId() const;
    /// Captures the event `name` with `properties` (plain JSON values).
    void capture(const QString& name, const QVariantMap& properties = {});
    /// Sends what is queued now instead of at the next interval.
    void flush();
    /// Sends what is queued, waits at most `grace` for it, then stops the worker. Later calls capture nothing.
    void shutdown(std::chrono::milliseconds grace = 1500ms);

    /// True when set up with a configuration that sends.
    bool isSending() const;

Q_SIGNALS:
    /// A batch reached the host (emitted on the worker thread).
    void batchDelivered(int events);
    /// A delivery failed; it is tried again after `retryInMs`, or dropped when `retryInMs` is negative.
    void deliveryFailed(int attempt, qint64 retryInMs);

private:
    mutable std::mutex mutex_;
    QString distinctId_;
    bool sending_ = false;
    bool stopped_ = false;
    std::unique_ptr<QThread> thread_;
    AnalyticsWorker* worker_ = nullptr; // lives on thread_
};

/// The installation's anonymous identifier: a random UUID made once and kept under the platform directory.
/// Thread-safe; the same text at every call and across launches.
QString installationIdentifier();

} // namespace vexlo::analytics
