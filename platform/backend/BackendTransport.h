#pragma once

#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendConfiguration.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vexlo::backend {

/// One HTTP request to the backend. `path` is already percent-encoded below the base address ("/rest/v1/x");
/// `query` is encoded text without the "?".
struct TransportRequest
{
    QByteArray method = "GET";
    QString path;
    QString query;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    /// The bearer token; the public key when empty.
    QString bearer;
    /// Texts that must not show in an error message (tokens and secrets sent in the body).
    QStringList secrets;
};

struct TransportReply
{
    int status = 0;
    QByteArray body;
};

/// Sends requests with the apikey and bearer headers, a time-out on the installed clock, no redirects, and maps
/// every failure to a BackendError. Answers on the GUI thread, never after the transport is destroyed.
class BackendTransport : public QObject
{
    Q_OBJECT
public:
    explicit BackendTransport(BackendConfiguration configuration, QObject* parent = nullptr);
    ~BackendTransport() override;

    const BackendConfiguration& configuration() const { return configuration_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    /// A 2xx answer is a reply; anything else an error. Unconfigured: notConfigured, answered later.
    void send(const TransportRequest& request, std::function<void(Result<TransportReply>)> done);

    /// The error an HTTP answer of `status` with `body` stands for.
    static BackendError errorForStatus(int status, const QByteArray& body, const QStringList& secrets);
    /// `text` with every secret and anything shaped like a token replaced.
    static QString scrubbed(QString text, const QStringList& secrets);
    /// Runs `answer` at the GUI thread's next turn unless `guard` is gone.
    static void answerLater(const QObject* guard, std::function<void()> answer);

private:
    BackendConfiguration configuration_;
    QNetworkAccessManager* network_;
    std::chrono::milliseconds timeout_{20000};
    QSet<QNetworkReply*> inFlight_;
};

} // namespace vexlo::backend
