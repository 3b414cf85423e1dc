// The public key, user tokens, the identity service and sessions.
#include "GatewayTestEnvironment.h"

#include "server/gateway/Jwt.h"
#include "server/gateway/Keys.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <atomic>

using namespace vexlo::test;
using vexlo::server::JwtKey;

namespace {

// The unpadded base64url form that the parts of a JWT have. The tests use it to put together by
// hand tokens that JwtKey::sign would not make.
QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The eight bytes a PNG starts with and 100 bytes of filler. It is no picture that could be drawn,
// yet enough for the avatar upload that expects 200 below.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'p');

// Whole seconds since the epoch, the unit of the iat and exp claims.
qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

/// The claims the gateway signs for the session (its id read from the session's own access token).
QJsonObject userClaims(const Session& session)
{
    // The payload is the middle of the token's three parts. With an empty access token value(1) is
    // empty too, and the session id ends up empty instead of the read going out of range.
    const QByteArray payload = session.accessToken.split('.').value(1);
    const QString sessionId = QJsonDocument::fromJson(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding))
                                  .object()
                                  .value(QStringLiteral("session_id"))
                                  .toString();
    // A full set of claims that the gateway accepts, good for ten minutes from the call. The
    // forged tokens below change one of them at a time, so a refusal can be laid to that one
    // claim.
    return QJsonObject{{QStringLiteral("sub"), session.userId},
                       {QStringLiteral("role"), QStringLiteral("authenticated")},
                       {QStringLiteral("iss"), QStringLiteral("vexlo")},
                       {QStringLiteral("aud"), QStringLiteral("authenticated")},
                       {QStringLiteral("iat"), nowSeconds()},
                       {QStringLiteral("exp"), nowSeconds() + 600},
                       {QStringLiteral("session_id"), sessionId}};
}

// Lowercase hex of the SHA-256, 64 characters. Account secrets and refresh tokens are looked up in
// the database in this form, and the identity service is given the nonce in it.
QByteArray hexSha256(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

struct Account
{
    QString id;
    QString secret;
};

// Creates an account and returns its credentials. The status isn't looked at: a refused request
// gives two empty strings, so a test that depends on the account checks its id or the token it
// leads to.
Account makeAccount(const QJsonObject& body = {})
{
    const HttpReply reply = callJson("POST", "/identity/v1/accounts", body);
    const QJsonObject account = reply.json().object();
    return {account.value(QStringLiteral("account_id")).toString(),
            account.value(QStringLiteral("account_secret")).toString()};
}

// First half of a sign-in: the account's secret is traded for an identity token. The service is
// told the nonce's hash, while the raw nonce stays with the caller until exchange().
HttpReply identityToken(const Account& account, const QByteArray& nonceHash)
{
    return callJson("POST", "/identity/v1/token",
                    QJsonObject{{QStringLiteral("account_id"), account.id},
                                {QStringLiteral("account_secret"), account.secret},
                                {QStringLiteral("nonce"), QString::fromLatin1(nonceHash)}});
}

/// The identity token the service issues for the account and the hashed nonce; empty when it refused.
QByteArray idTokenFor(const Account& account, const QByteArray& nonceHash)
{
    return identityToken(account, nonceHash).json().object().value(QStringLiteral("id_token")).toString().toLatin1();
}

// Second half of a sign-in: the identity token is traded for a session. The raw nonce must hash to
// the nonce claim inside the token, which ties the token to the caller who made the nonce.
HttpReply exchange(const QByteArray& idToken, const QByteArray& rawNonce)
{
    return callJson("POST", "/auth/v1/token?grant_type=id_token",
                    QJsonObject{{QStringLiteral("provider"), QStringLiteral("vexlo")},
                                {QStringLiteral("id_token"), QString::fromLatin1(idToken)},
                                {QStringLiteral("nonce"), QString::fromLatin1(rawNonce)}});
}

// Sends no bearer token: the refresh token alone names the session, so this works after the access
// token has expired.
HttpReply refresh(const QByteArray& refreshToken)
{
    return callJson("POST", "/auth/v1/token?grant_type=refresh_token",
                    QJsonObject{{QStringLiteral("refresh_token"), QString::fromLatin1(refreshToken)}});
}

// Whose rows a bearer token sees: the caller's own profile row is the one it may update.
int profileUpdateStatus(const QByteArray& bearer, const QString& userId)
{
    // Serves as the probe for whether an access token is still accepted: 204 when it is, 401 when
    // it isn't. A success leaves the display name at "Renamed", which the forged token test relies
    // on.
    return callJson("PATCH", "/rest/v1/profiles?id=eq." + userId.toUtf8(),
                    QJsonObject{{QStringLiteral("display_name"), QStringLiteral("Renamed")}}, bearer)
        .status;
}

} // namespace

TEST(GatewayKeys, PublicKeyIsTheAnonymousRoleSignedWithTheKeyFile)
{
    const QByteArray key = gateway().publicKey();
    // Verified with the secret read from the key file, so success shows that the running gateway
    // signs with that very file.
    const auto claims = JwtKey(jwtSecret()).verify(key, nowSeconds());
    ASSERT_TRUE(claims.has_value());
    EXPECT_EQ(claims->value(QStringLiteral("role")).toString(), QStringLiteral("anon"));
    EXPECT_EQ(claims->value(QStringLiteral("iss")).toString(), QStringLiteral("vexlo"));
    // The public key has no expiry and is accepted so, whereas a user token without exp is refused
    // in the test of forged tokens.
    EXPECT_FALSE(claims->contains(QStringLiteral("exp")));

    for (const char* file : {"/jwt.key", "/identity.key"}) {
        const QFileInfo info(dataDir() + QLatin1String(file));
        // With the owner's read and write bits cleared nothing may remain, so a bit for the group,
        // for others or for execution fails the check.
        EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << file;
    }
}

// Uses send() with the headers of the case alone, because call() supplies a valid apikey by
// itself, as the last line of the test shows.
TEST(GatewayKeys, RequestsWithoutAValidApiKeyAreRefused)
{
    // The right claims under the wrong secret, and next the right secret with the wrong issuer:
    // signature and issuer are each put to the test alone.
    const QByteArray otherKey = JwtKey("another secret of at least thirty-two bytes!!")
                                    .sign(QJsonObject{{QStringLiteral("role"), QStringLiteral("anon")},
                                                      {QStringLiteral("iss"), QStringLiteral("vexlo")}});
    const QByteArray wrongIssuer = JwtKey(jwtSecret())
                                       .sign(QJsonObject{{QStringLiteral("role"), QStringLiteral("anon")},
                                                         {QStringLiteral("iss"), QStringLiteral("other")}});
    struct Case
    {
        const char* name;
        QList<QByteArray> headers;
    };
    const Case cases[] = {
        {"no apikey", {}},
        {"apikey of another server", {"apikey: " + otherKey}},
        {"apikey of another issuer", {"apikey: " + wrongIssuer}},
        {"garbage", {"apikey: not-a-token"}},
    };
    for (const Case& c : cases) {
        const HttpReply reply = send(gateway().port(), "GET", "/rest/v1/profiles?select=id", {}, c.headers);
        EXPECT_STATUS(reply, 401) << c.name;
        EXPECT_EQ(reply.error(), QStringLiteral("invalid_api_key")) << c.name;
    }
    // The control: the same request with the real key passes, so the refusals above came from the
    // key and not from the path.
    EXPECT_STATUS(call("GET", "/rest/v1/profiles?select=id"), 200);
}

// Each token here departs from an accepted one in its key, header, signature or a single claim,
// and must be answered 401 before anything is written.
TEST(GatewayKeys, ForgedOrStaleUserTokensAnswer401)
{
    const Session session = signIn();
    ASSERT_FALSE(session.userId.isEmpty());
    const JwtKey key(jwtSecret());
    // Makes a token with one claim changed, or taken out when the value is Undefined, and signs it
    // with the gateway's own secret. The signature is therefore good, and the claim alone is left
    // to be refused.
    const auto with = [&](const QString& name, const QJsonValue& value) {
        QJsonObject claims = userClaims(session);
        if (value.isUndefined())
            claims.remove(name);
        else
            claims.insert(name, value);
        return key.sign(claims);
    };
    // Good claims, shared by the tokens built by hand, so that their header or signature is what
    // is wrong with them.
    const QByteArray payload = base64Url(QJsonDocument(userClaims(session)).toJson(QJsonDocument::Compact));
    // The last dot is followed by nothing: an unsigned JWT still has three parts, the third one
    // empty.
    const QByteArray noneToken = base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + payload + '.';
    // A token whose header names another algorithm, signed with HS256 over that header by our own secret.
    const auto signedWithHeader = [&](const QByteArray& header) {
        // A JWT's signature covers the header, the dot and the payload. Computed over these very
        // bytes it matches, so the refusal has to come from the algorithm the header names.
        const QByteArray input = base64Url(header) + '.' + payload;
        return input + '.' +
               base64Url(QMessageAuthenticationCode::hash(input, jwtSecret(), QCryptographicHash::Sha256));
    };
    struct Case
    {
        const char* name;
        QByteArray token;
    };
    // The wrong issuer and audience are those of identity tokens, so one kind of token can't pass
    // for the other. The token five seconds past its end shows that no such leeway is given. A
    // SHA-256 signature is 32 bytes, 43 characters in base64url; the truncated one keeps 40, which
    // hold 30 bytes.
    const Case cases[] = {
        {"another key", JwtKey("another secret of at least thirty-two bytes!!").sign(userClaims(session))},
        {"alg none", noneToken},
        {"alg none with a signature", noneToken + "c2lnbmF0dXJl"},
        {"HS512 header", signedWithHeader(R"({"alg":"HS512","typ":"JWT"})")},
        {"RS256 header", signedWithHeader(R"({"alg":"RS256","typ":"JWT"})")},
        {"expired", with(QStringLiteral("exp"), nowSeconds() - 5)},
        {"no expiry", with(QStringLiteral("exp"), QJsonValue::Undefined)},
        {"wrong issuer", with(QStringLiteral("iss"), QStringLiteral("vexlo-identity"))},
        {"wrong audience", with(QStringLiteral("aud"), QStringLiteral("com.korvanel.Vexlo"))},
        {"no audience", with(QStringLiteral("aud"), QJsonValue::Undefined)},
        {"role of the database owner", with(QStringLiteral("role"), QStringLiteral("postgres"))},
        {"subject not a uuid", with(QStringLiteral("sub"), QStringLiteral("1 OR 1=1"))},
        {"no session", with(QStringLiteral("session_id"), QJsonValue::Undefined)},
        {"session not a uuid", with(QStringLiteral("session_id"), QStringLiteral("x' OR '1'='1"))},
        {"truncated signature", key.sign(userClaims(session)).chopped(3)},
    };
    // The control: the same claims, signed properly, are accepted.
    ASSERT_EQ(profileUpdateStatus(key.sign(userClaims(session)), session.userId), 204);
    for (const Case& c : cases) {
        // Tries to write "Forged", a name different from the control's, so that a write which got
        // through could be told apart afterwards.
        const HttpReply reply =
            callJson("PATCH", "/rest/v1/profiles?id=eq." + session.userId.toUtf8(),
                     QJsonObject{{QStringLiteral("display_name"), QStringLiteral("Forged")}}, c.token);
        EXPECT_STATUS(reply, 401) << c.name;
        EXPECT_EQ(reply.error(), QStringLiteral("invalid_token")) << c.name;
    }
    // The row itself is read as well, since a 401 alone would not show that nothing was changed.
    EXPECT_EQ(scalar("SELECT display_name FROM profiles WHERE id = $1", {session.userId.toUtf8()}),
              QStringLiteral("Renamed"));
}

// Follows one sign-in from end to end: account, identity token, session, the claims of both tokens
// and the rows they leave in the database. A second sign-in then has to find the same user.
TEST(GatewayIdentity, AccountSignsInWithItsNonceAndGetsASession)
{
    const Account account = makeAccount(QJsonObject{{QStringLiteral("display_name"), QStringLiteral("Ada Walker")},
                                                    {QStringLiteral("email"), QStringLiteral("ada@example.org")}});
    ASSERT_FALSE(account.id.isEmpty());
    // The secret is 32 bytes written as base64url. The stored hash is taken over that text, not
    // over the bytes it stands for.
    EXPECT_EQ(QByteArray::fromBase64(account.secret.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);
    // Only the secret's hash is kept.
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.identity_accounts WHERE secret_hash = $1",
                     {hexSha256(account.secret.toLatin1())}),
              QStringLiteral("1"));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.identity_accounts WHERE secret_hash = $1", {account.secret.toLatin1()}),
              QStringLiteral("0"));

    const QByteArray rawNonce = "raw-nonce-of-this-sign-in";
    const HttpReply identity = identityToken(account, hexSha256(rawNonce));
    ASSERT_STATUS(identity, 200);
    const QByteArray idToken = identity.json().object().value(QStringLiteral("id_token")).toString().toLatin1();
    // Identity tokens are checked with the identity secret and access tokens, further down, with
    // the session secret: two keys for two kinds of token.
    const auto idClaims = JwtKey(identitySecret()).verify(idToken, nowSeconds());
    ASSERT_TRUE(idClaims.has_value());
    EXPECT_EQ(idClaims->value(QStringLiteral("iss")).toString(), QStringLiteral("vexlo-identity"));
    EXPECT_EQ(idClaims->value(QStringLiteral("aud")).toString(), QStringLiteral("com.korvanel.Vexlo"));
    EXPECT_EQ(idClaims->value(QStringLiteral("sub")).toString(), account.id);
    EXPECT_EQ(idClaims->value(QStringLiteral("nonce")).toString().toLatin1(), hexSha256(rawNonce));
    EXPECT_EQ(idClaims->value(QStringLiteral("email")).toString(), QStringLiteral("ada@example.org"));
    // The difference of the two claims is compared, so the ten minutes come out exactly, however
    // slowly the test runs.
    EXPECT_EQ(idClaims->value(QStringLiteral("exp")).toInteger() - idClaims->value(QStringLiteral("iat")).toInteger(),
              600);

    const HttpReply session = exchange(idToken, rawNonce);
    ASSERT_STATUS(session, 200);
    const QJsonObject record = session.json().object();
    EXPECT_EQ(record.value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));
    EXPECT_EQ(record.value(QStringLiteral("expires_in")).toInt(), 3600);
    // The gateway read its clock a little before this line does, hence the five seconds of room
    // instead of an exact match.
    EXPECT_NEAR(double(record.value(QStringLiteral("expires_at")).toInteger()), double(nowSeconds() + 3600), 5.0);
    const QString userId = record.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
    EXPECT_EQ(record.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString(),
              QStringLiteral("ada@example.org"));
    const auto access =
        JwtKey(jwtSecret()).verify(record.value(QStringLiteral("access_token")).toString().toLatin1(), nowSeconds());
    ASSERT_TRUE(access.has_value());
    // The subject changes between the two tokens: account.id in the identity token, the user's id
    // from the answer in the access token.
    EXPECT_EQ(access->value(QStringLiteral("sub")).toString(), userId);
    EXPECT_EQ(access->value(QStringLiteral("role")).toString(), QStringLiteral("authenticated"));
    EXPECT_EQ(access->value(QStringLiteral("aud")).toString(), QStringLiteral("authenticated"));
    EXPECT_EQ(access->value(QStringLiteral("iss")).toString(), QStringLiteral("vexlo"));
    EXPECT_FALSE(access->value(QStringLiteral("session_id")).toString().isEmpty());
    // The new user's profile took the account's display name; the refresh token is kept hashed only.
    EXPECT_EQ(scalar("SELECT display_name FROM profiles WHERE id = $1", {userId.toUtf8()}),
              QStringLiteral("Ada Walker"));
    const QByteArray refreshToken = record.value(QStringLiteral("refresh_token")).toString().toLatin1();
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.refresh_tokens WHERE token_hash = $1", {hexSha256(refreshToken)}),
              QStringLiteral("1"));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.refresh_tokens WHERE token_hash = $1", {refreshToken}),
              QStringLiteral("0"));

    // The same identity signs in as the same user again.
    const QByteArray secondNonce = "second-raw-nonce";
    // A nonce opens one session, so signing in again takes a new one. What stays the same is the
    // account, and it must lead to the same user.
    const HttpReply again = exchange(idTokenFor(account, hexSha256(secondNonce)), secondNonce);
    ASSERT_STATUS(again, 200);
    EXPECT_EQ(again.json().object().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
              userId);
}

TEST(GatewayIdentity, WrongSecretsNoncesAndIdentityTokensAreRefused)
{
    const Account account = makeAccount();
    // A wrong secret and an unknown account are answered with the same status, so the status does
    // not tell which of the two was wrong.
    EXPECT_STATUS(identityToken(Account{account.id, account.secret + QStringLiteral("x")}, hexSha256("n")), 401);
    EXPECT_STATUS(
        identityToken(Account{QStringLiteral("8c1f8d6e-0000-4000-8000-000000000000"), account.secret}, hexSha256("n")),
        401);
    // A nonce that isn't in the form of a hash is a malformed request, hence 400, and not a failed
    // sign-in.
    EXPECT_STATUS(identityToken(account, "not-a-hash"), 400);

    const QByteArray rawNonce = "the-app-made-this";
    // One genuine token serves several cases and then the control after them, so the test also
    // needs a refused exchange to leave the nonce unspent.
    const QByteArray idToken = idTokenFor(account, hexSha256(rawNonce));
    ASSERT_FALSE(idToken.isEmpty());
    const qint64 now = nowSeconds();
    // Signs full claims with the real identity secret after replacing one of them, so that the
    // claim under test is the sole thing wrong.
    const auto identityWith = [&](const QString& name, const QJsonValue& value) {
        QJsonObject claims{{QStringLiteral("iss"), QStringLiteral("vexlo-identity")},
                           {QStringLiteral("aud"), QStringLiteral("com.korvanel.Vexlo")},
                           {QStringLiteral("sub"), account.id},
                           {QStringLiteral("nonce"), QString::fromLatin1(hexSha256(rawNonce))},
                           {QStringLiteral("iat"), now},
                           {QStringLiteral("exp"), now + 600}};
        claims.insert(name, value);
        return JwtKey(identitySecret()).sign(claims);
    };
    struct Case
    {
        const char* name;
        QByteArray idToken;
        QByteArray rawNonce;
    };
    // The hash sent as the raw nonce fails because it is hashed once more and no longer matches
    // the claim: knowing what the token contains is not enough. The token signed with the session
    // key carries the genuine payload, so nothing but its signature differs. The wrong issuer and
    // audience are the ones access tokens have.
    const Case cases[] = {
        {"nonce of another sign-in", idToken, "another-raw-nonce"},
        {"the hash sent as the raw nonce", idToken, hexSha256(rawNonce)},
        {"signed with the session key",
         JwtKey(jwtSecret())
             .sign(QJsonDocument::fromJson(QByteArray::fromBase64(idToken.split('.')[1], QByteArray::Base64UrlEncoding))
                       .object()),
         rawNonce},
        {"expired", identityWith(QStringLiteral("exp"), now - 1), rawNonce},
        {"wrong issuer", identityWith(QStringLiteral("iss"), QStringLiteral("vexlo")), rawNonce},
        {"wrong audience", identityWith(QStringLiteral("aud"), QStringLiteral("authenticated")), rawNonce},
    };
    for (const Case& c : cases) {
        const HttpReply reply = exchange(c.idToken, c.rawNonce);
        EXPECT_STATUS(reply, 401) << c.name;
        // A refusal must not carry a session in its body either.
        EXPECT_FALSE(reply.json().object().contains(QStringLiteral("access_token"))) << c.name;
    }
    // The control: the right nonce opens a session.
    EXPECT_STATUS(exchange(idToken, rawNonce), 200);
    // Token and nonce were spent by the control just above, yet 400 is expected and not the 401 of
    // a replay: an unsupported provider is a fault of the request itself.
    EXPECT_STATUS(callJson("POST", "/auth/v1/token?grant_type=id_token",
                           QJsonObject{{QStringLiteral("provider"), QStringLiteral("apple")},
                                       {QStringLiteral("id_token"), QString::fromLatin1(idToken)},
                                       {QStringLiteral("nonce"), QString::fromLatin1(rawNonce)}}),
                  400);
    // A grant type outside the two used here is refused as a bad request, whatever the body holds.
    EXPECT_STATUS(callJson("POST", "/auth/v1/token?grant_type=password", QJsonObject{}), 400);
}

// A refresh spends the token it was given and hands out a new pair. The test uses the new access
// token once while the session lives, then presents the spent token late and checks that old and
// new tokens fail alike.
TEST(GatewaySessions, RefreshRotatesAndASpentTokenAnswers401)
{
    const Session session = signIn();
    ASSERT_FALSE(session.refreshToken.isEmpty());
    const HttpReply first = refresh(session.refreshToken);
    ASSERT_STATUS(first, 200);
    const QJsonObject record = first.json().object();
    const QByteArray next = record.value(QStringLiteral("refresh_token")).toString().toLatin1();
    EXPECT_NE(next, session.refreshToken);
    EXPECT_EQ(record.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(), session.userId);
    // The new access token works at this point, which gives the 401 for the same token at the end
    // its meaning.
    EXPECT_EQ(profileUpdateStatus(record.value(QStringLiteral("access_token")).toString().toLatin1(), session.userId),
              204);

    // Past the grace a retry has, the spent token is refused.
    ASSERT_TRUE(admin()
                    .exec("UPDATE auth.refresh_tokens SET spent_at = now() - interval '1 minute' WHERE token_hash = $1",
                          {hexSha256(session.refreshToken)})
                    .ok);
    // The order matters from here on: the new refresh token has not been used yet, so when it is
    // refused below, the cause is this call.
    const HttpReply spent = refresh(session.refreshToken);
    EXPECT_STATUS(spent, 401);
    EXPECT_EQ(spent.error(), QStringLiteral("invalid_grant"));
    // A token that was never issued gets the same status as a spent one.
    EXPECT_STATUS(refresh("never-issued"), 401);
    // A spent token presented again was copied: the session it belongs to ends, for the copy and the owner alike.
    EXPECT_STATUS(refresh(next), 401);
    // This token was answered 204 above and is still far from its expiry, so the session is looked
    // up on the request and the signature alone does not carry it.
    EXPECT_EQ(profileUpdateStatus(record.value(QStringLiteral("access_token")).toString().toLatin1(), session.userId),
              401);
}

// An app that lost the answer to a refresh holds a spent token through no fault of its own. One
// retry is forgiven if it comes soon and the successor is unused; otherwise the session ends.
TEST(GatewaySessions, ARefreshWhoseAnswerWasLostIsAnsweredAgainOnceWithTheSamePair)
{
    // Puts both tokens of an answer into a pair, so that one comparison covers them both.
    const auto pairOf = [](const HttpReply& reply) {
        const QJsonObject record = reply.json().object();
        return std::pair(record.value(QStringLiteral("access_token")).toString().toLatin1(),
                         record.value(QStringLiteral("refresh_token")).toString().toLatin1());
    };
    // Moves the time of spending 11 seconds back, which lies past the grace, so the test needs no
    // sleep. False when the statement failed.
    const auto age = [](const QByteArray& token) {
        return admin()
            .exec("UPDATE auth.refresh_tokens SET spent_at = now() - interval '11 seconds' WHERE token_hash = $1",
                  {hexSha256(token)})
            .ok;
    };
    struct Case
    {
        const char* name;
        bool aged;          ///< the retry comes after the grace
        bool successorUsed; ///< the successor was spent before the retry
        bool secondRetry;   ///< the spent token comes a third time
    };
    // Lateness and a used successor each rule out the grace on their own. The last flag counts
    // when the first retry was graced, since the loop leaves a refused case before reading it.
    const Case cases[] = {
        {"a retry within the grace", false, false, false},
        {"a retry after the grace", true, false, false},
        {"a retry after the successor was spent", false, true, false},
        {"a second retry", false, false, true},
    };
    // Every case signs in anew, because a refused retry ends its session and would spoil the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session session = signIn();
        ASSERT_FALSE(session.refreshToken.isEmpty());
        const HttpReply first = refresh(session.refreshToken); // its answer never reached the app
        ASSERT_STATUS(first, 200);
        const auto [access, successor] = pairOf(first);
        if (c.aged) {
            ASSERT_TRUE(age(session.refreshToken));
        }
        // Using the successor proves that the first answer did arrive, so a later retry with the
        // old token can't be the app asking again for a lost one.
        if (c.successorUsed) {
            ASSERT_STATUS(refresh(successor), 200);
        }
        const HttpReply retry = refresh(session.refreshToken);
        // Traced through the cases: the first and fourth are graced and expect 200, the second is
        // too late and the third has a used successor, so both expect 401.
        const bool graced = !c.aged && !c.successorUsed;
        if (!graced) {
            // A copied token: the session ends, the successor with it.
            EXPECT_STATUS(retry, 401);
            EXPECT_EQ(profileUpdateStatus(access, session.userId), 401);
            continue;
        }
        // The retry must return the earlier pair and not mint another, or one session would end up
        // with two refresh tokens in use side by side.
        ASSERT_STATUS(retry, 200);
        EXPECT_EQ(pairOf(retry), pairOf(first)) << "the retry gets the pair the lost answer held";
        // The grace holds for one retry. The token's third appearance is refused and takes the
        // session with it, so even the access token from the first answer stops working.
        if (c.secondRetry) {
            EXPECT_STATUS(refresh(session.refreshToken), 401);
            EXPECT_EQ(profileUpdateStatus(access, session.userId), 401);
            continue;
        }
        // The plain retry alone gets this far: its session lives on, and the successor can still
        // be spent in the usual way for a new one.
        EXPECT_EQ(profileUpdateStatus(access, session.userId), 204);
        const HttpReply next = refresh(successor);
        ASSERT_STATUS(next, 200);
        EXPECT_NE(pairOf(next).second, successor);
    }
}

// Two sessions are opened and one is ended. The other is the control that shows the logout reaches
// no further than its own session.
TEST(GatewaySessions, LogoutRevokesTheSessionsRefreshTokens)
{
    const Session session = signIn();
    const Session other = signIn();
    // With the public key alone there is no session to end, so a logout needs the user's access
    // token.
    EXPECT_STATUS(call("POST", "/auth/v1/logout"), 401);
    EXPECT_STATUS(call("POST", "/auth/v1/logout", {}, session.accessToken), 204);
    EXPECT_STATUS(refresh(session.refreshToken), 401);
    // The access token of the ended session is refused everywhere, a minute or an hour before it expires.
    EXPECT_EQ(profileUpdateStatus(session.accessToken, session.userId), 401);
    // Storage is asked too, since an upload takes another path through the gateway than a table
    // request and must refuse the ended session as well.
    EXPECT_STATUS(call("POST", "/storage/v1/object/avatars/" + session.userId.toUtf8() + "/a.png", kPng,
                       session.accessToken, {"Content-Type: image/png"}),
                  401);
    // Another user's session is untouched.
    EXPECT_EQ(profileUpdateStatus(other.accessToken, other.userId), 204);
    EXPECT_STATUS(refresh(other.refreshToken), 200);
}

// The account is deleted while its access token is still unexpired, and the token is then tried on
// upload, removal and refresh.
TEST(GatewaySessions, ADeletedAccountsTokensWriteNothing)
{
    const Session session = signIn();
    const QByteArray avatar = "/storage/v1/object/avatars/" + session.userId.toUtf8() + "/a.png";
    // A first upload has to succeed, so that the folder looked for at the end is one that really
    // could have been there.
    ASSERT_STATUS(call("POST", avatar, kPng, session.accessToken, {"Content-Type: image/png"}), 200);
    ASSERT_STATUS(call("POST", "/rest/v1/rpc/delete_own_account", "{}", session.accessToken), 200);
    // x-upsert asks to replace a file already there, so a refusal can't be blamed on the name
    // being taken.
    const HttpReply upload =
        call("POST", avatar, kPng, session.accessToken, {"Content-Type: image/png", "x-upsert: true"});
    EXPECT_STATUS(upload, 401);
    // Covers two things: the deletion left no folder behind, and the refused upload did not create
    // it again.
    EXPECT_FALSE(QFileInfo::exists(dataDir() + QStringLiteral("/storage/avatars/") + session.userId));
    // The list of files is empty, so there is nothing to remove, and still the answer is 401: the
    // token is checked even when there is no work to do.
    EXPECT_STATUS(call("DELETE", "/storage/v1/object/avatars", R"({"prefixes":[]})", session.accessToken), 401);
    EXPECT_STATUS(refresh(session.refreshToken), 401);
}

TEST(GatewaySessions, AnIdentityTokenAndItsNonceSignInOnce)
{
    const Account account = makeAccount();
    // The time is part of the nonce so that another run against the same database does not meet
    // one already spent.
    const QByteArray rawNonce = "nonce-used-once-" + QByteArray::number(nowSeconds());
    const QByteArray idToken = idTokenFor(account, hexSha256(rawNonce));
    ASSERT_FALSE(idToken.isEmpty());
    EXPECT_STATUS(exchange(idToken, rawNonce), 200);
    // Exactly the same request as the one just accepted: token and nonce are both still right, and
    // having been used is what refuses them.
    const HttpReply replay = exchange(idToken, rawNonce);
    EXPECT_STATUS(replay, 401);
    EXPECT_EQ(replay.error(), QStringLiteral("invalid_grant"));
    // A fresh token for the same nonce is a replay too.
    const QByteArray again = idTokenFor(account, hexSha256(rawNonce));
    EXPECT_STATUS(exchange(again, rawNonce), 401);
}

// Rows are made old through SQL, one sign-in then sets off the pruning, and rows on both sides of
// the age limit are checked. The second half asks the planner whether such batches can be found
// without reading a whole table.
TEST(GatewaySessions, OldSessionsTokensNoncesAndRateWindowsArePrunedByIndex)
{
    const Session ended = signIn();
    const Session live = signIn();
    ASSERT_STATUS(call("POST", "/auth/v1/logout", {}, ended.accessToken), 204);
    // A session's id isn't part of what signIn() returns here, so it is found through the hash of
    // the refresh token. That row is still there after the logout and has to go along with the
    // session.
    const QByteArray endedSession = "(SELECT session_id FROM auth.refresh_tokens WHERE token_hash = $1)";
    ASSERT_TRUE(admin()
                    .exec("UPDATE auth.sessions SET ended_at = now() - interval '2 days' WHERE id = " + endedSession,
                          {hexSha256(ended.refreshToken)})
                    .ok);
    // The two rows lie on either side of the one day used in the batches below: three days must
    // go, one hour must stay.
    ASSERT_TRUE(admin()
                    .exec("INSERT INTO auth.rate_counts VALUES ('auth', 'old', now() - interval '3 days', 1), "
                          "('auth', 'recent', now() - interval '1 hour', 1)")
                    .ok);
    // Two hours is past the one hour that a spent nonce is kept according to the batch below.
    ASSERT_TRUE(admin().exec("INSERT INTO auth.spent_nonces VALUES ('old-nonce', now() - interval '2 hours')").ok);

    ASSERT_FALSE(signIn().accessToken.isEmpty()); // a sign-in prunes a batch
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.refresh_tokens WHERE token_hash = $1", {hexSha256(ended.refreshToken)}),
              QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.refresh_tokens WHERE token_hash = $1", {hexSha256(live.refreshToken)}),
              QStringLiteral("1"));
    // The names left over are joined into one text, so a single comparison checks both rows: with
    // the old one still there the text would name two callers.
    EXPECT_EQ(scalar("SELECT string_agg(caller, ',') FROM auth.rate_counts WHERE caller IN ('old', 'recent')"),
              QStringLiteral("recent"));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.spent_nonces WHERE nonce_hash = 'old-nonce'"), QStringLiteral("0"));

    // Each batch is found through an index, whatever the size of the table: no statement reads it whole.
    PgClient planner(cluster().superuserConnInfo());
    // With this off PostgreSQL avoids a sequential scan wherever another plan exists. On tables as
    // small as these it might otherwise prefer one despite the index, and the check would say
    // nothing. The setting belongs to the connection, hence a connection of its own.
    ASSERT_TRUE(planner.exec("SET enable_seqscan = off").ok);
    // Each statement compares and sorts by the same column, so one index on it can serve both the
    // age limit and the order, and LIMIT lets the scan stop early.
    const char* const batches[] = {
        "SELECT 1 FROM auth.rate_counts o WHERE o.window_start < now() - interval '1 day' "
        "ORDER BY o.window_start LIMIT 200",
        "SELECT 1 FROM auth.spent_nonces o WHERE o.spent_at < now() - interval '1 hour' ORDER BY o.spent_at LIMIT 200",
        "SELECT 1 FROM auth.sessions o WHERE o.ended_at IS NOT NULL AND o.ended_at < now() - interval '1 day' "
        "ORDER BY o.ended_at LIMIT 200",
        "SELECT 1 FROM auth.refresh_tokens o WHERE o.spent_at IS NOT NULL AND o.spent_at < now() - interval "
        "'30 days' ORDER BY o.spent_at LIMIT 200",
        "SELECT 1 FROM private.invite_attempts o WHERE o.attempted_at < now() - interval '1 day' "
        "ORDER BY o.attempted_at LIMIT 100",
    };
    for (const char* batch : batches) {
        // EXPLAIN returns the plan without running the statement, one line to a row; the lines are
        // joined so that the whole plan is searched and can be shown on failure.
        const PgReply plan = planner.exec(QByteArray("EXPLAIN ") + batch);
        ASSERT_TRUE(plan.ok) << plan.message.toStdString();
        QString text;
        for (const auto& row : plan.rows)
            text += row[0].value_or(QString()) + QLatin1Char('\n');
        EXPECT_FALSE(text.contains(QStringLiteral("Seq Scan"))) << batch << "\n" << text.toStdString();
    }
}

// A gateway with a limit of three is started next to the shared one, so the limit can be reached
// in a few requests without disturbing other tests.
TEST(GatewayRateLimits, IdentityAndSignInAreLimitedPerClientAddress)
{
    // The counts are rows in the database, so what earlier tests left there could use up part of
    // the three.
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
    const TestGateway limited(3);
    const QList<QByteArray> headers{"apikey: " + limited.publicKey(), "Content-Type: application/json"};
    for (int i = 0; i < 3; ++i)
        EXPECT_STATUS(send(limited.port(), "POST", "/identity/v1/accounts", "{}", headers), 201) << i;
    const HttpReply refused = send(limited.port(), "POST", "/identity/v1/accounts", "{}", headers);
    EXPECT_STATUS(refused, 429);
    // The refusal tells the client in seconds how long to hold back.
    EXPECT_EQ(refused.header("retry-after"), QByteArray("60"));
    EXPECT_EQ(refused.error(), QStringLiteral("rate_limited"));
    // Wrong secrets count too: guessing is limited the same way.
    for (int i = 0; i < 3; ++i)
        EXPECT_STATUS(send(limited.port(), "POST", "/auth/v1/token?grant_type=refresh_token",
                           R"({"refresh_token":"guess"})", headers),
                      401)
            << i;
    // Three accounts were made and a fourth refused before these guesses, and still three guesses
    // got through to a 401. Accounts and sign-ins are therefore counted apart, each with three of
    // its own.
    EXPECT_STATUS(send(limited.port(), "POST", "/auth/v1/token?grant_type=refresh_token",
                       R"({"refresh_token":"guess"})", headers),
                  429);
    // Cleared again so that the used-up counts don't reach the tests that follow.
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
}

// Tokens are issued at the real time and then shown to a second gateway whose clock is moved
// ahead, so an hour passes without waiting.
TEST(GatewaySessions, TokensExpireOnTheGatewaysClock)
{
    const Session session = signIn();
    ASSERT_FALSE(session.userId.isEmpty());
    const Account account = makeAccount();
    const QByteArray rawNonce = "nonce-for-the-clock";
    const QByteArray idToken = idTokenFor(account, hexSha256(rawNonce));
    ASSERT_FALSE(idToken.isEmpty());

    // The clock below holds a reference to this, so it is declared first and outlives the gateway
    // that reads it.
    std::atomic<qint64> offset = 0; // read on the gateway's thread
    // The limit is set far above what the test sends, so that a refusal can't be a matter of rate.
    const TestGateway later(100000, [&offset] { return nowSeconds() + offset.load(); });
    // Leaves out the Authorization header when no bearer is given, as the two token requests need.
    const auto status = [&later](const QByteArray& method, const QByteArray& target, const QByteArray& body,
                                 const QByteArray& bearer) {
        QList<QByteArray> headers{"apikey: " + later.publicKey(), "Content-Type: application/json"};
        if (!bearer.isEmpty())
            headers.append("Authorization: Bearer " + bearer);
        return send(later.port(), method, target, body, headers).status;
    };
    // This token and nonce have not been exchanged before, so their refusal later on is due to the
    // clock and not to a replay.
    const QByteArray exchangeBody =
        QJsonDocument(QJsonObject{{QStringLiteral("provider"), QStringLiteral("vexlo")},
                                  {QStringLiteral("id_token"), QString::fromLatin1(idToken)},
                                  {QStringLiteral("nonce"), QString::fromLatin1(rawNonce)}})
            .toJson(QJsonDocument::Compact);
    const QByteArray own = "/rest/v1/user_daily_stats?select=date";
    // With the offset at 0 the second gateway accepts a session opened on the first, so the later
    // 401 comes from the time alone.
    EXPECT_EQ(status("GET", own, {}, session.accessToken), 200);

    offset = 601; // past the identity token's ten minutes, within the session's hour
    EXPECT_EQ(status("POST", "/auth/v1/token?grant_type=id_token", exchangeBody, {}), 401);
    EXPECT_EQ(status("GET", own, {}, session.accessToken), 200);

    offset = 3601; // past the access token's hour: refresh still works, the old access token does not
    EXPECT_EQ(status("GET", own, {}, session.accessToken), 401);
    const QByteArray refreshBody =
        QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), QString::fromLatin1(session.refreshToken)}})
            .toJson(QJsonDocument::Compact);
    EXPECT_EQ(status("POST", "/auth/v1/token?grant_type=refresh_token", refreshBody, {}), 200);
}

// The first call makes the secret and the second must read the same one back. After others are let
// in to read the file, it is refused though its content is unchanged.
TEST(GatewayKeys, KeyFilesOthersCanReadAreRefused)
{
    QTemporaryDir dir;
    QString error;
    const auto made = vexlo::server::loadOrCreateSecret(dir.path(), QStringLiteral("jwt.key"), &error);
    ASSERT_TRUE(made.has_value()) << error.toStdString();
    EXPECT_GE(made->size(), 32);
    // Getting the same value again matters because a new secret would void the tokens signed with
    // the old one.
    EXPECT_EQ(vexlo::server::loadOrCreateSecret(dir.path(), QStringLiteral("jwt.key"), &error), made);
    // Sets mode 0604: the owner's rights are as they should be, and the read bit for others is the
    // one thing wrong.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("jwt.key")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_FALSE(vexlo::server::loadOrCreateSecret(dir.path(), QStringLiteral("jwt.key"), &error).has_value());
    // The message names the mode the file should have, so whoever runs the server can put it
    // right.
    EXPECT_TRUE(error.contains(QStringLiteral("0600"))) << error.toStdString();
}
