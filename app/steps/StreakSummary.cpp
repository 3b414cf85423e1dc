/*
 * Gathers the figures of the streak screen from one list of records, one moment and one set of
 * rules. Loading first takes both streaks from StepStreak, then today's steps, and last builds the
 * 30 heat map days, which need the current streak's start to mark its days. The two totals are
 * derived afterwards from the loaded fields.
 */
#include "app/steps/StreakSummary.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"

#include <QHash>

namespace vexlo {

qint64 StreakSummary::totalSteps() const
{
    // Two days of 5000 and 5001 steps average 5000.5, which is cut to 5000 and gives 10000, so the
    // result can fall slightly short of the real sum.
    return saturatingMultiply(saturatingFromDouble(current.averageSteps), current.length);
}

qint64 StreakSummary::maxSteps() const
{
    if (last30Days.isEmpty())
        return 1;
    qint64 most = last30Days.first().steps;
    for (const HeatmapDayRecord& day : last30Days)
        most = std::max(most, day.steps);
    return most;
}

StreakSummary StreakSummary::load(const QList<StepDailyRecord>& records, const QDateTime& now)
{
    return load(records, now, StepStreak::Rules::fromSettings());
}

StreakSummary StreakSummary::load(const QList<StepDailyRecord>& records, const QDateTime& now,
                                  const StepStreak::Rules& rules)
{
    const DayCalendar calendar = DayCalendar::current();
    StreakSummary summary;
    summary.current = StepStreak::currentStreak(records, now, rules);
    summary.best = StepStreak::longestStreak(records, rules);
    summary.dailyGoal = rules.currentGoal;

    const QDate today = calendar.dayOf(now);
    for (const StepDailyRecord& record : records) {
        if (calendar.dayOf(record.date) == today) {
            summary.todaySteps = record.stepCount;
            break;
        }
    }
    summary.goalCompleted = summary.todaySteps >= summary.dailyGoal;

    // Of two records on one day the later in the list wins here, unlike today's figure above.
    QHash<QString, const StepDailyRecord*> byKey;
    // The map points into the caller's list instead of copying records, so it must not outlive
    // this call.
    for (const StepDailyRecord& record : records)
        byKey.insert(dayKey(calendar.dayOf(record.date)), &record);

    QSet<QString> streakKeys;
    if (summary.current.start) {
        // Covers the whole span from the streak's start to today, rest days and an unfinished
        // today included. That is why a heat map entry must also have reached its goal to be
        // marked as in the streak.
        for (QDate day = calendar.dayOf(*summary.current.start); day.isValid() && day <= today; day = day.addDays(1))
            streakKeys.insert(dayKey(day));
    }

    // Counts down from 29 to 0, which gives 30 days with the oldest first. If now is invalid, each
    // day is skipped and the list stays empty.
    for (int offset = 29; offset >= 0; --offset) {
        const QDate day = today.addDays(-offset);
        if (!day.isValid())
            continue;
        const QString key = dayKey(day);
        const StepDailyRecord* record = byKey.value(key);
        HeatmapDayRecord entry;
        // The id is new on each load, so it cannot be used to match a day between two summaries.
        entry.id = QUuid::createUuid();
        entry.date = calendar.startOfDay(day);
        entry.steps = record ? record->stepCount : 0;
        // A day without a record never counts as reached. Otherwise the goal in force on that day
        // decides, not today's goal.
        entry.goalReached =
            record && record->stepCount >= StepSettings::goalInForce(dayKey(calendar.dayOf(record->date)),
                                                                     rules.goalChangeLog, rules.currentGoal);
        entry.isInStreak = entry.goalReached && streakKeys.contains(key);
        entry.isToday = day == today;
        entry.isRestDay = rules.restDays.contains(key);
        summary.last30Days.append(entry);
    }
    return summary;
}

} // namespace vexlo
