#pragma once
// The workout calendar: the recent past as small squares, one a day, showing the symbol of the day's main
// workout type, a faint dot on a day without one, nothing for days to come.
#include "app/widgets/charts/ChartWidgetSettings.h"
#include "app/workouts/model/WorkoutRecords.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace vexlo::widgets::charts {

enum class WorkoutCalendarGridSize { medium, large, extraLarge };

/// The shape of one grid size: its days, rows and columns, and which day a cell shows.
struct WorkoutGridShape
{
    int rows = 0;
    int columns = 0;
    /// A column is a week (medium), or the days run in reading order (large sizes).
    bool columnMajor = false;

    static WorkoutGridShape of(WorkoutCalendarGridSize size);
    int dayIndex(int row, int column) const { return columnMajor ? column * rows + row : row * columns + column; }
};

/// The 112 days of 16 whole weeks, oldest first: from the first day of the week 15 weeks ago to the last day of
/// the current week, weeks starting on Sunday when `weekStartsOn` is "Sunday" and on Monday otherwise.
QList<QDateTime> weekAlignedDays(const QDateTime& now, QStringView weekStartsOn);
/// The `count` days that end today, oldest first, each at its start.
QList<QDateTime> recentDays(int count, const QDateTime& now);
/// The days of a grid size.
QList<QDateTime> workoutGridDays(WorkoutCalendarGridSize size, const QDateTime& now, QStringView weekStartsOn);

/// The start of each day with workouts, to the type that filled most of it: the durations of a day are summed by
/// type; of equal totals the type whose stored name sorts first wins.
QMap<QDateTime, QString> dayActivities(const QList<WorkoutSummaryRow>& rows);

/// What one cell of the grid shows.
struct WorkoutCalendarCell
{
    enum class Kind { empty, workout, dot };
    Kind kind = Kind::empty;
    /// For a workout: its type's symbol and colour name (a system colour or "#RRGGBB").
    QString symbol;
    QString color;
    bool operator==(const WorkoutCalendarCell&) const = default;
};

/// The cells in row-major order (rows × columns): a day after today or past the list is empty, a day with an
/// activity shows its type (`other` for a stored name that is no type), any other day a dot.
QList<WorkoutCalendarCell> workoutCalendarCells(WorkoutCalendarGridSize size, const QList<QDateTime>& days,
                                                const QMap<QDateTime, QString>& activities, const QDateTime& now);

} // namespace vexlo::widgets::charts
