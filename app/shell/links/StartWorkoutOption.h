#pragma once

#include "app/foundation/StartWorkoutOption.h"
#include "platform/health/HealthTypes.h"

namespace vexlo {

/// What a workout started with the option records: its activity type and where it takes place.
health::WorkoutConfiguration workoutConfiguration(StartWorkoutOption option);

} // namespace vexlo
