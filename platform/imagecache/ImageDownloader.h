#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vexlo::imagecache {

/// Fetches picture bytes over Qt Network. Only http and https addresses are fetched, redirects never lead from
/// https to http, and an answer is cut off beyond a size bound. The network access manager is injectable.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    /// What came back: the body (whatever the status, as the platform's loader hands it over) or an error, with
    /// the HTTP status (0 without one) and the answer's headers by lower-case name.
    struct Result
    {
        std::optional<QByteArray> data;
        QString error;
        int status = 0;
        QHash<QByteArray, QByteArray> headers;
    };
    /// Headers sent with a request, as name and value.
    using RequestHeaders = QList<std::pair<QByteArray, QByteArray>>;
    using Completion = std::function<void(Result)>;

    /// A download in flight; cancelling it means its completion is never called.
    class Ticket
    {
    public:
        void cancel();
        bool isActive() const;

    private:
        friend class ImageDownloader;
        QPointer<QNetworkReply> reply_;
        std::shared_ptr<bool> cancelled_;
    };

    static constexpr qint64 defaultMaximumSize = 20 * 1024 * 1024;

    explicit ImageDownloader(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);

    /// True for the addresses this downloader fetches.
    static bool isFetchable(const QUrl& url);

    void setMaximumSize(qint64 bytes) { maximumSize_ = bytes; }
    /// Calls `completion` later on the GUI thread, once, unless the ticket is cancelled first.
    Ticket download(const QUrl& url, const Completion& completion, const RequestHeaders& headers = {});

private:
    QNetworkAccessManager* network_;
    qint64 maximumSize_ = defaultMaximumSize;
};

} // namespace vexlo::imagecache
