// The built `vexlo` against the built gateway and a private PostgreSQL cluster, on a session with no desktop
// keyring: a signed-in person who never opens the leaderboard walks, and the day reaches `user_daily_stats`; after
// a restart the session is still there and the next steps go up too.
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/core/Keyring.h"
#include "tests/support/MigratedGateway.h"
#include "tests/support/ProcessRun.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace vexlo;
using namespace vexlo::backend;

namespace {

test::MigratedGateway* g_server = nullptr;
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(
    new test::MigratedGatewayEnvironment(&g_server, QStringLiteral(VEXLO_SERVER_PROGRAM)));

const auto program = &test::builtProgram;

/// The person's data directory, with the backend the app is to use.
struct DataDirectory : test::ProgramDataDirectory
{
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = test::ProgramDataDirectory::environment();
        environment.insert(QStringLiteral("VEXLO_BACKEND_URL"), g_server->baseUrl());
        environment.insert(QStringLiteral("VEXLO_BACKEND_PUBLIC_KEY"), g_server->publicKey());
        return environment;
    }
    /// Where the app keeps the backend's secrets when no keyring takes them, as README says.
    QString keptSecrets() const
    {
        return root() + QStringLiteral("/platform/keyring/") + HttpBackendClient::keyringService() +
               QStringLiteral(".json");
    }
};

/// A keyring that is not there: every read and write fails, as on a session without a Secret Service.
std::shared_ptr<MemoryKeyring> absentKeyring()
{
    auto keyring = std::make_shared<MemoryKeyring>();
    keyring->failReads = true;
    keyring->failWrites = true;
    return keyring;
}

/// Signs a new person in with the app's own client and identity service on the data directory, as the account
/// sheet would, so that the session and the account are kept where the app finds them. The user's id, or none.
std::optional<QUuid> signInAs(const DataDirectory& data, const QString& name)
{
    auto secrets = std::make_shared<FileFallbackKeyring>(absentKeyring(), data.keptSecrets());
    HttpBackendClient client(BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), secrets);
    IdentityService identity(
        client.transport(), secrets,
        IdentityAccountList(data.root() + QStringLiteral("/platform/backend/identity-accounts.json")));
    std::optional<Result<IdentityAccount>> account;
    identity.createAccount(name, [&](Result<IdentityAccount> r) { account = r; });
    if (!QTest::qWaitFor([&] { return account.has_value(); }, 20000) || !std::get_if<IdentityAccount>(&*account))
        return std::nullopt;
    const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<Result<QString>> token;
    identity.identityToken(
        std::get<IdentityAccount>(*account).accountId,
        QString::fromLatin1(QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex()),
        [&](Result<QString> r) { token = r; });
    if (!QTest::qWaitFor([&] { return token.has_value(); }, 20000) || !std::get_if<QString>(&*token))
        return std::nullopt;
    std::optional<Result<Session>> session;
    client.signInWithIdToken(QStringLiteral("vexlo"), std::get<QString>(*token), nonce,
                             [&](Result<Session> r) { session = r; });
    if (!QTest::qWaitFor([&] { return session.has_value(); }, 20000) || !std::get_if<Session>(&*session))
        return std::nullopt;
    // The session goes to the file after the answer.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(data.keptSecrets()); }, 5000))
        return std::nullopt;
    return std::get<Session>(*session).userId;
}

/// The onboarding is behind the person and the health data is theirs to read.
void prepare(const DataDirectory& data)
{
    const auto onboarded = test::writeOnboarded(data);
    ASSERT_EQ(onboarded.exitCode, 0) << onboarded.err.toStdString();
    const auto granted = test::grantHealthAccess(data);
    ASSERT_EQ(granted.exitCode, 0) << granted.err.toStdString();
}

/// One run of the app, its output collected.
class AppRun
{
public:
    explicit AppRun(const DataDirectory& data)
    {
        vexlo_.setProcessEnvironment(data.environment());
        // Nothing but the steps the test adds.
        vexlo_.start(program("/app/shell/vexlo"), {QStringLiteral("--no-simulated-device")});
    }
    ~AppRun() { quit(); }
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    bool waitForOutput(const char* line, int timeoutMs = 90000)
    {
        return QTest::qWaitFor(
                   [&] {
                       out_ += vexlo_.readAllStandardOutput();
                       return out_.contains(line) || vexlo_.state() == QProcess::NotRunning;
                   },
                   timeoutMs) &&
               out_.contains(line);
    }
    void quit()
    {
        if (vexlo_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(vexlo_.processId()), SIGTERM);
        vexlo_.waitForFinished(30000);
        out_ += vexlo_.readAllStandardOutput();
    }
    const QByteArray& output()
    {
        out_ += vexlo_.readAllStandardOutput();
        return out_;
    }

private:
    QProcess vexlo_;
    QByteArray out_;
};

bool addSteps(const DataDirectory& data, int steps)
{
    return test::run(program("/platform/health/tool/vexlo-device"), {QStringLiteral("steps"), QString::number(steps)},
                     60000, data.environment())
               .exitCode == 0;
}

/// Today's steps of the user in `user_daily_stats`, -1 while there is no row.
int uploadedToday(const QUuid& user)
{
    test::PgClient admin(g_server->cluster().superuserConnInfo());
    const test::PgReply reply =
        admin.exec("SELECT steps FROM user_daily_stats WHERE user_id = $1 AND date = $2::date",
                   {user.toString(QUuid::WithoutBraces).toUtf8(), QDate::currentDate().toString(Qt::ISODate).toUtf8()});
    const auto steps = reply.value(0, QStringLiteral("steps"));
    return steps ? steps->toInt() : -1;
}

/// The access and refresh tokens of the session kept in the file.
QList<QByteArray> sessionTokens(const DataDirectory& data)
{
    QFile file(data.keptSecrets());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString session =
        QJsonDocument::fromJson(file.readAll()).object().value(HttpBackendClient::sessionSecretKey()).toString();
    const QJsonObject tokens = QJsonDocument::fromJson(session.toUtf8()).object();
    QList<QByteArray> found;
    for (const char* key : {"access_token", "refresh_token"}) {
        if (const QString token = tokens.value(QLatin1String(key)).toString(); token.size() >= 8)
            found << token.toUtf8();
    }
    return found;
}

/// Waits until today's row of the user holds `steps`.
::testing::AssertionResult reaches(const QUuid& user, int steps, AppRun& app)
{
    if (QTest::qWaitFor([&] { return uploadedToday(user) == steps; }, 60000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "uploaded: " << uploadedToday(user) << " of " << steps << "\n"
                                         << app.output().toStdString();
}

} // namespace

TEST(LeaderboardUpload, StepsReachTheBoardWithItsScreenNeverOpenedAndARestartKeepsTheSession)
{
    const DataDirectory data;
    prepare(data);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::optional<QUuid> user = signInAs(data, QStringLiteral("Walker"));
    ASSERT_TRUE(user) << "could not sign in";
    // The person took part in the leaderboard on another day (another device, say); this one never opened it.
    test::PgClient admin(g_server->cluster().superuserConnInfo());
    ASSERT_TRUE(admin
                    .exec("INSERT INTO trodboard_members (user_id) VALUES ($1)",
                          {user->toString(QUuid::WithoutBraces).toUtf8()})
                    .ok);

    // Steps of a walk taken while the app was closed go up at its start, and those of a walk while it runs go up
    // as they come (once it has read the day at its start: a step written before that is read with it).
    ASSERT_TRUE(addSteps(data, 4000));
    {
        AppRun first(data);
        ASSERT_TRUE(first.waitForOutput("[Shell] first frame")) << first.output().toStdString();
        ASSERT_TRUE(reaches(*user, 4000, first));
        ASSERT_TRUE(addSteps(data, 321));
        EXPECT_TRUE(reaches(*user, 4321, first));
        first.quit();
        const QByteArray& out = first.output();
        EXPECT_EQ(out.count("readable by you only"), 1) << "the log says once where the session is kept";
        EXPECT_TRUE(out.contains(data.keptSecrets().toUtf8())) << out.toStdString();
        const QList<QByteArray> tokens = sessionTokens(data);
        EXPECT_EQ(tokens.size(), 2) << "the file holds the session";
        for (const QByteArray& token : tokens)
            EXPECT_FALSE(out.contains(token)) << "the log holds a token of the session";
    }
    EXPECT_EQ(QFileInfo(data.keptSecrets()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The next start finds the session in the file: no sign-in, and the steps go up as before.
    ASSERT_TRUE(addSteps(data, 1000));
    AppRun second(data);
    ASSERT_TRUE(second.waitForOutput("[Shell] first frame")) << second.output().toStdString();
    EXPECT_TRUE(reaches(*user, 5321, second));
    ASSERT_TRUE(addSteps(data, 100));
    EXPECT_TRUE(reaches(*user, 5421, second));
}
