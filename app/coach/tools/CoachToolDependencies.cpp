#include "app/coach/tools/CoachToolDependencies.h"

#include "app/notifications/ReplyLanguage.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/reminders/ReminderStore.h"

#include <QPointer>

namespace vexlo {

health::HealthStore& CoachToolDependencies::healthStoreInUse() const
{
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

QLocale CoachToolDependencies::replyLocaleInUse() const
{
    return replyLocale ? replyLocale() : ReplyLanguage::appLocale();
}

std::function<void(const QString&)> CoachToolDependencies::showReminderInUse() const
{
    if (showReminder || !reminderSheet)
        return showReminder;
    return [sheet = QPointer<reminders::ReminderDetails>(reminderSheet)](const QString& identifier) {
        if (sheet)
            sheet->show(identifier);
    };
}

} // namespace vexlo
