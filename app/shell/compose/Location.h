#pragma once

#include "app/location/LocationManager.h"
#include "app/shell/compose/Platform.h"
#include "platform/location/LocationService.h"

#include <memory>

namespace vexlo::compose {

/// The location manager over the desktop's location service and the weather service.
struct Location
{
    explicit Location(PlatformServices& platform)
        : manager(location::LocationService::create(platform.locationAuthorization), *platform.weather)
    {
    }

    LocationManager manager;
};

std::unique_ptr<Location> makeLocation(PlatformServices& platform);

} // namespace vexlo::compose
