/*
 * Keeps pictures within fixed limits in two separate stores, decoded images in memory and files on
 * disk. Both stamp an entry from a rising counter when it is used, and after an insert evict the
 * lowest stamps until the limits hold. One mutex per object guards the index, the counter and the
 * running total. The disk index exists only in memory, so the constructor rebuilds it from the
 * files and their modification times.
 */
#include "platform/imagecache/ImageCaches.h"

#include "platform/core/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace vexlo::imagecache {
namespace {

const auto tag = u"ImageCache";

// Files with other names never enter the index, so they are neither counted nor evicted.
bool isCacheFileName(const QString& name)
{
    return name.size() == 64 &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

} // namespace

MemoryImageCache::MemoryImageCache(int countLimit, qint64 totalCostLimit)
    : countLimit_(countLimit), totalCostLimit_(totalCostLimit)
{
}

std::optional<QImage> MemoryImageCache::object(const QString& key) const
{
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    // A hit changes the entry, which is why the members are mutable and a read takes the same lock
    // as a write.
    it->lastUse = ++clock_;
    return it->image;
}

void MemoryImageCache::setObject(const QString& key, const QImage& image, qint64 cost)
{
    std::lock_guard lock(mutex_);
    // A replaced entry gives back its cost first, or it would count twice: with a total of 100,
    // replacing cost 10 by 30 gives 120.
    if (auto it = entries_.find(key); it != entries_.end())
        totalCost_ -= it->cost;
    entries_.insert(key, {image, cost, ++clock_});
    totalCost_ += cost;
    // The new entry has the highest stamp and goes last, yet it is not exempt: an image that costs
    // more than the whole limit empties the cache, itself included.
    evict();
}

void MemoryImageCache::removeObject(const QString& key)
{
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) {
        totalCost_ -= it->cost;
        entries_.erase(it);
    }
}

void MemoryImageCache::removeAllObjects()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    totalCost_ = 0;
}

int MemoryImageCache::count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

// The caller holds mutex_, which is not recursive. Each victim costs a scan of all entries.
void MemoryImageCache::evict()
{
    while (!entries_.isEmpty() && (entries_.size() > countLimit_ || totalCost_ > totalCostLimit_)) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        totalCost_ -= oldest->cost;
        entries_.erase(oldest);
    }
}

DiskCache::DiskCache(QString directory, qint64 sizeLimit) : directory_(std::move(directory)), sizeLimit_(sizeLimit)
{
    QDir dir;
    dir.mkpath(directory_);
    // Files of earlier runs: the most recently used keep their place longest.
    auto entries = QDir(directory_).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const auto& info : entries) {
        if (!isCacheFileName(info.fileName()))
            continue;
        // The list runs from oldest to newest, so the oldest file gets the lowest stamp and is
        // evicted first.
        files_.insert(info.fileName(), {info.size(), ++clock_});
        totalSize_ += info.size();
    }
    // Shrinks a directory that is already over the limit, for instance after the limit was
    // lowered. With no name to keep, every indexed file may go.
    evict(QString());
}

QString DiskCache::fileName(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QByteArray> DiskCache::data(const QString& key)
{
    const QString name = fileName(key);
    QFile file(directory_ + u'/' + name);
    // ExistingOnly: opening for writing must not create a file for a key that was never stored.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
        !file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // The modification time records the last use for the next run's eviction order.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    std::lock_guard lock(mutex_);
    // A file that is on disk but not in the index is still returned, without being added to it.
    if (auto it = files_.find(name); it != files_.end())
        it->lastUse = ++clock_;
    return bytes;
}

bool DiskCache::setData(const QString& key, const QByteArray& bytes)
{
    if (bytes.size() > sizeLimit_)
        return false; // would evict everything and still not fit
    const QString name = fileName(key);
    QSaveFile file(directory_ + u'/' + name);
    // QSaveFile replaces the target only at commit(), so a failed write leaves the old file and
    // its index entry as they were.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Log::line(tag, QStringLiteral("Failed to write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    std::lock_guard lock(mutex_);
    if (auto it = files_.find(name); it != files_.end())
        totalSize_ -= it->size;
    files_.insert(name, {bytes.size(), ++clock_});
    totalSize_ += bytes.size();
    // The new file is exempt, and the size check at the top ensures that it fits alone. With a
    // limit of 100, files of 60 (oldest) and 30 plus a new one of 50 make 140; dropping the 60
    // leaves 80.
    evict(name);
    return true;
}

void DiskCache::remove(const QString& key)
{
    const QString name = fileName(key);
    QFile::remove(directory_ + u'/' + name);
    std::lock_guard lock(mutex_);
    if (auto it = files_.find(name); it != files_.end()) {
        totalSize_ -= it->size;
        files_.erase(it);
    }
}

qint64 DiskCache::totalSize() const
{
    std::lock_guard lock(mutex_);
    return totalSize_;
}

// Except in the constructor, the caller holds mutex_. An empty `keep` exempts nothing.
void DiskCache::evict(const QString& keep)
{
    while (totalSize_ > sizeLimit_ && files_.size() > (keep.isEmpty() ? 0 : 1)) {
        auto oldest = files_.end();
        for (auto it = files_.begin(); it != files_.end(); ++it)
            if (it.key() != keep && (oldest == files_.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        if (oldest == files_.end())
            break;
        QFile::remove(directory_ + u'/' + oldest.key());
        totalSize_ -= oldest->size;
        files_.erase(oldest);
    }
}

} // namespace vexlo::imagecache
