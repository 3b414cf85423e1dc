#pragma once
// The goal history as a staircase: one point a recorded goal change from 2025 on, carried on to today, with the
// axis marks the chart shows.
#include "app/settings/GoalChangeEntry.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vexlo::preferences {

struct GoalStaircasePoint
{
    /// The day key; the point's identity.
    QString date;
    qint64 goal = 0;
    /// Where the point sits on the time axis: its day's start, or the present moment for the carried point.
    QDateTime displayDate;

    bool operator==(const GoalStaircasePoint&) const = default;
};

/// The log sorted by day key (stable), entries before "2025-01-01" or whose key is no day left out, and, when the
/// last entry of the sorted log is not today's, today's point at `now` with that entry's goal.
QList<GoalStaircasePoint> goalStaircasePoints(const QList<GoalChangeEntry>& log, const QDateTime& now,
                                              const CalendarSettings& calendar = Calendar::current());

/// Which points get a date on the time axis: all of up to five, else the first, the quarter marks and the last.
QList<int> goalStaircaseTickIndices(int count);

/// "999", "1K", "12.5K".
QString goalAxisLabel(qint64 goal);
/// Abbreviated month and day, with a two-digit year when the date is not in `now`'s year: "Mar 4", "Dec 30, 24".
QString goalDateLabel(const QDateTime& date, const QDateTime& now,
                      const CalendarSettings& calendar = Calendar::current());

} // namespace vexlo::preferences
