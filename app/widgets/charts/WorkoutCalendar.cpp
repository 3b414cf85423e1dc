/*
 * Lays out recent days as a grid and decides what each square shows. workoutGridDays picks the
 * dates for a size, dayActivities reduces workout rows to one type a day, and workoutCalendarCells
 * joins the two by position and date. The join works on exact QDateTime keys, so both the day list
 * and the activity map must hold day starts from the same calendar. Each size's day count equals
 * rows times columns of its shape: 112, 256 and 432.
 */
#include "app/widgets/charts/WorkoutCalendar.h"

#include "app/foundation/DayCalendar.h"
#include "app/workouts/model/WorkoutType.h"

#include <QHash>

namespace vexlo::widgets::charts {

WorkoutGridShape WorkoutGridShape::of(WorkoutCalendarGridSize size)
{
    switch (size) {
    case WorkoutCalendarGridSize::medium:
        return {7, 16, true};
    case WorkoutCalendarGridSize::large:
        return {16, 16, false};
    case WorkoutCalendarGridSize::extraLarge:
        return {27, 16, false};
    }
    return {7, 16, true};
}

QList<QDateTime> weekAlignedDays(const QDateTime& now, QStringView weekStartsOn)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate weekStart = DayCalendar::weekStartDay(calendar.dayOf(now), weekStartsOn);
    // Fifteen weeks back plus the current one make 16 columns of 7. Index 105 is the first day of
    // this week, which dayIndex places at column 15, row 0.
    const QDate start = weekStart.addDays(-15 * 7);
    QList<QDateTime> days;
    if (!start.isValid())
        return days;
    days.reserve(112);
    for (int i = 0; i < 112; ++i)
        days.append(calendar.startOfDay(start.addDays(i)));
    return days;
}

QList<QDateTime> recentDays(int count, const QDateTime& now)
{
    Q_ASSERT(count >= 0);
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    QList<QDateTime> days;
    days.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        days.append(calendar.startOfDay(today.addDays(i - (count - 1))));
    return days;
}

QList<QDateTime> workoutGridDays(WorkoutCalendarGridSize size, const QDateTime& now, QStringView weekStartsOn)
{
    switch (size) {
    case WorkoutCalendarGridSize::medium:
        return weekAlignedDays(now, weekStartsOn);
    case WorkoutCalendarGridSize::large:
        return recentDays(256, now);
    case WorkoutCalendarGridSize::extraLarge:
        return recentDays(432, now);
    }
    return {};
}

QMap<QDateTime, QString> dayActivities(const QList<WorkoutSummaryRow>& rows)
{
    const DayCalendar calendar = DayCalendar::current();
    // Inner totals start at 0 when a type is first seen, so several workouts of one type on one
    // day add up.
    QMap<QDateTime, QMap<QString, double>> totals;
    for (const WorkoutSummaryRow& row : rows)
        totals[calendar.startOfDay(row.startDate)][row.workoutType] += row.duration;
    QMap<QDateTime, QString> activities;
    for (auto day = totals.cbegin(); day != totals.cend(); ++day) {
        // The map walks the types in plain string order, so only a strictly longer total replaces the best.
        QString best;
        // Starts below zero so that a day whose workouts total 0 seconds still gets a type. With
        // Cycling and Running both at 1800, Cycling comes first and stays.
        double bestTotal = -1;
        for (auto type = day->cbegin(); type != day->cend(); ++type) {
            if (type.value() > bestTotal) {
                best = type.key();
                bestTotal = type.value();
            }
        }
        activities.insert(day.key(), best);
    }
    return activities;
}

QList<WorkoutCalendarCell> workoutCalendarCells(WorkoutCalendarGridSize size, const QList<QDateTime>& days,
                                                const QMap<QDateTime, QString>& activities, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime today = calendar.startOfDay(now);
    const WorkoutGridShape shape = WorkoutGridShape::of(size);
    QList<WorkoutCalendarCell> cells;
    cells.reserve(shape.rows * shape.columns);
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns; ++column) {
            const int index = shape.dayIndex(row, column);
            WorkoutCalendarCell cell;
            // The size check comes first because `days` may be shorter than the grid. Cells that
            // fail either test are still appended with their default empty kind, which keeps the
            // result at rows times columns.
            if (index < days.size() && days.at(index) <= today) {
                const auto activity = activities.constFind(days.at(index));
                if (activity != activities.cend()) {
                    const WorkoutType type = workoutTypeOrOther(*activity);
                    cell = {WorkoutCalendarCell::Kind::workout, symbolName(type, false), colorName(type)};
                } else {
                    cell.kind = WorkoutCalendarCell::Kind::dot;
                }
            }
            cells.append(cell);
        }
    }
    return cells;
}

} // namespace vexlo::widgets::charts
