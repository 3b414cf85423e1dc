#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vexlo {

/// A kind of workout that a link, a quick start or a workout widget's configuration begins, by its text raw value
/// ("outdoorRun"), in the order the configuration lists them.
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

/// Every option in order.
QList<StartWorkoutOption> allStartWorkoutOptions();
/// The option whose raw value is exactly `raw` (case matters); none for any other text.
std::optional<StartWorkoutOption> startWorkoutOptionFromRawValue(const QString& raw);
QString rawValue(StartWorkoutOption option);
/// The option's title as the configuration shows it ("Outdoor Walk"), translated.
QString displayTitle(StartWorkoutOption option);
/// The type's display name: "Workout Type".
QString startWorkoutOptionTypeName();

} // namespace vexlo
