/*
 * Keeps the permission answer, the pending requests and the delivered notifications in three
 * SQLite tables. The connection and the refused writes are touched only on queue_: load and
 * synchronize wait for it, while the methods that change something prepare their values on the
 * caller's thread and leave the write to the queue. Writes run in the order they were made. One
 * that fails stays at the front, the connection is dropped and a timer is started for another try.
 * load opens the file, so it has to come before the first write.
 */
#include "platform/notifications/NotificationStore.h"

#include "platform/core/Log.h"
#include "platform/core/Sqlite.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::notifications {
namespace {

const auto tag = u"Notifications";

std::string toJsonText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Text that is no JSON, or whose top level is not an object, gives nullopt; read then skips that
// one row and goes on.
std::optional<NotificationRequest> requestFromText(const QString& text)
{
    const auto document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return NotificationRequest::fromJson(document.object());
}

// The tables hold milliseconds since 1970 in UTC, so a stored date means the same moment after the
// time zone has changed.
QDateTime dateFromMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

} // namespace

NotificationStore::NotificationStore(QString path)
    : path_(std::move(path)), queue_(QStringLiteral("platform.notifications.store"))
{
}

// Closes the connection on the queue that uses it and waits for that, because the queued writes
// hold a pointer to this object.
NotificationStore::~NotificationStore()
{
    queue_.sync([this] { db_.reset(); });
}

// Waits for the queue, so the state is complete on return. Without a connection it falls back to a
// read-only look at the file, and without a readable file to an empty state.
StoredNotificationState NotificationStore::load()
{
    StoredNotificationState state;
    queue_.sync([&] {
        state = open();
        if (db_)
            return;
        // The file is there but cannot be opened for writing (a full disk leaves no room for its shared-memory
        // file): what it holds is still read, so that the person's answer is not asked for again, and the writes
        // wait until it opens.
        if (auto held = readWithoutWriting()) {
            Log::line(tag, QStringLiteral("%1 cannot be written now; its changes wait until it can").arg(path_));
            state = *held;
        } else {
            Log::line(tag, QStringLiteral("notifications are kept in memory until %1 opens").arg(path_));
        }
        // Set in both cases: it makes writeInOrder keep the writes and open the file again, where
        // it would otherwise drop them.
        reopenPending_ = true;
    });
    return state;
}

StoredNotificationState NotificationStore::open()
{
    StoredNotificationState state;
    Sqlite::OpenOptions options;
    options.logTag = QString::fromUtf16(tag);
    options.noun = QStringLiteral("notification store");
    // SQLite's own locking of the connection is left out, which requires that no two threads use
    // it at once; running all its work on queue_ keeps to that.
    options.threading = SQLite::OPEN_NOMUTEX;
    // A damaged file is set aside like every store's: kept in memory only, the answer to the notification
    // question would be asked again at every launch.
    options.damage = Sqlite::Damage::moveAsideUnreadable;
    options.movedAside = [this](const QString& kept) { damagedFileKept_ = kept; };
    // The reads belong to the set-up, so that damage they meet sets the file aside too.
    options.setUp = [&](SQLite::Database& db) {
        // Emptied at the start, so that rows read in an attempt that broke off do not mix with
        // those of another run of the set-up.
        state = {};
        db.exec("CREATE TABLE IF NOT EXISTS authorization (id INTEGER PRIMARY KEY CHECK (id = 1), "
                "status INTEGER NOT NULL)");
        db.exec("CREATE TABLE IF NOT EXISTS pending (identifier TEXT PRIMARY KEY, request TEXT NOT NULL, "
                "base_ms INTEGER NOT NULL)");
        db.exec("CREATE TABLE IF NOT EXISTS delivered (identifier TEXT PRIMARY KEY, request TEXT NOT NULL, "
                "date_ms INTEGER NOT NULL, desktop_id INTEGER NOT NULL DEFAULT 0)");
        state = read(db);
    };
    Sqlite::OpenFailure failure;
    db_ = Sqlite::open(path_, options, &failure);
    if (!db_) {
        Log::line(tag, QStringLiteral("Cannot open %1: %2").arg(path_, failure.message));
        return {};
    }
    return state;
}

std::optional<StoredNotificationState> NotificationStore::readWithoutWriting() const
{
    if (!QFileInfo::exists(path_))
        return std::nullopt;
    // The path is percent-encoded except for its slashes, because a question mark or hash in a
    // folder name would otherwise end the path early: "a?b" becomes "a%3Fb".
    try {
        // Immutable: no lock and no shared memory, which need room; the main file is what a clean quit left.
        const QString uri =
            QStringLiteral("file:%1?immutable=1").arg(QString::fromUtf8(QUrl::toPercentEncoding(path_, "/")));
        SQLite::Database db(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        return read(db);
    } catch (const std::exception& e) {
        Log::line(tag, QStringLiteral("Cannot read %1: %2").arg(path_, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

// Serves both open and readWithoutWriting. A column of the wrong type costs only its own row,
// while other SQLite errors leave this method: they make the set-up in open fail, and
// readWithoutWriting gives up on them.
StoredNotificationState NotificationStore::read(SQLite::Database& db) const
{
    StoredNotificationState state;
    SQLite::Statement status(db, "SELECT status FROM authorization WHERE id = 1");
    if (status.executeStep()) {
        try {
            const qint64 raw = Sqlite::requireInteger(status.getColumn(0));
            // A number outside 0 to 4 is not cast; the status then keeps its default, as if no
            // answer were stored.
            if (raw >= 0 && raw <= 4)
                state.authorizationStatus = static_cast<AuthorizationStatus>(raw);
        } catch (const Sqlite::ColumnError& e) {
            Log::line(tag, QStringLiteral("Skipped the unreadable authorization answer in %1: %2")
                               .arg(path_, QString::fromUtf8(e.what())));
        }
    }
    SQLite::Statement pending(db, "SELECT request, base_ms FROM pending ORDER BY rowid");
    while (pending.executeStep()) {
        try {
            const auto request = requestFromText(Sqlite::requireText(pending.getColumn(0)));
            if (!request) {
                Log::line(tag, QStringLiteral("Skipped an unreadable pending request in %1").arg(path_));
                continue;
            }
            state.pending.append({*request, dateFromMs(Sqlite::requireInteger(pending.getColumn(1)))});
        } catch (const Sqlite::ColumnError& e) {
            Log::line(tag, QStringLiteral("Skipped an unreadable pending request in %1: %2")
                               .arg(path_, QString::fromUtf8(e.what())));
        }
    }
    // Oldest first, the same order that deliver builds in memory by appending; rowid settles equal
    // dates.
    SQLite::Statement delivered(db, "SELECT request, date_ms, desktop_id FROM delivered ORDER BY date_ms, rowid");
    while (delivered.executeStep()) {
        try {
            const auto request = requestFromText(Sqlite::requireText(delivered.getColumn(0)));
            if (!request)
                continue;
            state.delivered.append({{*request, dateFromMs(Sqlite::requireInteger(delivered.getColumn(1)))},
                                    static_cast<quint32>(Sqlite::requireInteger(delivered.getColumn(2)))});
        } catch (const Sqlite::ColumnError& e) {
            Log::line(tag, QStringLiteral("Skipped an unreadable delivered notification in %1: %2")
                               .arg(path_, QString::fromUtf8(e.what())));
        }
    }
    return state;
}

// Only queues the work, so the caller does not wait for the file. The text behind what is not
// copied and may be needed after several retries, so pass a string literal. keep marks a write
// that must not be given up when too many are waiting.
void NotificationStore::write(const char* what, std::function<void(SQLite::Database&)> work, bool keep)
{
    queue_.async([this, what, work = std::move(work), keep]() mutable {
        writeInOrder(Write{what, std::move(work), keep});
    });
}

// Puts next at the end of refused_ and works the list off from the front, so a new write cannot
// overtake a waiting one: a removal that ran before the insert it follows would leave the request
// in the file. nullopt tries the waiting writes without adding one.
void NotificationStore::writeInOrder(std::optional<Write> next)
{
    if (next)
        refused_.push_back(std::move(*next));
    // A file that could not be opened is tried again first; its writes wait meanwhile. The fresh state it reads
    // is older than this process's own, which the writes kept here bring up to date.
    if (!db_ && reopenPending_ && !refused_.empty())
        open();
    if (!db_) {
        if (reopenPending_)
            retry_.start(retryInterval);
        else
            refused_.clear(); // loaded without any file: memory only
        return;
    }
    reopenPending_ = false;
    while (!refused_.empty()) {
        const Write& write = refused_.front();
        try {
            // Each write has its own transaction, so a failed one leaves nothing half done and can
            // be run again as a whole.
            Sqlite::transaction(*db_, Sqlite::Begin::deferred, [&] { write.work(*db_); });
        } catch (const SQLite::Exception& e) {
            // write refers into refused_, so it is used here, before the loop below may erase that
            // entry.
            Log::line(tag, QStringLiteral("Failed to %1 in %2: %3; tried again later")
                               .arg(QString::fromLatin1(write.what), path_, QString::fromUtf8(e.what())));
            // Past the bound the oldest write goes, but never the answer to the permission question.
            for (auto it = refused_.begin(); refused_.size() > maximumKeptWrites && it != refused_.end();) {
                // Writes marked keep are stepped over, so the list can stay above the bound when
                // only such writes are left.
                if (it->keep) {
                    ++it;
                    continue;
                }
                Log::line(
                    tag,
                    QStringLiteral("Gave up on an older write to %1: %2").arg(path_, QString::fromLatin1(it->what)));
                it = refused_.erase(it);
            }
            // A connection that lost its room may stay read-only: the retry opens the file afresh.
            db_.reset();
            reopenPending_ = true;
            retry_.start(retryInterval);
            return;
        }
        // Removed only after its transaction went through; until then the write has to stay
        // available for a retry.
        refused_.pop_front();
    }
    retry_.stop();
}

// The fixed id keeps the table at one row, which REPLACE overwrites. The stored number is the
// enumerator's value, so reordering the enumerators would change the meaning of existing files.
void NotificationStore::setAuthorizationStatus(AuthorizationStatus status)
{
    write(
        "store the authorization",
        [status](SQLite::Database& db) {
            SQLite::Statement statement(db, "INSERT OR REPLACE INTO authorization (id, status) VALUES (1, ?)");
            statement.bind(1, static_cast<int>(status));
            statement.exec();
        },
        true);
}

// The values are made here and captured by copy, so the queued write does not depend on the
// caller's object. REPLACE deletes the older row and inserts a new one, so a request stored again
// is read last at the next load.
void NotificationStore::putPending(const StoredPending& pending)
{
    const auto identifier = pending.request.identifier.toStdString();
    const auto text = toJsonText(pending.request.toJson());
    const auto base = pending.base.toMSecsSinceEpoch();
    write("store a pending request", [identifier, text, base](SQLite::Database& db) {
        SQLite::Statement statement(db,
                                    "INSERT OR REPLACE INTO pending (identifier, request, base_ms) VALUES (?, ?, ?)");
        statement.bind(1, identifier);
        statement.bind(2, text);
        statement.bind(3, static_cast<int64_t>(base));
        statement.exec();
    });
}

void NotificationStore::removePending(const QStringList& identifiers)
{
    write("remove pending requests", [identifiers](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM pending WHERE identifier = ?");
        for (const auto& identifier : identifiers) {
            statement.bind(1, identifier.toStdString());
            statement.exec();
            // A statement has to be reset after it ran before the next identifier can be bound to
            // it.
            statement.reset();
        }
    });
}

// Runs twice for a delivery that the service accepts: first with desktop id 0, then with the real
// one. The identifier is the key, so the second row replaces the first.
void NotificationStore::putDelivered(const StoredDelivered& delivered)
{
    const auto identifier = delivered.notification.request.identifier.toStdString();
    const auto text = toJsonText(delivered.notification.request.toJson());
    const auto date = delivered.notification.date.toMSecsSinceEpoch();
    const auto desktopId = static_cast<int64_t>(delivered.desktopId);
    write("store a delivered notification", [identifier, text, date, desktopId](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "INSERT OR REPLACE INTO delivered (identifier, request, date_ms, desktop_id) VALUES (?, ?, ?, ?)");
        statement.bind(1, identifier);
        statement.bind(2, text);
        statement.bind(3, static_cast<int64_t>(date));
        statement.bind(4, desktopId);
        statement.exec();
    });
}

void NotificationStore::removeDelivered(const QStringList& identifiers)
{
    write("remove delivered notifications", [identifiers](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM delivered WHERE identifier = ?");
        for (const auto& identifier : identifiers) {
            statement.bind(1, identifier.toStdString());
            statement.exec();
            statement.reset();
        }
    });
}

// Tries the waiting writes once more without waiting for the retry timer. The result is read on
// the queue as well, because refused_ belongs to it.
bool NotificationStore::synchronize()
{
    bool written = false;
    queue_.sync([&] {
        writeInOrder(std::nullopt);
        written = refused_.empty();
    });
    return written;
}

} // namespace vexlo::notifications
