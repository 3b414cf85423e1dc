#pragma once
// A stretch of time's workout figures as the database sums them: totals, kinds, the starts by weekday and hour of
// a time zone, and the record workouts, without reading every workout of the stretch.
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vexlo {

struct WorkoutRangeFigures
{
    struct Kind
    {
        QString type; // as stored
        qint64 count = 0;
        QDateTime newestStart;
        bool operator==(const Kind&) const = default;
    };

    qint64 count = 0;
    // Summed newest first, as a loop over the stretch's list would; figures kept over a write add or take off the
    // changed rows at the end, which can move the last binary digit, never a shown figure.
    double duration = 0;
    double distance = 0;
    double activeEnergy = 0;
    double elevationGain = 0;
    double averageHeartRateSum = 0;
    qint64 averageHeartRateCount = 0;
    qint64 indoorCount = 0;
    qint64 outdoorCount = 0;
    /// The smallest average pace of a workout that is no ride.
    std::optional<double> fastestPace;
    QList<Kind> kinds;
    /// Starts by weekday (row 0 Sunday) and hour in the zone asked for.
    std::array<std::array<qint64, 24>, 7> startsByWeekdayHour{};

    // The records; of equal ones the newest.
    std::optional<WorkoutData> longest;
    std::optional<WorkoutData> farthest;
    std::optional<WorkoutData> mostCalories;
    std::optional<WorkoutData> fastestPaceWorkout; // no ride, a pace above zero
    std::optional<WorkoutData> earliestInDay;      // by the minute of its start in the zone
    std::optional<WorkoutData> latestInDay;
    std::optional<WorkoutData> mostElevation;
    std::optional<WorkoutData> highestMaxHeartRate;

    bool operator==(const WorkoutRangeFigures&) const = default;
};

} // namespace vexlo
