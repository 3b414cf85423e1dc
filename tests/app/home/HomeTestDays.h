#pragma once
// The step days the home tab's view tests show.
#include "app/steps/StepDailyRecord.h"
#include "tests/app/steps/DataTestSupport.h"

#include <QDateTime>
#include <QList>

namespace vexlo::test {

/// Six weeks of days before `today`: every third one short of a 9,000-step goal, the others over it, each with its
/// distance, calories and hours from 7 to 20 (the turn of the year lies in them when today is early in January).
inline QList<StepDailyRecord> sixWeeksOfHomeDays(const QDateTime& today)
{
    QList<StepDailyRecord> records;
    for (int back = 42; back >= 1; --back) {
        StepDailyRecord record = day(today.addDays(-back), back % 3 == 0 ? 5400 + 31 * back : 9400 + 97 * back);
        record.distance = record.stepCount * 0.00075;
        record.calories = record.stepCount * 0.04;
        for (int hour = 7; hour < 21; ++hour)
            record.hourlySteps.append({hour, record.stepCount / 14});
        records.append(record);
    }
    return records;
}

} // namespace vexlo::test
