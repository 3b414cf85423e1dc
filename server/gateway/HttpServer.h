#pragma once
// A small HTTP/1.1 server on QTcpServer. Qt 6.4's QHttpServer reads a whole request body before any handler
// sees it and has no size cap, and runs every handler on the one event-loop thread; the gateway must refuse an
// oversized or unauthorised body from its head before reading it, and serve requests that wait on PostgreSQL in
// parallel. Connections are spread over a few threads, each with its own event loop that only reads and writes;
// the handlers run on workers, taken in turn by client address, so that nothing a request waits on holds up the
// other connections of its loop and no address's flood delays another's request by more than a turn.
#include "server/gateway/FairQueue.h"
#include "server/gateway/HttpMessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QWaitCondition>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QTcpServer;

namespace vexlo::server {

class HttpConnection;

/// What one server holds open at most, and how long a client may take.
struct HttpLimits
{
    int maxConnections = 4096;    ///< past this a new client gets 503 and is closed
    int maxPerAddress = 64;       ///< connections one client address may hold (trusted proxies are not counted)
    int headTimeoutMs = 10000;    ///< from a request's first byte to the end of its head
    int requestTimeoutMs = 60000; ///< from a request's first byte to the end of its body
    int idleTimeoutMs = 60000;    ///< a kept-alive connection with no request
    qint64 bodyBytesInFlight = 64 * 1024 * 1024;   ///< bodies being read at once, all connections together
    qint64 bodyBytesPerAddress = 16 * 1024 * 1024; ///< of those, what one client address may hold
    qint64 minBodyBytesPerSecond = 16 * 1024;      ///< a body arriving slower is cut (after the first seconds)
    int bodyGraceMs = 3000;                        ///< how long a body may arrive slower at first
    int runningPerAddress = 1;  ///< requests of one client address handled at once; the others wait their turn
    int waitingPerAddress = 16; ///< its requests waiting for a turn; past them it is told 429 to come back
    /// Peers whose X-Forwarded-For names the client (a load balancer in front of the gateway).
    QList<QPair<QHostAddress, int>> trustedProxies;
};

/// "10.0.0.0/8,127.0.0.1" as subnets; nullopt when an entry is not an address or subnet.
std::optional<QList<QPair<QHostAddress, int>>> parseSubnets(const QString& text);

class HttpServer : public QObject
{
public:
    /// Answers one request; called on a worker thread, so it must be safe to call from several at once.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// The largest body accepted for a request line, decided before the body is read.
    using BodyLimit = std::function<qint64(const QByteArray& method, const QStringList& path)>;
    /// A refusal decided from the head alone (the body is not read), or nullopt to read the body; it may leave
    /// what it found out in the head's `admitted`.
    using Admission = std::function<std::optional<HttpResponse>(HttpRequest& head)>;

    /// `workers` threads handle requests (as many at once), `loops` event loops read and write them.
    HttpServer(Handler handler, BodyLimit bodyLimit, int workers, int loops, QObject* parent = nullptr);
    ~HttpServer() override;

    /// Both before `listen`.
    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    void setAdmission(Admission admission) { admission_ = std::move(admission); }

    /// Listens on the address and port (0 = a free one); false with `error()` when it cannot.
    bool listen(const QHostAddress& address, quint16 port);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString error() const { return error_; }
    /// Stops accepting, waits for the requests being handled, drops those waiting and closes every connection.
    void close();

private:
    friend class HttpConnection;
    class Listener;
    struct Loop;

    void accept(qintptr descriptor);
    void open(Loop& loop, qintptr descriptor, const QString& peer);
    /// With the lock held: the loop of the client's other connections, so that a flood of connections from one
    /// address shares one loop; a new address's (or a trusted proxy's) goes to the loop holding fewest.
    Loop* loopFor(const QString& peer);
    /// A connection counted at `accept` is gone.
    void forget(const QString& peer, Loop& loop);
    [[nodiscard]] bool isTrustedProxy(const QHostAddress& address) const;
    /// Takes `bytes` of the budget for bodies in flight for a client; false when they do not fit the whole
    /// budget or the client's share of it.
    bool reserveBody(const QString& client, qint64 bytes);
    void releaseBody(const QString& client, qint64 bytes);
    /// Queues `job` for a worker in the client's turn; false when the client has its share waiting already.
    bool schedule(const QString& client, FairQueue::Job job);
    void work();
    /// A connection waits for a request (the key to leave with), or no longer does.
    quint64 enterIdle(HttpConnection* connection, Loop* loop, quint64 id, const QString& peer);
    void leaveIdle(quint64 key);
    /// The idle connection began a request: it may be closed for a newcomer only once its head has taken
    /// longer than kTrickleMs.
    void headStarted(quint64 key);
    /// With the lock held: closes the oldest idle connection, of an address over its share when there is one;
    /// false when none is idle.
    bool evictIdle();

    Handler handler_;
    BodyLimit bodyLimit_;
    Admission admission_;
    HttpLimits limits_;
    std::vector<std::unique_ptr<Loop>> loops_;
    std::vector<std::thread> workers_;
    QMutex workMutex_; ///< guards the queue and `stopping_`
    QWaitCondition workReady_;
    std::unique_ptr<FairQueue> queue_; ///< made at `listen`, with the limits
    bool stopping_ = false;
    int workerCount_;
    Listener* server_ = nullptr;
    QMutex mutex_; ///< guards what every loop shares: the counts below
    int connectionCount_ = 0;
    QHash<QString, int> perAddress_;
    QHash<QString, Loop*> loopOf_;       ///< the loop of each address's connections
    qint64 bodyBytes_ = 0;               ///< declared lengths of the bodies being read now
    QHash<QString, qint64> bodyBytesOf_; ///< the same per client address
    struct Idle
    {
        HttpConnection* connection;
        Loop* loop;
        quint64 id; ///< the connection's own, in case its address was used again
        QString peer;
        qint64 evictableAt; ///< on `clock_`: from then on it may be closed for a newcomer
    };
    static constexpr qint64 kTrickleMs = 2000;
    QElapsedTimer clock_;
    std::map<quint64, Idle> idle_; ///< connections waiting for a request, the longest waiting first
    quint64 nextIdle_ = 0;
    quint64 nextConnection_ = 0;
    QString error_;
};

} // namespace vexlo::server
