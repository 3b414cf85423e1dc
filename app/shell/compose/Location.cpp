#include "app/shell/compose/Location.h"

namespace vexlo::compose {

std::unique_ptr<Location> makeLocation(PlatformServices& platform, Steps& steps)
{
    auto location = std::make_unique<Location>(platform, steps.later);
    steps.later.location = &location->manager;
    return location;
}

} // namespace vexlo::compose
