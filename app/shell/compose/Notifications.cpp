#include "app/shell/compose/Notifications.h"

namespace vexlo::compose {

std::unique_ptr<Notifications> makeNotifications(PlatformServices& platform, Steps& steps)
{
    auto notifications = std::make_unique<Notifications>(platform.notificationCenter, steps.dataStore);
    steps.later.notifications = &notifications->manager;
    QObject::connect(&notifications->permission, &NotificationPermissionManager::watchNotificationSettingsChanged,
                     &steps.watchLink, [&watch = steps.watchLink](bool) { watch.sendNotificationSettings(); });
    return notifications;
}

} // namespace vexlo::compose
