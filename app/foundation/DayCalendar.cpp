/*
 * Does calendar arithmetic in one fixed zone, and adds the week label and the shared day key
 * formatter on top. A moment is first read as a date in the zone, the date is moved, and `withDay`
 * then puts the old wall-clock time on the new date. Moves by days, months, years and weeks all go
 * through it to `wallClock`, the one place that handles times skipped by a clock change. Failure
 * travels as an empty optional until a public method turns it into an invalid moment or the
 * unchanged input.
 */
#include "app/foundation/DayCalendar.h"

namespace vexlo {

DayCalendar DayCalendar::current()
{
    return DayCalendar(Calendar::current().timeZone);
}

QDateTime DayCalendar::endOfDay(const QDateTime& moment) const
{
    if (!moment.isValid())
        return moment;
    const QDateTime end = dayOf(moment).endOfDay(zone_);
    return end.isValid() ? end : moment;
}

std::optional<QDateTime> DayCalendar::wallClock(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime result(date, time, zone_);
    if (result.isValid())
        return result;
    // In a gap: take the clock reading as if the earlier offset still held. A day before is always on the far
    // side of the one transition a day can hold.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    // For 02:30 skipped in a zone going from UTC-5 to UTC-4, the offset before is -5 hours: 02:30
    // read as UTC plus 5 hours is 07:30 UTC, which the zone's clocks show as 03:30.
    const int offsetBefore = zone_.offsetFromUtc(asUtc.addSecs(-24 * 3600));
    result = asUtc.addSecs(-offsetBefore).toTimeZone(zone_);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> DayCalendar::withDay(const QDateTime& moment, QDate day) const
{
    if (!moment.isValid())
        return std::nullopt;
    return wallClock(day, moment.toTimeZone(zone_).time());
}

QDateTime DayCalendar::addDays(const QDateTime& moment, qint64 days) const
{
    // An invalid moment makes `withDay` return none, which becomes an invalid QDateTime here and
    // in the two methods below.
    return withDay(moment, dayOf(moment).addDays(days)).value_or(QDateTime());
}

QDateTime DayCalendar::addMonths(const QDateTime& moment, int months) const
{
    // QDate falls back to the last day of a shorter month, so January 31 plus one month is
    // February 28 or 29. Adding months one at a time can therefore end on another day than adding
    // them at once.
    return withDay(moment, dayOf(moment).addMonths(months)).value_or(QDateTime());
}

QDateTime DayCalendar::addYears(const QDateTime& moment, int years) const
{
    // February 29 moved to a year that is not a leap year becomes February 28.
    return withDay(moment, dayOf(moment).addYears(years)).value_or(QDateTime());
}

QDate DayCalendar::weekStartDay(QDate day, QStringView weekStartsOn)
{
    const int first = weekStartsOn == u"Sunday" ? 1 : 2;
    // With a Monday start, a Wednesday gives 4 - 2 = 2 days back; a Sunday gives 1 - 2 = -1, which
    // the wrap below turns into 6.
    int back = weekday(day) - first;
    if (back < 0)
        back += 7;
    return day.addDays(-back);
}

QDateTime DayCalendar::startOfWeek(const QDateTime& moment, QStringView weekStartsOn) const
{
    if (!moment.isValid())
        return moment;
    const auto moved = withDay(moment, weekStartDay(dayOf(moment), weekStartsOn));
    return moved ? *moved : moment;
}

QList<QDateTime> DayCalendar::daysInMonth(int month, int year) const
{
    if (month < 1 || month > 12)
        return {};
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    QList<QDateTime> days;
    days.reserve(first.daysInMonth());
    for (int d = 0; d < first.daysInMonth(); ++d) {
        const QDateTime start = startOfDay(first.addDays(d));
        if (start.isValid())
            days.append(start);
    }
    return days;
}

QString weekRangeLabel(const QDateTime& date, QStringView weekStartsOn, const CalendarSettings& calendar)
{
    const DayCalendar days(calendar.timeZone);
    const QDateTime start = days.startOfWeek(date, weekStartsOn);
    const QDate startDay = days.dayOf(start);
    const auto endMoment = days.withDay(start, startDay.addDays(6));
    // If the end cannot be formed, the label falls back to the start day at both ends.
    const QDate endDay = days.dayOf(endMoment ? *endMoment : start);
    const QLocale& locale = calendar.locale;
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
