/*
 * Opens real SQLite files in temporary directories and checks what the store layer promises about
 * them: permissions, write-ahead logging, lock waits, cache use, strict column reading,
 * transactions and the handling of damage. The damage tests share one path: build a file, close
 * it, spoil its bytes, open it with a chosen damage policy, then compare the returned connection,
 * the failure record, the copies kept aside and the captured log lines. Bytes to be compared later
 * must be read before that open, since a repair replaces or rewrites the file.
 */
#include "platform/core/Sqlite.h"

#include "tests/support/LogCapture.h"
#include "tests/support/SqliteDamage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <latch>
#include <thread>
#include <variant>
#include <vector>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// Gives the permission bits with the set-id and sticky bits, so an unexpected one of those fails a
// comparison too. A path that cannot be examined gives -1, which equals no expected mode.
int mode(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The set-up runs again when an existing file is opened, hence IF NOT EXISTS. The noun shows up in
// log lines, capitalised at their start: "Test store file" there, "a fresh test store" further on.
// Tests adjust the returned copy before opening.
Sqlite::OpenOptions options(Sqlite::Damage damage = Sqlite::Damage::fail)
{
    Sqlite::OpenOptions o;
    o.logTag = QStringLiteral("Test");
    o.noun = QStringLiteral("test store");
    o.damage = damage;
    o.setUp = [](SQLite::Database& db) { db.exec("CREATE TABLE IF NOT EXISTS t (v)"); };
    return o;
}

/// A closed file of `count` rows of `bytes` (by default a few dozen pages), its log checkpointed, ready to be
/// damaged.
void buildFile(const QString& path, int count = 400, int bytes = 200)
{
    // A failed ASSERT leaves only this helper, not the test that called it. On success the
    // connection closes when the function returns; as the last one on the file it checkpoints the
    // log into the main file, which is why callers can damage that file alone.
    auto db = Sqlite::open(path, options());
    ASSERT_TRUE(db);
    // One transaction for all rows: left to themselves, 400 inserts would be 400 commits.
    Sqlite::transaction(*db, Sqlite::Begin::immediate, [&] {
        SQLite::Statement insert(*db, "INSERT INTO t (v) VALUES (?1)");
        for (int i = 0; i < count; ++i) {
            // A row is one letter repeated, and the letters start over after 26 rows: rows 0 and
            // 26 are both all 'a'.
            insert.bind(1, std::string(size_t(bytes), char('a' + i % 26)));
            insert.exec();
            // A statement that has been stepped must be reset before SQLite lets it be bound
            // again; without this the second row would throw.
            insert.reset();
        }
    });
}

// Throws when the table is missing, so a count of 0 also shows that the set-up made it.
int rows(SQLite::Database& db)
{
    return db.execAndGet("SELECT COUNT(*) FROM t").getInt();
}

} // namespace

TEST(Sqlite, CreatesItsDirectoriesAndFilesForTheUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a/b/store.sqlite3");
    auto db = Sqlite::open(path, options());
    ASSERT_TRUE(db);
    db->exec("INSERT INTO t VALUES (1)"); // the write-ahead log and its shared memory exist now
    EXPECT_EQ(mode(dir.path() + QStringLiteral("/a")), 0700);
    EXPECT_EQ(mode(dir.path() + QStringLiteral("/a/b")), 0700);
    // The empty suffix stands for the main file itself.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        EXPECT_EQ(mode(path + suffix), 0600) << suffix.toStdString();

    // A file and a directory of an earlier version, readable by others, are narrowed at the next open.
    db.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    for (const char* level : {"/a", "/a/b"})
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path() + QLatin1String(level)).constData(), 0755), 0);
    // Only the directory that directly holds the file is narrowed again: /a/b returns to 0700
    // while /a stays at 0755.
    db = Sqlite::open(path, options());
    ASSERT_TRUE(db);
    EXPECT_EQ(mode(path), 0600);
    EXPECT_EQ(mode(dir.path() + QStringLiteral("/a/b")), 0700);
    EXPECT_EQ(mode(dir.path() + QStringLiteral("/a")), 0755) << "a directory that is not the file's own is kept";
}

TEST(Sqlite, OpensInWalModeWithTheBusyTimeout)
{
    QTemporaryDir dir;
    // The timeout is part of the file name, giving s5000 and s150; the second file is used again
    // below and already has its table.
    for (const int timeout : {5000, 150}) {
        auto o = options();
        o.busyTimeoutMs = timeout;
        auto db = Sqlite::open(dir.filePath(QStringLiteral("s%1.sqlite3").arg(timeout)), o);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->execAndGet("PRAGMA journal_mode").getString(), "wal");
        EXPECT_EQ(db->execAndGet("PRAGMA busy_timeout").getInt(), timeout);
    }

    // A writer that finds the lock taken waits out the timeout, then fails as busy.
    const QString path = dir.filePath(QStringLiteral("s150.sqlite3"));
    // A plain SQLiteCpp connection plays the other writer. IMMEDIATE takes the write lock at once,
    // without a write, and it is held until the end of the test.
    SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction held(other, SQLite::TransactionBehavior::IMMEDIATE);
    auto o = options();
    o.busyTimeoutMs = 150;
    // With no set-up, no statement of the store runs during the open, and the INSERT below is the
    // one that meets the lock.
    o.setUp = {};
    auto db = Sqlite::open(path, o);
    ASSERT_TRUE(db);
    QElapsedTimer timer;
    timer.start();
    try {
        db->exec("INSERT INTO t VALUES (1)");
        ADD_FAILURE() << "the write went through a held lock";
    } catch (const SQLite::Exception& e) {
        // The low byte is SQLite's primary code and the higher bits refine it:
        // SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is SQLITE_BUSY.
        EXPECT_EQ(e.getErrorCode() & 0xff, SQLITE_BUSY);
    }
    // Ten milliseconds below the timeout, as slack for clock rounding. Without a wait the failure
    // would come almost at once and miss this bound.
    EXPECT_GE(timer.elapsed(), 140);
}

namespace {

/// What the connection's page caches hold now, in bytes.
int cachedBytes(SQLite::Database& db)
{
    // SQLite wants both output values, but for this counter only the current one has a meaning.
    // The last argument, 0, asks for no reset of the peak.
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db.getHandle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

} // namespace

// The check at open reads the whole file: the connection keeps none of those pages, nor a page cache for a
// temporary database, nor a first block of pages a small store never fills; the store's own cache size holds.
TEST(Sqlite, AnOpenKeepsNoPageItsCheckReadAndTheStoresCacheSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.sqlite3"));
    buildFile(path, 4000, 500); // some 2 MB, what SQLite's default cache holds

    struct Case
    {
        const char* what;
        const char* cacheSize; // set by the store's set-up; none: SQLite's default
        int expected;
    };
    // A negative cache_size is a size in KiB, a positive one a number of pages: -2000 is about 2
    // MB and -64 is 64 KiB.
    for (const Case& c : {Case{"SQLite's default", nullptr, -2000}, Case{"the store's own", "-64", -64}}) {
        SCOPED_TRACE(c.what);
        auto o = options();
        if (c.cacheSize)
            o.setUp = [&c](SQLite::Database& db) { db.exec(std::string("PRAGMA cache_size=") + c.cacheSize); };
        auto db = Sqlite::open(path, o);
        ASSERT_TRUE(db);
        // Must be measured before any query: the row count below scans the table and would itself
        // fill the cache.
        EXPECT_LT(cachedBytes(*db), 64 * 1024) << "the pages the check read stayed cached";
        EXPECT_EQ(db->execAndGet("PRAGMA cache_size").getInt(), c.expected);
        EXPECT_EQ(rows(*db), 4000);
        EXPECT_GT(cachedBytes(*db), 64 * 1024) << "the store's reads fill the cache";
    }

    // A store of a few pages costs SQLite a few pages, not a block of twenty for each database of the connection.
    const sqlite3_int64 before = sqlite3_memory_used();
    // The memory counter covers the whole process. The loop's connections are closed by now, so
    // the growth from here on belongs to the small store, as long as nothing else allocates
    // through SQLite in between.
    auto small = Sqlite::open(dir.filePath(QStringLiteral("small.sqlite3")), options());
    ASSERT_TRUE(small);
    small->exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(rows(*small), 1);
    EXPECT_LT(sqlite3_memory_used() - before, 64 * 1024);
}

TEST(Sqlite, StrictReadersRefuseTheWrongKindAndNullWhereAValueIsRequired)
{
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    // One row: an integer, a real, a text, a blob and a NULL, in that order.
    SQLite::Statement row(db, "SELECT 7 AS i, 2.5 AS r, 'seven' AS t, x'0102' AS b, NULL AS n");
    ASSERT_TRUE(row.executeStep());
    // The enumerators follow the order of the SELECT, so they serve as column indexes and as keys
    // of the accepted values. A column added to one must be added to the other.
    enum Column { integer, real, text, blob, null };

    using Value = std::variant<std::monostate, qint64, double, bool, QString, QByteArray>;
    struct Reader
    {
        const char* name;
        std::function<std::optional<Value>(const SQLite::Column&)> read; // none: read as absent
        std::map<int, Value> accepts;                                    // every other column throws
        bool absentForNull;
    };
    // Brings the readers to one shape, so that a single loop can try them all. A result that has
    // has_value() is taken for an optional: empty becomes nullopt, full is unpacked. Any other
    // result is wrapped as it is.
    const auto wrap = [](auto f) {
        return [f](const SQLite::Column& c) -> std::optional<Value> {
            auto v = f(c);
            if constexpr (requires { v.has_value(); }) {
                if (!v)
                    return std::nullopt;
                return Value(*v);
            } else {
                return Value(v);
            }
        };
    };
    // SQLite's own column calls convert freely, so each refusal here is the readers' doing. An
    // integer is accepted as a real (7 gives 7.0), but 2.5 is not accepted as an integer. A bool
    // comes from either kind of number, and only optionalBytes takes both text and blob.
    const std::vector<Reader> readers{
        {"requireInteger", wrap(Sqlite::requireInteger), {{integer, qint64(7)}}, false},
        {"requireReal", wrap(Sqlite::requireReal), {{integer, 7.0}, {real, 2.5}}, false},
        {"requireBool", wrap(Sqlite::requireBool), {{integer, true}, {real, true}}, false},
        {"requireText", wrap(Sqlite::requireText), {{text, QStringLiteral("seven")}}, false},
        {"requireBlob", wrap(Sqlite::requireBlob), {{blob, QByteArray("\x01\x02")}}, false},
        {"optionalInteger", wrap(Sqlite::optionalInteger), {{integer, qint64(7)}}, true},
        {"optionalReal", wrap(Sqlite::optionalReal), {{integer, 7.0}, {real, 2.5}}, true},
        {"optionalBool", wrap(Sqlite::optionalBool), {{integer, true}, {real, true}}, true},
        {"optionalText", wrap(Sqlite::optionalText), {{text, QStringLiteral("seven")}}, true},
        {"optionalBlob", wrap(Sqlite::optionalBlob), {{blob, QByteArray("\x01\x02")}}, true},
        {"optionalBytes",
         wrap(Sqlite::optionalBytes),
         {{text, QByteArray("seven")}, {blob, QByteArray("\x01\x02")}},
         true},
    };
    for (const auto& reader : readers) {
        for (int column = integer; column <= null; ++column) {
            // Each pair of reader and column ends in one of three ways: a value, absence or a
            // ColumnError. For optionalInteger, column 0 gives 7, columns 1 to 3 throw and column
            // 4 is absent; for requireInteger column 4 throws as well.
            const auto expected = reader.accepts.find(column);
            const std::string what = std::string(reader.name) + " of column " + std::to_string(column);
            if (expected != reader.accepts.end()) {
                const auto value = reader.read(row.getColumn(column));
                ASSERT_TRUE(value) << what;
                // Variants are equal only when they hold the same type, so a reader that returned
                // true where the integer 7 is expected would fail here.
                EXPECT_EQ(*value, expected->second) << what;
            } else if (column == null && reader.absentForNull) {
                EXPECT_FALSE(reader.read(row.getColumn(column))) << what;
            } else {
                // Only ColumnError is caught. Any other exception leaves the loop and fails the
                // test.
                try {
                    reader.read(row.getColumn(column));
                    ADD_FAILURE() << what << " read a value";
                } catch (const Sqlite::ColumnError& e) {
                    // The message names the column, so a log line says where the file is wrong.
                    EXPECT_TRUE(std::string(e.what()).find(std::string("column ") + row.getColumnName(column)) == 0)
                        << e.what();
                }
            }
        }
    }
    // The row above holds no zero, so the false side of a bool needs a row of its own.
    SQLite::Statement zero(db, "SELECT 0");
    ASSERT_TRUE(zero.executeStep());
    EXPECT_FALSE(Sqlite::requireBool(zero.getColumn(0)));
}

TEST(Sqlite, ATransactionCommitsWhatItsBodyDidAndRollsBackWhenTheBodyThrows)
{
    QTemporaryDir dir;
    auto db = Sqlite::open(dir.filePath(QStringLiteral("t.sqlite3")), options());
    ASSERT_TRUE(db);
    // Both ways of beginning must give the same result. The table is emptied first so that each
    // round counts from zero.
    for (const auto begin : {Sqlite::Begin::deferred, Sqlite::Begin::immediate}) {
        db->exec("DELETE FROM t");
        const int answer = Sqlite::transaction(*db, begin, [&] {
            db->exec("INSERT INTO t VALUES (1)");
            db->exec("INSERT INTO t VALUES (2)");
            return 42;
        });
        EXPECT_EQ(answer, 42);
        EXPECT_EQ(rows(*db), 2);

        // Not an SQLite error, which shows that the rollback does not depend on the kind of
        // exception, and that the body's own exception reaches the caller with its type kept.
        struct Refused : std::runtime_error
        {
            using std::runtime_error::runtime_error;
        };
        EXPECT_THROW(Sqlite::transaction(*db, begin,
                                         [&] {
                                             db->exec("INSERT INTO t VALUES (3)");
                                             throw Refused("a check inside the write failed");
                                         }),
                     Refused);
        EXPECT_EQ(rows(*db), 2) << "the row written before the failure is gone";
        // A failing statement rolls back what came before it as well.
        EXPECT_THROW(Sqlite::transaction(*db, begin,
                                         [&] {
                                             db->exec("INSERT INTO t VALUES (4)");
                                             // The missing table makes this statement fail, but
                                             // SQLite does not end the transaction for such an
                                             // error: row 4 would stay pending if the helper did
                                             // not roll it back.
                                             db->exec("INSERT INTO missing VALUES (5)");
                                         }),
                     SQLite::Exception);
        EXPECT_EQ(rows(*db), 2);
        EXPECT_EQ(db->execAndGet("SELECT COUNT(*) FROM t WHERE v = 4").getInt(), 0);
    }
}

TEST(Sqlite, AMiddlePageDamagedIsFoundAtOpenAndTreatedAsTheStoreSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.sqlite3"));
    buildFile(path);
    damageMiddlePage(path);
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Read before any open of the damaged file, to be compared with the copy kept aside at the
    // end.
    const QByteArray damaged = original.readAll();
    original.close();

    // A connection of another kind holding the file open (a tool, a test) does not stand in for the check.
    SQLite::Database other(path.toStdString(), SQLite::OPEN_READONLY);
    {
        // A store that keeps its file: the open fails as damaged, and the file stays where it is.
        LogCapture log;
        Sqlite::OpenFailure failure;
        EXPECT_FALSE(Sqlite::open(path, options(Sqlite::Damage::fail), &failure));
        // The code marks the file as corrupt, and the "quick_check: " prefix shows that the check
        // at open found the damage, not a later query.
        EXPECT_TRUE(Sqlite::isCorrupt(failure.code)) << failure.message.toStdString();
        EXPECT_TRUE(failure.message.startsWith(QStringLiteral("quick_check: "))) << failure.message.toStdString();
        EXPECT_TRUE(keptAside(path).isEmpty());
        EXPECT_TRUE(log.lines().isEmpty());
    }

    // Second round on the same file, now for a store that wants a repair. The capture has to exist
    // before the open, which is when the line is logged.
    LogCapture log;
    auto db = Sqlite::open(path, options(Sqlite::Damage::moveAsideCorrupt));
    ASSERT_TRUE(db);
    EXPECT_EQ(rows(*db), 0) << "a fresh file, its schema made by the store's set-up";
    db->exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(rows(*db), 1);
    EXPECT_EQ(mode(path), 0600);

    const QStringList aside = keptAside(path);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    // keptAside gives bare file names, so the directory is put in front to reach the file.
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged) << "the damaged file is kept as it was";
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("[Test] Test store file %1 could not be opened (quick_check: ").arg(path)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("; moved it to %1 and started a fresh test store").arg(dir.filePath(aside.first()))))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(u'\n')) << "the check's report cuts the line";
}

TEST(Sqlite, AStoreHearsWhereItsDamagedFileWasKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.sqlite3"));
    buildFile(path);
    damageMiddlePage(path);
    // The callback holds a reference to this list, so the list must outlive every open that uses
    // these options.
    QStringList heard;
    Sqlite::OpenOptions o = options(Sqlite::Damage::moveAsideCorrupt);
    o.movedAside = [&heard](const QString& kept) { heard.append(kept); };
    // Files of another store beside it are not its own.
    QFile other(dir.filePath(QStringLiteral("damaged.sqlite3-other.corrupt-1")));
    // A decoy: the name starts with the store's file name and ends in .corrupt-1, but has "-other"
    // in between. A search by prefix alone would wrongly list it.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(Sqlite::damagedFilesKept(path).isEmpty());
    LogCapture log;
    auto db = Sqlite::open(path, o);
    ASSERT_TRUE(db);
    const QStringList aside = keptAside(path);
    ASSERT_EQ(aside.size(), 1);
    // The callback receives a full path, whereas damagedFilesKept returns names without a
    // directory.
    EXPECT_EQ(heard, QStringList{dir.filePath(aside.first())});
    // Those who did not open it find the kept file by its name, without its log.
    EXPECT_EQ(Sqlite::damagedFilesKept(path), aside);

    // A file that opens tells nothing.
    db.reset();
    // The same options, callback included, are used for the second open, so the list has to be
    // empty to show that nothing new is told. The copy from the first open is still found.
    heard.clear();
    EXPECT_TRUE(Sqlite::open(path, o));
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(Sqlite::damagedFilesKept(path), aside);
}

TEST(Sqlite, AFileThatIsNoDatabaseIsMovedAsideOnlyWhenTheStoreAsksForThat)
{
    struct Case
    {
        Sqlite::Damage damage;
        bool movedAside;
    };
    // SQLite tells a file that is no database (SQLITE_NOTADB) from a damaged one (SQLITE_CORRUPT).
    // Hence moveAsideCorrupt leaves this file alone, and only moveAsideUnreadable replaces it.
    for (const auto& c : {Case{Sqlite::Damage::fail, false}, Case{Sqlite::Damage::moveAsideCorrupt, false},
                          Case{Sqlite::Damage::moveAsideUnreadable, true}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("garbage.sqlite3"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two pages' worth of 'x': long enough to be read as a database, but without the header
        // that SQLite files begin with.
        file.write(QByteArray(8192, 'x'));
        file.close();
        LogCapture log;
        Sqlite::OpenFailure failure;
        auto db = Sqlite::open(path, options(c.damage), &failure);
        EXPECT_EQ(bool(db), c.movedAside) << int(c.damage);
        EXPECT_EQ(keptAside(path).size(), c.movedAside ? 1 : 0) << int(c.damage);
        EXPECT_EQ(log.lines().size(), c.movedAside ? 1 : 0) << int(c.damage);
        if (!c.movedAside) {
            EXPECT_EQ(failure.code & 0xff, SQLITE_NOTADB) << failure.message.toStdString();
            // A refused file keeps its length: the failed open neither emptied nor replaced it.
            EXPECT_EQ(QFileInfo(path).size(), 8192);
        }
    }
}

TEST(Sqlite, AnEmptyFileIsToldAsADamagedOneAndAFileMadeNowIsNot)
{
    struct Case
    {
        const char* name;
        bool emptyFile;
        Sqlite::Damage damage;
        bool told;
    };
    // SQLite takes a file of zero bytes for a new database and raises no error, so the loss can be
    // noticed only by looking at the file itself. The third row shows the silent case: under
    // Damage::fail the open succeeds and nothing is told.
    const Case cases[] = {
        {"an empty file, a store that repairs", true, Sqlite::Damage::moveAsideCorrupt, true},
        {"an empty file, a store that repairs unreadable files too", true, Sqlite::Damage::moveAsideUnreadable, true},
        {"an empty file, a store that decides itself", true, Sqlite::Damage::fail, false},
        {"no file: one made now", false, Sqlite::Damage::moveAsideCorrupt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
        if (c.emptyFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(QFileInfo(path).size(), 0);
        }
        QStringList heard;
        Sqlite::OpenOptions o = options(c.damage);
        o.movedAside = [&heard](const QString& kept) { heard.append(kept); };
        LogCapture log;
        auto db = Sqlite::open(path, o);
        // Holds for each row, Damage::fail included: an empty file never stops the open, and the
        // policy decides only whether it is kept aside and reported.
        ASSERT_TRUE(db);
        EXPECT_EQ(rows(*db), 0);
        EXPECT_EQ(heard.size(), c.told ? 1 : 0);
        EXPECT_EQ(keptAside(path).size(), c.told ? 1 : 0);
        const QStringList lines = log.linesContaining(QStringLiteral("(the file is empty)"));
        EXPECT_EQ(lines.size(), c.told ? 1 : 0) << log.lines().join('\n').toStdString();
        if (c.told) {
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("[Test] Test store file ")));
            EXPECT_TRUE(lines.first().contains(QStringLiteral("started a fresh test store")));
        }
        // The fresh file has its first page: opened again it is a store like any other, and nothing is told.
        db.reset();
        EXPECT_GT(QFileInfo(path).size(), 0);
        heard.clear();
        // The list and the capture are both emptied, so what they hold afterwards can come only
        // from the second open.
        log.clear();
        EXPECT_TRUE(Sqlite::open(path, o));
        EXPECT_TRUE(heard.isEmpty());
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
}

TEST(Sqlite, ASetUpThatRefusesTheFileFailsTheOpenWithItsTextAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("newer.sqlite3"));
    buildFile(path);
    // The widest policy on purpose: even a store that has unreadable files moved aside keeps a
    // file that its own set-up refuses, because a refusal is not damage.
    auto o = options(Sqlite::Damage::moveAsideUnreadable);
    o.setUp = [](SQLite::Database&) { throw std::runtime_error("written by a newer version"); };
    Sqlite::OpenFailure failure;
    EXPECT_FALSE(Sqlite::open(path, o, &failure));
    EXPECT_EQ(failure.message, QStringLiteral("written by a newer version"));
    // A std::runtime_error carries no SQLite code, so the code stays 0 and the text is all the
    // caller gets.
    EXPECT_EQ(failure.code, 0);
    EXPECT_TRUE(keptAside(path).isEmpty());

    // Without the right to create, a missing file is not made.
    o = options();
    o.create = false;
    // The second check matters as much as the first: a failed open must not leave an empty file
    // behind, which a later open would take for a damaged one.
    EXPECT_FALSE(Sqlite::open(dir.filePath(QStringLiteral("missing.sqlite3")), o, &failure));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.sqlite3"))));
}

TEST(Sqlite, AFileIsCheckedOnceWhileConnectionsOpenedHereHoldItAlsoWhenTheyOpenTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.sqlite3"));
    {
        // Large enough (some 24 MB) that a check takes long enough for the opens below to overlap it.
        auto db = Sqlite::open(path, options());
        ASSERT_TRUE(db);
        Sqlite::transaction(*db, Sqlite::Begin::immediate, [&] {
            // 24 blobs of 1048576 bytes each, 24 MiB in all.
            for (int i = 0; i < 24; ++i)
                db->exec("INSERT INTO t (v) VALUES (randomblob(1048576))");
        });
    }

    // One after the other: the second finds the file held open by a checked connection; once every connection is
    // closed, the next open checks again.
    const int before = Sqlite::checksRunOnThisThread();
    auto first = Sqlite::open(path, options());
    ASSERT_TRUE(first);
    EXPECT_EQ(Sqlite::checksRunOnThisThread(), before + 1);
    auto second = Sqlite::open(path, options());
    ASSERT_TRUE(second);
    EXPECT_EQ(Sqlite::checksRunOnThisThread(), before + 1);
    first.reset();
    // Both must be closed. While either still held the file, the third open would rely on the
    // check already made and the count would not rise.
    second.reset();
    auto third = Sqlite::open(path, options());
    ASSERT_TRUE(third);
    EXPECT_EQ(Sqlite::checksRunOnThisThread(), before + 2);
    third.reset();

    // Together: one of them checks, the others wait for its answer instead of reading the file alongside it.
    constexpr int openers = 4;
    // Counts the opening threads alone; the main thread does not wait on it. The last of the four
    // to arrive releases them all, so the opens start close together.
    std::latch start(openers);
    std::atomic<int> checks{0};
    std::atomic<int> opened{0};
    // Sized before the threads start, and each thread writes only its own slot, so no lock is
    // needed. The connections stay open here until after the join; if a thread closed its own on
    // leaving, a late opener could find the file unheld and check it again.
    std::vector<std::unique_ptr<SQLite::Database>> connections(openers);
    std::vector<std::thread> threads;
    for (int i = 0; i < openers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            connections[size_t(i)] = Sqlite::open(path, options());
            // A new thread starts its count at zero, so the plain value can be added without a
            // baseline. The sum over the four threads is the number of checks made.
            checks += Sqlite::checksRunOnThisThread();
            if (connections[size_t(i)])
                ++opened;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(opened.load(), openers);
    EXPECT_EQ(checks.load(), 1);
}

TEST(Sqlite, AFileWhoseWriteAheadLogIsDamagedKeepsWhatCanBeReadAndIsToldOnce)
{
    // Ten commits of one row each, every one of them in the log only, as after a process that never checkpointed.
    const auto tenCommits = [](SQLite::Database& db) {
        // With no surrounding transaction each statement commits by itself and adds at least one
        // frame to the log, so a log cut short loses the later rows and keeps the earlier ones.
        db.exec("CREATE TABLE IF NOT EXISTS t (v)");
        for (int i = 0; i < 10; ++i)
            db.exec("INSERT INTO t VALUES ('" + std::string(300, char('a' + i)) + "')");
    };
    // The cut never falls on a frame's end. A log of 12 frames has 32 + 12 * 4120 = 49472 bytes;
    // half is 24736, which is 16 bytes short of the end of frame 6 at 24752.
    const auto cutInHalf = [](const QByteArray& wal) { return wal.left(wal.size() / 2); };
    // The offset comes to 32 + 3 * 4120 + 24 + 2000 = 14416, well inside the fourth frame's page.
    // XOR with a value other than zero changes the byte whatever it was, and the parameter is a
    // copy, so the caller's log stays as it was.
    const auto oneFrameDamaged = [](QByteArray wal) {
        // A byte of the page of the fourth frame (header 32 bytes, frames of 24 + 4096 bytes).
        wal[32 + 3 * (24 + 4096) + 24 + 2000] = char(wal[32 + 3 * (24 + 4096) + 24 + 2000] ^ 0x5a);
        return wal;
    };
    struct Case
    {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        bool told;
        // -1 means that nothing can be recovered, and the test then expects an empty table.
        // Otherwise the two bounds enclose the rows that may survive.
        int rowsAtLeast;
        int rowsAtMost;
        const char* because;
    };
    // Checksums in the log build on those before them, so reading stops at the first bad frame and
    // whole frames behind it are lost too. With frame 4 damaged, three frames remain, and as a
    // commit takes at least one, no more than three rows.
    const Case cases[] = {
        {"a whole log", [](const QByteArray& wal) { return wal; }, false, 10, 10, ""},
        {"50 KB of noise", [](const QByteArray&) { return noiseBytes(50 * 1024); }, true, -1, -1, "has no header"},
        {"cut in half", cutInHalf, true, 1, 9, "ends inside a frame"},
        {"one frame damaged", oneFrameDamaged, true, 1, 3, "frame 4 of its write-ahead log is damaged"},
        {"shorter than a header", [](const QByteArray& wal) { return wal.left(20); }, true, -1, -1, "shorter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
        const QByteArray wal = leaveChangesInTheLogOnly(path, tenCommits);
        // Makes sure the log is long enough for the damage functions: the fourth frame ends at 32
        // + 4 * 4120 = 16512, well below 40960.
        ASSERT_GT(wal.size(), 10 * 4096);
        // Taken before the open, because the repair writes the recovered rows into the main file.
        const QByteArray main = fileBytes(path);
        const QByteArray damaged = c.damage(wal);
        writeFileBytes(path + QStringLiteral("-wal"), damaged);

        QStringList heard;
        Sqlite::OpenOptions o = options(Sqlite::Damage::moveAsideUnreadable);
        o.movedAside = [&heard](const QString& kept) { heard.append(kept); };
        LogCapture log;
        auto db = Sqlite::open(path, o);
        ASSERT_TRUE(db);
        const int kept = rows(*db);
        if (c.rowsAtLeast < 0) {
            EXPECT_EQ(kept, 0) << "nothing could be read: the store's set-up made its table afresh";
        } else {
            EXPECT_GE(kept, c.rowsAtLeast);
            EXPECT_LE(kept, c.rowsAtMost);
        }
        const QStringList aside = keptAside(path);
        // A whole log left behind is ordinary recovery: all ten rows return, and there is no copy,
        // no callback and no log line.
        if (!c.told) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(heard.isEmpty());
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
            continue;
        }
        // One entry, although the copy's own -wal file lies beside it: keptAside does not count
        // that one.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(heard, QStringList{dir.filePath(aside.first())});
        EXPECT_EQ(fileBytes(dir.filePath(aside.first())), main) << "the file is kept as it was";
        EXPECT_EQ(fileBytes(dir.filePath(aside.first()) + QStringLiteral("-wal")), damaged) << "and its log too";
        EXPECT_EQ(mode(dir.filePath(aside.first())), 0600);
        EXPECT_EQ(mode(dir.filePath(aside.first()) + QStringLiteral("-wal")), 0600);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("[Test] Test store file %1 could not be read whole (").arg(path)))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.because))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(
            QStringLiteral("; kept a copy at %1 and kept what could be read").arg(dir.filePath(aside.first()))))
            << lines[0].toStdString();
        // What was read now lives in the main file, and the damaged log is gone.
        EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        // The connection is still open here, so the rows reached the main file during the open and
        // not through the checkpoint at closing.
        EXPECT_EQ(rowsInTheMainFileAlone(path, "t"), kept);

        // Told once: the repaired file opens without a word.
        db.reset();
        heard.clear();
        // A capture of its own, since the first one still holds the line about the repair.
        LogCapture again;
        ASSERT_TRUE(Sqlite::open(path, o));
        EXPECT_TRUE(heard.isEmpty());
        EXPECT_TRUE(again.lines().isEmpty()) << again.lines().join(u'\n').toStdString();
        EXPECT_EQ(keptAside(path).size(), 1);
    }
}

TEST(Sqlite, AWriteAheadLogRestartedAfterACheckpointIsWhole)
{
    // After a checkpoint the next writer starts the log over from its first frame with new salts; the frames of
    // the earlier log stay behind the new ones until overwritten, and are no damage.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
    // The ten inserts fill the log, the checkpoint copies them into the main file, and the last
    // insert writes over the log's start. What follows it are old frames whose salts no longer
    // match the header.
    leaveChangesInTheLogOnly(path, [](SQLite::Database& db) {
        db.exec("CREATE TABLE IF NOT EXISTS t (v)");
        for (int i = 0; i < 10; ++i)
            db.exec("INSERT INTO t VALUES ('" + std::string(300, char('a' + i)) + "')");
        db.exec("PRAGMA wal_checkpoint(PASSIVE)");
        db.exec("INSERT INTO t VALUES ('after')");
    });
    LogCapture log;
    // The policy that reacts to the most kinds of trouble, so that the silence below means the old
    // frames were taken for the end of the log.
    auto db = Sqlite::open(path, options(Sqlite::Damage::moveAsideUnreadable));
    ASSERT_TRUE(db);
    // Ten rows from the main file and one, 'after', from the restarted log.
    EXPECT_EQ(rows(*db), 11);
    EXPECT_TRUE(keptAside(path).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}
