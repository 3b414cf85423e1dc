#pragma once
// The heart-rate zones the health store keeps for a recorded workout (its zone group), else the person's
// preferred zone configuration; nothing when the platform has neither.

#include "app/workouts/model/HeartRateZones.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo {

namespace health {
class HealthStore;
struct WorkoutZoneConfiguration;
struct WorkoutZoneDuration;
} // namespace health

/// The app's zones of a health-store configuration, with the recorded durations when given.
std::optional<HeartRateZones> heartRateZones(const health::WorkoutZoneConfiguration& configuration,
                                             const std::vector<health::WorkoutZoneDuration>* durations);

/// Calls `completion` once, on the queue of `store`, which must outlive the call.
void loadSystemHeartRateZones(health::HealthStore& store, const QUuid& workoutId,
                              std::function<void(std::optional<HeartRateZones>)> completion);

} // namespace vexlo
