/*
 * Builds a throwaway PostgreSQL server by running its own command line tools, and talks to it
 * through libpq. start() and startStandbyOf() share a path: prepareRoot() finds the tools and
 * makes the directory, initdb or pg_basebackup fills it, and startServer() picks a port and
 * launches. runTool() leaves a failed tool's output in error_. PgClient::exec() copies a libpq
 * result into a PgReply, and call() strings several exec() calls into one transaction under a
 * caller's role. The connection strings hold the port and password set at start, so they are of
 * use once that has succeeded.
 */
#include "tests/support/PgCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUuid>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace vexlo::test {

namespace {

QString findBinDir()
{
    // The fixed paths are tried first because this layout keeps initdb out of PATH; 15 wins when
    // both are installed.
    for (const char* dir : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin"}) {
        if (QFileInfo::exists(QString::fromLatin1(dir) + QStringLiteral("/initdb")))
            return QString::fromLatin1(dir);
    }
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QByteArray connInfo(int port, const char* user, const QByteArray& password)
{
    // Values are ours (a number, a fixed name, hexadecimal); quoted anyway as libpq's syntax asks.
    return QByteArrayLiteral("host=127.0.0.1 port=") + QByteArray::number(port) + " dbname=postgres user=" + user +
           " password='" + password + "' connect_timeout=10";
}

} // namespace

PgCluster::PgCluster() = default;

PgCluster::~PgCluster()
{
    stop();
}

bool PgCluster::runTool(const QString& tool, const QStringList& args, const QByteArray& password)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tests pin a locale that the machine may not have; the server needs none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // Passed in the environment, where libpq tools look for it, so they do not stop at a prompt.
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(password));
    process.setProcessEnvironment(environment);
    const QString program = binDir_ + QLatin1Char('/') + tool;
    // runuser starts the tool as postgres; everything after "--" belongs to the tool, so its own
    // options are not taken for runuser's.
    if (asPostgresUser_)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                          args);
    else
        process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ =
            tool + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAll()).trimmed() + process.errorString();
        return false;
    }
    return true;
}

bool PgCluster::prepareRoot()
{
    binDir_ = findBinDir();
    if (binDir_.isEmpty()) {
        error_ = QStringLiteral("PostgreSQL's initdb is not installed (scripts/setup installs it)");
        return false;
    }
    // A fresh directory of our own under the system's temporary directory: the test's data directory is
    // private to root and the postgres user could not reach it.
    root_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vexlo-pg-XXXXXX"));
    if (!root_->isValid()) {
        error_ = QStringLiteral("cannot create a temporary directory");
        return false;
    }
    asPostgresUser_ = geteuid() == 0;
    if (asPostgresUser_) {
        const passwd* account = getpwnam("postgres");
        if (account == nullptr) {
            error_ = QStringLiteral("running as root needs the postgres system user (scripts/setup installs it)");
            return false;
        }
        // The postgres user has to create the data directory in here, so it must own the root;
        // without this initdb would be refused.
        if (chown(QFile::encodeName(root_->path()).constData(), account->pw_uid, account->pw_gid) != 0) {
            error_ = QStringLiteral("cannot hand ") + root_->path() + QStringLiteral(" to the postgres user");
            return false;
        }
    }
    return true;
}

bool PgCluster::start(int maxConnections)
{
    if (running_)
        return true;
    if (!prepareRoot())
        return false;
    // Id128 gives 32 hexadecimal digits without braces or dashes, so the text needs no escaping in
    // a connection string or in SQL.
    password_ = QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString passwordFile = root_->filePath(QStringLiteral("password"));
    {
        // The inner block closes the file before initdb reads it, since QFile may hold the bytes
        // in its buffer until then.
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(password_ + '\n') <= 0) {
            error_ = QStringLiteral("cannot write the password file");
            return false;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (asPostgresUser_) {
        const passwd* account = getpwnam("postgres");
        if (account == nullptr ||
            chown(QFile::encodeName(passwordFile).constData(), account->pw_uid, account->pw_gid) != 0) {
            error_ = QStringLiteral("cannot hand ") + passwordFile + QStringLiteral(" to the postgres user");
            return false;
        }
    }
    const QString data = root_->filePath(QStringLiteral("data"));
    if (!runTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                  QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile"), passwordFile,
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                  QStringLiteral("--no-instructions"), QStringLiteral("--no-sync")}))
        return false;
    QFile::remove(passwordFile);
    return startServer(maxConnections);
}

bool PgCluster::startStandbyOf(const PgCluster& primary, int maxConnections)
{
    if (running_)
        return true;
    if (!primary.isRunning()) {
        error_ = QStringLiteral("the primary is not running");
        return false;
    }
    if (!prepareRoot())
        return false;
    // A base backup brings the primary's roles along with their passwords, so a new password here
    // would not match.
    password_ = primary.password_;
    // -R writes the standby's connection back to the primary; the cluster starts as a hot standby.
    if (!runTool(QStringLiteral("pg_basebackup"),
                 {QStringLiteral("-D"), root_->filePath(QStringLiteral("data")), QStringLiteral("-h"),
                  QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(primary.port()),
                  QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-R"), QStringLiteral("-X"),
                  QStringLiteral("stream"), QStringLiteral("--no-sync")},
                 password_))
        return false;
    return startServer(maxConnections);
}

bool PgCluster::startServer(int maxConnections)
{
    const QString data = root_->filePath(QStringLiteral("data"));
    // The port was free a moment ago; another process may take it in between, so try a few.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        if (port_ == 0)
            continue;
        // Durability is switched off, which saves disk writes; the data is thrown away with root_
        // anyway. With port 5433 and 40 connections the text holds "-p 5433" and
        // "max_connections=40".
        const QString options = QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -c unix_socket_directories= "
                                               "-c fsync=off -c synchronous_commit=off -c full_page_writes=off "
                                               "-c max_connections=%2 -c shared_buffers=32MB -c hot_standby=on")
                                    .arg(port_)
                                    .arg(maxConnections);
        // -w holds pg_ctl until the server accepts connections or 60 seconds pass, so a true
        // running_ means that clients can connect.
        running_ = runTool(QStringLiteral("pg_ctl"),
                           {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                            root_->filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                            QStringLiteral("60"), QStringLiteral("start")});
    }
    return running_;
}

void PgCluster::stop()
{
    if (running_) {
        // The fast mode ends open sessions rather than waiting for clients to leave, and -w waits
        // for the server to go down before its directory is removed below.
        runTool(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), root_->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                 QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
        running_ = false;
    }
    // Deletes the directory; this also runs when a start failed halfway, and does nothing on a
    // second call.
    root_.reset();
}

QByteArray PgCluster::superuserConnInfo() const
{
    return connInfo(port_, "postgres", password_);
}

QByteArray PgCluster::authenticatorConnInfo() const
{
    return connInfo(port_, "authenticator", password_);
}

bool PgCluster::enableAuthenticator()
{
    PgClient admin(superuserConnInfo());
    // The password is our own hexadecimal text; ALTER ROLE takes no bound parameters.
    const PgReply reply = admin.exec(QByteArrayLiteral("ALTER ROLE authenticator LOGIN PASSWORD '") + password_ + "'");
    if (!reply.ok)
        error_ = reply.message;
    return reply.ok;
}

std::optional<QString> PgReply::value(int row, const QString& column) const
{
    const qsizetype index = columns.indexOf(column);
    // An unknown column gives -1 from indexOf. The result is nullopt for that, for a row out of
    // range and for a null cell alike, so look at ok and rows first where the difference matters.
    if (row < 0 || row >= int(rows.size()) || index < 0)
        return std::nullopt;
    return rows[size_t(row)][size_t(index)];
}

PgCaller PgCaller::anon(const QByteArray& clientIp)
{
    PgCaller caller;
    caller.role = Role::Anon;
    caller.claims = QByteArrayLiteral("{\"role\":\"anon\"}");
    caller.clientIp = clientIp;
    return caller;
}

PgCaller PgCaller::user(const QString& userId)
{
    PgCaller caller;
    caller.role = Role::Authenticated;
    // For user "42" the claims read {"role":"authenticated","sub":"42"}; clientIp stays empty.
    caller.claims = QByteArrayLiteral("{\"role\":\"authenticated\",\"sub\":\"") + userId.toUtf8() + "\"}";
    return caller;
}

PgClient::PgClient(const QByteArray& connInfo) : connection_(PQconnectdb(connInfo.constData())) {}

PgClient::~PgClient()
{
    // PQconnectdb hands back an object even when the connection fails, and that must be freed too.
    PQfinish(connection_);
}

bool PgClient::isConnected() const
{
    return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK;
}

QString PgClient::error() const
{
    return QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
}

PgReply PgClient::exec(const QByteArray& sql, const QList<std::optional<QByteArray>>& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers reach into params, which outlives the call, so nothing is copied. An absent
    // value becomes SQL NULL, while an empty byte array stays an empty string.
    for (const std::optional<QByteArray>& param : params)
        values.push_back(param ? param->constData() : nullptr);
    PGresult* result =
        PQexecParams(connection_, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    PgReply reply;
    const ExecStatusType status = PQresultStatus(result);
    reply.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!reply.ok) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        reply.sqlState = state != nullptr ? QByteArray(state) : QByteArray();
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        // A lost connection may leave no primary message in the result, so the connection's own
        // text steps in.
        reply.message = QString::fromUtf8(primary != nullptr ? primary : PQerrorMessage(connection_));
    } else {
        for (int column = 0; column < PQnfields(result); ++column)
            reply.columns.append(QString::fromUtf8(PQfname(result, column)));
        for (int row = 0; row < PQntuples(result); ++row) {
            std::vector<std::optional<QString>> cells;
            for (int column = 0; column < PQnfields(result); ++column) {
                if (PQgetisnull(result, row, column))
                    cells.emplace_back(std::nullopt);
                else
                    cells.emplace_back(QString::fromUtf8(PQgetvalue(result, row, column)));
            }
            reply.rows.push_back(std::move(cells));
        }
    }
    PQclear(result);
    return reply;
}

PgReply PgClient::call(const PgCaller& caller, const QByteArray& sql, const QList<std::optional<QByteArray>>& params)
{
    // Ends the transaction and hands back the original error; the reply to ROLLBACK is dropped.
    // Without it the connection would refuse later statements as part of an aborted transaction.
    const auto failed = [this](PgReply reply) {
        exec(QByteArrayLiteral("ROLLBACK"));
        return reply;
    };
    PgReply step = exec(QByteArrayLiteral("BEGIN"));
    if (!step.ok)
        return step;
    // The role is one of two fixed names, never text from a request.
    step = exec(caller.role == PgCaller::Role::Authenticated ? QByteArrayLiteral("SET LOCAL ROLE authenticated")
                                                             : QByteArrayLiteral("SET LOCAL ROLE anon"));
    if (!step.ok)
        return failed(step);
    // The third argument true makes both settings local to the transaction, like SET LOCAL, so
    // COMMIT or ROLLBACK clears them before the next call on this connection.
    step = exec(QByteArrayLiteral("SELECT set_config('request.jwt.claims', $1, true), "
                                  "set_config('request.client_ip', $2, true)"),
                {caller.claims, caller.clientIp});
    if (!step.ok)
        return failed(step);
    PgReply reply = exec(sql, params);
    if (!reply.ok)
        return failed(reply);
    // Read before COMMIT, because transaction-local settings are gone after it. The second
    // argument true yields null instead of an error for an unknown name, and coalesce turns that
    // into an empty string.
    const PgReply response = exec(QByteArrayLiteral("SELECT coalesce(current_setting('response.status', true), ''), "
                                                    "coalesce(current_setting('response.error', true), '')"));
    if (!response.ok)
        return failed(response);
    reply.responseStatus = response.rows[0][0].value_or(QString());
    reply.responseError = response.rows[0][1].value_or(QString());
    step = exec(QByteArrayLiteral("COMMIT"));
    // COMMIT can itself fail, for instance on a deferred constraint; then that error is returned
    // in place of the rows.
    if (!step.ok)
        return step;
    return reply;
}

} // namespace vexlo::test
