#pragma once

#include "app/location/LocationManager.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Steps.h"
#include "platform/location/LocationService.h"

#include <memory>

namespace vexlo::compose {

/// The location manager; the last of the managers the data store reaches late, so it lets go of them all first.
struct Location
{
    Location(PlatformServices& platform, LaterManagers& later)
        : manager(location::LocationService::create(platform.locationAuthorization), *platform.weather), later_(later)
    {
    }
    ~Location() { later_ = {}; }
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    LocationManager manager;

private:
    LaterManagers& later_;
};

std::unique_ptr<Location> makeLocation(PlatformServices& platform, Steps& steps);

} // namespace vexlo::compose
