#include "server/gateway/Gateway.h"

#include "server/gateway/Keys.h"
#include "server/gateway/PgPool.h"
#include "server/gateway/Storage.h"
#include "server/gateway/Throttle.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <atomic>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <vector>

Q_LOGGING_CATEGORY(lcGateway, "vexlo.server.gateway")

namespace vexlo::server {

namespace {

// ---- small helpers ------------------------------------------------------------------------------------------

const QString kIssuer = QStringLiteral("vexlo");
const QString kIdentityIssuer = QStringLiteral("vexlo-identity");
const QString kIdentityAudience = QStringLiteral("com.korvanel.Vexlo");
const QString kUserAudience = QStringLiteral("authenticated");
const QString kBucket = QStringLiteral("avatars");

HttpResponse errorResponse(int status, const QString& code, const QString& message, const QString& word)
{
    const QJsonObject body{
        {QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("error"), word}};
    return HttpResponse::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

HttpResponse refusal(int status, const QString& word, const QString& message)
{
    return errorResponse(status, word, message, word);
}

HttpResponse jsonResponse(int status, const QJsonValue& value)
{
    if (value.isArray())
        return HttpResponse::json(status, QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return HttpResponse::json(status, QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

bool isIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

bool isUuid(const QString& text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(text).hasMatch();
}

// Only ever called with names that passed isIdentifier and the catalogue.
QByteArray quoted(const QString& identifier)
{
    return '"' + identifier.toUtf8() + '"';
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

int depthOf(const QJsonValue& value)
{
    if (value.isArray()) {
        int deepest = 0;
        for (const QJsonValue item : value.toArray())
            deepest = std::max(deepest, depthOf(item));
        return deepest + 1;
    }
    if (value.isObject()) {
        int deepest = 0;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            deepest = std::max(deepest, depthOf(it.value()));
        return deepest + 1;
    }
    return 0;
}

/// The body as JSON, an empty body as `emptyAs`; a refusal for anything unreadable or nested too deep.
std::optional<QJsonValue> parseBody(const QByteArray& body, const QJsonValue& emptyAs, HttpResponse* refused)
{
    if (body.trimmed().isEmpty())
        return emptyAs;
    if (body.size() > Gateway::kJsonLimit) {
        *refused = refusal(413, QStringLiteral("payload_too_large"), QStringLiteral("The request body is too large."));
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        *refused = refusal(400, QStringLiteral("invalid_json"), QStringLiteral("The request body is not JSON."));
        return std::nullopt;
    }
    const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (depthOf(value) > Gateway::kDepthLimit) {
        *refused =
            refusal(400, QStringLiteral("json_too_deep"), QStringLiteral("The request body is nested too deeply."));
        return std::nullopt;
    }
    return value;
}

/// The path as it travels, every segment percent-encoded again: a decoded space, newline or quote could
/// otherwise pose as another field of the log line.
QString loggedPath(const QStringList& segments)
{
    QByteArray path;
    for (const QString& segment : segments)
        path += '/' + QUrl::toPercentEncoding(segment);
    return QString::fromLatin1(path);
}

QString loggedMethod(const QByteArray& method)
{
    QString out;
    for (const char c : method.left(10))
        out += (c >= 'A' && c <= 'Z') ? QLatin1Char(c) : QLatin1Char('?');
    return out;
}

/// A text that holds a NUL anywhere: libpq passes parameters as C strings, so it would arrive cut short.
bool holdsNul(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().contains(QChar(0));
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue& item) { return holdsNul(item); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key().contains(QChar(0)) || holdsNul(it.value()))
                return true;
        }
    }
    return false;
}

/// A day string "YYYY-MM-DD" as its date; an invalid date for anything else.
QDate dayOf(const QJsonValue& value)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        return {};
    return QDate::fromString(value.toString(), Qt::ISODate);
}

/// A day of the daily rows: "YYYY-MM-DD" from 2000-01-01 to two days past today (a phone's calendar may run a
/// day ahead of ours). Phones send their recent days; an unbounded one made the running totals rebuild without end.
bool isSaneDay(const QJsonValue& value, qint64 nowSeconds)
{
    const QDate day = dayOf(value);
    const QDate today = QDateTime::fromSecsSinceEpoch(nowSeconds, QTimeZone::utc()).date();
    return day.isValid() && day >= QDate(2000, 1, 1) && day <= today.addDays(2);
}

HttpResponse nulRefusal()
{
    return HttpResponse::json(400,
                              QByteArrayLiteral("{\"code\":\"22P05\",\"message\":\"A text holds a NUL character.\","
                                                "\"error\":\"invalid_input\"}"));
}

} // namespace

// ---- one transaction ----------------------------------------------------------------------------------------

struct SqlFailure
{
    QByteArray state;
    QString message;
};

/// What a piece of work answers: the response, and whether its changes stay (a refused secret still counts
/// against the rate limit).
struct Answer
{
    HttpResponse response;
    bool commit = true;
};

/// One request's transaction on one connection. Statements go out in libpq's pipeline mode: the opening
/// (BEGIN and the caller's settings) travels with the first statement and the closing (the reply a procedure
/// asked for, COMMIT) with the last one, so a request costs two round trips to the database, not six.
class Transaction
{
public:
    struct ResultDeleter
    {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;

    struct Step
    {
        QByteArray sql;
        QList<std::optional<QByteArray>> params;
        QList<Oid> types;
    };

    /// `deadline` bounds the wait for the server's answers: past it the connection is given up (it is closed
    /// when given back), for a server that holds the connection open but answers nothing.
    Transaction(pg_conn* connection, std::vector<Step> opening, QDeadlineTimer deadline = QDeadlineTimer::Forever)
        : connection_(connection), opening_(std::move(opening)), deadline_(deadline)
    {
    }

    /// Runs one statement with bound text parameters (typed by `types` where given); null on failure, with
    /// `failure()` set.
    Result exec(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {},
                const QList<Oid>& types = {})
    {
        std::vector<Step> steps = takeOpening();
        steps.push_back({sql, params, types});
        std::vector<Result> results = run(steps);
        return results.size() == steps.size() ? std::move(results.back()) : nullptr;
    }

    /// Runs the request's last statement and commits with it; null when the statement or the commit failed.
    Result execAndCommit(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {},
                         const QList<Oid>& types = {})
    {
        std::vector<Step> steps = takeOpening();
        steps.push_back({sql, params, types});
        const size_t statement = steps.size() - 1;
        appendClosing(steps);
        std::vector<Result> results = run(steps);
        if (results.size() != steps.size())
            return nullptr;
        readClosing(results[statement + 1]);
        committed_ = true;
        return std::move(results[statement]);
    }

    /// Commits what the statements so far did; false with `failure()` set.
    bool commit()
    {
        if (committed_)
            return true;
        if (!opening_.empty()) { // nothing was sent: nothing to keep
            committed_ = true;
            return true;
        }
        std::vector<Step> steps;
        appendClosing(steps);
        std::vector<Result> results = run(steps);
        if (results.size() != steps.size())
            return false;
        readClosing(results[0]);
        committed_ = true;
        return true;
    }

    /// Ends a transaction that is open or failed.
    void rollback()
    {
        if (!abandoned_ && PQtransactionStatus(connection_) != PQTRANS_IDLE)
            PQclear(PQexec(connection_, "ROLLBACK"));
    }

    /// The first column of the first row as text, or nullopt for no row or null.
    static std::optional<QByteArray> value(const Result& result, int row = 0, int column = 0)
    {
        if (!result || row >= PQntuples(result.get()) || column >= PQnfields(result.get()) ||
            PQgetisnull(result.get(), row, column))
            return std::nullopt;
        return QByteArray(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column));
    }

    [[nodiscard]] const SqlFailure& failure() const { return failure_; }
    /// The status and word a procedure set in response.status / response.error, read at commit.
    [[nodiscard]] int askedStatus() const { return askedStatus_; }
    [[nodiscard]] QString askedError() const { return askedError_; }

private:
    std::vector<Step> takeOpening()
    {
        std::vector<Step> steps = std::move(opening_);
        opening_.clear();
        return steps;
    }

    static void appendClosing(std::vector<Step>& steps)
    {
        steps.push_back({QByteArrayLiteral("SELECT current_setting('response.status', true), "
                                           "current_setting('response.error', true)"),
                         {},
                         {}});
        steps.push_back({QByteArrayLiteral("COMMIT"), {}, {}});
    }

    void readClosing(const Result& settings)
    {
        bool ok = false;
        const int asked = QString::fromUtf8(value(settings, 0, 0).value_or(QByteArray())).toInt(&ok);
        if (ok && asked >= 400 && asked <= 599) {
            askedStatus_ = asked;
            askedError_ = QString::fromUtf8(value(settings, 0, 1).value_or(QByteArray())).trimmed();
        }
    }

    void fail(const PGresult* result)
    {
        const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        failure_.state = state != nullptr ? QByteArray(state) : QByteArrayLiteral("08006");
        failure_.message =
            primary != nullptr ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
    }

    /// Waits until the next result can be read without blocking; false when the deadline passed first.
    bool awaitResult()
    {
        if (deadline_.isForever())
            return true;
        while (PQisBusy(connection_) == 1) {
            const qint64 left = deadline_.remainingTime();
            pollfd ready{PQsocket(connection_), POLLIN, 0};
            if (left <= 0 || ::poll(&ready, 1, int(left)) == 0) {
                abandoned_ = true;
                failure_ =
                    SqlFailure{QByteArrayLiteral("57014"), QStringLiteral("The database did not answer in time.")};
                return false;
            }
            if (PQconsumeInput(connection_) != 1)
                return true; // the connection broke: the result says so
        }
        return true;
    }

    // Sends every step in one pipeline and reads their results; fewer results than steps when one failed
    // (those after it were skipped by the server).
    std::vector<Result> run(const std::vector<Step>& steps)
    {
        std::vector<Result> results;
        if (abandoned_)
            return results;
        if (PQenterPipelineMode(connection_) != 1) {
            fail(nullptr);
            return results;
        }
        bool sent = true;
        for (const Step& step : steps) {
            std::vector<const char*> values;
            values.reserve(size_t(step.params.size()));
            for (const auto& param : step.params)
                values.push_back(param ? param->constData() : nullptr);
            std::vector<Oid> oids(step.types.begin(), step.types.end());
            if (PQsendQueryParams(connection_, step.sql.constData(), int(values.size()),
                                  oids.empty() ? nullptr : oids.data(), values.data(), nullptr, nullptr, 0) != 1) {
                sent = false;
                break;
            }
        }
        if (!sent || PQpipelineSync(connection_) != 1) {
            fail(nullptr);
            PQexitPipelineMode(connection_);
            // The connection is in an unknown state: closing it is the only safe way on.
            PQreset(connection_);
            return results;
        }
        bool failed = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (!awaitResult())
                return {};
            Result result(PQgetResult(connection_));
            // Each query's results end with a null.
            while (true) {
                if (!awaitResult())
                    return {};
                PGresult* extra = PQgetResult(connection_);
                if (extra == nullptr)
                    break;
                PQclear(extra);
            }
            const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
            if (failed)
                continue;
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                fail(result.get());
                failed = true;
                continue;
            }
            results.push_back(std::move(result));
        }
        // The sync point's own result, then back to ordinary mode.
        while (true) {
            if (!awaitResult())
                return {};
            PGresult* result = PQgetResult(connection_);
            if (result == nullptr)
                break;
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync)
                break;
        }
        if (PQexitPipelineMode(connection_) != 1)
            PQreset(connection_);
        return results;
    }

    pg_conn* connection_;
    std::vector<Step> opening_;
    QDeadlineTimer deadline_;
    bool abandoned_ = false; ///< the server did not answer in time: nothing more is sent or awaited
    SqlFailure failure_;
    bool committed_ = false;
    int askedStatus_ = 0;
    QString askedError_;
};

namespace {

int statusOf(const SqlFailure& failure)
{
    return statusOfSqlError(failure.state, failure.message);
}

} // namespace

int statusOfSqlError(const QByteArray& state, const QString& message)
{
    if (state == "42501")
        return message.startsWith(QLatin1String("not_signed_in")) ? 401 : 403;
    if (state == "23505" || state == "23503" || state == "P0409")
        return 409;
    if (state == "P0002" || state == "42883" || state == "42P01")
        return 404;
    if (state == "P0429")
        return 429;
    if (state == "28000")
        return 401;
    if (state == "57014")
        return 504;
    // The database is gone, going or not taking connections: worth trying again shortly.
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return 503;
    if (state.startsWith("22") || state.startsWith("23") || state == "42703" || state == "P0001" || state == "42804" ||
        state == "42P18")
        return 400;
    return 500;
}

namespace {

HttpResponse sqlErrorResponse(const SqlFailure& failure)
{
    static const QRegularExpression ownWord(QStringLiteral("^([a-z_]+)(:.*)?$"));
    const int status = statusOf(failure);
    const QRegularExpressionMatch match = ownWord.match(failure.message);
    QString word;
    QString message;
    if (match.hasMatch()) {
        // The schema's own errors are a word and, at most, the name of what was refused: safe to pass on.
        word = match.captured(1);
        message = failure.message;
    } else {
        word = status == 401   ? QStringLiteral("not_signed_in")
               : status == 403 ? QStringLiteral("forbidden")
               : status == 404 ? QStringLiteral("not_found")
               : status == 409 ? QStringLiteral("conflict")
               : status == 504 ? QStringLiteral("timeout")
               : status == 503 ? QStringLiteral("unavailable")
               : status == 400 ? QStringLiteral("invalid_input")
                               : QStringLiteral("server_error");
        // PostgreSQL's texts about a bad value quote the value; they never leave the server.
        if (failure.state.startsWith("22"))
            message = QStringLiteral("A value of the request is not valid.");
        else if (status == 500)
            message = QStringLiteral("The server could not answer.");
        else
            message = failure.message;
    }
    HttpResponse response = errorResponse(status, QString::fromLatin1(failure.state), message, word);
    if (status == 429)
        response.headers.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("60")});
    if (status == 500)
        qCWarning(lcGateway).noquote() << "[Gateway] database error" << failure.state;
    return response;
}

} // namespace

// ---- what the catalogue said --------------------------------------------------------------------------------

/// The columns of tables and the signatures of procedures, as the catalogue answered them a moment ago. It
/// only saves the lookup's round trip: PostgreSQL still checks every privilege and policy at the statement, so
/// an entry that is out of date at worst names a column or procedure that the statement then refuses. Only
/// found names are kept, for a minute, so a migration is seen soon without a restart.
class CatalogueCache
{
public:
    std::optional<QStringList> find(const QString& key)
    {
        QMutexLocker lock(&mutex_);
        const auto it = entries_.constFind(key);
        if (it == entries_.cend() || it->expiry.hasExpired())
            return std::nullopt;
        return it->rows;
    }

    void keep(const QString& key, const QStringList& rows)
    {
        QMutexLocker lock(&mutex_);
        if (entries_.size() > 10000) // names come from requests: never grow without bound
            entries_.clear();
        entries_.insert(key, Entry{rows, QDeadlineTimer(60 * 1000)});
    }

private:
    struct Entry
    {
        QStringList rows;
        QDeadlineTimer expiry;
    };
    QMutex mutex_;
    QHash<QString, Entry> entries_;
};

// ---- the gateway --------------------------------------------------------------------------------------------

Gateway::Gateway(GatewayConfig config, PgPool& pool, PgPool* readPool)
    : config_(std::move(config)), pool_(pool), readPool_(readPool), jwt_(config_.jwtSecret),
      identity_(config_.identitySecret), publicKey_(publicKeyFor(config_.jwtSecret)),
      catalogue_(std::make_unique<CatalogueCache>()), answers_(std::make_unique<AnswerCache>(config_.answerCacheMs)),
      expensive_(std::make_unique<CallBudget>(config_.expensivePerMinute)),
      uploads_(std::make_unique<CallBudget>(config_.uploadsPerMinute))
{
    clock_.start();
    // A gateway killed mid-upload leaves its temporary behind; one a minute old belongs to no live upload.
    if (const int removed = removeLeftoverUploads(storageRoot(), 60); removed > 0)
        qCInfo(lcGateway).noquote() << "[Gateway] removed" << removed << "unfinished uploads";
    // Our own key, which never expires: the same claims for every request that carries it.
    publicClaims_ = jwt_.verify(publicKey_, now()).value_or(QJsonObject());
}

Gateway::~Gateway() = default;

qint64 Gateway::now() const
{
    return config_.now ? config_.now() : QDateTime::currentSecsSinceEpoch();
}

QString Gateway::storageRoot() const
{
    return config_.storageDir + QLatin1Char('/') + kBucket;
}

qint64 Gateway::bodyLimit(const QByteArray& method, const QStringList& path)
{
    if (method == "POST" && path.value(0) == QLatin1String("storage"))
        return kObjectLimit;
    return kJsonLimit;
}

HttpResponse Gateway::handle(const HttpRequest& request) const
{
    QElapsedTimer timer;
    timer.start();
    HttpResponse response = route(request);
    response.headers.append({QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")});
    // The path only: queries carry filter values, bodies carry secrets and invite codes. One pass of arg(): a
    // chained one would read a "%2" inside the path as its own place marker.
    qCInfo(lcGateway).noquote() << QStringLiteral("[Gateway] %1 %2 %3 %4ms")
                                       .arg(loggedMethod(request.method), loggedPath(request.path).left(300),
                                            QString::number(response.status), QString::number(timer.elapsed()));
    return response;
}

std::optional<HttpResponse> Gateway::admit(HttpRequest& head) const
{
    const QStringList& path = head.path;
    const bool storage = path.value(0) == QLatin1String("storage") && path.value(1) == QLatin1String("v1") &&
                         path.value(2) == QLatin1String("object");
    if (storage && path.value(3) == QLatin1String("public"))
        return std::nullopt;
    HttpResponse refused;
    const std::optional<Caller> caller = authorize(head, &refused);
    if (!caller)
        return refused;
    head.admitted = *caller;
    // An upload is the one large body: only its owner's, into its owner's folder, is read.
    if (storage && head.method == "POST" && path.size() >= 5) {
        if (!caller->signedIn)
            return refusal(401, QStringLiteral("not_signed_in"), QStringLiteral("Sign in first."));
        if (path.value(3) == kBucket && path.value(4) != caller->userId)
            return refusal(403, QStringLiteral("forbidden"), QStringLiteral("Write only in your own folder."));
    }
    return std::nullopt;
}

HttpResponse Gateway::route(const HttpRequest& request) const
{
    const QStringList& path = request.path;
    const QByteArray& method = request.method;
    const auto is = [&path](std::initializer_list<const char*> prefix) {
        if (path.size() < qsizetype(prefix.size()))
            return false;
        qsizetype i = 0;
        for (const char* part : prefix) {
            if (path[i++] != QLatin1String(part))
                return false;
        }
        return true;
    };
    // Made only when answered: building an error body on every request cost more than the routing.
    const auto notFound = [] { return refusal(404, QStringLiteral("not_found"), QStringLiteral("No such endpoint.")); };
    const auto wrongMethod = [] {
        return refusal(405, QStringLiteral("method_not_allowed"),
                       QStringLiteral("The endpoint does not take this method."));
    };

    // Stored avatars are public: their links are shown to everyone on the boards.
    if (is({"storage", "v1", "object", "public"}))
        return method == "GET" ? storeRead(request) : wrongMethod();

    HttpResponse refused;
    const auto* admitted = std::any_cast<Caller>(&request.admitted);
    const std::optional<Caller> caller = admitted != nullptr ? *admitted : authorize(request, &refused);
    if (!caller)
        return refused;

    if (is({"rest", "v1", "rpc"}) && path.size() == 4)
        return method == "POST" ? rpc(request, *caller, path[3]) : wrongMethod();
    if (is({"rest", "v1"}) && path.size() == 3)
        return table(request, *caller, path[2]);
    if (is({"auth", "v1", "token"}) && path.size() == 3)
        return method == "POST" ? token(request) : wrongMethod();
    if (is({"auth", "v1", "logout"}) && path.size() == 3)
        return method == "POST" ? logout(request, *caller) : wrongMethod();
    if (is({"identity", "v1", "accounts"}) && path.size() == 3)
        return method == "POST" ? identityAccounts(request) : wrongMethod();
    if (is({"identity", "v1", "token"}) && path.size() == 3)
        return method == "POST" ? identityToken(request) : wrongMethod();
    if (is({"storage", "v1", "object"}) && path.size() >= 4) {
        if (method == "POST" && path.size() >= 5)
            return storeUpload(request, *caller);
        if (method == "DELETE" && path.size() == 4)
            return storeDelete(request, *caller);
        return wrongMethod();
    }
    return notFound();
}

std::optional<Caller> Gateway::authorize(const HttpRequest& request, HttpResponse* refused) const
{
    const qint64 at = now();
    const std::optional<QJsonObject> key = verified(request.header("apikey"), at);
    if (!key || key->value(QStringLiteral("role")) != QStringLiteral("anon") ||
        key->value(QStringLiteral("iss")) != kIssuer) {
        *refused = refusal(401, QStringLiteral("invalid_api_key"), QStringLiteral("The request needs a valid apikey."));
        return std::nullopt;
    }
    Caller caller;
    caller.claims = *key;
    const QByteArray authorization = request.header("authorization");
    if (authorization.isEmpty())
        return caller;
    const HttpResponse invalid =
        refusal(401, QStringLiteral("invalid_token"), QStringLiteral("The bearer token is not valid."));
    if (!authorization.toLower().startsWith("bearer ")) {
        *refused = invalid;
        return std::nullopt;
    }
    const QByteArray token = authorization.mid(7).trimmed();
    const std::optional<QJsonObject> claims = verified(token, at);
    if (!claims || claims->value(QStringLiteral("iss")) != kIssuer) {
        *refused = invalid;
        return std::nullopt;
    }
    const QString role = claims->value(QStringLiteral("role")).toString();
    if (role == QLatin1String("anon")) {
        caller.claims = *claims;
        return caller;
    }
    const QJsonValue audience = claims->value(QStringLiteral("aud"));
    const bool audienceMatches =
        audience == kUserAudience || (audience.isArray() && audience.toArray().contains(kUserAudience));
    const QString subject = claims->value(QStringLiteral("sub")).toString();
    if (role != QLatin1String("authenticated") || !audienceMatches ||
        !claims->value(QStringLiteral("exp")).isDouble() || !isUuid(subject) ||
        !isUuid(claims->value(QStringLiteral("session_id")).toString())) {
        *refused = invalid;
        return std::nullopt;
    }
    caller.signedIn = true;
    caller.claims = *claims;
    caller.userId = subject.toLower();
    caller.sessionId = claims->value(QStringLiteral("session_id")).toString();
    return caller;
}

std::optional<QJsonObject> Gateway::verified(const QByteArray& token, qint64 at) const
{
    if (token == publicKey_ && !publicClaims_.isEmpty())
        return publicClaims_;
    return jwt_.verify(token, at);
}

HttpResponse Gateway::inTransaction(const Caller* caller, const QString& clientIp,
                                    const std::function<std::optional<Answer>(Transaction&)>& work, bool* committed,
                                    PgPool* pool) const
{
    if (committed != nullptr)
        *committed = false;
    PgPool& chosen = pool != nullptr ? *pool : pool_;
    // The replica gets a deadline of its own: a read it cannot answer in time goes to the primary.
    const bool replica = &chosen == readPool_;
    QDeadlineTimer deadline = replica ? QDeadlineTimer(config_.replicaDeadlineMs) : QDeadlineTimer::Forever;
    PgPool::Lease lease = replica ? chosen.acquire(config_.replicaDeadlineMs) : chosen.acquire();
    if (!lease) {
        qCWarning(lcGateway).noquote() << "[Gateway] no database connection:" << chosen.lastError();
        return refusal(503, QStringLiteral("unavailable"), QStringLiteral("The database cannot be reached."));
    }
    std::vector<Transaction::Step> opening{{QByteArrayLiteral("BEGIN"), {}, {}}};
    // Each request's own bound, for this transaction only: the owner's long work (migrations, seeding) keeps
    // the role's.
    const QByteArray timeout = QByteArray::number(std::max(1, config_.statementTimeoutMs));
    if (caller != nullptr) {
        const QByteArray role = caller->signedIn ? QByteArrayLiteral("authenticated") : QByteArrayLiteral("anon");
        const QByteArray claims = QJsonDocument(caller->claims).toJson(QJsonDocument::Compact);
        opening.push_back({QByteArrayLiteral("SELECT set_config('role', $1, true), "
                                             "set_config('request.jwt.claims', $2, true), "
                                             "set_config('request.client_ip', $3, true), "
                                             "set_config('statement_timeout', $4, true)"),
                           {role, claims, clientIp.toUtf8(), timeout},
                           {}});
        if (caller->signedIn)
            opening.push_back({QByteArrayLiteral("SELECT auth.require_session()"), {}, {}});
    } else {
        opening.push_back({QByteArrayLiteral("SELECT set_config('request.client_ip', $1, true), "
                                             "set_config('statement_timeout', $2, true)"),
                           {clientIp.toUtf8(), timeout},
                           {}});
    }
    Transaction tx(lease.get(), std::move(opening), deadline);
    const std::optional<Answer> answer = work(tx);
    if (!answer) {
        HttpResponse response = sqlErrorResponse(tx.failure());
        tx.rollback();
        return response;
    }
    if (!answer->commit) {
        tx.rollback();
        return answer->response;
    }
    if (!tx.commit()) {
        HttpResponse failed = sqlErrorResponse(tx.failure());
        tx.rollback();
        return failed;
    }
    if (committed != nullptr)
        *committed = true;
    // A procedure may ask for an error reply whose work must still be kept (a missed invite code counts).
    if (tx.askedStatus() != 0) {
        const QString word = isIdentifier(tx.askedError()) ? tx.askedError() : QStringLiteral("error");
        return errorResponse(tx.askedStatus(), word, word, word);
    }
    return answer->response;
}

HttpResponse Gateway::readOnly(const Caller& caller, const QString& clientIp,
                               const std::function<std::optional<Answer>(Transaction&)>& work) const
{
    if (readPool_ == nullptr || clock_.elapsed() < replicaAsideUntil_.load())
        return inTransaction(&caller, clientIp, work);
    HttpResponse response = inTransaction(&caller, clientIp, work, nullptr, readPool_);
    // A replica that is down, refuses or does not answer in time is left alone a while: the primary answers.
    if (response.status == 503 || response.status == 500 || response.status == 504) {
        replicaAsideUntil_.store(clock_.elapsed() + config_.replicaAsideMs);
        qCWarning(lcGateway).noquote() << "[Gateway] the replica failed; reads go to the primary for"
                                       << config_.replicaAsideMs << "ms";
    }
    // A session opened a moment ago may not have reached the replica yet.
    if (response.status == 401 || response.status == 503 || response.status == 500 || response.status == 504)
        response = inTransaction(&caller, clientIp, work);
    return response;
}

std::optional<HttpResponse> Gateway::refusedSession(const Caller& caller, const QString& clientIp) const
{
    const HttpResponse checked = inTransaction(&caller, clientIp, [](Transaction& tx) -> std::optional<Answer> {
        if (!tx.execAndCommit(QByteArrayLiteral("SELECT 1")))
            return std::nullopt;
        return Answer{HttpResponse::empty(204)};
    });
    if (checked.status == 204)
        return std::nullopt;
    return checked;
}

namespace {

/// The most rows a board answers: the app asks for 100.
constexpr int kBoardRows = 100;

/// A board's arguments as one board is asked for however they are written: the full length (the rows asked
/// for, at most kBoardRows, are returned) and no start day that is the day itself. Nothing for arguments the
/// procedure refuses anyway.
std::optional<int> normaliseBoard(QJsonObject& arguments)
{
    const QJsonValue limit = arguments.value(QStringLiteral("p_limit"));
    const double asked = limit.toDouble();
    if (!limit.isDouble() || asked != std::floor(asked) || asked < 1)
        return std::nullopt;
    arguments.insert(QStringLiteral("p_limit"), kBoardRows);
    const QJsonValue start = arguments.value(QStringLiteral("p_start_date"));
    if (start.isNull() || start == arguments.value(QStringLiteral("p_date")))
        arguments.remove(QStringLiteral("p_start_date"));
    return int(std::min<double>(asked, kBoardRows));
}

/// A board is of one day or of the month to date: a start day, when one is sent, is the first of the board's
/// month (the day itself on the first). Any other is refused here, before it costs a transaction, with the
/// database's own answer; a day that is not one is left to the procedure, which names it.
std::optional<HttpResponse> refusedBoardStart(const QJsonObject& arguments)
{
    const QJsonValue start = arguments.value(QStringLiteral("p_start_date"));
    if (start.isUndefined() || start.isNull())
        return std::nullopt;
    const QDate first = dayOf(start);
    const QDate last = dayOf(arguments.value(QStringLiteral("p_date")));
    if (!first.isValid() || !last.isValid() || first == QDate(last.year(), last.month(), 1))
        return std::nullopt;
    return errorResponse(400, QStringLiteral("22023"),
                         QStringLiteral("invalid_start_date: p_start_date must be the first day of the month of "
                                        "p_date"),
                         QStringLiteral("invalid_start_date"));
}

/// The first `count` rows of a JSON array of rows.
QByteArray firstRows(const QByteArray& rows, int count)
{
    // A board is computed at kBoardRows: asked for as many, it is sent as it came, not read and written again.
    if (count >= kBoardRows)
        return rows;
    QJsonArray all = QJsonDocument::fromJson(rows).array();
    if (all.size() <= count)
        return rows;
    while (all.size() > count)
        all.removeLast();
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

/// The calls whose cost grows with the boards: each caller has a budget of them.
bool isExpensive(const QString& name)
{
    static const QStringList names{QStringLiteral("get_trodboard"), QStringLiteral("get_trodboard_streak"),
                                   QStringLiteral("get_trodboard_month_winners"), QStringLiteral("get_world_stats"),
                                   QStringLiteral("get_top_countries")};
    return names.contains(name);
}

} // namespace

HttpResponse Gateway::expensiveCall(const HttpRequest& request, const Caller& caller, const QString& name,
                                    const QJsonObject& arguments, const std::function<HttpResponse()>& compute) const
{
    const QString who =
        caller.signedIn ? QStringLiteral("user:") + caller.userId : QStringLiteral("ip:") + request.peerAddress;
    if (!expensive_->take(who)) {
        HttpResponse limited =
            refusal(429, QStringLiteral("rate_limited"), QStringLiteral("Too many board requests; wait a moment."));
        limited.headers.append({QByteArrayLiteral("Retry-After"), QByteArray::number(expensive_->secondsLeft())});
        return limited;
    }
    // A kept answer, or one read on a replica that may lag, would outlive a sign-out: the session is checked
    // on the primary first.
    if (caller.signedIn && (readPool_ != nullptr || config_.answerCacheMs > 0)) {
        if (std::optional<HttpResponse> ended = refusedSession(caller, request.peerAddress))
            return *ended;
    }
    // The world's boards and statistics are the same for every caller; a group's depend on who asks.
    const QJsonValue group = arguments.value(QStringLiteral("p_group_id"));
    if (!group.isUndefined() && !group.isNull())
        return compute();
    // The world statistics carry the signed-in caller's own figures: those are kept per user.
    const QString audience = !caller.signedIn                           ? QStringLiteral("anon")
                             : name == QLatin1String("get_world_stats") ? QStringLiteral("user:") + caller.userId
                                                                        : QStringLiteral("authenticated");
    const QString key = audience + QLatin1Char(':') + name + QLatin1Char(':') +
                        QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    return answers_->answer(key, compute, caller.signedIn ? caller.userId : QString());
}

// ---- tables -------------------------------------------------------------------------------------------------

namespace {

struct TableQuery
{
    QStringList select; ///< empty = every column
    QStringList onConflict;
    QList<QPair<QString, QString>> filters; ///< column, value
    bool representation = false;
    bool merge = false;
    bool ignoreDuplicates = false;
};

std::optional<TableQuery> parseTableQuery(const HttpRequest& request, HttpResponse* refused)
{
    TableQuery query;
    const auto bad = [refused](const QString& word, const QString& message) {
        *refused = refusal(400, word, message);
        return std::nullopt;
    };
    for (const auto& [name, value] : request.query) {
        if (name.contains(QChar(0)) || value.contains(QChar(0))) {
            *refused = nulRefusal();
            return std::nullopt;
        }
        if (name == QLatin1String("select")) {
            for (const QString& column : value.split(QLatin1Char(','))) {
                const QString trimmed = column.trimmed();
                if (trimmed == QLatin1String("*") && value.trimmed() == QLatin1String("*"))
                    continue;
                if (!isIdentifier(trimmed))
                    return bad(QStringLiteral("invalid_select"), QStringLiteral("select names plain columns only."));
                query.select.append(trimmed);
            }
        } else if (name == QLatin1String("on_conflict")) {
            for (const QString& column : value.split(QLatin1Char(','))) {
                if (!isIdentifier(column.trimmed()))
                    return bad(QStringLiteral("invalid_on_conflict"),
                               QStringLiteral("on_conflict names plain columns only."));
                query.onConflict.append(column.trimmed());
            }
        } else if (isIdentifier(name)) {
            if (!value.startsWith(QLatin1String("eq.")))
                return bad(QStringLiteral("unsupported_filter"), QStringLiteral("Only eq. filters are supported."));
            query.filters.append({name, value.mid(3)});
        } else {
            return bad(QStringLiteral("invalid_filter"), QStringLiteral("A filter names no plain column."));
        }
    }
    for (const QByteArray& part : request.header("prefer").split(',')) {
        const QByteArray preference = part.trimmed();
        if (preference == "return=representation")
            query.representation = true;
        else if (preference == "resolution=merge-duplicates")
            query.merge = true;
        else if (preference == "resolution=ignore-duplicates")
            query.ignoreDuplicates = true;
    }
    return query;
}

/// A write's rows as the client sent them (a lone object in an array) and every column they name.
struct TableRows
{
    QByteArray json;
    QStringList columns;
};

/// The body of a POST or PATCH on `table`, checked before any database work; none, with the refusal, when bad.
std::optional<TableRows> parseTableRows(const HttpRequest& request, const QString& table, qint64 nowSeconds,
                                        HttpResponse* refused)
{
    const QByteArray& method = request.method;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonValue(), refused);
    if (!body)
        return std::nullopt;
    const auto refuse = [refused](int status, const QString& word, const QString& message) {
        *refused = refusal(status, word, message);
        return std::nullopt;
    };
    QJsonArray rows;
    if (body->isObject())
        rows.append(*body);
    else if (body->isArray() && method == "POST")
        rows = body->toArray();
    else
        return refuse(400, QStringLiteral("invalid_body"),
                      method == "POST" ? QStringLiteral("Send an object or an array of objects.")
                                       : QStringLiteral("Send an object."));
    if (rows.size() > Gateway::kRowLimit)
        return refuse(413, QStringLiteral("too_many_rows"), QStringLiteral("At most 1000 rows a request."));
    if (rows.isEmpty())
        return refuse(400, QStringLiteral("invalid_body"), QStringLiteral("Send at least one row."));
    TableRows parsed;
    for (const QJsonValue row : std::as_const(rows)) {
        if (!row.isObject())
            return refuse(400, QStringLiteral("invalid_body"), QStringLiteral("Every row must be an object."));
        const QJsonObject object = row.toObject();
        if (table == QLatin1String("user_daily_stats") && object.contains(QStringLiteral("date")) &&
            !isSaneDay(object.value(QStringLiteral("date")), nowSeconds))
            return refuse(400, QStringLiteral("invalid_day"), QStringLiteral("A day is not a recent date."));
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!parsed.columns.contains(it.key()))
                parsed.columns.append(it.key());
        }
    }
    if (parsed.columns.isEmpty())
        return refuse(400, QStringLiteral("invalid_body"), QStringLiteral("A row names no column."));
    // The client's own text goes to PostgreSQL, so numbers keep every digit.
    parsed.json = body->isObject() ? '[' + request.body + ']' : request.body;
    return parsed;
}

/// The INSERT (with its conflict rule), UPDATE or DELETE of a write on `target`, its values appended to `params`.
QByteArray tableWriteStatement(const HttpRequest& request, const TableQuery& query, const QByteArray& target,
                               const TableRows& rows, const QByteArray& where, QList<std::optional<QByteArray>>& params)
{
    QByteArray columnList;
    for (const QString& column : rows.columns)
        columnList += (columnList.isEmpty() ? "" : ", ") + quoted(column);
    if (request.method == "POST") {
        params.append(rows.json);
        QByteArray statement = "INSERT INTO " + target + " AS t_ (" + columnList + ") SELECT " + columnList +
                               " FROM json_populate_recordset(NULL::" + target + ", $" +
                               QByteArray::number(params.size()) + "::json)";
        if (!query.onConflict.isEmpty()) {
            QByteArray conflict;
            for (const QString& column : query.onConflict)
                conflict += (conflict.isEmpty() ? "" : ", ") + quoted(column);
            QByteArray updates;
            for (const QString& column : rows.columns) {
                if (!query.onConflict.contains(column))
                    updates += (updates.isEmpty() ? "" : ", ") + quoted(column) + " = EXCLUDED." + quoted(column);
            }
            if (query.merge && !updates.isEmpty())
                statement += " ON CONFLICT (" + conflict + ") DO UPDATE SET " + updates;
            else if (query.merge || query.ignoreDuplicates)
                statement += " ON CONFLICT (" + conflict + ") DO NOTHING";
        }
        return statement;
    }
    if (request.method == "PATCH") {
        params.append(request.body);
        QByteArray sets;
        for (const QString& column : rows.columns)
            sets += (sets.isEmpty() ? "" : ", ") + quoted(column) + " = v_." + quoted(column);
        return "UPDATE " + target + " AS t_ SET " + sets + " FROM json_populate_record(NULL::" + target + ", $" +
               QByteArray::number(params.size()) + "::json) AS v_" + where;
    }
    return "DELETE FROM " + target + " AS t_" + where;
}

} // namespace

HttpResponse Gateway::table(const HttpRequest& request, const Caller& caller, const QString& name) const
{
    if (!isIdentifier(name))
        return refusal(404, QStringLiteral("table_not_found"), QStringLiteral("No such table."));
    HttpResponse refused;
    const std::optional<TableQuery> parsed = parseTableQuery(request, &refused);
    if (!parsed)
        return refused;
    TableQuery query = *parsed;
    // A device token is kept once per account: the caller's upsert on the token is on their own row of it (a row
    // is only ever the caller's), so nobody who learnt a token replaces its holder's registration.
    if (name == QLatin1String("notification_opt_in") && query.onConflict == QStringList{QStringLiteral("device_token")})
        query.onConflict.append(QStringLiteral("user_id"));
    const QByteArray& method = request.method;
    if (method != "GET" && method != "POST" && method != "PATCH" && method != "DELETE")
        return refusal(405, QStringLiteral("method_not_allowed"),
                       QStringLiteral("The endpoint does not take this method."));
    if ((method == "PATCH" || method == "DELETE") && query.filters.isEmpty())
        return refusal(400, QStringLiteral("filter_required"), QStringLiteral("Name the rows with an eq. filter."));

    // The body's rows and their columns, before any database work.
    TableRows rows;
    if (method == "POST" || method == "PATCH") {
        std::optional<TableRows> parsedRows = parseTableRows(request, name, now(), &refused);
        if (!parsedRows)
            return refused;
        rows = std::move(*parsedRows);
    }
    const QStringList& bodyColumns = rows.columns;

    const QString tableName = name;
    const auto work = [&](Transaction& tx) -> std::optional<Answer> {
        const QString cacheKey = QStringLiteral("table:") + tableName;
        QStringList known = catalogue_->find(cacheKey).value_or(QStringList());
        if (known.isEmpty()) {
            const auto catalogue =
                tx.exec(QByteArrayLiteral(
                            "SELECT a.attname::text FROM pg_catalog.pg_attribute a "
                            "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = 'public' AND c.relname = $1 AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                            "AND a.attnum > 0 AND NOT a.attisdropped"),
                        {tableName.toUtf8()});
            if (!catalogue)
                return std::nullopt;
            for (int row = 0; row < PQntuples(catalogue.get()); ++row)
                known.append(QString::fromUtf8(PQgetvalue(catalogue.get(), row, 0)));
            if (!known.isEmpty())
                catalogue_->keep(cacheKey, known);
        }
        if (known.isEmpty())
            return Answer{refusal(404, QStringLiteral("table_not_found"), QStringLiteral("No such table.")), false};
        const auto unknown = [&known](const QStringList& names) {
            for (const QString& column : names) {
                if (!known.contains(column))
                    return true;
            }
            return false;
        };
        QStringList filterColumns;
        for (const auto& filter : query.filters)
            filterColumns.append(filter.first);
        if (unknown(query.select) || unknown(query.onConflict) || unknown(filterColumns) || unknown(bodyColumns))
            return Answer{errorResponse(400, QStringLiteral("42703"), QStringLiteral("unknown_column"),
                                        QStringLiteral("unknown_column")),
                          false};

        const QByteArray target = "public." + quoted(tableName);
        QList<std::optional<QByteArray>> params;
        QByteArray where;
        for (const auto& [column, value] : query.filters) {
            params.append(value.toUtf8());
            where += (where.isEmpty() ? " WHERE " : " AND ") + QByteArray("t_.") + quoted(column) + " = $" +
                     QByteArray::number(params.size());
        }
        if (method == "GET") {
            QByteArray selected;
            for (const QString& column : query.select)
                selected += (selected.isEmpty() ? "" : ", ") + QByteArray("t_.") + quoted(column);
            if (selected.isEmpty())
                selected = "t_.*";
            const QByteArray sql = "SELECT coalesce(json_agg(r_), '[]'::json)::text FROM (SELECT " + selected +
                                   " FROM " + target + " AS t_" + where + " LIMIT " + QByteArray::number(kRowLimit) +
                                   ") AS r_";
            const auto result = tx.execAndCommit(sql, params);
            if (!result)
                return std::nullopt;
            return Answer{HttpResponse::json(200, Transaction::value(result).value_or("[]"))};
        }

        const int successStatus = method == "POST" ? 201 : 204;
        const QByteArray statement = tableWriteStatement(request, query, target, rows, where, params);
        if (query.representation) {
            const QByteArray sql =
                "WITH w_ AS (" + statement + " RETURNING t_.*) SELECT coalesce(json_agg(w_), '[]'::json)::text FROM w_";
            const auto result = tx.execAndCommit(sql, params);
            if (!result)
                return std::nullopt;
            return Answer{HttpResponse::json(successStatus == 204 ? 200 : successStatus,
                                             Transaction::value(result).value_or("[]"))};
        }
        if (!tx.execAndCommit(statement, params))
            return std::nullopt;
        return Answer{HttpResponse::empty(successStatus)};
    };
    // A signed-in caller reads their own rows where they just wrote them; anonymous reads may lag a moment.
    if (method == "GET" && !caller.signedIn)
        return readOnly(caller, request.peerAddress, work);
    HttpResponse response = inTransaction(&caller, request.peerAddress, work);
    if (method != "GET" && response.status / 100 == 2 && caller.signedIn)
        answers_->noteWrite(caller.userId);
    return response;
}

// ---- remote procedures --------------------------------------------------------------------------------------

namespace {

/// One function of schema public the role may execute, from pg_proc.
struct Procedure
{
    QStringList inputs; ///< names of the input arguments, in order
    QList<Oid> types;   ///< their types
    QList<Oid> outputs; ///< the types of its result's columns (OUT and TABLE arguments), in order
    int defaults = 0;   ///< how many of the last inputs have defaults
    bool returnsSet = false;
    bool returnsVoid = false;
    bool returnsComposite = false;
};

/// A type id of the catalogue's row: json_build_object writes an oid as a string.
Oid oidOf(const QJsonValue& value)
{
    return value.isString() ? Oid(value.toString().toUInt()) : Oid(value.toInteger());
}

std::optional<Procedure> procedureFrom(const QJsonObject& row)
{
    Procedure procedure;
    procedure.returnsSet = row.value(QStringLiteral("retset")).toBool();
    procedure.returnsVoid = row.value(QStringLiteral("void")).toBool();
    procedure.returnsComposite = row.value(QStringLiteral("composite")).toBool();
    procedure.defaults = row.value(QStringLiteral("defaults")).toInt();
    const QJsonArray names = row.value(QStringLiteral("names")).toArray();
    const QJsonArray modes = row.value(QStringLiteral("modes")).toArray();
    const QJsonArray types = row.value(QStringLiteral("types")).toArray();
    qsizetype typeIndex = 0;
    for (qsizetype i = 0; i < names.size() || (names.isEmpty() && i < types.size()); ++i) {
        const QString mode = modes.isEmpty() ? QStringLiteral("i") : modes.at(i).toString();
        if (mode == QLatin1String("o") || mode == QLatin1String("t"))
            continue;
        if (mode == QLatin1String("v"))
            return std::nullopt; // variadic arguments have no named form here
        const QString name = names.at(i).toString();
        if (!isIdentifier(name) || typeIndex >= types.size())
            return std::nullopt; // an unnamed argument cannot be passed by name
        procedure.inputs.append(name);
        procedure.types.append(oidOf(types.at(typeIndex++)));
    }
    if (typeIndex != types.size())
        return std::nullopt;
    const QJsonArray outputs = row.value(QStringLiteral("outputs")).toArray();
    for (const QJsonValue output : outputs)
        procedure.outputs.append(oidOf(output));
    return procedure;
}

/// How a column's text goes into JSON, for the types whose text to_json would write just so; others have none.
enum class JsonForm { Number, Truth, Text, Json };

std::optional<JsonForm> jsonFormOf(Oid type)
{
    // The built-in types' fixed ids (pg_type.h).
    switch (type) {
    case 20:   // bigint
    case 21:   // smallint
    case 23:   // integer
    case 26:   // oid
    case 700:  // real
    case 701:  // double precision
    case 1700: // numeric
        return JsonForm::Number;
    case 16: // boolean
        return JsonForm::Truth;
    case 19:   // name
    case 25:   // text
    case 1042: // character
    case 1043: // character varying
    case 2950: // uuid
        return JsonForm::Text;
    case 114:  // json
    case 3802: // jsonb
        return JsonForm::Json;
    default:
        return std::nullopt;
    }
}

/// A JSON string of the text, escaped as PostgreSQL escapes it.
void appendJsonString(QByteArray& out, const char* text, int length)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

/// A set of rows as the JSON array of objects json_agg makes of them, written here from the rows' text: the
/// database spends no time on it. Only for columns that have a JsonForm.
QByteArray rowsAsJson(const PGresult* rows, const QList<JsonForm>& forms)
{
    const int columns = PQnfields(rows);
    QList<QByteArray> keys;
    for (int column = 0; column < columns; ++column) {
        const char* name = PQfname(rows, column);
        QByteArray key;
        appendJsonString(key, name, int(qstrlen(name)));
        keys.append(key + ':');
    }
    QByteArray out;
    out.reserve(qsizetype(PQntuples(rows)) * 32 * qsizetype(columns + 1) + 2);
    out += '[';
    for (int row = 0; row < PQntuples(rows); ++row) {
        out += row > 0 ? ",{" : "{";
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out += ',';
            out += keys[column];
            if (PQgetisnull(rows, row, column)) {
                out += "null";
                continue;
            }
            const char* value = PQgetvalue(rows, row, column);
            const int length = PQgetlength(rows, row, column);
            switch (forms[column]) {
            case JsonForm::Number:
                // NaN and the infinities are no JSON numbers: to_json writes them as strings.
                if (qstrcmp(value, "NaN") == 0 || qstrcmp(value, "Infinity") == 0 || qstrcmp(value, "-Infinity") == 0)
                    appendJsonString(out, value, length);
                else
                    out.append(value, length);
                break;
            case JsonForm::Truth:
                out += value[0] == 't' ? "true" : "false";
                break;
            case JsonForm::Text:
                appendJsonString(out, value, length);
                break;
            case JsonForm::Json:
                out.append(value, length);
                break;
            }
        }
        out += '}';
    }
    out += ']';
    return out;
}

/// A JSON argument as the text PostgreSQL reads for its declared type; null stays null.
std::optional<QByteArray> argumentText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::abs(number) < 9.0e15 && number == std::floor(number))
            return QByteArray::number(qint64(number));
        return QByteArray::number(number, 'g', 17);
    }
    case QJsonValue::String:
        return value.toString().toUtf8();
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    return std::nullopt;
}

/// The first of the catalogue's signatures of a function that takes exactly the arguments given (each one it names,
/// and every input without a default).
std::optional<Procedure> procedureTaking(const QStringList& signatures, const QJsonObject& arguments)
{
    for (const QString& signature : signatures) {
        std::optional<Procedure> candidate = procedureFrom(QJsonDocument::fromJson(signature.toUtf8()).object());
        if (!candidate)
            continue;
        bool fits = true;
        for (auto it = arguments.begin(); it != arguments.end() && fits; ++it)
            fits = candidate->inputs.contains(it.key());
        for (qsizetype i = 0; i < candidate->inputs.size() - candidate->defaults && fits; ++i)
            fits = arguments.contains(candidate->inputs[i]);
        if (fits)
            return candidate;
    }
    return std::nullopt;
}

/// The query that calls a function with named, bound arguments and gives its result as JSON text, or as rows of
/// plain columns (`forms`) that the gateway writes as JSON itself.
struct ProcedureCall
{
    QByteArray sql;
    QList<std::optional<QByteArray>> params;
    QList<Oid> types;
    QList<JsonForm> forms;
    bool rowsHere = false;
};

ProcedureCall procedureCall(const QString& name, const Procedure& chosen, const QJsonObject& arguments)
{
    ProcedureCall made;
    QByteArray call = "public." + quoted(name) + '(';
    for (qsizetype i = 0; i < chosen.inputs.size(); ++i) {
        const QString& input = chosen.inputs[i];
        if (!arguments.contains(input))
            continue;
        made.params.append(argumentText(arguments.value(input)));
        made.types.append(chosen.types[i]);
        call += (made.params.size() > 1 ? ", " : "") + quoted(input) + " => $" + QByteArray::number(made.params.size());
    }
    call += ')';
    // Rows of two or more plain columns are written as JSON here rather than by the database, which spent a
    // fifth of a board's time on it. (A single OUT column is a set of plain values, not of rows.)
    for (const Oid output : chosen.outputs) {
        if (const std::optional<JsonForm> form = jsonFormOf(output))
            made.forms.append(*form);
    }
    made.rowsHere = chosen.returnsSet && made.forms.size() > 1 && made.forms.size() == chosen.outputs.size();
    if (chosen.returnsVoid)
        made.sql = "SELECT " + call;
    else if (made.rowsHere)
        made.sql = "SELECT * FROM " + call + " AS r_";
    else if (chosen.returnsSet)
        made.sql = "SELECT coalesce(json_agg(r_), '[]'::json)::text FROM " + call + " AS r_";
    else if (chosen.returnsComposite)
        made.sql = "SELECT to_json(r_)::text FROM " + call + " AS r_";
    else
        made.sql = "SELECT to_json(" + call + ")::text";
    return made;
}

} // namespace

HttpResponse Gateway::rpc(const HttpRequest& request, const Caller& caller, const QString& name) const
{
    const auto notFound = [] {
        return refusal(404, QStringLiteral("function_not_found"),
                       QStringLiteral("No such function with these arguments."));
    };
    if (!isIdentifier(name))
        return notFound();
    HttpResponse refused;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonObject(), &refused);
    if (!body)
        return refused;
    if (!body->isObject())
        return refusal(400, QStringLiteral("invalid_body"), QStringLiteral("Send the arguments as an object."));
    QJsonObject arguments = body->toObject();
    if (holdsNul(arguments))
        return nulRefusal();
    if (name == QLatin1String("get_trodboard") || name == QLatin1String("get_trodboard_own_row")) {
        if (std::optional<HttpResponse> refusedStart = refusedBoardStart(arguments))
            return *refusedStart;
    }
    // A board is computed at its full length and a shorter one cut from it, so that the answers kept for it are
    // one per board however its length and its start are written.
    const std::optional<int> boardRows =
        name == QLatin1String("get_trodboard") ? normaliseBoard(arguments) : std::nullopt;

    const auto work = [&](Transaction& tx) -> std::optional<Answer> {
        // Looked up as the caller's role, so a function it may not execute does not exist for it (and the
        // cached answer is the role's own).
        const QString cacheKey =
            (caller.signedIn ? QStringLiteral("rpc:authenticated:") : QStringLiteral("rpc:anon:")) + name;
        QStringList signatures = catalogue_->find(cacheKey).value_or(QStringList());
        if (signatures.isEmpty()) {
            const auto found =
                tx.exec(QByteArrayLiteral(
                            "SELECT json_build_object('retset', p.proretset, "
                            "'void', p.prorettype = 'pg_catalog.void'::pg_catalog.regtype, "
                            "'composite', t.typtype = 'c', 'defaults', p.pronargdefaults, "
                            "'names', coalesce(p.proargnames, '{}'), 'modes', coalesce(p.proargmodes::text[], '{}'), "
                            "'types', p.proargtypes::oid[], 'readonly', p.provolatile <> 'v', "
                            "'outputs', coalesce((SELECT array_agg(a.type ORDER BY a.n) FROM unnest(p.proallargtypes, "
                            "p.proargmodes) WITH ORDINALITY a(type, mode, n) WHERE a.mode IN ('o', 't')), '{}'))::text "
                            "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                            "JOIN pg_catalog.pg_type t ON t.oid = p.prorettype "
                            "WHERE n.nspname = 'public' AND p.proname = $1 AND p.prokind = 'f' "
                            "AND pg_catalog.has_function_privilege(p.oid, 'EXECUTE') ORDER BY p.oid"),
                        {name.toUtf8()});
            if (!found)
                return std::nullopt;
            for (int row = 0; row < PQntuples(found.get()); ++row)
                signatures.append(QString::fromUtf8(PQgetvalue(found.get(), row, 0)));
            if (!signatures.isEmpty())
                catalogue_->keep(cacheKey, signatures);
        }
        const std::optional<Procedure> chosen = procedureTaking(signatures, arguments);
        if (!chosen)
            return Answer{notFound(), false};
        const ProcedureCall call = procedureCall(name, *chosen, arguments);
        const auto result = tx.execAndCommit(call.sql, call.params, call.types);
        if (!result)
            return std::nullopt;
        if (chosen->returnsVoid)
            return Answer{HttpResponse::json(200, QByteArrayLiteral("null"))};
        if (call.rowsHere)
            return Answer{HttpResponse::json(200, rowsAsJson(result.get(), call.forms))};
        return Answer{HttpResponse::json(200, Transaction::value(result).value_or(QByteArrayLiteral("null")))};
    };
    // A function that cannot write (stable or immutable, as the catalogue said) may run on a replica: the boards
    // and statistics for everyone, the rest for anonymous callers. A signed-in caller's own lists (groups, members)
    // come from the primary, so that what they just changed is there.
    const QStringList known =
        catalogue_->find((caller.signedIn ? QStringLiteral("rpc:authenticated:") : QStringLiteral("rpc:anon:")) + name)
            .value_or(QStringList());
    const bool reads = !known.isEmpty() && std::all_of(known.begin(), known.end(), [](const QString& signature) {
        return QJsonDocument::fromJson(signature.toUtf8()).object().value(QStringLiteral("readonly")).toBool();
    });
    if (isExpensive(name)) {
        HttpResponse response = expensiveCall(request, caller, name, arguments, [&] {
            return reads ? readOnly(caller, request.peerAddress, work)
                         : inTransaction(&caller, request.peerAddress, work);
        });
        if (boardRows && response.status == 200)
            response.body = firstRows(response.body, *boardRows);
        return response;
    }
    if (reads && !caller.signedIn)
        return readOnly(caller, request.peerAddress, work);
    bool committed = false;
    HttpResponse response = inTransaction(&caller, request.peerAddress, work, &committed);
    // What the caller changed (a group joined or left, their account) shows in their next board.
    if (committed && response.status == 200 && !reads && caller.signedIn)
        answers_->noteWrite(caller.userId);
    // The account's rows are gone for good only now; its avatars follow, and only its own folder.
    if (committed && response.status == 200 && name == QLatin1String("delete_own_account") && caller.signedIn)
        removeUserFolder(storageRoot(), caller.userId);
    return response;
}

// ---- sessions -----------------------------------------------------------------------------------------------

namespace {

std::optional<Answer> rateChecked(Transaction& tx, const QString& kind, const QString& clientIp, int limit,
                                  int windowSeconds = 60)
{
    if (!tx.exec(QByteArrayLiteral("SELECT auth.check_rate($1, $2, $3, $4)"),
                 {kind.toUtf8(), clientIp.toUtf8(), QByteArray::number(limit), QByteArray::number(windowSeconds)}))
        return std::nullopt;
    return Answer{};
}

bool audienceIs(const QJsonValue& audience, const QString& expected)
{
    return audience == expected || (audience.isArray() && audience.toArray().contains(expected));
}

} // namespace

QJsonObject Gateway::sessionRecord(const QString& userId, const QString& email, const QString& sessionId,
                                   const QByteArray& refreshToken, qint64 issued) const
{
    const qint64 expires = issued + kAccessTokenSeconds;
    QJsonObject claims{
        {QStringLiteral("sub"), userId},          {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("iss"), kIssuer},         {QStringLiteral("aud"), kUserAudience},
        {QStringLiteral("exp"), expires},         {QStringLiteral("iat"), issued},
        {QStringLiteral("session_id"), sessionId}};
    if (!email.isEmpty())
        claims.insert(QStringLiteral("email"), email);
    return QJsonObject{{QStringLiteral("access_token"), QString::fromLatin1(jwt_.sign(claims))},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), kAccessTokenSeconds},
                       {QStringLiteral("expires_at"), expires},
                       {QStringLiteral("refresh_token"), QString::fromLatin1(refreshToken)},
                       {QStringLiteral("user"),
                        QJsonObject{{QStringLiteral("id"), userId},
                                    {QStringLiteral("email"), email.isEmpty() ? QJsonValue() : QJsonValue(email)}}}};
}

HttpResponse Gateway::token(const HttpRequest& request) const
{
    QString grant;
    for (const auto& [name, value] : request.query) {
        if (name == QLatin1String("grant_type"))
            grant = value;
    }
    HttpResponse refused;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonObject(), &refused);
    if (!body)
        return refused;
    const QJsonObject fields = body->toObject();
    const QByteArray presented = fields.value(QStringLiteral("refresh_token")).toString().toUtf8();
    // A refresh token's successor is derived from it under our key, so that a retry whose first answer was lost
    // is answered the same successor without it ever being stored.
    const QByteArray refreshToken =
        grant == QLatin1String("refresh_token")
            ? QMessageAuthenticationCode::hash("refresh:" + presented, config_.jwtSecret, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            : randomToken(32);
    const QByteArray refreshHash = sha256Hex(refreshToken);
    const HttpResponse invalidGrant =
        refusal(401, QStringLiteral("invalid_grant"), QStringLiteral("The sign-in was refused."));

    // Answers the session of the first row (user, email, session) the sign-in function gave, or the refusal.
    const auto sessionFrom = [this, &refreshToken, &invalidGrant](const Transaction::Result& result) {
        if (!result || PQntuples(result.get()) != 1)
            return Answer{invalidGrant};
        const QString userId = QString::fromUtf8(Transaction::value(result, 0, 0).value_or(QByteArray()));
        const QString email = QString::fromUtf8(Transaction::value(result, 0, 1).value_or(QByteArray()));
        const QString sessionId = QString::fromUtf8(Transaction::value(result, 0, 2).value_or(QByteArray()));
        // A refresh answers the time its pair was first issued: a retry gets the very same access token.
        bool known = false;
        const qint64 issued = Transaction::value(result, 0, 3).value_or(QByteArray()).toLongLong(&known);
        return Answer{jsonResponse(200, sessionRecord(userId, email, sessionId, refreshToken, known ? issued : now()))};
    };

    if (grant == QLatin1String("id_token")) {
        const QString provider = fields.value(QStringLiteral("provider")).toString();
        const QByteArray idToken = fields.value(QStringLiteral("id_token")).toString().toUtf8();
        const QByteArray nonce = fields.value(QStringLiteral("nonce")).toString().toUtf8();
        if (provider != QLatin1String("vexlo"))
            return refusal(400, QStringLiteral("unsupported_provider"),
                           QStringLiteral("Only provider vexlo signs in."));
        if (idToken.isEmpty() || nonce.isEmpty())
            return refusal(400, QStringLiteral("invalid_request"), QStringLiteral("Send id_token and nonce."));
        const std::optional<QJsonObject> claims = identity_.verify(idToken, now());
        const QString subject = claims ? claims->value(QStringLiteral("sub")).toString() : QString();
        // The identity token carries the hash of the nonce the app made for this sign-in, so a token taken
        // from another sign-in does not open a session here.
        const bool valid =
            claims && claims->value(QStringLiteral("iss")) == kIdentityIssuer &&
            audienceIs(claims->value(QStringLiteral("aud")), kIdentityAudience) &&
            claims->value(QStringLiteral("exp")).isDouble() && !subject.isEmpty() && subject.size() <= 255 &&
            equalInConstantTime(claims->value(QStringLiteral("nonce")).toString().toUtf8(), sha256Hex(nonce));
        const QString email = claims ? claims->value(QStringLiteral("email")).toString() : QString();
        return inTransaction(nullptr, request.peerAddress, [&](Transaction& tx) -> std::optional<Answer> {
            if (!rateChecked(tx, QStringLiteral("auth"), request.peerAddress, config_.rateLimitPerMinute))
                return std::nullopt;
            if (!valid)
                return Answer{invalidGrant};
            // A nonce opens one session: a copied identity token is worth nothing once it was used.
            const auto fresh = tx.exec(QByteArrayLiteral("SELECT auth.spend_nonce($1)"),
                                       {claims->value(QStringLiteral("nonce")).toString().toUtf8()});
            if (!fresh)
                return std::nullopt;
            if (Transaction::value(fresh) != "t")
                return Answer{invalidGrant};
            if (!tx.exec(QByteArrayLiteral("SELECT auth.prune()")))
                return std::nullopt;
            const auto result = tx.exec(QByteArrayLiteral("SELECT user_id::text, email, session_id::text "
                                                          "FROM auth.sign_in_with_identity($1, $2, $3, $4)"),
                                        {provider.toUtf8(), subject.toUtf8(),
                                         email.isEmpty() ? std::nullopt : std::optional(email.toUtf8()), refreshHash});
            if (!result)
                return std::nullopt;
            return sessionFrom(result);
        });
    }
    if (grant == QLatin1String("refresh_token")) {
        if (presented.isEmpty())
            return refusal(400, QStringLiteral("invalid_request"), QStringLiteral("Send refresh_token."));
        return inTransaction(nullptr, request.peerAddress, [&](Transaction& tx) -> std::optional<Answer> {
            if (!rateChecked(tx, QStringLiteral("auth"), request.peerAddress, config_.rateLimitPerMinute))
                return std::nullopt;
            const auto result = tx.exec(QByteArrayLiteral("SELECT user_id::text, email, session_id::text, issued "
                                                          "FROM auth.refresh_session($1, $2, $3, $4)"),
                                        {sha256Hex(presented), refreshHash, QByteArray::number(now()),
                                         QByteArray::number(kRefreshGraceSeconds)});
            if (!result)
                return std::nullopt;
            return sessionFrom(result);
        });
    }
    return refusal(400, QStringLiteral("unsupported_grant_type"),
                   QStringLiteral("grant_type is id_token or refresh_token."));
}

HttpResponse Gateway::logout(const HttpRequest& request, const Caller& caller) const
{
    if (!caller.signedIn || !isUuid(caller.sessionId))
        return refusal(401, QStringLiteral("not_signed_in"), QStringLiteral("Sign in first."));
    return inTransaction(nullptr, request.peerAddress, [&](Transaction& tx) -> std::optional<Answer> {
        if (!rateChecked(tx, QStringLiteral("auth"), request.peerAddress, config_.rateLimitPerMinute))
            return std::nullopt;
        if (!tx.exec(QByteArrayLiteral("SELECT auth.end_session($1::uuid, $2::uuid)"),
                     {caller.sessionId.toUtf8(), caller.userId.toUtf8()}))
            return std::nullopt;
        return Answer{HttpResponse::empty(204)};
    });
}

// ---- the identity service -----------------------------------------------------------------------------------

HttpResponse Gateway::identityAccounts(const HttpRequest& request) const
{
    HttpResponse refused;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonObject(), &refused);
    if (!body)
        return refused;
    if (!body->isObject())
        return refusal(400, QStringLiteral("invalid_body"), QStringLiteral("Send an object."));
    const QJsonObject fields = body->toObject();
    const auto text = [&fields](const QString& key, int limit, bool* ok) -> std::optional<QByteArray> {
        const QJsonValue value = fields.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString() || value.toString().size() > limit)
            *ok = false;
        return value.toString().toUtf8();
    };
    bool ok = true;
    const std::optional<QByteArray> displayName = text(QStringLiteral("display_name"), 100, &ok);
    const std::optional<QByteArray> email = text(QStringLiteral("email"), 320, &ok);
    if (!ok)
        return refusal(400, QStringLiteral("invalid_body"), QStringLiteral("display_name or email is not valid."));
    const QByteArray secret = randomToken(32);
    return inTransaction(nullptr, request.peerAddress, [&](Transaction& tx) -> std::optional<Answer> {
        if (!rateChecked(tx, QStringLiteral("identity"), request.peerAddress, config_.rateLimitPerMinute) ||
            !rateChecked(tx, QStringLiteral("identity_account"), request.peerAddress, config_.identityAccountsPerHour,
                         3600))
            return std::nullopt;
        const auto result = tx.exec(QByteArrayLiteral("SELECT auth.create_identity_account($1, $2, $3)::text"),
                                    {sha256Hex(secret), displayName, email});
        if (!result)
            return std::nullopt;
        const QJsonObject account{
            {QStringLiteral("account_id"), QString::fromUtf8(Transaction::value(result).value_or(QByteArray()))},
            {QStringLiteral("account_secret"), QString::fromLatin1(secret)}};
        return Answer{jsonResponse(201, account)};
    });
}

HttpResponse Gateway::identityToken(const HttpRequest& request) const
{
    HttpResponse refused;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonObject(), &refused);
    if (!body)
        return refused;
    const QJsonObject fields = body->toObject();
    const QString accountId = fields.value(QStringLiteral("account_id")).toString();
    const QByteArray secret = fields.value(QStringLiteral("account_secret")).toString().toUtf8();
    const QString nonce = fields.value(QStringLiteral("nonce")).toString();
    static const QRegularExpression hexSha256(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hexSha256.match(nonce).hasMatch())
        return refusal(400, QStringLiteral("invalid_nonce"),
                       QStringLiteral("nonce is the hex SHA-256 of the raw nonce."));
    const HttpResponse wrong =
        refusal(401, QStringLiteral("invalid_credentials"), QStringLiteral("The account or its secret is wrong."));
    return inTransaction(nullptr, request.peerAddress, [&](Transaction& tx) -> std::optional<Answer> {
        if (!rateChecked(tx, QStringLiteral("identity"), request.peerAddress, config_.rateLimitPerMinute))
            return std::nullopt;
        if (!isUuid(accountId) || secret.isEmpty())
            return Answer{wrong};
        const auto result = tx.exec(QByteArrayLiteral("SELECT email FROM auth.check_identity_account($1::uuid, $2)"),
                                    {accountId.toUtf8(), sha256Hex(secret)});
        if (!result)
            return std::nullopt;
        if (PQntuples(result.get()) != 1)
            return Answer{wrong};
        const qint64 issued = now();
        QJsonObject claims{{QStringLiteral("iss"), kIdentityIssuer},
                           {QStringLiteral("aud"), kIdentityAudience},
                           {QStringLiteral("sub"), accountId.toLower()},
                           {QStringLiteral("nonce"), nonce},
                           {QStringLiteral("iat"), issued},
                           {QStringLiteral("exp"), issued + kIdentityTokenSeconds}};
        const std::optional<QByteArray> email = Transaction::value(result);
        if (email && !email->isEmpty())
            claims.insert(QStringLiteral("email"), QString::fromUtf8(*email));
        return Answer{
            jsonResponse(200, QJsonObject{{QStringLiteral("id_token"), QString::fromLatin1(identity_.sign(claims))}})};
    });
}

// ---- storage ------------------------------------------------------------------------------------------------

HttpResponse Gateway::storeUpload(const HttpRequest& request, const Caller& caller) const
{
    if (request.path[3] != kBucket)
        return refusal(404, QStringLiteral("bucket_not_found"), QStringLiteral("No such bucket."));
    if (!caller.signedIn)
        return refusal(401, QStringLiteral("not_signed_in"), QStringLiteral("Sign in first."));
    const std::optional<QStringList> segments = checkedObjectPath(request.path.mid(4));
    if (!segments || segments->size() < 2)
        return refusal(400, QStringLiteral("invalid_key"), QStringLiteral("The object path is not valid."));
    if (segments->first() != caller.userId)
        return refusal(403, QStringLiteral("forbidden"), QStringLiteral("Write only in your own folder."));
    if (request.body.size() > kObjectLimit)
        return refusal(413, QStringLiteral("payload_too_large"), QStringLiteral("The object is too large."));
    static const QList<QByteArray> images = {"image/jpeg", "image/png", "image/heic", "image/webp"};
    const QByteArray declared = request.header("content-type").split(';').value(0).trimmed().toLower();
    if (!images.contains(declared) || imageTypeOf(request.body) != declared)
        return refusal(415, QStringLiteral("invalid_mime_type"),
                       QStringLiteral("Only JPEG, PNG, HEIC and WebP images."));
    if (std::optional<HttpResponse> ended = refusedSession(caller, request.peerAddress))
        return *ended;
    if (!uploads_->take(caller.userId)) {
        HttpResponse limited =
            refusal(429, QStringLiteral("rate_limited"), QStringLiteral("Too many uploads; wait a moment."));
        limited.headers.append({QByteArrayLiteral("Retry-After"), QByteArray::number(uploads_->secondsLeft())});
        return limited;
    }
    const bool replace = request.header("x-upsert").toLower() == "true";
    QString error;
    switch (storeObject(storageRoot(), *segments, request.body, replace, &error)) {
    case StoreResult::Exists:
        return refusal(409, QStringLiteral("duplicate"), QStringLiteral("The object exists already."));
    case StoreResult::Failed:
        qCWarning(lcGateway).noquote() << "[Gateway] storage:" << error;
        return refusal(500, QStringLiteral("storage_error"), QStringLiteral("The object could not be stored."));
    case StoreResult::Stored:
        break;
    }
    // An account keeps its current avatar and the one it is replacing, never a heap of them.
    keepNewestObjects(storageRoot(), caller.userId, *segments, kObjectsPerAccount);
    return jsonResponse(
        200, QJsonObject{{QStringLiteral("Key"), kBucket + QLatin1Char('/') + segments->join(QLatin1Char('/'))}});
}

HttpResponse Gateway::storeDelete(const HttpRequest& request, const Caller& caller) const
{
    if (request.path[3] != kBucket)
        return refusal(404, QStringLiteral("bucket_not_found"), QStringLiteral("No such bucket."));
    if (!caller.signedIn)
        return refusal(401, QStringLiteral("not_signed_in"), QStringLiteral("Sign in first."));
    HttpResponse refused;
    const std::optional<QJsonValue> body = parseBody(request.body, QJsonObject(), &refused);
    if (!body)
        return refused;
    const QJsonValue prefixes = body->toObject().value(QStringLiteral("prefixes"));
    if (!prefixes.isArray() || prefixes.toArray().size() > kRowLimit)
        return refusal(400, QStringLiteral("invalid_body"), QStringLiteral("Send {\"prefixes\": [paths]}."));
    QList<QStringList> objects;
    for (const QJsonValue prefix : prefixes.toArray()) {
        const std::optional<QStringList> segments =
            prefix.isString() ? checkedObjectPath(prefix.toString().split(QLatin1Char('/'))) : std::nullopt;
        if (!segments || segments->size() < 2)
            return refusal(400, QStringLiteral("invalid_key"), QStringLiteral("An object path is not valid."));
        // Nothing is removed unless every path is the caller's own.
        if (segments->first() != caller.userId)
            return refusal(403, QStringLiteral("forbidden"), QStringLiteral("Delete only in your own folder."));
        objects.append(*segments);
    }
    if (std::optional<HttpResponse> ended = refusedSession(caller, request.peerAddress))
        return *ended;
    QJsonArray removed;
    for (const QStringList& segments : std::as_const(objects)) {
        if (removeObject(storageRoot(), segments))
            removed.append(QJsonObject{{QStringLiteral("name"), segments.join(QLatin1Char('/'))},
                                       {QStringLiteral("bucket_id"), kBucket}});
    }
    return jsonResponse(200, removed);
}

HttpResponse Gateway::storeRead(const HttpRequest& request) const
{
    HttpResponse missing = refusal(404, QStringLiteral("not_found"), QStringLiteral("No such object."));
    if (request.path.size() < 6 || request.path[4] != kBucket)
        return missing;
    const std::optional<QStringList> segments = checkedObjectPath(request.path.mid(5));
    if (!segments)
        return refusal(400, QStringLiteral("invalid_key"), QStringLiteral("The object path is not valid."));
    QFile file(storageRoot() + QLatin1Char('/') + segments->join(QLatin1Char('/')));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kObjectLimit)
        return missing;
    HttpResponse response;
    response.body = file.readAll();
    response.contentType = imageTypeOf(response.body);
    if (response.contentType.isEmpty())
        response.contentType = QByteArrayLiteral("application/octet-stream");
    return response;
}

} // namespace vexlo::server
