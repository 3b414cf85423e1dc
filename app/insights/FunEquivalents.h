#pragma once
// The year's totals as playful comparisons (trips to the Moon, pizza slices, Marvel movies) and the sentences
// of the two cards that tell them.

#include "app/foundation/Units.h"
#include "app/insights/TextRun.h"

#include <QString>

namespace vexlo::insights {

struct EquivalentText
{
    QString value;
    QString description;
    QString emoji;
    bool operator==(const EquivalentText&) const = default;
};

/// From the steps' kilometres, picked among the qualifying rows by the step count.
EquivalentText distanceEquivalent(double kilometers, qint64 totalSteps);
/// From the steps' kilocalories; every row qualifies.
EquivalentText caloriesEquivalent(double kilocalories, qint64 totalSteps);
EquivalentText co2Equivalent(double kilometers, qint64 totalSteps);
EquivalentText bodyFatEquivalent(double kilocalories, UnitSystem unitSystem);
/// From the workouts' seconds, picked by the workout count.
EquivalentText workoutDurationEquivalent(double seconds, qint64 totalWorkouts);
/// From the workouts' metres; it has no description.
EquivalentText workoutDistanceEquivalent(double meters, qint64 totalWorkouts);

/// The fun and impact card's two sentences; `messageIndex` picks one of six wordings for both.
TextRuns funSentence(const EquivalentText& distance, const EquivalentText& calories, qint64 messageIndex);
TextRuns impactSentence(const EquivalentText& co2, const EquivalentText& bodyFat, qint64 messageIndex);

/// The workout equivalents card's two sentences; `messageIndex` picks one of four wordings for both.
TextRuns workoutDurationSentence(const QString& totalDuration, const QString& equivalent, qint64 messageIndex);
TextRuns workoutDistanceSentence(const QString& totalDistance, const QString& equivalent, const QString& description,
                                 qint64 messageIndex);

} // namespace vexlo::insights
