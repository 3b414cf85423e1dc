#pragma once
// What the reminders store holds: lists and reminders, the answer to the access question, and its errors.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::reminders {

/// Whether the user lets the app use their reminders; raw values as the phone platform numbers them.
enum class AuthorizationStatus : int {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    fullAccess = 3,
    writeOnly = 4,
};

/// The calendar fields of a reminder's due date; an absent field is not part of it (a day without a time).
struct DueDateComponents
{
    int year = 0;
    int month = 0;
    int day = 0;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;

    bool operator==(const DueDateComponents&) const = default;
    /// False for a day that does not exist or a time outside the day.
    bool isValid() const;
    /// The year, month, day, hour and minute of `moment` in the current calendar; seconds are dropped.
    static DueDateComponents of(const QDateTime& moment);
};

/// One list of reminders.
struct ReminderList
{
    QString identifier;
    QString title;
    bool operator==(const ReminderList&) const = default;
};

struct Reminder
{
    /// Given by the store when the reminder is first saved; empty for a new one.
    QString calendarItemIdentifier;
    /// The list the reminder belongs to.
    QString listIdentifier;
    QString title;
    /// Absent: no notes.
    std::optional<QString> notes;
    std::optional<DueDateComponents> dueDateComponents;
    /// Absolute alarm dates; each one reaches the user as a notification.
    QList<QDateTime> alarms;
    /// 0 none, 1 high ... 9 low, as the platform counts.
    int priority = 0;
    bool completed = false;

    bool operator==(const Reminder&) const = default;
};

/// Why the store refused an operation.
struct ReminderError
{
    enum class Code {
        /// The user has not given the app access to their reminders.
        accessDenied,
        /// The reminder names no list and there is no default list to put it in.
        noList,
        /// The reminder has no title, or a due date that does not exist.
        invalidReminder,
        /// The store's file cannot be read or written.
        storeUnavailable,
    };
    Code code;
    QString message;
};

QString toString(AuthorizationStatus status);

} // namespace vexlo::reminders
