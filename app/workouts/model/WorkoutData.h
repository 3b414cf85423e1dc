#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

/// One heart-rate reading of a workout.
struct HeartRateSample
{
    QDateTime timestamp;
    double bpm = 0;

    bool operator==(const HeartRateSample&) const = default;
};

/// One recorded workout as the views, share cards and coach tools see it.
/// `activeEngery` and `totalEngery` are spelled as they are stored.
struct WorkoutData
{
    QUuid id;            // the health store's identifier of the workout
    QString workoutType; // a WorkoutType display name such as "Walking"
    QDateTime startDate;
    QDateTime endDate;
    double duration = 0;     // seconds
    double distance = 0;     // metres
    double activeEngery = 0; // kilocalories
    double totalEngery = 0;  // kilocalories
    std::optional<double> averageHeartRate;
    std::optional<double> maxHeartRate;
    std::optional<QList<HeartRateSample>> heartRateSamples; // absent until loaded
    std::optional<double> averagePace;                      // minutes per kilometre
    std::optional<double> elevationGain;                    // metres
    std::optional<bool> isIndoor;
    std::optional<double> temperature; // degrees Celsius
    std::optional<double> humidity;    // percent (65 for 65 %), the one unit of every source

    bool operator==(const WorkoutData&) const = default;
};

/// The workout type names that group on their own; everything else files under "Other".
const QSet<QString>& knownWorkoutTypeNames();

} // namespace vexlo

// A workout travels in signals and, opaque, through QML.
Q_DECLARE_METATYPE(vexlo::WorkoutData)
