#pragma once
// A small HTTP/1.1 server on QTcpServer. Qt 6.4's QHttpServer reads a whole request body before any handler
// sees it and has no size cap, and runs every handler on the one event-loop thread; the gateway must refuse an
// oversized body from its Content-Length before reading it, and serve requests that wait on PostgreSQL in
// parallel. Requests are read on the server's thread and handled on a thread pool.
#include "server/gateway/HttpMessage.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>

class QTcpServer;

namespace vexlo::server {

class HttpServer : public QObject
{
public:
    /// Answers one request; called on a pool thread, so it must be safe to call from several at once.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// The largest body accepted for a request line, decided before the body is read.
    using BodyLimit = std::function<qint64(const QByteArray& method, const QStringList& path)>;

    HttpServer(Handler handler, BodyLimit bodyLimit, int threads, QObject* parent = nullptr);
    ~HttpServer() override;

    /// Listens on the address and port (0 = a free one); false with `error()` when it cannot.
    bool listen(const QHostAddress& address, quint16 port);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString error() const { return error_; }
    /// Stops accepting, waits for the requests being handled and closes every connection.
    void close();

private:
    friend class HttpConnection;
    void onNewConnection();

    Handler handler_;
    BodyLimit bodyLimit_;
    QThreadPool pool_;
    QTcpServer* server_ = nullptr;
    QSet<QObject*> connections_;
    QString error_;
};

} // namespace vexlo::server
