#include "app/foundation/Units.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo {

double distanceFromKilometers(UnitSystem system, double kilometers)
{
    return system == UnitSystem::imperial ? kilometers * Units::milesPerKilometer : kilometers;
}

QString distanceUnitName(UnitSystem system)
{
    return system == UnitSystem::imperial ? QStringLiteral("miles") : QStringLiteral("km");
}

QString distanceUnitAbbreviation(UnitSystem system)
{
    return system == UnitSystem::imperial ? QStringLiteral("mi") : QStringLiteral("km");
}

double elevationFromMeters(UnitSystem system, double meters)
{
    return system == UnitSystem::imperial ? meters * Units::feetPerMeter : meters;
}

QString elevationUnitAbbreviation(UnitSystem system)
{
    return system == UnitSystem::imperial
               //: Feet unit, for an elevation
               ? QCoreApplication::translate("Units", "ft", "Feet unit")
               //: Meters unit
               : QCoreApplication::translate("Units", "m", "Meters unit");
}

double paceFromPerKilometer(UnitSystem system, double perKilometer)
{
    return system == UnitSystem::imperial ? perKilometer * Units::kilometersPerMile : perKilometer;
}

double speedFromMetersPerSecond(UnitSystem system, double metersPerSecond)
{
    const double kilometersPerHour = metersPerSecond * Units::kilometersPerHourPerMeterPerSecond;
    return system == UnitSystem::imperial ? kilometersPerHour * Units::milesPerKilometer : kilometersPerHour;
}

QString speedUnitName(UnitSystem system)
{
    return system == UnitSystem::imperial ? QStringLiteral("mph") : QStringLiteral("km/h");
}

bool usesFahrenheit(TemperatureUnit unit, UnitSystem system)
{
    switch (unit) {
    case TemperatureUnit::automatic:
        return system == UnitSystem::imperial;
    case TemperatureUnit::celsius:
        return false;
    case TemperatureUnit::fahrenheit:
        return true;
    }
    return false;
}

double displayTemperature(TemperatureUnit unit, double celsius, UnitSystem system)
{
    if (!usesFahrenheit(unit, system))
        return celsius;
    return celsius * 9.0 / 5.0 + 32.0;
}

QString temperatureSymbol(TemperatureUnit unit, UnitSystem system)
{
    return usesFahrenheit(unit, system) ? QStringLiteral("°F") : QStringLiteral("°C");
}

QString temperatureText(TemperatureUnit unit, double celsius, UnitSystem system)
{
    // "%.0f" keeps the sign of a value that rounds to zero (-0.3 reads "-0").
    const double shown = displayTemperature(unit, celsius, system);
    QString whole = QString::asprintf("%.0f", std::isfinite(shown) ? shown : 0.0);
    if (whole == QLatin1String("-0"))
        whole = QStringLiteral("0");
    return whole + temperatureSymbol(unit, system);
}

} // namespace vexlo
