/*
 * Connects the step store's signals to the notification manager, so the store decides when and the
 * manager acts.
 */
#include "app/notifications/compose/NotificationsCompose.h"

#include "app/notifications/NotificationManager.h"
#include "app/steps/DataStore.h"

namespace vexlo {

// Meant to run once per pair: a second call would connect everything again and deliver each signal
// twice.
void composeGoalNotifications(DataStore& store, NotificationManager& manager)
{
    // The manager is also the context object, so the connection ends before the captured reference
    // dangles.
    QObject::connect(&store, &DataStore::goalReached, &manager, [&manager](qint64 steps, qint64 goal, bool active) {
        manager.scheduleGoalAchievedNotification(steps, goal, active);
    });
    QObject::connect(&store, &DataStore::halfwayReached, &manager,
                     [&manager](qint64 steps, bool active) { manager.scheduleMilestoneNotification(steps, active); });
    QObject::connect(&store, &DataStore::goalNotificationsReset, &manager,
                     &NotificationManager::resetGoalNotifications);
    QObject::connect(&store, &DataStore::todayStepsLoaded, &manager,
                     &NotificationManager::cancelDailyRemindersIfGoalReached);
}

} // namespace vexlo
