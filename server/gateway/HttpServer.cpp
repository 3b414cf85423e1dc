#include "server/gateway/HttpServer.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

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

QString percentDecoded(const QByteArray& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QByteArray errorBody(const char* code, const char* message)
{
    return QByteArray("{\"code\":\"") + code + "\",\"message\":\"" + message + "\",\"error\":\"" + code + "\"}";
}

QHostAddress plainAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

/// A Content-Length value: digits only (no sign, no space inside), at most 18 of them.
std::optional<qint64> contentLengthOf(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return value.toLongLong();
}

/// An answer as it goes on the wire.
QByteArray serialized(const HttpResponse& response, bool keepAlive)
{
    // One buffer for the head and the body: a board's answer is copied once, not twice.
    QByteArray bytes;
    bytes.reserve(256 + response.body.size());
    bytes += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        bytes += "Content-Type: " + response.contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    // One write: a head and a body in separate segments would meet Nagle's delay on every answer.
    bytes += response.body;
    return bytes;
}

/// What the kernel takes of `bytes` now, without waiting.
qsizetype sendNow(int descriptor, const QByteArray& bytes)
{
    const ssize_t written = ::send(descriptor, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    return written > 0 ? qsizetype(written) : 0;
}

/// A second descriptor of a connection's socket, for a worker to write its answer on: it stays the same socket
/// while anyone holds it, even once the connection has closed its own (its number cannot be given to another).
struct SharedDescriptor
{
    int fd;
    explicit SharedDescriptor(qintptr of) : fd(::fcntl(int(of), F_DUPFD_CLOEXEC, 0)) {}
    ~SharedDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SharedDescriptor(const SharedDescriptor&) = delete;
    SharedDescriptor& operator=(const SharedDescriptor&) = delete;
};

} // namespace

std::optional<QList<QPair<QHostAddress, int>>> parseSubnets(const QString& text)
{
    QList<QPair<QHostAddress, int>> subnets;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(entry);
        if (subnet.first.isNull()) {
            const QHostAddress single(entry);
            if (single.isNull())
                return std::nullopt;
            subnet = {single, single.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128};
        }
        subnets.append(subnet);
    }
    return subnets;
}

/// A thread with its own event loop and the connections it holds.
struct HttpServer::Loop
{
    QThread thread;
    QObject* context = nullptr; ///< lives on `thread`; the parent of its connections
    QSet<QObject*> connections; ///< used on `thread` only
    int load = 0;               ///< connections it holds; guarded by the server's mutex
};

/// One client connection on one event loop: reads one request at a time, answers it on the loop's thread and
/// writes the answer.
class HttpConnection : public QObject
{
public:
    HttpConnection(HttpServer* server, HttpServer::Loop* loop, QTcpSocket* socket, QString peer, quint64 id)
        : QObject(loop->context), server_(server), loop_(loop), socket_(socket), peer_(std::move(peer)), id_(id)
    {
        socket->setParent(this);
        descriptor_ = std::make_shared<SharedDescriptor>(socket->socketDescriptor());
        // While a request is handled nothing more is read, so a client that floods the connection waits on
        // its own socket instead of filling our memory.
        socket->setReadBufferSize(256 * 1024);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { onTimeout(); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { process(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            gone_ = true;
            cancelled_->store(true);
            leaveIdle();
            releaseBody();
            deleteLater();
        });
        waitForRequest();
    }

    ~HttpConnection() override
    {
        cancelled_->store(true);
        // A worker may still hold the socket: the client learns now that the connection is over.
        if (descriptor_->fd >= 0)
            ::shutdown(descriptor_->fd, SHUT_RDWR);
        leaveIdle();
        releaseBody();
    }

    [[nodiscard]] quint64 id() const { return id_; }

    /// Closes the connection to make room for a newcomer while it waits for a request with nothing of one read,
    /// or while the head of one still trickles in.
    void evict()
    {
        if (gone_)
            return;
        idleKey_ = 0; // taken out of the idle list already
        if (waiting_ == Waiting::Head) {
            refuse(408, "request_timeout", "The request took too long to arrive.");
        } else if (waiting_ == Waiting::Request && buffer_.isEmpty() && socket_->bytesAvailable() == 0) {
            socket_->disconnectFromHost();
        }
    }

private:
    enum class Waiting { Request, Head, Body, Answer };

    // A kept-alive connection waits for its next request's first byte; from there the head and the body each
    // have a deadline counted from that byte, however slowly the bytes trickle in.
    void waitForRequest()
    {
        waiting_ = Waiting::Request;
        timer_.start(server_->limits_.idleTimeoutMs);
        leaveIdle();
        idleKey_ = server_->enterIdle(this, loop_, id_, peer_);
    }

    void leaveIdle()
    {
        if (idleKey_ != 0)
            server_->leaveIdle(idleKey_);
        idleKey_ = 0;
    }

    // The body so far arrives at the least rate, after its first seconds; the request's deadline holds as well.
    void checkBody()
    {
        const HttpLimits& limits = server_->limits_;
        const qint64 left = limits.requestTimeoutMs - started_.elapsed();
        const qint64 reading = bodyStarted_.elapsed();
        if (left <= 0) {
            refuse(408, "request_timeout", "The request took too long to arrive.");
            return;
        }
        if (reading >= limits.bodyGraceMs && buffer_.size() * 1000 < limits.minBodyBytesPerSecond * reading) {
            refuse(408, "request_too_slow", "The request body arrives too slowly.");
            return;
        }
        timer_.start(int(std::clamp<qint64>(left, 1, 500)));
    }

    void onTimeout()
    {
        switch (waiting_) {
        case Waiting::Request:
            socket_->disconnectFromHost();
            return;
        case Waiting::Head:
            refuse(408, "request_timeout", "The request took too long to arrive.");
            return;
        case Waiting::Body:
            checkBody();
            return;
        case Waiting::Answer:
            // A connection whose client sends nothing after a whole answer learns of it here and waits idle.
            if (handover_->written.load() == dispatched_) {
                waitForRequest();
                if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0)
                    process();
            } else {
                timer_.start(kAnswerCheckMs);
            }
            return;
        }
    }

    void process()
    {
        if (gone_)
            return;
        // While its answer is made, what a client sends next stays in the socket (pipelining waits its turn).
        if (waiting_ == Waiting::Answer && !answerWritten())
            return;
        buffer_ += socket_->readAll();
        if (waiting_ == Waiting::Request && !buffer_.isEmpty()) {
            waiting_ = Waiting::Head;
            started_.start();
            timer_.start(server_->limits_.headTimeoutMs);
            // A head that has not arrived in a moment may give its place to a newcomer, like an idle connection.
            if (idleKey_ != 0)
                server_->headStarted(idleKey_);
        }
        if (!haveHead_ && !readHead())
            return;
        leaveIdle();
        if (buffer_.size() < contentLength_)
            return;
        HttpRequest request = std::move(request_);
        request.body = buffer_.left(contentLength_);
        buffer_.remove(0, contentLength_);
        haveHead_ = false;
        request_ = {};
        releaseBody();
        dispatch(request);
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
                const std::optional<qint64> length = contentLengthOf(value);
                if (!length || (sawLength && *length != contentLength)) {
                    refuse(400, "bad_request", "The Content-Length is malformed.");
                    return false;
                }
                contentLength = *length;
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
        request.peerAddress = clientAddress(request);
        if (server_->admission_) {
            if (std::optional<HttpResponse> refused = server_->admission_(request)) {
                refuse(*refused);
                return false;
            }
        }
        const qint64 missing = contentLength - buffer_.size();
        if (missing > 0) {
            // The bodies being read share one budget, so many slow uploads at once cannot exhaust memory.
            // One client holds only its share of it.
            if (!server_->reserveBody(request.peerAddress, contentLength)) {
                HttpResponse busy = HttpResponse::json(503, errorBody("busy", "Too many uploads at once."));
                busy.headers.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1")});
                refuse(busy);
                return false;
            }
            reserved_ = contentLength;
            reservedFor_ = request.peerAddress;
            if (request.header("expect").toLower() == "100-continue")
                socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        request_ = std::move(request);
        contentLength_ = contentLength;
        haveHead_ = true;
        waiting_ = Waiting::Body;
        bodyStarted_.start();
        bodyAtStart_ = buffer_.size();
        timer_.start(int(std::clamp<qint64>(server_->limits_.requestTimeoutMs - started_.elapsed(), 1, 500)));
        return true;
    }

    // The TCP peer, or behind a trusted proxy the nearest address of X-Forwarded-For that is not one of ours.
    QString clientAddress(const HttpRequest& request) const
    {
        QHostAddress client = plainAddress(socket_->peerAddress());
        if (!server_->isTrustedProxy(client))
            return client.toString();
        const QList<QByteArray> hops = request.header("x-forwarded-for").split(',');
        for (qsizetype i = hops.size() - 1; i >= 0; --i) {
            const QHostAddress hop(QString::fromLatin1(hops[i].trimmed()));
            if (hop.isNull())
                break;
            client = plainAddress(hop);
            if (!server_->isTrustedProxy(client))
                break;
        }
        return client.toString();
    }

    void releaseBody()
    {
        if (reserved_ > 0)
            server_->releaseBody(reservedFor_, reserved_);
        reserved_ = 0;
    }

    // Whether the worker wrote the whole answer to the last request, and if so the connection now waits for the
    // next one. When not yet, the worker wakes this loop once it has: the client may have sent the next request
    // already.
    bool answerWritten()
    {
        if (handover_->written.load() != dispatched_) {
            handover_->parked.store(true);
            if (handover_->written.load() != dispatched_)
                return false;
            handover_->parked.store(false);
        }
        waitForRequest();
        return true;
    }

    // Handled on a worker in the client's turn while the loop reads and writes its other connections. The
    // worker writes the answer itself when nothing waits before it on the socket (the loop may be busy with
    // others' connections); the loop writes what the kernel did not take and waits for the next request. A
    // client gone by its turn costs no work.
    void dispatch(const HttpRequest& request)
    {
        waiting_ = Waiting::Answer;
        timer_.start(kAnswerCheckMs);
        handover_->parked.store(false);
        HttpServer* const server = server_;
        QObject* const context = loop_->context;
        const QPointer<HttpConnection> self(this);
        const bool direct = socket_->bytesToWrite() == 0;
        const quint64 number = ++dispatched_;
        const bool queued = server_->schedule(request.peerAddress, [server, context, self, request, direct, number,
                                                                    keepAlive = keepAlive_, cancelled = cancelled_,
                                                                    descriptor = descriptor_, handover = handover_] {
            if (cancelled->load())
                return;
            QByteArray bytes = serialized(server->handler_(request), keepAlive);
            const qsizetype sent = direct && !cancelled->load() ? sendNow(descriptor->fd, bytes) : 0;
            // All of it written on a connection kept alive: the loop need not wake for it. It learns of it from
            // the client's next request or its timer, unless it found that request waiting already.
            if (keepAlive && sent == bytes.size()) {
                handover->written.store(number);
                if (handover->parked.exchange(false)) {
                    QMetaObject::invokeMethod(
                        context,
                        [self] {
                            if (self)
                                self->process();
                        },
                        Qt::QueuedConnection);
                }
                return;
            }
            QMetaObject::invokeMethod(
                context,
                [self, bytes = std::move(bytes), sent, number] {
                    if (self)
                        self->answered(bytes, sent, number);
                },
                Qt::QueuedConnection);
        });
        if (!queued) {
            HttpResponse busy =
                HttpResponse::json(429, errorBody("rate_limited", "Too many requests at once; wait a moment."));
            busy.headers.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1")});
            answered(serialized(busy, keepAlive_), 0, number);
        }
    }

    // The answer to request `number`, of which the worker sent `sent` bytes already.
    void answered(const QByteArray& bytes, qsizetype sent, quint64 number)
    {
        if (number != dispatched_ || waiting_ != Waiting::Answer)
            return;
        if (gone_ || socket_->state() != QAbstractSocket::ConnectedState) {
            gone_ = true;
            deleteLater();
            return;
        }
        if (sent < bytes.size())
            send(bytes.mid(sent));
        if (!keepAlive_) {
            socket_->disconnectFromHost();
            return;
        }
        waitForRequest();
        if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0)
            QTimer::singleShot(0, this, [this] { process(); });
    }

    void write(const HttpResponse& response) { send(serialized(response, keepAlive_)); }

    // Straight to the socket while nothing waits before it: handing the bytes to QTcpSocket would wake this
    // loop once more to write them. What the kernel does not take now goes the usual way.
    void send(const QByteArray& bytes)
    {
        const qsizetype sent = socket_->bytesToWrite() == 0 ? sendNow(int(socket_->socketDescriptor()), bytes) : 0;
        if (sent < bytes.size())
            socket_->write(bytes.constData() + sent, bytes.size() - sent);
    }

    // Answers a request that will not be read on and closes the connection: what follows it cannot be framed.
    void refuse(int status, const char* code, const char* message)
    {
        refuse(HttpResponse::json(status, errorBody(code, message)));
    }

    void refuse(const HttpResponse& response)
    {
        keepAlive_ = false;
        timer_.stop();
        releaseBody();
        write(response);
        buffer_.clear();
        socket_->disconnectFromHost();
        gone_ = true;
    }

    HttpServer* server_;
    HttpServer::Loop* loop_;
    QTcpSocket* socket_;
    QString peer_; ///< as counted at accept (empty for a trusted proxy)
    quint64 id_;
    quint64 idleKey_ = 0; ///< in the server's idle list while waiting for a request
    QTimer timer_;
    QElapsedTimer started_;
    QElapsedTimer bodyStarted_;
    qsizetype bodyAtStart_ = 0;
    QString reservedFor_;
    Waiting waiting_ = Waiting::Request;
    QByteArray buffer_;
    HttpRequest request_;
    qint64 contentLength_ = 0;
    qint64 reserved_ = 0;
    bool haveHead_ = false;
    bool gone_ = false;
    bool keepAlive_ = true;
    bool http10_ = false;
    /// How long a connection whose answer a worker wrote may take to notice it when its client sends nothing.
    static constexpr int kAnswerCheckMs = 200;
    quint64 dispatched_ = 0; ///< the number of the last request given to a worker
    /// Between the loop and the worker answering on a connection kept alive.
    struct Handover
    {
        std::atomic<quint64> written{0}; ///< the last request whose whole answer the worker wrote
        std::atomic<bool> parked{false}; ///< the loop found the next request before that answer was written
    };
    std::shared_ptr<Handover> handover_ = std::make_shared<Handover>();
    /// Set when the connection is gone: its request, if still waiting for a worker, is not handled.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<SharedDescriptor> descriptor_;
};

/// The listening socket hands each accepted descriptor to the server, which gives it to a loop.
class HttpServer::Listener : public QTcpServer
{
public:
    explicit Listener(HttpServer* server) : QTcpServer(server), server_(server) {}

protected:
    void incomingConnection(qintptr descriptor) override { server_->accept(descriptor); }

private:
    HttpServer* server_;
};

HttpServer::HttpServer(Handler handler, BodyLimit bodyLimit, int workers, int loops, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), bodyLimit_(std::move(bodyLimit)),
      workerCount_(std::max(1, workers))
{
    clock_.start();
    for (int i = 0; i < std::max(1, loops); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->thread.setObjectName(QStringLiteral("http-%1").arg(i));
        loop->context = new QObject;
        loop->context->moveToThread(&loop->thread);
        loop->thread.start();
        loops_.push_back(std::move(loop));
    }
}

HttpServer::~HttpServer()
{
    close();
    for (const auto& loop : loops_)
        delete loop->context;
}

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    queue_ =
        std::make_unique<FairQueue>(std::max(1, limits_.runningPerAddress), std::max(0, limits_.waitingPerAddress));
    for (int i = 0; i < workerCount_; ++i)
        workers_.emplace_back([this] { work(); });
    server_ = new Listener(this);
    // A burst of clients waits in the kernel's queue rather than being reset while we accept them.
    server_->setListenBacklogSize(4096);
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
    // The requests being handled end; those still waiting for a worker are dropped with their connections.
    {
        const QMutexLocker lock(&workMutex_);
        stopping_ = true;
        workReady_.wakeAll();
    }
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    // Each loop finishes the request it is answering, then closes its connections on its own thread.
    for (const auto& loop : loops_) {
        if (!loop->thread.isRunning())
            continue;
        Loop* const held = loop.get();
        QMetaObject::invokeMethod(
            held->context,
            [held] {
                const QSet<QObject*> connections = held->connections;
                for (QObject* connection : connections)
                    delete connection;
                qDeleteAll(held->context->children());
            },
            Qt::BlockingQueuedConnection);
        held->thread.quit();
        held->thread.wait();
    }
}

bool HttpServer::isTrustedProxy(const QHostAddress& address) const
{
    for (const auto& subnet : limits_.trustedProxies) {
        if (address.isInSubnet(subnet))
            return true;
    }
    return false;
}

bool HttpServer::reserveBody(const QString& client, qint64 bytes)
{
    const QMutexLocker lock(&mutex_);
    qint64& own = bodyBytesOf_[client];
    if (bodyBytes_ + bytes > limits_.bodyBytesInFlight || own + bytes > limits_.bodyBytesPerAddress) {
        if (own == 0)
            bodyBytesOf_.remove(client);
        return false;
    }
    bodyBytes_ += bytes;
    own += bytes;
    return true;
}

void HttpServer::releaseBody(const QString& client, qint64 bytes)
{
    const QMutexLocker lock(&mutex_);
    bodyBytes_ -= bytes;
    const auto it = bodyBytesOf_.find(client);
    if (it != bodyBytesOf_.end() && (*it -= bytes) <= 0)
        bodyBytesOf_.erase(it);
}

bool HttpServer::schedule(const QString& client, FairQueue::Job job)
{
    const QMutexLocker lock(&workMutex_);
    if (stopping_ || !queue_->push(client, std::move(job)))
        return false;
    // A client at its share of running requests waits for one of its own to end: no worker need wake.
    if (queue_->runnable())
        workReady_.wakeOne();
    return true;
}

void HttpServer::work()
{
    QMutexLocker lock(&workMutex_);
    while (!stopping_) {
        std::optional<std::pair<QString, FairQueue::Job>> next = queue_->take();
        if (!next) {
            workReady_.wait(&workMutex_);
            continue;
        }
        lock.unlock();
        next->second();
        next->second = nullptr; // what the job holds goes before the client's turn is given back
        lock.relock();
        queue_->finish(next->first);
        // This worker takes the next job itself; another wakes only for a second one.
        if (queue_->runnable() && queue_->waiting() > 1)
            workReady_.wakeOne();
    }
}

quint64 HttpServer::enterIdle(HttpConnection* connection, Loop* loop, quint64 id, const QString& peer)
{
    const QMutexLocker lock(&mutex_);
    const quint64 key = ++nextIdle_;
    idle_.emplace(key, Idle{connection, loop, id, peer, 0});
    return key;
}

void HttpServer::headStarted(quint64 key)
{
    const QMutexLocker lock(&mutex_);
    const auto it = idle_.find(key);
    if (it != idle_.end())
        it->second.evictableAt = clock_.elapsed() + kTrickleMs;
}

void HttpServer::leaveIdle(quint64 key)
{
    const QMutexLocker lock(&mutex_);
    idle_.erase(key);
}

bool HttpServer::evictIdle()
{
    // An address's share of the connections: the budget split between the addresses that hold any.
    const int share = limits_.maxConnections / std::max<int>(1, int(perAddress_.size()));
    const qint64 now = clock_.elapsed();
    auto victim = idle_.end();
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if (it->second.evictableAt > now)
            continue;
        if (victim == idle_.end())
            victim = it;
        if (!it->second.peer.isEmpty() && perAddress_.value(it->second.peer) > share) {
            victim = it;
            break;
        }
    }
    if (victim == idle_.end())
        return false;
    const Idle chosen = victim->second;
    idle_.erase(victim);
    // Closed on its own loop, if it is still there and still idle by then.
    QMetaObject::invokeMethod(
        chosen.loop->context,
        [chosen] {
            for (QObject* held : std::as_const(chosen.loop->connections)) {
                auto* connection = static_cast<HttpConnection*>(held);
                if (connection == chosen.connection && connection->id() == chosen.id) {
                    connection->evict();
                    return;
                }
            }
        },
        Qt::QueuedConnection);
    return true;
}

// Counted here, in the order the clients came, so that a cap holds however the loops run.
void HttpServer::accept(qintptr descriptor)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    QHostAddress address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&storage), &length) == 0)
        address = plainAddress(QHostAddress(reinterpret_cast<const sockaddr*>(&storage)));
    const QString peer = isTrustedProxy(address) ? QString() : address.toString();
    // Each connection holds a descriptor: past the cap, and past one address's share, a client is told so and
    // closed, rather than reset or left to starve everyone else.
    const char* refusal = nullptr;
    Loop* loop = nullptr;
    {
        const QMutexLocker lock(&mutex_);
        // At the cap a newcomer takes the place of the connection that has waited longest for a request.
        if (connectionCount_ >= limits_.maxConnections && !evictIdle())
            refusal = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\n";
        else if (!peer.isEmpty() && perAddress_.value(peer) >= limits_.maxPerAddress)
            refusal = "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 1\r\n";
        if (refusal == nullptr) {
            ++connectionCount_;
            if (!peer.isEmpty())
                ++perAddress_[peer];
            loop = loopFor(peer);
            ++loop->load;
        }
    }
    if (refusal != nullptr) {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        const QByteArray body = errorBody("too_many_connections", "Too many connections.");
        socket->write(QByteArray(refusal) + "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    QMetaObject::invokeMethod(
        loop->context, [this, loop, descriptor, peer] { open(*loop, descriptor, peer); }, Qt::QueuedConnection);
}

void HttpServer::open(Loop& loop, qintptr descriptor, const QString& peer)
{
    auto* socket = new QTcpSocket(loop.context);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        forget(peer, loop);
        return;
    }
    quint64 id = 0;
    {
        const QMutexLocker lock(&mutex_);
        id = ++nextConnection_;
    }
    auto* connection = new HttpConnection(this, &loop, socket, peer, id);
    loop.connections.insert(connection);
    connect(connection, &QObject::destroyed, loop.context, [this, &loop, connection, peer] {
        loop.connections.remove(connection);
        forget(peer, loop);
    });
}

HttpServer::Loop* HttpServer::loopFor(const QString& peer)
{
    if (!peer.isEmpty()) {
        if (Loop* const held = loopOf_.value(peer))
            return held;
    }
    Loop* lightest = loops_.front().get();
    for (const auto& loop : loops_) {
        if (loop->load < lightest->load)
            lightest = loop.get();
    }
    if (!peer.isEmpty())
        loopOf_.insert(peer, lightest);
    return lightest;
}

void HttpServer::forget(const QString& peer, Loop& loop)
{
    const QMutexLocker lock(&mutex_);
    --connectionCount_;
    --loop.load;
    if (!peer.isEmpty() && --perAddress_[peer] <= 0) {
        perAddress_.remove(peer);
        loopOf_.remove(peer);
    }
}

} // namespace vexlo::server
