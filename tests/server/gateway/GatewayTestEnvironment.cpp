/*
 * Runs one PostgreSQL cluster and one gateway for the whole test program, and gives the tests
 * helpers to reach both. Before the first test the environment starts the cluster, applies the
 * migrations, creates the secrets and opens the gateway on a local port. Requests go from
 * callJson() through call() to send(), which uses a new socket each time, while scalar() asks the
 * database directly and so can confirm what a reply claims. The tests share this database, so rows
 * left by one are there for the next.
 */
#include "GatewayTestEnvironment.h"

#include "server/gateway/HttpServer.h"
#include "server/gateway/Keys.h"
#include "server/gateway/PgPool.h"
#include "server/sql/Migrations.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace vexlo::test {

namespace {

// Owned by the environment below: set in SetUp and null again after TearDown. The accessors
// dereference them without a check, so they may be used only while the tests run.
PgCluster* g_cluster = nullptr;
PgClient* g_admin = nullptr;
QTemporaryDir* g_dataDir = nullptr;
QByteArray g_jwtSecret;
QByteArray g_identitySecret;
TestGateway* g_gateway = nullptr;

// The steps build on each other. The migrations need the admin connection, and the gateway needs
// the authenticator login, the data directory and both secrets. An ASSERT that fails leaves SetUp
// at once, so the later globals stay null.
class GatewayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_cluster = new PgCluster;
        ASSERT_TRUE(g_cluster->start()) << g_cluster->error().toStdString();
        g_admin = new PgClient(g_cluster->superuserConnInfo());
        ASSERT_TRUE(g_admin->isConnected()) << g_admin->error().toStdString();
        const server::MigrationOutcome outcome = server::applyMigrations(g_admin->handle());
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        ASSERT_TRUE(g_cluster->enableAuthenticator()) << g_cluster->error().toStdString();
        g_dataDir = new QTemporaryDir;
        QString error;
        const auto jwt = server::loadOrCreateSecret(g_dataDir->path(), QStringLiteral("jwt.key"), &error);
        const auto identity = server::loadOrCreateSecret(g_dataDir->path(), QStringLiteral("identity.key"), &error);
        ASSERT_TRUE(jwt && identity) << error.toStdString();
        g_jwtSecret = *jwt;
        g_identitySecret = *identity;
        g_gateway = new TestGateway;
        // The port stays 0 when listening fails, so this is where a failed start is noticed.
        ASSERT_NE(g_gateway->port(), 0);
    }

    // The gateway goes first because it uses the cluster and the data directory, and the cluster
    // goes last, after the admin connection. Deleting null does nothing, so this also works after
    // a SetUp that stopped halfway.
    void TearDown() override
    {
        delete g_gateway;
        delete g_dataDir;
        delete g_admin;
        delete g_cluster;
        g_gateway = nullptr;
        g_dataDir = nullptr;
        g_admin = nullptr;
        g_cluster = nullptr;
    }
};

// The initialiser runs before main, which registers the environment in time for the test run.
// GoogleTest takes ownership of the object, so it is not deleted here.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new GatewayEnvironment);

} // namespace

// Wraps the two arguments in an options object through a lambda that is called on the spot,
// leaving the other options at their defaults.
TestGateway::TestGateway(int rateLimit, std::function<qint64()> clock)
    : TestGateway([&] {
          TestGatewayOptions options;
          options.rateLimit = rateLimit;
          options.clock = std::move(clock);
          return options;
      }())
{
}

TestGateway::TestGateway(TestGatewayOptions options)
{
    // The gateway receives this pool by dereference, so the pool has to be created first.
    pool_ = std::make_unique<server::PgPool>(g_cluster->authenticatorConnInfo(), 6);
    server::GatewayConfig config;
    config.storageDir = g_dataDir->path() + QStringLiteral("/storage");
    config.jwtSecret = g_jwtSecret;
    config.identitySecret = g_identitySecret;
    config.rateLimitPerMinute = options.rateLimit;
    config.identityAccountsPerHour = options.identityAccountsPerHour;
    config.expensivePerMinute = options.expensivePerMinute;
    config.answerCacheMs = options.answerCacheMs;
    config.uploadsPerMinute = options.uploadsPerMinute;
    config.replicaDeadlineMs = options.replicaDeadlineMs;
    config.replicaAsideMs = options.replicaAsideMs;
    config.statementTimeoutMs = options.statementTimeoutMs;
    config.now = std::move(options.clock);
    gateway_ = std::make_unique<server::Gateway>(config, *pool_, options.readPool);
    // The thread must be running before the blocking call below. That call waits for the thread's
    // event loop to execute the lambda and would otherwise never return.
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    const server::Gateway* gateway = gateway_.get();
    // Runs on the thread of context_, so the server is created and starts listening where it will
    // handle its events. The constructor waits for it, so port_ is settled when it returns.
    QMetaObject::invokeMethod(
        context_,
        [this, gateway, limits = options.limits] {
            server_ = new server::HttpServer([gateway](const server::HttpRequest& r) { return gateway->handle(r); },
                                             &server::Gateway::bodyLimit, 6, 2);
            server_->setLimits(limits);
            server_->setAdmission([gateway](server::HttpRequest& head) { return gateway->admit(head); });
            // Port 0 lets the system pick a free port, so several gateways can run side by side.
            // The chosen one is stored only if listening succeeded.
            if (server_->listen(QHostAddress::LocalHost, 0))
                port_ = server_->port();
        },
        Qt::BlockingQueuedConnection);
}

// Deletes the server on its own thread and waits, then stops the thread. The members are destroyed
// after this body, so the gateway that the server's callbacks point to outlives them.
TestGateway::~TestGateway()
{
    QMetaObject::invokeMethod(
        context_,
        [this] {
            delete server_;
            context_->deleteLater();
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

// Expects the name in lower case, since send() stores the keys that way. The first match wins, and
// a missing header gives an empty value.
QByteArray HttpReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

// Sends bytes exactly as given and returns all that comes back, head included. Reading ends when
// the peer closes or stays silent for three seconds, so a connection kept open costs that wait.
QByteArray sendRaw(quint16 port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer;
}

// Performs one exchange on its own connection. If connecting fails, the reply comes back as
// constructed.
HttpReply send(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& body,
               const QList<QByteArray>& headers)
{
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const QByteArray& header : headers)
        request += header + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    HttpReply reply;
    if (!socket.waitForConnected(5000))
        return reply;
    socket.write(request);
    QByteArray answer;
    qsizetype headEnd = -1;
    qint64 length = -1;
    // Once the peer has closed, waiting fails although data may still be buffered. The second
    // condition lets that rest be read.
    while (socket.waitForReadyRead(15000) || socket.bytesAvailable() > 0) {
        answer += socket.readAll();
        if (headEnd < 0) {
            headEnd = answer.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                const QList<QByteArray> lines = answer.left(headEnd).split('\n');
                // "HTTP/1.1 201 Created" gives 201. A line without a second word gives 0, because
                // value() returns an empty entry when the index is out of range.
                reply.status = lines.value(0).split(' ').value(1).toInt();
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines[i].trimmed();
                    const qsizetype colon = line.indexOf(':');
                    reply.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
                }
                // A reply without this header counts as length 0, so its body is left empty.
                length = reply.header("content-length").toLongLong();
            }
        }
        // The 4 is the blank line that ends the head. With the head ending at 100 and a length of
        // 20, reading stops once 124 bytes have arrived.
        if (headEnd >= 0 && answer.size() - headEnd - 4 >= length)
            break;
    }
    if (headEnd >= 0)
        reply.body = answer.mid(headEnd + 4, length);
    return reply;
}

PgCluster& cluster()
{
    return *g_cluster;
}
PgClient& admin()
{
    return *g_admin;
}
QString dataDir()
{
    return g_dataDir->path();
}
QByteArray jwtSecret()
{
    return g_jwtSecret;
}
QByteArray identitySecret()
{
    return g_identitySecret;
}
TestGateway& gateway()
{
    return *g_gateway;
}

// The public key is always sent as apikey and also stands in for a missing bearer, which makes the
// request anonymous. JSON is the default content type unless the caller passes its own, in any
// letter case.
HttpReply call(const QByteArray& method, const QByteArray& target, const QByteArray& body, const QByteArray& bearer,
               const QList<QByteArray>& extraHeaders)
{
    QList<QByteArray> headers{"apikey: " + gateway().publicKey(),
                              "Authorization: Bearer " + (bearer.isEmpty() ? gateway().publicKey() : bearer)};
    const bool typed = std::any_of(extraHeaders.begin(), extraHeaders.end(),
                                   [](const QByteArray& h) { return h.toLower().startsWith("content-type:"); });
    if (!typed)
        headers.append("Content-Type: application/json");
    headers += extraHeaders;
    return send(gateway().port(), method, target, body, headers);
}

// Anything that is not an array is sent as an object, so a default null value becomes "{}".
HttpReply callJson(const QByteArray& method, const QByteArray& target, const QJsonValue& body, const QByteArray& bearer,
                   const QList<QByteArray>& extraHeaders)
{
    const QByteArray text = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    return call(method, target, text, bearer, extraHeaders);
}

// Creates a new account and signs it in with three requests, each using the answer of the one
// before. Any unexpected status returns an empty session, so callers can test userId.
Session signIn(const QString& displayName)
{
    Session session;
    QJsonObject accountBody;
    if (!displayName.isEmpty())
        accountBody.insert(QStringLiteral("display_name"), displayName);
    const HttpReply account = callJson("POST", "/identity/v1/accounts", accountBody);
    if (account.status != 201)
        return session;
    const QJsonObject created = account.json().object();
    // The identity request gets the SHA-256 of the nonce in hex, and the sign-in request gets the
    // nonce itself. Swapping them would break the link between the two steps.
    const QByteArray rawNonce = server::randomToken(16);
    const QByteArray hashed = QCryptographicHash::hash(rawNonce, QCryptographicHash::Sha256).toHex();
    const HttpReply identity =
        callJson("POST", "/identity/v1/token",
                 QJsonObject{{QStringLiteral("account_id"), created.value(QStringLiteral("account_id"))},
                             {QStringLiteral("account_secret"), created.value(QStringLiteral("account_secret"))},
                             {QStringLiteral("nonce"), QString::fromLatin1(hashed)}});
    if (identity.status != 200)
        return session;
    const HttpReply token =
        callJson("POST", "/auth/v1/token?grant_type=id_token",
                 QJsonObject{{QStringLiteral("provider"), QStringLiteral("vexlo")},
                             {QStringLiteral("id_token"), identity.json().object().value(QStringLiteral("id_token"))},
                             {QStringLiteral("nonce"), QString::fromLatin1(rawNonce)}});
    if (token.status != 200)
        return session;
    const QJsonObject record = token.json().object();
    session.userId = record.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
    session.accessToken = record.value(QStringLiteral("access_token")).toString().toUtf8();
    session.refreshToken = record.value(QStringLiteral("refresh_token")).toString().toUtf8();
    return session;
}

// Returns the first column of the first row, read through the admin connection. An error, an empty
// result and a null come back as text in angle brackets, so a failed comparison shows the cause.
QString scalar(const QByteArray& sql, const QList<std::optional<QByteArray>>& params)
{
    const PgReply reply = admin().exec(sql, params);
    if (!reply.ok)
        return QStringLiteral("<error: %1>").arg(reply.message);
    if (reply.rows.empty() || reply.rows[0].empty())
        return QStringLiteral("<no row>");
    return reply.rows[0][0].value_or(QStringLiteral("<null>"));
}

} // namespace vexlo::test
