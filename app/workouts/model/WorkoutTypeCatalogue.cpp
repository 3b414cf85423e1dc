/*
 * Turns the platform's activity and location values into a list of configurations and into names,
 * symbols and quantity types, by way of one constant list and a few switches. isLocationAware
 * decides both how many configurations an activity gets and whether its display name carries a
 * location, so the two stay in step. Names and symbols go through the app's own WorkoutType, while
 * distance and speed types are looked up directly from the activity.
 */
#include "app/workouts/model/WorkoutTypeCatalogue.h"

#include "app/workouts/model/WorkoutType.h"

namespace vexlo::WorkoutTypeCatalogue {

using health::QuantityType;
using health::WorkoutActivityType;
using health::WorkoutSessionLocationType;

const QList<WorkoutActivityType>& catalogue()
{
    // Built on the first call and shared from then on, so callers can keep the reference. The
    // order here is also the order of availableWorkoutConfigurations().
    static const QList<WorkoutActivityType> list{
        WorkoutActivityType::walking,
        WorkoutActivityType::running,
        WorkoutActivityType::cycling,
        WorkoutActivityType::hiking,
        WorkoutActivityType::functionalStrengthTraining,
        WorkoutActivityType::traditionalStrengthTraining,
        WorkoutActivityType::mixedCardio,
        WorkoutActivityType::soccer,
        WorkoutActivityType::elliptical,
        WorkoutActivityType::highIntensityIntervalTraining,
        WorkoutActivityType::jumpRope,
        WorkoutActivityType::yoga,
    };
    return list;
}

bool isLocationAware(WorkoutActivityType activityType)
{
    // Rowing and swimming are not in catalogue(), but a configuration made elsewhere for one of
    // them still gets its location in displayName.
    switch (activityType) {
    case WorkoutActivityType::cycling:
    case WorkoutActivityType::rowing:
    case WorkoutActivityType::running:
    case WorkoutActivityType::swimming:
    case WorkoutActivityType::walking:
        return true;
    default:
        return false;
    }
}

QList<health::WorkoutConfiguration> availableWorkoutConfigurations()
{
    // Walking, running and cycling give two entries each and the other nine give one: 3 × 2 + 9 =
    // 15.
    QList<health::WorkoutConfiguration> configurations;
    for (WorkoutActivityType activityType : catalogue()) {
        if (isLocationAware(activityType)) {
            configurations.append({activityType, WorkoutSessionLocationType::outdoor});
            configurations.append({activityType, WorkoutSessionLocationType::indoor});
        } else {
            configurations.append({activityType, WorkoutSessionLocationType::unknown});
        }
    }
    return configurations;
}

QString symbolName(const health::WorkoutConfiguration& configuration)
{
    const WorkoutType kind = workoutTypeFromHealthKitActivityType(int(configuration.activityType));
    // Outdoor and unknown share the plain symbol; only indoor asks for the variant.
    return vexlo::symbolName(kind, configuration.locationType == WorkoutSessionLocationType::indoor);
}

QString activityDisplayName(WorkoutActivityType activityType)
{
    return localizedName(workoutTypeFromHealthKitActivityType(int(activityType)));
}

QString description(WorkoutSessionLocationType locationType)
{
    switch (locationType) {
    case WorkoutSessionLocationType::indoor:
        return QStringLiteral("Indoor");
    case WorkoutSessionLocationType::outdoor:
        return QStringLiteral("Outdoor");
    case WorkoutSessionLocationType::unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

QString displayName(const health::WorkoutConfiguration& configuration)
{
    QString name = activityDisplayName(configuration.activityType);
    if (!isLocationAware(configuration.activityType))
        return name;
    // An unknown location is not left out: running with no known location reads "Unknown" followed
    // by the activity's name.
    return description(configuration.locationType) + u' ' + name;
}

std::optional<QuantityType> distanceQuantityType(WorkoutActivityType activityType)
{
    // Hiking and soccer are measured with the walking and running quantity. An empty result means
    // that no distance is offered, which is what hasDistanceType tests.
    switch (activityType) {
    case WorkoutActivityType::hiking:
    case WorkoutActivityType::running:
    case WorkoutActivityType::soccer:
    case WorkoutActivityType::walking:
        return QuantityType::distanceWalkingRunning;
    case WorkoutActivityType::cycling:
        return QuantityType::distanceCycling;
    default:
        return std::nullopt;
    }
}

bool hasDistanceType(WorkoutActivityType activityType)
{
    return distanceQuantityType(activityType).has_value();
}

std::optional<QuantityType> speedQuantityType(WorkoutActivityType activityType)
{
    // Narrower than the distance lookup: hiking and soccer have a distance type but no speed type,
    // so hasDistanceType says nothing about speed.
    switch (activityType) {
    case WorkoutActivityType::cycling:
        return QuantityType::cyclingSpeed;
    case WorkoutActivityType::running:
        return QuantityType::runningSpeed;
    case WorkoutActivityType::walking:
        return QuantityType::walkingSpeed;
    default:
        return std::nullopt;
    }
}

} // namespace vexlo::WorkoutTypeCatalogue
