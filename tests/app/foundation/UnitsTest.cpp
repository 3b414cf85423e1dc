/*
 * Checks how metric values are turned into what the user sees: converted numbers, unit names and
 * finished temperature texts. Inputs are kilometres, minutes per kilometre, metres per second and
 * degrees Celsius, and the chosen unit system or temperature unit decides the result. The last
 * test separates the names shown to the user from the raw texts that are read back into enum
 * values.
 */
#include "app/foundation/Units.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexlo;

TEST(Units, ConvertsDistancePaceAndSpeed)
{
    struct Case
    {
        const char* what;
        double actual;
        double expected;
    };
    // Pace grows where distance shrinks, as a mile takes longer than a kilometre: 5 * 1.60934 is
    // 8.0467, while 10 * 0.621371 is 6.21371. Both factors are rounded, so they are not exact
    // inverses of each other.
    const Case cases[] = {
        {"10 km metric", distanceFromKilometers(UnitSystem::metric, 10), 10},
        {"10 km imperial", distanceFromKilometers(UnitSystem::imperial, 10), 6.21371},
        {"5:00/km metric", paceFromPerKilometer(UnitSystem::metric, 5), 5},
        {"5:00/km imperial", paceFromPerKilometer(UnitSystem::imperial, 5), 8.0467},
        {"10 m/s metric", speedFromMetersPerSecond(UnitSystem::metric, 10), 36},
        {"10 m/s imperial", speedFromMetersPerSecond(UnitSystem::imperial, 10), 22.369356},
        {"0 km imperial", distanceFromKilometers(UnitSystem::imperial, 0), 0},
        {"-1 m/s imperial", speedFromMetersPerSecond(UnitSystem::imperial, -1), -2.2369356},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-9) << c.what;
    // The products are plain doubles in the stated order, so they are exact to the last bit.
    EXPECT_EQ(speedFromMetersPerSecond(UnitSystem::imperial, 10), 10 * 3.6 * 0.621371);
}

TEST(Units, NonFiniteValuesPassThrough)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is unequal even to itself, so it needs isnan; infinities can be compared directly.
    EXPECT_TRUE(std::isnan(distanceFromKilometers(UnitSystem::imperial, std::nan(""))));
    EXPECT_EQ(speedFromMetersPerSecond(UnitSystem::metric, inf), inf);
    EXPECT_EQ(paceFromPerKilometer(UnitSystem::imperial, -inf), -inf);
    EXPECT_TRUE(std::isnan(displayTemperature(TemperatureUnit::fahrenheit, std::nan(""), UnitSystem::metric)));
}

TEST(Units, TemperatureFollowsUnitAndSystem)
{
    struct Case
    {
        TemperatureUnit unit;
        UnitSystem system;
        double shown;
        const char* symbol;
    };
    // Only the automatic unit looks at the unit system; an explicit Celsius or Fahrenheit
    // overrides it. 20 °C is 20 * 9 / 5 + 32 = 68 °F, which doubles as the marker for Fahrenheit
    // in the last check of the loop.
    const Case cases[] = {
        {TemperatureUnit::automatic, UnitSystem::metric, 20, "°C"},
        {TemperatureUnit::automatic, UnitSystem::imperial, 68, "°F"},
        {TemperatureUnit::celsius, UnitSystem::imperial, 20, "°C"},
        {TemperatureUnit::celsius, UnitSystem::metric, 20, "°C"},
        {TemperatureUnit::fahrenheit, UnitSystem::metric, 68, "°F"},
        {TemperatureUnit::fahrenheit, UnitSystem::imperial, 68, "°F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.unit).toStdString() + " " + rawValue(c.system).toStdString());
        EXPECT_EQ(displayTemperature(c.unit, 20, c.system), c.shown);
        EXPECT_EQ(temperatureSymbol(c.unit, c.system), QString::fromUtf8(c.symbol));
        EXPECT_EQ(usesFahrenheit(c.unit, c.system), c.shown == 68);
    }
    // The two scales meet at -40, so a wrong offset or factor would show here.
    EXPECT_DOUBLE_EQ(displayTemperature(TemperatureUnit::fahrenheit, -40, UnitSystem::metric), -40);
    EXPECT_DOUBLE_EQ(displayTemperature(TemperatureUnit::fahrenheit, 36.6, UnitSystem::metric), 36.6 * 9 / 5 + 32);
}

TEST(Units, TemperatureTextsNeverReadMinusZero)
{
    struct Case
    {
        double celsius;
        TemperatureUnit unit;
        const char* text;
    };
    // Conversion comes before rounding: -18.1 °C is -0.58 °F and reads -1, whereas rounding to -18
    // first would give -0.4 and read 0. -17.9 °C is -0.22 °F, which must lose its minus sign. NaN
    // reads as 0.
    const Case cases[] = {
        {-0.3, TemperatureUnit::celsius, "0°C"},     {-0.49, TemperatureUnit::celsius, "0°C"},
        {0.4, TemperatureUnit::celsius, "0°C"},      {-0.0, TemperatureUnit::celsius, "0°C"},
        {-0.6, TemperatureUnit::celsius, "-1°C"},    {-12.4, TemperatureUnit::celsius, "-12°C"},
        {21.4, TemperatureUnit::celsius, "21°C"},    {-17.9, TemperatureUnit::fahrenheit, "0°F"},
        {-17.2, TemperatureUnit::fahrenheit, "1°F"}, {-18.1, TemperatureUnit::fahrenheit, "-1°F"},
        {-40, TemperatureUnit::fahrenheit, "-40°F"}, {std::nan(""), TemperatureUnit::celsius, "0°C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(temperatureText(c.unit, c.celsius, UnitSystem::metric), QString::fromUtf8(c.text));
    }
}

TEST(Units, NamesAndStoredTexts)
{
    EXPECT_EQ(distanceUnitName(UnitSystem::metric), "km");
    EXPECT_EQ(distanceUnitName(UnitSystem::imperial), "miles");
    EXPECT_EQ(distanceUnitAbbreviation(UnitSystem::metric), "km");
    EXPECT_EQ(distanceUnitAbbreviation(UnitSystem::imperial), "mi");
    EXPECT_EQ(speedUnitName(UnitSystem::metric), "km/h");
    EXPECT_EQ(speedUnitName(UnitSystem::imperial), "mph");
    EXPECT_EQ(displayName(UnitSystem::metric), "Metric");
    EXPECT_EQ(displayName(UnitSystem::imperial), "Imperial");
    EXPECT_EQ(displayName(TemperatureUnit::automatic), "Auto");
    EXPECT_EQ(displayName(TemperatureUnit::fahrenheit), "Fahrenheit");

    // The raw text differs from the display name: "auto" against "Auto". Reading it back is exact,
    // so other capitals or a trailing space give nullopt.
    EXPECT_EQ(rawValue(TemperatureUnit::automatic), "auto");
    EXPECT_EQ(fromRawValue<TemperatureUnit>(u"auto"), TemperatureUnit::automatic);
    EXPECT_EQ(fromRawValue<TemperatureUnit>(u"Auto"), std::nullopt);
    EXPECT_EQ(fromRawValue<UnitSystem>(u"imperial"), UnitSystem::imperial);
    EXPECT_EQ(fromRawValue<UnitSystem>(u"imperial "), std::nullopt);
    // The order of the list is checked too, not only its contents.
    EXPECT_EQ(allCases<TemperatureUnit>(),
              (QList{TemperatureUnit::automatic, TemperatureUnit::celsius, TemperatureUnit::fahrenheit}));
}
