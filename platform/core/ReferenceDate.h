#pragma once
// The platform's reference date, 2001-01-01 00:00 UTC: the JSON forms of records give their dates as seconds
// since it.
#include <QDateTime>

#include <optional>

namespace vexlo::ReferenceDate {

/// Seconds from the reference date to `date`.
double secondsSince(const QDateTime& date);
/// The moment that many seconds after the reference date, in UTC; none when out of range or not finite.
std::optional<QDateTime> dateAt(double seconds);

} // namespace vexlo::ReferenceDate
