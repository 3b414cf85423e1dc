#pragma once
// Locale formats that Qt lacks, on ICU: date skeletons and patterns, date intervals, compact numbers and region
// names. Every text of the app that formats a date or a number for the user comes from here.
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vexlo::LocaleFormat {

/// The date in the locale's own order and punctuation for the fields of an ICU skeleton:
/// "EEEEMMMMd" gives "Friday, December 26" in English, "Freitag, 26. Dezember" in German.
QString dateSkeleton(const QDateTime& moment, QStringView skeleton,
                     const CalendarSettings& calendar = Calendar::current());
/// `dateSkeleton` for many moments with one formatter, in order: making the formatter is what costs, so a screen
/// that names a month's days at once asks here.
QStringList dateSkeletons(const QList<QDateTime>& moments, QStringView skeleton,
                          const CalendarSettings& calendar = Calendar::current());
/// The date written by a fixed ICU pattern ("EEEE, MMM d", "MMMM yyyy") with the locale's names.
QString datePattern(const QDateTime& moment, QStringView pattern,
                    const CalendarSettings& calendar = Calendar::current());

enum class DateStyle { shortStyle, mediumStyle, longStyle, fullStyle };
/// A date interval without times, the shared parts written once ("Dec 22 – 28, 2026").
QString dateInterval(const QDateTime& from, const QDateTime& to, DateStyle style,
                     const CalendarSettings& calendar = Calendar::current());

/// An integer with the locale's grouping ("12,345").
QString integer(qint64 value, const QLocale& locale = QLocale());
/// A number with exactly `fractionDigits` fraction digits and the locale's grouping and decimal sign.
QString decimal(double value, int fractionDigits, const QLocale& locale = QLocale());
/// Short compact notation ("4.4M", "12K", "950").
QString compactNumber(double value, const QLocale& locale = QLocale());

/// The week-of-year number of the date in the calendar's own week rule (the locale's first weekday and minimal
/// days of the first week, as ICU's calendar gives them), not a setting of the app.
int weekOfYear(const QDateTime& moment, const CalendarSettings& calendar = Calendar::current());

/// The region's name in the locale's language ("DE" gives "Germany"); empty for an unknown code.
QString regionName(QStringView regionCode, const QLocale& locale = QLocale());
/// The region's flag emoji from its two letters; empty for anything that is not two letters A-Z.
QString regionFlag(QStringView regionCode);

} // namespace vexlo::LocaleFormat
