/*
 * Fetches pictures over http and https and hands each outcome to a completion, unless the download
 * was cancelled. The returned ticket and the handlers share one cancel flag, which lives as long
 * as any of them. Refused addresses, oversized pictures and failures without an HTTP answer arrive
 * as an error text.
 */
#include "platform/imagecache/ImageDownloader.h"

#include "platform/core/MainThread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vexlo::imagecache {
namespace {

// Limits the time without any data transferred, not the length of the whole download.
constexpr int timeoutMs = 30000;

ImageDownloader::Result failure(QString error)
{
    ImageDownloader::Result result;
    result.error = std::move(error);
    return result;
}

} // namespace

void ImageDownloader::Ticket::cancel()
{
    // The flag goes first: abort() emits finished() at once, and that handler must already see it.
    if (cancelled_)
        *cancelled_ = true;
    if (reply_)
        reply_->abort();
}

bool ImageDownloader::Ticket::isActive() const
{
    return cancelled_ && !*cancelled_ && reply_ && reply_->isRunning();
}

ImageDownloader::ImageDownloader(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network_(network ? network : new QNetworkAccessManager(this))
{
}

bool ImageDownloader::isFetchable(const QUrl& url)
{
    // QUrl stores the scheme in lower case, so "HTTPS" passes too.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

ImageDownloader::Ticket ImageDownloader::download(const QUrl& url, const Completion& completion,
                                                  const RequestHeaders& headers)
{
    Ticket ticket;
    ticket.cancelled_ = std::make_shared<bool>(false);
    if (!isFetchable(url)) {
        // The query and user info are left out of the message because they can hold credentials.
        MainThread::dispatch([completion, cancelled = ticket.cancelled_, url] {
            if (!*cancelled && completion)
                completion(failure(QStringLiteral("Only http and https addresses are fetched: %1")
                                       .arg(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo))));
        });
        return ticket;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    auto* reply = network_->get(request);
    ticket.reply_ = reply;
    const qint64 limit = maximumSize_;
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, tooLarge](qint64 received, qint64 total) {
        // `total` is -1 when the server names no length, so the received bytes are checked as
        // well. Exactly `limit` bytes still pass.
        if (received > limit || total > limit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // With `this` as context, no completion comes once the downloader is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, completion, cancelled = ticket.cancelled_, tooLarge, limit] {
        reply->deleteLater();
        if (*cancelled || !completion)
            return;
        // Comes before the status check, which would pass the cut-off data on as an answer.
        if (*tooLarge) {
            completion(failure(QStringLiteral("The picture is larger than %1 bytes").arg(limit)));
            return;
        }
        const bool httpAnswered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // Qt reports a 404 as an error too, but it has a status and so becomes a result; callers
        // must check `status`.
        if (reply->error() != QNetworkReply::NoError && !httpAnswered) {
            completion(failure(reply->errorString()));
            return;
        }
        Result result;
        result.data = reply->readAll();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            result.headers.insert(name.toLower(), value);
        completion(std::move(result));
    });
    return ticket;
}

} // namespace vexlo::imagecache
