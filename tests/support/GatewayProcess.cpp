/*
 * Runs the server program as a child process and talks to it with blocking HTTP calls. `start`
 * learns the port from the child's standard output and keeps it in `port_`, which `kill` and
 * `stop` leave alone, so the next `start` asks for the same one. The data directory ties the runs
 * together: the server is pointed at it, its log is appended there, and `publicKey` starts a
 * separate short process on it. `signInNewUser` needs only a base URL and a key, and chains three
 * `httpRequest` calls.
 */
#include "tests/support/GatewayProcess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <signal.h>

namespace vexlo::test {

GatewayProcess::GatewayProcess(QString program, QByteArray connInfo, QString dataDir)
    : program_(std::move(program)), connInfo_(std::move(connInfo)), dataDir_(std::move(dataDir))
{
}

GatewayProcess::~GatewayProcess()
{
    if (isRunning())
        stop();
}

bool GatewayProcess::start()
{
    // A child that has exited by itself still leaves `process_` set; it counts as not running and
    // is replaced below.
    if (isRunning())
        return true;
    process_ = std::make_unique<QProcess>();
    // Every request writes a log line: into a pipe nobody reads while a load runs, it would soon block the
    // gateway. The file keeps the lines for a failure's message.
    QDir().mkpath(dataDir_);
    process_->setStandardErrorFile(logPath(), QIODevice::Append);
    process_->setProgram(program_);
    process_->setArguments(QStringList{QStringLiteral("serve"), QStringLiteral("--database"),
                                       QString::fromUtf8(connInfo_), QStringLiteral("--listen"),
                                       QStringLiteral("127.0.0.1:%1").arg(port_), QStringLiteral("--data-dir"),
                                       dataDir_} +
                           extraArguments_);
    process_->start();
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start ") + program_ + QStringLiteral(": ") + process_->errorString();
        return false;
    }
    // Multiline, so that the anchors match the line wherever it stands in the output gathered so
    // far.
    static const QRegularExpression listening(QStringLiteral("^listening (\\d+)\\s*$"),
                                              QRegularExpression::MultilineOption);
    QByteArray out;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // A wait that fails ends the loop only if the child is no longer running; otherwise the
        // deadline of 30 seconds decides. The wait is kept to at least 1 ms, as the remaining time
        // can reach 0 after the loop's check.
        if (!process_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))) &&
            process_->state() != QProcess::Running)
            break;
        out += process_->readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            port_ = match.captured(1).toInt();
            return true;
        }
    }
    // The message joins what the child printed with the whole log file, which may also hold lines
    // of earlier starts.
    error_ = QStringLiteral("the gateway did not say it listens: ") + QString::fromUtf8(out + log()).trimmed();
    kill();
    return false;
}

void GatewayProcess::kill()
{
    if (!process_)
        return;
    // The state check matters: `processId()` is 0 for a process that is not running, and a signal
    // sent to pid 0 goes to the caller's whole process group. The leading `::` picks the system
    // call over this method of the same name.
    if (process_->state() != QProcess::NotRunning) {
        ::kill(pid_t(process_->processId()), SIGKILL);
        // Waits for the exit before the QProcess is destroyed, so that the child is collected and
        // its port is no longer held by it.
        process_->waitForFinished(10000);
    }
    process_.reset();
}

// With no process there is nothing to do and the result is true. A gateway that does not exit
// within 15 seconds of the signal is ended by `kill` and the result is false; either way
// `process_` is empty afterwards.
bool GatewayProcess::stop()
{
    if (!process_)
        return true;
    process_->terminate();
    const bool stopped = process_->waitForFinished(15000);
    if (!stopped)
        kill();
    else
        process_.reset();
    return stopped;
}

bool GatewayProcess::isRunning() const
{
    return process_ && process_->state() == QProcess::Running;
}

QString GatewayProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString GatewayProcess::logPath() const
{
    return dataDir_ + QStringLiteral("/gateway.log");
}

QByteArray GatewayProcess::log() const
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Needs no running gateway. Returns an empty key and sets `error_` when the program fails or takes
// over 15 seconds.
QByteArray GatewayProcess::publicKey()
{
    QProcess process;
    QStringList arguments{QStringLiteral("public-key"), QStringLiteral("--data-dir"), dataDir_};
    // A key file shared by several gateways signs the key, as it does for `serve`.
    const qsizetype keyFile = extraArguments_.indexOf(QStringLiteral("--jwt-key-file"));
    // Passes on the option together with its value: in {"--a", "1", "--jwt-key-file", "k"} it
    // stands at 2, and the two entries from there are copied. An option at the very end, with no
    // value after it, is not passed.
    if (keyFile >= 0 && keyFile + 1 < extraArguments_.size())
        arguments << extraArguments_.mid(keyFile, 2);
    process.start(program_, arguments);
    if (!process.waitForFinished(15000) || process.exitCode() != 0) {
        error_ = QStringLiteral("public-key failed: ") + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // The trim drops the line end, which must not get into the HTTP headers the key is used in.
    return process.readAllStandardOutput().trimmed();
}

HttpReply httpRequest(const QByteArray& method, const QString& url, const QByteArray& body, const HttpHeaders& headers,
                      int timeoutMs)
{
    // One manager a thread: each request runs to its end in a local event loop.
    thread_local QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // Redirects are not followed, so the caller sees the 3xx status itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The local loop below has no timer of its own. It relies on this timeout to abort a stalled
    // reply, which then emits `finished` as well.
    request.setTransferTimeout(timeoutMs);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // JSON is only the default: the caller's headers are set first, so a Content-Type among them
    // wins.
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Other events of this thread, such as timers and queued calls, also run while the request is
    // under way.
    loop.exec();
    HttpReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // The status attribute is missing when no HTTP answer came and then reads as 0. An answer such
    // as 404 keeps its status and body and leaves `error` empty.
    if (result.status == 0)
        result.error = reply->errorString();
    // The manager owns the reply and lives as long as the thread, so without this the replies of a
    // long run would pile up.
    reply->deleteLater();
    return result;
}

// Creates an account, gets an identity token for it, then trades that token for a session. The
// first step with an unexpected status ends the sign-in, with `error` set and the id and token
// left empty.
SignedInUser signInNewUser(const QString& baseUrl, const QByteArray& publicKey, const QString& displayName)
{
    SignedInUser user;
    const HttpHeaders anonymous{{"apikey", publicKey}, {"Authorization", "Bearer " + publicKey}};
    const HttpReply account =
        httpRequest("POST", baseUrl + QStringLiteral("/identity/v1/accounts"),
                    QJsonDocument(QJsonObject{{QStringLiteral("display_name"), displayName}}).toJson(), anonymous);
    if (account.status != 201) {
        user.error = QStringLiteral("account: %1 %2").arg(account.status).arg(QString::fromUtf8(account.body));
        return user;
    }
    QByteArray raw(32, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    // The 32 random bytes become 64 hex characters, and the hash is taken over that text, not over
    // the raw bytes. The identity request carries the hash and the session request the nonce
    // itself; the two must not be swapped.
    const QByteArray nonce = raw.toHex();
    const QByteArray hashed = QCryptographicHash::hash(nonce, QCryptographicHash::Sha256).toHex();
    const QJsonObject made = account.json().object();
    const HttpReply identity = httpRequest(
        "POST", baseUrl + QStringLiteral("/identity/v1/token"),
        QJsonDocument(QJsonObject{{QStringLiteral("account_id"), made.value(QStringLiteral("account_id"))},
                                  {QStringLiteral("account_secret"), made.value(QStringLiteral("account_secret"))},
                                  {QStringLiteral("nonce"), QString::fromLatin1(hashed)}})
            .toJson(),
        anonymous);
    if (identity.status != 200) {
        user.error = QStringLiteral("identity token: %1").arg(identity.status);
        return user;
    }
    const HttpReply session =
        httpRequest("POST", baseUrl + QStringLiteral("/auth/v1/token?grant_type=id_token"),
                    QJsonDocument(QJsonObject{{QStringLiteral("provider"), QStringLiteral("vexlo")},
                                              {QStringLiteral("id_token"),
                                               identity.json().object().value(QStringLiteral("id_token"))},
                                              {QStringLiteral("nonce"), QString::fromLatin1(nonce)}})
                        .toJson(),
                    anonymous);
    if (session.status != 200) {
        user.error = QStringLiteral("session: %1 %2").arg(session.status).arg(QString::fromUtf8(session.body));
        return user;
    }
    const QJsonObject granted = session.json().object();
    user.accessToken = granted.value(QStringLiteral("access_token")).toString().toUtf8();
    user.userId = granted.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
    return user;
}

} // namespace vexlo::test
