#pragma once

// Calendar arithmetic and labels that many screens share. All of it uses the calendar in force
// (time zone and locale), fetched anew at each call unless one is passed in.

#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace vexlo {

/// Every day of the month, in order, each at the start of its day; empty for a month outside
/// 1...12 or a year the calendar cannot form.
QList<QDateTime> daysInMonth(int month, int year, const CalendarSettings& calendar = Calendar::current());

/// The same time of day on the most recent first day of the week, counting the date itself. The
/// week starts on Sunday when `weekStartsOn` is exactly "Sunday" and on Monday otherwise. The date
/// unchanged when the calendar cannot form the result.
QDateTime startOfWeek(const QDateTime& date, QStringView weekStartsOn,
                      const CalendarSettings& calendar = Calendar::current());

/// The last representable instant of the date's day, 23:59:59.999; the date unchanged when that
/// cannot be formed.
QDateTime endOfDay(const QDateTime& date, const CalendarSettings& calendar = Calendar::current());

/// The week that holds the date: "January 5-11" within one month, "Jan 29 - Feb 4" across two, in
/// the calendar's locale.
QString weekRangeLabel(const QDateTime& date, QStringView weekStartsOn,
                       const CalendarSettings& calendar = Calendar::current());

/// The shared "yyyy-MM-dd" formatter that screens use for day key texts: the locale is taken once,
/// when it is first used; the time zone is the calendar's at each call.
class DayKeyFormatter
{
public:
    explicit DayKeyFormatter(QLocale locale) : locale_(std::move(locale)) {}
    QString string(const QDateTime& date, const CalendarSettings& calendar = Calendar::current()) const;

private:
    QLocale locale_;
};

const DayKeyFormatter& dayKeyFormatter();

} // namespace vexlo
