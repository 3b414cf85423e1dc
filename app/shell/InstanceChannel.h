#pragma once
// One Vexlo per data directory: a second launch hands its link or quick action to the one that runs, through a
// local socket beside the data, and exits.
#include <QByteArray>
#include <QJsonObject>
#include <QLockFile>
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
        primary,    ///< no other instance runs: this one listens and goes on
        handedOver, ///< another instance took the message: this one should exit
    };

    /// The longest message line, in bytes; a peer that sends more is cut off.
    static constexpr qsizetype maximumMessageSize = 16 * 1024;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    /// The socket's path: `<data>/app/vexlo.socket`, or a short name derived from it where the path is too long
    /// for a socket address.
    static QString serverName();

    /// Hands `message` to a running instance, or becomes the one that listens. Blocks for at most a second or two
    /// (only when a running instance is slow to answer).
    Role start(const InstanceMessage& message);

Q_SIGNALS:
    /// A later launch handed over a message (on the GUI thread).
    void messageReceived(const vexlo::InstanceMessage& message);

private:
    bool handOver(const InstanceMessage& message);
    void accept();
    void read(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace vexlo
