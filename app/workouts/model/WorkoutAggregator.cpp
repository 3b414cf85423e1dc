/*
 * Adds up workout rows into the totals of one period and compares two such summaries. summarize
 * takes in every row it is given: start and end are only copied to the result, so the caller must
 * pick the rows that belong to the period. compare works on two finished summaries and keeps
 * copies of both beside the differences.
 */
#include "app/workouts/model/WorkoutAggregator.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vexlo::WorkoutAggregator {

namespace {

// The percentage is absent unless the baseline is above 0, as there is nothing to divide by: 12
// against 8 gives 4 and 50 %, 12 against 0 gives 12 and no percentage.
Delta delta(double primary, double baseline)
{
    Delta result{primary - baseline, std::nullopt};
    if (baseline > 0)
        result.percent = (primary - baseline) / baseline * 100.0;
    return result;
}

} // namespace

PeriodSummary summarize(const QList<WorkoutSummaryRow>& rows, const QDateTime& start, const QDateTime& end,
                        const CalendarSettings& calendar)
{
    PeriodSummary summary;
    summary.start = start;
    summary.end = end;
    QSet<QDate> days;
    QHash<QString, ActivityBreakdown> byType;
    for (const WorkoutSummaryRow& row : rows) {
        // The calendar's time zone decides the day, and the set counts two workouts on one day
        // once.
        days.insert(row.startDate.toTimeZone(calendar.timeZone).date());
        ActivityBreakdown& entry = byType[row.workoutType];
        entry.workoutType = row.workoutType;
        entry.sessionCount += 1;
        entry.duration += row.duration;
        entry.distance += row.distance;
        summary.duration += row.duration;
        summary.distance += row.distance;
        summary.activeEnergy += row.activeEnergy;
        summary.elevationGain += row.elevationGain.value_or(0);
    }
    summary.sessionCount = rows.size();
    summary.activeDays = days.size();

    QList<ActivityBreakdown> breakdown = byType.values();
    const auto normalized = [](const QString& text) { return text.normalized(QString::NormalizationForm_C); };
    // QHash gives its values in no fixed order, so ties need further keys: more sessions first,
    // then the longer total duration, then the name. Three short runs thus come before two long
    // rides.
    std::sort(breakdown.begin(), breakdown.end(), [&](const ActivityBreakdown& a, const ActivityBreakdown& b) {
        if (a.sessionCount != b.sessionCount)
            return a.sessionCount > b.sessionCount;
        // A duration that is not a number sorts as 0, so the order stays total.
        const double da = std::isfinite(a.duration) ? a.duration : 0;
        const double db = std::isfinite(b.duration) ? b.duration : 0;
        if (da != db)
            return da > db;
        // Code point order after canonical composition, not the locale's collation.
        return normalized(a.workoutType).toUcs4() < normalized(b.workoutType).toUcs4();
    });
    // Cut only after sorting, so the leading five types remain. The totals above still include the
    // types dropped here.
    if (breakdown.size() > 5)
        breakdown.resize(5);
    summary.breakdown = breakdown;
    return summary;
}

PeriodComparison compare(const PeriodSummary& primary, const PeriodSummary& baseline)
{
    PeriodComparison comparison;
    comparison.primary = primary;
    comparison.baseline = baseline;
    comparison.sessions = delta(double(primary.sessionCount), double(baseline.sessionCount));
    comparison.duration = delta(primary.duration, baseline.duration);
    comparison.distance = delta(primary.distance, baseline.distance);
    comparison.activeEnergy = delta(primary.activeEnergy, baseline.activeEnergy);
    return comparison;
}

} // namespace vexlo::WorkoutAggregator
