#pragma once

#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/notifications/NotificationTypes.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace vexlo::notifications {

/// A scheduled request and the moment its trigger counts from (when it was added, or its last firing).
struct StoredPending
{
    NotificationRequest request;
    QDateTime base;
};

struct StoredDelivered
{
    DeliveredNotification notification;
    /// The desktop notification server's id, 0 when it was only logged.
    quint32 desktopId = 0;
};

struct StoredNotificationState
{
    AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
    QList<StoredPending> pending;
    QList<StoredDelivered> delivered;
};

/// The notification centre's SQLite file: authorization answer, pending requests and delivered notifications.
/// Writes run on a queue of their own, in order; `load` and `synchronize` wait for it. A write the file refuses
/// (a full disk) is kept, in order, and tried again before the next write, every `retryInterval` and at
/// `synchronize`: every write replaces or removes whole rows, so writing one again changes nothing more.
class NotificationStore
{
public:
    explicit NotificationStore(QString path);
    ~NotificationStore();
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    /// Opens (or creates) the file and reads it; a damaged file is set aside and a fresh one begins. A file that
    /// cannot be opened for writing (a full disk) is read as it stands when it can be, and opened again with the
    /// next writes, which wait for it; one that cannot be had at all gives an empty state.
    StoredNotificationState load();
    /// Where `load` kept the damaged file it set aside; empty when it found none.
    const QString& damagedFileKept() const { return damagedFileKept_; }

    void setAuthorizationStatus(AuthorizationStatus status);
    void putPending(const StoredPending& pending);
    void removePending(const QStringList& identifiers);
    void putDelivered(const StoredDelivered& delivered);
    void removeDelivered(const QStringList& identifiers);

    /// Waits until every write so far was tried; false while writes the file refused are kept for a retry.
    bool synchronize();

    static constexpr std::chrono::seconds retryInterval{30};
    /// How many refused writes are kept: more than the answer and the notifications a day schedules. Beyond it
    /// the oldest go (the log names them), never the answer to the permission question.
    static constexpr size_t maximumKeptWrites = 512;

private:
    struct Write
    {
        const char* what;
        std::function<void(SQLite::Database&)> work;
        bool keep = false; ///< never given up on
    };
    void write(const char* what, std::function<void(SQLite::Database&)> work, bool keep = false);
    /// On the queue: the kept writes in order, then `next`; what the file refuses stays kept.
    void writeInOrder(std::optional<Write> next);
    StoredNotificationState read(SQLite::Database& db) const;
    /// On the queue: opens (or creates) the file and reads it; an empty state when it cannot be opened.
    StoredNotificationState open();
    /// What an existing file holds, read without writing anything beside it; none when it cannot be read.
    std::optional<StoredNotificationState> readWithoutWriting() const;

    QString path_;
    SerialQueue queue_;
    std::unique_ptr<SQLite::Database> db_; // used on queue_ only
    QString damagedFileKept_;              // set by `load`
    std::deque<Write> refused_;            // on queue_ only
    bool reopenPending_ = false;           // on queue_ only: `load` could not open the file
    Timer retry_{queue_, [this] { writeInOrder(std::nullopt); }};
};

} // namespace vexlo::notifications
