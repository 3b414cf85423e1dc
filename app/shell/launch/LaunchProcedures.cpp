#include "app/shell/launch/LaunchProcedures.h"

#include "app/shell/services/ShellServices.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"

namespace vexlo {

void LaunchProcedures::runStartupTask(const QObject* alive, std::function<void()> launchPromptCheck)
{
    const QString userId = env_.analytics.anonymousUserId();
    env_.analytics.identify(userId);
    env_.analytics.capture(QStringLiteral("app_opened"));

    QPointer<const QObject> guard(alive);
    auto promptCheck = std::move(launchPromptCheck);
    // The permission request's outcome is not looked at; the prompt check follows it either way.
    env_.services->upkeep.askNotificationPermission([guard, promptCheck] {
        if (guard && promptCheck)
            promptCheck();
    });
}

void LaunchProcedures::runSceneActivation()
{
    ShellServices* services = env_.services;
    // Three tasks that begin after the handler has returned, in this order.
    // The procedures are the guard: a task whose procedures are gone does nothing.
    MainThread::dispatch(this, [services] { services->upkeep.refreshWeather([] {}); });

    if (env_.settings.hasCompletedOnboarding())
        env_.steps.fetchMissingRecords(activationFetchDays);

    LaunchSteps* steps = &env_.steps;
    MainThread::dispatch(this, [services, steps] {
        services->leaderboard.syncDailySteps(steps->stepDailyRecords(),
                                             [services] { services->leaderboard.refreshWidgetSnapshots([] {}); });
    });
    MainThread::dispatch(this, [services] { services->upkeep.scheduleReminders([] {}); });

    services->appLock.resetDailyUnlock();

    if (!env_.settings.appLockEnabled())
        return;
    const QDateTime selected = env_.steps.selectedDate();
    if (Calendar::dayOf(selected) != Calendar::dayOf(Clock::now()))
        return;
    services->appLock.update(env_.steps.stepCount(), env_.settings.stepGoal());
}

} // namespace vexlo
