/*
 * Builds the location manager on the heap for the caller to own.
 */
#include "app/shell/compose/Location.h"

namespace vexlo::compose {

std::unique_ptr<Location> makeLocation(PlatformServices& platform)
{
    return std::make_unique<Location>(platform);
}

} // namespace vexlo::compose
