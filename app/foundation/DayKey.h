#pragma once

// A day key names a calendar day as text, "2025-03-07": four-digit year, two-digit month and day.
// Keys of one calendar order like their days under plain text comparison; rest days and goal
// changes are keyed by them.

#include "platform/core/Clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vexlo {

/// The key of the calendar day that holds `date` in `calendar` (a year beyond 9999 takes more digits).
QString dayKey(const QDateTime& date, const CalendarSettings& calendar = Calendar::current());
/// The key of a calendar date.
QString dayKey(QDate day);
/// The key of the date's month, "2025-03".
QString monthKey(QDate day);

/// The start of the day that `key` names in `calendar`. Pieces between hyphens need no leading
/// zeros and empty pieces are dropped ("2025--3-7" reads); anything but three whole numbers, or a
/// day that does not exist (2025-02-30), gives none.
std::optional<QDateTime> dateFromDayKey(QStringView key, const CalendarSettings& calendar = Calendar::current());
/// The calendar date that `key` names, by the same rules.
std::optional<QDate> dayFromDayKey(QStringView key);

} // namespace vexlo
