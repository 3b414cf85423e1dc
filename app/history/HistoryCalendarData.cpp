/*
 * Turns flat lists of step records and workouts into month lists, day rows and per-day tables.
 * Moments are first turned into calendar days in the time zone of the given settings, and months
 * are represented by their first day, which makes them comparable as plain dates. The table
 * functions each walk the records in the order given and let a later record of a day overwrite an
 * earlier one, so progress, goal and step count of a day come from the same record.
 */
#include "app/history/HistoryCalendarData.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/settings/StepGoalHistory.h"

#include <algorithm>
#include <tuple>

namespace vexlo::history {
namespace {

// The zone decides the day: 31 March 2025 23:30 UTC is already 1 April in Berlin, and so counts
// for April there.
QDate dayOf(const QDateTime& moment, const CalendarSettings& calendar)
{
    return moment.toTimeZone(calendar.timeZone).date();
}

// Year and month are compared, so `month` may be any day of the month. An invalid `month` matches
// no day.
bool inMonth(QDate day, QDate month)
{
    return day.isValid() && day.year() == month.year() && day.month() == month.month();
}

} // namespace

QDate monthStart(QDate day)
{
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

std::pair<QDateTime, QDateTime> monthRange(QDate month, const CalendarSettings& calendar)
{
    const QDate first = monthStart(month);
    if (!first.isValid())
        return {};
    // Stepping by a calendar month carries over the year, so December ends where 1 January begins.
    // `startOfDay` gives the day's first instant, which is not 00:00 in zones where a clock change
    // skips midnight.
    return {first.startOfDay(calendar.timeZone), first.addMonths(1).startOfDay(calendar.timeZone)};
}

QList<QDate> availableMonths(const QList<StepDailyRecord>& records, const QDateTime& now,
                             const CalendarSettings& calendar)
{
    // Taking the end of the day rather than `now` itself lets in a record stamped later today,
    // while tomorrow's stays out.
    const QDateTime limit = DayCalendar(calendar.timeZone).endOfDay(now);
    QSet<QDate> months;
    MonthOfMoment monthOf(calendar);
    for (const StepDailyRecord& record : records) {
        if (!record.date.isValid() || record.date > limit)
            continue;
        const QDate month = monthOf(record.date);
        if (month.isValid())
            months.insert(month);
    }
    // Added even without a record, so the current month can be shown on an empty store; the set
    // absorbs it when records have already put it in.
    months.insert(monthStart(dayOf(now, calendar)));
    QList<QDate> sorted(months.begin(), months.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QList<YearGroup> yearGroups(const QList<QDate>& months)
{
    QList<QDate> newestFirst = months;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    QList<YearGroup> groups;
    for (const QDate& month : newestFirst) {
        // Looking at the last group alone is enough because the months are sorted. February 2025,
        // December 2024 and January 2025 become 2025 with February and January, then 2024 with
        // December.
        if (groups.isEmpty() || groups.last().year != month.year())
            groups.append(YearGroup{month.year(), {}});
        groups.last().months.append(month);
    }
    return groups;
}

QList<int> availableYears(const QList<QDate>& months)
{
    QList<int> years;
    for (const QDate& month : months)
        if (!years.contains(month.year()))
            years.append(month.year());
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

QList<QDate> monthsInYear(const QList<QDate>& months, int year)
{
    QList<QDate> result;
    for (const QDate& month : months)
        if (month.year() == year)
            result.append(month);
    return result;
}

QList<StepDailyRecord> recordsInMonth(const QList<StepDailyRecord>& records, QDate month, const QDateTime& now,
                                      const CalendarSettings& calendar)
{
    const QDateTime limit = DayCalendar(calendar.timeZone).endOfDay(now);
    QList<StepDailyRecord> result;
    MonthOfMoment monthOf(calendar);
    const QDate first = monthStart(month);
    for (const StepDailyRecord& record : records)
        if (record.date.isValid() && record.date <= limit && first.isValid() && monthOf(record.date) == first)
            result.append(record);
    std::stable_sort(result.begin(), result.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date > b.date; });
    return result;
}

std::optional<StepDailyRecord> recordOnDay(const QList<StepDailyRecord>& records, QDate day,
                                           const CalendarSettings& calendar)
{
    // The validity test keeps a record without a date from matching an invalid `day`.
    for (const StepDailyRecord& record : records)
        if (record.date.isValid() && dayOf(record.date, calendar) == day)
            return record;
    return std::nullopt;
}

QMap<int, qint64> dayGoals(QDate month, const QList<StepDailyRecord>& records, const QList<GoalChangeEntry>& goalLog,
                           qint64 stepGoal, const CalendarSettings& calendar)
{
    QMap<int, qint64> result;
    for (const StepDailyRecord& record : records) {
        const QDate day = dayOf(record.date, calendar);
        // The goal is looked up for the record's own moment, not for the start of its day.
        if (inMonth(day, month))
            result.insert(day.day(), StepGoalHistory::goal(record.date, goalLog, stepGoal, calendar));
    }
    return result;
}

QMap<int, double> dayProgresses(QDate month, const QList<StepDailyRecord>& records,
                                const QList<GoalChangeEntry>& goalLog, qint64 stepGoal,
                                const CalendarSettings& calendar)
{
    QMap<int, double> result;
    for (const StepDailyRecord& record : records) {
        const QDate day = dayOf(record.date, calendar);
        if (!inMonth(day, month))
            continue;
        const qint64 goal = StepGoalHistory::goal(record.date, goalLog, stepGoal, calendar);
        // Capped at 1, so a progress of 1.2 is stored as 1.0; the step count table keeps the full
        // figure.
        result.insert(day.day(), std::min(1.0, StepGoalHistory::goalProgress(record.stepCount, goal)));
    }
    return result;
}

QList<int> restDays(QDate month, const QSet<QString>& restDayKeys)
{
    QList<int> result;
    const QDate first = monthStart(month);
    if (!first.isValid() || restDayKeys.isEmpty())
        return result;
    // Looks up each day's key instead of parsing the set, so keys of other months or in another
    // form are simply not found, and the result comes out ascending.
    for (int day = 1; day <= first.daysInMonth(); ++day)
        if (restDayKeys.contains(dayKey(QDate(first.year(), first.month(), day))))
            result.append(day);
    return result;
}

QMap<int, qint64> dayStepCounts(QDate month, const QList<StepDailyRecord>& records, const CalendarSettings& calendar)
{
    QMap<int, qint64> result;
    for (const StepDailyRecord& record : records) {
        const QDate day = dayOf(record.date, calendar);
        if (inMonth(day, month))
            result.insert(day.day(), record.stepCount);
    }
    return result;
}

QMap<int, QStringList> dayWorkoutTypes(QDate month, const QList<WorkoutData>& workouts,
                                       const CalendarSettings& calendar)
{
    QMap<int, QStringList> result;
    const auto [start, next] = monthRange(month, calendar);
    if (!start.isValid() || !next.isValid())
        return result;
    QList<WorkoutData> inside;
    // Half-open: a workout that starts at the first instant of the next month is that month's, not this one's.
    for (const WorkoutData& workout : workouts)
        if (workout.startDate >= start && workout.startDate < next)
            inside.append(workout);
    // Sorting by start before removing duplicates gives the order of first starts: a run at 7:00,
    // a walk at 12:00 and a run at 18:00 yield run, walk. Equal starts keep the order they came
    // in.
    std::stable_sort(inside.begin(), inside.end(),
                     [](const WorkoutData& a, const WorkoutData& b) { return a.startDate < b.startDate; });
    for (const WorkoutData& workout : inside) {
        // `operator[]` creates the day's entry, and it is reached only for a workout inside the
        // month, so the keys are exactly the days with workouts, as `MonthTables::workoutDays`
        // expects.
        QStringList& types = result[dayOf(workout.startDate, calendar).day()];
        if (!types.contains(workout.workoutType))
            types.append(workout.workoutType);
    }
    return result;
}

int weekRows(QDate month, QStringView weekStartsOn)
{
    const QDate first = monthStart(month);
    if (!first.isValid())
        return 0;
    // The offset is the number of blanks before day 1. February 2027 begins on a Monday: with
    // Monday weeks it has 0 + 28 = 28 cells and 4 rows, with Sunday weeks 1 + 28 = 29 cells and 5
    // rows. The most possible is 6 + 31 = 37, which 6 rows hold.
    const int offset = int(DayCalendar::weekStartDay(first, weekStartsOn).daysTo(first));
    const int cells = offset + first.daysInMonth();
    return cells <= 28 ? 4 : cells <= 35 ? 5 : 6;
}

} // namespace vexlo::history
