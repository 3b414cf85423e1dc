/*
 * Builds the weather shown beside a workout's title: texts, a thermometer symbol and colour pairs.
 * The symbol and colours are chosen from the stored Celsius and percent values, so the units
 * picked for display change the text alone.
 */
#include "app/live-workout/WorkoutWeatherRow.h"

#include <QCoreApplication>

namespace vexlo {

// Each limit belongs to the warmer band: 10 gives the medium symbol and 32 the high one.
QString temperatureSymbolName(double celsius)
{
    if (celsius < 10)
        return QStringLiteral("thermometer.low");
    if (celsius < 32)
        return QStringLiteral("thermometer.medium");
    return QStringLiteral("thermometer.high");
}

// From the second band on, the secondary colour is the primary of the next colder band, so a
// changed band affects its neighbour too. The limits are not those of the symbol: 30 °C has the
// medium thermometer with orange and yellow.
std::pair<QString, QString> temperaturePalette(double celsius)
{
    if (celsius < 0)
        return {QStringLiteral("blue"), QStringLiteral("indigo")};
    if (celsius < 10)
        return {QStringLiteral("teal"), QStringLiteral("blue")};
    if (celsius < 20)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (celsius < 28)
        return {QStringLiteral("yellow"), QStringLiteral("green")};
    if (celsius < 35)
        return {QStringLiteral("orange"), QStringLiteral("yellow")};
    return {QStringLiteral("red"), QStringLiteral("orange")};
}

std::pair<QString, QString> humidityPalette(double percent)
{
    if (percent < 30)
        return {QStringLiteral("yellow"), QStringLiteral("orange")};
    if (percent < 45)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (percent < 60)
        return {QStringLiteral("teal"), QStringLiteral("cyan")};
    if (percent < 80)
        return {QStringLiteral("blue"), QStringLiteral("teal")};
    return {QStringLiteral("indigo"), QStringLiteral("blue")};
}

WorkoutWeatherRow WorkoutWeatherRow::of(const std::optional<WeatherData>& weather, UnitSystem units,
                                        TemperatureUnit temperatureUnit)
{
    WorkoutWeatherRow row;
    if (!weather)
        return row;
    row.shown = true;
    // Qualified because the row's own member of the same name hides the free function here.
    row.temperatureText = vexlo::temperatureText(temperatureUnit, weather->temperature, units);
    row.temperatureSymbol = temperatureSymbolName(weather->temperature);
    std::tie(row.temperatureColor, row.temperatureSecondaryColor) = temperaturePalette(weather->temperature);
    // Stands when there is no humidity; otherwise the text with both values replaces it.
    row.accessibleText = row.temperatureText;
    if (weather->humidity) {
        // Stored in percent by every source: 1 is 1 %, never a fraction.
        const double percent = *weather->humidity;
        row.hasHumidity = true;
        row.humidityText = QString::asprintf("%.0f", percent) + QLatin1Char('%');
        // The palette takes the unrounded value: 59.6 reads "60%" but still gets the teal and cyan
        // of the band below 60.
        std::tie(row.humidityColor, row.humiditySecondaryColor) = humidityPalette(percent);
        // Both values go into a single arg call, which fills the places in one pass, so the
        // percent sign in the humidity text cannot be mistaken for a place marker.
        row.accessibleText =
            QCoreApplication::translate("WorkoutWeatherRow", "%1, humidity %2",
                                        "Spoken weather beside a workout's title: the temperature, then the humidity")
                .arg(row.temperatureText, row.humidityText);
    }
    return row;
}

} // namespace vexlo
