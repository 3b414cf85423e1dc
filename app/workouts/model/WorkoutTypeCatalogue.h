#pragma once
// The workouts the phone can record, and how each configuration is named, drawn and measured.

#include "platform/health/HealthTypes.h"

#include <QList>
#include <QString>

#include <optional>

namespace vexlo::WorkoutTypeCatalogue {

/// The twelve recordable activities, in menu order.
const QList<health::WorkoutActivityType>& catalogue();
/// Activities that are offered and named with where they take place.
bool isLocationAware(health::WorkoutActivityType activityType);

/// Fifteen configurations: outdoor then indoor for the location-aware activities, one for the others.
QList<health::WorkoutConfiguration> availableWorkoutConfigurations();

/// The symbol of the configuration's kind, the indoor variant for an indoor location.
QString symbolName(const health::WorkoutConfiguration& configuration);
/// "Outdoor Walk" for a location-aware activity, the activity's name alone for the others.
QString displayName(const health::WorkoutConfiguration& configuration);
/// The localized name of the kind the activity maps to (`other` for activities outside the kinds).
QString activityDisplayName(health::WorkoutActivityType activityType);
/// "Unknown", "Indoor", "Outdoor" (not localized); any other number reads as "Unknown".
QString description(health::WorkoutSessionLocationType locationType);

bool hasDistanceType(health::WorkoutActivityType activityType);
std::optional<health::QuantityType> distanceQuantityType(health::WorkoutActivityType activityType);
std::optional<health::QuantityType> speedQuantityType(health::WorkoutActivityType activityType);

} // namespace vexlo::WorkoutTypeCatalogue
