/*
 * Turns step records into averages and into the day lists of a week or month. The averages drop
 * the running period first and then divide whole numbers, so an unfinished day, week or month
 * cannot pull them down. The week and month queries work out the first and last day, look up a
 * cached list under a key made from the first day or the month, and merge it with the stored
 * records; a running week is then padded to seven days. Apart from the window filter, records are
 * matched by calendar day and not by timestamp, so the calendar and week start passed in decide
 * where each record lands.
 */
#include "app/steps/StepQueries.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"

#include <QMap>

#include <algorithm>

namespace vexlo::StepQueries {
namespace {

// Shared last step of the weekly and monthly averages: one total per week or month goes in, and
// groups without walked days are absent instead of zero, so they do not lower the result. The
// division truncates: totals of 7000 and 8001 give 15001 / 2 = 7500.
template <typename Key> std::optional<qint64> averageOfGroups(const QHash<Key, qint64>& totals)
{
    if (totals.size() < 2)
        return std::nullopt;
    qint64 sum = 0;
    for (qint64 total : totals)
        sum = saturatingAdd(sum, total);
    return sum / totals.size();
}

void sortAscending(QList<StepDailyRecord>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date < b.date; });
}

/// The records of the days `first` to `last` in the cached list and in the stored records, the stored record winning
/// for a day both hold. The cache is rebuilt a while after the records change, so while a fetch fills the records
/// it can hold fewer days than they do; taken alone it would show fewer days than the period's total counts.
QList<StepDailyRecord> periodRecords(const QList<StepDailyRecord>& records, const QList<StepDailyRecord>* cached,
                                     QDate first, QDate last, const DayCalendar& calendar)
{
    // Keyed by day, so a later insert replaces an earlier one. The cached list therefore has to go
    // in before the stored records, or stale cached days would win.
    QMap<QDate, StepDailyRecord> byDay;
    if (cached) {
        // The cached list is taken whole; the range check below applies to the stored records. The
        // caller must pass the list that belongs to the span from first to last.
        for (const StepDailyRecord& record : *cached)
            byDay.insert(calendar.dayOf(record.date), record);
    }
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        if (day >= first && day <= last)
            byDay.insert(day, record);
    }
    QList<StepDailyRecord> period = byDay.values();
    sortAscending(period);
    return period;
}

StepDailyRecord placeholder(const QDateTime& day)
{
    return StepDailyRecord::make(day);
}

} // namespace

std::optional<QDateTime> windowStart(AverageBaselineWindow window, const QDateTime& now, const DayCalendar& calendar)
{
    // There is no default label, so a compiler can warn when a new window is added without a case.
    // A value outside the cases falls through to the last return and counts as unlimited.
    switch (window) {
    case AverageBaselineWindow::thirtyDays:
        return calendar.addDays(now, -30);
    case AverageBaselineWindow::threeMonths:
        return calendar.addMonths(now, -3);
    case AverageBaselineWindow::oneYear:
        return calendar.addYears(now, -1);
    case AverageBaselineWindow::allTime:
        return std::nullopt;
    }
    return std::nullopt;
}

QList<StepDailyRecord> records(const QList<StepDailyRecord>& all, AverageBaselineWindow window, const QDateTime& now,
                               const DayCalendar& calendar)
{
    const auto start = windowStart(window, now, calendar);
    if (!start)
        return all;
    QList<StepDailyRecord> kept;
    for (const StepDailyRecord& record : all) {
        // Compares full timestamps, so the bound is the exact moment windowStart returned, with a
        // record at that moment kept.
        if (record.date >= *start)
            kept.append(record);
    }
    return kept;
}

std::optional<qint64> averageDailySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                        const DayCalendar& calendar)
{
    const QDate today = calendar.dayOf(now);
    qint64 sum = 0;
    qint64 count = 0;
    for (const StepDailyRecord& record : records) {
        // Days without steps are left out of both the sum and the count. With today at 500 and
        // earlier days of 4000, 0 and 6001, the sum is 10001 over 2 days and the result 5000. The
        // count goes up per record, so the list should hold one record per day.
        if (record.stepCount >= 1 && calendar.dayOf(record.date) != today) {
            sum = saturatingAdd(sum, record.stepCount);
            ++count;
        }
    }
    if (count < 2)
        return std::nullopt;
    return sum / count;
}

std::optional<qint64> averageWeeklySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                         const QString& weekStartsOn, const DayCalendar& calendar)
{
    const QDate currentWeek = DayCalendar::weekStartDay(calendar.dayOf(now), weekStartsOn);
    QHash<QDate, qint64> totals;
    for (const StepDailyRecord& record : records) {
        if (record.stepCount < 1)
            continue;
        // The first day of its week stands for the whole week, so records of one week share a hash
        // key even when the week spans two months or years.
        const QDate week = DayCalendar::weekStartDay(calendar.dayOf(record.date), weekStartsOn);
        // value() gives 0 for a week not seen yet, so the first record starts its total. The
        // running week never enters the hash and cannot help reach the minimum of two.
        if (week != currentWeek)
            totals[week] = saturatingAdd(totals.value(week), record.stepCount);
    }
    return averageOfGroups(totals);
}

std::optional<qint64> averageMonthlySteps(const QList<StepDailyRecord>& records, const QDateTime& now,
                                          const DayCalendar& calendar)
{
    const QDate today = calendar.dayOf(now);
    // Numbers months across years without overlap: December 2023 is 2023 * 12 + 12 = 24288 and
    // January 2024 is 24289. The month alone would mix the same month of different years.
    const int currentMonth = today.year() * 12 + today.month();
    QHash<int, qint64> totals;
    for (const StepDailyRecord& record : records) {
        if (record.stepCount < 1)
            continue;
        const QDate day = calendar.dayOf(record.date);
        const int month = day.year() * 12 + day.month();
        if (month != currentMonth)
            totals[month] = saturatingAdd(totals.value(month), record.stepCount);
    }
    return averageOfGroups(totals);
}

QList<HourlyStepData> storedHourlySteps(const QList<StepDailyRecord>& records, const QDateTime& date,
                                        const DayCalendar& calendar)
{
    const QDate day = calendar.dayOf(date);
    for (const StepDailyRecord& record : records) {
        if (calendar.dayOf(record.date) == day)
            return record.hourlySteps;
    }
    return {};
}

// Looks up seven consecutive days from the week's first day, so the result has seven entries even
// for an empty input, days still to come included. Each gap gets a record dated at the start of
// its day, which keeps it in its place when the list is sorted.
QList<StepDailyRecord> completedWeek(const QList<StepDailyRecord>& records, const QDateTime& date,
                                     const QString& weekStartsOn, const DayCalendar& calendar)
{
    const QDate first = DayCalendar::weekStartDay(calendar.dayOf(date), weekStartsOn);
    QList<StepDailyRecord> week;
    week.reserve(7);
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = first.addDays(offset);
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const StepDailyRecord& record) { return calendar.dayOf(record.date) == day; });
        week.append(it != records.end() ? *it : placeholder(calendar.startOfDay(day)));
    }
    sortAscending(week);
    return week;
}

QList<StepDailyRecord> storedWeekRecords(const QList<StepDailyRecord>& records,
                                         const QHash<QString, QList<StepDailyRecord>>& weeklyCache,
                                         const QDateTime& date, const QString& weekStartsOn,
                                         const DayCalendar& calendar)
{
    const QDate first = DayCalendar::weekStartDay(calendar.dayOf(date), weekStartsOn);
    // The key is the first day of the week, so it depends on weekStartsOn: a list cached under
    // another week start is found only if that day happens to be a key as well.
    const auto cached = weeklyCache.constFind(dayKey(first));
    // The pointer refers to the list inside the hash and is used only during this call; a null
    // pointer means the week is not cached and the stored records stand alone.
    return periodRecords(records, cached != weeklyCache.constEnd() ? &*cached : nullptr, first, first.addDays(6),
                         calendar);
}

QList<StepDailyRecord> weekRecords(const QList<StepDailyRecord>& records,
                                   const QHash<QString, QList<StepDailyRecord>>& weeklyCache, const QDateTime& date,
                                   const QDateTime& now, const QString& weekStartsOn, const DayCalendar& calendar)
{
    const QDate first = DayCalendar::weekStartDay(calendar.dayOf(date), weekStartsOn);
    const bool current = first == DayCalendar::weekStartDay(calendar.dayOf(now), weekStartsOn);
    QList<StepDailyRecord> week = storedWeekRecords(records, weeklyCache, date, weekStartsOn, calendar);
    // The merged week is passed on, not the full record list, so placeholders fill just the days
    // that neither the cache nor the stored records hold. A past week keeps its gaps.
    return current ? completedWeek(week, date, weekStartsOn, calendar) : week;
}

QList<StepDailyRecord> monthRecords(const QList<StepDailyRecord>& records,
                                    const QHash<QString, QList<StepDailyRecord>>& monthlyCache, const QDateTime& date,
                                    const DayCalendar& calendar)
{
    const QDate day = calendar.dayOf(date);
    const auto cached = monthlyCache.constFind(monthKey(day));
    const QDate first(day.year(), day.month(), 1);
    // The last day is the first plus the month's length less one: for February 2024 that is 1 +
    // 28, the 29th.
    return periodRecords(records, cached != monthlyCache.constEnd() ? &*cached : nullptr, first,
                         first.addDays(first.daysInMonth() - 1), calendar);
}

} // namespace vexlo::StepQueries
