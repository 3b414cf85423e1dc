/*
 * Keeps uploaded images as files below a root folder, each named by a list of path segments. The
 * path check and the type sniffing touch no disk and stand apart: the functions that write or
 * delete build their paths by joining segments as given, so checkedObjectPath has to run on
 * outside input first. An upload is written to a dot-named temporary beside its target and gets
 * its final name only once complete. The clean-up functions rely on that dot to tell unfinished
 * uploads from stored objects. No state is held in memory between calls, so concurrent calls meet
 * only in the file system.
 */
#include "server/gateway/Storage.h"

#include "server/gateway/Keys.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo::server {

namespace {

constexpr int kMaxSegments = 8;
constexpr int kMaxSegmentBytes = 255;

// Goes down one segment at a time, so that each level is checked before the next is made inside
// it: {"a", "b"} gives root/a, then root/a/b.
bool makeDirectories(const QString& root, const QStringList& segments)
{
    QString path = root;
    if (!QDir().mkpath(root))
        return false;
    // The store and its bucket are the server's own, like every folder below them.
    ::chmod(QFile::encodeName(QFileInfo(root).absolutePath()).constData(), 0700);
    ::chmod(QFile::encodeName(root).constData(), 0700);
    for (const QString& segment : segments) {
        path += QLatin1Char('/') + segment;
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat info
        {
        };
        // EEXIST also covers a file or a symbolic link of that name. lstat does not follow links,
        // so only a real directory lets the path go deeper.
        if (::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
    }
    return true;
}

} // namespace

std::optional<QStringList> checkedObjectPath(const QStringList& segments)
{
    // The first character class leaves out the dot, which rules out ".", ".." and the ".upload-"
    // names of temporaries.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    if (segments.isEmpty() || segments.size() > kMaxSegments)
        return std::nullopt;
    for (const QString& segment : segments) {
        if (segment.toUtf8().size() > kMaxSegmentBytes || !plain.match(segment).hasMatch())
            return std::nullopt;
    }
    return segments;
}

QByteArray imageTypeOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("image/png");
    // The container's length field sits in bytes 4 to 7, between the two marks, and is not
    // compared.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("image/webp");
    // Here the box type follows a four-byte size, and the major brand follows at byte 8. Only that
    // brand decides; the compatible brands after it are not read, and an unlisted one ends as an
    // empty type.
    if (bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp") {
        static const QList<QByteArray> brands = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"};
        if (brands.contains(bytes.mid(8, 4)))
            return QByteArrayLiteral("image/heic");
    }
    return {};
}

// Expects segments that passed checkedObjectPath, at least one, the last being the file name. For
// {"u", "a.jpg"} the temporary lies in root/u, next to its target, because rename and link cannot
// cross file systems. `error` is set only with Failed, not with Exists.
StoreResult storeObject(const QString& root, const QStringList& segments, const QByteArray& bytes, bool replace,
                        QString* error)
{
    const QStringList folders = segments.mid(0, segments.size() - 1);
    if (!makeDirectories(root, folders)) {
        *error = QStringLiteral("cannot make the object's folder");
        return StoreResult::Failed;
    }
    const QString path = root + QLatin1Char('/') + segments.join(QLatin1Char('/'));
    const QByteArray target = QFile::encodeName(path);
    // A leading dot never passes checkedObjectPath, so this name cannot meet a stored object.
    const QByteArray temporary =
        QFile::encodeName(root + QLatin1Char('/') + folders.join(QLatin1Char('/'))) + "/.upload-" + randomToken(12);
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = QStringLiteral("cannot write the object");
        return StoreResult::Failed;
    }
    qsizetype written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped. An error
    // leaves `written` short, which the check below turns into a failure.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    // Syncing before the name is given lets a disk error show up while an older object under that
    // name is still intact.
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete) {
        ::unlink(temporary.constData());
        *error = QStringLiteral("cannot write the object");
        return StoreResult::Failed;
    }
    if (replace) {
        // rename swaps the name in one step: a reader opening the target finds either the old
        // object or the new one whole.
        if (::rename(temporary.constData(), target.constData()) != 0) {
            ::unlink(temporary.constData());
            *error = QStringLiteral("cannot store the object");
            return StoreResult::Failed;
        }
        return StoreResult::Stored;
    }
    // link() refuses an existing name, so two uploads without replace cannot both win.
    const bool linked = ::link(temporary.constData(), target.constData()) == 0;
    // Saved at once, because the unlink that follows may overwrite errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!linked) {
        if (linkError == EEXIST)
            return StoreResult::Exists;
        *error = QStringLiteral("cannot store the object");
        return StoreResult::Failed;
    }
    return StoreResult::Stored;
}

bool removeObject(const QString& root, const QStringList& segments)
{
    const QByteArray path = QFile::encodeName(root + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    struct stat info
    {
    };
    // Folders and symbolic links count as not there, so only a regular file is ever unlinked.
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return ::unlink(path.constData()) == 0;
}

int removeLeftoverUploads(const QString& root, qint64 olderThanSeconds)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThanSeconds);
    int removed = 0;
    // Hidden is needed because the temporaries' names start with a dot. Age decides what goes, as
    // a young one may belong to an upload still being written.
    QDirIterator it(root, {QStringLiteral(".upload-*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().lastModified().toUTC() < before && QFile::remove(path))
            ++removed;
    }
    return removed;
}

void keepNewestObjects(const QString& root, const QString& userId, const QStringList& stored, int count)
{
    const QString folder = root + QLatin1Char('/') + userId;
    const QString keep = root + QLatin1Char('/') + stored.join(QLatin1Char('/'));
    QList<QFileInfo> others;
    // Objects only: a temporary of an upload under way starts with a dot and is not listed.
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.filePath() != keep)
            others.append(it.fileInfo());
    }
    std::sort(others.begin(), others.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    // The stored object takes one of the `count` places without being in the list. With count 3
    // the two newest others stay and removal starts at index 2; with count 1 or less it starts at
    // 0 and only the stored object remains.
    for (qsizetype i = std::max(0, count - 1); i < others.size(); ++i)
        QFile::remove(others[i].filePath());
}

void removeUserFolder(const QString& root, const QString& userId)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    // An empty id would make the path below name the root itself, and the removal would take every
    // user's objects.
    if (!uuid.match(userId).hasMatch())
        return;
    QDir folder(root + QLatin1Char('/') + userId);
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace vexlo::server
