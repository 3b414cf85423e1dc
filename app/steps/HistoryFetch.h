#pragma once

#include "app/foundation/DayCalendar.h"
#include "app/steps/StepDailyRecord.h"

#include <QHash>

#include <functional>

namespace vexlo {

namespace health {
class HealthStore;
} // namespace health

/// The day sums that a fetch of missing days read, by calendar day: only days with at least one step, some
/// distance, some energy or at least one flight.
struct FetchedDays
{
    QHash<QDate, qint64> steps;
    QHash<QDate, double> distance; ///< kilometres
    QHash<QDate, double> energy;   ///< active kilocalories
    QHash<QDate, qint64> flights;
    /// The step collection answered (it may still have held no day).
    bool stepsAnswered = false;
};

/// Reading days the stored list lacks, or holds with other steps, from the health store.
namespace HistoryFetch {

/// The four day collections over [startDay, endDay), called back on the GUI thread once all have answered.
void fetchDays(health::HealthStore& health, const QDateTime& startDay, const QDateTime& endDay,
               std::function<void(FetchedDays)> completion);

struct Merged
{
    /// The stored days with the changed ones in place, newest first.
    QList<StepDailyRecord> records;
    /// The days that were new or changed, oldest first.
    QList<QDate> changedDays;
};

/// Merges fetched days into the stored ones. A day is taken when it is not stored, or, before `today`, when
/// its steps differ (today is left to the day load). A taken day replaces every stored record of its day: the
/// one with the most steps keeps its id, date and hours, and its line while `StepMessages::keepsDailyKey` holds
/// against `dailyGoal`; a new day starts at midnight. `keyFor` picks a line for a number of steps.
Merged merge(const QList<StepDailyRecord>& stored, const FetchedDays& fetched, QDate today, qint64 dailyGoal,
             const std::function<EncouragingMessageKey(qint64)>& keyFor, const DayCalendar& calendar);

/// The progress values reported while `changed` days are merged out of a fetch of `dayCount` days: 0 first,
/// then after every tenth day and the last, in proportion; none when no day changed.
QList<int> progressPoints(qsizetype changed, int dayCount);

} // namespace HistoryFetch
} // namespace vexlo
