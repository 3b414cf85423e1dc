#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace vexlo {

/// Calendar-day arithmetic in one time zone, taken once so that a loop does not fetch the calendar per item.
/// A day is the user's calendar day: from its start to the start of the next one, 23 or 25 hours on the days
/// the clocks change.
class DayCalendar
{
public:
    explicit DayCalendar(QTimeZone zone) : zone_(std::move(zone)) {}
    /// The calendar in force (Calendar::current()).
    static DayCalendar current();

    const QTimeZone& zone() const { return zone_; }

    QDate dayOf(const QDateTime& moment) const { return moment.toTimeZone(zone_).date(); }
    QDateTime startOfDay(QDate day) const { return day.startOfDay(zone_); }
    QDateTime startOfDay(const QDateTime& moment) const { return startOfDay(dayOf(moment)); }
    /// The start of the following day.
    QDateTime endOfDayExclusive(const QDateTime& moment) const { return startOfDay(dayOf(moment).addDays(1)); }
    /// The last representable instant of the day (23:59:59.999).
    QDateTime endOfDay(const QDateTime& moment) const { return endOfDayExclusive(moment).addMSecs(-1); }
    /// `moment` moved by whole calendar days, keeping its wall-clock time.
    QDateTime addDays(const QDateTime& moment, qint64 days) const;
    QDateTime addMonths(const QDateTime& moment, int months) const;
    QDateTime addYears(const QDateTime& moment, int years) const;
    bool isSameDay(const QDateTime& a, const QDateTime& b) const { return dayOf(a) == dayOf(b); }
    /// 1 Sunday to 7 Saturday.
    static int weekday(QDate day) { return day.dayOfWeek() % 7 + 1; }
    /// The hour (0 to 23) of the moment's wall clock.
    int hourOf(const QDateTime& moment) const { return moment.toTimeZone(zone_).time().hour(); }

    /// The first day of the week containing `day`: Sunday when `weekStartsOn` is "Sunday", else Monday.
    static QDate weekStartDay(QDate day, const QString& weekStartsOn);
    /// `moment` moved back to the first day of its week, keeping its time of day.
    QDateTime weekStart(const QDateTime& moment, const QString& weekStartsOn) const;
    /// Every day of the month, each at its start; empty for an impossible month.
    QList<QDateTime> datesOfMonth(int month, int year) const;

    /// "%04d-%02d-%02d".
    static QString dayKey(QDate day);
    /// "%04d-%02d".
    static QString monthKey(QDate day);
    QString dayKey(const QDateTime& moment) const { return dayKey(dayOf(moment)); }

private:
    QTimeZone zone_;
};

} // namespace vexlo
