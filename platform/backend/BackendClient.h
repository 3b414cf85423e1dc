#pragma once
// The client of our leaderboard backend: the signed-in session, remote procedures, table reads and writes, and
// file storage. The wire conventions are those of a REST-over-PostgreSQL service (`/rest/v1/…`,
// `/rest/v1/rpc/…`, `/auth/v1/token`, `/storage/v1/object/…`), so the client works equally against a hosted
// service of that kind.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

namespace vexlo::backend {

struct BackendError
{
    enum class Kind {
        notConfigured,  ///< no base address or public key set
        notSignedIn,    ///< the call needs a session and there is none
        network,        ///< refused, unreachable, timed out, cut
        unauthorized,   ///< 401: the token was refused
        forbidden,      ///< 403, or refused by a row policy
        notFound,       ///< 404
        conflict,       ///< 409, a unique or foreign key
        rateLimited,    ///< 429
        invalidRequest, ///< other 4xx
        server,         ///< 5xx
        decoding,       ///< the answer was not what the call reads
        cancelled,
    };
    Kind kind = Kind::network;
    int httpStatus = 0;
    QString code;    ///< the server's error code (a SQLSTATE such as "42501"), when it sent one
    QString message; ///< the server's message, or what went wrong here
    /// "kind (HTTP n, code): message", for logs; never holds a token.
    QString text() const;
};

template <typename T> using Result = std::variant<T, BackendError>;
using Completion = std::function<void(std::optional<BackendError>)>;

/// `column=eq.value`: the only filter the app uses.
struct EqualityFilter
{
    QString column;
    QString value;
};

struct Session
{
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    QUuid userId;
    QString email;

    bool operator==(const Session&) const = default;
};

/// The backend's client. Every call answers once, later, on the GUI thread, never inside the call, and never
/// after the client is destroyed. Calls carry the session's token when signed in (refreshed first when it is
/// about to expire), else the public key.
class BackendClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BackendClient() override = default;

    // The session.
    virtual std::optional<Session> currentSession() const = 0;
    /// Reads the stored session and refreshes it when it has expired. A network failure keeps the stored session
    /// (answered as an error, never as "signed out"); a refused refresh token ends it.
    virtual void restoreSession(std::function<void(Result<std::optional<Session>>)> done) = 0;
    /// Exchanges an identity token for a session; `nonce` is the raw nonce whose hash the token carries.
    virtual void signInWithIdToken(const QString& provider, const QString& idToken, const QString& nonce,
                                   std::function<void(Result<Session>)> done) = 0;
    /// Ends the session here and at the server; the stored tokens are removed even when the server is unreachable.
    virtual void signOut(Completion done) = 0;

    // Remote procedures and tables.
    /// `params` empty = a call without parameters. The answer as the function returned it.
    virtual void rpc(const QString& function, const QJsonObject& params,
                     std::function<void(Result<QJsonValue>)> done) = 0;
    virtual void select(const QString& table, const QString& columns, const QList<EqualityFilter>& filters,
                        std::function<void(Result<QJsonArray>)> done) = 0;
    /// `rows`: one object or an array of objects.
    virtual void insert(const QString& table, const QJsonValue& rows, Completion done) = 0;
    /// Insert or merge on the unique columns `onConflict` ("user_id,date").
    virtual void upsert(const QString& table, const QJsonValue& rows, const QString& onConflict, Completion done) = 0;
    virtual void update(const QString& table, const QJsonObject& patch, const QList<EqualityFilter>& filters,
                        Completion done) = 0;
    virtual void remove(const QString& table, const QList<EqualityFilter>& filters, Completion done) = 0;

    // File storage.
    virtual void upload(const QString& bucket, const QString& path, const QByteArray& data, const QString& contentType,
                        bool replace, Completion done) = 0;
    virtual void removeObjects(const QString& bucket, const QStringList& paths, Completion done) = 0;
    /// The address anyone can read an object of a public bucket at.
    virtual QUrl publicUrl(const QString& bucket, const QString& path) const = 0;

Q_SIGNALS:
    /// Signed in, refreshed, signed out.
    void sessionChanged();
};

} // namespace vexlo::backend
