#include "platform/imagecache/ImageDownloader.h"

#include "platform/core/MainThread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vexlo::imagecache {
namespace {

constexpr int timeoutMs = 30000;

} // namespace

void ImageDownloader::Ticket::cancel()
{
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
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

ImageDownloader::Ticket ImageDownloader::download(const QUrl& url, const Completion& completion)
{
    Ticket ticket;
    ticket.cancelled_ = std::make_shared<bool>(false);
    if (!isFetchable(url)) {
        MainThread::dispatch([completion, cancelled = ticket.cancelled_, url] {
            if (!*cancelled && completion)
                completion({std::nullopt, QStringLiteral("Only http and https addresses are fetched: %1")
                                              .arg(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo))});
        });
        return ticket;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    auto* reply = network_->get(request);
    ticket.reply_ = reply;
    const qint64 limit = maximumSize_;
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, tooLarge](qint64 received, qint64 total) {
        if (received > limit || total > limit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, completion, cancelled = ticket.cancelled_, tooLarge, limit] {
        reply->deleteLater();
        if (*cancelled || !completion)
            return;
        if (*tooLarge) {
            completion({std::nullopt, QStringLiteral("The picture is larger than %1 bytes").arg(limit)});
            return;
        }
        const bool httpAnswered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (reply->error() != QNetworkReply::NoError && !httpAnswered) {
            completion({std::nullopt, reply->errorString()});
            return;
        }
        completion({reply->readAll(), QString()});
    });
    return ticket;
}

} // namespace vexlo::imagecache
