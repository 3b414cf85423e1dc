#pragma once
// Ten years (or any number) of step days as the store keeps them (a few weeks in a smoke run).
#include "app/steps/StepDailyRecord.h"
#include "bench/support/Bench.h"

#include <QRandomGenerator>
#include <QTimeZone>

namespace vexlo::bench {

inline int benchDayCount()
{
    return smokeRun() ? 30 : 3650;
}

/// `years` back from 30 June 2025; a longer history begins with the same days as a shorter one.
inline QList<StepDailyRecord> yearsOfDays(int years)
{
    QRandomGenerator random(7);
    QList<StepDailyRecord> records;
    const int days = benchDayCount() * years / 10;
    records.reserve(days);
    const QDate today(2025, 6, 30);
    for (int d = 0; d < days; ++d) {
        StepDailyRecord record =
            StepDailyRecord::make(QDateTime(today.addDays(-d), QTime(0, 0), QTimeZone::utc()).addSecs(d % 7 * 3600));
        for (int hour = 0; hour < 24; ++hour)
            record.hourlySteps.append({hour, static_cast<qint64>(random.bounded(hour < 6 ? 50 : 1500))});
        for (const HourlyStepData& hour : record.hourlySteps)
            record.stepCount += hour.steps;
        record.distance = record.stepCount * 0.000762;
        record.calories = record.stepCount * 0.04;
        record.flightsClimbed = random.bounded(20);
        record.messageKey = EncouragingMessages::fromOrdinal(static_cast<int>(random.bounded(100)));
        records.append(record);
    }
    return records;
}

inline QList<StepDailyRecord> tenYearsOfDays()
{
    return yearsOfDays(10);
}

} // namespace vexlo::bench
