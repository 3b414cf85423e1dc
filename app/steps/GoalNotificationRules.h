#pragma once

#include "app/foundation/DayCalendar.h"

#include <QDateTime>

#include <optional>

namespace vexlo {

/// When the goal-reached and the halfway notification are due: each at most once a day, the goal not on a rest
/// day, the halfway one only while the goal is still ahead. Plain rules over the stored once-a-day state, so that
/// the data store and the notification side decide alike.
namespace GoalNotificationRules {

/// What is kept of one notification: when it was last checked and when it was last sent.
struct DayMark
{
    std::optional<QDateTime> lastCheck;
    std::optional<QDateTime> lastSent;
};

struct Decision
{
    /// The mark belongs to an earlier day: clear it before anything else.
    bool startNewDay = false;
    /// Post now, and mark today as sent and checked.
    bool post = false;
    bool operator==(const Decision&) const = default;
};

/// The goal-reached notification for today's `steps`. On a rest day nothing happens, not even the new day.
Decision goalReached(qint64 steps, qint64 goal, bool isRestDay, const DayMark& mark, const QDateTime& now,
                     const DayCalendar& calendar);

/// The halfway notification: from half the goal (rounded down) up to just below it.
Decision halfway(qint64 steps, qint64 goal, const DayMark& mark, const QDateTime& now, const DayCalendar& calendar);

} // namespace GoalNotificationRules
} // namespace vexlo
