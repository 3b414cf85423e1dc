/*
 * Finds the current and the longest run of days whose steps reached the goal of that day. Records
 * are first reduced to calendar days and checked against the rules; the current streak then walks
 * backwards from today, while the longest one scans the sorted goal days forwards. The overloads
 * without rules read the settings and hand them on, so one computation works with a single set of
 * goals and rest days. The background variant reads the rules before it starts the worker and
 * sends the count back through the main thread.
 */
#include "app/steps/StepStreak.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"
#include "platform/core/MainThread.h"

#include <QHash>
#include <QThreadPool>

#include <algorithm>

namespace vexlo::StepStreak {
namespace {

// Uses the goal that applied on the record's own day, so raising the goal today does not break a
// run from earlier days.
bool reachesGoal(const StepDailyRecord& record, const DayCalendar& calendar, const Rules& rules)
{
    const QString key = dayKey(calendar.dayOf(record.date));
    return record.stepCount >= StepSettings::goalInForce(key, rules.goalChangeLog, rules.currentGoal);
}

// One record per day: the one with more steps, on a tie the later date.
void keepBetter(QHash<QDate, StepDailyRecord>& map, QDate day, const StepDailyRecord& record)
{
    auto it = map.find(day);
    if (it == map.end()) {
        map.insert(day, record);
        return;
    }
    if (record.stepCount > it->stepCount || (record.stepCount == it->stepCount && record.date > it->date))
        *it = record;
}

} // namespace

Rules Rules::fromSettings()
{
    // The values are matched by position, so their order must follow the field order of Rules.
    return Rules{StepSettings::goalChangeLog(), StepSettings::restDays(), StepSettings::stepGoal()};
}

Current currentStreak(const QList<StepDailyRecord>& records, const QDateTime& asOf)
{
    return currentStreak(records, asOf, Rules::fromSettings());
}

Current currentStreak(const QList<StepDailyRecord>& records, const QDateTime& asOf, const Rules& rules)
{
    const DayCalendar calendar = DayCalendar::current();
    QHash<QDate, StepDailyRecord> dayMap;
    for (const StepDailyRecord& record : records) {
        // Records after asOf are ignored, even later ones on the same day. Filtering by goal
        // before keepBetter loses nothing, because records of one day share a goal and the one
        // with more steps passes whenever the other does.
        if (record.date <= asOf && reachesGoal(record, calendar, rules))
            keepBetter(dayMap, calendar.dayOf(record.date), record);
    }

    const QDate today = calendar.dayOf(asOf);
    QDate day = today;
    // A today without a reached goal must not end the streak, as the day is still running. The
    // walk then starts yesterday, where a missing goal does end it.
    if (rules.restDays.contains(dayKey(today)) || !dayMap.contains(today))
        day = today.addDays(-1);

    Current result;
    qint64 sum = 0;
    QDate earliest;
    // Suppose Monday, Tuesday and Thursday reached the goal, Wednesday is a rest day and today is
    // Friday without it. The walk counts Thursday, steps over Wednesday, counts Tuesday and Monday
    // and stops at a missed Sunday: length 3, start Monday.
    while (day.isValid()) {
        if (rules.restDays.contains(dayKey(day))) {
            day = day.addDays(-1);
            continue;
        }
        const auto it = dayMap.constFind(day);
        if (it == dayMap.constEnd())
            break;
        ++result.length;
        sum = saturatingAdd(sum, it->stepCount);
        // Set for counted days only, so rest days before the first goal day do not move the start
        // back.
        earliest = day;
        day = day.addDays(-1);
    }
    // Without a counted day there is nothing to divide by and no valid first day, so the average
    // stays 0 and the start unset.
    if (result.length > 0) {
        result.start = calendar.startOfDay(earliest);
        result.averageSteps = static_cast<double>(sum) / result.length;
    }
    return result;
}

Longest longestStreak(const QList<StepDailyRecord>& records)
{
    return longestStreak(records, Rules::fromSettings());
}

Longest longestStreak(const QList<StepDailyRecord>& records, const Rules& rules)
{
    Longest best;
    if (records.isEmpty())
        return best;
    const DayCalendar calendar = DayCalendar::current();

    QHash<QDate, StepDailyRecord> dayMap;
    QList<QDate> goalDays;
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        // Holds records below the goal too, unlike the map in currentStreak; which days form a run
        // is decided by goalDays alone.
        keepBetter(dayMap, day, record);
        if (reachesGoal(record, calendar, rules))
            goalDays.append(day);
    }
    std::sort(goalDays.begin(), goalDays.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first. Two records
    // of one day would otherwise lengthen the run twice.
    goalDays.erase(std::unique(goalDays.begin(), goalDays.end()), goalDays.end());

    QDate runStart;
    int runLength = 0;
    QDate previous;
    QDate bestStart;
    QDate bestEnd;
    for (const QDate& day : goalDays) {
        if (!previous.isValid()) {
            runStart = day;
            runLength = 1;
        } else {
            bool broken = false;
            // Looks at the days strictly between two goal days; for adjacent days the loop does
            // not run and the run goes on. With goal days 1, 2 and 4, a rest day on the 3rd gives
            // a run of 3, otherwise a new run starts on the 4th.
            for (QDate between = previous.addDays(1); between < day; between = between.addDays(1)) {
                if (!rules.restDays.contains(dayKey(between))) {
                    broken = true;
                    break;
                }
            }
            if (broken) {
                runStart = day;
                runLength = 1;
            } else {
                ++runLength;
            }
        }
        // The strict comparison keeps the earlier of two equally long runs.
        if (runLength > best.length) {
            best.length = runLength;
            bestStart = runStart;
            bestEnd = day;
        }
        previous = day;
    }
    if (best.length < 1)
        return {};

    qint64 sum = 0;
    int counted = 0;
    for (QDate day = bestStart; day <= bestEnd; day = day.addDays(1)) {
        if (rules.restDays.contains(dayKey(day)))
            continue;
        const auto it = dayMap.constFind(day);
        sum = saturatingAdd(sum, it == dayMap.constEnd() ? 0 : it->stepCount);
        ++counted;
    }
    // The count is zero when the whole range consists of rest days, so the division is guarded.
    best.averageSteps = counted > 0 ? static_cast<double>(sum) / counted : 0;
    best.start = calendar.startOfDay(bestStart);
    best.end = calendar.startOfDay(bestEnd);
    return best;
}

int currentStreakCount(const QList<StepDailyRecord>& records, const QDateTime& asOf)
{
    // Returns before the settings are read, since no record means no streak.
    if (records.isEmpty())
        return 0;
    return currentStreakCount(records, asOf, Rules::fromSettings());
}

// Follows the same start and skip rules as currentStreak but keeps only day keys, without steps or
// averages. A change to the walk in one belongs in the other as well, or the two lengths drift
// apart.
int currentStreakCount(const QList<StepDailyRecord>& records, const QDateTime& asOf, const Rules& rules)
{
    if (records.isEmpty())
        return 0;
    const DayCalendar calendar = DayCalendar::current();
    QSet<QString> goalDays;
    for (const StepDailyRecord& record : records) {
        if (record.date <= asOf && reachesGoal(record, calendar, rules))
            goalDays.insert(dayKey(calendar.dayOf(record.date)));
    }
    const QDate today = calendar.dayOf(asOf);
    QDate day = today;
    const QString todayKey = dayKey(today);
    if (rules.restDays.contains(todayKey) || !goalDays.contains(todayKey))
        day = today.addDays(-1);

    int count = 0;
    while (day.isValid()) {
        const QString key = dayKey(day);
        if (rules.restDays.contains(key)) {
            day = day.addDays(-1);
            continue;
        }
        if (!goalDays.contains(key))
            break;
        ++count;
        day = day.addDays(-1);
    }
    return count;
}

void computeCurrentStreakInBackground(QList<StepDailyRecord> records, QDateTime asOf,
                                      std::function<void(int)> completion)
{
    Rules rules = Rules::fromSettings();
    // The worker takes the calendar of the moment too, so a pinned test calendar holds for it.
    QThreadPool::globalInstance()->start([records = std::move(records), asOf = std::move(asOf),
                                          rules = std::move(rules), completion = std::move(completion)]() mutable {
        // Calls the overload that takes the rules, so the worker does not read the settings
        // itself.
        const int count = currentStreakCount(records, asOf, rules);
        // The callback moves on into the second closure, which is why the outer lambda is mutable.
        // An empty callback is allowed and skipped.
        MainThread::dispatch([completion = std::move(completion), count] {
            if (completion)
                completion(count);
        });
    });
}

} // namespace vexlo::StepStreak
