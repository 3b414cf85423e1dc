// The embedded backend that scripts/run starts: a cluster under the data directory, the gateway on loopback with
// demo members behind it, the app's settings written, private files, a clean stop, and a cluster reused.
#include "tests/support/GatewayProcess.h"
#include "tests/support/TestPrinting.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace vexlo::test;

namespace {

// What startBackend hands back: the script's process with either a url or an error. The process is
// owned here, so the Started object has to outlive the requests made to its url. QProcess kills a
// script still running when it is destroyed, which covers a test that returns early from a failed
// ASSERT.
struct Started
{
    std::unique_ptr<QProcess> process;
    QString url;
    QString error;
};

// Runs the script and blocks until its first line of output, which carries the address. Callers
// check error before they use url, since url stays empty when no address came.
Started startBackend(const QString& dataDir, int demoMembers)
{
    Started started;
    started.process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dataDir);
    environment.insert(QStringLiteral("VEXLO_DEMO_MEMBERS"), QString::number(demoMembers));
    // An address inherited from the shell that runs the tests must not reach the script, which is
    // here to start a backend of its own.
    environment.remove(QStringLiteral("VEXLO_BACKEND_URL"));
    started.process->setProcessEnvironment(environment);
    started.process->start(QStringLiteral(VEXLO_SOURCE_DIR "/scripts/embedded-backend"),
                           {QStringLiteral(VEXLO_SERVER_PROGRAM), QStringLiteral(VEXLO_DEFAULTS_PROGRAM)});
    // The line can arrive in pieces, so output is gathered until a newline is seen. The 120
    // seconds bound one wait, not the whole loop. When the script exits or stays silent the wait
    // returns false, and whatever came so far is judged below.
    QByteArray out;
    while (started.process->waitForReadyRead(120000)) {
        out += started.process->readAllStandardOutput();
        if (out.contains('\n'))
            break;
    }
    const QString line = QString::fromUtf8(out).trimmed();
    if (!line.startsWith(QStringLiteral("backend http://127.0.0.1:")))
        started.error =
            QStringLiteral("no address: ") + line + QString::fromUtf8(started.process->readAllStandardError());
    else
        started.url = line.mid(8);
    return started;
}

// Reads one setting through the same defaults program the script was given, pointed at the same
// data directory. A value printed without quotes comes back as printed, and no output gives an
// empty string.
QString readSetting(const QString& dataDir, const QString& key)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dataDir);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEXLO_DEFAULTS_PROGRAM),
                  {QStringLiteral("read"), QStringLiteral("com.korvanel.Vexlo"), key});
    process.waitForFinished(30000);
    // A QJsonDocument has an array or an object at its top, so a quoted text is wrapped in
    // brackets first: "abc" becomes ["abc"], and its first element is abc.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // The tool prints JSON: a text comes in quotes.
    return text.startsWith(u'"') ? QJsonDocument::fromJson("[" + text.toUtf8() + "]").array().at(0).toString() : text;
}

/// Today's world board of up to 200 rows, read as the app reads it.
HttpReply worldBoard(const QString& url, const HttpHeaders& headers)
{
    // The date is taken in UTC, as it is for the walker's upload below, so both name the same day.
    // The limit of 200 lies well above the 41 members expected, so the row count is that of the
    // whole board.
    return httpRequest("POST", url + QStringLiteral("/rest/v1/rpc/get_trodboard"),
                       QJsonDocument(QJsonObject{{QStringLiteral("p_date"),
                                                  QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate)},
                                                 {QStringLiteral("p_limit"), 200},
                                                 {QStringLiteral("p_rank_by"), QStringLiteral("steps")}})
                           .toJson(),
                       headers);
}

// Asks the script to end with SIGTERM and gives it 60 seconds. True needs an exit of its own with
// code 0: a timeout, a death by signal or a failure code all give false.
bool stopBackend(QProcess& process)
{
    process.terminate();
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The steps share one data directory and build on each other: 40 members become 41 once the walker
// joins, and the same 41 must be there after the gateway was killed and after the whole backend
// was stopped and started again.
TEST(EmbeddedBackend, StartsServesDemoMembersAndStopsCleanly)
{
    // Declared before the backends, so it is destroyed after them: the directory is removed once
    // their processes have ended.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Started backend = startBackend(data.path(), 40);
    ASSERT_TRUE(backend.error.isEmpty()) << backend.error.toStdString();

    // The settings the app reads point at this gateway with its public key.
    EXPECT_EQ(readSetting(data.path(), QStringLiteral("backendURL")), backend.url);
    // The key comes from the settings rather than from the gateway's files, so the requests below
    // prove that what the app is given works.
    const QByteArray key = readSetting(data.path(), QStringLiteral("backendPublicKey")).toUtf8();
    ASSERT_EQ(key.count('.'), 2) << "a JWT: " << key.constData();

    // The world board holds the demo members, read as the app reads it.
    const HttpReply board = worldBoard(backend.url, {{"apikey", key}, {"Authorization", "Bearer " + key}});
    ASSERT_EQ(board.status, 200) << board.body.constData();
    EXPECT_EQ(board.json().array().size(), 40);

    // A new user who signs in, takes part and walks more than anyone ranks first among the demo members.
    const SignedInUser walker = signInNewUser(backend.url, key, QStringLiteral("New Walker"));
    ASSERT_TRUE(walker.error.isEmpty()) << walker.error.toStdString();
    // The apikey stays the public key; the bearer token is what makes these requests the walker's.
    const HttpHeaders asWalker{{"apikey", key}, {"Authorization", "Bearer " + walker.accessToken}};
    ASSERT_EQ(httpRequest("POST", backend.url + QStringLiteral("/rest/v1/trodboard_members"),
                          QJsonDocument(QJsonObject{{QStringLiteral("user_id"), walker.userId}}).toJson(), asWalker)
                  .status,
              201);
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    // on_conflict and the Prefer header together ask for an upsert: a row already there for this
    // user and date would be merged with, not refused as a duplicate.
    const HttpReply uploaded =
        httpRequest("POST", backend.url + QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date"),
                    QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("user_id"), walker.userId},
                                                         {QStringLiteral("date"), today},
                                                         {QStringLiteral("steps"), 90000},
                                                         {QStringLiteral("distance"), 70000.0},
                                                         {QStringLiteral("calories"), 3000.0},
                                                         {QStringLiteral("flights_climbed"), 3}}})
                        .toJson(),
                    asWalker + HttpHeaders{{"Prefer", "resolution=merge-duplicates"}});
    ASSERT_EQ(uploaded.status, 201) << uploaded.body.constData();
    const HttpReply ranked = worldBoard(backend.url, asWalker);
    ASSERT_EQ(ranked.status, 200) << ranked.body.constData();
    const QJsonArray rows = ranked.json().array();
    ASSERT_EQ(rows.size(), 41);
    // The letter case of a UUID carries no meaning, so both sides are lowered before they are
    // compared.
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("user_id")).toString().toLower(), walker.userId.toLower());
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("rank")).toInteger(), 1);

    // Everything under server/ is the user's alone.
    const QString root = data.filePath(QStringLiteral("server"));
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    for (const char* file : {"superuser-password", "authenticator-password", "gateway/jwt.key"}) {
        const QFileInfo info(root + u'/' + QLatin1String(file));
        ASSERT_TRUE(info.exists()) << file;
        // The mask takes away the read and write bits of the owner, which Qt reports as the
        // current user's too, and nothing may be left: 0600 passes, while 0640 would leave
        // ReadGroup.
        EXPECT_EQ(info.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0)
            << file;
    }
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/.initdb-password")));

    // A gateway that dies is started again on the same address; the cluster and its data stay.
    QFile pidFile(root + QStringLiteral("/gateway.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const qint64 gatewayPid = pidFile.readAll().trimmed().toLongLong();
    // Text that is no number reads as 0, and kill with 0 would signal the test's own process
    // group, so this has to hold before the next line.
    ASSERT_GT(gatewayPid, 0);
    // SIGKILL cannot be caught, so the gateway gets no chance to tidy up or to tell the script.
    ASSERT_EQ(::kill(pid_t(gatewayPid), SIGKILL), 0);
    int answered = 0;
    // How long the restart takes isn't known, so the address is polled: 100 attempts with 200 ms
    // before each give it at least 20 seconds. The loop ends at the first 200.
    for (int attempt = 0; attempt < 100 && answered != 200; ++attempt) {
        QThread::msleep(200);
        answered = httpRequest("POST", backend.url + QStringLiteral("/rest/v1/rpc/get_world_stats"), "{}",
                               {{"apikey", key}, {"Authorization", "Bearer " + key}}, 2000)
                       .status;
    }
    EXPECT_EQ(answered, 200) << "the gateway came back";
    EXPECT_EQ(backend.process->state(), QProcess::Running);

    // The second start below uses the same directory, so the test can't go on unless this one has
    // really ended.
    ASSERT_TRUE(stopBackend(*backend.process)) << backend.process->readAllStandardError().constData();
    // Status 0 is what a request without any HTTP answer gives, which is what a closed port leads
    // to.
    EXPECT_EQ(
        httpRequest("GET", backend.url + QStringLiteral("/rest/v1/profiles?select=id"), {}, {{"apikey", key}}, 3000)
            .status,
        0)
        << "the gateway is gone";
    // PostgreSQL removes this file when it shuts down in order, so its absence tells a proper stop
    // from a server left running.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pg/postmaster.pid"))) << "the cluster is stopped";

    // A second start reuses the cluster: the same key, the same members, no new ones.
    Started again = startBackend(data.path(), 40);
    ASSERT_TRUE(again.error.isEmpty()) << again.error.toStdString();
    EXPECT_EQ(readSetting(data.path(), QStringLiteral("backendPublicKey")).toUtf8(), key);
    const HttpReply kept = worldBoard(again.url, {{"apikey", key}, {"Authorization", "Bearer " + key}});
    ASSERT_EQ(kept.status, 200) << kept.body.constData();
    EXPECT_EQ(kept.json().array().size(), 41) << "the demo members and the walker, nobody new";
    EXPECT_TRUE(stopBackend(*again.process));
}

} // namespace
