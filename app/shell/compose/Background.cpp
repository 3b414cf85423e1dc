#include "app/shell/compose/Background.h"

namespace vexlo::compose {

std::unique_ptr<Background> makeBackground(PlatformServices& platform, Steps& steps, Notifications& notifications,
                                           AbsentManagers& absent, Leaderboard& leaderboard)
{
    return std::make_unique<Background>(platform, steps, notifications, absent, leaderboard);
}

} // namespace vexlo::compose
