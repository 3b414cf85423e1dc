#include "platform/watch/WatchLink.h"

#include "platform/core/DataDirectory.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace vexlo::watch::WatchLink {

namespace {

/// sun_path holds 108 bytes with its terminator; leave room.
constexpr qsizetype maximumSocketPath = 100;

} // namespace

QString socketPath()
{
    // Absolute: a relative name is no path to a local server.
    const QString path = QFileInfo(DataDirectory::platform() + QStringLiteral("/watch.socket")).absoluteFilePath();
    if (path.toLocal8Bit().size() <= maximumSocketPath)
        return path;
    // The runtime directory is the user's own (0700), unlike the shared temporary directory.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return path; // listening fails, and says so
    const QByteArray digest = QCryptographicHash::hash(DataDirectory::root().toUtf8(), QCryptographicHash::Sha256);
    return runtime + QStringLiteral("/vexlo-watch-") + QString::fromLatin1(digest.toHex().left(24));
}

QString lockPath()
{
    return QFileInfo(DataDirectory::platform() + QStringLiteral("/watch.lock")).absoluteFilePath();
}

QByteArray frame(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool FrameReader::append(const QByteArray& bytes)
{
    if (broken_)
        return false;
    buffer_ += bytes;
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n');
        if (end < 0)
            break;
        if (end + 1 > maximumFrameSize) {
            broken_ = true;
            return false;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(buffer_.left(end), &error);
        buffer_.remove(0, end + 1);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            broken_ = true;
            return false;
        }
        frames_.append(document.object());
    }
    if (buffer_.size() >= maximumFrameSize) {
        broken_ = true;
        return false;
    }
    return true;
}

QList<QJsonObject> FrameReader::take()
{
    return std::exchange(frames_, {});
}

bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace vexlo::watch::WatchLink
