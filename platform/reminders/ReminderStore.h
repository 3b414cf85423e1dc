#pragma once
// The reminders store on a Linux desktop: the user's lists and reminders in a SQLite file of the platform's
// data, an access question of the app's own, and alarms that reach the user as desktop notifications.
#include "platform/core/SerialQueue.h"
#include "platform/reminders/ReminderTypes.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace SQLite {
class Database;
}

namespace vexlo {
class AccessQuestion;
}

namespace vexlo::notifications {
class UserNotificationCenter;
struct NotificationRequest;
} // namespace vexlo::notifications

namespace vexlo::reminders {

/// A reminder as the store keeps it, with the list it is in.
struct StoredReminder
{
    Reminder reminder;
    ReminderList list;
};

/// The one store of the process. Every operation answers later on the thread that called it (which runs an event
/// loop), never inside the call; the file is read and written on a queue of its own. Alarms are scheduled with the
/// notification centre on the GUI thread.
class ReminderStore : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        /// Empty: `<data>/platform/reminders.sqlite3`.
        QString databasePath;
        /// Empty: `<data>/platform/reminders-authorization`.
        QString authorizationPath;
        QString applicationName = QStringLiteral("Vexlo");
        /// Where alarms are scheduled; null: the store rings no alarm.
        notifications::UserNotificationCenter* notificationCenter = nullptr;
        /// Where the access question is asked (its buttons: `allowText`, `denyText`); it outlives the store.
        /// Null: nowhere, unless a prompt is installed.
        AccessQuestion* question = nullptr;
    };

    /// Shows the app's own access question and reports the user's answer once through `answer`.
    using PermissionPrompt =
        std::function<void(const QString& applicationName, std::function<void(bool allowed)> answer)>;
    using AccessHandler = std::function<void(bool granted, std::optional<ReminderError> error)>;
    using SaveHandler = std::function<void(QString identifier, std::optional<ReminderError> error)>;
    using LookupHandler = std::function<void(std::optional<StoredReminder> found, std::optional<ReminderError> error)>;
    using ListHandler = std::function<void(std::optional<ReminderList> list, std::optional<ReminderError> error)>;
    using ErrorHandler = std::function<void(std::optional<ReminderError> error)>;

    explicit ReminderStore(Options options, QObject* parent = nullptr);
    /// Waits for the file's queue; answers still on their way are dropped.
    ~ReminderStore() override;

    AuthorizationStatus authorizationStatus() const;
    /// Sets and stores the answer as the system's settings would (restricted and write-only come only from here).
    void setAuthorizationStatus(AuthorizationStatus status);
    /// The access question's buttons.
    static QString allowText();
    static QString denyText();

    /// Installs the question. Without one, a request that would need to ask answers false and the status stays.
    void setPermissionPrompt(PermissionPrompt prompt);

    /// Full access: answers true at once when given, false without asking when restricted or denied, and asks
    /// otherwise (not determined, or write-only, which the question upgrades). Answers on the caller's thread.
    void requestFullAccessToReminders(AccessHandler completion);

    /// The list new reminders go into (made on first use); an error without full or write-only access.
    void defaultListForNewReminders(const ListHandler& completion);
    /// Adds a reminder (no identifier yet: it gets one) or replaces the stored one, and schedules its alarms in
    /// place of those it had. A reminder without a list goes into the default list. Write-only access may save.
    void save(const Reminder& reminder, SaveHandler completion);
    /// The reminder stored under `identifier`; none when there is no such reminder (also with write-only
    /// access, which reads nothing).
    void reminder(const QString& identifier, const LookupHandler& completion);
    /// Removes the reminder and its alarms, pending or shown. An identifier that names no reminder is no error.
    void remove(const QString& identifier, ErrorHandler completion);

    /// Waits until every operation asked for so far has reached the file (not the answers).
    void synchronize();

    /// The notification identifiers of a reminder's alarms begin with this, and their user info holds the
    /// reminder's identifier under `alarmReminderKey`.
    static QString alarmIdentifierPrefix() { return QStringLiteral("reminder-alarm-"); }
    static QString alarmReminderKey() { return QStringLiteral("reminderIdentifier"); }
    /// The reminder an alarm notification belongs to; empty for any other notification.
    static QString reminderOfAlarm(const notifications::NotificationRequest& request);

Q_SIGNALS:
    void authorizationStatusChanged(vexlo::reminders::AuthorizationStatus status);
    /// A reminder was saved or removed.
    void storeChanged();
    /// The file was found damaged when first opened, kept as `kept` and replaced by a fresh one (GUI thread).
    void damagedFileSetAside(const QString& kept);

private:
    SQLite::Database* database();
    void storeAnswer(AuthorizationStatus status);
    void answerPrompt(bool allowed);
    void scheduleAlarms(const QString& identifier, int previousAlarms, const Reminder& reminder);
    void removeAlarms(const QString& identifier, int alarms);

    Options options_;
    mutable std::mutex mutex_;
    AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
    PermissionPrompt prompt_;
    QList<std::function<void(bool)>> waitingForAnswer_;
    bool promptOpen_ = false;
    /// Used on queue_ only.
    std::unique_ptr<SQLite::Database> db_;
    SerialQueue queue_{QStringLiteral("platform.reminders.store")};
};

} // namespace vexlo::reminders
