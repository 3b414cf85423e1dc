#include "app/applock/compose/AppLockCompose.h"

#include "app/applock/AppLockManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Log.h"
#include "platform/screentime/ScreenTimeService.h"

namespace vexlo::applock {

ScreenTimeServiceStarter::ScreenTimeServiceStarter(QString program, bool canCover)
    : program_(std::move(program)), canCover_(canCover)
{
}

void ScreenTimeServiceStarter::ensureRunning()
{
    if (!canCover_) {
        if (!std::exchange(toldCannotCover_, true))
            Log::line(u"AppLock", u"covering locked windows needs an X11 session; the lock is kept");
        return;
    }
    screentime::ScreenTimeService::startIfNotRunning(program_);
}

void composeAppLock(SettingsManager& settings, AppLockManager& lock, ShieldService& service)
{
    QObject::connect(&settings, &SettingsManager::appLockEnabledChanged, &lock, &AppLockManager::followSettings);
    QObject::connect(&settings, &SettingsManager::appLockUnlockedTodayChanged, &lock, &AppLockManager::followSettings);
    // Stopped by hand, or never started by the session: the lock brings the service back when it shields again.
    QObject::connect(&lock, &AppLockManager::shieldsChanged, &lock, [&service] { service.ensureRunning(); });
    if (Settings::appLockEnabled().read())
        service.ensureRunning();
}

void composeAppLockSteps(DataStore& store, AppLockManager& lock)
{
    // Only while the lock is on: the update also writes the progress that the shields show.
    QObject::connect(&store, &DataStore::todayStepsRefreshed, &lock, [&lock](qint64 steps, qint64 goal) {
        if (Settings::appLockEnabled().read())
            lock.updateSteps(steps, goal);
    });
}

} // namespace vexlo::applock
