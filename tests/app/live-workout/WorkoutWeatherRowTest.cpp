// The weather beside a workout's title: the thermometer and the drop in colours of the values, the temperature
// in the user's unit and the humidity as the percentage it is stored as.
#include "app/live-workout/session/WorkoutWeatherRow.h"

#include <gtest/gtest.h>

namespace vexlo {
namespace {

// Passing std::nullopt as humidity builds weather that has a temperature but no humidity reading.
// The condition is the same for every case, as these tests vary only the temperature and the
// humidity.
WeatherData weather(double celsius, std::optional<double> humidity)
{
    WeatherData data;
    data.temperature = celsius;
    data.condition = QStringLiteral("clear");
    data.humidity = humidity;
    return data;
}

TEST(WorkoutWeatherRow, TheThermometerAndItsColoursFollowTheTemperature)
{
    struct Case
    {
        double celsius;
        const char* symbol;
        const char* primary;
        const char* secondary;
    };
    // Symbol and colours change at different limits: 32 switches the symbol to high but keeps
    // orange and yellow, while 35 keeps the symbol and turns the colours red and orange. The pairs
    // 9.9 and 10, and 31.9 and 32, show that a limit belongs to the warmer band.
    const Case cases[] = {
        {-0.5, "thermometer.low", "blue", "indigo"},      {0, "thermometer.low", "teal", "blue"},
        {9.9, "thermometer.low", "teal", "blue"},         {10, "thermometer.medium", "green", "teal"},
        {20, "thermometer.medium", "yellow", "green"},    {28, "thermometer.medium", "orange", "yellow"},
        {31.9, "thermometer.medium", "orange", "yellow"}, {32, "thermometer.high", "orange", "yellow"},
        {35, "thermometer.high", "red", "orange"},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a failure, so the streamed temperature tells which
        // case failed.
        EXPECT_EQ(temperatureSymbolName(c.celsius), c.symbol) << c.celsius;
        EXPECT_EQ(temperaturePalette(c.celsius), std::make_pair(QString(c.primary), QString(c.secondary))) << c.celsius;
    }
}

TEST(WorkoutWeatherRow, TheDropsColoursFollowThePercentage)
{
    // 29.9 and 30, like 79.9 and 80, sit on either side of a limit: the limit itself takes the
    // colours of the more humid band.
    const std::tuple<double, const char*, const char*> cases[] = {
        {29.9, "yellow", "orange"}, {30, "green", "teal"},  {45, "teal", "cyan"},
        {60, "blue", "teal"},       {79.9, "blue", "teal"}, {80, "indigo", "blue"},
    };
    for (const auto& [percent, primary, secondary] : cases)
        EXPECT_EQ(humidityPalette(percent), std::make_pair(QString(primary), QString(secondary))) << percent;
}

TEST(WorkoutWeatherRow, TheStoredHumidityIsShownAsThePercentItIs)
{
    // Every source stores percent: 1 is 1 %, never a fraction of 100 %.
    const std::tuple<double, const char*, const char*> cases[] = {
        {0, "0%", "yellow"}, {1, "1%", "yellow"},   {0.45, "0%", "yellow"},
        {45, "45%", "teal"}, {64.6, "65%", "blue"}, {100, "100%", "indigo"},
    };
    for (const auto& [stored, text, colour] : cases) {
        const auto row = WorkoutWeatherRow::of(weather(18, stored), UnitSystem::metric, TemperatureUnit::automatic);
        // A stored 0 is a reading and still shows as 0%; having no humidity is expressed by
        // std::nullopt alone.
        EXPECT_TRUE(row.hasHumidity) << stored;
        // The text is rounded to a whole percent: 64.6 gives 65% and 0.45 gives 0%, where reading
        // it as a fraction would give 45%.
        EXPECT_EQ(row.humidityText, text) << stored;
        EXPECT_EQ(row.humidityColor, colour) << stored;
    }
}

TEST(WorkoutWeatherRow, TheTemperatureTakesTheUnitSettings)
{
    struct Case
    {
        UnitSystem units;
        TemperatureUnit unit;
        const char* text;
    };
    // With automatic the unit system decides; an explicit unit overrides it in both directions. 18
    // °C is 18 × 9 / 5 + 32 = 64.4 °F, shown as 64.
    const Case cases[] = {
        {UnitSystem::metric, TemperatureUnit::automatic, "18°C"},
        {UnitSystem::imperial, TemperatureUnit::automatic, "64°F"},
        {UnitSystem::imperial, TemperatureUnit::celsius, "18°C"},
        {UnitSystem::metric, TemperatureUnit::fahrenheit, "64°F"},
    };
    for (const Case& c : cases) {
        const auto row = WorkoutWeatherRow::of(weather(18, std::nullopt), c.units, c.unit);
        EXPECT_TRUE(row.shown);
        EXPECT_EQ(row.temperatureText, QString::fromUtf8(c.text));
        EXPECT_FALSE(row.hasHumidity);
        // Without humidity the accessible text is the temperature alone, with no trailing comma or
        // humidity part.
        EXPECT_EQ(row.accessibleText, QString::fromUtf8(c.text));
    }
    // The symbol and colours go by the stored Celsius, not the shown number.
    const auto hot = WorkoutWeatherRow::of(weather(33, 70), UnitSystem::imperial, TemperatureUnit::automatic);
    // 33 × 9 / 5 + 32 = 91.4, shown as 91.
    EXPECT_EQ(hot.temperatureText, QString::fromUtf8("91°F"));
    EXPECT_EQ(hot.temperatureSymbol, "thermometer.high");
    EXPECT_EQ(hot.accessibleText, QString::fromUtf8("91°F, humidity 70%"));
}

TEST(WorkoutWeatherRow, WithoutStoredWeatherNothingShows)
{
    EXPECT_EQ(WorkoutWeatherRow::of(std::nullopt, UnitSystem::metric, TemperatureUnit::automatic), WorkoutWeatherRow{});
    // The comparison above would also hold if both rows were marked as shown, so the default is
    // checked on its own.
    EXPECT_FALSE(WorkoutWeatherRow{}.shown);
}

} // namespace
} // namespace vexlo
