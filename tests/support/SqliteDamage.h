#pragma once
// Damages a page in the middle of a SQLite file, as a failing disk would, for the tests of what a store does then.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <functional>

namespace vexlo::test {

/// The page size and the number of pages of a closed SQLite file, from its header.
struct SqliteFileShape
{
    int pageSize = 0;
    int pageCount = 0;
};

inline SqliteFileShape sqliteFileShape(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return {};
    const int raw = (quint8(header[16]) << 8) | quint8(header[17]);
    const int pageSize = raw == 1 ? 65536 : raw;
    return {pageSize, pageSize > 0 ? int(file.size() / pageSize) : 0};
}

/// Overwrites `length` bytes of page `page` (counted from 1; page 1, which holds the header, is refused) from
/// `offset` within the page with garbage. The file must be closed, its write-ahead log checkpointed (no "-wal"
/// file with frames), or the log's copy of the page would hide the damage.
inline void damagePage(const QString& path, int page, int offset = 0, int length = 512)
{
    ASSERT_GT(page, 1) << "page 1 holds the header";
    const QFileInfo wal(path + QStringLiteral("-wal"));
    ASSERT_TRUE(!wal.exists() || wal.size() == 0) << "the write-ahead log still holds pages";
    const SqliteFileShape shape = sqliteFileShape(path);
    ASSERT_GT(shape.pageSize, 0) << path.toStdString();
    ASSERT_LE(page, shape.pageCount) << path.toStdString();
    ASSERT_LE(offset + length, shape.pageSize);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(page - 1) * shape.pageSize + offset));
    QByteArray garbage(length, '\0');
    for (int i = 0; i < length; ++i)
        garbage[i] = char(0xa5 ^ (i * 37));
    ASSERT_EQ(file.write(garbage), length);
}

/// Damages the page in the middle of the file (never page 1).
inline void damageMiddlePage(const QString& path)
{
    const SqliteFileShape shape = sqliteFileShape(path);
    ASSERT_GE(shape.pageCount, 3) << "too small to have a middle page: " << path.toStdString();
    damagePage(path, shape.pageCount / 2 + 1);
}

/// The names of the damaged files a store kept beside `path` ("<file>.corrupt-<time>"), without the write-ahead
/// logs and shared memory kept with them.
inline QStringList keptAside(const QString& path)
{
    QStringList names = QDir(QFileInfo(path).absolutePath())
                            .entryList({QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
    names.removeIf([](const QString& name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return names;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// Leaves `path` as a process that made `writes` and ended without a checkpoint leaves it: the main file as it was
/// before them, every change in its "-wal" only. Gives the log's bytes.
inline QByteArray leaveChangesInTheLogOnly(const QString& path, const std::function<void(SQLite::Database&)>& writes)
{
    QByteArray main;
    QByteArray wal;
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA wal_autocheckpoint=0");
        writes(db);
        main = fileBytes(path);
        wal = fileBytes(path + QStringLiteral("-wal"));
    } // the last connection closing checkpoints: its files are put back as they were before that
    writeFileBytes(path, main);
    writeFileBytes(path + QStringLiteral("-wal"), wal);
    QFile::remove(path + QStringLiteral("-shm"));
    return wal;
}

/// Bytes that are no write-ahead log, the same at every run.
inline QByteArray noiseBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 0x9e3779b9U;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525U + 1013904223U;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

/// The rows of `table` in a copy of the main file alone, as a reader without its write-ahead log would find them;
/// -1 when the copy holds no such table.
inline int rowsInTheMainFileAlone(const QString& path, const char* table)
{
    const QString copy = path + QStringLiteral(".main-only");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return -1;
    int rows = -1;
    try {
        SQLite::Database db(copy.toStdString(), SQLite::OPEN_READWRITE);
        rows = db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt();
    } catch (const SQLite::Exception&) {
        rows = -1;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
    return rows;
}

} // namespace vexlo::test
