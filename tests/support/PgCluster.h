#pragma once
// A private PostgreSQL cluster for one test program, and a client that calls it as the gateway does.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

struct pg_conn;

namespace vexlo::test {

/// Starts a cluster on a temporary directory and a free loopback port, with password sign-in only; stops it
/// and removes the directory when destroyed. Run as root, the server runs as the `postgres` system user,
/// since PostgreSQL refuses root.
class PgCluster
{
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    /// Creates and starts the cluster; false with `error()` when it could not. `maxConnections` is the server's
    /// connection limit.
    bool start(int maxConnections = 40);
    /// Starts this cluster as a hot standby of the running `primary`: a base backup streaming from it, read-only,
    /// with the primary's roles and passwords.
    bool startStandbyOf(const PgCluster& primary, int maxConnections = 40);
    void stop();
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] QString error() const { return error_; }
    [[nodiscard]] int port() const { return port_; }

    /// A connection string for the superuser, or for `authenticator` (the gateway's login role) once the
    /// migrations made it and `enableAuthenticator` gave it a password.
    [[nodiscard]] QByteArray superuserConnInfo() const;
    [[nodiscard]] QByteArray authenticatorConnInfo() const;
    /// Lets `authenticator` sign in with this cluster's password.
    bool enableAuthenticator();

private:
    bool runTool(const QString& tool, const QStringList& args, const QByteArray& password = {});
    bool prepareRoot();
    bool startServer(int maxConnections);

    std::unique_ptr<QTemporaryDir> root_;
    QString binDir_;
    QByteArray password_;
    QString error_;
    int port_ = 0;
    bool running_ = false;
    bool asPostgresUser_ = false;
};

/// One statement's answer: its rows as text (null stays null), or the error PostgreSQL gave.
struct PgReply
{
    bool ok = false;
    QByteArray sqlState; ///< five-character code of the error, empty on success
    QString message;
    QStringList columns;
    std::vector<std::vector<std::optional<QString>>> rows;
    QString responseStatus; ///< response.status a procedure set (the gateway's reply code), or empty
    QString responseError;  ///< response.error a procedure set, or empty

    [[nodiscard]] std::optional<QString> value(int row, const QString& column) const;
};

/// Who makes a request: the role the gateway switches to and the verified claims it sets.
struct PgCaller
{
    enum class Role { Anon, Authenticated };
    Role role = Role::Anon;
    QByteArray claims;   ///< the verified token's claims JSON, empty for none
    QByteArray clientIp; ///< the peer address the gateway passes on, empty for none

    static PgCaller anon(const QByteArray& clientIp = {});
    static PgCaller user(const QString& userId);
};

/// A libpq connection that runs statements with bound parameters.
class PgClient
{
public:
    explicit PgClient(const QByteArray& connInfo);
    ~PgClient();
    PgClient(const PgClient&) = delete;
    PgClient& operator=(const PgClient&) = delete;

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] QString error() const;
    [[nodiscard]] pg_conn* handle() const { return connection_; }

    /// Runs one statement as it stands (for the superuser's setup and checks).
    PgReply exec(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {});
    /// Runs one statement in a transaction of its own as the caller, the way the gateway serves one request:
    /// SET LOCAL ROLE, the claims in request.jwt.claims, the statement, then commit (rolled back on error).
    PgReply call(const PgCaller& caller, const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {});

private:
    pg_conn* connection_ = nullptr;
};

} // namespace vexlo::test
