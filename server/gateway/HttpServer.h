#pragma once
// A small HTTP/1.1 server on QTcpServer. Qt 6.4's QHttpServer reads a whole request body before any handler
// sees it and has no size cap, and runs every handler on the one event-loop thread; the gateway must refuse an
// oversized or unauthorised body from its head before reading it, and serve requests that wait on PostgreSQL in
// parallel. Requests are read on the server's thread and handled on a thread pool.
#include "server/gateway/HttpMessage.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <optional>

class QTcpServer;

namespace vexlo::server {

/// What one server holds open at most, and how long a client may take.
struct HttpLimits
{
    int maxConnections = 4096;    ///< past this a new client gets 503 and is closed
    int maxPerAddress = 64;       ///< connections one client address may hold (trusted proxies are not counted)
    int headTimeoutMs = 10000;    ///< from a request's first byte to the end of its head
    int requestTimeoutMs = 60000; ///< from a request's first byte to the end of its body
    int idleTimeoutMs = 60000;    ///< a kept-alive connection with no request
    qint64 bodyBytesInFlight = 64 * 1024 * 1024; ///< bodies being read at once, all connections together
    /// Peers whose X-Forwarded-For names the client (a load balancer in front of the gateway).
    QList<QPair<QHostAddress, int>> trustedProxies;
};

/// "10.0.0.0/8,127.0.0.1" as subnets; nullopt when an entry is not an address or subnet.
std::optional<QList<QPair<QHostAddress, int>>> parseSubnets(const QString& text);

class HttpServer : public QObject
{
public:
    /// Answers one request; called on a pool thread, so it must be safe to call from several at once.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// The largest body accepted for a request line, decided before the body is read.
    using BodyLimit = std::function<qint64(const QByteArray& method, const QStringList& path)>;
    /// A refusal decided from the head alone (the body is not read), or nullopt to read the body.
    using Admission = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;

    HttpServer(Handler handler, BodyLimit bodyLimit, int threads, QObject* parent = nullptr);
    ~HttpServer() override;

    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    void setAdmission(Admission admission) { admission_ = std::move(admission); }

    /// Listens on the address and port (0 = a free one); false with `error()` when it cannot.
    bool listen(const QHostAddress& address, quint16 port);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString error() const { return error_; }
    /// Stops accepting, waits for the requests being handled and closes every connection.
    void close();

private:
    friend class HttpConnection;
    void onNewConnection();
    [[nodiscard]] bool isTrustedProxy(const QHostAddress& address) const;

    Handler handler_;
    BodyLimit bodyLimit_;
    Admission admission_;
    HttpLimits limits_;
    QThreadPool pool_;
    QTcpServer* server_ = nullptr;
    QSet<QObject*> connections_;
    QHash<QString, int> perAddress_;
    qint64 bodyBytes_ = 0; ///< declared lengths of the bodies being read now
    QString error_;
};

} // namespace vexlo::server
