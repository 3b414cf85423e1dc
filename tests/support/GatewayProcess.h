#pragma once
// `vexlo-server serve` as a child process for tests and benchmarks: started on a loopback port against a
// database, killed and started again on the same port, with a blocking HTTP client that speaks its wire.
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>

#include <memory>

namespace vexlo::test {

/// One HTTP answer; status 0 when no answer came (refused, cut, timed out).
struct HttpReply
{
    int status = 0;
    QByteArray body;
    QString error;

    [[nodiscard]] QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

class GatewayProcess
{
public:
    /// `program` is the built vexlo-server; `dataDir` holds its keys and storage and outlives restarts.
    GatewayProcess(QString program, QByteArray connInfo, QString dataDir);
    ~GatewayProcess();
    GatewayProcess(const GatewayProcess&) = delete;
    GatewayProcess& operator=(const GatewayProcess&) = delete;

    /// More `serve` options (a read database, shared key files, a storage directory), from the next start on.
    void setExtraArguments(QStringList arguments) { extraArguments_ = std::move(arguments); }
    /// Starts the gateway and waits until it prints `listening PORT`; a restart keeps the first start's port.
    bool start();
    /// SIGKILL: no clean stop, as a crash would leave it.
    void kill();
    /// SIGTERM and a wait for the exit.
    bool stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] QString error() const { return error_; }
    /// What the gateway wrote on its standard error so far, over all its starts.
    [[nodiscard]] QByteArray log() const;

    /// The anonymous key, from `vexlo-server public-key --data-dir`.
    QByteArray publicKey();

private:
    QString program_;
    QByteArray connInfo_;
    QString dataDir_;
    QStringList extraArguments_;
    [[nodiscard]] QString logPath() const;

    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString error_;
};

/// Blocking HTTP/1.1 over loopback: `method` `url` with `body` and `headers`; waits at most `timeoutMs`.
HttpReply httpRequest(const QByteArray& method, const QString& url, const QByteArray& body = {},
                      const HttpHeaders& headers = {}, int timeoutMs = 15000);

/// A signed-in user made through the identity service and the id-token sign-in, as the app signs in.
struct SignedInUser
{
    QString userId;
    QByteArray accessToken;
    QString error;
};
SignedInUser signInNewUser(const QString& baseUrl, const QByteArray& publicKey, const QString& displayName);

} // namespace vexlo::test
