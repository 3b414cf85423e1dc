#pragma once
// What a coach chat needs of the tools: the coach's five tools over the person's data, the two reminder tools
// bound to the chat's inbox, and the reminder operations the chat's receipts use.

#include "app/coach/tools/ReminderReceiptInbox.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/lm/Tool.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo {

class CoachToolbox
{
public:
    virtual ~CoachToolbox() = default;
    /// getCurrentDateTime, getWorkoutHistory, getHealthData, getPeriodSummary, getFitnessTrend, in this order.
    virtual QList<std::shared_ptr<lm::Tool>> coachTools() const = 0;
    /// "requestReminder": records what the person asked to be reminded of.
    virtual std::shared_ptr<lm::Tool> reminderRequestTool(std::shared_ptr<ReminderReceiptInbox> inbox) const = 0;
    /// "addWorkoutReminder": writes the reminder for the workout the chat is about and stages its receipt.
    virtual std::shared_ptr<lm::Tool> reminderTool(std::shared_ptr<ReminderReceiptInbox> inbox,
                                                   const WorkoutData& workout) const = 0;
    /// Removes a reminder; `done(true)` also when it no longer exists. Answers later on the GUI thread.
    virtual void removeReminder(const QString& identifier, std::function<void(bool removed)> done) const = 0;
    /// Shows the reminder in the reminders sheet.
    virtual void openReminder(const QString& identifier) const = 0;
};

} // namespace vexlo
