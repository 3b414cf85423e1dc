/*
 * Builds the settings screens' services from the compose groups, taking single managers out of the
 * location, platform, lock and scene groups. The result keeps references, so those groups must
 * outlive it.
 */
#include "app/shell/compose/Preferences.h"

namespace vexlo::compose {

std::unique_ptr<ShellPreferencesServices> makePreferences(PlatformServices& platform, Steps& steps,
                                                          Notifications& notifications, Location& location,
                                                          AppLocking& appLocking, Scene& scene, ui::ViewServices& view)
{
    return std::make_unique<ShellPreferencesServices>(steps, notifications, location.manager, platform.widgetCenter,
                                                      appLocking.manager, scene.toasts, view);
}

} // namespace vexlo::compose
