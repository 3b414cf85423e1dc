#pragma once
// What the history screen derives from the stored step days and workouts: the months it can show, grouped by
// year, the day rows of a month, and the four tables of a month that its calendar draws (goal progress, rest
// days, step counts and workout types by day of month).
//
// Every function is pure: the calendar, the settings and the present moment are handed in, so that the tables
// can be built off the GUI thread from a snapshot.
#include "app/settings/GoalChangeEntry.h"
#include "app/steps/StepDailyRecord.h"
#include "app/steps/StepMonthIndex.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vexlo::history {

/// One month's tables, keyed by day of month (1 to 31).
struct MonthTables
{
    /// Steps against the goal in force on the day, 0 to 1.
    QMap<int, double> dayProgresses;
    /// The goal in force on each day that has a record: a day's compact figure keeps to its side of it.
    QMap<int, qint64> dayGoals;
    /// The days marked as rest days, ascending.
    QList<int> restDays;
    QMap<int, qint64> dayStepCounts;
    /// The distinct workout types started on the day, in the order of their first start.
    QMap<int, QStringList> dayWorkoutTypes;

    QList<int> workoutDays() const { return dayWorkoutTypes.keys(); }
    bool operator==(const MonthTables&) const = default;
};

/// The months of one year for the menus and the month strip, newest first.
struct YearGroup
{
    int year = 0;
    QList<QDate> months;

    bool operator==(const YearGroup&) const = default;
};

/// The first day of the month that holds `day`.
QDate monthStart(QDate day);
/// The month of `month` as the instants [first instant, first instant of the next month): a moment belongs to
/// the month when it is at or after the first and before the second.
std::pair<QDateTime, QDateTime> monthRange(QDate month, const CalendarSettings& calendar);

using vexlo::MonthOfMoment;

/// Every month holding a record not dated after the end of `now`'s day, and `now`'s own month, oldest first.
QList<QDate> availableMonths(const QList<StepDailyRecord>& records, const QDateTime& now,
                             const CalendarSettings& calendar);
QList<YearGroup> yearGroups(const QList<QDate>& months);
/// The distinct years of the months, newest first.
QList<int> availableYears(const QList<QDate>& months);
/// The months of `year`, in the order given (oldest first).
QList<QDate> monthsInYear(const QList<QDate>& months, int year);

/// The records of `month` not dated after the end of `now`'s day, newest day first (the store's order among
/// records of one moment).
QList<StepDailyRecord> recordsInMonth(const QList<StepDailyRecord>& records, QDate month, const QDateTime& now,
                                      const CalendarSettings& calendar);
/// The first record, in the store's order, on the calendar day of `day`.
std::optional<StepDailyRecord> recordOnDay(const QList<StepDailyRecord>& records, QDate day,
                                           const CalendarSettings& calendar);

/// The goal in force on each day of `month` that has a record.
QMap<int, qint64> dayGoals(QDate month, const QList<StepDailyRecord>& records, const QList<GoalChangeEntry>& goalLog,
                           qint64 stepGoal, const CalendarSettings& calendar);
/// The progress of each day of `month` that has a record; a later record of a day replaces an earlier one.
QMap<int, double> dayProgresses(QDate month, const QList<StepDailyRecord>& records,
                                const QList<GoalChangeEntry>& goalLog, qint64 stepGoal,
                                const CalendarSettings& calendar);
/// The days of `month` whose day key is among `restDayKeys`.
QList<int> restDays(QDate month, const QSet<QString>& restDayKeys);
QMap<int, qint64> dayStepCounts(QDate month, const QList<StepDailyRecord>& records, const CalendarSettings& calendar);
/// The workout types of each day of `month`, from the workouts that start inside it (its half-open range).
QMap<int, QStringList> dayWorkoutTypes(QDate month, const QList<WorkoutData>& workouts,
                                       const CalendarSettings& calendar);

/// The rows of the month's calendar: 4, 5 or 6 full weeks, with the week starting on Sunday when
/// `weekStartsOn` is "Sunday" and on Monday otherwise.
int weekRows(QDate month, QStringView weekStartsOn);

} // namespace vexlo::history
