#pragma once

#include "app/steps/StepDailyRecord.h"
#include "app/steps/StepSettings.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <optional>

namespace vexlo {

/// Streaks of days on which the goal in force that day was reached; rest days neither count nor break a run.
/// Every function reads "goalChangeLog", "restDays" and "stepGoal" once per call unless given them.
namespace StepStreak {

/// The goal and rest-day settings one computation uses.
struct Rules
{
    QList<StepSettings::GoalChange> goalChangeLog;
    QSet<QString> restDays;
    qint64 currentGoal = 10000;

    static Rules fromSettings();
};

struct Current
{
    int length = 0;
    double averageSteps = 0;
    std::optional<QDateTime> start; // start of the streak's first day
};

struct Longest
{
    int length = 0;
    double averageSteps = 0;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

/// The streak that ends today (or yesterday, while today's goal is not reached yet or today is a rest day).
Current currentStreak(const QList<StepDailyRecord>& records, const QDateTime& asOf);
Current currentStreak(const QList<StepDailyRecord>& records, const QDateTime& asOf, const Rules& rules);

/// The best run ever; of two equal runs the earlier.
Longest longestStreak(const QList<StepDailyRecord>& records);
Longest longestStreak(const QList<StepDailyRecord>& records, const Rules& rules);

/// The length of the current streak only.
int currentStreakCount(const QList<StepDailyRecord>& records, const QDateTime& asOf);
int currentStreakCount(const QList<StepDailyRecord>& records, const QDateTime& asOf, const Rules& rules);

/// Counts on a worker thread and calls `completion` on the GUI thread with the count.
/// The settings are read on the calling thread, so the count sees the settings of the moment of the call.
void computeCurrentStreakInBackground(QList<StepDailyRecord> records, QDateTime asOf,
                                      std::function<void(int)> completion);

} // namespace StepStreak
} // namespace vexlo
