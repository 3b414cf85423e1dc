#pragma once
// Totals of a period's workout rows and their comparison with a baseline period, for the coach's period summary.

#include "app/workouts/model/WorkoutRecords.h"
#include "platform/core/Clock.h"

#include <QList>

#include <optional>

namespace vexlo {

namespace WorkoutAggregator {

struct ActivityBreakdown
{
    QString workoutType;
    qint64 sessionCount = 0;
    double duration = 0; ///< seconds
    double distance = 0; ///< metres

    bool operator==(const ActivityBreakdown&) const = default;
};

struct PeriodSummary
{
    QDateTime start;
    QDateTime end;
    qint64 sessionCount = 0;
    qint64 activeDays = 0;
    double duration = 0;
    double distance = 0;
    double activeEnergy = 0;
    double elevationGain = 0;
    QList<ActivityBreakdown> breakdown; ///< the five leading kinds

    bool operator==(const PeriodSummary&) const = default;
};

struct Delta
{
    double absolute = 0;
    std::optional<double> percent; ///< absent when the baseline is not positive

    bool operator==(const Delta&) const = default;
};

struct PeriodComparison
{
    PeriodSummary primary;
    PeriodSummary baseline;
    Delta sessions;
    Delta duration;
    Delta distance;
    Delta activeEnergy;

    bool operator==(const PeriodComparison&) const = default;
};

/// Totals every row (the bounds are only carried); days follow `calendar`'s time zone.
PeriodSummary summarize(const QList<WorkoutSummaryRow>& rows, const QDateTime& start, const QDateTime& end,
                        const CalendarSettings& calendar);
PeriodComparison compare(const PeriodSummary& primary, const PeriodSummary& baseline);

} // namespace WorkoutAggregator

} // namespace vexlo
