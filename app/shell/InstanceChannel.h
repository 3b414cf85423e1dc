#pragma once
// One Vexlo per data directory: the running one holds a lock on a file in the data directory, which the kernel
// releases when it ends, however it ends. A later launch hands its link or quick action to it through a local
// socket beside the data, and exits.
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace vexlo {

/// What a later launch hands to the running one.
struct InstanceMessage
{
    /// The link text as given on the command line (checked again by the receiver).
    std::optional<QByteArray> link;
    QString quickAction;

    bool operator==(const InstanceMessage&) const = default;
    QByteArray encode() const;
    /// None for anything that is not a message of this form.
    static std::optional<InstanceMessage> decode(const QByteArray& line);
};

class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary,    ///< no other instance runs: this one holds the lock, listens and goes on
        handedOver, ///< another instance took the message: this one should exit
        /// Another instance runs but did not take the message (it turned this launch away, did not answer in
        /// time, or takes no connections), or the lock cannot be had: this one should exit with a failure. The
        /// reason is logged.
        failed,
    };

    /// The longest message line, in bytes; a peer that sends more is cut off.
    static constexpr qsizetype maximumMessageSize = 16 * 1024;
    /// Launches connected at once; a further one is turned away, so that peers that connect and say nothing
    /// cannot use up the descriptors of the running instance.
    static constexpr int maximumPeers = 8;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    /// The socket's path: `<data>/app/vexlo.socket`, or, where that path is too long for a socket address, a name
    /// derived from it in the user's runtime directory.
    static QString serverName();
    /// The lock file, `<data>/app/vexlo.lock` (user-only). It is never removed: a lock lives on the file.
    static QString lockFileName();

    /// Becomes the instance of the data directory (takes the lock, removes a socket left from a crash, listens),
    /// or hands `message` to the running one. Never listens beside a running instance. Blocks for a few seconds at
    /// most (only while a running instance is slow to answer or still starting).
    Role start(const InstanceMessage& message);

Q_SIGNALS:
    /// A later launch handed over a message (on the GUI thread).
    void messageReceived(const vexlo::InstanceMessage& message);

private:
    enum class HandOver { taken, turnedAway, unanswered, unreachable };
    HandOver handOver(const QByteArray& line);
    Role listen();
    void accept();
    void read(QLocalSocket* socket);

    int lockFd_ = -1; // the locked file, while this instance lives
    std::unique_ptr<QLocalServer> server_;
    int peers_ = 0;
    bool turningAway_ = false;
};

} // namespace vexlo
