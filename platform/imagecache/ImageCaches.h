#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <mutex>
#include <optional>

namespace vexlo::imagecache {

/// Decoded pictures in memory, as the platform's object cache keeps them: bounded by entry count and by total
/// cost, least recently used out first. Thread-safe.
class MemoryImageCache
{
public:
    MemoryImageCache(int countLimit, qint64 totalCostLimit);

    std::optional<QImage> object(const QString& key) const;
    /// `cost` 0 counts only toward the entry limit, as an entry inserted without a cost does.
    void setObject(const QString& key, const QImage& image, qint64 cost = 0);
    void removeObject(const QString& key);
    void removeAllObjects();
    int count() const;

private:
    struct Entry
    {
        QImage image;
        qint64 cost = 0;
        quint64 lastUse = 0;
    };
    void evict();

    mutable std::mutex mutex_;
    int countLimit_;
    qint64 totalCostLimit_;
    qint64 totalCost_ = 0;
    mutable quint64 clock_ = 0;
    mutable QHash<QString, Entry> entries_;
};

/// Files in one directory, each named by the SHA-256 of its key (64 lower-case hex digits, no extension),
/// bounded in total size: the least recently read or written files go first. Thread-safe.
class DiskCache
{
public:
    DiskCache(QString directory, qint64 sizeLimit);

    /// The file name of a key: the SHA-256 of its UTF-8 bytes in lower-case hex.
    static QString fileName(const QString& key);

    const QString& directory() const { return directory_; }
    /// The stored bytes, or nullopt when there is no readable file.
    std::optional<QByteArray> data(const QString& key);
    /// Replaces the file atomically, then evicts down to the size bound. False when writing failed.
    bool setData(const QString& key, const QByteArray& bytes);
    void remove(const QString& key);
    qint64 totalSize() const;

private:
    struct File
    {
        qint64 size = 0;
        quint64 lastUse = 0;
    };
    void evict(const QString& keep);

    mutable std::mutex mutex_;
    QString directory_;
    qint64 sizeLimit_;
    qint64 totalSize_ = 0;
    quint64 clock_ = 0;
    QHash<QString, File> files_; // by file name
};

} // namespace vexlo::imagecache
