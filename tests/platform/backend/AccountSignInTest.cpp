/*
 * Runs account sign-in inside one test process: the controller uses an identity service, which
 * talks HTTP over loopback to a small scripted endpoint, and the outcome comes back through the
 * callback given to performRequest. The fixture joins these layers around one in-memory keyring
 * and one account list in a temporary directory, so a test can prepare or inspect the client's
 * side and the server's side. Answers need the event loop, so a test opens a request, acts on the
 * controller or on the QML sheet, then waits until the callback has filled an optional. A failed
 * attempt leaves the request open; success, cancel or a newer request ends it. The first few tests
 * need no server and check nonces, entered text and the list file directly.
 */
#include "platform/backend/BackendTransport.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/backend/signin/AccountSignInController.h"
#include "platform/core/Clock.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/QmlHarness.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically linked QML plugin has to be referenced by the executable, otherwise the `import
// Vexlo.Backend` in loadSheet finds no module.
Q_IMPORT_QML_PLUGIN(Vexlo_BackendPlugin)

using namespace vexlo;
using namespace vexlo::backend;
using vexlo::test::LoopbackHttpServer;
using vexlo::test::LoopbackRequest;
using vexlo::test::LoopbackResponse;

namespace {

// Both ids are well-formed UUIDs because the account list drops entries whose id is not one. Their
// first four characters differ, so the secrets derived from them differ too: secret-of-0b7c and
// secret-of-5e2d.
const QString annId = QStringLiteral("0b7c4c52-8a0e-4d8c-9d6e-2f1f0c7a9e11");
const QString benId = QStringLiteral("5e2d1f33-7c4b-4a5a-8e9d-1b2c3d4e5f60");

/// The identity endpoint as the gateway serves it: accounts with secrets, tokens that carry the nonce.
struct IdentityEndpoint
{
    // Holds what the server accepts at this moment. Tests also write to it directly, to add an
    // account made earlier or to change a secret so that the next token request is refused.
    QMap<QString, QString> secrets; // account id → secret
    // Any value but 200 makes token requests fail with that status, while account creation still
    // succeeds. That is how a test gets an account that exists but could not sign in.
    int tokenStatus = 200;

    // Routes by path alone and ignores the HTTP method. Each branch returns a response, so an
    // unexpected path shows up as a 404 instead of a request left hanging.
    std::optional<LoopbackResponse> answer(const LoopbackRequest& request)
    {
        // A body that is not a JSON object becomes an empty object, so the lookups below yield
        // empty strings.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (request.path() == u"/identity/v1/accounts") {
            // The id depends on whether the map is empty: the first account gets annId and later
            // ones get benId. A third creation would receive benId again, so a test can tell at
            // most two created accounts apart.
            const QString id = secrets.isEmpty() ? annId : benId;
            // Stored before the reply is built, because the reply reads the secret back out of the
            // map.
            secrets.insert(id, QStringLiteral("secret-of-") + id.left(4));
            return LoopbackResponse{201, QJsonDocument(QJsonObject{{"account_id", id}, {"account_secret", secrets[id]}})
                                             .toJson(QJsonDocument::Compact)};
        }
        if (request.path() == u"/identity/v1/token") {
            // Checked ahead of the credentials, so the forced status wins even when they are
            // right. The body is the same as for a wrong secret, so a client can tell the two
            // cases apart only by the status.
            if (tokenStatus != 200)
                return LoopbackResponse{tokenStatus, R"({"code":"invalid_grant","message":"wrong secret"})"};
            // An id missing from the map compares as an empty string, so a non-empty secret sent
            // for it is refused like a wrong one.
            const QString id = body.value("account_id").toString();
            if (secrets.value(id) != body.value("account_secret").toString())
                return LoopbackResponse{401, R"({"code":"invalid_grant","message":"wrong secret"})"};
            // The token is plain text instead of a signed one, so a test can check both the
            // account and the nonce by comparing strings. The nonce is copied exactly as received.
            return LoopbackResponse{200, QJsonDocument(QJsonObject{{"id_token", "token-for-" + id + "-nonce-" +
                                                                                    body.value("nonce").toString()}})
                                             .toJson(QJsonDocument::Compact)};
        }
        return LoopbackResponse{404, {}};
    }
};

// Each test gets its own server, keyring, list and controller. Fields are destroyed in reverse
// order of declaration: the controller goes before the identity service it was built on, that
// before the transport, and the endpoint and server go after all three. Keep this order when
// adding a field.
class AccountSignInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures the fixture, not a copy of the endpoint, so a change to tokenStatus
        // or secrets in the middle of a test applies from the next request on.
        server.setHandler([this](const LoopbackRequest& r) { return endpoint.answer(r); });
        transport = std::make_unique<BackendTransport>(BackendConfiguration::make(server.baseUrl(), "anon-key"));
        // The fixture and the identity service hold the same keyring object, so a test can seed a
        // secret before a request and read what was stored after it.
        secrets = std::make_shared<MemoryKeyring>();
        // The backend subdirectory does not exist in a fresh temporary directory; the first
        // remembered account has to create it.
        identity = std::make_unique<IdentityService>(*transport, secrets,
                                                     IdentityAccountList(dir.path() + "/backend/accounts.json"));
        controller = std::make_unique<AccountSignInController>(*identity, QStringLiteral("Vexlo"));
    }

    // The request carries the SHA-256 hash and not the raw nonce, so expected tokens are built
    // with Nonce::sha256Hex as well. The default is the same at each call; a test that must tell
    // two requests apart passes another text.
    AccountAuthorizationRequest request(const QString& rawNonce = QStringLiteral("raw-nonce"))
    {
        return {{AccountScope::fullName, AccountScope::email}, Nonce::sha256Hex(rawNonce)};
    }

    /// An account made on this computer earlier: remembered by name, its secret known to the server and kept in
    /// the keyring.
    void rememberAccount(const QString& id, const QString& name, const QDateTime& lastUsed)
    {
        identity->accounts().remember({id, name, lastUsed});
        const QString secret = QStringLiteral("secret-of-") + id.left(4);
        // The endpoint and the keyring must receive the same string. Without the keyring's copy
        // the account would not be offered; without the endpoint's copy its token request would be
        // refused.
        endpoint.secrets.insert(id, secret);
        secrets->write(IdentityAccountList::secretKey(id), secret, [](auto) {});
    }

    /// The sheet over a plain host, as the root view shows it while the controller asks.
    bool loadSheet(vexlo::test::QmlHarness& harness)
    {
        // The host declares the controller as a required property, so it has to be passed while
        // the source loads. The fixture keeps ownership of the pointer, and the harness, a local
        // of the test, is gone before the controller.
        return harness.loadSource(R"(
import QtQuick
import Vexlo.Backend
Rectangle {
    id: host
    required property AccountSignInController controller
    color: "#8aa"
    AccountSignInSheet { controller: host.controller }
}
)",
                                  {{"controller", QVariant::fromValue(controller.get())}});
    }

    // The directory is deleted together with the fixture, so no remembered account carries over
    // into the next test.
    QTemporaryDir dir;
    LoopbackHttpServer server;
    IdentityEndpoint endpoint;
    std::unique_ptr<BackendTransport> transport;
    std::shared_ptr<MemoryKeyring> secrets;
    std::unique_ptr<IdentityService> identity;
    std::unique_ptr<AccountSignInController> controller;
};

} // namespace

TEST(NonceTest, RandomNoncesDifferAndHashAsLowerCaseHex)
{
    const QString a = Nonce::random();
    EXPECT_NE(a, Nonce::random());
    // 32 bytes are 256 bits; at 6 bits a character that takes 42.67, rounded up to 43. Padding
    // would make it 44.
    EXPECT_EQ(a.size(), 43); // 32 bytes, base64url without padding
    EXPECT_EQ(Nonce::sha256Hex(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// An accepted name comes back trimmed, so callers have to use the returned text and not their
// input; nullopt means refused.
TEST(IdentityAccountListTest, DisplayNamesAreCheckedWhereTheyEnter)
{
    // The length cases sit on both sides of the limit: 50 pass, 51 do not. Each flag takes four
    // UTF-16 units, so the accepted flag row has a QString size of 200, and a check on size()
    // would refuse it. The last two rows hold a line break and a right-to-left override inside the
    // name, where trimming does not reach them.
    const struct
    {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("  Ann Lee "), QStringLiteral("Ann Lee")},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QString(50, u'x'), QString(50, u'x')},
        {QString(51, u'x'), std::nullopt},
        // 50 flags are 100 code points but 50 characters as the user counts them.
        {QString::fromUtf8("🇩🇪").repeated(50), QString::fromUtf8("🇩🇪").repeated(50)},
        {QStringLiteral("Ann\nLee"), std::nullopt},
        {QStringLiteral("Ann\u202eLee"), std::nullopt},
    };
    // EXPECT goes on after a mismatch, and the streamed input tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(IdentityAccountList::validatedDisplayName(c.text), c.expected) << c.text.toStdString();
}

// Blank text is refused at this level. That an address may be left out is decided in the
// controller, whose isValidEmail accepts blank text.
TEST(IdentityAccountListTest, EmailAddressesAreCheckedWhereTheyEnter)
{
    // An address needs exactly one @, text before it, and a domain with a dot that has text on
    // both sides. The limit counts the whole address: @example.org has 12 characters, so 308 + 12
    // = 320 passes and 309 + 12 = 321 is refused.
    const struct
    {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral(" ann@example.org "), QStringLiteral("ann@example.org")},
        {QStringLiteral("ann.lee+walks@mail.example.co.uk"), QStringLiteral("ann.lee+walks@mail.example.co.uk")},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("ann"), std::nullopt},
        {QStringLiteral("@example.org"), std::nullopt},
        {QStringLiteral("ann@"), std::nullopt},
        {QStringLiteral("ann@example"), std::nullopt},
        {QStringLiteral("ann@.org"), std::nullopt},
        {QStringLiteral("ann@example."), std::nullopt},
        {QStringLiteral("ann@b@example.org"), std::nullopt},
        {QStringLiteral("ann lee@example.org"), std::nullopt},
        {QStringLiteral("ann@exa\nmple.org"), std::nullopt},
        {QStringLiteral("ann\u202e@example.org"), std::nullopt},
        {QString(308, u'a') + QStringLiteral("@example.org"), QString(308, u'a') + QStringLiteral("@example.org")},
        {QString(309, u'a') + QStringLiteral("@example.org"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdentityAccountList::validatedEmail(c.text), c.expected) << c.text.toStdString();
}

TEST(IdentityAccountListTest, RemembersAccountsMostRecentFirstInAUserOnlyFile)
{
    QTemporaryDir dir;
    IdentityAccountList list(dir.path() + "/backend/accounts.json");
    // Fixed times make the order independent of the real clock. After the three calls Ann stands
    // at t + 120 seconds and Ben at t + 60.
    const QDateTime t(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc());
    ASSERT_TRUE(list.remember({annId, QStringLiteral("Ann"), t}));
    ASSERT_TRUE(list.remember({benId, QStringLiteral("Ben"), t.addSecs(60)}));
    // The same id again must update Ann's entry and move it to the front. Appending would give
    // three entries, and keeping her old time would leave Ben first.
    ASSERT_TRUE(list.remember({annId, QStringLiteral("Ann"), t.addSecs(120)}));
    const auto accounts = list.load();
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[0].displayName, QStringLiteral("Ann"));
    EXPECT_EQ(accounts[1].displayName, QStringLiteral("Ben"));
    const auto filePermissions = QFileInfo(list.path()).permissions();
    EXPECT_TRUE(filePermissions & QFileDevice::ReadOwner);
    // The mask is non-zero as soon as one listed bit is set, so this single check covers each kind
    // of access by group and others as well as the owner's execute bit.
    EXPECT_FALSE(filePermissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther | QFileDevice::ExeOwner));
    // The owner's execute bit is left out of this check because a directory needs it to be
    // entered.
    const auto dirPermissions = QFileInfo(dir.path() + "/backend").permissions();
    EXPECT_FALSE(dirPermissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));

    // A damaged entry is skipped; the others are kept.
    QFile file(list.path());
    // Opening for writing only truncates the file, so the entries saved above are gone and just
    // the two written here remain.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"account_id":"not-a-uuid","display_name":"X"},{"account_id":")" + benId.toUtf8() +
               R"(","display_name":"Ben","last_used_at":5}])");
    // Closing flushes the buffered bytes; load opens the file by itself and could otherwise read
    // it incomplete.
    file.close();
    ASSERT_EQ(list.load().size(), 1);
    EXPECT_EQ(list.load()[0].accountId, benId);
}

TEST_F(AccountSignInTest, ANewAccountSignsInWithATokenForTheRequestsNonce)
{
    std::optional<AccountAuthorizationResult> result;
    // The signal fires for opening and for closing, which makes two by the end of the test.
    QSignalSpy presented(controller.get(), &AccountSignInController::presentedChanged);
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });
    // The sheet counts as presented as soon as performRequest returns, before any event has been
    // processed.
    EXPECT_TRUE(controller->isPresented());
    EXPECT_FALSE(controller->hasAccounts());
    controller->createAccount(QStringLiteral("  Ann Lee  "));
    EXPECT_TRUE(controller->isWorking());
    // The wait keeps the event loop running, without which the client's network replies would not
    // be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    // An assertion and not an expectation, because std::get throws when the variant holds the
    // error instead.
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*result));
    const auto& credential = std::get<AccountCredential>(*result);
    EXPECT_EQ(credential.user, annId);
    // The token ends in the hash of raw-nonce, which shows that the request's hash reached the
    // server unchanged.
    EXPECT_EQ(credential.identityToken,
              "token-for-" + annId.toUtf8() + "-nonce-" + Nonce::sha256Hex("raw-nonce").toUtf8());
    ASSERT_TRUE(credential.fullName.has_value());
    // The trimmed display name is handed over whole as the given name; it is not split into Ann
    // and Lee.
    EXPECT_EQ(credential.fullName->givenName, QStringLiteral("Ann Lee"));
    EXPECT_FALSE(controller->isPresented());
    EXPECT_FALSE(controller->isWorking());
    EXPECT_EQ(presented.count(), 2);

    const auto& sent = server.requests();
    // One request creates the account and one fetches its token, in that order; the indexes below
    // rely on it.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(sent[0].body).object().value("display_name").toString(),
              QStringLiteral("Ann Lee"));
    EXPECT_EQ(sent[0].header("apikey"), "anon-key");
    EXPECT_EQ(QJsonDocument::fromJson(sent[1].body).object().value("nonce").toString(), Nonce::sha256Hex("raw-nonce"));
    // The secret lives in the secret store, the name in the list file, and the file holds no secret.
    EXPECT_EQ(secrets->stored(IdentityAccountList::secretKey(annId)), endpoint.secrets.value(annId));
    // The raw bytes are read instead of calling load, which would not reveal an extra field in the
    // file.
    QFile file(identity->accounts().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Ann Lee"));
    EXPECT_FALSE(text.contains(endpoint.secrets.value(annId).toUtf8()));
}

TEST_F(AccountSignInTest, ANewAccountsEmailAddressGoesToTheServerAndBackInTheCredential)
{
    std::optional<AccountAuthorizationResult> result;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });
    // An address that has been started must be complete, while blank text passes because it means
    // that none is given.
    EXPECT_FALSE(controller->isValidEmail(QStringLiteral("ann@")));
    EXPECT_TRUE(controller->isValidEmail(QStringLiteral("  "))) << "the address is optional";
    controller->createAccount(QStringLiteral("Ann Lee"), QStringLiteral("ann@"));
    EXPECT_FALSE(controller->isWorking());
    EXPECT_EQ(controller->errorText(),
              QStringLiteral("Enter an email address such as name@example.com, or leave it empty."));
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing is sent for an address that is none";

    // The refusal above left the request open, so a corrected second attempt can still answer the
    // same callback.
    controller->createAccount(QStringLiteral("Ann Lee"), QStringLiteral(" ann@example.org "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*result));
    // The endpoint's reply holds only an id and a secret, so the address in the credential is the
    // one entered here, trimmed.
    EXPECT_EQ(std::get<AccountCredential>(*result).email, QStringLiteral("ann@example.org"));
    const QJsonObject sent = QJsonDocument::fromJson(server.requests().at(0).body).object();
    EXPECT_EQ(sent.value("email").toString(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(sent.value("display_name").toString(), QStringLiteral("Ann Lee"));
    // The list file keeps names only.
    QFile file(identity->accounts().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("ann@example.org"));

    // A blank field sends no address at all.
    std::optional<AccountAuthorizationResult> second;
    // The first request has been answered, so another account needs a new one.
    controller->performRequest(request(QStringLiteral("other-nonce")),
                               [&](AccountAuthorizationResult r) { second = r; });
    controller->createAccount(QStringLiteral("Ben"), QStringLiteral("   "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*second));
    EXPECT_FALSE(std::get<AccountCredential>(*second).email.has_value());
    // Requests 0 and 1 were Ann's creation and token, so index 2 is Ben's creation. The key must
    // be absent, not present with an empty value.
    EXPECT_FALSE(QJsonDocument::fromJson(server.requests().at(2).body).object().contains("email"));
}

TEST_F(AccountSignInTest, ARememberedAccountContinuesWithoutHandingItsNameAgain)
{
    std::optional<AccountAuthorizationResult> first;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { first = r; });
    controller->createAccount(QStringLiteral("Ann"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }));

    std::optional<AccountAuthorizationResult> second;
    controller->performRequest(request(QStringLiteral("other-nonce")),
                               [&](AccountAuthorizationResult r) { second = r; });
    // An account is offered only if the keyring does not report its secret as missing, so the list
    // may fill after performRequest has returned. Row 0 must not be read before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->hasAccounts(); }));
    // From here on the tester watches the model, and in fatal mode it aborts the run at the first
    // breach of the item model rules.
    QAbstractItemModelTester tester(controller->accounts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex row = controller->accounts()->index(0, 0);
    EXPECT_EQ(row.data(IdentityAccountListModel::ContinueTextRole).toString(), QStringLiteral("Continue as Ann"));
    controller->continueAs(row.data(IdentityAccountListModel::AccountIdRole).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*second));
    const auto& credential = std::get<AccountCredential>(*second);
    // The name comes only with the credential that follows the account's creation, so whoever
    // receives that one has to keep it.
    EXPECT_FALSE(credential.fullName.has_value());
    // The ending is the second request's nonce, so the token was fetched anew and not kept from
    // the first sign-in.
    EXPECT_TRUE(credential.identityToken.endsWith(Nonce::sha256Hex("other-nonce").toUtf8()));
}

TEST_F(AccountSignInTest, CancelAndAReplacedRequestAnswerCanceledOnce)
{
    int firstAnswers = 0;
    std::optional<AccountAuthorizationResult> first;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) {
        // Counted as well as stored, because a second answer would just overwrite the first
        // without a trace.
        ++firstAnswers;
        first = r;
    });
    std::optional<AccountAuthorizationResult> second;
    // Asking again while a request is open replaces it: the earlier callback gets canceled, and
    // the sheet stays up for the new one.
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { second = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountAuthorizationError>(*first));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*first).code, AccountAuthorizationError::canceled);
    EXPECT_TRUE(controller->isPresented()) << "the second request still waits";
    EXPECT_FALSE(second.has_value());

    // Cancel only schedules the answer. The callback runs once the event loop turns, so code
    // directly after the call sees no result yet.
    controller->cancel();
    EXPECT_FALSE(second.has_value()) << "answered inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*second).code, AccountAuthorizationError::canceled);
    EXPECT_FALSE(controller->isPresented());
    controller->cancel(); // nothing waits: nothing answers
    EXPECT_EQ(firstAnswers, 1);
}

TEST_F(AccountSignInTest, FailuresStayOnTheSheetWithAClearText)
{
    std::optional<AccountAuthorizationResult> result;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });
    // 60 characters exceed the limit of 50, so the name is refused locally and no request goes
    // out.
    controller->createAccount(QString(60, u'x'));
    EXPECT_EQ(controller->errorText(), QStringLiteral("Enter a name of up to 50 characters."));
    EXPECT_TRUE(server.requests().isEmpty());

    // Only the token step fails. The account itself is created and its secret stored, which the
    // continueAs further down depends on.
    endpoint.tokenStatus = 429;
    controller->createAccount(QStringLiteral("Ann"));
    // The test waits for the work to end and not for a result, since a failed attempt does not run
    // the callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isWorking(); }));
    EXPECT_EQ(controller->errorText(), QStringLiteral("Too many attempts. Wait a moment and try again."));
    EXPECT_TRUE(controller->isPresented());
    EXPECT_FALSE(result.has_value());

    // The account was made; its secret is refused now.
    endpoint.tokenStatus = 200;
    // The keyring still holds secret-of-0b7c, so the two sides no longer match and the endpoint
    // answers 401.
    endpoint.secrets[annId] = QStringLiteral("changed");
    controller->continueAs(annId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isWorking(); }));
    EXPECT_EQ(controller->errorText(),
              QStringLiteral("This account can no longer sign in on this computer. Create a new account."));
    EXPECT_FALSE(result.has_value());

    // These kinds go straight through the static mapping, so none of them needs a request of its
    // own.
    const struct
    {
        BackendError::Kind kind;
        const char* text;
    } texts[] = {
        {BackendError::Kind::notConfigured, "Sign-in is not set up. Set the server's address and key in the settings."},
        {BackendError::Kind::network, "The sign-in service cannot be reached. Check your connection and try again."},
        {BackendError::Kind::server, "Sign-in failed. Please try again."},
    };
    for (const auto& t : texts)
        EXPECT_EQ(AccountSignInController::errorTextFor(BackendError{t.kind, 0, {}, {}}), QString::fromUtf8(t.text));

    // The request opened at the start has outlived three failed attempts and is answered only now.
    controller->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*result).code, AccountAuthorizationError::canceled);
}

TEST_F(AccountSignInTest, TheSheetShowsTheAccountsAndSignsInFromARow)
{
    const QDateTime t(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc());
    // Ben is known to the list and the keyring but not to the endpoint. That is enough to show his
    // row, and the test signs in only with Ann's.
    identity->accounts().remember({benId, QStringLiteral("Ben Okafor"), t});
    // Ann was used 60 seconds after Ben, so she takes row 0 although she is remembered second.
    rememberAccount(annId, QStringLiteral("Ann Lee"), t.addSecs(60));
    secrets->write(IdentityAccountList::secretKey(benId), QStringLiteral("ben-secret"), [](auto) {});

    std::optional<AccountAuthorizationResult> result;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });

    vexlo::test::QmlHarness harness;
    ASSERT_TRUE(loadSheet(harness));
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("signInSheet")));
    EXPECT_EQ(harness.text(QStringLiteral("signInTitle")), QStringLiteral("Sign in to Vexlo"));
    EXPECT_EQ(controller->subtitle(),
              QStringLiteral("Use an account on this computer. Vexlo receives your name for your "
                             "profile and the leaderboard, and your email address if you give "
                             "one."));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("signInAccount_0")), QStringLiteral("Continue as Ann Lee"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("signInAccount_1")), QStringLiteral("Continue as Ben Okafor"));
    EXPECT_FALSE(harness.item(QStringLiteral("signInCreate"))->isEnabled()) << "no name typed";
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AccountSignInSheet"), 100));

    harness.find(QStringLiteral("signInName"))->setProperty("text", QStringLiteral("Cleo"));
    harness.settle();
    EXPECT_TRUE(harness.item(QStringLiteral("signInCreate"))->isEnabled());
    EXPECT_EQ(harness.accessibleName(QStringLiteral("signInEmail")), QStringLiteral("Email (optional)"));
    // The name alone is enough to enable the button, yet an unfinished address disables it again.
    harness.find(QStringLiteral("signInEmail"))->setProperty("text", QStringLiteral("cleo@"));
    harness.settle();
    EXPECT_FALSE(harness.item(QStringLiteral("signInCreate"))->isEnabled()) << "an address that is none";
    harness.find(QStringLiteral("signInEmail"))->setProperty("text", QStringLiteral("cleo@example.org"));
    harness.settle();
    EXPECT_TRUE(harness.item(QStringLiteral("signInCreate"))->isEnabled());

    endpoint.tokenStatus = 503;
    // The failed tap must leave the sheet up with its error, because the same row is tapped again
    // below.
    ASSERT_TRUE(harness.tap(QStringLiteral("signInAccount_0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isWorking(); }));
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("signInError")));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AccountSignInSheet-error"), 100));

    endpoint.tokenStatus = 200;
    // The endpoint has recovered, and the second tap answers the request that the first one left
    // open.
    ASSERT_TRUE(harness.tap(QStringLiteral("signInAccount_0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*result));
    EXPECT_EQ(std::get<AccountCredential>(*result).user, annId);
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("signInSheet")));

    // The loaded sheet is used again: it was hidden after the sign-in, and a new request brings it
    // back.
    std::optional<AccountAuthorizationResult> cancelled;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { cancelled = r; });
    harness.settle();
    ASSERT_TRUE(harness.tap(QStringLiteral("signInCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*cancelled).code, AccountAuthorizationError::canceled);

    std::optional<AccountAuthorizationResult> escaped;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { escaped = r; });
    harness.settle();
    // The key goes to the window and not to a chosen item, so Escape has to work without the test
    // focusing anything first.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaped.has_value(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*escaped).code, AccountAuthorizationError::canceled);
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("signInSheet")));
}

TEST_F(AccountSignInTest, AnAccountWhoseSecretIsGoneIsNotOffered)
{
    const QDateTime t(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc());
    // Ben's account was made in a run without a keyring, which kept its secret only while it ran.
    identity->accounts().remember({benId, QStringLiteral("Ben Okafor"), t.addSecs(120)});
    // Collects the texts row by row, so one comparison checks both which accounts are offered and
    // their order.
    const auto offered = [&] {
        QStringList texts;
        for (int row = 0; row < controller->accounts()->rowCount(); ++row)
            texts << controller->accounts()->index(row).data(IdentityAccountListModel::ContinueTextRole).toString();
        return texts;
    };
    // Each call replaces the request before it, whose empty callback ignores the cancellation. The
    // wait is a fixed time because the first round expects nothing to change, which leaves no
    // condition to wait for.
    const auto ask = [&] {
        controller->performRequest(request(), [](AccountAuthorizationResult) {});
        QTest::qWait(50);
    };
    QSignalSpy changed(controller.get(), &AccountSignInController::accountsChanged);
    ask();
    EXPECT_EQ(offered(), QStringList()) << "only a new account is offered";
    EXPECT_FALSE(controller->hasAccounts());

    // Ann was used 120 seconds before Ben but is the only one with a stored secret, so being
    // offered alone shows that the secret decides and not the time.
    identity->accounts().remember({annId, QStringLiteral("Ann Lee"), t});
    secrets->write(IdentityAccountList::secretKey(annId), QStringLiteral("ann-secret"), [](auto) {});
    ask();
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Continue as Ann Lee")});
    EXPECT_TRUE(controller->hasAccounts());
    // The first round went from empty to empty and must not signal; only Ann's arrival counts.
    EXPECT_EQ(changed.count(), 1);

    // A keyring that cannot be read now cannot tell a secret is gone: every account stays, to be tried.
    secrets->failReads = true;
    ask();
    // Ben comes first again because he was used last. The outer parentheses stop the macro from
    // splitting the braced list at its comma.
    EXPECT_EQ(offered(),
              (QStringList{QStringLiteral("Continue as Ben Okafor"), QStringLiteral("Continue as Ann Lee")}));
    controller->cancel();
}

TEST_F(AccountSignInTest, AFirstSignInOffersANewAccountOnly)
{
    std::optional<AccountAuthorizationResult> result;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });
    vexlo::test::QmlHarness harness;
    ASSERT_TRUE(loadSheet(harness));
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("signInAccounts")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("signInName")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("signInCreate")), QStringLiteral("Create Account and Continue"));
    // The account list is empty here, so the name and address fields are the only way through the
    // sheet.
    harness.find(QStringLiteral("signInName"))->setProperty("text", QStringLiteral("Ann Lee"));
    harness.find(QStringLiteral("signInEmail"))->setProperty("text", QStringLiteral("ann@example.org"));
    harness.settle();
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AccountSignInSheet-first"), 100));
    ASSERT_TRUE(harness.tap(QStringLiteral("signInCreate")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*result));
    EXPECT_EQ(std::get<AccountCredential>(*result).fullName->givenName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(std::get<AccountCredential>(*result).email, QStringLiteral("ann@example.org"));
    harness.settle();
}

TEST_F(AccountSignInTest, TheKeyboardWalksTheSheetAndPressesWhatItRings)
{
    const QDateTime t(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc());
    // The account has to be known to the endpoint too, because pressing Return below performs a
    // real token request.
    rememberAccount(annId, QStringLiteral("Ann Lee"), t);
    std::optional<AccountAuthorizationResult> result;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { result = r; });
    vexlo::test::QmlHarness harness;
    ASSERT_TRUE(loadSheet(harness));
    harness.settle();
    // Without a name the create button is disabled, and Tab skips disabled items, so the walk
    // would not reach it.
    harness.find(QStringLiteral("signInName"))->setProperty("text", QStringLiteral("Cleo"));
    harness.settle();
    // Declared after the harness, so it is destroyed while the harness and its window still exist.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    // Every control in reading order, each ringed while it has the keys.
    const auto stops = vexlo::test::walkFocus(harness);
    // On a mismatch the names of the stops actually reached are printed in their order.
    EXPECT_TRUE(vexlo::test::reachedInOrder(stops, {QStringLiteral("signInCancel"), QStringLiteral("signInAccount_0"),
                                                    QStringLiteral("signInName"), QStringLiteral("signInEmail"),
                                                    QStringLiteral("signInCreate")}))
        << vexlo::test::stopNames(stops).join(u' ').toStdString();
    for (const auto& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }
    // The Tab reason makes this count as focus from the keyboard, as if the person had tabbed to
    // the row.
    harness.item(QStringLiteral("signInAccount_0"))->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(50);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AccountSignInSheet-keys"), 100));

    // Return presses the ringed row: the person continues as Ann.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AccountCredential>(*result));
    EXPECT_EQ(std::get<AccountCredential>(*result).user, annId);

    // Space presses Cancel.
    std::optional<AccountAuthorizationResult> cancelled;
    controller->performRequest(request(), [&](AccountAuthorizationResult r) { cancelled = r; });
    harness.settle();
    // Focus is set explicitly, so the check does not depend on which item has it when the sheet
    // returns.
    harness.item(QStringLiteral("signInCancel"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(*cancelled).code, AccountAuthorizationError::canceled);
}
