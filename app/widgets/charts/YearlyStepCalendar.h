#pragma once
// The yearly step calendar widget: every day of the year as a square (large) or the last sixteen weeks as a
// seven-row grid (medium), coloured by the share of the day's goal reached.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

namespace vexlo::widgets::charts {

struct YearlyStepCalendarWidgetEntry
{
    QDateTime date;
    /// By calendar day: the share of that day's goal reached (1 or more: reached); a missing day counts as 0.
    QMap<QDate, double> dayProgresses;
    QSet<QDate> restDays;
    int streakCount = 0;
    int daysReached = 0;
    qint64 averageSteps = 0;
    bool isPreview = false;
};

/// The first day the entry loads: the earlier of 1 January of `year` and 120 days before today.
QDateTime calendarWindowStart(int year, const QDateTime& now);

/// The entry of `now`'s year from the stored days (uncapped shares; the year's days count toward the reached
/// days and the average, the days of the window before 1 January only show in the medium grid).
YearlyStepCalendarWidgetEntry yearlyStepCalendarEntry(const QList<StepDailyRecord>& records,
                                                      const ChartWidgetSettings& settings, int streakCount,
                                                      const QDateTime& now);

/// A day's colour by its progress: completed from 1, in progress at opacity max(progress, 0.2) above 0, faint
/// grey otherwise.
Fill cellColor(double progress, const ThemeColors& theme);
/// A day's fill in either grid: the rest-day colour at 0.4 for a rest day, else `cellColor`.
Fill yearDayFill(const YearlyStepCalendarWidgetEntry& entry, QDate day, const ThemeColors& theme);

/// Every day of `now`'s calendar year.
QList<QDate> yearDays(const QDateTime& now);
/// The large grid's cells, rows × columns in reading order: the year's days, then clear cells.
QList<Fill> yearGridLargeCells(const YearlyStepCalendarWidgetEntry& entry, int rows, int columns,
                               const ThemeColors& theme, const QDateTime& now);

/// The medium grid's days: rows × columns days ending with the last day of the current week.
QList<QDate> activityGridDays(int rows, int columns, const QDateTime& now, QStringView weekStartsOn);
/// Which corner of the whole grid a cell rounds more: none, or one of the four.
enum class GridCorner { none, topLeft, topRight, bottomLeft, bottomRight };
struct ActivityGridCell
{
    Fill fill;
    /// The outer corners the cell rounds with the large radius (a one-row grid's end cells round two).
    QList<GridCorner> corners;
    bool operator==(const ActivityGridCell&) const = default;
};
/// The medium grid's cells in row-major order; each column is one week. Days after today are clear.
QList<ActivityGridCell> activityGridMediumCells(const YearlyStepCalendarWidgetEntry& entry, int rows, int columns,
                                                const ThemeColors& theme, const QDateTime& now,
                                                QStringView weekStartsOn);

/// The large view's texts: the year, "12 day streak" (empty below 1), "42 days goal reached", "Avg: 8,214".
QString yearText(const QDateTime& now);
QString streakText(int streakCount);
QString daysReachedText(int daysReached);
QString averageStepsText(qint64 averageSteps);

} // namespace vexlo::widgets::charts
