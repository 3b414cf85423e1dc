/*
 * Turns the optional store pointers into references for the tools, and passes a reminder's
 * identifier on to the details sheet when there is one.
 */
#include "app/coach/tools/CoachToolDependencies.h"

#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/reminders/ReminderStore.h"

namespace vexlo {

health::HealthStore& CoachToolDependencies::healthStoreInUse() const
{
    // The composition root must have set this pointer before a tool asks for it; the assert checks
    // that in debug builds.
    Q_ASSERT(healthStore);
    return *healthStore;
}

WorkoutRepository& CoachToolDependencies::workoutsInUse() const
{
    Q_ASSERT(workouts);
    return *workouts;
}

reminders::ReminderStore& CoachToolDependencies::remindersInUse() const
{
    Q_ASSERT(reminders);
    return *reminders;
}

SheetReminderViewer::SheetReminderViewer(reminders::ReminderDetails& sheet) : sheet_(&sheet) {}

void SheetReminderViewer::showReminder(const QString& identifier)
{
    if (sheet_)
        sheet_->show(identifier);
}

} // namespace vexlo
