#include "server/gateway/HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace vexlo::server {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return status < 400 ? "OK" : "Error";
    }
}

namespace {

constexpr qsizetype kMaxHead = 16 * 1024;
constexpr int kIdleMs = 60 * 1000;
constexpr qsizetype kMaxConnections = 1024;

QString percentDecoded(const QByteArray& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QByteArray errorBody(const char* code, const char* message)
{
    return QByteArray("{\"code\":\"") + code + "\",\"message\":\"" + message + "\",\"error\":\"" + code + "\"}";
}

} // namespace

/// One client connection: reads one request at a time, hands it to the pool and writes the answer.
/// While a request is being handled the object stays alive, even when the client went away, so that the
/// answer always finds it.
class HttpConnection : public QObject
{
public:
    HttpConnection(HttpServer* server, QTcpSocket* socket) : QObject(server), server_(server), socket_(socket)
    {
        socket->setParent(this);
        // While a request is handled nothing more is read, so a client that floods the connection waits on
        // its own socket instead of filling our memory.
        socket->setReadBufferSize(256 * 1024);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        idle_.setSingleShot(true);
        idle_.setInterval(kIdleMs);
        connect(&idle_, &QTimer::timeout, this, [this] {
            if (!handling_)
                socket_->close();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this] { process(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            gone_ = true;
            if (!handling_)
                deleteLater();
        });
        idle_.start();
    }

private:
    void process()
    {
        if (handling_ || gone_)
            return;
        buffer_ += socket_->readAll();
        if (!haveHead_ && !readHead())
            return;
        if (buffer_.size() < contentLength_)
            return;
        HttpRequest request = std::move(request_);
        request.body = buffer_.left(contentLength_);
        buffer_.remove(0, contentLength_);
        haveHead_ = false;
        request_ = {};
        dispatch(std::move(request));
    }

    // Parses the request line and headers once they are complete; false while waiting or after a refusal.
    bool readHead()
    {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer_.size() > kMaxHead)
                refuse(431, "header_too_large", "The request's header is too large.");
            return false;
        }
        if (end > kMaxHead) {
            refuse(431, "header_too_large", "The request's header is too large.");
            return false;
        }
        const QList<QByteArray> lines = buffer_.left(end).split('\n');
        buffer_.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/')) {
            refuse(400, "bad_request", "The request line is malformed.");
            return false;
        }
        HttpRequest request;
        request.method = requestLine[0];
        http10_ = requestLine[2] == "HTTP/1.0";
        const QByteArray& target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        const QByteArray rawPath = question < 0 ? target : target.left(question);
        const QList<QByteArray> segments = rawPath.mid(1).split('/');
        for (const QByteArray& segment : segments)
            request.path.append(percentDecoded(segment));
        if (question >= 0) {
            for (const QByteArray& pair : target.mid(question + 1).split('&')) {
                if (pair.isEmpty())
                    continue;
                const qsizetype equals = pair.indexOf('=');
                request.query.append({percentDecoded(equals < 0 ? pair : pair.left(equals)),
                                      equals < 0 ? QString() : percentDecoded(pair.mid(equals + 1))});
            }
        }
        qint64 contentLength = 0;
        bool sawLength = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t')) {
                refuse(400, "bad_request", "A header line is malformed.");
                return false;
            }
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding") {
                refuse(411, "length_required", "Send the body with a Content-Length.");
                return false;
            }
            if (name == "content-length") {
                bool ok = false;
                const qint64 length = value.toLongLong(&ok);
                if (!ok || length < 0 || value.isEmpty() || (sawLength && length != contentLength)) {
                    refuse(400, "bad_request", "The Content-Length is malformed.");
                    return false;
                }
                contentLength = length;
                sawLength = true;
            }
            request.headers.append({name, value});
        }
        if (contentLength > server_->bodyLimit_(request.method, request.path)) {
            refuse(413, "payload_too_large", "The request body is too large.");
            return false;
        }
        const QByteArray connection = request.header("connection").toLower();
        keepAlive_ = http10_ ? connection == "keep-alive" : connection != "close";
        if (request.header("expect").toLower() == "100-continue" && buffer_.size() < contentLength)
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        request.peerAddress = peerText();
        request_ = std::move(request);
        contentLength_ = contentLength;
        haveHead_ = true;
        return true;
    }

    QString peerText() const
    {
        QHostAddress address = socket_->peerAddress();
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4)
            address = QHostAddress(v4);
        return address.toString();
    }

    void dispatch(HttpRequest request)
    {
        handling_ = true;
        idle_.stop();
        QPointer<HttpConnection> self(this);
        HttpServer::Handler handler = server_->handler_;
        server_->pool_.start([self, handler, request = std::move(request)] {
            HttpResponse response = handler(request);
            // The connection outlives every request it handed out (see the class comment), and the server
            // waits for its pool before it deletes connections.
            QMetaObject::invokeMethod(
                self.data(), [self, response = std::move(response)] { self->finish(response); }, Qt::QueuedConnection);
        });
    }

    void finish(const HttpResponse& response)
    {
        handling_ = false;
        if (gone_) {
            deleteLater();
            return;
        }
        write(response);
        if (!keepAlive_) {
            socket_->disconnectFromHost();
            return;
        }
        idle_.start();
        if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0)
            QTimer::singleShot(0, this, [this] { process(); });
    }

    void write(const HttpResponse& response)
    {
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        if (!response.contentType.isEmpty())
            head += "Content-Type: " + response.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        head += keepAlive_ ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        // One write: a head and a body in separate segments would meet Nagle's delay on every answer.
        socket_->write(head + response.body);
    }

    // Answers an unreadable request and closes the connection: what follows it cannot be framed.
    void refuse(int status, const char* code, const char* message)
    {
        keepAlive_ = false;
        write(HttpResponse::json(status, errorBody(code, message)));
        buffer_.clear();
        socket_->disconnectFromHost();
        gone_ = true;
    }

    HttpServer* server_;
    QTcpSocket* socket_;
    QTimer idle_;
    QByteArray buffer_;
    HttpRequest request_;
    qint64 contentLength_ = 0;
    bool haveHead_ = false;
    bool handling_ = false;
    bool gone_ = false;
    bool keepAlive_ = true;
    bool http10_ = false;
};

HttpServer::HttpServer(Handler handler, BodyLimit bodyLimit, int threads, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), bodyLimit_(std::move(bodyLimit))
{
    pool_.setMaxThreadCount(threads);
    pool_.setExpiryTimeout(-1); // a thread made once stays: starting one costs more than a request
}

HttpServer::~HttpServer()
{
    close();
}

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
    if (!server_->listen(address, port)) {
        error_ = server_->errorString();
        return false;
    }
    return true;
}

quint16 HttpServer::port() const
{
    return server_ != nullptr ? server_->serverPort() : 0;
}

void HttpServer::close()
{
    if (server_ != nullptr)
        server_->close();
    pool_.waitForDone();
    const QSet<QObject*> connections = connections_;
    for (QObject* connection : connections)
        delete connection;
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Each connection holds a descriptor; past this many a new client is turned away rather than the
        // process running out of them.
        if (connections_.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new HttpConnection(this, socket);
        connections_.insert(connection);
        connect(connection, &QObject::destroyed, this, [this, connection] { connections_.remove(connection); });
    }
}

} // namespace vexlo::server
