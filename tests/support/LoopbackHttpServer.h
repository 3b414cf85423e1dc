/*
 * Serves canned HTTP answers to a client under test on a loopback port the system picks. accept()
 * gathers a connection's bytes until one whole request is there, records it and asks the handler.
 * The answer goes out through respond(), which closes the connection, or the socket joins held_
 * until release() answers it. All of this is driven by Qt signals and takes no locks, so the test
 * has to keep an event loop turning for requests to arrive.
 */
#pragma once
// The one HTTP/1.1 server of the tests, on loopback: records each request and answers it through a handler, or
// holds it unanswered until the test releases it.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace vexlo::test {

struct LoopbackRequest
{
    QByteArray method;
    QByteArray target;                    ///< path and query as sent
    QMap<QByteArray, QByteArray> headers; ///< names in lower case
    QByteArray body;

    QString path() const { return QUrl::fromEncoded(target).path(QUrl::FullyEncoded); }
    QString query() const { return QUrl::fromEncoded(target).query(QUrl::FullyEncoded); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct LoopbackResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";           ///< none sent when empty
    QList<std::pair<QByteArray, QByteArray>> headers = {}; ///< sent as they are, after the content type
};

class LoopbackHttpServer
{
public:
    /// nullopt from the handler holds the request: it stays open until `release` or the client gives up.
    using Handler = std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)>;

    LoopbackHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection may stand for several waiting clients, so the queue is drained.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                accept(socket);
        });
    }

    ~LoopbackHttpServer()
    {
        // The sockets are children of server_, which is declared first and so destroyed last.
        // Without this, their closing would call back into held_ and abandoned_ when those are
        // already gone.
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
            socket->disconnect();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QUrl url(const QString& path) const { return QUrl(baseUrl() + path); }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    const QList<LoopbackRequest>& requests() const { return requests_; }
    int heldCount() const { return int(held_.size()); }
    /// Connections that closed from the client's side while their request was held.
    int abandonedCount() const { return abandoned_; }

    /// Answers every held request with `response`.
    void release(const LoopbackResponse& response)
    {
        // held_ is emptied before the first answer: responding closes the socket, and its
        // disconnected handler would otherwise find it there and count it as abandoned.
        const auto held = held_;
        held_.clear();
        for (const auto& socket : held) {
            if (socket)
                respond(socket, response);
        }
    }

private:
    void accept(QTcpSocket* socket)
    {
        socket->setParent(&server_);
        // Kept by the lambda across its calls, since a request may arrive in several pieces, and
        // freed with the connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            LoopbackRequest request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> start = lines.first().trimmed().split(' ');
            if (start.size() < 2)
                return;
            request.method = start[0];
            request.target = start[1];
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // With the blank line found at byte 100 and a content-length of 20, nothing happens
            // until 124 bytes are in; the 4 are the two line ends that close the headers.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // Recorded before the handler runs, so the handler already sees this request in
            // requests().
            requests_.append(request);
            // With no handler set, the answer is the default: status 200 and an empty body.
            const std::optional<LoopbackResponse> response =
                handler_ ? handler_(request) : std::optional<LoopbackResponse>(LoopbackResponse{});
            if (response) {
                respond(socket, *response);
            } else {
                held_.append(socket);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    if (held_.removeAll(socket) > 0)
                        ++abandoned_;
                });
            }
        });
    }

    static void respond(QTcpSocket* socket, const LoopbackResponse& response)
    {
        QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        if (!response.body.isEmpty() && !response.contentType.isEmpty())
            text += "Content-Type: " + response.contentType + "\r\n";
        for (const auto& [name, value] : response.headers)
            text += name + ": " + value + "\r\n";
        // The length is in bytes, and Connection: close tells the client to open a new connection
        // for its next request.
        text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
        text += response.body;
        socket->write(text);
        // Closes after the pending bytes are written, so the answer is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    Handler handler_;
    QList<LoopbackRequest> requests_;
    QList<QPointer<QTcpSocket>> held_;
    int abandoned_ = 0;
};

} // namespace vexlo::test
