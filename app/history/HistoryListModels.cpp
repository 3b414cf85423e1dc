/*
 * Turns stored days and month tables into the two list models the history screen binds to, one of
 * month cards and one of day rows. dayValues() builds a single row by joining a record with its
 * goal, rest-day mark and workout mark. Both models keep plain copies of what their setters get
 * and compute QML-friendly values only when data() is asked for a role. The setters compare new
 * content with the old, so that a reset happens only when the list of months or records itself
 * differs, and delegates survive a mere change of values.
 */
#include "app/history/HistoryListModels.h"

#include "app/foundation/DayKey.h"
#include "app/history/HistoryMonths.h"
#include "app/settings/StepGoalHistory.h"

#include <QVariantList>
#include <QVariantMap>

namespace vexlo::history {
namespace {

// The keys become text because a QVariantMap, which QML sees as an object, has string keys: day 7
// is found under "7". The map therefore sorts as text, "10" before "2", so readers look days up
// and do not rely on order.
template <typename T> QVariantMap byDay(const QMap<int, T>& values)
{
    QVariantMap map;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        map.insert(QString::number(it.key()), QVariant::fromValue(it.value()));
    return map;
}

// Wraps each day in a QVariant so that the list reaches QML as a plain array.
QVariantList dayList(const QList<int>& days)
{
    QVariantList list;
    list.reserve(days.size());
    for (const int day : days)
        list.append(day);
    return list;
}

} // namespace

// The goal is filled in before the progress, which is worked out from it. The rest-day key and the
// workout day are both taken in the calendar's zone, so a record near midnight gets the marks of
// the day the user sees.
HistoryDayValues dayValues(const StepDailyRecord& record, const QList<GoalChangeEntry>& goalLog, qint64 stepGoal,
                           const QSet<QString>& restDayKeys, const QList<int>& workoutDays,
                           const CalendarSettings& calendar)
{
    HistoryDayValues values;
    values.date = record.date;
    values.stepCount = record.stepCount;
    values.goal = StepGoalHistory::goal(record.date, goalLog, stepGoal, calendar);
    values.isRestDay = restDayKeys.contains(dayKey(record.date, calendar));
    // Only the day number is compared, so `workoutDays` must belong to the record's own month: a
    // record of 14 March matches any list holding 14.
    values.hasWorkout = workoutDays.contains(record.date.toTimeZone(calendar.timeZone).date().day());
    values.progress = StepGoalHistory::goalProgress(record.stepCount, values.goal);
    values.distance = record.distance;
    values.calories = record.calories;
    return values;
}

// Month cards ---------------------------------------------------------------------------------------------------

int HistoryMonthCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(months_.size());
}

// A row out of range and a month without a table yet both give empty tables, so callers need no
// check of their own.
MonthTables HistoryMonthCardModel::tablesAt(int row) const
{
    return row >= 0 && row < months_.size() ? tables_.value(months_.at(row)) : MonthTables{};
}

QVariant HistoryMonthCardModel::data(const QModelIndex& index, int role) const
{
    // The check also refuses an index with a parent, which keeps the at() below within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDate month = months_.at(index.row());
    switch (role) {
    case MonthRole:
        return month;
    case ScrollIdRole:
        return monthScrollId(month);
    case DayProgressesRole:
        return byDay(tables_.value(month).dayProgresses);
    case DayGoalsRole:
        return byDay(tables_.value(month).dayGoals);
    case RestDaysRole:
        return dayList(tables_.value(month).restDays);
    case StepCountsRole:
        return byDay(tables_.value(month).dayStepCounts);
    case WorkoutDaysRole:
        return dayList(tables_.value(month).workoutDays());
    case WorkoutTypesRole:
        return byDay(tables_.value(month).dayWorkoutTypes);
    case WeekRowsRole:
        // Computed from the month and the week start alone, so this role has a value before the
        // month's tables are built.
        return weekRows(month, weekStartsOn_);
    default:
        return {};
    }
}

// These names are what the delegates bind to; a role added to the enum needs an entry here and a
// case in data().
QHash<int, QByteArray> HistoryMonthCardModel::roleNames() const
{
    return {{MonthRole, "month"},
            {ScrollIdRole, "scrollId"},
            {DayProgressesRole, "dayProgresses"},
            {DayGoalsRole, "dayGoals"},
            {RestDaysRole, "restDays"},
            {StepCountsRole, "stepCounts"},
            {WorkoutDaysRole, "workoutDays"},
            {WorkoutTypesRole, "workoutTypes"},
            {WeekRowsRole, "weekRows"}};
}

// With the same months in the same order the cards stay and only their differences are reported,
// through the two narrower setters. With other months everything is swapped inside one reset, so
// no view sees new months with old tables.
void HistoryMonthCardModel::setMonths(const QList<QDate>& months, const QHash<QDate, MonthTables>& tables,
                                      const QString& weekStartsOn)
{
    if (months == months_) {
        QList<QDate> changed;
        // The comparison has to come before updateTables(), which overwrites the old tables. A
        // month missing on one side counts as an empty table.
        for (const QDate& month : months)
            if (tables_.value(month) != tables.value(month))
                changed.append(month);
        updateTables(tables, changed);
        setWeekStartsOn(weekStartsOn);
        return;
    }
    beginResetModel();
    months_ = months;
    tables_ = tables;
    weekStartsOn_ = weekStartsOn;
    endResetModel();
}

// Takes over the whole hash but trusts `changedMonths` for what to report: a table that changed
// without its month in that list would stay stale on screen.
void HistoryMonthCardModel::updateTables(const QHash<QDate, MonthTables>& tables, const QList<QDate>& changedMonths)
{
    tables_ = tables;
    static const QList<int> tableRoles{DayProgressesRole, RestDaysRole, StepCountsRole, WorkoutDaysRole,
                                       WorkoutTypesRole};
    // A month of another year has no row here (indexOf gives -1) and is passed over; its table is
    // kept all the same.
    for (const QDate& month : changedMonths) {
        const int row = int(months_.indexOf(month));
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), tableRoles);
    }
}

void HistoryMonthCardModel::setWeekStartsOn(const QString& weekStartsOn)
{
    if (weekStartsOn == weekStartsOn_)
        return;
    weekStartsOn_ = weekStartsOn;
    // The range 0 to size - 1 exists only with at least one card, hence the check for an empty
    // list.
    if (!months_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(months_.size()) - 1), {WeekRowsRole});
}

// Day rows ------------------------------------------------------------------------------------------------------

int HistoryDayRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant HistoryDayRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryDayValues& row = rows_.at(index.row());
    switch (role) {
    case DateRole:
        return row.date;
    case StepCountRole:
        // QML's numbers are doubles; whole counts stay exact up to 2^53.
        return double(row.stepCount);
    case GoalRole:
        return double(row.goal);
    case IsRestDayRole:
        return row.isRestDay;
    case HasWorkoutRole:
        return row.hasWorkout;
    case ProgressRole:
        return row.progress;
    case DistanceRole:
        return row.distance;
    case CaloriesRole:
        return row.calories;
    case RecordIdRole:
        return ids_.at(index.row()).toString(QUuid::WithoutBraces);
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryDayRowModel::roleNames() const
{
    return {{DateRole, "date"},           {StepCountRole, "stepCount"},   {GoalRole, "goal"},
            {IsRestDayRole, "isRestDay"}, {HasWorkoutRole, "hasWorkout"}, {ProgressRole, "progress"},
            {DistanceRole, "distance"},   {CaloriesRole, "calories"},     {RecordIdRole, "recordId"}};
}

// The two lists run in parallel, one id per row. Another id, order or length means a reset; data()
// reads both lists by the same row, so they are replaced together.
void HistoryDayRowModel::setRows(const QList<QUuid>& ids, const QList<HistoryDayValues>& rows)
{
    Q_ASSERT(ids.size() == rows.size());
    if (ids != ids_) {
        beginResetModel();
        ids_ = ids;
        rows_ = rows;
        endResetModel();
        return;
    }
    // Equal ids mean equal lengths, so the old and new rows can be compared position by position.
    // Each row is stored before its signal, since views read data() in answer to it.
    for (int row = 0; row < rows.size(); ++row) {
        if (rows_.at(row) == rows.at(row))
            continue;
        rows_[row] = rows.at(row);
        Q_EMIT dataChanged(index(row), index(row));
    }
}

} // namespace vexlo::history
