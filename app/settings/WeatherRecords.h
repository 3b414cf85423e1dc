#pragma once

// The weather and workout-start records kept in settings, coded to JSON by field name.

#include "app/settings/WeatherCondition.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vexlo {

/// The last weather fetched for the current place.
struct WeatherData
{
    double temperature = 0; ///< degrees Celsius, as the weather service reports it
    QString condition;      ///< raw text of the condition, "mostlyClear"
    QString conditionDescription;
    QString location; ///< "latitude, longitude" in default decimal text
    QDateTime timestamp;
    std::optional<double> humidity; ///< percent; left out of the JSON when none

    bool operator==(const WeatherData&) const = default;

    /// The condition that `condition` names, else the one that `conditionDescription` names.
    std::optional<WeatherCondition> weatherCondition() const;

    QJsonObject toJson() const;
    /// Needs the first five keys; a missing or null "humidity" reads as none.
    static std::optional<WeatherData> fromJson(const QJsonObject& object);
};

/// Weather entered by hand for a workout before the local database existed.
struct ManualWeatherData
{
    std::optional<double> temperature;
    std::optional<double> humidity;
    QDateTime timestamp;

    bool operator==(const ManualWeatherData&) const = default;

    QJsonObject toJson() const;
    static std::optional<ManualWeatherData> fromJson(const QJsonObject& object);
};

/// The place captured when a workout started, held until the stored workout takes it.
struct WorkoutStartLocation
{
    double latitude = 0;  ///< degrees
    double longitude = 0; ///< degrees
    QDateTime capturedAt;

    bool operator==(const WorkoutStartLocation&) const = default;

    QJsonObject toJson() const;
    static std::optional<WorkoutStartLocation> fromJson(const QJsonObject& object);
};

/// The condition that a stored condition text or description names, in any letter case, with or
/// without the weather type's name before it, with spaces or hyphens between words, or by a common
/// synonym ("overcast", "wintryMix"); none for anything else.
std::optional<WeatherCondition> resolveWeatherCondition(QStringView text);

} // namespace vexlo
