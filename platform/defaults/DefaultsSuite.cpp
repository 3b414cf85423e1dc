/*
 * Keeps named sets of typed settings in memory, each backed by one SQLite table that other
 * processes may change too. Reads answer from the maps under the mutex; a write changes the map at
 * once and then queues its commit on the suite's serial queue, where the database is used. A count
 * of pending writes per key keeps a re-read of the file from undoing a value that is not committed
 * yet. A timer polls for commits by other processes, and changes from either side reach observers
 * as signals, on the main thread when there is an application.
 */
#include "platform/defaults/DefaultsSuite.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Sqlite.h"
#include "platform/core/Timer.h"
#include "platform/defaults/DefaultsValue.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vexlo {

namespace {

constexpr int busyTimeoutMs = 5000;
// Roughly the longest a change by another process goes unnoticed while the queue is idle.
constexpr int pollIntervalMs = 250;
constexpr int maxNameBytes = 200;
// A suite's writes stay in its write-ahead log until a checkpoint copies them into the file, which SQLite does on
// its own only once the log holds a thousand pages: a settings suite never gets there. So the suite checkpoints
// once its writes have settled for this long, and at exit.
constexpr std::chrono::milliseconds settleTime{1000};

void logLine(const QString& message)
{
    Log::line(u"Defaults", message);
}

QString errorText(const SQLite::Exception& e)
{
    return QString::fromUtf8(e.what()) + QStringLiteral(" (code %1)").arg(e.getErrorCode());
}

/// The rows of the suite's table, decoded; a row that does not decode is skipped (and kept in the file), and
/// named in `unreadable`.
QVariantMap loadRows(SQLite::Database& db, QStringList* unreadable)
{
    QVariantMap rows;
    SQLite::Statement query(db, "SELECT key, type, value FROM defaults");
    while (query.executeStep()) {
        QString key;
        QString tag;
        try {
            key = Sqlite::requireText(query.getColumn(0));
            tag = Sqlite::requireText(query.getColumn(1));
        } catch (const Sqlite::ColumnError& e) {
            unreadable->append(QStringLiteral("a row (%1)").arg(QString::fromUtf8(e.what())));
            continue;
        }
        const SQLite::Column column = query.getColumn(2);
        const auto type = DefaultsValue::typeFromName(tag);
        // Stays empty when the type name is unknown or the column's storage does not fit the type,
        // so a Bool row holding text is skipped and not coerced.
        std::optional<QVariant> value;
        if (type) {
            switch (*type) {
            case DefaultsType::Bool:
                if (column.isInteger())
                    value = QVariant(column.getInt64() != 0);
                break;
            case DefaultsType::Integer:
                if (column.isInteger())
                    value = QVariant(qint64(column.getInt64()));
                break;
            case DefaultsType::Double:
                // The column has BLOB affinity, so the 3.0 that storeRow binds stays a float; an
                // integer 3 put there by another writer reads as 3.0 too.
                if (column.isFloat() || column.isInteger())
                    value = QVariant(column.getDouble());
                break;
            case DefaultsType::String:
                if (column.isText() || column.isBlob())
                    value = QVariant(QString::fromUtf8(static_cast<const char*>(column.getBlob()), column.getBytes()));
                break;
            case DefaultsType::Data:
                if (column.isBlob() || column.isText())
                    value = QVariant(QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes()));
                break;
            case DefaultsType::Date:
                // The row holds only milliseconds since the epoch, so a date reads back as the
                // same instant in UTC, whatever zone it was set with.
                if (column.isInteger())
                    value = QVariant(QDateTime::fromMSecsSinceEpoch(column.getInt64(), Qt::UTC));
                break;
            case DefaultsType::List:
            case DefaultsType::Dictionary:
                if (column.isBlob())
                    value = DefaultsValue::decodeContainer(
                        QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes()), *type);
                break;
            }
        }
        if (!value) {
            unreadable->append(QStringLiteral("\"%1\" (type \"%2\")").arg(key, tag));
            continue;
        }
        rows.insert(key, *value);
    }
    return rows;
}

// SQLite changes this number when another connection commits to the file, not for commits of this
// one, so the suite's own writes do not set off a re-read. Numbers compare only within one
// connection.
qint64 dataVersion(SQLite::Database& db)
{
    SQLite::Statement query(db, "PRAGMA data_version");
    query.executeStep();
    return Sqlite::requireInteger(query.getColumn(0));
}

/// Writes one key's row: the value with its type, or none to remove the key.
void storeRow(SQLite::Database& db, const std::string& keyText, const std::optional<QVariant>& value)
{
    if (!value) {
        SQLite::Statement remove(db, "DELETE FROM defaults WHERE key = ?");
        remove.bind(1, keyText);
        remove.exec();
    } else {
        // The value must have a known type, as the optional is dereferenced unchecked. It holds
        // because setValue passes on only what DefaultsValue::normalized returned.
        const DefaultsType type = *DefaultsValue::typeOf(*value);
        // One statement replaces type and value together, so a key that turns from Integer to
        // String leaves no row with the old type and the new value.
        SQLite::Statement upsert(db, "INSERT INTO defaults (key, type, value) VALUES (?, ?, ?) "
                                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                     "value = excluded.value");
        upsert.bind(1, keyText);
        upsert.bind(2, DefaultsValue::typeName(type).toStdString());
        QByteArray bytes;
        switch (type) {
        case DefaultsType::Bool:
            upsert.bind(3, value->toBool() ? 1 : 0);
            break;
        case DefaultsType::Integer:
            upsert.bind(3, static_cast<int64_t>(value->toLongLong()));
            break;
        case DefaultsType::Double:
            upsert.bind(3, value->toDouble());
            break;
        case DefaultsType::String:
            upsert.bind(3, value->toString().toStdString()); // as TEXT, embedded NULs kept
            break;
        case DefaultsType::Data:
            bytes = value->toByteArray();
            upsert.bind(3, static_cast<const void*>(bytes.constData()), static_cast<int>(bytes.size()));
            break;
        case DefaultsType::Date:
            upsert.bind(3, static_cast<int64_t>(value->toDateTime().toMSecsSinceEpoch()));
            break;
        case DefaultsType::List:
        case DefaultsType::Dictionary:
            bytes = DefaultsValue::encodeContainer(*value);
            upsert.bind(3, static_cast<const void*>(bytes.constData()), static_cast<int>(bytes.size()));
            break;
        }
        upsert.exec();
    }
}

// Held by named() from the lookup to the insertion, the opening of the file included, so two
// threads asking for the same name cannot open it twice.
std::mutex registryMutex;
QHash<QString, DefaultsSuite*>& registry()
{
    // Allocated once and not freed, so the exit handler can still walk it whatever the order in
    // which statics are destroyed.
    static auto* suites = new QHash<QString, DefaultsSuite*>;
    return *suites;
}

} // namespace

struct DefaultsSuite::Private
{
    // Name and path are set in the constructor and stay as they are, which is why they are read
    // without the mutex.
    QString name;
    QString path; // empty for the in-memory stand-in

    // Touched on the queue only.
    std::unique_ptr<SerialQueue> queue;
    std::unique_ptr<SQLite::Database> db;
    // The data_version that belongs to the rows last loaded; readIfChanged loads again when the
    // file shows another number.
    qint64 seenDataVersion = -1;

    mutable std::mutex mutex; // guards the fields below
    // The file's rows as last read, with this process's own writes laid over them before they are
    // committed.
    QVariantMap stored;
    // Fallbacks for keys without a stored value; they live in memory and are not written to the
    // file.
    QVariantMap registered;
    // A count and not a flag, since the same key can be written again before its first commit has
    // run.
    QHash<QString, int> pendingWrites; // keys whose local write is not committed yet
    QString damagedFileKept;

    std::atomic<bool> pollQueued{false};
    // Set by a failed commit and cleared by synchronize, which thereby reports the failures since
    // its previous call.
    std::atomic<bool> writeFailed{false};
    std::atomic<bool> refusing{false}; // a write was refused and none has been stored since
    std::unique_ptr<Timer> pollTimer;
    std::unique_ptr<Timer> settleTimer; // on the queue, so declared after it: it goes first
    QStringList toldUnreadable;         // on the queue only

    // The caller holds the mutex. A stored value hides the registered one, and a key found in
    // neither map gives an invalid QVariant.
    QVariant effective(const QString& key) const
    {
        auto it = stored.constFind(key);
        if (it != stored.constEnd())
            return *it;
        return registered.value(key);
    }

    bool openDatabase(QVariantMap* rows);
    QVariantMap loadRowsTellingOnce(SQLite::Database& database);
    /// False when the file refused the write (a full disk); the log names the error.
    bool commit(const QString& key, const std::optional<QVariant>& value);
    /// After a refused write of `key`: what this process holds goes back to what the file holds, unless a newer
    /// write of the key is on its way. The keys whose value changed.
    QStringList revertRefused(const QString& key);
    void checkpoint();
    QStringList poll();
    QStringList readIfChanged();
    QStringList applyRows(const QVariantMap& rows);
};

/// The rows, with one line for those that do not read, and only when they differ from those told before: a suite
/// is read again after every change another process makes, and a row that stays unreadable is told once.
QVariantMap DefaultsSuite::Private::loadRowsTellingOnce(SQLite::Database& database)
{
    QStringList unreadable;
    QVariantMap rows = loadRows(database, &unreadable);
    if (!unreadable.isEmpty() && unreadable != toldUnreadable) {
        constexpr qsizetype named = 10;
        // With 13 unreadable rows the line names the first 10 and ends in "and 3 more".
        QString which = unreadable.mid(0, named).join(QStringLiteral(", "));
        if (unreadable.size() > named)
            which += QStringLiteral(" and %1 more").arg(unreadable.size() - named);
        logLine(
            unreadable.size() == 1
                ? QStringLiteral("Skipping unreadable value of %1 in %2").arg(which, path)
                : QStringLiteral("Skipping %1 unreadable values in %2: %3").arg(unreadable.size()).arg(path, which));
    }
    // Kept even when the list is empty, so a row that becomes readable and later breaks again is
    // told again.
    toldUnreadable = unreadable;
    return rows;
}

// Runs on the queue before the suite is registered. On success `rows` holds the table's contents
// and the version read with them is kept for the first poll; on failure the log names the reason.
bool DefaultsSuite::Private::openDatabase(QVariantMap* rows)
{
    Sqlite::OpenOptions options;
    options.logTag = QStringLiteral("Defaults");
    options.noun = QStringLiteral("suite");
    options.busyTimeoutMs = busyTimeoutMs;
    // SQLite's own lock on the connection is off, so only one thread at a time may use it; the
    // serial queue sees to that.
    options.threading = SQLite::OPEN_NOMUTEX;
    options.damage = Sqlite::Damage::moveAsideUnreadable;
    // Takes the mutex, so openDatabase must be called without it; named() locks it only
    // afterwards, to hand over the rows.
    options.movedAside = [this](const QString& kept) {
        std::lock_guard lock(mutex);
        damagedFileKept = kept;
    };
    qint64 version = -1;
    options.setUp = [&](SQLite::Database& database) {
        // With a write-ahead log, NORMAL syncs at checkpoints and not at each commit: a power cut
        // may cost the latest writes but does not corrupt the file.
        database.exec("PRAGMA synchronous=NORMAL");
        database.exec("CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                      "value BLOB)");
        // The version first: a commit landing between the two reads is then seen by the next poll.
        version = dataVersion(database);
        *rows = loadRowsTellingOnce(database);
    };
    Sqlite::OpenFailure failure;
    db = Sqlite::open(path, options, &failure);
    if (!db && failure.noDirectory) {
        logLine(QStringLiteral("Could not create the directory of %1").arg(path));
        return false;
    }
    if (!db) {
        logLine(QStringLiteral("Could not open %1: %2")
                    .arg(path, failure.code != 0 ? QStringLiteral("%1 (code %2)").arg(failure.message).arg(failure.code)
                                                 : failure.message));
        return false;
    }
    seenDataVersion = version;
    return true;
}

bool DefaultsSuite::Private::commit(const QString& key, const std::optional<QVariant>& value)
{
    // Balances the increment made by setValue or remove, so each return path calls it once. A
    // missed call would leave the key marked as pending, and re-reads would pass it over from then
    // on.
    auto finish = [&] {
        std::lock_guard lock(mutex);
        // Two queued writes of one key make the count 2; the first commit leaves 1, so the key
        // stays shielded, and the second brings it to 0 and drops the entry.
        if (--pendingWrites[key] <= 0)
            pendingWrites.remove(key);
    };
    if (!db) {
        finish();
        return true;
    }
    const std::string keyText = key.toStdString();
    for (int attempt = 0;; ++attempt) {
        try {
            // An immediate transaction takes the write lock at its start, so a competing writer is
            // met before anything has been changed.
            Sqlite::transaction(*db, Sqlite::Begin::immediate, [&] { storeRow(*db, keyText, value); });
            break;
        } catch (const SQLite::Exception& e) {
            const int code = e.getErrorCode();
            // Three tries in all: attempts 0 and 1 pause 20 ms and go again, attempt 2 gives up.
            // Each may already have waited up to busyTimeoutMs for the lock, so a blocked file can
            // hold up the queue for some 15 seconds.
            if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && attempt < 2) {
                QThread::msleep(20);
                continue;
            }
            logLine(QStringLiteral("Could not write \"%1\" to %2: %3").arg(key, path, errorText(e)));
            writeFailed = true;
            finish();
            return false;
        }
    }
    finish();
    // Each commit starts the timer over, so a burst of writes ends in one checkpoint, a second
    // after the last of them.
    if (settleTimer)
        settleTimer->start(settleTime);
    return true;
}

// Called only after commit returned false, which it does only with a database open, so `db` is not
// checked here. seenDataVersion is left alone: just this one key is taken from the read, and the
// next poll must still find what else has changed.
QStringList DefaultsSuite::Private::revertRefused(const QString& key)
{
    std::optional<QVariant> inFile;
    try {
        // The names collected here are dropped, as loadRowsTellingOnce does the telling. If this
        // key's own row does not read, it counts as absent.
        QStringList unreadable;
        const QVariantMap rows = loadRows(*db, &unreadable);
        if (const auto row = rows.constFind(key); row != rows.constEnd())
            inFile = *row;
    } catch (const SQLite::Exception& e) {
        // Nothing to go back to: the value stays as it is in memory and the next read puts it right.
        logLine(QStringLiteral("Could not read %1: %2").arg(path, errorText(e)));
        return {};
    }
    std::lock_guard lock(mutex);
    // commit has already taken the refused write off the count, so an entry found here belongs to
    // a later write of the key.
    if (pendingWrites.contains(key))
        return {}; // a newer write decides
    // If 7 was refused, the file has no row and the registered default is 5, the value goes from 7
    // to 5 and the key is reported; with a default of 7 nothing visible changes.
    const QVariant before = effective(key);
    if (inFile)
        stored.insert(key, *inFile);
    else
        stored.remove(key);
    return DefaultsValue::same(before, effective(key)) ? QStringList() : QStringList{key};
}

// Runs on the queue, from the settle timer and from the exit handler. A failure is only logged,
// since the committed writes are still in the log file.
void DefaultsSuite::Private::checkpoint()
{
    if (!db)
        return;
    try {
        // TRUNCATE leaves an empty log; while another process reads, the checkpoint copies what it can and the
        // next one does the rest.
        SQLite::Statement pragma(*db, "PRAGMA wal_checkpoint(TRUNCATE)");
        pragma.executeStep();
    } catch (const SQLite::Exception& e) {
        logLine(QStringLiteral("Could not checkpoint %1: %2").arg(path, errorText(e)));
    }
}

// Runs on the queue and brings the map in line with a fresh read of the file, returning the keys
// whose effective value changed.
QStringList DefaultsSuite::Private::applyRows(const QVariantMap& rows)
{
    QStringList changed;
    std::lock_guard lock(mutex);
    // Keys from memory and file together, so that removals are seen too. With a and b in memory
    // and b and c in the file, a is dropped, b takes the file's value and c is added.
    QStringList keys = stored.keys();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (!stored.contains(it.key()))
            keys.append(it.key());
    for (const QString& key : keys) {
        // Nothing is lost by passing the key over: its queued commit will replace the file's row,
        // or, if refused, revertRefused reads the file again.
        if (pendingWrites.contains(key))
            continue; // our own newer write is on its way: the file has not caught up yet
        const QVariant before = effective(key);
        auto row = rows.constFind(key);
        if (row == rows.constEnd())
            stored.remove(key);
        else
            stored.insert(key, *row);
        // Effective values are compared, so a row removed by another process is no change when the
        // registered default equals it.
        if (!DefaultsValue::same(before, effective(key)))
            changed.append(key);
    }
    return changed;
}

QStringList DefaultsSuite::Private::poll()
{
    // Cleared as the poll starts and not when it ends, so a tick during a slow read can queue one
    // more poll, and no second one behind that.
    pollQueued = false;
    return readIfChanged();
}

QStringList DefaultsSuite::Private::readIfChanged()
{
    if (!db)
        return {};
    try {
        const qint64 version = dataVersion(*db);
        if (version == seenDataVersion)
            return {};
        QVariantMap rows = loadRowsTellingOnce(*db);
        // Noted only after the rows have loaded: if the read throws, the old number stays and the
        // next poll tries again.
        seenDataVersion = version;
        return applyRows(rows);
    } catch (const SQLite::Exception& e) {
        logLine(QStringLiteral("Could not read %1: %2").arg(path, errorText(e)));
        return {};
    }
}

// An empty path makes a suite without queue, database or timers; its writes stop at the map, and
// isPersistent tells by the missing queue.
DefaultsSuite::DefaultsSuite(QString name, QString path) : d(new Private)
{
    d->name = std::move(name);
    d->path = std::move(path);
    if (!d->path.isEmpty()) {
        d->queue = std::make_unique<SerialQueue>(QStringLiteral("defaults.") + d->name);
        d->settleTimer = std::make_unique<Timer>(*d->queue, [p = d] { p->checkpoint(); });
    }
}

DefaultsSuite::~DefaultsSuite()
{
    delete d;
}

bool DefaultsSuite::isValidName(const QString& suiteName)
{
    // Counted in UTF-8 bytes and not in characters: 100 times "é" makes 200 bytes and passes, 101
    // times makes 202 and is refused.
    if (suiteName.isEmpty() || suiteName.toUtf8().size() > maxNameBytes)
        return false;
    // The name becomes part of a path in filePath. Two dots are refused anywhere, so "a..b" fails
    // while "a.b" passes.
    if (suiteName == QLatin1String(".") || suiteName.contains(QLatin1String("..")))
        return false;
    for (const QChar c : suiteName) {
        // The loop sees UTF-16 units, so a character beyond the basic plane, such as U+1F600,
        // arrives as two surrogates and is refused.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isSurrogate() || c.category() == QChar::Other_NotAssigned)
            return false;
    }
    return true;
}

QString DefaultsSuite::filePath(const QString& suiteName)
{
    if (!isValidName(suiteName))
        return {};
    const QString directory =
        suiteName == appGroupName() ? DataDirectory::appGroupContainer(appGroupName()) : DataDirectory::app();
    return directory + QStringLiteral("/Preferences/") + suiteName + QStringLiteral(".sqlite3");
}

// Gives one shared instance per name, or null when the name is refused or the file does not open.
// A failed open is not remembered, so the next call tries again.
DefaultsSuite* DefaultsSuite::named(const QString& suiteName)
{
    if (!isValidName(suiteName)) {
        logLine(QStringLiteral("Refused the suite name \"%1\"").arg(suiteName.left(maxNameBytes)));
        return nullptr;
    }
    std::lock_guard lock(registryMutex);
    if (auto* existing = registry().value(suiteName))
        return existing;
    auto* suite = new DefaultsSuite(suiteName, filePath(suiteName));
    bool opened = false;
    // Opens the database on the thread that will go on using it. sync waits for the block, so the
    // locals it captures by reference stay alive.
    suite->d->queue->sync([&] {
        QVariantMap rows;
        opened = suite->d->openDatabase(&rows);
        std::lock_guard lock(suite->d->mutex);
        suite->d->stored = std::move(rows);
    });
    if (!opened) {
        delete suite;
        return nullptr;
    }
    static std::once_flag exitHook;
    std::call_once(exitHook, [] {
        // Writes still queued when the process ends would be lost, and those in the write-ahead log only would
        // depend on that log alone.
        std::atexit([] {
            QList<DefaultsSuite*> suites;
            {
                std::lock_guard lock(registryMutex);
                // The list is copied so that the registry lock is released before the waits below,
                // and queued work that looks up a suite cannot deadlock with this handler.
                suites = registry().values();
            }
            for (auto* s : suites) {
                // The order matters: the queued commits run first, as each of them starts the
                // settle timer; then the timer is stopped, and the checkpoint copies a log that
                // holds all of them.
                s->synchronize();
                s->d->settleTimer->stop();
                s->d->queue->sync([s] { s->d->checkpoint(); });
            }
        });
    });
    registry().insert(suiteName, suite);
    suite->startPolling();
    return suite;
}

DefaultsSuite& DefaultsSuite::standard()
{
    if (auto* suite = named(standardName()))
        return *suite;
    // Nowhere to keep a file: the process still runs, with values that last until it ends.
    static DefaultsSuite* inMemory = [] {
        logLine(QStringLiteral("Using an in-memory standard suite"));
        auto* suite = new DefaultsSuite(standardName(), QString());
        if (auto* app = QCoreApplication::instance())
            suite->moveToThread(app->thread());
        return suite;
    }();
    return *inMemory;
}

// The choice is made once and kept: when the group suite does not open on the first call, later
// calls go on returning the standard one.
DefaultsSuite& DefaultsSuite::appGroupOrStandard()
{
    static DefaultsSuite* suite = [] {
        if (auto* group = named(appGroupName()))
            return group;
        logLine(
            QStringLiteral("The app-group suite %1 could not be opened; using the standard suite").arg(appGroupName()));
        return &standard();
    }();
    return *suite;
}

void DefaultsSuite::startPolling()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return; // a tool without an event loop reads once and never observes
    // Qt lets an object be moved only from the thread it lives on, which holds here because
    // named() has just created the suite on this thread.
    moveToThread(app->thread());
    auto start = [this] {
        d->pollTimer = std::make_unique<Timer>(this, [this] {
            // One poll in flight at most: a slow disk must not pile work onto the queue.
            if (d->pollQueued.exchange(true))
                return;
            // The tick runs on the main thread and only hands the read over, so a slow file holds
            // up the queue and not the user interface.
            d->queue->async([this] {
                const QStringList changed = d->poll();
                if (!changed.isEmpty())
                    notify(changed);
            });
        });
        d->pollTimer->startRepeating(std::chrono::milliseconds(pollIntervalMs));
    };
    if (MainThread::isCurrent())
        start();
    else
        MainThread::dispatch(this, start);
}

// Call it without the mutex: a directly connected slot may read the suite, and locking a
// std::mutex again on the same thread is undefined.
void DefaultsSuite::notify(const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    // On the main thread observers are told before this returns; from another thread the signals
    // follow later, when the main thread gets to them.
    if (!QCoreApplication::instance() || MainThread::isCurrent()) {
        for (const QString& key : keys)
            Q_EMIT valueChanged(key);
        return;
    }
    MainThread::dispatch(this, [this, keys] {
        for (const QString& key : keys)
            Q_EMIT valueChanged(key);
    });
}

// Runs on the queue after each commit. Every refusal is told, whereas recovery is told once, by
// the first write that is stored after a refusal.
void DefaultsSuite::committed(const QString& key, bool stored)
{
    // For the outcomes stored, refused, refused, stored, stored, only the fourth finds the flag
    // set and goes on to send writesStoredAgain; the first and the fifth return here.
    if (stored && !d->refusing.exchange(false))
        return;
    if (!stored) {
        d->refusing = true;
        // Comes before the refusal is told, so a slot that then reads the key finds the reverted
        // value, unless a newer write is pending or the file could not be read.
        notify(d->revertRefused(key));
    }
    const auto tell = [this, key, stored] {
        if (stored)
            Q_EMIT writesStoredAgain();
        else
            Q_EMIT writeRefused(key);
    };
    if (!QCoreApplication::instance())
        return tell();
    MainThread::dispatch(this, tell);
}

QString DefaultsSuite::damagedFileKept() const
{
    std::lock_guard lock(d->mutex);
    return d->damagedFileKept;
}

QString DefaultsSuite::name() const
{
    return d->name;
}

bool DefaultsSuite::isPersistent() const
{
    return d->queue != nullptr;
}

QVariant DefaultsSuite::value(const QString& key) const
{
    std::lock_guard lock(d->mutex);
    return d->effective(key);
}

// Leaves registered defaults out, so a caller can tell a value that was set from one that is only
// a fallback. A write not committed yet is included.
QVariant DefaultsSuite::persistentValue(const QString& key) const
{
    std::lock_guard lock(d->mutex);
    return d->stored.value(key);
}

QVariantMap DefaultsSuite::persistentValues() const
{
    std::lock_guard lock(d->mutex);
    return d->stored;
}

namespace {

// Empty means that the value has no boolean reading, which sends typedRead on to the registered
// default.
std::optional<bool> toBool(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        // NaN compares unequal to zero and would read as true without the second test.
        return v.toDouble() != 0.0 && !std::isnan(v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        // Other text counts only as a whole number: "10" is true, "0" is false, and "1.5" or "on"
        // has no reading.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n != 0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> toDouble(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        // Integers beyond 2^53 round to a neighbouring double: 9007199254740993 becomes
        // 9007199254740992.
        return static_cast<double>(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double n = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(n))
            return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> toInteger(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Tried as an integer first, since the way through a double would lose digits beyond 2^53.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    // Left for this way are booleans, doubles and text such as "2.9", which fails as an integer,
    // reads as 2.9 and ends as 2; "-2.9" ends as -2. NaN fails both comparisons below and is
    // turned away before a cast that would be undefined.
    const auto d = toDouble(v);
    // Truncated toward zero; a double beyond the 64-bit range has no integer reading.
    if (!d || !(*d > -9223372036854775808.0 && *d < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<qint64>(*d);
}

/// The stored value when it converts, else the registered default when that does.
template <typename T, typename Convert>
std::optional<T> typedRead(std::mutex& mutex, const QVariantMap& stored, const QVariantMap& registered,
                           const QString& key, Convert convert)
{
    // The callers pass the maps by reference without reading them, so this lock covers every
    // access. `convert` runs under it and must not call back into the suite.
    std::lock_guard lock(mutex);
    // With "abc" stored and 5 registered, integerValue finds no number in the text and returns 5;
    // with nothing registered it returns its own fallback, 0.
    auto it = stored.constFind(key);
    if (it != stored.constEnd())
        if (auto converted = convert(*it))
            return converted;
    auto reg = registered.constFind(key);
    if (reg != registered.constEnd())
        return convert(*reg);
    return std::nullopt;
}

template <int TypeId, typename T> std::optional<T> exactly(const QVariant& v)
{
    // Strings, data, dates and containers are not converted: a stored integer 5 gives no string
    // "5", though the stored string "5" does read as a number.
    if (v.typeId() != TypeId)
        return std::nullopt;
    return v.value<T>();
}

} // namespace

bool DefaultsSuite::boolValue(const QString& key) const
{
    return typedRead<bool>(d->mutex, d->stored, d->registered, key, toBool).value_or(false);
}

qint64 DefaultsSuite::integerValue(const QString& key) const
{
    return typedRead<qint64>(d->mutex, d->stored, d->registered, key, toInteger).value_or(0);
}

double DefaultsSuite::doubleValue(const QString& key) const
{
    return typedRead<double>(d->mutex, d->stored, d->registered, key, toDouble).value_or(0.0);
}

std::optional<QString> DefaultsSuite::stringValue(const QString& key) const
{
    return typedRead<QString>(d->mutex, d->stored, d->registered, key, exactly<QMetaType::QString, QString>);
}

std::optional<QByteArray> DefaultsSuite::dataValue(const QString& key) const
{
    return typedRead<QByteArray>(d->mutex, d->stored, d->registered, key, exactly<QMetaType::QByteArray, QByteArray>);
}

std::optional<QDateTime> DefaultsSuite::dateValue(const QString& key) const
{
    return typedRead<QDateTime>(d->mutex, d->stored, d->registered, key, exactly<QMetaType::QDateTime, QDateTime>);
}

std::optional<QVariantList> DefaultsSuite::listValue(const QString& key) const
{
    return typedRead<QVariantList>(d->mutex, d->stored, d->registered, key,
                                   exactly<QMetaType::QVariantList, QVariantList>);
}

std::optional<QVariantMap> DefaultsSuite::dictionaryValue(const QString& key) const
{
    return typedRead<QVariantMap>(d->mutex, d->stored, d->registered, key,
                                  exactly<QMetaType::QVariantMap, QVariantMap>);
}

// True means that the value was accepted, not that it has reached the file; a refused write is
// told later through writeRefused. An invalid value removes the key.
bool DefaultsSuite::setValue(const QString& key, const QVariant& value)
{
    if (key.isEmpty())
        return false;
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    const auto normalized = DefaultsValue::normalized(value);
    if (!normalized) {
        logLine(QStringLiteral("Refused a value of type %1 for \"%2\" in %3")
                    .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "invalid"), key, d->name));
        return false;
    }
    bool changed = false;
    {
        std::lock_guard lock(d->mutex);
        // A value equal to the registered default is no change for observers, yet it is stored and
        // committed, and so outlasts a later change of the default.
        changed = !DefaultsValue::same(d->effective(key), *normalized);
        // Value and count change under one lock; otherwise a re-read between the two could put the
        // file's older value back.
        d->stored.insert(key, *normalized);
        if (d->queue)
            ++d->pendingWrites[key];
    }
    if (d->queue)
        d->queue->async([this, key, v = *normalized] { committed(key, d->commit(key, v)); });
    if (changed)
        notify({key});
    return true;
}

void DefaultsSuite::remove(const QString& key)
{
    if (key.isEmpty())
        return;
    bool changed = false;
    {
        std::lock_guard lock(d->mutex);
        // Removing uncovers the registered default, so observers are told only when that differs
        // from the value they saw before.
        const QVariant before = d->effective(key);
        d->stored.remove(key);
        changed = !DefaultsValue::same(before, d->effective(key));
        if (d->queue)
            ++d->pendingWrites[key];
    }
    // Written even when this process held no value: another process may have stored one meanwhile.
    if (d->queue)
        d->queue->async([this, key] { committed(key, d->commit(key, std::nullopt)); });
    if (changed)
        notify({key});
}

// Adds to what was registered before: a key missing from `defaults` keeps its earlier default, and
// a refused value does not stop the others.
void DefaultsSuite::registerDefaults(const QVariantMap& defaults)
{
    QStringList changed;
    {
        std::lock_guard lock(d->mutex);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            const auto normalized = DefaultsValue::normalized(it.value());
            if (!normalized) {
                logLine(QStringLiteral("Refused a default of type %1 for \"%2\" in %3")
                            .arg(QString::fromLatin1(it.value().typeName() ? it.value().typeName() : "invalid"),
                                 it.key(), d->name));
                continue;
            }
            const QVariant before = d->effective(it.key());
            d->registered.insert(it.key(), *normalized);
            // A default beneath a stored value is hidden, so registering it changes nothing that
            // observers can see.
            if (!DefaultsValue::same(before, d->effective(it.key())))
                changed.append(it.key());
        }
    }
    notify(changed);
}

void DefaultsSuite::refresh()
{
    if (!d->queue)
        return;
    QStringList changed;
    // Takes its turn behind the writes already queued and waits for the read, so changes by other
    // processes are in the map when this returns.
    d->queue->sync([&] { changed = d->readIfChanged(); });
    notify(changed);
}

bool DefaultsSuite::synchronize()
{
    // The empty block is a barrier: the queue works in order, so the commits queued before it have
    // finished once it has run.
    if (d->queue)
        d->queue->sync([] {});
    // Covers the writes of every key since the last call, and reading it clears it: after one
    // failure the first call returns false and the next true, unless another write fails
    // meanwhile. An in-memory suite returns true.
    return !d->writeFailed.exchange(false);
}

} // namespace vexlo
