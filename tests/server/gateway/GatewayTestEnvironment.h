#pragma once
// One migrated cluster for this test program and gateways on loopback ports in front of it, with a blocking
// HTTP client that speaks to them as the app would.
#include "server/gateway/Gateway.h"
#include "server/gateway/HttpServer.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>

namespace vexlo::server {
class PgPool;
} // namespace vexlo::server

namespace vexlo::test {

/// How a test gateway is set up; the defaults stay out of the way of tests about something else.
struct TestGatewayOptions
{
    int rateLimit = 100000; ///< requests a minute per address on the identity and sign-in endpoints
    int identityAccountsPerHour = 100000;
    int expensivePerMinute = 100000;
    int answerCacheMs = 0;
    int uploadsPerMinute = 100000;
    int statementTimeoutMs = server::GatewayConfig().statementTimeoutMs;
    std::function<qint64()> clock;
    /// Every test talks from one address: it may run as many requests at once as the gateway has workers, and
    /// have any number waiting.
    server::HttpLimits limits = [] {
        server::HttpLimits spread;
        spread.runningPerAddress = 6;
        spread.waitingPerAddress = 1 << 20;
        return spread;
    }();
    server::PgPool* readPool = nullptr; ///< read-only calls go here when set
    int replicaDeadlineMs = server::GatewayConfig().replicaDeadlineMs;
    int replicaAsideMs = server::GatewayConfig().replicaAsideMs;
};

/// A gateway with its own pool, serving on a thread of its own.
class TestGateway
{
public:
    /// `rateLimit` requests a minute per address on the identity and sign-in endpoints.
    explicit TestGateway(int rateLimit = 100000, std::function<qint64()> clock = {});
    explicit TestGateway(TestGatewayOptions options);
    ~TestGateway();
    TestGateway(const TestGateway&) = delete;
    TestGateway& operator=(const TestGateway&) = delete;

    [[nodiscard]] quint16 port() const { return port_; }
    [[nodiscard]] QByteArray publicKey() const { return gateway_->publicKey(); }

private:
    std::unique_ptr<server::PgPool> pool_;
    std::unique_ptr<server::Gateway> gateway_;
    QThread thread_;
    QObject* context_ = nullptr; ///< lives on thread_; calls into it go through this
    server::HttpServer* server_ = nullptr;
    quint16 port_ = 0;
};

struct HttpReply
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers; ///< names in lower case
    QByteArray body;

    [[nodiscard]] QByteArray header(const QByteArray& name) const;
    [[nodiscard]] QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    /// The "error" word of an error body.
    [[nodiscard]] QString error() const { return json().object().value(QStringLiteral("error")).toString(); }
};

/// Sends one request on a fresh connection and reads the whole answer. `headers` as "Name: value".
HttpReply send(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
               const QList<QByteArray>& headers = {});
/// Writes raw bytes and reads what comes back until the server closes or answers.
QByteArray sendRaw(quint16 port, const QByteArray& bytes);

PgCluster& cluster();
PgClient& admin();
/// The data directory of the shared gateway (keys and storage).
QString dataDir();
QByteArray jwtSecret();
QByteArray identitySecret();
/// The shared gateway.
TestGateway& gateway();

/// A session of a new user, signed in through the identity service as the app does.
struct Session
{
    QString userId; ///< lower case
    QByteArray accessToken;
    QByteArray refreshToken;
};
Session signIn(const QString& displayName = {});

/// Calls the shared gateway with the public key and, when given, a user's bearer token.
HttpReply call(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
               const QByteArray& bearer = {}, const QList<QByteArray>& extraHeaders = {});
HttpReply callJson(const QByteArray& method, const QByteArray& target, const QJsonValue& body,
                   const QByteArray& bearer = {}, const QList<QByteArray>& extraHeaders = {});

/// The single value of a superuser query, or "<error: ...>" / "<null>".
QString scalar(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {});

} // namespace vexlo::test

#define EXPECT_STATUS(reply, expected) EXPECT_EQ((reply).status, (expected)) << (reply).body.constData()
#define ASSERT_STATUS(reply, expected) ASSERT_EQ((reply).status, (expected)) << (reply).body.constData()
