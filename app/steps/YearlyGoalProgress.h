#pragma once

#include "app/foundation/DayCalendar.h"
#include "app/steps/StepDailyRecord.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace vexlo {

/// The year's steps so far against the yearly step goal. A plain value: every screen that shows yearly progress
/// builds one from all stored step days, the goal setting, the current instant and the user's calendar.
struct YearlyGoalProgress
{
    qint64 year = 0;
    /// The goal as passed in; the derived fields divide by it held at 1 or more.
    qint64 goal = 0;
    qint64 stepsThisYear = 0;
    /// Share of the goal reached; above 1 once the goal is exceeded.
    double fraction = 0;
    /// Steps a steady pace would have reached by the end of today.
    qint64 onPaceTarget = 0;
    /// Share of the year elapsed, today counted as a whole day.
    double onPaceFraction = 0;
    bool isOnTrack = false;
    /// Days of steady pace ahead (positive) or behind (negative).
    qint64 daysAheadOrBehind = 0;
    qint64 stepsPerDayNeeded = 0;
    qint64 projectedTotal = 0;
    qint64 dailyAverage = 0;
    bool isReached = false;
    /// The date of the step day on which the running total first reached the goal.
    std::optional<QDateTime> reachedDate;

    bool operator==(const YearlyGoalProgress&) const = default;
};

/// The progress in words: "Goal reached" (with its date when known, "Goal reached on Oct 3"), "On track",
/// "On track, 4 days ahead", "Slightly behind pace" or "4 days behind pace".
QString yearlyGoalStatusText(const YearlyGoalProgress& progress);

/// The progress of the calendar year of `now`; records of other years are ignored, the order of `records` does not
/// matter.
YearlyGoalProgress computeYearlyGoalProgress(const QList<StepDailyRecord>& records, qint64 goal, const QDateTime& now,
                                             const DayCalendar& calendar);

} // namespace vexlo
