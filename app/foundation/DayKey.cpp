/*
 * Writes calendar days as sortable text keys and reads such keys back. Writing converts a moment
 * to a date in the calendar's zone and pads each number by hand. Reading is more lenient: it
 * splits at the hyphens, checks each piece as a whole number and leaves it to QDate whether the
 * day exists. The moment version of reading only adds the start of that day in the zone.
 */
#include "app/foundation/DayKey.h"

#include <limits>

namespace vexlo {
namespace {

/// An optional plus sign followed by decimal digits only, within the signed 64-bit range.
std::optional<qint64> readPiece(QStringView piece)
{
    // One plus sign is dropped, so "+3" reads as 3, while "+" alone is left empty and rejected.
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before the multiplication, since signed overflow is undefined: after
        // 922337203685477580 a digit 7 still fits, giving the largest 64-bit value, but an 8 is
        // refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

/// The digits of `value` after a sign, with leading zeros up to `width`. Cache rebuilds key every stored day, so
/// this stays clear of printf-style formatting.
void appendPadded(QString& out, int value, int width)
{
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    // The width counts digits without the sign, so 7 at width 2 gives "07" and a number already
    // wider is never cut.
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += u'0';
    out += digits;
}

} // namespace

QString dayKey(QDate day)
{
    QString key;
    key.reserve(10);
    appendPadded(key, day.year(), 4);
    key += u'-';
    appendPadded(key, day.month(), 2);
    key += u'-';
    appendPadded(key, day.day(), 2);
    return key;
}

QString monthKey(QDate day)
{
    QString key;
    key.reserve(7);
    appendPadded(key, day.year(), 4);
    key += u'-';
    appendPadded(key, day.month(), 2);
    return key;
}

QString dayKey(const QDateTime& date, const CalendarSettings& calendar)
{
    // The zone decides the day: 23:00 UTC on March 7 is keyed as March 8 in a zone two hours
    // ahead.
    return dayKey(date.toTimeZone(calendar.timeZone).date());
}

std::optional<QDate> dayFromDayKey(QStringView key)
{
    const auto pieces = key.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    qint64 numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto number = readPiece(pieces[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    // These bounds come before the casts so that no large number is narrowed to int and mistaken
    // for a real date. A zero month or day and short months are left to the QDate check below.
    if (numbers[0] > std::numeric_limits<int>::max() || numbers[1] > 12 || numbers[2] > 31)
        return std::nullopt;
    const QDate day(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), static_cast<int>(numbers[2]));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

std::optional<QDateTime> dateFromDayKey(QStringView key, const CalendarSettings& calendar)
{
    const auto day = dayFromDayKey(key);
    if (!day)
        return std::nullopt;
    QDateTime start = day->startOfDay(calendar.timeZone);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

} // namespace vexlo
