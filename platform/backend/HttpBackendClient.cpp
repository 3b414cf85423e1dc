/*
 * Turns table, procedure, storage and sign-in operations into HTTP requests and hands the outcome
 * to callbacks. An operation checks its names and paths first, since names enter the address
 * unencoded, then goes through sendCall, which gets a bearer from authorized and sends through the
 * transport. authorized may put a token refresh in between. session_ is the state these steps
 * share: adopt and endSession change it together with the keyring entry and signal the change, and
 * restoreSession fills it from there. Until a session is restored or signed in, calls carry the
 * public key.
 */
#include "platform/backend/HttpBackendClient.h"

#include "platform/backend/BackendTransport.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

namespace vexlo::backend {

namespace {

BackendError invalid(const QString& why)
{
    return BackendError{BackendError::Kind::invalidRequest, 0, {}, why};
}

// For a 2xx answer whose body lacks the expected shape; the transport has already turned other
// statuses into errors.
BackendError decodingError(const QString& why)
{
    return BackendError{BackendError::Kind::decoding, 0, {}, why};
}

// Filters owner = "a b" and state = "x&y" become owner=eq.a%20b&state=eq.x%26y. Encoding the value
// keeps a & inside it from starting another parameter. The column goes in as it is, so callers run
// filtersAreValid first.
QString filterQuery(const QList<EqualityFilter>& filters)
{
    QStringList parts;
    for (const auto& filter : filters)
        parts << filter.column + QStringLiteral("=eq.") + QString::fromLatin1(QUrl::toPercentEncoding(filter.value));
    return parts.join(u'&');
}

// An empty list passes. select accepts that, while update and remove test for it themselves.
bool filtersAreValid(const QList<EqualityFilter>& filters)
{
    for (const auto& filter : filters) {
        if (!HttpBackendClient::isIdentifier(filter.column))
            return false;
    }
    return true;
}

// Expects an array or an object. Another kind of value would come out as {}, because toObject
// returns an empty object for it; insert and upsert rule that out with isRowSet, and update passes
// an object.
QByteArray jsonBytes(const QJsonValue& value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Accepts one object or a non-empty array of objects: [{"a":1},{"a":2}] passes, while [], [1] and
// a bare text do not. The fields are not looked at, so an empty object passes too.
bool isRowSet(const QJsonValue& rows)
{
    if (rows.isObject())
        return true;
    if (!rows.isArray() || rows.toArray().isEmpty())
        return false;
    for (const auto& row : rows.toArray()) {
        if (!row.isObject())
            return false;
    }
    return true;
}

// Uses the field names of a token answer, so decodeSession can read the keyring copy and the
// server's answer with the same code. The expiry is stored as absolute seconds; a lifetime such as
// expires_in would be counted anew from the moment of reading.
QByteArray storedSession(const Session& session)
{
    QJsonObject object{
        {QStringLiteral("access_token"), session.accessToken},
        {QStringLiteral("refresh_token"), session.refreshToken},
        {QStringLiteral("expires_at"), session.expiresAt.toSecsSinceEpoch()},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), session.userId.toString(QUuid::WithoutBraces)},
                                             {QStringLiteral("email"), session.email}}}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

HttpBackendClient::HttpBackendClient(BackendConfiguration configuration, std::shared_ptr<Keyring> secrets,
                                     QObject* parent)
    : BackendClient(parent), transport_(std::make_unique<BackendTransport>(std::move(configuration))),
      secrets_(std::move(secrets))
{
}

// Defined here because the header only forward-declares BackendTransport, and unique_ptr needs the
// complete type to delete it.
HttpBackendClient::~HttpBackendClient() = default;

const BackendConfiguration& HttpBackendClient::configuration() const
{
    return transport_->configuration();
}

void HttpBackendClient::setTimeout(std::chrono::milliseconds timeout)
{
    transport_->setTimeout(timeout);
}

// Guards the names that go into an address or query unencoded. The pattern needs a first letter or
// underscore, so an empty name fails: user_id2 passes, 2users and User do not.
bool HttpBackendClient::isIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return name.size() <= 63 && pattern.match(name).hasMatch();
}

// Encodes segment by segment so that / stays a separator: "a b/c#1.png" becomes a%20b/c%231.png.
std::optional<QString> HttpBackendClient::encodedObjectPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(u'\0')))
        return std::nullopt;
    QStringList encoded;
    for (const QString& segment : path.split(u'/')) {
        // split keeps empty parts, so a//b and a/ are refused here. The segments . and .. are
        // refused because resolving them would make the address point at a different path.
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return std::nullopt;
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    return encoded.join(u'/');
}

// A missing or wrongly typed field reads as empty, and the check at the end then rejects the
// record. The e-mail is not part of that check, so a session without one is accepted.
std::optional<Session> HttpBackendClient::decodeSession(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Session session;
    session.accessToken = object.value(QStringLiteral("access_token")).toString();
    session.refreshToken = object.value(QStringLiteral("refresh_token")).toString();
    const QJsonObject user = object.value(QStringLiteral("user")).toObject();
    session.userId = QUuid::fromString(user.value(QStringLiteral("id")).toString());
    session.email = user.value(QStringLiteral("email")).toString();
    const QJsonValue expiresAt = object.value(QStringLiteral("expires_at"));
    const QJsonValue expiresIn = object.value(QStringLiteral("expires_in"));
    // The absolute expiry wins when both are present. Otherwise the lifetime counts from the
    // installed clock: expires_in 3600 read at 10:00 gives 11:00. With neither, expiresAt stays
    // invalid and the session is rejected below.
    if (expiresAt.isDouble())
        session.expiresAt = QDateTime::fromSecsSinceEpoch(qint64(expiresAt.toDouble()), QTimeZone::utc());
    else if (expiresIn.isDouble())
        session.expiresAt = Clock::now().toUTC().addSecs(qint64(expiresIn.toDouble()));
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.userId.isNull() ||
        !session.expiresAt.isValid())
        return std::nullopt;
    return session;
}

std::optional<Session> HttpBackendClient::currentSession() const
{
    return session_;
}

// Sets the session in memory before the keyring write is answered, so the next call can use the
// new token at once. A failed write is logged and leaves the session in memory usable.
void HttpBackendClient::adopt(const Session& session)
{
    const bool changed = session_ != session;
    session_ = session;
    secrets_->write(sessionSecretKey(), QString::fromUtf8(storedSession(session)), [](std::optional<QString> error) {
        if (error)
            Log::line(u"Backend", QStringLiteral("could not keep the session in the keyring: %1").arg(*error));
    });
    // Emitted last, so a slot that asks for currentSession sees the new value. Adopting an equal
    // session writes the keyring again but sends no signal.
    if (changed)
        Q_EMIT sessionChanged();
}

// The keyring write does not depend on session_, which covers a stored session that was not
// restored yet. The signal is sent when there was a session in memory to end.
void HttpBackendClient::endSession()
{
    const bool changed = session_.has_value();
    session_.reset();
    secrets_->write(sessionSecretKey(), QString(), [](std::optional<QString> error) {
        if (error)
            Log::line(u"Backend", QStringLiteral("could not remove the session from the keyring: %1").arg(*error));
    });
    if (changed)
        Q_EMIT sessionChanged();
}

// Exchanges the refresh token for a new session. Waiting callers get an empty optional on success
// and the same error otherwise.
void HttpBackendClient::refresh(std::function<void(std::optional<BackendError>)> done)
{
    // Queued before the test, so a caller arriving during a refresh shares its outcome: three
    // calls with an expired token cause one request and three answers. A second request would
    // present the same refresh token again, which a server that spends it on first use refuses.
    refreshWaiters_.push_back(std::move(done));
    if (refreshing_)
        return;
    // Answered on a later turn, so the callbacks do not run inside the caller's own call.
    if (!session_) {
        auto waiters = std::exchange(refreshWaiters_, {});
        BackendTransport::answerLater(this, [waiters = std::move(waiters)] {
            for (const auto& waiter : waiters)
                waiter(BackendError{BackendError::Kind::notSignedIn, 0, {}, QStringLiteral("no session")});
        });
        return;
    }
    refreshing_ = true;
    const QString refreshToken = session_->refreshToken;
    TransportRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/v1/token");
    request.query = QStringLiteral("grant_type=refresh_token");
    request.body =
        QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), refreshToken}}).toJson(QJsonDocument::Compact);
    request.secrets = {refreshToken, session_->accessToken};
    // Plain this is enough here: the client owns the transport, and the transport does not answer
    // after its destruction.
    transport_->send(request, [this](Result<TransportReply> result) {
        // Cleared before adopt and the waiters run, because either may lead to a new call. With
        // the flag still set, authorized would make that call wait for a refresh that is already
        // over.
        refreshing_ = false;
        std::optional<BackendError> failure;
        if (auto* reply = std::get_if<TransportReply>(&result)) {
            if (auto session = decodeSession(reply->body))
                adopt(*session);
            else
                failure = decodingError(QStringLiteral("the refreshed session could not be read"));
        } else {
            failure = std::get<BackendError>(result);
            // A refused (spent, revoked, unknown) refresh token ends the session; a network failure keeps it.
            if (failure->httpStatus == 400 || failure->httpStatus == 401 || failure->httpStatus == 403) {
                Log::line(u"Backend", QStringLiteral("the session ended: its refresh was refused"));
                endSession();
                // The three statuses share one kind, which restoreSession tests to tell an ended
                // session from a refresh that merely failed.
                failure->kind = BackendError::Kind::unauthorized;
            }
        }
        // Moved out before the loop because a waiter may call refresh again and append to
        // refreshWaiters_, which would invalidate the iterators.
        auto waiters = std::exchange(refreshWaiters_, {});
        for (const auto& waiter : waiters)
            waiter(failure);
    });
}

// Chooses the bearer for a call. Without a session it is the empty text, which the transport
// replaces by the public key. proceed may run before authorized returns or after a refresh; when
// that refresh fails, proceed gets the error and the call does not fall back to the public key.
void HttpBackendClient::authorized(std::function<void(Result<QString>)> proceed)
{
    if (!configuration().isConfigured()) {
        BackendTransport::answerLater(this, [proceed = std::move(proceed)] {
            proceed(BackendError{
                BackendError::Kind::notConfigured, 0, {}, QStringLiteral("no backend address or public key is set")});
        });
        return;
    }
    if (!session_) {
        proceed(QString());
        return;
    }
    // The comparison is strict: a token with 61 seconds left is used, one with exactly 60 is
    // refreshed first. During a refresh even a token with time left waits, since its replacement
    // is under way.
    if (session_->expiresAt > Clock::now().addSecs(refreshMargin.count()) && !refreshing_) {
        proceed(session_->accessToken);
        return;
    }
    QPointer<HttpBackendClient> self(this);
    refresh([self, proceed = std::move(proceed)](std::optional<BackendError> error) {
        if (!self)
            return;
        // session_ is looked at again because another waiter of the same refresh may have ended
        // the session before this one runs.
        if (error)
            proceed(*error);
        else if (self->session_)
            proceed(self->session_->accessToken);
        else
            proceed(QString());
    });
}

// Answers with the session, with an empty optional when signed out, or with an error when the
// stored state could not be read or refreshed.
void HttpBackendClient::restoreSession(std::function<void(Result<std::optional<Session>>)> done)
{
    if (!configuration().isConfigured()) {
        BackendTransport::answerLater(this, [done = std::move(done)] {
            done(BackendError{
                BackendError::Kind::notConfigured, 0, {}, QStringLiteral("no backend address or public key is set")});
        });
        return;
    }
    QPointer<HttpBackendClient> self(this);
    secrets_->read(sessionSecretKey(), [self, done = std::move(done)](Keyring::ReadResult stored) {
        if (!self)
            return;
        if (stored.error) {
            // A locked keyring is no sign-out: the session may be read once it opens.
            done(BackendError{BackendError::Kind::network,
                              0,
                              {},
                              QStringLiteral("the keyring could not be read: %1").arg(*stored.error)});
            return;
        }
        std::optional<Session> session;
        if (stored.secret)
            session = decodeSession(stored.secret->toUtf8());
        // Nothing stored and an unreadable record are treated alike. A session already in memory,
        // for example from a sign-in that finished during the read, is kept and returned.
        if (!session) {
            if (!self->session_)
                done(std::optional<Session>());
            else
                done(self->session_);
            return;
        }
        // Set before the refresh below, which takes its token from session_. Listeners may
        // therefore get two signals: one for the stored session and one when the refresh replaces
        // or ends it.
        if (self->session_ != session) {
            self->session_ = session;
            Q_EMIT self->sessionChanged();
        }
        if (session->expiresAt > Clock::now().addSecs(refreshMargin.count())) {
            done(session);
            return;
        }
        self->refresh([self, done](std::optional<BackendError> error) {
            if (!self)
                return;
            // A refused refresh has already cleared session_, so the answer is "signed out" and
            // not an error. After a network failure the session stays in memory and the caller
            // gets the error, so a later call can try the refresh again.
            if (!error)
                done(self->session_);
            else if (error->kind == BackendError::Kind::unauthorized && !self->session_)
                done(std::optional<Session>());
            else
                done(*error);
        });
    });
}

// Trades an identity token for a session. The request leaves its bearer unset, so it goes out with
// the public key even when a session exists. A missing configuration is reported by the transport.
void HttpBackendClient::signInWithIdToken(const QString& provider, const QString& idToken, const QString& nonce,
                                          std::function<void(Result<Session>)> done)
{
    if (provider.isEmpty() || idToken.isEmpty()) {
        BackendTransport::answerLater(this, [done = std::move(done)] {
            done(invalid(QStringLiteral("a sign-in needs a provider and an identity token")));
        });
        return;
    }
    TransportRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/v1/token");
    request.query = QStringLiteral("grant_type=id_token");
    QJsonObject body{{QStringLiteral("provider"), provider}, {QStringLiteral("id_token"), idToken}};
    // An empty nonce is left out, so the body has no such field at all.
    if (!nonce.isEmpty())
        body.insert(QStringLiteral("nonce"), nonce);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.secrets = {idToken, nonce};
    transport_->send(request, [this, done = std::move(done)](Result<TransportReply> result) {
        if (auto* error = std::get_if<BackendError>(&result)) {
            done(*error);
            return;
        }
        const auto session = decodeSession(std::get<TransportReply>(result).body);
        if (!session) {
            done(decodingError(QStringLiteral("the session could not be read")));
            return;
        }
        // Adopted before done runs, so a call made from done already carries the new token.
        adopt(*session);
        done(*session);
    });
}

// Asks the server to end the session, going through authorized so that an expired token is
// refreshed first. If that refresh or the logout fails, done gets the error, but the session is
// ended on this machine all the same.
void HttpBackendClient::signOut(Completion done)
{
    // With no session or no backend there is nothing to ask the server, and the local clean-up
    // counts as success.
    if (!session_ || !configuration().isConfigured()) {
        endSession();
        BackendTransport::answerLater(this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    QPointer<HttpBackendClient> self(this);
    authorized([self, done = std::move(done)](Result<QString> bearer) {
        if (!self)
            return;
        if (auto* error = std::get_if<BackendError>(&bearer)) {
            self->endSession();
            done(*error);
            return;
        }
        TransportRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/auth/v1/logout");
        request.bearer = std::get<QString>(bearer);
        self->transport_->send(request, [self, done](Result<TransportReply> result) {
            if (!self)
                return;
            // Signed out here whatever the server said: the tokens must not outlive the user's choice.
            self->endSession();
            if (auto* error = std::get_if<BackendError>(&result))
                done(*error);
            else
                done(std::nullopt);
        });
    });
}

// The shared path of table, procedure and storage calls. The arguments are captured by value
// because a refresh can delay the sending until after the caller has returned.
void HttpBackendClient::sendCall(const QByteArray& method, const QString& path, const QString& query,
                                 const QByteArray& body, QList<QPair<QByteArray, QByteArray>> headers,
                                 std::function<void(Result<QByteArray>)> done, const QByteArray& contentType)
{
    QPointer<HttpBackendClient> self(this);
    authorized([self, method, path, query, body, headers = std::move(headers), contentType,
                done = std::move(done)](Result<QString> bearer) {
        if (!self)
            return;
        if (auto* error = std::get_if<BackendError>(&bearer)) {
            done(*error);
            return;
        }
        TransportRequest request;
        request.method = method;
        request.path = path;
        request.query = query;
        request.body = body;
        request.headers = headers;
        request.contentType = contentType;
        request.bearer = std::get<QString>(bearer);
        // Read at this point and not on entry, because a refresh in between may have replaced the
        // refresh token.
        if (self->session_)
            request.secrets = {self->session_->refreshToken};
        self->transport_->send(request, [done](Result<TransportReply> result) {
            if (auto* error = std::get_if<BackendError>(&result))
                done(*error);
            else
                done(std::get<TransportReply>(result).body);
        });
    });
}

// For calls whose answer body does not matter: it is dropped, and success becomes an empty
// optional.
void HttpBackendClient::sendCompletion(const QByteArray& method, const QString& path, const QString& query,
                                       const QByteArray& body, QList<QPair<QByteArray, QByteArray>> headers,
                                       Completion done)
{
    sendCall(method, path, query, body, std::move(headers), [done = std::move(done)](Result<QByteArray> result) {
        if (auto* error = std::get_if<BackendError>(&result))
            done(*error);
        else
            done(std::nullopt);
    });
}

// Answers on a later turn, so done does not run before the refusing operation has returned.
void HttpBackendClient::refuse(const QString& why, Completion done)
{
    BackendTransport::answerLater(this, [why, done = std::move(done)] { done(invalid(why)); });
}

// The name becomes part of the path, hence the identifier check. Parameters travel as one JSON
// object, so a call without them sends {}.
void HttpBackendClient::rpc(const QString& function, const QJsonObject& params,
                            std::function<void(Result<QJsonValue>)> done)
{
    if (!isIdentifier(function)) {
        BackendTransport::answerLater(
            this, [done = std::move(done)] { done(invalid(QStringLiteral("not a procedure name"))); });
        return;
    }
    sendCall("POST", QStringLiteral("/rest/v1/rpc/") + function, {},
             QJsonDocument(params).toJson(QJsonDocument::Compact), {},
             [done = std::move(done)](Result<QByteArray> result) {
                 if (auto* error = std::get_if<BackendError>(&result)) {
                     done(*error);
                     return;
                 }
                 const QByteArray body = std::get<QByteArray>(result).trimmed();
                 // An empty body is a null result and not a decoding error, which suits a
                 // procedure that returns nothing.
                 if (body.isEmpty()) {
                     done(QJsonValue(QJsonValue::Null));
                     return;
                 }
                 // A scalar answer (a text, a number) is no JSON document of its own: read it inside an array.
                 QJsonParseError parseError;
                 // 42 becomes [42] and {"a":1} becomes [{"a":1}]. The size test refuses a body
                 // such as 1,2, which would parse inside the brackets as two elements.
                 const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &parseError);
                 if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
                     done(decodingError(QStringLiteral("the answer is not JSON")));
                     return;
                 }
                 done(document.array().first());
             });
}

// Columns "id, name" with a filter owner = 7 give select=id,name&owner=eq.7. Unlike update and
// remove, it accepts an empty filter list and then sets no condition on the rows.
void HttpBackendClient::select(const QString& table, const QString& columns, const QList<EqualityFilter>& filters,
                               std::function<void(Result<QJsonArray>)> done)
{
    QStringList columnList;
    bool valid = isIdentifier(table) && filtersAreValid(filters);
    // An empty columns text splits into one empty name and is refused; a caller that wants whole
    // rows passes *.
    for (const QString& column : columns.split(u',')) {
        const QString name = column.trimmed();
        valid = valid && (name == u"*" || isIdentifier(name));
        columnList << name;
    }
    if (!valid) {
        BackendTransport::answerLater(
            this, [done = std::move(done)] { done(invalid(QStringLiteral("not a table or column name"))); });
        return;
    }
    QString query = QStringLiteral("select=") + columnList.join(u',');
    if (!filters.isEmpty())
        query += u'&' + filterQuery(filters);
    sendCall("GET", QStringLiteral("/rest/v1/") + table, query, {}, {},
             [done = std::move(done)](Result<QByteArray> result) {
                 if (auto* error = std::get_if<BackendError>(&result)) {
                     done(*error);
                     return;
                 }
                 const QJsonDocument document = QJsonDocument::fromJson(std::get<QByteArray>(result));
                 if (!document.isArray()) {
                     done(decodingError(QStringLiteral("the rows are not a JSON array")));
                     return;
                 }
                 done(document.array());
             });
}

// One object or a whole array of rows goes out in a single request.
void HttpBackendClient::insert(const QString& table, const QJsonValue& rows, Completion done)
{
    if (!isIdentifier(table) || !isRowSet(rows)) {
        refuse(QStringLiteral("an insert needs a table name and rows"), std::move(done));
        return;
    }
    sendCompletion("POST", QStringLiteral("/rest/v1/") + table, {}, jsonBytes(rows), {}, std::move(done));
}

// Inserts rows and asks the server to merge those that match an existing row in the onConflict
// columns. These must be named, and an empty part, as in "id,,owner", is refused.
void HttpBackendClient::upsert(const QString& table, const QJsonValue& rows, const QString& onConflict, Completion done)
{
    bool valid = isIdentifier(table) && isRowSet(rows) && !onConflict.isEmpty();
    for (const QString& column : onConflict.split(u','))
        valid = valid && isIdentifier(column.trimmed());
    if (!valid) {
        refuse(QStringLiteral("an upsert needs a table name, rows and its unique columns"), std::move(done));
        return;
    }
    QString columns = onConflict;
    // The check above trims the names, so "id, owner" is accepted; the space is taken out here to
    // send on_conflict=id,owner.
    columns.remove(u' ');
    sendCompletion("POST", QStringLiteral("/rest/v1/") + table, QStringLiteral("on_conflict=") + columns,
                   jsonBytes(rows), {{"Prefer", "resolution=merge-duplicates"}}, std::move(done));
}

// An empty patch is refused as well, since it names nothing to change.
void HttpBackendClient::update(const QString& table, const QJsonObject& patch, const QList<EqualityFilter>& filters,
                               Completion done)
{
    // Without a filter the change would reach every row the caller may write.
    if (!isIdentifier(table) || filters.isEmpty() || !filtersAreValid(filters) || patch.isEmpty()) {
        refuse(QStringLiteral("an update needs a table name, values and a filter"), std::move(done));
        return;
    }
    sendCompletion("PATCH", QStringLiteral("/rest/v1/") + table, filterQuery(filters), jsonBytes(patch), {},
                   std::move(done));
}

// A filter is required as in update: without one the request would address the whole table.
void HttpBackendClient::remove(const QString& table, const QList<EqualityFilter>& filters, Completion done)
{
    if (!isIdentifier(table) || filters.isEmpty() || !filtersAreValid(filters)) {
        refuse(QStringLiteral("a delete needs a table name and a filter"), std::move(done));
        return;
    }
    sendCompletion("DELETE", QStringLiteral("/rest/v1/") + table, filterQuery(filters), {}, {}, std::move(done));
}

// Uses sendCall directly because sendCompletion has no way to pass the content type of the data.
void HttpBackendClient::upload(const QString& bucket, const QString& path, const QByteArray& data,
                               const QString& contentType, bool replace, Completion done)
{
    const auto encoded = encodedObjectPath(path);
    if (!isIdentifier(bucket) || !encoded || contentType.isEmpty()) {
        refuse(QStringLiteral("not a bucket or object path"), std::move(done));
        return;
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    // Without replace the header is absent, and the server decides what happens to an existing
    // object.
    if (replace)
        headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
    // The two-argument form of arg fills both places in one pass. Chained calls could take a %20
    // in the encoded path for a placeholder.
    sendCall(
        "POST", QStringLiteral("/storage/v1/object/%1/%2").arg(bucket, *encoded), {}, data, headers,
        [done = std::move(done)](Result<QByteArray> result) {
            if (auto* error = std::get_if<BackendError>(&result))
                done(*error);
            else
                done(std::nullopt);
        },
        contentType.toUtf8());
}

void HttpBackendClient::removeObjects(const QString& bucket, const QStringList& paths, Completion done)
{
    bool valid = isIdentifier(bucket) && !paths.isEmpty();
    QJsonArray prefixes;
    // encodedObjectPath serves as a check here; the path itself is sent unencoded because it
    // travels in the JSON body and not in the address. One bad path refuses the whole batch.
    for (const QString& path : paths) {
        valid = valid && encodedObjectPath(path).has_value();
        prefixes.append(path);
    }
    if (!valid) {
        refuse(QStringLiteral("not a bucket or object path"), std::move(done));
        return;
    }
    sendCompletion("DELETE", QStringLiteral("/storage/v1/object/") + bucket, {},
                   QJsonDocument(QJsonObject{{QStringLiteral("prefixes"), prefixes}}).toJson(QJsonDocument::Compact),
                   {}, std::move(done));
}

// Builds the address without a request, so it does not tell whether the object exists. Bad input
// or a missing configuration gives an empty QUrl.
QUrl HttpBackendClient::publicUrl(const QString& bucket, const QString& path) const
{
    const auto encoded = encodedObjectPath(path);
    if (!configuration().isConfigured() || !isIdentifier(bucket) || !encoded)
        return {};
    QUrl url = configuration().baseUrl;
    // Both halves are already percent-encoded, and StrictMode takes them so. Decoded mode would
    // read the % as text and turn %20 into %2520. A path in the base address stays in front.
    url.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral("/storage/v1/object/public/%1/%2").arg(bucket, *encoded),
                QUrl::StrictMode);
    return url;
}

} // namespace vexlo::backend
