#pragma once

#include "app/steps/StepStreak.h"

#include <QUuid>

namespace vexlo {

/// One day of the streak screen's 30-day heat map.
struct HeatmapDayRecord
{
    QUuid id;
    QDateTime date; // start of the calendar day
    qint64 steps = 0;
    bool isInStreak = false;
    bool goalReached = false;
    bool isToday = false;
    bool isRestDay = false;
};

/// Everything the streak screen shows, computed in one pass from the stored days.
struct StreakSummary
{
    StepStreak::Current current;
    StepStreak::Longest best;
    qint64 todaySteps = 0;
    qint64 dailyGoal = 0;
    bool goalCompleted = false;
    QList<HeatmapDayRecord> last30Days; // oldest first, today last

    /// The current streak's average, truncated, times its length.
    qint64 totalSteps() const;
    /// The greatest day of the heat map; 1 while it is empty.
    qint64 maxSteps() const;

    static StreakSummary load(const QList<StepDailyRecord>& records, const QDateTime& now);
    static StreakSummary load(const QList<StepDailyRecord>& records, const QDateTime& now,
                              const StepStreak::Rules& rules);
};

} // namespace vexlo
