#pragma once

#include "platform/imagecache/ImageCaches.h"
#include "platform/imagecache/ImageDownloader.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <optional>

namespace vexlo {

/// Remote pictures (avatars): decoded in memory, bounded by entry count, and as JPEG files under the data
/// directory, bounded in total size; both drop the least recently used first.
class ImageCache
{
public:
    static constexpr int memoryCountLimit = 100;
    static constexpr qint64 memoryCostLimit = 52'428'800;
    static constexpr qint64 diskSizeLimit = 100LL * 1024 * 1024;

    /// `directory` empty: `<data>/app/Caches/ImageCache`.
    explicit ImageCache(const QString& directory = {}, qint64 diskLimit = diskSizeLimit);

    /// Memory first, then the disk file; none when neither holds a picture that decodes.
    std::optional<QImage> cachedImage(const QUrl& url);
    /// Keeps the picture in memory and writes it to disk as JPEG at quality 0.9.
    void store(const QImage& image, const QUrl& url);
    void remove(const QUrl& url);

    const QString& diskCacheDirectory() const { return disk_.directory(); }
    /// The disk file of a URL: the SHA-256 of its absolute text.
    QString diskFilePath(const QUrl& url) const;

private:
    static QString key(const QUrl& url);

    imagecache::MemoryImageCache memory_;
    imagecache::DiskCache disk_;
};

/// The loading logic of a view that shows a remote picture through the cache, with a placeholder meanwhile.
/// The view binds `image` (or shows its placeholder while `hasImage` is false) and calls `appear` when shown.
class CachedAsyncImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    explicit CachedAsyncImage(ImageCache& cache, imagecache::ImageDownloader* downloader = nullptr,
                              QObject* parent = nullptr);
    ~CachedAsyncImage() override;

    QUrl url() const { return url_; }
    /// A new address restarts the loading task; an invalid URL means no picture.
    void setUrl(const QUrl& url);
    QImage image() const { return image_.value_or(QImage()); }
    bool hasImage() const { return image_.has_value(); }
    bool isLoading() const { return loading_; }

    /// The view was shown: runs the loading task for the current address.
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void urlChanged();
    void imageChanged();
    void isLoadingChanged();

private:
    void load();
    void setImage(std::optional<QImage> image);
    void setLoading(bool loading);

    ImageCache& cache_;
    imagecache::ImageDownloader* downloader_;
    QUrl url_;
    std::optional<QImage> image_;
    bool loading_ = false;
    bool shown_ = false;
    imagecache::ImageDownloader::Ticket ticket_;
};

} // namespace vexlo
