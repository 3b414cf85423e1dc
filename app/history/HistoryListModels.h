#pragma once
// The two lists of the history screen: the month cards of the calendar and the day rows of the list.
#include "app/history/HistoryCalendarData.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

namespace vexlo::history {

/// What one day row and the selected-day card show of a stored day.
struct HistoryDayValues
{
    Q_GADGET
    QML_VALUE_TYPE(historyDayValues)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(double stepCount READ stepCountValue)
    Q_PROPERTY(double goal READ goalValue)
    Q_PROPERTY(bool isRestDay MEMBER isRestDay)
    Q_PROPERTY(bool hasWorkout MEMBER hasWorkout)
    /// Steps against the day's goal; above 1 past the goal.
    Q_PROPERTY(double progress MEMBER progress)
    /// Kilometres and active kilocalories.
    Q_PROPERTY(double distance MEMBER distance)
    Q_PROPERTY(double calories MEMBER calories)

public:
    QDateTime date;
    qint64 stepCount = 0;
    qint64 goal = 0;
    bool isRestDay = false;
    bool hasWorkout = false;
    double progress = 0;
    double distance = 0;
    double calories = 0;

    double stepCountValue() const { return double(stepCount); }
    double goalValue() const { return double(goal); }
    bool operator==(const HistoryDayValues&) const = default;
};

/// The row of `record` under the goal in force on its day, with its rest-day mark and whether a workout started
/// on it (`workoutDays`: the days of its month with workouts).
HistoryDayValues dayValues(const StepDailyRecord& record, const QList<GoalChangeEntry>& goalLog, qint64 stepGoal,
                           const QSet<QString>& restDayKeys, const QList<int>& workoutDays,
                           const CalendarSettings& calendar);

/// One card per month of the year shown, oldest first, with the month's tables as the calendar grid takes them.
class HistoryMonthCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        MonthRole = Qt::UserRole + 1,
        ScrollIdRole,
        DayProgressesRole,
        DayGoalsRole,
        RestDaysRole,
        StepCountsRole,
        WorkoutDaysRole,
        WorkoutTypesRole,
        WeekRowsRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces the months: a reset when they differ, nothing otherwise.
    void setMonths(const QList<QDate>& months, const QHash<QDate, MonthTables>& tables, const QString& weekStartsOn);
    /// New tables: only the rows of the changed months report a change.
    void updateTables(const QHash<QDate, MonthTables>& tables, const QList<QDate>& changedMonths);
    /// A new week start: every card may take another number of rows.
    void setWeekStartsOn(const QString& weekStartsOn);

    const QList<QDate>& months() const { return months_; }
    MonthTables tablesAt(int row) const;

private:
    QList<QDate> months_;
    QHash<QDate, MonthTables> tables_;
    QString weekStartsOn_;
};

/// The day rows of list mode: the stored days of the selected month, newest first.
class HistoryDayRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        StepCountRole,
        GoalRole,
        IsRestDayRole,
        HasWorkoutRole,
        ProgressRole,
        DistanceRole,
        CaloriesRole,
        RecordIdRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces the rows; rows of the same records (by id) in the same order only report their changes.
    void setRows(const QList<QUuid>& ids, const QList<HistoryDayValues>& rows);
    const QList<HistoryDayValues>& rows() const { return rows_; }

private:
    QList<QUuid> ids_;
    QList<HistoryDayValues> rows_;
};

} // namespace vexlo::history
