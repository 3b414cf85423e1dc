#pragma once

// The daily goal in force on each day and the days marked as rest days. A goal change applies
// from its own day on; days before the first change count against the current goal.

#include "app/settings/GoalChangeEntry.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>

namespace vexlo::StepGoalHistory {

/// The goal used when no valid goal is known.
inline constexpr qint64 defaultStepGoal = 10000;

/// The goal in force on the date's day: the entry with the greatest day key not after the day's key
/// (the earliest in the log on equal keys), else `currentGoal`. A goal below 1 is no goal: such an
/// entry falls back to `currentGoal`, and such a current goal to the default goal, so the result is
/// always at least 1 and safe to divide by.
qint64 goal(const QDateTime& date, const QList<GoalChangeEntry>& log, qint64 currentGoal,
            const CalendarSettings& calendar = Calendar::current());
/// ... with the `stepGoal` setting as the current goal.
qint64 goal(const QDateTime& date, const QList<GoalChangeEntry>& log);

/// The sum of the goals in force on the dates (saturating rather than overflowing).
qint64 totalGoal(const QList<QDateTime>& dates, const QList<GoalChangeEntry>& log);
/// ... with `currentGoal` for days before the log and the days taken in `calendar`.
qint64 totalGoal(const QList<QDateTime>& dates, const QList<GoalChangeEntry>& log, qint64 currentGoal,
                 const CalendarSettings& calendar);

/// Records `newGoal` for today in `goalChangeLog`: replaces the goal of today's entry in place, or
/// appends one. A goal the goal picker does not offer (`Settings::isStepGoal`) is refused (false) and
/// nothing is recorded.
bool recordGoalChange(qint64 newGoal);

/// Whether the date's day is in `restDays`.
bool isRestDay(const QDateTime& date);
/// Adds the date's day to `restDays`, or removes it when it is there. Stored elements that do not
/// read back are kept; a stored value that is no list is left alone.
void toggleRestDay(const QDateTime& date);

/// Share of the goal reached: steps ÷ goal, never negative. A goal below 1 counts as the default
/// goal, so a bad goal never divides by zero or marks a day as reached.
double goalProgress(qint64 steps, qint64 goal);
/// A day counts as reached when its progress is 1 or more.
bool isGoalReached(qint64 steps, qint64 goal);

} // namespace vexlo::StepGoalHistory
