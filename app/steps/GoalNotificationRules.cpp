/*
 * Compares step counts and the stored mark with the current day and returns a decision, leaving
 * the mark itself for the caller to update.
 */
#include "app/steps/GoalNotificationRules.h"

namespace vexlo::GoalNotificationRules {
namespace {

/// Whether the mark starts a new day, and whether it was sent today after that.
std::pair<bool, bool> readMark(const DayMark& mark, const QDateTime& now, const DayCalendar& calendar)
{
    // With no stored check this is false, yet a lastSent from today still blocks posting.
    const bool newDay = mark.lastCheck && !calendar.isSameDay(*mark.lastCheck, now);
    const bool sentToday = !newDay && mark.lastSent && calendar.isSameDay(*mark.lastSent, now);
    return {newDay, sentToday};
}

} // namespace

Decision goalReached(qint64 steps, qint64 goal, bool isRestDay, const DayMark& mark, const QDateTime& now,
                     const DayCalendar& calendar)
{
    if (isRestDay)
        return {};
    const auto [newDay, sentToday] = readMark(mark, now, calendar);
    return {newDay, !sentToday && steps >= goal};
}

Decision halfway(qint64 steps, qint64 goal, const DayMark& mark, const QDateTime& now, const DayCalendar& calendar)
{
    const auto [newDay, sentToday] = readMark(mark, now, calendar);
    // Integer division: a goal of 7501 gives 3750, so 3750 to 7500 steps qualify; a goal of 0
    // never does.
    return {newDay, !sentToday && steps < goal && steps >= goal / 2};
}

} // namespace vexlo::GoalNotificationRules
