#pragma once

// Calendar arithmetic that screens, queries and caches share: days, weeks and months on the user's clocks, and
// (through DayKey.h) the texts that key them. platform/core's Calendar says which time zone and locale are in
// force; a DayCalendar takes the zone once, so that a loop does not fetch the calendar per item.

#include "app/foundation/DayKey.h"
#include "platform/core/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

namespace vexlo {

/// Calendar-day arithmetic in one time zone. A day is the user's calendar day: from its start to the start of the
/// next one, 23 or 25 hours on the days the clocks change. Moving a moment to another day keeps its wall-clock
/// time; a time that a daylight-saving change skips lands just after the gap.
class DayCalendar
{
public:
    explicit DayCalendar(const QTimeZone& zone) : zone_(zone) {}
    /// The calendar in force (Calendar::current()).
    static DayCalendar current();

    const QTimeZone& zone() const { return zone_; }

    QDate dayOf(const QDateTime& moment) const { return moment.toTimeZone(zone_).date(); }
    /// The hour (0 to 23) of the moment's wall clock.
    int hourOf(const QDateTime& moment) const { return moment.toTimeZone(zone_).time().hour(); }
    bool isSameDay(const QDateTime& a, const QDateTime& b) const { return dayOf(a) == dayOf(b); }
    /// 1 Sunday to 7 Saturday.
    static int weekday(QDate day) { return day.dayOfWeek() % 7 + 1; }

    QDateTime startOfDay(QDate day) const { return day.startOfDay(zone_); }
    QDateTime startOfDay(const QDateTime& moment) const { return startOfDay(dayOf(moment)); }
    /// The start of the following day.
    QDateTime endOfDayExclusive(const QDateTime& moment) const { return startOfDay(dayOf(moment).addDays(1)); }
    /// The last representable instant of the moment's day, 23:59:59.999; the moment unchanged when that cannot be
    /// formed.
    QDateTime endOfDay(const QDateTime& moment) const;

    /// The moment that shows `date` and `time` on the clocks of the zone. A wall-clock time that a daylight-saving
    /// change skips is read with the offset in force before the change, so it lands just after the gap (02:30 on a
    /// spring-forward night becomes 03:30), as calendar arithmetic on the phone does; Qt alone would give an
    /// invalid moment there. None when the date or the time is invalid.
    std::optional<QDateTime> wallClock(QDate date, QTime time) const;
    /// `moment` moved to another calendar day with the same wall-clock time.
    std::optional<QDateTime> withDay(const QDateTime& moment, QDate day) const;
    /// `moment` moved by whole calendar days, months or years, keeping its wall-clock time; invalid when the
    /// moment is.
    QDateTime addDays(const QDateTime& moment, qint64 days) const;
    QDateTime addMonths(const QDateTime& moment, int months) const;
    QDateTime addYears(const QDateTime& moment, int years) const;

    /// The most recent first day of the week, counting `day` itself: Sunday when `weekStartsOn` is exactly
    /// "Sunday", Monday otherwise.
    static QDate weekStartDay(QDate day, QStringView weekStartsOn);
    /// The same time of day on the first day of the moment's week (by `weekStartDay`); the moment unchanged when
    /// the result cannot be formed.
    QDateTime startOfWeek(const QDateTime& moment, QStringView weekStartsOn) const;
    /// Every day of the month, in order, each at the start of its day; empty for a month outside 1...12 or a
    /// year the calendar cannot form.
    QList<QDateTime> daysInMonth(int month, int year) const;

private:
    QTimeZone zone_;
};

/// The week that holds the date: "January 5-11" within one month, "Jan 29 - Feb 4" across two, in the
/// calendar's locale.
QString weekRangeLabel(const QDateTime& date, QStringView weekStartsOn,
                       const CalendarSettings& calendar = Calendar::current());

/// The shared "yyyy-MM-dd" formatter that screens use for day key texts: the locale is taken once, when it is
/// first used; the time zone is the calendar's at each call.
class DayKeyFormatter
{
public:
    explicit DayKeyFormatter(const QLocale& locale) : locale_(locale) {}
    QString string(const QDateTime& date, const CalendarSettings& calendar = Calendar::current()) const;

private:
    QLocale locale_;
};

const DayKeyFormatter& dayKeyFormatter();

} // namespace vexlo
