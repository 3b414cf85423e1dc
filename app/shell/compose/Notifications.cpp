/*
 * Builds the notification managers and ties them to the data store's goal and workout events, and
 * to the watch link.
 */
#include "app/shell/compose/Notifications.h"

#include "app/notifications/compose/NotificationsCompose.h"
#include "app/workouts/store/compose/WorkoutStoreCompose.h"

namespace vexlo::compose {

std::unique_ptr<Notifications> makeNotifications(PlatformServices& platform, Steps& steps, LocationManager& location)
{
    auto notifications = std::make_unique<Notifications>(platform.notificationCenter, steps, location);
    composeGoalNotifications(steps.dataStore, notifications->manager);
    composeWorkoutFollowUp(steps.dataStore, notifications->workoutFollowUp);
    // The signal's flag is dropped, as sendNotificationSettings() takes no argument. The watch
    // link is the context object, so the connection ends with it.
    QObject::connect(&notifications->permission, &NotificationPermissionManager::watchNotificationSettingsChanged,
                     &steps.watchLink, [&watch = steps.watchLink](bool) { watch.sendNotificationSettings(); });
    return notifications;
}

} // namespace vexlo::compose
