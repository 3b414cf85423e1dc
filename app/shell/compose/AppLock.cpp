/*
 * Builds the app lock over the notification manager, then connects its manager to the step data
 * store.
 */
#include "app/shell/compose/AppLock.h"

namespace vexlo::compose {

std::unique_ptr<AppLocking> makeAppLocking(Steps& steps, Notifications& notifications)
{
    auto locking = std::make_unique<AppLocking>(notifications.manager);
    applock::composeAppLockSteps(steps.dataStore, locking->manager);
    return locking;
}

} // namespace vexlo::compose
