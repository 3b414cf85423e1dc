/*
 * Converts a route point between the platform's location, the stored struct and JSON. The seven
 * numbers travel by position, so the key table, the value arrays and the struct's member order
 * have to agree. The timestamp is handled apart from them, as the last member.
 */
#include "app/live-workout/manager/WorkoutSessionLocation.h"

#include "app/foundation/JsonCoding.h"

#include <array>

namespace vexlo {

namespace {

// Index i means the same number in toJson and fromJson: 3 is horizontalAccuracy in both. All are
// doubles, so a mismatch would still compile and silently swap values.
constexpr std::array<const char*, 7> numberKeys = {"latitude",         "longitude", "altitude", "horizontalAccuracy",
                                                   "verticalAccuracy", "course",    "speed"};

} // namespace

WorkoutSessionLocation WorkoutSessionLocation::fromLocation(const health::Location& location)
{
    return {location.latitude,         location.longitude, location.altitude, location.horizontalAccuracy,
            location.verticalAccuracy, location.course,    location.speed,    location.timestamp};
}

health::Location WorkoutSessionLocation::toLocation() const
{
    // Assigned by name, so this direction does not depend on the member order, unlike
    // fromLocation.
    health::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    location.altitude = altitude;
    location.horizontalAccuracy = horizontalAccuracy;
    location.verticalAccuracy = verticalAccuracy;
    location.course = course;
    location.speed = speed;
    location.timestamp = timestamp;
    return location;
}

QJsonObject WorkoutSessionLocation::toJson() const
{
    const std::array<double, 7> values = {latitude,         longitude, altitude, horizontalAccuracy,
                                          verticalAccuracy, course,    speed};
    QJsonObject object;
    for (size_t i = 0; i < numberKeys.size(); ++i)
        object.insert(QLatin1String(numberKeys[i]), values[i]);
    object.insert(QLatin1String("timestamp"), Json::secondsSinceReferenceDate(timestamp));
    return object;
}

std::optional<WorkoutSessionLocation> WorkoutSessionLocation::fromJson(const QJsonObject& object)
{
    std::array<double, 7> values{};
    for (size_t i = 0; i < numberKeys.size(); ++i) {
        const std::optional<double> value = Json::readDouble(object.value(QLatin1String(numberKeys[i])));
        // One unreadable number rejects the whole point; going on would leave the array's initial
        // 0, which looks like a real coordinate or speed.
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    const std::optional<QDateTime> timestamp = Json::readDate(object.value(QLatin1String("timestamp")));
    if (!timestamp)
        return std::nullopt;
    return WorkoutSessionLocation{values[0], values[1], values[2], values[3],
                                  values[4], values[5], values[6], *timestamp};
}

} // namespace vexlo
