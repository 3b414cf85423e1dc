#pragma once

#include "platform/core/SerialQueue.h"
#include "platform/notifications/NotificationTypes.h"

#include <memory>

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
/// Writes run on a queue of their own, in order; `load` and `synchronize` wait for it.
class NotificationStore
{
public:
    explicit NotificationStore(QString path);
    ~NotificationStore();
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    /// Opens (or creates) the file and reads it; a damaged file is set aside and a fresh one begins. A file that
    /// cannot be had at all gives an empty state, kept in memory only.
    StoredNotificationState load();
    /// Where `load` kept the damaged file it set aside; empty when it found none.
    const QString& damagedFileKept() const { return damagedFileKept_; }

    void setAuthorizationStatus(AuthorizationStatus status);
    void putPending(const StoredPending& pending);
    void removePending(const QStringList& identifiers);
    void putDelivered(const StoredDelivered& delivered);
    void removeDelivered(const QStringList& identifiers);

    /// Waits until every write so far reached the file.
    void synchronize();

private:
    void write(const char* what, std::function<void(SQLite::Database&)> work);
    StoredNotificationState read(SQLite::Database& db) const;

    QString path_;
    SerialQueue queue_;
    std::unique_ptr<SQLite::Database> db_; // used on queue_ only
    QString damagedFileKept_;              // set by `load`
};

} // namespace vexlo::notifications
