#pragma once

#include "platform/health/HealthTypes.h"

#include <QString>

#include <optional>

namespace vexlo {

/// A kind of workout that a link or a quick start can begin, by its text raw value ("outdoorRun").
enum class StartWorkoutOption {
    outdoorWalk,
    indoorWalk,
    outdoorRun,
    indoorRun,
    outdoorCycle,
    indoorCycle,
    hike,
    functionalStrength,
    traditionalStrength,
    mixedCardio,
    soccer,
    elliptical,
    hiit,
    jumpRope,
    yoga,
};

/// The option whose raw value is exactly `raw` (case matters); none for any other text.
std::optional<StartWorkoutOption> startWorkoutOptionFromRawValue(const QString& raw);
QString rawValue(StartWorkoutOption option);
/// What a workout started with the option records: its activity type and where it takes place.
health::WorkoutConfiguration workoutConfiguration(StartWorkoutOption option);

} // namespace vexlo
