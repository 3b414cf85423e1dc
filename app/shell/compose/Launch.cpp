/*
 * Builds the launch object, then calls its delegate twice in a fixed order, end of launch before
 * scene configuration, with the elapsed time traced between the two.
 */
#include "app/shell/compose/Launch.h"

namespace vexlo::compose {

std::unique_ptr<Launch> makeLaunch(PlatformServices& platform, Steps& steps, Scene& scene, Shell& shell,
                                   const QElapsedTimer& sinceStart)
{
    auto launch = std::make_unique<Launch>(platform.analytics, steps, scene, shell, platform.notificationCenter);
    launch->delegate.didFinishLaunching();
    trace(sinceStart, "end of launch");
    launch->delegate.configurationForConnecting(false);
    return launch;
}

} // namespace vexlo::compose
