#include "platform/core/Sqlite.h"

#include "platform/core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QtEndian>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo::Sqlite {
namespace {

constexpr int staleLockMs = 30000;
/// The pages the connection caches while the open checks the file.
constexpr int checkCachePages = 8;

const QString walSuffix = QStringLiteral("-wal");
const QString shmSuffix = QStringLiteral("-shm");

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

/// Creates the missing directories of `directory` one by one, each 0700; the innermost one, which holds a store's
/// file and so is ours, is made 0700 also when it existed.
bool makeUserOnlyDirectory(const QString& directory)
{
    const QString clean = QDir::cleanPath(QDir(directory).absolutePath());
    QStringList missing;
    for (QString at = clean; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    for (const QString& level : missing) {
        if (::mkdir(nativePath(level).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (!QFileInfo(clean).isDir())
        return false;
    struct stat info
    {
    };
    if (::stat(nativePath(clean).constData(), &info) == 0 && (info.st_mode & 07777) != 0700)
        ::chmod(nativePath(clean).constData(), 0700);
    return true;
}

/// Creates an empty file 0600 before SQLite does, so that it never exists with wider permissions; SQLite gives its
/// write-ahead log and shared memory the permissions of the database file.
void createUserOnlyFile(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
}

void makeUserOnlyFile(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(nativePath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if ((info.st_mode & 07777) != 0600)
        ::chmod(nativePath(path).constData(), 0600);
}

thread_local int checksOnThisThread = 0;

/// Throws SQLITE_CORRUPT when the quick check finds the file damaged.
void runQuickCheck(SQLite::Database& db)
{
    ++checksOnThisThread;
    // The main file only: checking "temp" too would open a temporary database, and a page cache for it, on every
    // connection.
    SQLite::Statement check(db, "PRAGMA main.quick_check");
    if (!check.executeStep())
        return;
    const SQLite::Column result = check.getColumn(0);
    const std::string text = result.getType() == SQLITE_TEXT ? result.getString() : std::string("no answer");
    if (text != "ok")
        throw SQLite::Exception("quick_check: " + text, SQLITE_CORRUPT);
}

/// A file by device and inode: how many connections opened through `open` hold it open now, and whether one of
/// them is checking it at this moment.
using FileId = std::pair<dev_t, ino_t>;
struct FileState
{
    int open = 0;
    bool checking = false;
};
std::mutex checkedMutex;
std::condition_variable checkFinished;
std::map<FileId, FileState>& openChecked()
{
    static auto* files = new std::map<FileId, FileState>; // never released: connections may close while statics go
    return *files;
}

void noAnswer(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_null(context);
}

/// Called by SQLite when the connection closes, as the destructor of a function registered on it.
void connectionClosed(void* file)
{
    const std::unique_ptr<FileId> id(static_cast<FileId*>(file));
    std::lock_guard lock(checkedMutex);
    auto it = openChecked().find(*id);
    if (it != openChecked().end() && --it->second.open <= 0 && !it->second.checking)
        openChecked().erase(it);
}

/// The quick check reads the whole file, a quarter of a second for two years of health data. A file that another
/// connection opened here holds open was checked when that connection opened it, so a store's several connections
/// check it once; once they are all closed, the next open checks again. A connection opening a file that another
/// one is checking right now waits for that check instead of reading the file a second time alongside it (the
/// simulated device and the store open the health store together at start, while the first frame is drawn). No
/// lock is held while a check runs: the small files opened on the main thread at start must not wait for the
/// check of a large one.
void quickCheck(SQLite::Database& db, const QString& path)
{
    struct stat info
    {
    };
    if (::stat(nativePath(path).constData(), &info) != 0) {
        runQuickCheck(db);
        return;
    }
    const FileId file{info.st_dev, info.st_ino};
    std::unique_lock lock(checkedMutex);
    checkFinished.wait(lock, [&] {
        const auto it = openChecked().find(file);
        return it == openChecked().end() || !it->second.checking;
    });
    FileState& state = openChecked()[file];
    if (state.open <= 0) {
        // Not held open by a checked connection (or the check that ran meanwhile failed): check it here.
        state.checking = true;
        lock.unlock();
        bool passed = false;
        const auto finish = [&] {
            lock.lock();
            FileState& finished = openChecked()[file];
            finished.checking = false;
            if (passed)
                ++finished.open;
            else if (finished.open <= 0)
                openChecked().erase(file);
            lock.unlock();
            checkFinished.notify_all();
        };
        try {
            runQuickCheck(db);
        } catch (...) {
            finish();
            throw;
        }
        passed = true;
        finish();
    } else {
        ++state.open;
        lock.unlock();
    }
    // On failure SQLite calls the destructor at once, which takes the count back.
    sqlite3_create_function_v2(db.getHandle(), "vexlo_checked_at_open", 0, SQLITE_UTF8, new FileId(file), noAnswer,
                               nullptr, nullptr, connectionClosed);
}

bool counts(Damage damage, int code)
{
    switch (damage) {
    case Damage::fail:
        return false;
    case Damage::moveAsideCorrupt:
        return isCorrupt(code);
    case Damage::moveAsideUnreadable:
        return isCorrupt(code) || (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CANTOPEN;
    }
    return false;
}

QString capitalized(const QString& text)
{
    return text.isEmpty() ? text : text.front().toUpper() + text.mid(1);
}

/// Where a damaged file is kept: "<file>.corrupt-<time>", never the name of one kept before.
QString keptName(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + walSuffix); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    return target;
}

/// One line, whatever the check found: its report lists each damaged page on a line of its own.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("; "))
        .replace(u'\n', QStringLiteral("; "))
        .replace(u'\r', u' ');
}

void moveAside(const QString& path, const OpenOptions& options, const QString& reason)
{
    const QString target = keptName(path);

    // The write-ahead log belongs to the damaged file: a fresh file must not replay it.
    for (const QString& suffix : {QString(), walSuffix, shmSuffix}) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QFile::rename(path + suffix, target + suffix))
            Log::line(options.logTag,
                      QStringLiteral("Could not move %1 aside to %2").arg(path + suffix, target + suffix));
    }
    Log::line(options.logTag,
              QStringLiteral("%1 file %2 could not be opened (%3); moved it to %4 and started a fresh %5")
                  .arg(capitalized(options.noun), path, oneLine(reason), target, options.noun));
    if (options.movedAside)
        options.movedAside(target);
}

// The write-ahead log's own format (SQLite's file format, "The WAL File Format"): a 32-byte header, then frames of
// a 24-byte header and one page. The first frames that carry the header's salts and a running checksum that
// matches are the log; a file SQLite cannot read as such is silently taken as empty, or cut at the first bad frame,
// which would lose every change not yet copied into the main file without a word.
constexpr qint64 walHeaderBytes = 32;
constexpr qint64 walFrameHeaderBytes = 24;

quint32 word(const uchar* bytes, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
}

/// SQLite's checksum over `bytes` (a multiple of 8), continuing from `sum`.
void walChecksum(const uchar* bytes, qint64 size, bool bigEndian, quint32 sum[2])
{
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        sum[0] += word(bytes + i, bigEndian) + sum[1];
        sum[1] += word(bytes + i + 4, bigEndian) + sum[0];
    }
}

/// A main file of no bytes whose write-ahead log holds no page either: nothing of a store is in it.
bool isEmptyStore(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.size() != 0)
        return false;
    const QFileInfo log(path + walSuffix);
    return !log.exists() || log.size() <= walHeaderBytes;
}

/// Why the write-ahead log beside `path` cannot be read whole; none when there is none, it is empty or it reads.
std::optional<QString> walDamage(const QString& path)
{
    QFile file(path + walSuffix);
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const QByteArray header = file.read(walHeaderBytes);
    if (header.size() < walHeaderBytes)
        return QStringLiteral("its write-ahead log is shorter than a header");
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const quint32 magic = qFromBigEndian<quint32>(h);
    const quint32 pageSize = qFromBigEndian<quint32>(h + 8);
    if ((magic & ~1U) != 0x377f0682U || qFromBigEndian<quint32>(h + 4) != 3007000U || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("its write-ahead log has no header");
    const bool bigEndian = (magic & 1U) != 0;
    quint32 sum[2] = {0, 0};
    walChecksum(h, 24, bigEndian, sum);
    if (sum[0] != qFromBigEndian<quint32>(h + 24) || sum[1] != qFromBigEndian<quint32>(h + 28))
        return QStringLiteral("the header of its write-ahead log is damaged");
    const qint64 frameBytes = walFrameHeaderBytes + pageSize;
    if ((size - walHeaderBytes) % frameBytes != 0)
        return QStringLiteral("its write-ahead log ends inside a frame");
    bool logEnded = false;
    for (qint64 frame = 0; frame < (size - walHeaderBytes) / frameBytes; ++frame) {
        const QByteArray bytes = file.read(frameBytes);
        if (bytes.size() < frameBytes)
            return QStringLiteral("its write-ahead log could not be read whole");
        const auto* f = reinterpret_cast<const uchar*>(bytes.constData());
        // Frames of an earlier log, left behind after a checkpoint, carry other salts: the log ends before them.
        if (std::memcmp(f + 8, h + 16, 8) != 0) {
            logEnded = true;
            continue;
        }
        if (logEnded)
            return QStringLiteral("its write-ahead log has a frame of the log after an earlier one");
        walChecksum(f, 8, bigEndian, sum);
        walChecksum(f + walFrameHeaderBytes, pageSize, bigEndian, sum);
        if (sum[0] != qFromBigEndian<quint32>(f + 16) || sum[1] != qFromBigEndian<quint32>(f + 20))
            return QStringLiteral("frame %1 of its write-ahead log is damaged").arg(frame + 1);
    }
    return std::nullopt;
}

/// The damage of the write-ahead log, when a second look a moment later finds it too: a file that another process
/// is appending a frame to may end inside that frame for an instant.
std::optional<QString> confirmedWalDamage(const QString& path)
{
    const auto first = walDamage(path);
    if (!first)
        return std::nullopt;
    QThread::msleep(50);
    return walDamage(path);
}

/// Keeps a copy of a file whose write-ahead log is damaged, log included, and says so; the file then opens with
/// what SQLite can still read of it (the main file and the whole frames before the damage).
void keepDamagedLog(const QString& path, const OpenOptions& options, const QString& reason)
{
    const QString target = keptName(path);
    for (const QString& suffix : {QString(), walSuffix}) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QFile::copy(path + suffix, target + suffix))
            Log::line(options.logTag, QStringLiteral("Could not copy %1 to %2").arg(path + suffix, target + suffix));
        makeUserOnlyFile(target + suffix);
    }
    Log::line(options.logTag,
              QStringLiteral("%1 file %2 could not be read whole (%3); kept a copy at %4 and kept what could be read")
                  .arg(capitalized(options.noun), path, oneLine(reason), target));
    if (options.movedAside)
        options.movedAside(target);
}

/// Copies what was read of a repaired log into the main file and empties the log, so its damage is gone.
void checkpointRepairedLog(SQLite::Database& db, const OpenOptions& options)
{
    try {
        SQLite::Statement checkpoint(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        checkpoint.executeStep();
    } catch (const SQLite::Exception& e) {
        Log::line(options.logTag, QStringLiteral("Could not checkpoint the repaired file: %1").arg(e.what()));
    }
}

/// A connection's page cache takes its pages as it reads them, instead of a first block of twenty pages that a store
/// of a few pages never fills. SQLite takes this only before its first connection in the process, whoever opens it
/// (a read-only look at another file, a test), so it is set as the program loads.
[[maybe_unused]] const bool cachePagesTakenAsRead = [] {
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
}();

std::unique_ptr<SQLite::Database> attempt(const QString& path, const OpenOptions& options, bool create,
                                          OpenFailure& failure)
{
    try {
        if (create)
            createUserOnlyFile(path);
        const int flags = SQLite::OPEN_READWRITE | (create ? SQLite::OPEN_CREATE : 0) | options.threading;
        auto db = std::make_unique<SQLite::Database>(path.toStdString(), flags, options.busyTimeoutMs);
        makeUserOnlyFile(path);
        // The check reads every page once: through a cache of a few pages, so that the pages it went through do not
        // stay with the connection. The store's own reads fill the cache.
        const qint64 cacheSize = db->execAndGet("PRAGMA cache_size").getInt64();
        db->exec("PRAGMA cache_size=" + std::to_string(checkCachePages));
        db->exec("PRAGMA journal_mode=WAL");
        makeUserOnly(path);
        quickCheck(*db, path);
        db->exec("PRAGMA cache_size=" + std::to_string(cacheSize));
        if (options.setUp)
            options.setUp(*db);
        return db;
    } catch (const SQLite::Exception& e) {
        failure = {QString::fromUtf8(e.what()), e.getErrorCode()};
    } catch (const std::exception& e) {
        failure = {QString::fromUtf8(e.what()), 0};
    }
    return nullptr;
}

} // namespace

QStringList damagedFilesKept(const QString& path)
{
    const QFileInfo file(path);
    QStringList names =
        QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files, QDir::Name);
    names.removeIf([](const QString& name) { return name.endsWith(walSuffix) || name.endsWith(shmSuffix); });
    return names;
}

int checksRunOnThisThread()
{
    return checksOnThisThread;
}

bool isCorrupt(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT;
}

void makeUserOnly(const QString& path)
{
    for (const QString& suffix : {QString(), walSuffix, shmSuffix})
        makeUserOnlyFile(path + suffix);
}

std::unique_ptr<SQLite::Database> open(const QString& path, const OpenOptions& options, OpenFailure* failure)
{
    OpenFailure ignored;
    OpenFailure& why = failure ? *failure : ignored;
    const QString directory = QFileInfo(path).absolutePath();
    if (options.create && !makeUserOnlyDirectory(directory)) {
        why = {QStringLiteral("cannot create %1").arg(directory), 0, true};
        return nullptr;
    }
    const bool exists = QFileInfo::exists(path);
    if (!exists && !options.create) {
        why = {QStringLiteral("%1 does not exist").arg(path), SQLITE_CANTOPEN};
        return nullptr;
    }
    if (options.damage == Damage::fail || !options.create)
        return attempt(path, options, options.create, why);

    // An existing file opens without the lock; a file is only ever created, repaired or moved aside under it, so
    // that a process repairing a damaged file never races another one creating the fresh file.
    if (exists && !isEmptyStore(path) && !walDamage(path)) {
        if (auto db = attempt(path, options, false, why))
            return db;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(staleLockMs);
    if (!lock.tryLock(options.busyTimeoutMs)) {
        why = {lock.error() == QLockFile::LockFailedError ? QStringLiteral("another process holds its lock")
                                                          : QStringLiteral("cannot create its lock file"),
               0};
        return nullptr;
    }
    // A file this opener made got its first page in the same open, under this lock: one of no bytes, with nothing
    // in its log either, lost what it held or was never one of ours. Which, no file tells, so the person is told as
    // of a damaged one. Another process may have done this while this one waited for the lock.
    if (exists && isEmptyStore(path))
        moveAside(path, options, QStringLiteral("the file is empty"));
    // Another process may have repaired or replaced the damaged file while this one waited for the lock.
    const auto damagedLog = exists && QFileInfo::exists(path) ? confirmedWalDamage(path) : std::nullopt;
    if (damagedLog)
        keepDamagedLog(path, options, *damagedLog);
    if (auto db = attempt(path, options, true, why)) {
        if (damagedLog)
            checkpointRepairedLog(*db, options);
        return db;
    }
    if (counts(options.damage, why.code) && QFileInfo::exists(path)) {
        moveAside(path, options,
                  why.code != 0 ? QStringLiteral("%1 (code %2)").arg(why.message).arg(why.code) : why.message);
        return attempt(path, options, true, why);
    }
    return nullptr;
}

// Column readers ------------------------------------------------------------------------------------------------

namespace {

const char* kindName(int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real";
    case SQLITE_TEXT:
        return "a text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "NULL";
    }
}

bool isNumber(int type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

} // namespace

void wrongKind(const SQLite::Column& column, const char* expected)
{
    const char* name = column.getName();
    throw ColumnError(std::string("column ") + (name ? name : "?") + " holds " + kindName(column.getType()) +
                      ", expected " + expected);
}

qint64 requireInteger(const SQLite::Column& column)
{
    if (column.getType() != SQLITE_INTEGER)
        wrongKind(column, "an integer");
    return column.getInt64();
}

double requireReal(const SQLite::Column& column)
{
    if (!isNumber(column.getType()))
        wrongKind(column, "a number");
    return column.getDouble();
}

bool requireBool(const SQLite::Column& column)
{
    if (!isNumber(column.getType()))
        wrongKind(column, "0 or 1");
    return column.getDouble() != 0;
}

QString requireText(const SQLite::Column& column)
{
    if (column.getType() != SQLITE_TEXT)
        wrongKind(column, "a text");
    return QString::fromUtf8(column.getText(), column.getBytes());
}

QByteArray requireBlob(const SQLite::Column& column)
{
    if (column.getType() != SQLITE_BLOB)
        wrongKind(column, "a blob");
    return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
}

std::optional<qint64> optionalInteger(const SQLite::Column& column)
{
    const int type = column.getType();
    if (type == SQLITE_NULL)
        return std::nullopt;
    if (type != SQLITE_INTEGER)
        wrongKind(column, "an integer or NULL");
    return column.getInt64();
}

std::optional<double> optionalReal(const SQLite::Column& column)
{
    const int type = column.getType();
    if (type == SQLITE_NULL)
        return std::nullopt;
    if (!isNumber(type))
        wrongKind(column, "a number or NULL");
    return column.getDouble();
}

std::optional<bool> optionalBool(const SQLite::Column& column)
{
    const int type = column.getType();
    if (type == SQLITE_NULL)
        return std::nullopt;
    if (!isNumber(type))
        wrongKind(column, "0, 1 or NULL");
    return column.getDouble() != 0;
}

std::optional<QString> optionalText(const SQLite::Column& column)
{
    if (column.getType() == SQLITE_NULL)
        return std::nullopt;
    return requireText(column);
}

std::optional<QByteArray> optionalBlob(const SQLite::Column& column)
{
    if (column.getType() == SQLITE_NULL)
        return std::nullopt;
    return requireBlob(column);
}

std::optional<QByteArray> optionalBytes(const SQLite::Column& column)
{
    const int type = column.getType();
    if (type == SQLITE_NULL)
        return std::nullopt;
    if (type != SQLITE_BLOB && type != SQLITE_TEXT)
        wrongKind(column, "a blob, a text or NULL");
    return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
}

} // namespace vexlo::Sqlite
