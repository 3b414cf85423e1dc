#pragma once
// How every store opens and reads its SQLite file: write-ahead log and a busy timeout, user-only files, a quick
// check of the whole file at open, column readers that refuse a value of the wrong kind, and one transaction helper.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace vexlo::Sqlite {

/// What a store does with a file that the quick check (or a read at open) finds damaged.
enum class Damage {
    /// The open fails; the store decides what to do without its file.
    fail,
    /// Damaged pages (SQLITE_CORRUPT, a failed quick check): the file is moved aside and a fresh one is opened.
    moveAsideCorrupt,
    /// As `moveAsideCorrupt`, and also a file that is no database at all or cannot be opened.
    moveAsideUnreadable,
};

struct OpenOptions
{
    /// The tag of the store's log lines ("[Tag] message").
    QString logTag;
    /// Names the file in the line that says it was moved aside ("suite": "Suite file ... a fresh suite").
    QString noun;
    int busyTimeoutMs = 5000;
    /// Creates the file (and its directories) when it is missing.
    bool create = true;
    /// SQLite's threading mode for the connection: SQLite::OPEN_NOMUTEX for a connection used on one thread at a
    /// time, SQLite::OPEN_FULLMUTEX for one shared between threads, 0 for SQLite's default.
    int threading = 0;
    Damage damage = Damage::fail;
    /// Runs once a damaged file was moved aside, with the path it was kept at (its "-wal" and "-shm" beside it).
    std::function<void(const QString& kept)> movedAside;
    /// Runs after the quick check, before the open succeeds: the schema, pragmas and first reads of the store.
    /// A damage error thrown here counts as a damaged file; any other exception fails the open with its text.
    std::function<void(SQLite::Database&)> setUp;
};

struct OpenFailure
{
    /// The error's text (SQLite's message, or "quick_check: ..." for a damaged file).
    QString message;
    /// SQLite's primary result code; 0 when the failure is not SQLite's.
    int code = 0;
    /// The file's directory could not be created.
    bool noDirectory = false;
};

/// Opens `path` in WAL mode with the busy timeout: directories created 0700, the file (and its write-ahead log)
/// kept 0600, the whole file checked with `PRAGMA quick_check` (not again while another connection opened here holds
/// the file open: it was checked at that open; an open while another one checks the file waits for that check). A
/// damaged file is moved aside to "<file>.corrupt-<time>" when `options.damage` says so, with one log line, and a
/// fresh file is opened; a file is only ever created or moved aside under "<file>.lock", so that two processes
/// finding one damaged file move it aside once. None (with `failure` filled) when the file cannot be had.
std::unique_ptr<SQLite::Database> open(const QString& path, const OpenOptions& options, OpenFailure* failure = nullptr);

/// The damaged files `open` kept beside `path` so far ("<file>.corrupt-<time>", without their logs), by name.
QStringList damagedFilesKept(const QString& path);

/// How many whole-file checks `open` ran on the calling thread so far (for the tests of which thread pays for them).
int checksRunOnThisThread();

/// True for the result codes that mean the file's pages are damaged.
bool isCorrupt(int code);

/// Makes `path` readable and writable by its owner only (0600), as its write-ahead log and shared memory.
void makeUserOnly(const QString& path);

// Column readers ------------------------------------------------------------------------------------------------
// A stored value of the wrong kind, or NULL where a value is required, throws `ColumnError`; the caller decides
// whether that skips one row or fails the read. Never a silent 0 or empty text.

/// A column whose value does not fit what its reader requires.
class ColumnError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Throws `ColumnError` naming the column, what it holds and what was `expected`.
[[noreturn]] void wrongKind(const SQLite::Column& column, const char* expected);

/// An integer.
qint64 requireInteger(const SQLite::Column& column);
/// A number, integer or real.
double requireReal(const SQLite::Column& column);
/// A number; 0 is false, anything else true.
bool requireBool(const SQLite::Column& column);
/// A text, as UTF-8.
QString requireText(const SQLite::Column& column);
/// The bytes of a blob.
QByteArray requireBlob(const SQLite::Column& column);

std::optional<qint64> optionalInteger(const SQLite::Column& column);
std::optional<double> optionalReal(const SQLite::Column& column);
std::optional<bool> optionalBool(const SQLite::Column& column);
std::optional<QString> optionalText(const SQLite::Column& column);
std::optional<QByteArray> optionalBlob(const SQLite::Column& column);
/// The bytes of a blob or of a text (JSON is stored as either); none for NULL.
std::optional<QByteArray> optionalBytes(const SQLite::Column& column);

// Transactions --------------------------------------------------------------------------------------------------

enum class Begin {
    /// Takes the write lock at the first write.
    deferred,
    /// Takes the write lock at once: a read-then-write body never fails half-way on a lock another writer holds.
    immediate,
};

/// Runs `body` in one transaction and returns what it returns: committed when it returns, rolled back when it
/// throws (the exception goes on to the caller).
template <typename Body> auto transaction(SQLite::Database& db, Begin begin, Body&& body) -> decltype(body())
{
    SQLite::Transaction transaction(db, begin == Begin::immediate ? SQLite::TransactionBehavior::IMMEDIATE
                                                                  : SQLite::TransactionBehavior::DEFERRED);
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        transaction.commit();
    } else {
        auto result = body();
        transaction.commit();
        return result;
    }
}

} // namespace vexlo::Sqlite
