#include "app/shell/LaunchProcedures.h"

#include "app/shell/ShellServices.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"

namespace vexlo {

void LaunchProcedures::runStartupTask(const QObject* alive, std::function<void()> launchPromptCheck)
{
    const QString userId = env_.anonymousUserId();
    env_.identify(userId);
    env_.capture(QStringLiteral("app_opened"));

    QPointer<const QObject> guard(alive);
    auto promptCheck = std::move(launchPromptCheck);
    // The permission request's outcome is not looked at; the prompt check follows it either way.
    ShellServices::runThen(env_.services->requestNotificationPermissionIfNeeded, [guard, promptCheck] {
        if (guard && promptCheck)
            promptCheck();
    });
}

void LaunchProcedures::runSceneActivation()
{
    ShellServices* services = env_.services;
    // Three tasks that begin after the handler has returned, in this order.
    // The services are the guard: a task whose services are gone does nothing.
    MainThread::dispatch(services, [services] { ShellServices::runThen(services->refreshWeatherIfNeeded, {}); });

    if (env_.hasCompletedOnboarding())
        env_.fetchMissingRecords(activationFetchDays);

    auto records = env_.stepDailyRecords;
    MainThread::dispatch(services, [services, records] {
        ShellServices::runThen(
            [services, records](ShellServices::Done done) {
                if (services->syncDailySteps)
                    services->syncDailySteps(records(), std::move(done));
                else
                    done();
            },
            [services] { ShellServices::runThen(services->refreshWidgetSnapshots, {}); });
    });
    MainThread::dispatch(services, [services] { ShellServices::runThen(services->scheduleDailyReminders, {}); });

    ShellServices::run(services->resetDailyUnlockIfNeeded);

    if (!env_.appLockEnabled())
        return;
    const QDateTime selected = env_.selectedDate();
    if (Calendar::dayOf(selected) != Calendar::dayOf(Clock::now()))
        return;
    if (services->updateAppLock)
        services->updateAppLock(env_.stepCount(), env_.stepGoal());
}

} // namespace vexlo
