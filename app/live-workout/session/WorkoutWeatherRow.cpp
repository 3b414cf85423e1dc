/*
 * Turns optional stored weather and the unit settings into ready display strings and colours in a
 * single pass, with no state kept between calls. Without weather the row stays at its defaults.
 */
#include "app/live-workout/session/WorkoutWeatherRow.h"

#include <QCoreApplication>

namespace vexlo {

WorkoutWeatherRow WorkoutWeatherRow::of(const std::optional<WeatherData>& weather, UnitSystem units,
                                        TemperatureUnit temperatureUnit)
{
    WorkoutWeatherRow row;
    if (!weather)
        return row;
    row.shown = true;
    row.temperatureText = vexlo::temperatureText(temperatureUnit, weather->temperature, units);
    row.temperatureSymbol = temperatureSymbolName(weather->temperature);
    std::tie(row.temperatureColor, row.temperatureSecondaryColor) = temperaturePalette(weather->temperature);
    // The spoken text is the temperature alone unless the humidity below replaces it.
    row.accessibleText = row.temperatureText;
    if (weather->humidity) {
        // Stored in percent by every source: 1 is 1 %, never a fraction.
        const double percent = *weather->humidity;
        row.hasHumidity = true;
        // Only the text is rounded: 47.6 reads "48%", while the palette gets 47.6.
        row.humidityText = QString::asprintf("%.0f", percent) + QLatin1Char('%');
        std::tie(row.humidityColor, row.humiditySecondaryColor) = humidityPalette(percent);
        // Both texts go into one arg() call, which fills the markers in one pass and does not
        // search the inserted text, itself containing a percent sign, for markers.
        row.accessibleText =
            QCoreApplication::translate("WorkoutWeatherRow", "%1, humidity %2",
                                        "Spoken weather beside a workout's title: the temperature, then the humidity")
                .arg(row.temperatureText, row.humidityText);
    }
    return row;
}

} // namespace vexlo
