/*
 * Names the socket and lock of the link, builds its frames, cuts incoming bytes back into frames,
 * and checks who is at the other end. A receiver feeds each read to FrameReader::append and, while
 * that returns true, collects the finished frames with take. Once append has returned false it
 * does so for good, so the connection has to be dropped.
 */
#include "platform/watch/WatchLink.h"

#include "platform/core/DataDirectory.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <sys/socket.h>
#include <unistd.h>

namespace vexlo::watch::WatchLink {

QString socketPath()
{
    // Absolute: a relative name is no path to a local server.
    return DataDirectory::localSocketName(
        QFileInfo(DataDirectory::platform() + QStringLiteral("/watch.socket")).absoluteFilePath(),
        QStringLiteral("vexlo-watch-"));
}

QString lockPath()
{
    return QFileInfo(DataDirectory::platform() + QStringLiteral("/watch.lock")).absoluteFilePath();
}

// Compact JSON escapes line breaks inside strings, so the one added here is the only one in the
// frame. The size is not checked here.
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
    // The rest has no line break yet, and the break counts towards the size: 262144 bytes without
    // one can only become an over-long frame, so waiting stops here.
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

// The kernel supplies the peer's user, not the peer itself. A failed query counts as another user.
bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace vexlo::watch::WatchLink
