#pragma once
// The rules that the home tab's dashboard and step cards share: which records a period's average divides by,
// the chart day's record, the figure texts and units, the share values and the comparison pair. Pure: the
// store's values, the settings, the time and the calendar come in as one `HomeInputs`.

#include "app/foundation/Units.h"
#include "app/home/share/HomeSharePresenter.h"
#include "app/settings/GoalChangeEntry.h"
#include "app/settings/SettingsEnums.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class DataStore;

/// The figures the data store holds for the period it last loaded.
struct StoreFigures
{
    qint64 stepCount = 0;
    double distance = 0; // kilometres
    double calories = 0;
    qint64 flightsClimbed = 0;
    QString message;
};

/// The baseline averages of the data store for the chosen window (none: too little history). Only the one of
/// the calendar mode is compared with.
struct BaselineAverages
{
    std::optional<qint64> daily;
    std::optional<qint64> weekly;
    std::optional<qint64> monthly;
};

/// Everything a home figure depends on, taken at one moment.
struct HomeInputs
{
    QDateTime selectedDate;
    std::optional<QDateTime> chartDate;
    QDateTime now;
    CalendarSettings calendar;

    CalendarViewMode mode = CalendarViewMode::daily;
    StepCountMode countMode = StepCountMode::total;
    UnitSystem unitSystem = UnitSystem::metric;
    qint64 stepGoal = 10000;
    QList<GoalChangeEntry> goalLog;
    QSet<QString> restDays;
    QString weekStartsOn = QStringLiteral("Sunday");
    HomeInsightMode insightMode = HomeInsightMode::motivationalMessage;

    StoreFigures store;
    /// All stored days, in the store's order.
    QList<StepDailyRecord> stepDailyRecords;
    /// The store's record of the selected date's day, or an empty record of that date.
    StepDailyRecord selectedRecord;
    /// The stored records of the selected period: the day's record (stored or empty) in the daily mode, else
    /// the week's or the month's stored records (never the chart's placeholder days).
    QList<StepDailyRecord> periodRecords;
    int currentStreakCount = 0;
    BaselineAverages averages;
};

/// The step comparison of the insight line: the current steps against the usual ones.
struct StepComparison
{
    qint64 currentSteps = 0;
    qint64 averageSteps = 0;

    bool operator==(const StepComparison&) const = default;
};

/// Sums and per-day averages over a list of records.
struct PeriodTotals
{
    qint64 stepSum = 0;
    double distanceSum = 0;
    double caloriesSum = 0;
    qint64 stepAverage = 0;
    double distanceAverage = 0;
    double caloriesAverage = 0;
};

namespace HomeFigurePresenter {

/// A week or a month shown as a whole: no chart day and a mode other than daily.
bool isAggregatePeriod(const HomeInputs& in);
/// An aggregate period in the average count mode.
bool showsAverage(const HomeInputs& in);

/// The records dated on today or before the end of today, in the given order: days after today never count.
QList<StepDailyRecord> recordsUpToToday(const QList<StepDailyRecord>& records, const QDateTime& now,
                                        const CalendarSettings& calendar);
/// Sums of the records and their averages per record (steps truncated); all 0 for no record.
PeriodTotals totals(const QList<StepDailyRecord>& records);
/// The period's totals over its records up to today.
PeriodTotals periodTotals(const HomeInputs& in);

/// The first of the store's records on the chart day; none without a chart day or without such a record.
std::optional<StepDailyRecord> chartDayRecord(const HomeInputs& in);

/// The share values of the selected period; the chart day plays no part.
home::HomeShareFigures shareFigures(const HomeInputs& in);
/// The comparison pair by mode: in the daily mode `dailyCurrent` against the daily average, else
/// `periodCurrent` against the weekly or monthly average; none when the store has no such average.
std::optional<StepComparison> comparison(const HomeInputs& in, qint64 dailyCurrent, qint64 periodCurrent);

/// The goal in force on `day` when one is given; else the period's: the selected date's goal in the daily mode,
/// the sum of the goals of the week's seven days or of the month's days.
qint64 periodGoal(const HomeInputs& in, const std::optional<QDateTime>& day);
/// Steps ÷ goal; 0 for a goal below 1.
double progress(qint64 steps, qint64 goal);
/// The record's message against the step goal.
QString recordMessage(const StepDailyRecord& record, const HomeInputs& in);

/// Whether the rest-day control concerns a rest day: the selected date in the daily mode, today otherwise.
bool isRestDay(const HomeInputs& in);

/// The week's first day (by the weekStartsOn setting) and the day six days later.
QDateTime weekStart(const QDateTime& date, const HomeInputs& in);
QDateTime weekEnd(const QDateTime& start, const HomeInputs& in);

// Texts, in the calendar's locale.
QString stepsText(qint64 steps, const CalendarSettings& calendar);
QString distanceText(double kilometres, UnitSystem system, const CalendarSettings& calendar);
QString wholeText(double value, const CalendarSettings& calendar);
/// "km" or "miles", followed by "/day" when `perDay`.
QString distanceUnit(UnitSystem system, bool perDay);
/// The localized "/day".
QString perDaySuffix();
/// "steps", "step" after exactly one, "steps/day" for an average.
QString stepsLabel(bool perDay, qint64 steps = 0);
QString caloriesLabel(bool perDay);
/// "flights climbed", "flight climbed" after exactly one (the value as its whole text shows it).
QString flightsLabel(double flights = 0);
/// "Week 52" with the calendar's own week number of the date.
QString weekHeading(const QDateTime& date, const CalendarSettings& calendar);
/// "Friday, December 26".
QString weekdayMonthDay(const QDateTime& date, const CalendarSettings& calendar);
/// "Friday".
QString weekdayName(const QDateTime& date, const CalendarSettings& calendar);
/// "December 26".
QString monthDay(const QDateTime& date, const CalendarSettings& calendar);
/// "December 2026".
QString monthYear(const QDateTime& date, const CalendarSettings& calendar);
/// "December".
QString monthName(const QDateTime& date, const CalendarSettings& calendar);
/// "2026".
QString yearText(const QDateTime& date, const CalendarSettings& calendar);
/// "January 5-11" or "Jan 29 - Feb 4" for the date's week.
QString weekRange(const QDateTime& date, const HomeInputs& in);

/// The inputs from the store, the settings, the clock and the calendar in force. In the daily mode the
/// period's record is the store's record of the selected date (an empty one when none is stored); of the
/// baseline averages only the mode's is taken.
HomeInputs gather(const DataStore& store, const QDateTime& selectedDate, const std::optional<QDateTime>& chartDate);

} // namespace HomeFigurePresenter
} // namespace vexlo
