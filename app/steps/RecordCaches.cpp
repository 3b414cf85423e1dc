#include "app/steps/RecordCaches.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"

#include <algorithm>

namespace vexlo {
namespace {

void sortByDate(QList<StepDailyRecord>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date < b.date; });
}

qint64 stepSum(const QList<StepDailyRecord>& list)
{
    qint64 sum = 0;
    for (const StepDailyRecord& record : list)
        sum = saturatingAdd(sum, record.stepCount);
    return sum;
}

} // namespace

RecordCaches RecordCaches::build(const QList<StepDailyRecord>& records, const QList<StepSettings::GoalChange>& goalLog,
                                 qint64 currentGoal, const QString& weekStartsOn, const DayCalendar& calendar)
{
    RecordCaches caches;
    // The week of a key starts on the key's day: remember it instead of parsing the key back.
    QHash<QString, QDate> weekFirstDays;
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        caches.monthlyRecords[monthKey(day)].append(record);
        const QDate weekStart = DayCalendar::weekStartDay(day, weekStartsOn);
        const QString weekKey = dayKey(weekStart);
        caches.weeklyRecords[weekKey].append(record);
        weekFirstDays.insert(weekKey, weekStart);
    }

    for (auto it = caches.monthlyRecords.begin(); it != caches.monthlyRecords.end(); ++it) {
        sortByDate(*it);
        const qint64 sum = stepSum(*it);
        if (it->isEmpty() || sum < 1)
            continue;
        // The whole month counts, days still ahead included.
        const QDate first = calendar.dayOf(it->first().date);
        const QDate monthStart(first.year(), first.month(), 1);
        qint64 goalSum = 0;
        for (int d = 0; d < monthStart.daysInMonth(); ++d)
            goalSum =
                saturatingAdd(goalSum, StepSettings::goalInForce(dayKey(monthStart.addDays(d)), goalLog, currentGoal));
        if (sum >= goalSum)
            caches.monthsWithGoalAchieved.insert(it.key());
    }

    for (auto it = caches.weeklyRecords.begin(); it != caches.weeklyRecords.end(); ++it) {
        sortByDate(*it);
        const qint64 sum = stepSum(*it);
        if (it->isEmpty() || sum < 1)
            continue;
        const QDate weekStart = weekFirstDays.value(it.key());
        qint64 goalSum = 0;
        for (int d = 0; d < 7; ++d)
            goalSum =
                saturatingAdd(goalSum, StepSettings::goalInForce(dayKey(weekStart.addDays(d)), goalLog, currentGoal));
        if (sum >= goalSum)
            caches.weeksWithGoalAchieved.insert(it.key());
    }
    return caches;
}

} // namespace vexlo
