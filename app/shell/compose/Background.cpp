/*
 * Builds the background refresh on the heap, where the addresses its members hold of one another
 * stay valid.
 */
#include "app/shell/compose/Background.h"

namespace vexlo::compose {

std::unique_ptr<Background> makeBackground(PlatformServices& platform, Steps& steps, Notifications& notifications,
                                           AppLocking& appLocking, Leaderboard& leaderboard)
{
    return std::make_unique<Background>(platform, steps, notifications, appLocking, leaderboard);
}

} // namespace vexlo::compose
