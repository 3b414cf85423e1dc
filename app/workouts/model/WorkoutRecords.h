#pragma once
// The small records that the workout database reads and writes beside `WorkoutData`.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vexlo {

/// A light row of one workout for charts, trends and period summaries.
struct WorkoutSummaryRow
{
    QUuid id;
    QString workoutType;
    QDateTime startDate;
    double duration = 0;     ///< seconds
    double distance = 0;     ///< metres
    double activeEnergy = 0; ///< kilocalories
    std::optional<double> elevationGain;
    std::optional<double> averageHeartRate;
    std::optional<double> averagePace; ///< minutes per kilometre

    bool operator==(const WorkoutSummaryRow&) const = default;
};

/// The coach's written feedback on one workout.
struct WorkoutFeedbackContent
{
    QString feedback;
    QStringList tips;
    QString tryNextTime;

    bool operator==(const WorkoutFeedbackContent&) const = default;
};

/// Feedback as stored, with the language it was written in; `tips` is none when none were stored.
struct StoredWorkoutFeedback
{
    QString feedback;
    std::optional<QStringList> tips;
    QString tryNextTime;
    QString languageCode;

    bool operator==(const StoredWorkoutFeedback&) const = default;
};

/// A workout's start coordinate, in degrees.
struct WorkoutCoordinate
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const WorkoutCoordinate&) const = default;
};

} // namespace vexlo
