#pragma once
// The plain-text fact sheet every language-model prompt about one workout embeds, and the companion texts:
// time in heart-rate zones, the coaching focus of the activity, and the progression rule. Never shown to the
// person; wording and number formats are part of the prompts' contract.

#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutSplits.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace vexlo::WorkoutPromptFacts {

/// The unit settings the facts are written in; callers read them from their settings.
struct UnitSettings
{
    UnitSystem unitSystem = UnitSystem::metric;
    TemperatureUnit temperatureUnit = TemperatureUnit::automatic;
};

/// The labelled lines joined by line feeds.
QString facts(const WorkoutData& workout, std::optional<qint64> stepCount, const std::map<int, double>& timeInZones,
              const QList<WorkoutSplitStat>& splits, const UnitSettings& units);
/// "Zone 1 3:20, Zone 2 1:00"; none when no zone holds time.
std::optional<QString> zoneSummary(const std::map<int, double>& timeInZones);
QString coachingFocus(const QString& workoutType);
QString progressionRule(const WorkoutData& workout, const UnitSettings& units);

} // namespace vexlo::WorkoutPromptFacts
