#pragma once
// The gateway's request handling: tables, remote procedures, sessions, the identity service and the avatar
// store, each request one transaction as the verified caller. It keeps no state between requests.
#include "server/gateway/HttpMessage.h"
#include "server/gateway/Jwt.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vexlo::server {

class PgPool;
class Transaction;
class CatalogueCache;
class AnswerCache;
class CallBudget;
struct Answer;

struct GatewayConfig
{
    QString storageDir;          ///< holds the avatar bucket's folder; shared by every gateway of one backend
    QByteArray jwtSecret;        ///< signs the public key and the access tokens
    QByteArray identitySecret;   ///< signs the identity service's tokens
    int rateLimitPerMinute = 60; ///< requests a client address may make a minute to the identity or sign-in endpoints
    int identityAccountsPerHour = 20; ///< identity accounts one client address may make an hour
    int expensivePerMinute = 120;     ///< board, streak, winners and statistics calls a caller may make a minute
    int answerCacheMs = 5000;         ///< how long an answer that is the same for every caller is kept
    int uploadsPerMinute = 10;        ///< avatar uploads one account may make a minute
    int statementTimeoutMs = 5000;    ///< the longest any one statement of a request may run
    int replicaDeadlineMs = 500;      ///< the longest a read waits on the replica before the primary answers it
    int replicaAsideMs = 10000;       ///< how long a replica that failed to answer is left alone
    std::function<qint64()> now;      ///< seconds since the epoch; the system clock when empty
};

/// The HTTP status of an SQL error (its SQLSTATE and primary message): the schema's own refusals by their codes,
/// PostgreSQL's by class; anything not known to be the caller's doing is 500.
int statusOfSqlError(const QByteArray& state, const QString& message);

/// Who makes a request, from its verified tokens.
struct Caller
{
    bool signedIn = false;
    QJsonObject claims;
    QString userId; ///< lower case, when signed in
    QString sessionId;
};

class Gateway
{
public:
    /// Read-only calls go to `readPool` when given (a streaming replica); everything else to `pool`.
    Gateway(GatewayConfig config, PgPool& pool, PgPool* readPool = nullptr);
    ~Gateway();
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    /// Answers one request; safe to call from several threads at once.
    [[nodiscard]] HttpResponse handle(const HttpRequest& request) const;
    /// A refusal decided from the request's head before its body is read: a missing or forged key or token,
    /// or an upload by a caller who may not write there. The caller it found is kept in the head's `admitted`,
    /// so that `handle` does not verify the same tokens again.
    [[nodiscard]] std::optional<HttpResponse> admit(HttpRequest& head) const;
    /// The largest body a request to that path may carry.
    [[nodiscard]] static qint64 bodyLimit(const QByteArray& method, const QStringList& path);
    [[nodiscard]] QByteArray publicKey() const { return publicKey_; }

    static constexpr qint64 kJsonLimit = 1024 * 1024;
    static constexpr qint64 kObjectLimit = 5 * 1024 * 1024;
    static constexpr int kRowLimit = 1000;
    static constexpr int kDepthLimit = 32;
    static constexpr qint64 kAccessTokenSeconds = 3600;
    static constexpr qint64 kIdentityTokenSeconds = 600;
    /// How long a spent refresh token is taken once more from a client whose answer was lost.
    static constexpr int kRefreshGraceSeconds = 10;
    /// Objects an account keeps: its current avatar and the one it replaces.
    static constexpr int kObjectsPerAccount = 2;

private:
    HttpResponse route(const HttpRequest& request) const;
    std::optional<Caller> authorize(const HttpRequest& request, HttpResponse* refusal) const;
    std::optional<QJsonObject> verified(const QByteArray& token, qint64 at) const;

    HttpResponse table(const HttpRequest& request, const Caller& caller, const QString& name) const;
    HttpResponse rpc(const HttpRequest& request, const Caller& caller, const QString& name) const;
    HttpResponse token(const HttpRequest& request) const;
    HttpResponse logout(const HttpRequest& request, const Caller& caller) const;
    HttpResponse identityAccounts(const HttpRequest& request) const;
    HttpResponse identityToken(const HttpRequest& request) const;
    HttpResponse storeUpload(const HttpRequest& request, const Caller& caller) const;
    HttpResponse storeDelete(const HttpRequest& request, const Caller& caller) const;
    HttpResponse storeRead(const HttpRequest& request) const;

    /// Runs `work` in one transaction: as the caller's role with its claims (or, with no caller, as the login
    /// role itself, for the sign-in functions of schema auth), then commits or rolls back.
    HttpResponse inTransaction(const Caller* caller, const QString& clientIp,
                               const std::function<std::optional<Answer>(Transaction&)>& work,
                               bool* committed = nullptr, PgPool* pool = nullptr) const;
    /// A transaction that only reads: on the replica when there is one, on the primary when the replica cannot
    /// answer or has not seen the caller's session yet.
    HttpResponse readOnly(const Caller& caller, const QString& clientIp,
                          const std::function<std::optional<Answer>(Transaction&)>& work) const;
    /// Nothing when the caller's session is open, else the refusal.
    std::optional<HttpResponse> refusedSession(const Caller& caller, const QString& clientIp) const;
    HttpResponse expensiveCall(const HttpRequest& request, const Caller& caller, const QString& name,
                               const QJsonObject& arguments, const std::function<HttpResponse()>& compute) const;
    QJsonObject sessionRecord(const QString& userId, const QString& email, const QString& sessionId,
                              const QByteArray& refreshToken, qint64 issued) const;
    qint64 now() const;
    QString storageRoot() const;

    GatewayConfig config_;
    PgPool& pool_;
    PgPool* readPool_;
    JwtKey jwt_;
    JwtKey identity_;
    QByteArray publicKey_;
    QJsonObject publicClaims_; ///< the public key's claims, checked once: nearly every request carries that key
    std::unique_ptr<CatalogueCache> catalogue_;
    std::unique_ptr<AnswerCache> answers_;
    std::unique_ptr<CallBudget> expensive_;
    std::unique_ptr<CallBudget> uploads_;
    QElapsedTimer clock_;                              ///< for the time the replica is set aside
    mutable std::atomic<qint64> replicaAsideUntil_{0}; ///< on `clock_`; reads go to the primary until then
};

} // namespace vexlo::server
