/*
 * Codes the weather and workout-start records to JSON objects and back, and turns stored condition
 * texts into enum values. Decoding is all or nothing: a record comes back only when its required
 * fields read and no optional field is present but unreadable. Dates are written as seconds since
 * a reference date and read back through Json::readDate. Condition texts pass through a record
 * unchanged and are resolved only when weatherCondition() is called, so a text that names no
 * condition does not stop the record from loading.
 */
#include "app/settings/WeatherRecords.h"

#include "app/foundation/JsonCoding.h"

#include <QHash>

namespace vexlo {
namespace {

// Keys must have the form resolveWeatherCondition() produces, lower-case with no spaces or
// hyphens; a key such as "heavy rain" would never match. Several keys may share a condition, as
// "overcast" and "cloudy" do. The table is built on the first call and returned by reference.
const QHash<QString, WeatherCondition>& conditionSynonyms()
{
    static const QHash<QString, WeatherCondition> table{
        {QStringLiteral("clear"), WeatherCondition::clear},
        {QStringLiteral("mostlyclear"), WeatherCondition::mostlyClear},
        {QStringLiteral("partlycloudy"), WeatherCondition::partlyCloudy},
        {QStringLiteral("mostlycloudy"), WeatherCondition::mostlyCloudy},
        {QStringLiteral("cloudy"), WeatherCondition::cloudy},
        {QStringLiteral("overcast"), WeatherCondition::cloudy},
        {QStringLiteral("fog"), WeatherCondition::foggy},
        {QStringLiteral("foggy"), WeatherCondition::foggy},
        {QStringLiteral("haze"), WeatherCondition::haze},
        {QStringLiteral("hazy"), WeatherCondition::haze},
        {QStringLiteral("smoke"), WeatherCondition::smoky},
        {QStringLiteral("smoky"), WeatherCondition::smoky},
        {QStringLiteral("breezy"), WeatherCondition::breezy},
        {QStringLiteral("windy"), WeatherCondition::windy},
        {QStringLiteral("drizzle"), WeatherCondition::drizzle},
        {QStringLiteral("lightdrizzle"), WeatherCondition::drizzle},
        {QStringLiteral("rain"), WeatherCondition::rain},
        {QStringLiteral("rainy"), WeatherCondition::rain},
        {QStringLiteral("heavyrain"), WeatherCondition::heavyRain},
        {QStringLiteral("sunshowers"), WeatherCondition::sunShowers},
        {QStringLiteral("sunandrain"), WeatherCondition::sunShowers},
        {QStringLiteral("isolatedthunderstorms"), WeatherCondition::isolatedThunderstorms},
        {QStringLiteral("scatteredthunderstorms"), WeatherCondition::scatteredThunderstorms},
        {QStringLiteral("thunderstorms"), WeatherCondition::thunderstorms},
        {QStringLiteral("storms"), WeatherCondition::thunderstorms},
        {QStringLiteral("strongstorms"), WeatherCondition::strongStorms},
        {QStringLiteral("severestorms"), WeatherCondition::strongStorms},
        {QStringLiteral("snow"), WeatherCondition::snow},
        {QStringLiteral("snowy"), WeatherCondition::snow},
        {QStringLiteral("flurries"), WeatherCondition::flurries},
        {QStringLiteral("heavysnow"), WeatherCondition::heavySnow},
        {QStringLiteral("sunflurries"), WeatherCondition::sunFlurries},
        {QStringLiteral("sleet"), WeatherCondition::sleet},
        {QStringLiteral("wintrymix"), WeatherCondition::sleet},
        {QStringLiteral("blizzard"), WeatherCondition::blizzard},
        {QStringLiteral("blowingsnow"), WeatherCondition::blowingSnow},
        {QStringLiteral("freezingdrizzle"), WeatherCondition::freezingDrizzle},
        {QStringLiteral("freezingrain"), WeatherCondition::freezingRain},
        {QStringLiteral("hot"), WeatherCondition::hot},
        {QStringLiteral("frigid"), WeatherCondition::frigid},
        {QStringLiteral("hail"), WeatherCondition::hail},
        {QStringLiteral("hurricane"), WeatherCondition::hurricane},
        {QStringLiteral("tropicalstorm"), WeatherCondition::tropicalStorm},
        {QStringLiteral("blowingdust"), WeatherCondition::blowingDust},
        {QStringLiteral("dusty"), WeatherCondition::blowingDust},
    };
    return table;
}

// Reads a field that may be left out. An absent and an unreadable value both return none, and ok
// tells them apart: absent leaves it as it was, unreadable clears it. It is never set back to
// true, so one flag can run through several calls and keep an earlier failure.
std::optional<double> optionalDouble(const QJsonValue& value, bool& ok)
{
    if (Json::isAbsent(value))
        return std::nullopt;
    const auto number = Json::readDouble(value);
    ok = ok && number.has_value();
    return number;
}

} // namespace

std::optional<WeatherCondition> resolveWeatherCondition(QStringView text)
{
    QString normalized = text.trimmed().toString().toLower();
    if (normalized.isEmpty())
        return std::nullopt;
    // Each removal takes out the text wherever it stands, not just at the start.
    // "WeatherKit.WeatherCondition.mostlyClear" is lower-cased, loses its prefix and becomes
    // "mostlyclear", which the table maps to mostlyClear; "Partly-Cloudy" becomes "partlycloudy".
    normalized.remove(QStringLiteral("weatherkit.weathercondition."));
    normalized.remove(QStringLiteral("weathercondition."));
    normalized.remove(QStringLiteral("weatherkit."));
    normalized.remove(u' ');
    normalized.remove(u'-');
    // Only the single-word raw values are lower-case already; the rest come from the table.
    if (const auto condition = fromRawValue<WeatherCondition>(normalized))
        return condition;
    const auto& synonyms = conditionSynonyms();
    const auto it = synonyms.constFind(normalized);
    if (it == synonyms.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<WeatherCondition> WeatherData::weatherCondition() const
{
    // A condition text that resolves to nothing falls through to the description: with "unknown"
    // and "Light Drizzle" the result is drizzle.
    if (const auto resolved = resolveWeatherCondition(condition))
        return resolved;
    return resolveWeatherCondition(conditionDescription);
}

QJsonObject WeatherData::toJson() const
{
    QJsonObject object{
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("condition"), condition},
        {QStringLiteral("conditionDescription"), conditionDescription},
        {QStringLiteral("location"), location},
        {QStringLiteral("timestamp"), Json::secondsSinceReferenceDate(timestamp)},
    };
    if (humidity)
        object.insert(QStringLiteral("humidity"), *humidity);
    return object;
}

std::optional<WeatherData> WeatherData::fromJson(const QJsonObject& object)
{
    const auto temperature = Json::readDouble(object.value(QLatin1StringView("temperature")));
    const auto condition = Json::readString(object.value(QLatin1StringView("condition")));
    const auto description = Json::readString(object.value(QLatin1StringView("conditionDescription")));
    const auto location = Json::readString(object.value(QLatin1StringView("location")));
    const auto timestamp = Json::readDate(object.value(QLatin1StringView("timestamp")));
    // Tests that each value was read, not what it is, so a temperature of 0 passes. The humidity
    // read below can still clear the flag: a humidity that is present but unreadable rejects the
    // whole record.
    bool ok = temperature && condition && description && location && timestamp;
    const auto humidity = optionalDouble(object.value(QLatin1StringView("humidity")), ok);
    if (!ok)
        return std::nullopt;
    // The values fill the fields in declaration order. Condition, description and location are all
    // strings, so swapping them here or in the struct would still compile and mix up the texts.
    return WeatherData{*temperature, *condition, *description, *location, *timestamp, humidity};
}

QJsonObject ManualWeatherData::toJson() const
{
    // A record with neither reading becomes an object with this one key, and fromJson() requires
    // no other.
    QJsonObject object{{QStringLiteral("timestamp"), Json::secondsSinceReferenceDate(timestamp)}};
    if (temperature)
        object.insert(QStringLiteral("temperature"), *temperature);
    if (humidity)
        object.insert(QStringLiteral("humidity"), *humidity);
    return object;
}

std::optional<ManualWeatherData> ManualWeatherData::fromJson(const QJsonObject& object)
{
    const auto timestamp = Json::readDate(object.value(QLatin1StringView("timestamp")));
    bool ok = timestamp.has_value();
    // Both reads share ok, so either value being present but unreadable rejects the record, while
    // a missing one just stays none.
    const auto temperature = optionalDouble(object.value(QLatin1StringView("temperature")), ok);
    const auto humidity = optionalDouble(object.value(QLatin1StringView("humidity")), ok);
    if (!ok)
        return std::nullopt;
    return ManualWeatherData{temperature, humidity, *timestamp};
}

QJsonObject WorkoutStartLocation::toJson() const
{
    return QJsonObject{
        {QStringLiteral("latitude"), latitude},
        {QStringLiteral("longitude"), longitude},
        {QStringLiteral("capturedAt"), Json::secondsSinceReferenceDate(capturedAt)},
    };
}

std::optional<WorkoutStartLocation> WorkoutStartLocation::fromJson(const QJsonObject& object)
{
    const auto latitude = Json::readDouble(object.value(QLatin1StringView("latitude")));
    const auto longitude = Json::readDouble(object.value(QLatin1StringView("longitude")));
    const auto capturedAt = Json::readDate(object.value(QLatin1StringView("capturedAt")));
    // Presence is tested, not value, so a latitude or longitude of 0 is accepted as a place.
    if (!latitude || !longitude || !capturedAt)
        return std::nullopt;
    return WorkoutStartLocation{*latitude, *longitude, *capturedAt};
}

} // namespace vexlo
