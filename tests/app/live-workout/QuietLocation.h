#pragma once
// A location service that reports nothing by itself, and a weather service that never answers: for screens
// that need a location manager but no places.
#include "platform/location/LocationService.h"
#include "platform/weather/WeatherProvider.h"

namespace vexlo::test {

class QuietLocationService : public location::LocationService
{
public:
    location::AuthorizationStatus authorizationStatus() const override
    {
        return location::AuthorizationStatus::AuthorizedWhenInUse;
    }
    void requestWhenInUseAuthorization() override {}
    void requestAlwaysAuthorization() override {}
    void requestLocation() override {}
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
};

class SilentWeather : public weather::WeatherProvider
{
public:
    void currentWeather(double, double, Completion) override {}
};

} // namespace vexlo::test
