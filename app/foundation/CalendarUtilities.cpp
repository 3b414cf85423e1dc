/*
 * Works out the days of a month, week starts, day ends and week labels by turning a moment into a
 * calendar date in the given zone, doing the arithmetic on that date and only then returning to a
 * moment. Counting in dates rather than in seconds keeps days of 23 or 25 hours from shifting the
 * result. The week label builds on the week start, and both change days through CalendarMath,
 * which deals with skipped clock times.
 */
#include "app/foundation/CalendarUtilities.h"

#include "app/foundation/CalendarMath.h"

namespace vexlo {

QList<QDateTime> daysInMonth(int month, int year, const CalendarSettings& calendar)
{
    if (month < 1 || month > 12)
        return {};
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    QList<QDateTime> days;
    days.reserve(first.daysInMonth());
    for (int d = 0; d < first.daysInMonth(); ++d) {
        // The zone is asked for the start of the day instead of assuming 00:00, because a clock
        // change can skip midnight.
        const QDateTime start = first.addDays(d).startOfDay(calendar.timeZone);
        if (start.isValid())
            days.append(start);
    }
    return days;
}

QDateTime startOfWeek(const QDateTime& date, QStringView weekStartsOn, const CalendarSettings& calendar)
{
    if (!date.isValid())
        return date;
    const QDate day = date.toTimeZone(calendar.timeZone).date();
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, so Sunday gives 1,
    // Monday 2 and Saturday 7.
    const int weekday = day.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    const int first = weekStartsOn == u"Sunday" ? 1 : 2;
    int back = weekday - first;
    // With a Monday start, a Sunday gives 1 - 2 = -1, which becomes 6 days back instead of one day
    // forward.
    if (back < 0)
        back += 7;
    const auto moved = CalendarMath::withDay(date, day.addDays(-back), calendar.timeZone);
    return moved ? *moved : date;
}

QDateTime endOfDay(const QDateTime& date, const CalendarSettings& calendar)
{
    if (!date.isValid())
        return date;
    const QDateTime end = date.toTimeZone(calendar.timeZone).date().endOfDay(calendar.timeZone);
    return end.isValid() ? end : date;
}

QString weekRangeLabel(const QDateTime& date, QStringView weekStartsOn, const CalendarSettings& calendar)
{
    const QDateTime start = startOfWeek(date, weekStartsOn, calendar);
    const QDate startDay = start.toTimeZone(calendar.timeZone).date();
    const auto endMoment = CalendarMath::withDay(start, startDay.addDays(6), calendar.timeZone);
    const QDate endDay = (endMoment ? *endMoment : start).toTimeZone(calendar.timeZone).date();
    const QLocale& locale = calendar.locale;
    // Comparing month numbers without the year is enough, as the two days are at most six apart.
    if (startDay.month() == endDay.month()) {
        return locale.toString(startDay, u"MMMM") + u' ' + QString::number(startDay.day()) + u'-' +
               QString::number(endDay.day());
    }
    return locale.toString(startDay, u"MMM") + u' ' + QString::number(startDay.day()) + QStringLiteral(" - ") +
           locale.toString(endDay, u"MMM") + u' ' + QString::number(endDay.day());
}

QString DayKeyFormatter::string(const QDateTime& date, const CalendarSettings& calendar) const
{
    return locale_.toString(date.toTimeZone(calendar.timeZone).date(), u"yyyy-MM-dd");
}

const DayKeyFormatter& dayKeyFormatter()
{
    static const DayKeyFormatter formatter(Calendar::current().locale);
    return formatter;
}

} // namespace vexlo
