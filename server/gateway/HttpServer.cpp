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
    HttpConnection(HttpServer* server, QTcpSocket* socket) : QObject(server), m_server(server), m_socket(socket)
    {
        socket->setParent(this);
        // While a request is handled nothing more is read, so a client that floods the connection waits on
        // its own socket instead of filling our memory.
        socket->setReadBufferSize(256 * 1024);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_idle.setSingleShot(true);
        m_idle.setInterval(kIdleMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            if (!m_handling)
                m_socket->close();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this] { process(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            m_gone = true;
            if (!m_handling)
                deleteLater();
        });
        m_idle.start();
    }

private:
    void process()
    {
        if (m_handling || m_gone)
            return;
        m_buffer += m_socket->readAll();
        if (!m_haveHead && !readHead())
            return;
        if (m_buffer.size() < m_contentLength)
            return;
        HttpRequest request = std::move(m_request);
        request.body = m_buffer.left(m_contentLength);
        m_buffer.remove(0, m_contentLength);
        m_haveHead = false;
        m_request = {};
        dispatch(std::move(request));
    }

    // Parses the request line and headers once they are complete; false while waiting or after a refusal.
    bool readHead()
    {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > kMaxHead)
                refuse(431, "header_too_large", "The request's header is too large.");
            return false;
        }
        if (end > kMaxHead) {
            refuse(431, "header_too_large", "The request's header is too large.");
            return false;
        }
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        m_buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/')) {
            refuse(400, "bad_request", "The request line is malformed.");
            return false;
        }
        HttpRequest request;
        request.method = requestLine[0];
        m_http10 = requestLine[2] == "HTTP/1.0";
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
        if (contentLength > m_server->m_bodyLimit(request.method, request.path)) {
            refuse(413, "payload_too_large", "The request body is too large.");
            return false;
        }
        const QByteArray connection = request.header("connection").toLower();
        m_keepAlive = m_http10 ? connection == "keep-alive" : connection != "close";
        if (request.header("expect").toLower() == "100-continue" && m_buffer.size() < contentLength)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        request.peerAddress = peerText();
        m_request = std::move(request);
        m_contentLength = contentLength;
        m_haveHead = true;
        return true;
    }

    QString peerText() const
    {
        QHostAddress address = m_socket->peerAddress();
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4)
            address = QHostAddress(v4);
        return address.toString();
    }

    void dispatch(HttpRequest request)
    {
        m_handling = true;
        m_idle.stop();
        QPointer<HttpConnection> self(this);
        HttpServer::Handler handler = m_server->m_handler;
        m_server->m_pool.start([self, handler, request = std::move(request)] {
            HttpResponse response = handler(request);
            // The connection outlives every request it handed out (see the class comment), and the server
            // waits for its pool before it deletes connections.
            QMetaObject::invokeMethod(
                self.data(), [self, response = std::move(response)] { self->finish(response); }, Qt::QueuedConnection);
        });
    }

    void finish(const HttpResponse& response)
    {
        m_handling = false;
        if (m_gone) {
            deleteLater();
            return;
        }
        write(response);
        if (!m_keepAlive) {
            m_socket->disconnectFromHost();
            return;
        }
        m_idle.start();
        if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0)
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
        head += m_keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        // One write: a head and a body in separate segments would meet Nagle's delay on every answer.
        m_socket->write(head + response.body);
    }

    // Answers an unreadable request and closes the connection: what follows it cannot be framed.
    void refuse(int status, const char* code, const char* message)
    {
        m_keepAlive = false;
        write(HttpResponse::json(status, errorBody(code, message)));
        m_buffer.clear();
        m_socket->disconnectFromHost();
        m_gone = true;
    }

    HttpServer* m_server;
    QTcpSocket* m_socket;
    QTimer m_idle;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_contentLength = 0;
    bool m_haveHead = false;
    bool m_handling = false;
    bool m_gone = false;
    bool m_keepAlive = true;
    bool m_http10 = false;
};

HttpServer::HttpServer(Handler handler, BodyLimit bodyLimit, int threads, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_bodyLimit(std::move(bodyLimit))
{
    m_pool.setMaxThreadCount(threads);
    m_pool.setExpiryTimeout(-1); // a thread made once stays: starting one costs more than a request
}

HttpServer::~HttpServer()
{
    close();
}

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpServer::port() const
{
    return m_server != nullptr ? m_server->serverPort() : 0;
}

void HttpServer::close()
{
    if (m_server != nullptr)
        m_server->close();
    m_pool.waitForDone();
    const QSet<QObject*> connections = m_connections;
    for (QObject* connection : connections)
        delete connection;
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Each connection holds a descriptor; past this many a new client is turned away rather than the
        // process running out of them.
        if (m_connections.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new HttpConnection(this, socket);
        m_connections.insert(connection);
        connect(connection, &QObject::destroyed, this, [this, connection] { m_connections.remove(connection); });
    }
}

} // namespace vexlo::server
