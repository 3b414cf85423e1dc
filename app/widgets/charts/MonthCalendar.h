#pragma once
// One month as a grid of squares, seven to a row, coloured by how much of each day's goal was reached; and the
// day progresses and rest days of the current month that the monthly calendar widget shows.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace vexlo::widgets::charts {

/// The cells of one month: blanks before day 1, the month's days, blanks up to 28, 35 or 42 cells.
struct MonthCalendarGrid
{
    /// Every day of the month, from day 1, each at the start of its day.
    QList<QDateTime> allDates;
    /// 0 when the week starts on Sunday, 1 otherwise.
    int offset = 0;
    /// Blank cells before day 1 (0 to 6).
    int leadingBlanks = 0;
    /// 28, 35 or 42.
    int cellCount = 0;

    /// The grid of the month that holds `date`, with weeks starting as `weekStartsOn` says.
    static MonthCalendarGrid make(const QDateTime& date, QStringView weekStartsOn);

    /// The date at cell `index`, or none for a blank cell.
    std::optional<QDateTime> dateAt(int index) const;
};

struct MonthCalendarCell
{
    /// The day of the month; 0 for a blank cell.
    int day = 0;
    Fill fill;
    bool isToday = false;
    bool operator==(const MonthCalendarCell&) const = default;
};

/// The fill of a day: the rest-day colour at 0.4 for a rest day, the completed colour from progress 1, the
/// in-progress colour at the progress as opacity above 0, faint grey otherwise.
Fill monthDayFill(int day, const QMap<int, double>& dayProgresses, const QSet<int>& restDays, const ThemeColors& theme);
/// Every cell of the grid in order; the cell of `now`'s day is today.
QList<MonthCalendarCell> monthCalendarCells(const MonthCalendarGrid& grid, const QMap<int, double>& dayProgresses,
                                            const QSet<int>& restDays, const ThemeColors& theme, const QDateTime& now);

/// The header's month ("Jan") and year without grouping ("2027").
QString monthCalendarMonthText(const QDateTime& date);
QString monthCalendarYearText(const QDateTime& date);

/// The current month's share of each day's goal (capped at 1; a later record of a day replaces an earlier one)
/// and its rest days, by day of the month.
struct MonthProgress
{
    QMap<int, double> dayProgresses;
    QSet<int> restDays;
    bool operator==(const MonthProgress&) const = default;
};
MonthProgress monthProgress(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                            const QDateTime& now);

} // namespace vexlo::widgets::charts
