#include "app/presentation/ImageCache.h"

#include "platform/core/DataDirectory.h"

#include <QBuffer>
#include <QPainter>

namespace vexlo {

ImageCache::ImageCache(const QString& directory, qint64 diskLimit)
    : memory_(memoryCountLimit, memoryCostLimit),
      disk_(directory.isEmpty() ? DataDirectory::app() + QStringLiteral("/Caches/ImageCache") : directory, diskLimit)
{
}

QString ImageCache::key(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString ImageCache::diskFilePath(const QUrl& url) const
{
    return disk_.directory() + u'/' + imagecache::DiskCache::fileName(key(url));
}

std::optional<QImage> ImageCache::cachedImage(const QUrl& url)
{
    if (auto image = memory_.object(key(url)))
        return image;
    const auto bytes = disk_.data(key(url));
    if (!bytes)
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(*bytes))
        return std::nullopt;
    memory_.setObject(key(url), image);
    return image;
}

void ImageCache::store(const QImage& image, const QUrl& url)
{
    memory_.setObject(key(url), image);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: a transparent picture is flattened onto white, as an encoder would.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    if (opaque.isNull() || !opaque.save(&buffer, "JPEG", 90))
        return; // only the memory entry
    disk_.setData(key(url), jpeg);
}

void ImageCache::remove(const QUrl& url)
{
    memory_.removeObject(key(url));
    disk_.remove(key(url));
}

CachedAsyncImage::CachedAsyncImage(ImageCache& cache, imagecache::ImageDownloader* downloader, QObject* parent)
    : QObject(parent), cache_(cache),
      downloader_(downloader ? downloader : new imagecache::ImageDownloader(nullptr, this))
{
}

CachedAsyncImage::~CachedAsyncImage()
{
    ticket_.cancel();
}

void CachedAsyncImage::setUrl(const QUrl& url)
{
    if (url == url_)
        return;
    url_ = url;
    Q_EMIT urlChanged();
    // The task is keyed by the address: the old download is dropped, so it never keeps the new one from loading.
    ticket_.cancel();
    setLoading(false);
    if (shown_)
        load();
}

void CachedAsyncImage::appear()
{
    shown_ = true;
    load();
}

void CachedAsyncImage::load()
{
    if (!url_.isValid() || url_.isEmpty()) {
        setImage(std::nullopt);
        return;
    }
    if (auto cached = cache_.cachedImage(url_)) {
        setImage(*cached);
        return;
    }
    if (loading_)
        return; // one download at a time for this view
    setLoading(true);
    const QUrl requested = url_;
    ticket_ = downloader_->download(requested, [this, requested](imagecache::ImageDownloader::Result result) {
        if (requested != url_)
            return;
        QImage image;
        // Whatever the status, a body that decodes as a picture is accepted; anything else leaves the picture.
        if (result.data && image.loadFromData(*result.data)) {
            cache_.store(image, requested);
            setImage(image);
        }
        setLoading(false);
    });
}

void CachedAsyncImage::setImage(std::optional<QImage> image)
{
    if (!image && !image_)
        return;
    image_ = std::move(image);
    Q_EMIT imageChanged();
}

void CachedAsyncImage::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    Q_EMIT isLoadingChanged();
}

} // namespace vexlo
