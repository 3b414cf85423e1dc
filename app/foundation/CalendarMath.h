#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>

namespace vexlo::CalendarMath {

/// The moment that shows `date` and `time` on the clocks of `zone`. A wall-clock time that a
/// daylight-saving change skips is read with the offset in force before the change, so it lands
/// just after the gap (02:30 on a spring-forward night becomes 03:30), as calendar arithmetic on
/// the phone does; Qt alone would give an invalid moment there. None when the date is invalid.
std::optional<QDateTime> wallClock(QDate date, QTime time, const QTimeZone& zone);

/// `moment` moved to another calendar day with the same time of day on the clocks of `zone`.
std::optional<QDateTime> withDay(const QDateTime& moment, QDate day, const QTimeZone& zone);

} // namespace vexlo::CalendarMath
