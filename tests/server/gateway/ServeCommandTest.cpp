// The built vexlo-server: migrate, public-key and serve as scripts run them, and a clean stop on SIGTERM.
#include "GatewayTestEnvironment.h"

#include "server/sql/Migrations.h"
#include "tests/support/ProcessRun.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace vexlo::test;

namespace {

QString program()
{
    return QStringLiteral(VEXLO_SERVER_PROGRAM);
}

// Works on its own copy of the string and swaps the text in place: with "tool_migrate",
// "dbname=postgres" becomes "dbname=tool_migrate". A connection string without exactly that text
// comes back unchanged and would still name the original database.
QByteArray withDatabase(QByteArray connInfo, const QByteArray& database)
{
    return connInfo.replace("dbname=postgres", "dbname=" + database);
}

} // namespace

TEST(ServeCommand, MigrateAppliesEveryMigrationOnce)
{
    // The shared cluster's own database is already migrated, so the count of applied files needs a
    // new, empty one.
    ASSERT_TRUE(admin().exec("CREATE DATABASE tool_migrate").ok);
    const QString connInfo = QString::fromUtf8(withDatabase(cluster().superuserConnInfo(), "tool_migrate"));
    const ProcessResult first = run(program(), {QStringLiteral("migrate"), QStringLiteral("--database"), connInfo});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QStringList files = vexlo::server::migrationFiles(QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR));
    // One "applied " is expected per file in the migrations directory, so a new migration needs no
    // change here.
    EXPECT_EQ(first.out.count(QStringLiteral("applied ")), files.size()) << first.out.toStdString();
    const ProcessResult second = run(program(), {QStringLiteral("migrate"), QStringLiteral("--database"), connInfo});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.count(QStringLiteral("applied ")), 0);
    // Both a database that cannot be reached and an unknown subcommand must show in the exit code,
    // since scripts have only that to go by.
    const ProcessResult unreachable = run(
        program(), {QStringLiteral("migrate"), QStringLiteral("--database"), QStringLiteral("host=127.0.0.1 port=1")});
    EXPECT_NE(unreachable.exitCode, 0);
    EXPECT_NE(run(program(), {QStringLiteral("nothing")}).exitCode, 0);
}

TEST(ServeCommand, ServesOnAFreePortWithKeysMadeOnFirstStartAndStopsOnSigterm)
{
    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("server"));
    QProcess serve;
    // Port 0 lets the system pick a free port, so the real one is known only from the line the
    // program prints.
    serve.start(program(), {QStringLiteral("serve"), QStringLiteral("--database"),
                            QString::fromUtf8(cluster().authenticatorConnInfo()), QStringLiteral("--listen"),
                            QStringLiteral("127.0.0.1:0"), QStringLiteral("--data-dir"), dataDir});
    ASSERT_TRUE(serve.waitForStarted(10000));
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a newline. A timeout or an early
    // exit ends the loop too, and the check below then fails with the program's error output.
    while (!out.contains('\n') && serve.waitForReadyRead(20000))
        out += serve.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("listening ")) << out.constData() << serve.readAllStandardError().constData();
    // "listening " is 10 characters, so "listening 40123\n" leaves 40123. Text that is not a
    // number gives 0, which the next check catches.
    const quint16 port = quint16(out.mid(10).trimmed().toUInt());
    ASSERT_NE(port, 0);
    for (const char* file : {"/jwt.key", "/identity.key"}) {
        const QFileInfo info(dataDir + QLatin1String(file));
        EXPECT_TRUE(info.exists()) << file;
        // The mask keeps only the read and write bits of group and others: mode 0600 leaves
        // nothing and passes, 0640 leaves ReadGroup and fails.
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                        QFileDevice::WriteOther),
                  QFileDevice::Permissions())
            << file;
    }

    const ProcessResult key = run(program(), {QStringLiteral("public-key"), QStringLiteral("--data-dir"), dataDir});
    ASSERT_EQ(key.exitCode, 0) << key.err.toStdString();
    const QByteArray publicKey = key.out.trimmed().toUtf8();
    // The same key gets 200 with POST below, so this 405 is about the method and not the key.
    const HttpReply reply = send(port, "GET", "/rest/v1/rpc/get_world_stats", {}, {"apikey: " + publicKey});
    EXPECT_STATUS(reply, 405);
    const HttpReply stats = send(port, "POST", "/rest/v1/rpc/get_world_stats", "{}", {"apikey: " + publicKey});
    EXPECT_STATUS(stats, 200);
    // The key of another data directory is not this server's.
    EXPECT_STATUS(send(port, "POST", "/rest/v1/rpc/get_world_stats", "{}", {"apikey: " + gateway().publicKey()}), 401);

    ::kill(pid_t(serve.processId()), SIGTERM);
    ASSERT_TRUE(serve.waitForFinished(10000));
    // A process ended by the signal's default action would count as a crash, so a normal exit with
    // code 0 shows that the program handled SIGTERM itself.
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    // The streamed message is evaluated only on failure, so after a pass the log is still unread
    // for the check that follows.
    EXPECT_EQ(serve.exitCode(), 0) << serve.readAllStandardError().constData();
    // The log names paths and statuses, never the key.
    EXPECT_FALSE(serve.readAllStandardError().contains(publicKey.left(20)));

    // A second start reads the same keys.
    const ProcessResult again = run(program(), {QStringLiteral("public-key"), QStringLiteral("--data-dir"), dataDir});
    EXPECT_EQ(again.out.trimmed().toUtf8(), publicKey);
}
