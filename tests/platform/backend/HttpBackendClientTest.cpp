#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/BackendTransport.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/Drain.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vexlo;
using namespace vexlo::backend;
using vexlo::test::LoopbackHttpServer;
using vexlo::test::LoopbackRequest;
using vexlo::test::LoopbackResponse;

namespace {

const QString publicKey = QStringLiteral("public-anon-key");
const QDateTime start(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc());

QByteArray tokenAnswer(const QString& access, const QString& refresh, qint64 expiresAt,
                       const QString& user = QStringLiteral("6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d"))
{
    return QJsonDocument(QJsonObject{{"access_token", access},
                                     {"token_type", "bearer"},
                                     {"expires_in", 3600},
                                     {"expires_at", expiresAt},
                                     {"refresh_token", refresh},
                                     {"user", QJsonObject{{"id", user}, {"email", "walker@example.org"}}}})
        .toJson(QJsonDocument::Compact);
}

QString storedSessionText(const QString& access, const QString& refresh, qint64 expiresAt)
{
    return QString::fromUtf8(tokenAnswer(access, refresh, expiresAt));
}

template <typename T> struct Answer
{
    std::optional<T> value;
    int calls = 0;
};

class BackendClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(start);
        Clock::install(clock);
        secrets = std::make_shared<MemoryKeyring>();
        client = std::make_unique<HttpBackendClient>(BackendConfiguration::make(server.baseUrl(), publicKey), secrets);
    }
    void TearDown() override
    {
        client.reset();
        Clock::install(nullptr);
    }

    /// Stores a session that expires `secondsLeft` from now and restores it.
    void signInStored(qint64 secondsLeft, const QString& access = QStringLiteral("access-one"),
                      const QString& refresh = QStringLiteral("refresh-one"))
    {
        secrets->write(HttpBackendClient::sessionSecretKey(),
                       storedSessionText(access, refresh, start.toSecsSinceEpoch() + secondsLeft), [](auto) {});
        ASSERT_TRUE(vexlo::testing::drainMainThread());
        bool restored = false;
        client->restoreSession([&](Result<std::optional<Session>> result) {
            restored = true;
            ASSERT_TRUE(std::holds_alternative<std::optional<Session>>(result));
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return restored; }));
    }

    std::optional<BackendError> waitCompletion(const std::function<void(Completion)>& call)
    {
        bool answered = false;
        std::optional<BackendError> error;
        call([&](std::optional<BackendError> e) {
            answered = true;
            error = e;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return error;
    }

    LoopbackHttpServer server;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<MemoryKeyring> secrets;
    std::unique_ptr<HttpBackendClient> client;
};

} // namespace

TEST(BackendConfigurationTest, AcceptsOnlyHttpAndHttpsBaseAddresses)
{
    struct Case
    {
        const char* text;
        const char* expected; // empty: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:54321", "http://127.0.0.1:54321"},
        {"https://api.example.org/", "https://api.example.org"},
        {"https://api.example.org/base//", "https://api.example.org/base"},
        {"  http://localhost:8080  ", "http://localhost:8080"},
        {"ftp://example.org", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http://", ""},
        {"http://example.org/?key=1", ""},
        {"http://user:secret@example.org", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto url = BackendConfiguration::parseBaseUrl(QString::fromUtf8(c.text));
        if (*c.expected == 0)
            EXPECT_FALSE(url.has_value()) << c.text;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(BackendConfigurationTest, EnvironmentOverridesTheSettings)
{
    DefaultsSuite* settings = DefaultsSuite::named(QStringLiteral("backend-configuration-test"));
    ASSERT_NE(settings, nullptr);
    auto& suite = *settings;
    suite.setValue(QStringLiteral("backendURL"), QStringLiteral("http://settings.example:1"));
    suite.setValue(QStringLiteral("backendPublicKey"), QStringLiteral("settings-key"));
    auto configuration = BackendConfiguration::fromSettings(suite);
    EXPECT_EQ(configuration.baseUrl.toString(), QStringLiteral("http://settings.example:1"));
    EXPECT_EQ(configuration.publicKey, QStringLiteral("settings-key"));

    qputenv("VEXLO_BACKEND_URL", "https://env.example");
    qputenv("VEXLO_BACKEND_PUBLIC_KEY", "env-key");
    configuration = BackendConfiguration::fromSettings(suite);
    EXPECT_EQ(configuration.baseUrl.toString(), QStringLiteral("https://env.example"));
    EXPECT_EQ(configuration.publicKey, QStringLiteral("env-key"));

    qputenv("VEXLO_BACKEND_URL", "gopher://env.example");
    EXPECT_FALSE(BackendConfiguration::fromSettings(suite).isConfigured());
    qunsetenv("VEXLO_BACKEND_URL");
    qunsetenv("VEXLO_BACKEND_PUBLIC_KEY");
    suite.remove(QStringLiteral("backendURL"));
    suite.remove(QStringLiteral("backendPublicKey"));
    EXPECT_FALSE(BackendConfiguration::fromSettings(suite).isConfigured());
}

TEST_F(BackendClientTest, UnconfiguredClientAnswersNotConfiguredLaterAndSendsNothing)
{
    for (const auto& configuration :
         {BackendConfiguration::make(QString(), publicKey), BackendConfiguration::make(server.baseUrl(), QString())}) {
        HttpBackendClient unconfigured(configuration, secrets);
        std::vector<BackendError::Kind> kinds;
        auto complete = [&](std::optional<BackendError> error) {
            kinds.push_back(error ? error->kind : BackendError::Kind::cancelled);
        };
        unconfigured.select(QStringLiteral("profiles"), QStringLiteral("*"), {},
                            [&](Result<QJsonArray> r) { complete(std::get<BackendError>(r)); });
        unconfigured.rpc(QStringLiteral("delete_own_account"), {},
                         [&](Result<QJsonValue> r) { complete(std::get<BackendError>(r)); });
        unconfigured.insert(QStringLiteral("t"), QJsonObject{{"a", 1}}, complete);
        unconfigured.upload(QStringLiteral("avatars"), QStringLiteral("u/a.jpg"), "x", QStringLiteral("image/jpeg"),
                            true, complete);
        unconfigured.restoreSession([&](Result<std::optional<Session>> r) { complete(std::get<BackendError>(r)); });
        EXPECT_TRUE(kinds.empty()) << "answered inside the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return kinds.size() == 5; }));
        for (auto kind : kinds)
            EXPECT_EQ(kind, BackendError::Kind::notConfigured);
        EXPECT_FALSE(unconfigured.publicUrl(QStringLiteral("avatars"), QStringLiteral("u/a.jpg")).isValid());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(BackendClientTest, TableCallsSpeakTheRestConventions)
{
    server.setHandler([](const LoopbackRequest& request) -> std::optional<LoopbackResponse> {
        if (request.method == "GET")
            return LoopbackResponse{200, R"([{"id":"A","display_name":"Ann"}])"};
        if (request.method == "POST")
            return LoopbackResponse{201, {}};
        return LoopbackResponse{204, {}};
    });
    Answer<QJsonArray> rows;
    client->select(QStringLiteral("profiles"), QStringLiteral("id, display_name"),
                   {{QStringLiteral("id"), QStringLiteral("A&b=c#d+e")}}, [&](Result<QJsonArray> r) {
                       ++rows.calls;
                       if (auto* a = std::get_if<QJsonArray>(&r))
                           rows.value = *a;
                   });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.calls == 1; }));
    ASSERT_TRUE(rows.value.has_value());
    EXPECT_EQ(rows.value->at(0).toObject().value("display_name").toString(), QStringLiteral("Ann"));

    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->insert(QStringLiteral("feature_request"), QJsonObject{{"content", "More maps"}}, done);
    }));
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->upsert(QStringLiteral("daily_stats"), QJsonArray{QJsonObject{{"steps", 5}}},
                       QStringLiteral("user_id, date"), done);
    }));
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->update(QStringLiteral("profiles"), QJsonObject{{"country_code", QJsonValue::Null}},
                       {{QStringLiteral("id"), QStringLiteral("ABC")}}, done);
    }));
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->remove(
            QStringLiteral("group_members"),
            {{QStringLiteral("group_id"), QStringLiteral("G1")}, {QStringLiteral("user_id"), QStringLiteral("U1")}},
            done);
    }));

    const auto& sent = server.requests();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path(), QStringLiteral("/rest/v1/profiles"));
    EXPECT_EQ(sent[0].query(), QStringLiteral("select=id,display_name&id=eq.A%26b%3Dc%23d%2Be"));
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].path(), QStringLiteral("/rest/v1/feature_request"));
    EXPECT_EQ(QJsonDocument::fromJson(sent[1].body).object().value("content").toString(), QStringLiteral("More maps"));
    EXPECT_EQ(sent[1].header("content-type"), "application/json");
    EXPECT_EQ(sent[2].query(), QStringLiteral("on_conflict=user_id,date"));
    EXPECT_EQ(sent[2].header("prefer"), "resolution=merge-duplicates");
    EXPECT_TRUE(QJsonDocument::fromJson(sent[2].body).isArray());
    EXPECT_EQ(sent[3].method, "PATCH");
    EXPECT_EQ(sent[3].query(), QStringLiteral("id=eq.ABC"));
    EXPECT_TRUE(QJsonDocument::fromJson(sent[3].body).object().value("country_code").isNull());
    EXPECT_TRUE(QJsonDocument::fromJson(sent[3].body).object().contains("country_code"));
    EXPECT_EQ(sent[4].method, "DELETE");
    EXPECT_EQ(sent[4].query(), QStringLiteral("group_id=eq.G1&user_id=eq.U1"));
    for (const auto& request : sent) {
        EXPECT_EQ(request.header("apikey"), publicKey.toUtf8());
        EXPECT_EQ(request.header("authorization"), "Bearer " + publicKey.toUtf8()) << "signed out: the public key";
    }
}

TEST_F(BackendClientTest, NamesThatAreNoPlainIdentifiersAreRefusedBeforeSending)
{
    std::vector<std::function<void(Completion)>> calls = {
        [&](Completion d) {
            client->insert(QStringLiteral("profiles;drop table x"), QJsonObject{{"a", 1}}, d);
        },
        [&](Completion d) {
            client->insert(QStringLiteral("profiles"), QJsonArray{1, 2}, d);
        },
        [&](Completion d) {
            client->update(QStringLiteral("profiles"), QJsonObject{{"a", 1}},
                           {{QStringLiteral("id=eq.1&role"), QStringLiteral("x")}}, d);
        },
        [&](Completion d) {
            client->update(QStringLiteral("profiles"), QJsonObject{{"a", 1}}, {}, d);
        },
        [&](Completion d) { client->remove(QStringLiteral("profiles"), {}, d); },
        [&](Completion d) {
            client->upsert(QStringLiteral("t"), QJsonObject{{"a", 1}}, QStringLiteral("a)--"), d);
        },
        [&](Completion d) {
            client->upload(QStringLiteral("avatars"), QStringLiteral("../x.jpg"), "x", "image/jpeg", true, d);
        },
        [&](Completion d) {
            client->upload(QStringLiteral("avatars"), QStringLiteral("/abs.jpg"), "x", "image/jpeg", true, d);
        },
        [&](Completion d) {
            client->upload(QStringLiteral("avatars"), QStringLiteral("u\\x.jpg"), "x", "image/jpeg", true, d);
        },
        [&](Completion d) {
            client->upload(QStringLiteral("../avatars"), QStringLiteral("u/x.jpg"), "x", "image/jpeg", true, d);
        },
        [&](Completion d) { client->removeObjects(QStringLiteral("avatars"), {QStringLiteral("u/../../etc")}, d); },
        [&](Completion d) {
            client->rpc(QStringLiteral("auth.users"), {}, [d](Result<QJsonValue> r) { d(std::get<BackendError>(r)); });
        },
        [&](Completion d) {
            client->select(QStringLiteral("profiles"), QStringLiteral("*,password:auth.users(*)"), {},
                           [d](Result<QJsonArray> r) { d(std::get<BackendError>(r)); });
        },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto error = waitCompletion(calls[i]);
        ASSERT_TRUE(error.has_value()) << i;
        EXPECT_EQ(error->kind, BackendError::Kind::invalidRequest) << i;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(BackendClientTest, RemoteProcedureAnswersAreReadAsTheFunctionReturnedThem)
{
    struct Case
    {
        QByteArray body;
        QJsonValue expected;
        bool decodingError = false;
    };
    const std::vector<Case> cases = {
        {R"("5d7e9c1a-0000-4000-8000-000000000001")", QJsonValue("5d7e9c1a-0000-4000-8000-000000000001")},
        {"42", QJsonValue(42)},
        {"true", QJsonValue(true)},
        {"null", QJsonValue(QJsonValue::Null)},
        {"", QJsonValue(QJsonValue::Null)},
        {R"([{"rank":1}])", QJsonArray{QJsonObject{{"rank", 1}}}},
        {"<html>oops</html>", {}, true},
        {"1, 2", {}, true},
    };
    for (const auto& c : cases) {
        server.setHandler([&](const LoopbackRequest&) { return LoopbackResponse{200, c.body}; });
        Answer<Result<QJsonValue>> answer;
        client->rpc(QStringLiteral("get_trodboard"), QJsonObject{{"p_limit", 50}}, [&](Result<QJsonValue> r) {
            ++answer.calls;
            answer.value = r;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.calls == 1; }));
        if (c.decodingError) {
            ASSERT_TRUE(std::holds_alternative<BackendError>(*answer.value)) << c.body.constData();
            EXPECT_EQ(std::get<BackendError>(*answer.value).kind, BackendError::Kind::decoding);
        } else {
            ASSERT_TRUE(std::holds_alternative<QJsonValue>(*answer.value)) << c.body.constData();
            EXPECT_EQ(std::get<QJsonValue>(*answer.value), c.expected) << c.body.constData();
        }
    }
    const auto& last = server.requests().last();
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.path(), QStringLiteral("/rest/v1/rpc/get_trodboard"));
    EXPECT_EQ(QJsonDocument::fromJson(last.body).object().value("p_limit").toInt(), 50);
}

TEST_F(BackendClientTest, ErrorAnswersMapToKindsWithTheServersCodeAndNoSecret)
{
    struct Case
    {
        int status;
        QByteArray body;
        BackendError::Kind kind;
        const char* code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {401, R"({"code":"42501","message":"not_signed_in","error":"not_signed_in"})", BackendError::Kind::unauthorized,
         "42501", "not_signed_in"},
        {403, R"({"code":"42501","message":"new row violates row-level security policy","error":"forbidden"})",
         BackendError::Kind::forbidden, "42501", "new row violates row-level security policy"},
        {400, R"({"code":"42501","message":"refused"})", BackendError::Kind::forbidden, "42501", "refused"},
        {404, R"({"code":"P0002","message":"group_not_found"})", BackendError::Kind::notFound, "P0002",
         "group_not_found"},
        {409, R"({"code":"23505","message":"duplicate key"})", BackendError::Kind::conflict, "23505", "duplicate key"},
        {429, R"({"code":"P0429","message":"rate_limited"})", BackendError::Kind::rateLimited, "P0429", "rate_limited"},
        {413, R"({"code":"payload_too_large","message":"body over 1 MB"})", BackendError::Kind::invalidRequest,
         "payload_too_large", "body over 1 MB"},
        {400, R"({"code":"22023","message":"invalid_limit"})", BackendError::Kind::invalidRequest, "22023",
         "invalid_limit"},
        {500, "internal failure", BackendError::Kind::server, "", "internal failure"},
        {503, "", BackendError::Kind::server, "", ""},
        {401, R"({"message":"token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJlX2hlcmU was refused"})",
         BackendError::Kind::unauthorized, "", "token [token] was refused"},
        {400, R"({"message":"bad apikey public-anon-key"})", BackendError::Kind::invalidRequest, "",
         "bad apikey [redacted]"},
    };
    QStringList logLines;
    Log::setSinkForTesting([&](const QString& line) { logLines << line; });
    for (const auto& c : cases) {
        server.setHandler([&](const LoopbackRequest&) { return LoopbackResponse{c.status, c.body}; });
        const auto error = waitCompletion([&](Completion done) {
            client->update(QStringLiteral("profiles"), QJsonObject{{"a", 1}},
                           {{QStringLiteral("invite_code"), QStringLiteral("K7QZ")}}, done);
        });
        ASSERT_TRUE(error.has_value()) << c.status;
        EXPECT_EQ(error->kind, c.kind) << c.body.constData();
        EXPECT_EQ(error->httpStatus, c.status);
        EXPECT_EQ(error->code, QString::fromUtf8(c.code)) << c.body.constData();
        EXPECT_EQ(error->message, QString::fromUtf8(c.message)) << c.body.constData();
    }
    Log::flush();
    Log::setSinkForTesting({});
    EXPECT_EQ(logLines.size(), qsizetype(cases.size())) << "one line per failed call";
    for (const QString& line : logLines) {
        EXPECT_FALSE(line.contains(QStringLiteral("eyJhbGciOiJIUzI1NiJ9"))) << line.toStdString();
        EXPECT_FALSE(line.contains(publicKey)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("K7QZ"))) << "a filter value reached the log: " << line.toStdString();
    }
    // A select whose answer is no array is a decoding error, not an empty list.
    server.setHandler([](const LoopbackRequest&) { return LoopbackResponse{200, R"({"id":1})"}; });
    Answer<BackendError> decoding;
    client->select(QStringLiteral("profiles"), QStringLiteral("*"), {}, [&](Result<QJsonArray> r) {
        ++decoding.calls;
        if (auto* e = std::get_if<BackendError>(&r))
            decoding.value = *e;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return decoding.calls == 1; }));
    ASSERT_TRUE(decoding.value.has_value());
    EXPECT_EQ(decoding.value->kind, BackendError::Kind::decoding);
}

TEST_F(BackendClientTest, RefusedConnectionIsANetworkError)
{
    HttpBackendClient unreachable(BackendConfiguration::make(QStringLiteral("http://127.0.0.1:1"), publicKey), secrets);
    bool answered = false;
    std::optional<BackendError> error;
    unreachable.remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("secret-invite")}},
                       [&](std::optional<BackendError> e) {
                           answered = true;
                           error = e;
                       });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, BackendError::Kind::network);
    EXPECT_EQ(error->httpStatus, 0);
    EXPECT_FALSE(error->text().contains(QStringLiteral("secret-invite")));
}

TEST_F(BackendClientTest, ARequestTimesOutOnTheInstalledClock)
{
    client->setTimeout(std::chrono::seconds(20));
    server.setHandler([](const LoopbackRequest&) { return std::nullopt; });
    bool answered = false;
    std::optional<BackendError> error;
    client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("1")}},
                   [&](std::optional<BackendError> e) {
                       answered = true;
                       error = e;
                   });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }));
    clock->advance(std::chrono::seconds(19));
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    EXPECT_FALSE(answered) << "answered before its time-out";
    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, BackendError::Kind::network);
    EXPECT_EQ(error->message, QStringLiteral("the request timed out"));
}

TEST_F(BackendClientTest, AnswersAreDroppedOnceTheClientIsGone)
{
    server.setHandler([](const LoopbackRequest&) { return std::nullopt; });
    int answers = 0;
    client->select(QStringLiteral("profiles"), QStringLiteral("*"), {}, [&](Result<QJsonArray>) { ++answers; });
    client->rpc(QStringLiteral("f"), {}, [&](Result<QJsonValue>) { ++answers; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 2; }));
    client.reset();
    // The aborted connections reach the server: every answer the client could have given is past.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.abandonedCount() == 2; }));
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(answers, 0);
    // Nor do their time-outs fire later, on replies that are gone with the client.
    clock->advance(std::chrono::minutes(5));
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(answers, 0);
}

TEST_F(BackendClientTest, SignInSendsTheRawNonceAndKeepsTheTokensOnlyInTheSecretStore)
{
    const qint64 expiresAt = start.toSecsSinceEpoch() + 3600;
    server.setHandler([&](const LoopbackRequest&) {
        return LoopbackResponse{200, tokenAnswer("access-token-value", "refresh-token-value", expiresAt)};
    });
    QSignalSpy changed(client.get(), &BackendClient::sessionChanged);
    Answer<Session> session;
    client->signInWithIdToken(QStringLiteral("vexlo"), QStringLiteral("identity.token.value"),
                              QStringLiteral("raw-nonce-123"), [&](Result<Session> r) {
                                  ++session.calls;
                                  if (auto* s = std::get_if<Session>(&r))
                                      session.value = *s;
                              });
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.calls == 1; }));
    ASSERT_TRUE(session.value.has_value());
    EXPECT_EQ(session.value->accessToken, QStringLiteral("access-token-value"));
    EXPECT_EQ(session.value->userId, QUuid::fromString(QStringLiteral("6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d")));
    EXPECT_EQ(session.value->email, QStringLiteral("walker@example.org"));
    EXPECT_EQ(session.value->expiresAt.toSecsSinceEpoch(), expiresAt);
    EXPECT_EQ(client->currentSession(), session.value);
    EXPECT_EQ(changed.count(), 1);

    const auto& request = server.requests().at(0);
    EXPECT_EQ(request.path(), QStringLiteral("/auth/v1/token"));
    EXPECT_EQ(request.query(), QStringLiteral("grant_type=id_token"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.value("provider").toString(), QStringLiteral("vexlo"));
    EXPECT_EQ(body.value("id_token").toString(), QStringLiteral("identity.token.value"));
    EXPECT_EQ(body.value("nonce").toString(), QStringLiteral("raw-nonce-123"));

    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    const auto stored = secrets->stored(HttpBackendClient::sessionSecretKey());
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->contains(QStringLiteral("refresh-token-value")));
    // No token reaches a settings suite.
    for (const auto& value : DefaultsSuite::standard().persistentValues())
        EXPECT_FALSE(value.toString().contains(QStringLiteral("token-value")));

    // Signed in, calls carry the user's token.
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("1")}}, done);
    }));
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer access-token-value");
    EXPECT_EQ(server.requests().last().header("apikey"), publicKey.toUtf8());
}

TEST_F(BackendClientTest, OneRefreshServesEveryCallThatArrivesWhileItRuns)
{
    signInStored(600);
    clock->set(start.addSecs(570)); // inside the refresh margin
    const qint64 newExpiry = start.toSecsSinceEpoch() + 3600;
    server.setHandler([&](const LoopbackRequest& request) -> std::optional<LoopbackResponse> {
        if (request.path() == u"/auth/v1/token")
            return std::nullopt; // held until the test releases it
        return LoopbackResponse{204, {}};
    });
    QSignalSpy changed(client.get(), &BackendClient::sessionChanged);
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QString::number(i)}},
                       [&](std::optional<BackendError> error) {
                           EXPECT_FALSE(error.has_value());
                           ++answered;
                       });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }));
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    EXPECT_EQ(server.requests().size(), 1) << "one refresh, and no call before it";
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().at(0).body).object().value("refresh_token").toString(),
              QStringLiteral("refresh-one"));
    EXPECT_EQ(server.requests().at(0).query(), QStringLiteral("grant_type=refresh_token"));
    server.release(LoopbackResponse{200, tokenAnswer("access-two", "refresh-two", newExpiry)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 3; }));
    ASSERT_EQ(server.requests().size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(server.requests().at(i).header("authorization"), "Bearer access-two");
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_TRUE(secrets->stored(HttpBackendClient::sessionSecretKey())->contains(QStringLiteral("refresh-two")));

    // A fresh session is used as it is.
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("x")}}, done);
    }));
    EXPECT_EQ(server.requests().size(), 5);
}

TEST_F(BackendClientTest, ARefusedRefreshEndsTheSessionAndANetworkFailureKeepsIt)
{
    signInStored(600);
    clock->set(start.addSecs(610)); // expired
    server.setHandler([](const LoopbackRequest&) { return LoopbackResponse{503, {}}; });
    auto error = waitCompletion([&](Completion done) {
        client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("1")}}, done);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, BackendError::Kind::server);
    EXPECT_TRUE(client->currentSession().has_value()) << "an outage is no sign-out";

    QSignalSpy changed(client.get(), &BackendClient::sessionChanged);
    server.setHandler([](const LoopbackRequest&) {
        return LoopbackResponse{401, R"({"code":"refresh_token_spent","message":"Invalid Refresh Token"})"};
    });
    error = waitCompletion([&](Completion done) {
        client->remove(QStringLiteral("profiles"), {{QStringLiteral("id"), QStringLiteral("1")}}, done);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, BackendError::Kind::unauthorized);
    EXPECT_FALSE(client->currentSession().has_value());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_FALSE(secrets->stored(HttpBackendClient::sessionSecretKey()).has_value());
    // Only token requests went out: no call was sent with the stale token.
    for (const auto& request : server.requests())
        EXPECT_EQ(request.path(), QStringLiteral("/auth/v1/token"));
}

TEST_F(BackendClientTest, RestoringTheStoredSession)
{
    struct Case
    {
        const char* name;
        qint64 secondsLeft;
        std::optional<LoopbackResponse> refreshAnswer; // nullopt: no refresh expected
        bool failReads;
        bool expectError;
        bool expectSession;
        bool expectStored;
    };
    const qint64 later = start.toSecsSinceEpoch() + 3600;
    const std::vector<Case> cases = {
        {"fresh", 600, std::nullopt, false, false, true, true},
        {"expired, refreshed", -5, LoopbackResponse{200, tokenAnswer("access-new", "refresh-new", later)}, false, false,
         true, true},
        {"expired, server down", -5, LoopbackResponse{502, {}}, false, true, true, true},
        {"expired, refused", -5, LoopbackResponse{401, R"({"message":"spent"})"}, false, false, false, false},
        {"keyring locked", 600, std::nullopt, true, true, false, true},
    };
    for (const auto& c : cases) {
        secrets = std::make_shared<MemoryKeyring>();
        client = std::make_unique<HttpBackendClient>(BackendConfiguration::make(server.baseUrl(), publicKey), secrets);
        secrets->write(HttpBackendClient::sessionSecretKey(),
                       storedSessionText("access-old", "refresh-old", start.toSecsSinceEpoch() + c.secondsLeft),
                       [](auto) {});
        ASSERT_TRUE(vexlo::testing::drainMainThread());
        secrets->failReads = c.failReads;
        const int before = int(server.requests().size());
        server.setHandler([&](const LoopbackRequest&) { return c.refreshAnswer.value_or(LoopbackResponse{500, {}}); });
        Answer<Result<std::optional<Session>>> answer;
        client->restoreSession([&](Result<std::optional<Session>> r) {
            ++answer.calls;
            answer.value = r;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.calls == 1; })) << c.name;
        EXPECT_EQ(server.requests().size() - before, c.refreshAnswer ? 1 : 0) << c.name;
        EXPECT_EQ(std::holds_alternative<BackendError>(*answer.value), c.expectError) << c.name;
        if (!c.expectError) {
            EXPECT_EQ(std::get<std::optional<Session>>(*answer.value).has_value(), c.expectSession) << c.name;
        }
        EXPECT_EQ(client->currentSession().has_value(), c.expectSession) << c.name;
        ASSERT_TRUE(vexlo::testing::drainMainThread(2));
        EXPECT_EQ(secrets->stored(HttpBackendClient::sessionSecretKey()).has_value(), c.expectStored) << c.name;
    }
}

TEST_F(BackendClientTest, SignOutRemovesTheStoredTokensEvenWhenTheServerIsUnreachable)
{
    signInStored(600);
    server.setHandler([](const LoopbackRequest&) { return LoopbackResponse{204, {}}; });
    EXPECT_FALSE(waitCompletion([&](Completion done) { client->signOut(done); }));
    EXPECT_EQ(server.requests().last().path(), QStringLiteral("/auth/v1/logout"));
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer access-one");
    EXPECT_FALSE(client->currentSession().has_value());
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_FALSE(secrets->stored(HttpBackendClient::sessionSecretKey()).has_value());

    secrets = std::make_shared<MemoryKeyring>();
    client = std::make_unique<HttpBackendClient>(
        BackendConfiguration::make(QStringLiteral("http://127.0.0.1:1"), publicKey), secrets);
    signInStored(600);
    QSignalSpy changed(client.get(), &BackendClient::sessionChanged);
    const auto error = waitCompletion([&](Completion done) { client->signOut(done); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, BackendError::Kind::network);
    EXPECT_FALSE(client->currentSession().has_value());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_FALSE(secrets->stored(HttpBackendClient::sessionSecretKey()).has_value());
}

TEST_F(BackendClientTest, StorageUploadsRemovesAndPublicAddresses)
{
    server.setHandler([](const LoopbackRequest& request) {
        if (request.method == "DELETE")
            return LoopbackResponse{200, R"([{"name":"u/a.jpg"}])"};
        return LoopbackResponse{200, R"({"Key":"avatars/u/a b.jpg"})"};
    });
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->upload(QStringLiteral("avatars"), QStringLiteral("6f1c/avatar 1.jpg"), QByteArray("\xff\xd8jpeg"),
                       QStringLiteral("image/jpeg"), true, done);
    }));
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->upload(QStringLiteral("avatars"), QStringLiteral("6f1c/b.png"), "png", QStringLiteral("image/png"),
                       false, done);
    }));
    EXPECT_FALSE(waitCompletion([&](Completion done) {
        client->removeObjects(QStringLiteral("avatars"), {QStringLiteral("6f1c/avatar 1.jpg")}, done);
    }));
    const auto& sent = server.requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path(), QStringLiteral("/storage/v1/object/avatars/6f1c/avatar%201.jpg"));
    EXPECT_EQ(sent[0].header("content-type"), "image/jpeg");
    EXPECT_EQ(sent[0].header("x-upsert"), "true");
    EXPECT_EQ(sent[0].body, QByteArray("\xff\xd8jpeg"));
    EXPECT_FALSE(sent[1].headers.contains("x-upsert"));
    EXPECT_EQ(sent[2].method, "DELETE");
    EXPECT_EQ(sent[2].path(), QStringLiteral("/storage/v1/object/avatars"));
    EXPECT_EQ(QJsonDocument::fromJson(sent[2].body).object().value("prefixes").toArray(),
              QJsonArray{QStringLiteral("6f1c/avatar 1.jpg")});

    EXPECT_EQ(
        client->publicUrl(QStringLiteral("avatars"), QStringLiteral("6f1c/avatar 1.jpg")).toString(QUrl::FullyEncoded),
        server.baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/6f1c/avatar%201.jpg"));
}
