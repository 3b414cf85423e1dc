#pragma once

// Every value is recorded in metric units and degrees Celsius; these convert it only for display.

#include "app/foundation/RawTextEnum.h"

namespace vexlo {

/// Unit system for distances, paces and speeds.
enum class UnitSystem { metric, imperial };

/// Temperature unit; `automatic` (stored as "auto", a C++ keyword) follows the unit system.
enum class TemperatureUnit { automatic, celsius, fahrenheit };

template <> struct EnumInfo<UnitSystem>
{
    static constexpr const char* context = "UnitSystem";
    static constexpr std::array<EnumCase<UnitSystem>, 2> cases{{
        //: unit system: metric
        {UnitSystem::metric, "metric", QT_TRANSLATE_NOOP("UnitSystem", "Metric")},
        //: unit system: imperial
        {UnitSystem::imperial, "imperial", QT_TRANSLATE_NOOP("UnitSystem", "Imperial")},
    }};
};

template <> struct EnumInfo<TemperatureUnit>
{
    static constexpr const char* context = "TemperatureUnit";
    static constexpr std::array<EnumCase<TemperatureUnit>, 3> cases{{
        //: temperature unit: follows the unit system
        {TemperatureUnit::automatic, "auto", QT_TRANSLATE_NOOP("TemperatureUnit", "Auto")},
        //: temperature unit: Celsius
        {TemperatureUnit::celsius, "celsius", QT_TRANSLATE_NOOP("TemperatureUnit", "Celsius")},
        //: temperature unit: Fahrenheit
        {TemperatureUnit::fahrenheit, "fahrenheit", QT_TRANSLATE_NOOP("TemperatureUnit", "Fahrenheit")},
    }};
};

namespace Units {
inline constexpr double milesPerKilometer = 0.621371;
inline constexpr double kilometersPerMile = 1.60934;
inline constexpr double feetPerMeter = 3.28084;
inline constexpr double kilometersPerHourPerMeterPerSecond = 3.6;
} // namespace Units

// The conversions are plain double products and sums: infinities and NaN pass through.

/// Kilometres unchanged for `metric`, miles for `imperial`.
double distanceFromKilometers(UnitSystem system, double kilometers);
/// "km" or "miles".
QString distanceUnitName(UnitSystem system);
/// "km" or "mi".
QString distanceUnitAbbreviation(UnitSystem system);
/// A time per kilometre (any time unit) unchanged for `metric`, the same time unit per mile for `imperial`.
double paceFromPerKilometer(UnitSystem system, double perKilometer);
/// Metres of height unchanged for `metric`, feet for `imperial`: a climb is told in the unit of the distance beside it.
double elevationFromMeters(UnitSystem system, double meters);
/// "m" or "ft", translated.
QString elevationUnitAbbreviation(UnitSystem system);
/// km/h for `metric`, mph for `imperial`.
double speedFromMetersPerSecond(UnitSystem system, double metersPerSecond);
/// "km/h" or "mph".
QString speedUnitName(UnitSystem system);

/// Whether temperatures show in Fahrenheit under the unit system in force.
bool usesFahrenheit(TemperatureUnit unit, UnitSystem system);
/// Celsius unchanged, or Celsius × 9 ÷ 5 + 32 when the unit shows Fahrenheit.
double displayTemperature(TemperatureUnit unit, double celsius, UnitSystem system);
/// "°C" or "°F".
QString temperatureSymbol(TemperatureUnit unit, UnitSystem system);
/// A temperature in whole degrees with its symbol ("21°C"); one that rounds to zero reads "0", never "-0".
QString temperatureText(TemperatureUnit unit, double celsius, UnitSystem system);

} // namespace vexlo
