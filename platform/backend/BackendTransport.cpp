/*
 * Carries single HTTP requests to the backend and turns each outcome into a TransportReply or a
 * BackendError. send builds the address and headers, keeps the reply in inFlight_ and starts a
 * time-out; one finished handler then takes the reply off that list and sorts the result by
 * status. Refusals go through errorForStatus, which reads the server's JSON and scrubs secrets
 * from the message. Nothing is retried here, and destroying the transport drops the answers still
 * pending.
 */
#include "platform/backend/BackendTransport.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <memory>

namespace vexlo::backend {

namespace {

// Called for statuses outside 200 to 299. Redirects are not followed, so a 302 also ends up here
// and counts as invalidRequest, like a 400 or 422.
BackendError::Kind kindForStatus(int status)
{
    switch (status) {
    case 401:
        return BackendError::Kind::unauthorized;
    case 403:
        return BackendError::Kind::forbidden;
    case 404:
        return BackendError::Kind::notFound;
    case 409:
        return BackendError::Kind::conflict;
    case 429:
        return BackendError::Kind::rateLimited;
    default:
        break;
    }
    if (status >= 500)
        return BackendError::Kind::server;
    return BackendError::Kind::invalidRequest;
}

// The order of the keys is their priority. A value that is empty or not a string is passed over,
// so {"code": 7, "error_code": "bad_jwt"} yields "bad_jwt" for the keys "code" and "error_code".
QString jsonText(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

} // namespace

BackendTransport::BackendTransport(BackendConfiguration configuration, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)), network_(new QNetworkAccessManager(this))
{
    // A redirect would carry the bearer token to wherever it points.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

BackendTransport::~BackendTransport()
{
    // Answers are dropped with the transport: cut the replies loose before they report their abort. Only from the
    // transport: the time-out watches each reply's destruction, and must still see it.
    const auto replies = inFlight_;
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
        // The handler that would have called deleteLater is disconnected by now, so the reply is
        // deleted directly.
        delete reply;
    }
}

void BackendTransport::answerLater(const QObject* guard, std::function<void()> answer)
{
    MainThread::dispatch(guard, std::move(answer));
}

QString BackendTransport::scrubbed(QString text, const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        // Very short secrets are skipped because replacing them would riddle ordinary text with
        // marks; an empty one names nothing to hide.
        if (secret.size() >= 4)
            text.replace(secret, QStringLiteral("[redacted]"));
    }
    // Catches tokens the caller did not list: three runs of at least eight base64url characters
    // joined by dots, the shape of a signed JWT.
    static const QRegularExpression tokenShape(
        QStringLiteral("[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}"));
    text.replace(tokenShape, QStringLiteral("[token]"));
    return text;
}

// The status picks the kind first, and the code "42501" then changes only the catch-all
// invalidRequest: a 400 with it becomes forbidden, while a 401 stays unauthorized.
BackendError BackendTransport::errorForStatus(int status, const QByteArray& body, const QStringList& secrets)
{
    BackendError error;
    error.kind = kindForStatus(status);
    error.httpStatus = status;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        error.code = jsonText(object, {"code", "error_code"});
        error.message = jsonText(object, {"message", "msg", "error_description", "error"});
    } else if (!body.isEmpty()) {
        // A body that is not a JSON object, such as a proxy's HTML page, is cut to 200 bytes and
        // its line breaks folded into spaces, which keeps the log entry to one line.
        error.message = QString::fromUtf8(body.left(200)).simplified();
    }
    // A row policy answers with the insufficient-privilege state whatever status carries it.
    if (error.code == u"42501" && error.kind == BackendError::Kind::invalidRequest)
        error.kind = BackendError::Kind::forbidden;
    error.message = scrubbed(error.message, secrets);
    return error;
}

void BackendTransport::send(const TransportRequest& request, std::function<void(Result<TransportReply>)> done)
{
    if (!configuration_.isConfigured()) {
        answerLater(this, [done = std::move(done)] {
            done(BackendError{
                BackendError::Kind::notConfigured, 0, {}, QStringLiteral("no backend address or public key is set")});
        });
        return;
    }
    QUrl url = configuration_.baseUrl;
    // Both halves must already be percent-encoded; strict mode keeps an escape such as "%2F"
    // instead of encoding its percent sign again. No slash is inserted, so request.path has to
    // begin with one: "/api" and "/rest/v1/scores" give "/api/rest/v1/scores".
    url.setPath(url.path(QUrl::FullyEncoded) + request.path, QUrl::StrictMode);
    if (!request.query.isEmpty())
        url.setQuery(request.query, QUrl::StrictMode);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("apikey", configuration_.publicKey.toUtf8());
    const QString bearer = request.bearer.isEmpty() ? configuration_.publicKey : request.bearer;
    networkRequest.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    networkRequest.setRawHeader("Accept", "application/json");
    if (!request.body.isEmpty() || request.method == "POST" || request.method == "PATCH")
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    // Set last, so a request's own header replaces one of the same name from above.
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply* reply = nullptr;
    if (request.method == "GET")
        reply = network_->get(networkRequest);
    else
        reply = network_->sendCustomRequest(networkRequest, request.method, request.body);
    inFlight_.insert(reply);

    QStringList secrets = request.secrets;
    // The bearer in use is added here, so callers list only further secrets, such as tokens in the
    // body.
    secrets << bearer << configuration_.publicKey;
    // Shared by the timer and the finished handler. abort() emits finished before it returns, so
    // the flag has to be set first, or the time-out would be reported as an unreachable backend.
    auto timedOut = std::make_shared<bool>(false);
    Timer::singleShot(timeout_, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const QString address = Log::address(url);
    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, secrets, address, done = std::move(done)] {
        inFlight_.remove(reply);
        // The reply is still emitting its signal, so it must not be deleted on the spot.
        reply->deleteLater();
        // Without an HTTP answer the attribute is missing and toInt() gives 0, which leads past
        // both status branches to the network error below.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        if (status >= 200 && status < 300) {
            done(TransportReply{status, body});
            return;
        }
        if (status != 0) {
            BackendError error = errorForStatus(status, body, secrets);
            Log::line(u"Backend", QStringLiteral("%1 answered %2").arg(address, error.text()));
            done(error);
            return;
        }
        // httpStatus stays 0, so a time-out reads "network: the request timed out" in text().
        BackendError error;
        error.kind = BackendError::Kind::network;
        // Qt's own error text can quote the address with its query, which carries filter values.
        error.message = *timedOut
                            ? QStringLiteral("the request timed out")
                            : QStringLiteral("the backend could not be reached (%1)")
                                  .arg(QLatin1String(
                                      QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())));
        Log::line(u"Backend", QStringLiteral("%1 failed: %2").arg(address, error.message));
        done(error);
    });
}

} // namespace vexlo::backend
