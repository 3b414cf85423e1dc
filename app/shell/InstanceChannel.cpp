/*
 * Lets a launch pass its link or quick action to an instance that already listens, or become the
 * listener itself. start() works under a file lock: it tries handOver() and, when no "ok" comes
 * back, opens the server. From then on the event loop drives accept() and read(), which collect
 * one newline-ended JSON object per peer, answer "ok" and emit messageReceived. Both ends find
 * each other through serverName(), which has to give the same result in each launch on the same
 * data.
 */
#include "app/shell/InstanceChannel.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace vexlo {

namespace {

const QString logTag = QStringLiteral("Instance");
/// sun_path holds 108 bytes with its terminator; leave room.
constexpr qsizetype maximumSocketPath = 100;
constexpr int connectTimeoutMs = 1000;
constexpr int answerTimeoutMs = 2000;

} // namespace

QByteArray InstanceMessage::encode() const
{
    QJsonObject object;
    if (link)
        object.insert(QStringLiteral("link"), QString::fromUtf8(*link));
    if (!quickAction.isEmpty())
        object.insert(QStringLiteral("quickAction"), quickAction);
    // Compact JSON escapes line breaks inside strings, so the appended newline is the only one and
    // marks the end. A message with neither part becomes "{}" and a newline.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Strict on purpose of the format: one unknown key or non-string value refuses the whole message,
// so {"link":5} gives none while {} gives an empty message. A field added to encode() needs its
// branch here too.
std::optional<InstanceMessage> InstanceMessage::decode(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    InstanceMessage message;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        if (it.key() == QLatin1String("link"))
            message.link = it.value().toString().toUtf8();
        else if (it.key() == QLatin1String("quickAction"))
            message.quickAction = it.value().toString();
        else
            return std::nullopt;
    }
    return message;
}

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName()
{
    const QString path = DataDirectory::app() + QStringLiteral("/vexlo.socket");
    // Counted in encoded bytes, not characters, because that is what a socket address holds: 60
    // characters of which 50 take two bytes make 110 and fall through to the digest name.
    if (path.toLocal8Bit().size() <= maximumSocketPath)
        return path;
    const QByteArray digest = QCryptographicHash::hash(DataDirectory::root().toUtf8(), QCryptographicHash::Sha256);
    // 24 hex digits are the first 12 bytes of the digest, which keeps the name at 30 characters
    // whatever the length of the root.
    return QStringLiteral("vexlo-") + QString::fromLatin1(digest.toHex().left(24));
}

InstanceChannel::Role InstanceChannel::start(const InstanceMessage& message)
{
    const QString name = serverName();
    // The lock file and the socket both live in this directory, so it has to exist before either
    // is made.
    QDir().mkpath(DataDirectory::app());
    // Two launches at once: the lock lets one of them look and listen while the other waits, then finds it.
    lock_ = std::make_unique<QLockFile>(DataDirectory::app() + QStringLiteral("/vexlo.socket.lock"));
    if (!lock_->tryLock(3 * connectTimeoutMs))
        Log::line(logTag, QStringLiteral("could not take %1; going on alone").arg(lock_->fileName()));

    if (handOver(message)) {
        lock_->unlock();
        return Role::handedOver;
    }

    server_ = std::make_unique<QLocalServer>();
    // Only this user may connect: links from other accounts on the machine are no input of ours.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Has to stay after handOver(): removed earlier, the socket file of an instance that would
    // have answered would be gone.
    QLocalServer::removeServer(name); // a socket file that no one answers on is left from a crash
    if (!server_->listen(name))
        Log::line(
            logTag,
            QStringLiteral("cannot listen on %1: %2; later launches start apart").arg(name, server_->errorString()));
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::accept);
    // Released only once the server listens, so that a launch waiting for the lock finds a socket
    // to connect to.
    lock_->unlock();
    return Role::primary;
}

// Uses the socket's blocking waits, so it needs no running event loop. False for each way of not
// getting an "ok", upon which start() listens itself.
bool InstanceChannel::handOver(const InstanceMessage& message)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(message.encode());
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    // The running instance answers once it has taken the message.
    QByteArray answer;
    // The 2 seconds apply to each wait, not to the whole answer. The wait also fails when the peer
    // closes, as read() does on a malformed message; the answer is then empty and the result
    // false.
    while (!answer.contains('\n') && socket.waitForReadyRead(answerTimeoutMs))
        answer += socket.readAll();
    return answer.startsWith("ok");
}

void InstanceChannel::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Deleted later, not at once: the signal can come from inside read(), which is still using
        // the socket.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that connects and says nothing is let go.
        QPointer<QLocalSocket> guard(socket);
        // Runs from the connection and is not renewed by incoming data, so a peer stuck halfway
        // through a line is cut off too. The guard is null when the socket was deleted before.
        Timer::singleShot(std::chrono::milliseconds(answerTimeoutMs), this, [guard] {
            if (guard)
                guard->abort();
        });
        // Bytes that arrived before readyRead was connected may raise no further signal, so they
        // are fetched here; with none there, read() just waits for more.
        read(socket);
    }
}

void InstanceChannel::read(QLocalSocket* socket)
{
    // A line may come in pieces, such as {"li and then nk":"a"} with its newline; the piece so far
    // waits in a property of the socket, so each peer has its own.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Checked on the joined bytes before the newline is looked for: 16384 bytes pass, 16385 are
    // refused even if a full line is among them.
    if (buffer.size() > maximumMessageSize) {
        Log::line(logTag, QStringLiteral("ignored an over-long message from another launch"));
        socket->abort();
        return;
    }
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QVariant());
    const auto message = InstanceMessage::decode(buffer.left(end));
    if (!message) {
        Log::line(logTag, QStringLiteral("ignored a malformed message from another launch"));
        socket->abort();
        return;
    }
    // Answered before the signal is emitted, since slots may run inside the emit and the other
    // launch waits only 2 seconds for a reply.
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT messageReceived(*message);
}

} // namespace vexlo
