/*
 * Checks due-date fields, fills them from a moment by way of the current calendar's time zone, and
 * turns authorization states into text.
 */
#include "platform/reminders/ReminderTypes.h"

#include "platform/core/Clock.h"

#include <QDate>

namespace vexlo::reminders {

bool DueDateComponents::isValid() const
{
    if (!QDate::isValid(year, month, day))
        return false;
    // A minute needs an hour: minute 30 with no hour is refused, while hour 9 with no minute
    // passes.
    if (minute && !hour)
        return false;
    if (hour && (*hour < 0 || *hour > 23))
        return false;
    return !minute || (*minute >= 0 && *minute <= 59);
}

DueDateComponents DueDateComponents::of(const QDateTime& moment)
{
    const QDateTime local = moment.toTimeZone(Calendar::current().timeZone);
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute()};
}

QString toString(AuthorizationStatus status)
{
    switch (status) {
    case AuthorizationStatus::notDetermined:
        return QStringLiteral("notDetermined");
    case AuthorizationStatus::restricted:
        return QStringLiteral("restricted");
    case AuthorizationStatus::denied:
        return QStringLiteral("denied");
    case AuthorizationStatus::fullAccess:
        return QStringLiteral("fullAccess");
    case AuthorizationStatus::writeOnly:
        return QStringLiteral("writeOnly");
    }
    // Reached when the value is none of the five enumerators, as after a cast from an unknown
    // number.
    return QStringLiteral("notDetermined");
}

} // namespace vexlo::reminders
