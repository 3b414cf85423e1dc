#pragma once
// How the coach's tools read the dates the model sends: "yyyy-MM-dd" days (ISO 8601 date-times as a fallback),
// snapped to the user's calendar days, and whole-day ranges whose end day is included.

#include <QDateTime>
#include <QString>

#include <optional>

namespace vexlo::ChatToolDate {

struct Range
{
    QDateTime start;        ///< start of the first day
    QDateTime end;          ///< start of the day after the last day (exclusive)
    QDateTime endInclusive; ///< start of the last day

    bool operator==(const Range&) const = default;
};

/// A "yyyy-MM-dd" day as the start of that day in the current time zone, else an ISO 8601 date-time with its zone
/// designator (with or without fractional seconds); none for any other text. Spaces and line breaks around the
/// text are ignored.
std::optional<QDateTime> parseDate(const QString& text);
/// The start of the calendar day of `parseDate`. A day whose midnight a daylight-saving change skips starts at the
/// first moment that exists on it.
std::optional<QDateTime> day(const QString& text);
/// The start of the following calendar day (a calendar day later, not 24 hours).
std::optional<QDateTime> dayAfter(const QString& text);
/// The whole days from one text to the other, in either order; none when either is unreadable.
std::optional<Range> range(const QString& from, const QString& to);

} // namespace vexlo::ChatToolDate
