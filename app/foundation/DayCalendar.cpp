#include "app/foundation/DayCalendar.h"

#include "platform/core/Clock.h"

namespace vexlo {
namespace {

void appendPadded(QString& out, int value, int width)
{
    if (value < 0) {
        out += QLatin1Char('-');
        value = -value;
    }
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += QLatin1Char('0');
    out += digits;
}

} // namespace

DayCalendar DayCalendar::current()
{
    return DayCalendar(Calendar::current().timeZone);
}

QDateTime DayCalendar::addDays(const QDateTime& moment, qint64 days) const
{
    // Local wall-clock arithmetic: 10:00 on the day before the clocks change is 10:00 the day after.
    const QDateTime local = moment.toTimeZone(zone_);
    return QDateTime(local.date().addDays(days), local.time(), zone_);
}

QDateTime DayCalendar::addMonths(const QDateTime& moment, int months) const
{
    const QDateTime local = moment.toTimeZone(zone_);
    return QDateTime(local.date().addMonths(months), local.time(), zone_);
}

QDateTime DayCalendar::addYears(const QDateTime& moment, int years) const
{
    const QDateTime local = moment.toTimeZone(zone_);
    return QDateTime(local.date().addYears(years), local.time(), zone_);
}

QDate DayCalendar::weekStartDay(QDate day, const QString& weekStartsOn)
{
    const int first = weekStartsOn == QLatin1String("Sunday") ? 1 : 2;
    int back = weekday(day) - first;
    if (back < 0)
        back += 7;
    return day.addDays(-back);
}

QDateTime DayCalendar::weekStart(const QDateTime& moment, const QString& weekStartsOn) const
{
    const QDate day = dayOf(moment);
    return addDays(moment, weekStartDay(day, weekStartsOn).daysTo(day) * -1);
}

QList<QDateTime> DayCalendar::datesOfMonth(int month, int year) const
{
    QList<QDateTime> days;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return days;
    days.reserve(first.daysInMonth());
    for (int d = 0; d < first.daysInMonth(); ++d)
        days.append(startOfDay(first.addDays(d)));
    return days;
}

QString DayCalendar::dayKey(QDate day)
{
    QString key;
    key.reserve(10);
    appendPadded(key, day.year(), 4);
    key += QLatin1Char('-');
    appendPadded(key, day.month(), 2);
    key += QLatin1Char('-');
    appendPadded(key, day.day(), 2);
    return key;
}

QString DayCalendar::monthKey(QDate day)
{
    QString key;
    key.reserve(7);
    appendPadded(key, day.year(), 4);
    key += QLatin1Char('-');
    appendPadded(key, day.month(), 2);
    return key;
}

} // namespace vexlo
