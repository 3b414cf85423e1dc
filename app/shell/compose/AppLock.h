#pragma once

#include "app/applock/AppLockManager.h"
#include "app/applock/compose/AppLockCompose.h"
#include "app/notifications/NotificationManager.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Steps.h"
#include "platform/core/DataDirectory.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/ScreenTimeService.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// The app lock over the desktop's screen-time stand-ins: the answer and the schedule in the platform's directory,
/// the shields in the app-group container; its unlock notification goes out through the notification manager.
struct AppLocking final : applock::AppLockServices
{
    explicit AppLocking(NotificationManager& notifications)
        : authorization(DataDirectory::platform() + QStringLiteral("/screentime-authorization.json")),
          store(DataDirectory::appGroupContainer() + QStringLiteral("/ManagedSettings"),
                QString::fromLatin1(applock::AppLockManager::storeName)),
          activities(DataDirectory::platform() + QStringLiteral("/device-activity.json")),
          manager(authorization, store, activities, DefaultsSuite::appGroupOrStandard(), *this),
          notifications(notifications)
    {
    }
    void sendAppUnlockNotification(qint64 steps, qint64 goal, bool appIsActive) override
    {
        notifications.sendAppUnlockNotification(steps, goal, appIsActive);
    }
    bool isApplicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

    screentime::AuthorizationCenter authorization;
    screentime::ManagedSettingsStore store;
    screentime::DeviceActivityCenter activities;
    applock::AppLockManager manager;
    NotificationManager& notifications;
    // The session's screen-time service covers the locked windows, in an X11 session; Vexlo starts it when none runs.
    applock::ScreenTimeServiceStarter shieldService{screentime::ScreenTimeService::findProgram(),
                                                    QGuiApplication::platformName() == QLatin1String("xcb")};
};

/// The app lock, which opens as the data store refreshes today's steps.
std::unique_ptr<AppLocking> makeAppLocking(Steps& steps, Notifications& notifications);

} // namespace vexlo::compose
