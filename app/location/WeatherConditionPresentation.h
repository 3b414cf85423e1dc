#pragma once

#include "app/settings/WeatherCondition.h"

#include <QString>

#include <optional>

namespace vexlo {

/// A named system colour of the view layer ("blue", "white", ..., "primary" for the foreground colour) with its
/// opacity.
struct WeatherTint
{
    QString colorName;
    double opacity = 1;
    bool operator==(const WeatherTint&) const = default;
};

/// How a weather condition is shown: name, emoji, symbol and tint. A condition the table does not know (none
/// here, or a raw text of a condition the weather service added later) shows as "Unknown".
namespace WeatherConditionPresentation {

enum class ColorScheme { light, dark };

QString localizationKey(std::optional<WeatherCondition> condition);
/// The localized name, with the English text as the fallback.
QString localizedName(std::optional<WeatherCondition> condition);
QString emoji(std::optional<WeatherCondition> condition);
QString symbolName(std::optional<WeatherCondition> condition);
WeatherTint tint(std::optional<WeatherCondition> condition, ColorScheme scheme);

/// The condition of a weather-service raw text ("mostlyClear"); none for any other text.
std::optional<WeatherCondition> conditionFromRawValue(QStringView raw);

} // namespace WeatherConditionPresentation
} // namespace vexlo
