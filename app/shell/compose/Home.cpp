/*
 * Builds the home tab's services from the watch link, notification manager, widget centre, scene
 * and colours, which it borrows.
 */
#include "app/shell/compose/Home.h"

namespace vexlo::compose {

std::unique_ptr<Home> makeHome(PlatformServices& platform, Steps& steps, Notifications& notifications, Scene& scene,
                               const ui::Colors& colors)
{
    return std::make_unique<Home>(steps.watchLink, notifications.manager, platform.widgetCenter, scene, colors);
}

} // namespace vexlo::compose
