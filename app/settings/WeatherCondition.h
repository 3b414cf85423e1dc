/*
 * Pairs each weather condition with the raw text it is stored by. The enum gives code a type to
 * work with, and the EnumInfo specialization lists every enumerator with its text, both running in
 * the same alphabetical order. Each has 34 entries, so a new condition needs a line in both.
 */
#pragma once

// The weather service's conditions, each stored by its raw text (for example "mostlyClear").
// The weather layer reports these values; the settings keep their raw texts.

#include "app/foundation/RawTextEnum.h"

namespace vexlo {

// No enumerator has an explicit value, so inserting one shifts the numbers of those after it: a
// new name before clear moves clear from 4 to 5. Settings keep the text, not the number, so stored
// conditions survive that.
enum class WeatherCondition {
    blizzard,
    blowingDust,
    blowingSnow,
    breezy,
    clear,
    cloudy,
    drizzle,
    flurries,
    foggy,
    freezingDrizzle,
    freezingRain,
    frigid,
    hail,
    haze,
    heavyRain,
    heavySnow,
    hot,
    hurricane,
    isolatedThunderstorms,
    mostlyClear,
    mostlyCloudy,
    partlyCloudy,
    rain,
    scatteredThunderstorms,
    sleet,
    smoky,
    snow,
    strongStorms,
    sunFlurries,
    sunShowers,
    thunderstorms,
    tropicalStorm,
    windy,
    wintryMix
};

template <> struct EnumInfo<WeatherCondition>
{
    static constexpr const char* context = "WeatherCondition";
    // The size must follow the number of rows: a 35th row does not compile against 34. A condition
    // of several words also needs its lower-case form in conditionSynonyms(), because
    // resolveWeatherCondition() lower-cases the text before looking it up.
    static constexpr std::array<EnumCase<WeatherCondition>, 34> cases{{
        {WeatherCondition::blizzard, "blizzard"},
        {WeatherCondition::blowingDust, "blowingDust"},
        {WeatherCondition::blowingSnow, "blowingSnow"},
        {WeatherCondition::breezy, "breezy"},
        {WeatherCondition::clear, "clear"},
        {WeatherCondition::cloudy, "cloudy"},
        {WeatherCondition::drizzle, "drizzle"},
        {WeatherCondition::flurries, "flurries"},
        {WeatherCondition::foggy, "foggy"},
        {WeatherCondition::freezingDrizzle, "freezingDrizzle"},
        {WeatherCondition::freezingRain, "freezingRain"},
        {WeatherCondition::frigid, "frigid"},
        {WeatherCondition::hail, "hail"},
        {WeatherCondition::haze, "haze"},
        {WeatherCondition::heavyRain, "heavyRain"},
        {WeatherCondition::heavySnow, "heavySnow"},
        {WeatherCondition::hot, "hot"},
        {WeatherCondition::hurricane, "hurricane"},
        {WeatherCondition::isolatedThunderstorms, "isolatedThunderstorms"},
        {WeatherCondition::mostlyClear, "mostlyClear"},
        {WeatherCondition::mostlyCloudy, "mostlyCloudy"},
        {WeatherCondition::partlyCloudy, "partlyCloudy"},
        {WeatherCondition::rain, "rain"},
        {WeatherCondition::scatteredThunderstorms, "scatteredThunderstorms"},
        {WeatherCondition::sleet, "sleet"},
        {WeatherCondition::smoky, "smoky"},
        {WeatherCondition::snow, "snow"},
        {WeatherCondition::strongStorms, "strongStorms"},
        {WeatherCondition::sunFlurries, "sunFlurries"},
        {WeatherCondition::sunShowers, "sunShowers"},
        {WeatherCondition::thunderstorms, "thunderstorms"},
        {WeatherCondition::tropicalStorm, "tropicalStorm"},
        {WeatherCondition::windy, "windy"},
        {WeatherCondition::wintryMix, "wintryMix"},
    }};
};

} // namespace vexlo
