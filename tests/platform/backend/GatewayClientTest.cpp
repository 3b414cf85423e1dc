// The client against the real gateway: a private cluster, the built vexlo-server in front of it, and the client
// talking to it over loopback as the app does.
#include "platform/backend/AccountAuthorization.h"
#include "platform/backend/BackendTransport.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/core/Clock.h"
#include "tests/support/MigratedGateway.h"

#include <QDate>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::backend;

namespace {

// The environment registered below receives the address of this pointer. App and the tests
// dereference it without a check, so nothing may use it before the environment is set up.
test::MigratedGateway* g_server = nullptr;
// GoogleTest takes ownership of the environment and deletes it. The variable exists so that the
// registration runs during static initialisation, before the tests start.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(
    new test::MigratedGatewayEnvironment(&g_server, QStringLiteral(VEXLO_SERVER_PROGRAM)));

// Turns a call that answers through a callback into one that returns a value, running the event
// loop for up to 20 seconds. A timeout records a failure and returns T{}, so T must be
// default-constructible.
template <typename T> T await(const std::function<void(std::function<void(T)>)>& call)
{
    // The outer optional keeps "no answer yet" apart from an answer that is itself empty, as a
    // successful completion is.
    std::optional<T> answer;
    call([&](T value) { answer = std::move(value); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    return answer.value_or(T{});
}

// An empty result means success, so EXPECT_FALSE around this call asserts that the operation
// worked. A timeout returns empty as well, but await has already recorded that as a failure.
std::optional<BackendError> awaitCompletion(const std::function<void(Completion)>& call)
{
    return await<std::optional<BackendError>>(call);
}

/// A client of its own with an identity service over the same transport.
struct App
{
    // Each App has its own keyring and directory, so two of them in one test behave like two
    // people on separate computers who share only the server.
    App()
        : secrets(std::make_shared<MemoryKeyring>()),
          client(std::make_unique<HttpBackendClient>(
              BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), secrets)),
          identity(std::make_unique<IdentityService>(client->transport(), secrets,
                                                     IdentityAccountList(dir.filePath("accounts.json"))))
    {
    }

    /// An identity token for a new account, carrying the hash of `rawNonce`.
    QString identityToken(const QString& name, const QString& rawNonce)
    {
        // Makes the account first, then asks for its token with the hash alone; the raw nonce
        // stays with the caller, who needs it to sign in.
        const auto account = await<Result<IdentityAccount>>([&](auto done) { identity->createAccount(name, done); });
        // The streamed text is evaluated only when the check fails, so std::get does not touch the
        // error while an account is there.
        EXPECT_TRUE(std::holds_alternative<IdentityAccount>(account))
            << std::get<BackendError>(account).text().toStdString();
        // ASSERT cannot be used in a function that returns a value, so a failure has to leave
        // explicitly here.
        if (!std::holds_alternative<IdentityAccount>(account))
            return {};
        accountId = std::get<IdentityAccount>(account).accountId;
        const auto token = await<Result<QString>>(
            [&](auto done) { identity->identityToken(accountId, Nonce::sha256Hex(rawNonce), done); });
        EXPECT_TRUE(std::holds_alternative<QString>(token));
        return std::holds_alternative<QString>(token) ? std::get<QString>(token) : QString();
    }

    Result<Session> signIn(const QString& name)
    {
        // The raw nonce goes to the client and its hash into the token. The gateway accepts the
        // two only as a matching pair, so a fresh one is drawn for each sign-in.
        const QString raw = Nonce::random();
        const QString token = identityToken(name, raw);
        return await<Result<Session>>(
            [&](auto done) { client->signInWithIdToken(QStringLiteral("vexlo"), token, raw, done); });
    }

    // On failure this records the error and returns a default Session, so a test that builds on
    // the result should check the user id first.
    Session signedIn(const QString& name)
    {
        const auto result = signIn(name);
        EXPECT_TRUE(std::holds_alternative<Session>(result)) << std::get<BackendError>(result).text().toStdString();
        return std::holds_alternative<Session>(result) ? std::get<Session>(result) : Session{};
    }

    // The order of these fields is the order of construction: the directory gives the list its
    // path, the keyring goes to both services, and the client lends its transport to the identity
    // service. Destruction runs backwards, so the transport outlives its borrower.
    QTemporaryDir dir;
    std::shared_ptr<MemoryKeyring> secrets;
    std::unique_ptr<HttpBackendClient> client;
    std::unique_ptr<IdentityService> identity;
    // Set by identityToken to the account it made last; empty before that.
    QString accountId;
};

// The upper-case form filters the profiles table. It has to find the row even though QUuid itself
// writes lower case.
QString idText(const Session& session)
{
    return session.userId.toString(QUuid::WithoutBraces).toUpper();
}

// The lower-case form is the first segment of an avatar's path and the user id in the stored
// sessions written by hand below.
QString folder(const Session& session)
{
    return session.userId.toString(QUuid::WithoutBraces).toLower();
}

/// GET without any key, as an image view loads a public avatar.
std::pair<int, QByteArray> fetch(const QUrl& url)
{
    // A separate manager shares no session or headers with the client, so a 200 shows that the
    // object really is public.
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
    // Without an HTTP answer the attribute is invalid and converts to 0, so an unreachable server
    // is not mistaken for a 404.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return {status, body};
}

} // namespace

TEST(GatewayClientTest, SignsInWithAnIdentityTokenForItsNonceAndRefusesAForgedOne)
{
    App app;
    const Session session = app.signedIn(QStringLiteral("Ann"));
    ASSERT_FALSE(session.userId.isNull());
    EXPECT_FALSE(session.accessToken.isEmpty());
    // A lower bound instead of the exact lifetime, so the time the sign-in itself took does not
    // matter.
    EXPECT_GT(session.expiresAt, QDateTime::currentDateTimeUtc().addSecs(3000));
    EXPECT_EQ(app.client->currentSession(), session);
    ASSERT_TRUE(app.secrets->stored(HttpBackendClient::sessionSecretKey()).has_value());

    // The server made the user's profile row, readable and writable by the user.
    const auto rows = await<Result<QJsonArray>>([&](auto done) {
        app.client->select(QStringLiteral("profiles"), QStringLiteral("*"), {{QStringLiteral("id"), idText(session)}},
                           done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(rows));
    ASSERT_EQ(std::get<QJsonArray>(rows).size(), 1);

    // A token made for another sign-in's nonce opens no session.
    App other;
    // The token is genuine; only the nonce handed over beside it below is wrong.
    const QString token = other.identityToken(QStringLiteral("Mallory"), QStringLiteral("the-real-nonce"));
    const auto forged = await<Result<Session>>([&](auto done) {
        other.client->signInWithIdToken(QStringLiteral("vexlo"), token, QStringLiteral("another-nonce"), done);
    });
    ASSERT_TRUE(std::holds_alternative<BackendError>(forged));
    EXPECT_EQ(std::get<BackendError>(forged).kind, BackendError::Kind::unauthorized);
    // Error texts may end up in logs or on screen, so not even the first 20 characters of the
    // token may appear in them.
    EXPECT_FALSE(std::get<BackendError>(forged).text().contains(token.left(20)));
    EXPECT_FALSE(other.client->currentSession().has_value());
    // The right nonce still works for that token.
    const auto genuine = await<Result<Session>>([&](auto done) {
        // The refusal has not used the token up: together with its own nonce it still opens a
        // session.
        other.client->signInWithIdToken(QStringLiteral("vexlo"), token, QStringLiteral("the-real-nonce"), done);
    });
    EXPECT_TRUE(std::holds_alternative<Session>(genuine));
}

TEST(GatewayClientTest, TablesProceduresAndOtherUsersRows)
{
    App ann;
    const Session annSession = ann.signedIn(QStringLiteral("Ann"));
    App ben;
    const Session benSession = ben.signedIn(QStringLiteral("Ben"));

    EXPECT_FALSE(awaitCompletion([&](Completion done) {
        ann.client->update(
            QStringLiteral("profiles"),
            QJsonObject{{"display_name", "Ann Lee"}, {"country_code", "DE"}, {"updated_at", "2027-01-01T08:00:00Z"}},
            {{QStringLiteral("id"), idText(annSession)}}, done);
    }));
    // Only the country is named here. The display name is left out and must keep Ann Lee, which
    // the read below checks.
    EXPECT_FALSE(awaitCompletion([&](Completion done) {
        ann.client->update(QStringLiteral("profiles"), QJsonObject{{"country_code", QJsonValue::Null}},
                           {{QStringLiteral("id"), idText(annSession)}}, done);
    }));
    // Ann reads her row; Ben, in no group with her, does not see it through the table.
    const auto hidden = await<Result<QJsonArray>>([&](auto done) {
        ben.client->select(QStringLiteral("profiles"), QStringLiteral("id,display_name,country_code"),
                           {{QStringLiteral("id"), idText(annSession)}}, done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(hidden));
    EXPECT_TRUE(std::get<QJsonArray>(hidden).isEmpty());
    const auto rows = await<Result<QJsonArray>>([&](auto done) {
        ann.client->select(QStringLiteral("profiles"), QStringLiteral("id,display_name,country_code"),
                           {{QStringLiteral("id"), idText(annSession)}}, done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(rows));
    ASSERT_EQ(std::get<QJsonArray>(rows).size(), 1);
    const QJsonObject annRow = std::get<QJsonArray>(rows).first().toObject();
    EXPECT_EQ(annRow.value("display_name").toString(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(annRow.value("country_code").isNull()) << "removing the country stores null";

    // Ben cannot rename Ann: the row policy hides her row from his update.
    awaitCompletion([&](Completion done) {
        ben.client->update(QStringLiteral("profiles"), QJsonObject{{"display_name", "Hacked"}},
                           {{QStringLiteral("id"), idText(annSession)}}, done);
    });
    const auto after = await<Result<QJsonArray>>([&](auto done) {
        ann.client->select(QStringLiteral("profiles"), QStringLiteral("display_name"),
                           {{QStringLiteral("id"), idText(annSession)}}, done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(after));
    EXPECT_EQ(std::get<QJsonArray>(after).first().toObject().value("display_name").toString(),
              QStringLiteral("Ann Lee"));

    // Upsert merges on the unique day; a forged user id is refused.
    const QString today = QDate(2026, 12, 31).toString(Qt::ISODate);
    // The owner is a parameter separate from the client that sends the row, which lets Ben's
    // client send one in Ann's name.
    auto day = [&](const Session& owner, qint64 steps) {
        return QJsonObject{{"user_id", owner.userId.toString(QUuid::WithoutBraces)},
                           {"date", today},
                           {"steps", steps},
                           {"distance", 100.0},
                           {"calories", 10.0},
                           {"flights_climbed", 1}};
    };
    // The same user and day are written twice. With user_id,date as the conflict target the second
    // write replaces the first, leaving one row with 7000 steps, not two rows and not 12000.
    for (qint64 steps : {5000, 7000}) {
        const auto error = awaitCompletion([&](Completion done) {
            ann.client->upsert(QStringLiteral("user_daily_stats"), QJsonArray{day(annSession, steps)},
                               QStringLiteral("user_id,date"), done);
        });
        EXPECT_FALSE(error.has_value()) << error->text().toStdString();
    }
    const auto days = await<Result<QJsonArray>>([&](auto done) {
        ann.client->select(QStringLiteral("user_daily_stats"), QStringLiteral("date,steps"),
                           {{QStringLiteral("user_id"), annSession.userId.toString(QUuid::WithoutBraces)}}, done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(days));
    ASSERT_EQ(std::get<QJsonArray>(days).size(), 1);
    EXPECT_EQ(std::get<QJsonArray>(days).first().toObject().value("steps").toInteger(), 7000);
    // Unlike the hidden update above, writing a row for someone else is answered with an error,
    // which the client reports as forbidden.
    const auto forged = awaitCompletion([&](Completion done) {
        ben.client->upsert(QStringLiteral("user_daily_stats"), QJsonArray{day(annSession, 99999)},
                           QStringLiteral("user_id,date"), done);
    });
    ASSERT_TRUE(forged.has_value());
    EXPECT_EQ(forged->kind, BackendError::Kind::forbidden) << forged->text().toStdString();

    // Both filters apply together, so only this one day of Ann's is removed.
    EXPECT_FALSE(awaitCompletion([&](Completion done) {
        ann.client->remove(QStringLiteral("user_daily_stats"),
                           {{QStringLiteral("user_id"), annSession.userId.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("date"), today}},
                           done);
    }));
    const auto gone = await<Result<QJsonArray>>([&](auto done) {
        ann.client->select(QStringLiteral("user_daily_stats"), QStringLiteral("date"),
                           {{QStringLiteral("user_id"), annSession.userId.toString(QUuid::WithoutBraces)}}, done);
    });
    ASSERT_TRUE(std::holds_alternative<QJsonArray>(gone));
    EXPECT_TRUE(std::get<QJsonArray>(gone).isEmpty());

    // A remote procedure, and one that does not exist.
    const auto stats =
        await<Result<QJsonValue>>([&](auto done) { ann.client->rpc(QStringLiteral("get_world_stats"), {}, done); });
    EXPECT_TRUE(std::holds_alternative<QJsonValue>(stats)) << std::get<BackendError>(stats).text().toStdString();
    const auto missing =
        await<Result<QJsonValue>>([&](auto done) { ann.client->rpc(QStringLiteral("no_such_function"), {}, done); });
    ASSERT_TRUE(std::holds_alternative<BackendError>(missing));
    EXPECT_EQ(std::get<BackendError>(missing).kind, BackendError::Kind::notFound);
    // Ben has to be signed in for his client to act as a user, but the session value itself is not
    // needed.
    Q_UNUSED(benSession);
}

TEST(GatewayClientTest, AvatarsUploadReplaceAndDeleteOnlyInTheOwnFolder)
{
    App ann;
    const Session session = ann.signedIn(QStringLiteral("Ann"));
    App ben;
    ben.signedIn(QStringLiteral("Ben"));
    const QString path = folder(session) + QStringLiteral("/avatar-1.jpg");
    // The space after the last escape matters: a hex escape takes in each hex digit that follows,
    // and the f of "first" is one.
    const QByteArray first("\xff\xd8\xff\xe0 first picture");
    const QByteArray second("\xff\xd8\xff\xe0 second picture");

    EXPECT_FALSE(awaitCompletion([&](Completion done) {
        ann.client->upload(QStringLiteral("avatars"), path, first, QStringLiteral("image/jpeg"), true, done);
    }));
    const QUrl url = ann.client->publicUrl(QStringLiteral("avatars"), path);
    EXPECT_EQ(fetch(url), std::make_pair(200, first));
    EXPECT_FALSE(awaitCompletion([&](Completion done) {
        // Same path and same arguments with other bytes: the upload replaces the picture, and the
        // public address stays as it was.
        ann.client->upload(QStringLiteral("avatars"), path, second, QStringLiteral("image/jpeg"), true, done);
    }));
    EXPECT_EQ(fetch(url).second, second);

    // Ben writes and deletes nothing in Ann's folder.
    const auto foreignWrite = awaitCompletion([&](Completion done) {
        ben.client->upload(QStringLiteral("avatars"), path, "x", QStringLiteral("image/jpeg"), true, done);
    });
    ASSERT_TRUE(foreignWrite.has_value());
    EXPECT_EQ(foreignWrite->kind, BackendError::Kind::forbidden) << foreignWrite->text().toStdString();
    // Not checked for the same reason as Ben's update: a removal that touches nothing may still
    // report success. The fetch after it shows whether the picture survived.
    awaitCompletion([&](Completion done) { ben.client->removeObjects(QStringLiteral("avatars"), {path}, done); });
    EXPECT_EQ(fetch(url).second, second);

    EXPECT_FALSE(
        awaitCompletion([&](Completion done) { ann.client->removeObjects(QStringLiteral("avatars"), {path}, done); }));
    // The owner's own removal takes effect at the public address as well.
    EXPECT_EQ(fetch(url).first, 404);
}

TEST(GatewayClientTest, RefreshRotatesTheTokenAndSignOutRevokesIt)
{
    App app;
    const Session first = app.signedIn(QStringLiteral("Ann"));
    ASSERT_FALSE(first.refreshToken.isEmpty());

    // Seen from a clock an hour on, the session is about to expire: the next call refreshes it first.
    auto clock = std::make_shared<FixedClock>(first.expiresAt.addSecs(-30));
    Clock::install(clock);
    const auto rows = await<Result<QJsonArray>>([&](auto done) {
        app.client->select(QStringLiteral("profiles"), QStringLiteral("id"), {{QStringLiteral("id"), idText(first)}},
                           done);
    });
    // The real clock is restored before any assertion can leave the test, so a failure does not
    // pass the fixed time on to later tests.
    Clock::install(nullptr);
    EXPECT_TRUE(std::holds_alternative<QJsonArray>(rows));
    const auto second = app.client->currentSession();
    ASSERT_TRUE(second.has_value());
    // The refresh replaces the refresh token while the user stays the same, so a copy of the old
    // session now holds a spent token.
    EXPECT_NE(second->refreshToken, first.refreshToken);
    EXPECT_EQ(second->userId, first.userId);

    // The spent refresh token, once the few seconds a retry of a lost answer has are over: a client restoring it
    // finds the session ended.
    test::PgClient admin(g_server->cluster().superuserConnInfo());
    // Moving spent_at back a minute saves waiting for the retry period to pass. The table stores a
    // hash of the token, so the query hashes the plain token the same way to find its row.
    ASSERT_TRUE(admin
                    .exec("UPDATE auth.refresh_tokens SET spent_at = now() - interval '1 minute' "
                          "WHERE token_hash = encode(sha256(convert_to($1, 'UTF8')), 'hex')",
                          {first.refreshToken.toUtf8()})
                    .ok);
    auto stale = std::make_shared<MemoryKeyring>();
    Session expired = first;
    // With an access token that ended 10 seconds ago, the restoring client has to use the refresh
    // token.
    expired.expiresAt = QDateTime::currentDateTimeUtc().addSecs(-10);
    // Written by hand in the form the client reads back from the keyring: the expiry in whole
    // seconds since the epoch and the user id in a nested object. It has to follow any change to
    // the client's stored form.
    const QByteArray storedForm = QJsonDocument(QJsonObject{{"access_token", expired.accessToken},
                                                            {"refresh_token", expired.refreshToken},
                                                            {"expires_at", expired.expiresAt.toSecsSinceEpoch()},
                                                            {"user", QJsonObject{{"id", folder(first)}}}})
                                      .toJson(QJsonDocument::Compact);
    stale->write(HttpBackendClient::sessionSecretKey(), QString::fromUtf8(storedForm), [](auto) {});
    // A second client with its own keyring, so the first one keeps its live session for the
    // sign-out below.
    HttpBackendClient staleClient(BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), stale);
    const auto restored = await<Result<std::optional<Session>>>([&](auto done) { staleClient.restoreSession(done); });
    ASSERT_TRUE(std::holds_alternative<std::optional<Session>>(restored))
        << std::get<BackendError>(restored).text().toStdString();
    // A session that has ended is not an error: the restore succeeds without a session and also
    // removes the useless entry from the keyring.
    EXPECT_FALSE(std::get<std::optional<Session>>(restored).has_value());
    EXPECT_FALSE(stale->stored(HttpBackendClient::sessionSecretKey()).has_value());

    // Sign-out revokes the live refresh token too.
    const Session live = *second;
    // The live session was copied beforehand, because afterwards the client no longer has one to
    // read the refresh token from.
    EXPECT_FALSE(awaitCompletion([&](Completion done) { app.client->signOut(done); }));
    EXPECT_FALSE(app.client->currentSession().has_value());
    auto after = std::make_shared<MemoryKeyring>();
    expired = live;
    // Made to look expired again, so this restore also depends on the refresh token, the one that
    // sign-out has to revoke.
    expired.expiresAt = QDateTime::currentDateTimeUtc().addSecs(-10);
    after->write(HttpBackendClient::sessionSecretKey(),
                 QString::fromUtf8(QJsonDocument(QJsonObject{{"access_token", expired.accessToken},
                                                             {"refresh_token", expired.refreshToken},
                                                             {"expires_at", expired.expiresAt.toSecsSinceEpoch()},
                                                             {"user", QJsonObject{{"id", folder(live)}}}})
                                       .toJson(QJsonDocument::Compact)),
                 [](auto) {});
    HttpBackendClient afterClient(BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), after);
    const auto revoked = await<Result<std::optional<Session>>>([&](auto done) { afterClient.restoreSession(done); });
    ASSERT_TRUE(std::holds_alternative<std::optional<Session>>(revoked));
    // No row was aged in the database this time: a revoked token is refused at once, without the
    // retry period a spent one gets.
    EXPECT_FALSE(std::get<std::optional<Session>>(revoked).has_value());
}
