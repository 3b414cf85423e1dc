#pragma once
// One recorded point of a running outdoor workout's route, as it is persisted so that a workout recovered after
// the app ended gets its earlier points back, and as the session screen draws it.
#include "platform/health/HealthTypes.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace vexlo {

struct WorkoutSessionLocation
{
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = 0;
    double course = 0;
    double speed = 0;
    QDateTime timestamp;

    bool operator==(const WorkoutSessionLocation&) const = default;

    static WorkoutSessionLocation fromLocation(const health::Location& location);
    health::Location toLocation() const;

    /// The eight keys, the timestamp as seconds since 2001-01-01 UTC.
    QJsonObject toJson() const;
    /// None unless all eight keys are present with numbers; other keys are ignored.
    static std::optional<WorkoutSessionLocation> fromJson(const QJsonObject& object);
};

} // namespace vexlo
