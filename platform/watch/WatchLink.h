#pragma once
// The local link between the phone's session and `vexlo-watch`, which plays a paired watch with the app
// installed. The tool listens on `<data>/platform/watch.socket` (the socket 0600 in a 0700 directory) and
// takes connections from this user only; each end checks the other's user.
//
// Frames are single lines of compact JSON, each at most `maximumFrameSize` bytes with its line break. The first
// frame on a connection is the client's hello: {"type": "hello", "role": "phone"} for the phone's session,
// {"type": "hello", "role": "control", "command": "..."} for a `vexlo-watch COMMAND` run beside the running
// tool. Then, dictionaries in their tagged form (PropertyList.h) under "payload":
//   tool -> phone  {"type": "status", "paired", "installed", "reachable", "complication": bools}
//   either way     {"type": "message", "id": n, "replyWanted": bool, "payload": {...}}
//                  {"type": "reply", "id": n, "payload": {...}}   {"type": "error", "id": n, "message": text}
//                  {"type": "applicationContext", "payload": {...}}
//   phone -> tool  {"type": "complicationUserInfo", "payload": {...}}
//   tool -> control {"type": "answer", "ok": bool, "text": text}

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::watch::WatchLink {

/// Larger frames are refused by the sender and cut the connection at the receiver.
inline constexpr qsizetype maximumFrameSize = 256 * 1024;

/// `<data>/platform/watch.socket`, or, where that path is too long for a socket address, a name derived from it
/// in the user's runtime directory.
QString socketPath();
/// `<data>/platform/watch.lock`: held by the running tool, so that a second one does not take its socket.
QString lockPath();

/// The frame's line, with its line break.
QByteArray frame(const QJsonObject& object);

/// Cuts a byte stream into frames.
class FrameReader
{
public:
    /// False once the stream broke the rules (an over-long line, a line that is no JSON object): drop the peer.
    bool append(const QByteArray& bytes);
    /// The frames read so far, in order, and forgets them.
    QList<QJsonObject> take();

private:
    QByteArray buffer_;
    QList<QJsonObject> frames_;
    bool broken_ = false;
};

/// True when the peer of the connected local socket `descriptor` runs as this process's user.
bool peerIsSameUser(qintptr descriptor);

} // namespace vexlo::watch::WatchLink
