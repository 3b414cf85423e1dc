/*
 * Maps a weather condition to its display name, emoji, symbol and tint through one constant table.
 * The display functions go through rowFor, which falls back to a separate "Unknown" row, so
 * callers get a usable value even without a condition. Text from the weather service takes the
 * opposite path: conditionFromRawValue turns it into an optional condition that can be passed
 * straight to the display functions. There is no mutable state, so the calls can come in any
 * order.
 */
#include "app/location/WeatherConditionPresentation.h"

#include <QCoreApplication>

namespace vexlo::WeatherConditionPresentation {
namespace {

// Holds plain pointers to string literals instead of QString so that the table can be constexpr;
// tint() builds the QString of the public WeatherTint from it.
struct Tint
{
    const char* color;
    double opacity;
};

// One table entry. The pointers refer to literals that live as long as the program, so rows are
// never copied or freed. Initialisation is positional, so a reordered field needs the same change
// in each entry; key, englishName and symbol share a type, and the compiler would not notice them
// being swapped.
struct Row
{
    WeatherCondition condition;
    // Not unique: freezingDrizzle and freezingRain both use "weather.freezingRain", and the
    // isolated and scattered thunderstorms share "weather.storms". A key therefore cannot be
    // mapped back to a condition.
    const char* key;
    const char* englishName;
    // Zero-terminated UTF-16, since emoji() passes no length. Many entries end in U+FE0F, the
    // variation selector that asks for the colour form of the character.
    const char16_t* emoji;
    const char* symbol;
    // The two tints differ mainly for snow-like conditions, which are blue in the light scheme and
    // white in the dark one.
    Tint light;
    Tint dark;
};

// clang-format off
constexpr Row rows[] = {
    {WeatherCondition::blizzard, QT_TRANSLATE_NOOP("WeatherCondition", "weather.blizzard"), "Blizzard", u"\u2744\uFE0F", "wind.snow", {"blue", 1}, {"white", 1}},
    {WeatherCondition::blowingDust, QT_TRANSLATE_NOOP("WeatherCondition", "weather.dusty"), "Dusty", u"\U0001F32A\uFE0F", "sun.dust.fill", {"brown", 0.8}, {"brown", 0.8}},
    {WeatherCondition::blowingSnow, QT_TRANSLATE_NOOP("WeatherCondition", "weather.blowingSnow"), "Blowing Snow", u"\u2744\uFE0F", "wind.snow", {"blue", 0.7}, {"white", 0.9}},
    {WeatherCondition::breezy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.breezy"), "Breezy", u"\U0001F343", "wind", {"mint", 1}, {"mint", 1}},
    {WeatherCondition::clear, QT_TRANSLATE_NOOP("WeatherCondition", "weather.clear"), "Clear", u"\u2600\uFE0F", "sun.max.fill", {"orange", 1}, {"orange", 1}},
    {WeatherCondition::cloudy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.cloudy"), "Cloudy", u"\u2601\uFE0F", "cloud.fill", {"gray", 0.7}, {"gray", 1}},
    {WeatherCondition::drizzle, QT_TRANSLATE_NOOP("WeatherCondition", "weather.drizzle"), "Drizzle", u"\U0001F326\uFE0F", "cloud.drizzle.fill", {"blue", 0.7}, {"blue", 0.7}},
    {WeatherCondition::flurries, QT_TRANSLATE_NOOP("WeatherCondition", "weather.flurries"), "Flurries", u"\U0001F328\uFE0F", "cloud.snow.fill", {"blue", 0.5}, {"white", 0.8}},
    {WeatherCondition::foggy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.foggy"), "Foggy", u"\U0001F32B\uFE0F", "cloud.fog.fill", {"indigo", 0.6}, {"indigo", 0.6}},
    {WeatherCondition::freezingDrizzle, QT_TRANSLATE_NOOP("WeatherCondition", "weather.freezingRain"), "Freezing Rain", u"\U0001F328\uFE0F", "cloud.drizzle.fill", {"teal", 0.8}, {"teal", 0.8}},
    {WeatherCondition::freezingRain, QT_TRANSLATE_NOOP("WeatherCondition", "weather.freezingRain"), "Freezing Rain", u"\U0001F328\uFE0F", "cloud.rain.fill", {"teal", 1}, {"teal", 1}},
    {WeatherCondition::frigid, QT_TRANSLATE_NOOP("WeatherCondition", "weather.frigid"), "Frigid", u"\U0001F976", "thermometer.snowflake", {"blue", 1}, {"blue", 1}},
    {WeatherCondition::hail, QT_TRANSLATE_NOOP("WeatherCondition", "weather.hail"), "Hail", u"\U0001F9CA", "cloud.hail.fill", {"indigo", 0.8}, {"indigo", 0.8}},
    {WeatherCondition::haze, QT_TRANSLATE_NOOP("WeatherCondition", "weather.hazy"), "Hazy", u"\U0001F32B\uFE0F", "sun.haze.fill", {"yellow", 0.8}, {"yellow", 0.8}},
    {WeatherCondition::heavyRain, QT_TRANSLATE_NOOP("WeatherCondition", "weather.heavyRain"), "Heavy Rain", u"\U0001F327\uFE0F", "cloud.heavyrain.fill", {"indigo", 1}, {"indigo", 1}},
    {WeatherCondition::heavySnow, QT_TRANSLATE_NOOP("WeatherCondition", "weather.heavySnow"), "Heavy Snow", u"\u2744\uFE0F", "cloud.snow.fill", {"blue", 0.8}, {"white", 1}},
    {WeatherCondition::hot, QT_TRANSLATE_NOOP("WeatherCondition", "weather.hot"), "Hot", u"\U0001F975", "thermometer.sun.fill", {"red", 1}, {"red", 1}},
    {WeatherCondition::hurricane, QT_TRANSLATE_NOOP("WeatherCondition", "weather.hurricane"), "Hurricane", u"\U0001F300", "hurricane", {"red", 1}, {"red", 1}},
    {WeatherCondition::isolatedThunderstorms, QT_TRANSLATE_NOOP("WeatherCondition", "weather.storms"), "Storms", u"\u26C8\uFE0F", "cloud.bolt.rain.fill", {"purple", 0.8}, {"purple", 0.8}},
    {WeatherCondition::mostlyClear, QT_TRANSLATE_NOOP("WeatherCondition", "weather.mostlyClear"), "Mostly Clear", u"\U0001F324\uFE0F", "cloud.sun.fill", {"yellow", 1}, {"yellow", 1}},
    {WeatherCondition::mostlyCloudy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.mostlyCloudy"), "Mostly Cloudy", u"\u26C5", "cloud.sun.fill", {"gray", 0.6}, {"gray", 0.8}},
    {WeatherCondition::partlyCloudy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.partlyCloudy"), "Partly Cloudy", u"\u26C5", "cloud.sun.fill", {"orange", 0.8}, {"orange", 0.8}},
    {WeatherCondition::rain, QT_TRANSLATE_NOOP("WeatherCondition", "weather.rainy"), "Rainy", u"\U0001F327\uFE0F", "cloud.rain.fill", {"blue", 1}, {"blue", 1}},
    {WeatherCondition::scatteredThunderstorms, QT_TRANSLATE_NOOP("WeatherCondition", "weather.storms"), "Storms", u"\u26C8\uFE0F", "cloud.bolt.rain.fill", {"purple", 1}, {"purple", 1}},
    {WeatherCondition::sleet, QT_TRANSLATE_NOOP("WeatherCondition", "weather.sleet"), "Sleet", u"\U0001F328\uFE0F", "cloud.sleet.fill", {"teal", 0.8}, {"teal", 0.8}},
    {WeatherCondition::smoky, QT_TRANSLATE_NOOP("WeatherCondition", "weather.smoky"), "Smoky", u"\U0001F32B\uFE0F", "smoke.fill", {"brown", 0.7}, {"brown", 0.7}},
    {WeatherCondition::snow, QT_TRANSLATE_NOOP("WeatherCondition", "weather.snowy"), "Snowy", u"\u2744\uFE0F", "snowflake", {"blue", 0.6}, {"white", 1}},
    {WeatherCondition::strongStorms, QT_TRANSLATE_NOOP("WeatherCondition", "weather.strongStorms"), "Strong Storms", u"\u26C8\uFE0F", "tornado", {"red", 0.9}, {"red", 0.9}},
    {WeatherCondition::sunFlurries, QT_TRANSLATE_NOOP("WeatherCondition", "weather.sunFlurries"), "Sun Flurries", u"\U0001F328\uFE0F", "cloud.sun.snow.fill", {"cyan", 0.7}, {"cyan", 0.9}},
    {WeatherCondition::sunShowers, QT_TRANSLATE_NOOP("WeatherCondition", "weather.sunShowers"), "Sun Showers", u"\U0001F326\uFE0F", "cloud.sun.rain.fill", {"teal", 1}, {"teal", 1}},
    {WeatherCondition::thunderstorms, QT_TRANSLATE_NOOP("WeatherCondition", "weather.thunderstorms"), "Thunderstorms", u"\u26C8\uFE0F", "cloud.bolt.rain.fill", {"purple", 0.9}, {"purple", 0.9}},
    {WeatherCondition::tropicalStorm, QT_TRANSLATE_NOOP("WeatherCondition", "weather.tropicalStorm"), "Tropical Storm", u"\U0001F300", "tropicalstorm", {"orange", 1}, {"orange", 1}},
    {WeatherCondition::windy, QT_TRANSLATE_NOOP("WeatherCondition", "weather.windy"), "Windy", u"\U0001F4A8", "wind.circle.fill", {"cyan", 1}, {"cyan", 1}},
    {WeatherCondition::wintryMix, QT_TRANSLATE_NOOP("WeatherCondition", "weather.wintryMix"), "Wintry Mix", u"\U0001F328\uFE0F", "cloud.sleet.fill", {"blue", 0.8}, {"blue", 0.8}},
};
// clang-format on

constexpr Row unknown{WeatherCondition::blizzard,
                      QT_TRANSLATE_NOOP("WeatherCondition", "weather.unknown"),
                      "Unknown",
                      u"\u2753",
                      "questionmark.circle",
                      {"primary", 1},
                      {"primary", 1}};

// Scans the table in order and returns the first match, so a second entry for the same condition
// would never be reached. The fallback row carries blizzard merely to fill its condition field; it
// stands outside the table and is not compared, so blizzard still finds its own entry. The
// returned reference points to static data and stays valid.
const Row& rowFor(std::optional<WeatherCondition> condition)
{
    if (!condition)
        return unknown;
    for (const Row& row : rows) {
        if (row.condition == *condition)
            return row;
    }
    return unknown;
}

} // namespace

// Returns the key itself, not a translation: blowingDust gives "weather.dusty", and a missing
// condition gives "weather.unknown". fromLatin1 suffices because the keys are plain ASCII.
QString localizationKey(std::optional<WeatherCondition> condition)
{
    return QString::fromLatin1(rowFor(condition).key);
}

QString localizedName(std::optional<WeatherCondition> condition)
{
    const Row& row = rowFor(condition);
    // The key is looked up; without a translation the English name stands.
    const QString translated = QCoreApplication::translate("WeatherCondition", row.key);
    // Qt's translate hands back the source text when it finds no translation, so a result equal to
    // the key means none was found. For hot without a translation, "weather.hot" comes back and
    // "Hot" is returned. A translation that repeats the key literally counts as missing too.
    return translated == QLatin1String(row.key) ? QString::fromUtf8(row.englishName) : translated;
}

QString emoji(std::optional<WeatherCondition> condition)
{
    return QString::fromUtf16(rowFor(condition).emoji);
}

QString symbolName(std::optional<WeatherCondition> condition)
{
    return QString::fromLatin1(rowFor(condition).symbol);
}

// Whatever is not the light scheme takes the dark tint. For snow, light gives "blue" at 0.6 and
// dark gives "white" at 1; without a condition both give "primary" at 1.
WeatherTint tint(std::optional<WeatherCondition> condition, ColorScheme scheme)
{
    const Row& row = rowFor(condition);
    const Tint& tint = scheme == ColorScheme::light ? row.light : row.dark;
    return {QString::fromLatin1(tint.color), tint.opacity};
}

// The comparison is exact and case-sensitive, so "mostlyClear" matches and "MostlyClear" does not.
// It searches the enum's own case list, not the display table: a condition added to the enum alone
// would be recognised here and still be shown as "Unknown" until it gets a row.
std::optional<WeatherCondition> conditionFromRawValue(QStringView raw)
{
    for (const auto& entry : EnumInfo<WeatherCondition>::cases) {
        if (raw == QLatin1String(entry.raw))
            return entry.value;
    }
    return std::nullopt;
}

} // namespace vexlo::WeatherConditionPresentation
