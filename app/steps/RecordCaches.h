#pragma once

#include "app/steps/StepDailyRecord.h"
#include "app/steps/StepSettings.h"

#include <QHash>
#include <QSet>

namespace vexlo {

class DayCalendar;

/// Step days grouped by month ("%04d-%02d") and by week (the day key of the week's first day), each list oldest
/// first, and the months and weeks whose steps met the sum of the goals in force on their days.
struct RecordCaches
{
    QHash<QString, QList<StepDailyRecord>> monthlyRecords;
    QHash<QString, QList<StepDailyRecord>> weeklyRecords;
    QSet<QString> monthsWithGoalAchieved;
    QSet<QString> weeksWithGoalAchieved;

    bool operator==(const RecordCaches&) const = default;

    /// Pure: everything it reads is passed in, so it runs on any thread.
    static RecordCaches build(const QList<StepDailyRecord>& records, const QList<StepSettings::GoalChange>& goalLog,
                              qint64 currentGoal, const QString& weekStartsOn, const DayCalendar& calendar);
};

} // namespace vexlo
