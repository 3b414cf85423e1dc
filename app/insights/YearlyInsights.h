#pragma once
// The year in review as plain values: one calendar year's step, engagement and workout figures, computed together
// from the stored step days and the year's workouts. Built off the GUI thread and handed over whole.

#include "app/foundation/DayCalendar.h"
#include "app/steps/StepDailyRecord.h"
#include "app/steps/YearlyGoalProgress.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRangeFigures.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace vexlo::insights {

struct BestDay
{
    qint64 steps = 0;
    QDateTime date;
    bool operator==(const BestDay&) const = default;
};

struct StepMetrics
{
    qint64 totalSteps = 0;
    double totalDistance = 0; // kilometres
    double totalCalories = 0;
    qint64 totalFlights = 0;
    qint64 averageDailySteps = 0;
    std::optional<BestDay> bestDay;
    qint64 daysOver10K = 0;
    bool operator==(const StepMetrics&) const = default;
};

struct EngagingMetrics
{
    qint64 daysGoalAchieved = 0;
    qint64 longestStreak = 0;
    std::optional<int> mostActiveWeekday; // 1 Sunday ... 7 Saturday
    qint64 mostActiveWeekdayAvg = 0;
    std::optional<int> peakHour;
    qint64 peakHourAvg = 0;
    std::optional<int> bestMonth;
    qint64 bestMonthTotal = 0;
    qint64 weekendAvgSteps = 0;
    qint64 weekdayAvgSteps = 0;
    bool operator==(const EngagingMetrics&) const = default;
};

struct TypeCount
{
    QString type;
    qint64 count = 0;
    bool operator==(const TypeCount&) const = default;
};

struct WorkoutMetrics
{
    qint64 totalWorkouts = 0;
    double totalDuration = 0; // seconds
    double totalDistance = 0; // metres
    double totalCalories = 0;
    std::optional<WorkoutData> longestWorkout;
    std::optional<WorkoutData> farthestWorkout;
    std::optional<WorkoutData> mostCaloriesWorkout;
    std::optional<WorkoutData> fastestPaceWorkout;
    std::optional<WorkoutData> earliestWorkout;
    std::optional<WorkoutData> latestWorkout;
    std::optional<WorkoutData> mostElevationWorkout;
    std::optional<WorkoutData> maxHeartRateWorkout;
    std::optional<QString> mostCommonType;
    qint64 mostCommonTypeCount = 0;
    QList<TypeCount> typeBreakdown;
    std::optional<double> averageHeartRate;
    bool operator==(const WorkoutMetrics&) const = default;
};

struct WorkoutBreakdown
{
    qint64 outdoorCount = 0;
    qint64 indoorCount = 0;
    qint64 weekdayCount = 0;
    qint64 weekendCount = 0;
    std::optional<double> fastestPace;
    double totalElevation = 0;
    bool operator==(const WorkoutBreakdown&) const = default;
};

/// Workout starts by weekday (row 0 Sunday) and hour.
struct TrainingClock
{
    std::array<std::array<qint64, 24>, 7> counts{};
    qint64 maxCount = 0;
    bool operator==(const TrainingClock&) const = default;
};

/// A year's workout figures, however they were summed.
struct YearWorkoutFigures
{
    WorkoutMetrics metrics;
    WorkoutBreakdown breakdown;
    TrainingClock clock;
    bool operator==(const YearWorkoutFigures&) const = default;
};

struct Snapshot
{
    /// Every year with a stored day or a workout, newest first.
    QList<int> availableYears;
    StepMetrics stepMetrics;
    EngagingMetrics engagingMetrics;
    WorkoutMetrics workoutMetrics;
    WorkoutBreakdown workoutBreakdown;
    TrainingClock trainingClock;
    /// Weekday 1...7 to summed steps; a weekday without a stored day has no key.
    QMap<int, qint64> weekdayStepTotals;
    YearlyGoalProgress yearlyGoalProgress;
};

/// What one snapshot is computed from, read by the caller.
struct SnapshotInputs
{
    int year = 0;
    QList<StepDailyRecord> stepRecords; // in stored order
    QList<int> workoutYears;
    YearWorkoutFigures workoutFigures;
    qint64 stepGoal = 10000;
    qint64 yearlyStepGoal = 3650000;
    QDateTime now;
};

Snapshot buildSnapshot(const SnapshotInputs& inputs, const DayCalendar& calendar);

StepMetrics computeStepMetrics(const QList<StepDailyRecord>& records);
WorkoutMetrics computeWorkoutMetrics(const QList<WorkoutData>& workouts, const DayCalendar& calendar);
WorkoutBreakdown computeWorkoutBreakdown(const QList<WorkoutData>& workouts, const DayCalendar& calendar);
TrainingClock computeTrainingClock(const QList<WorkoutData>& workouts, const DayCalendar& calendar);
/// The figures of a year's workouts listed newest first, as the store lists them.
YearWorkoutFigures computeYearWorkoutFigures(const QList<WorkoutData>& workouts, const DayCalendar& calendar);
/// The same figures from the database's sums of the year in the calendar's zone: kinds the app does not know
/// count as "Other", and of equal counts the kind met first newest first leads.
YearWorkoutFigures yearWorkoutFiguresFrom(const WorkoutRangeFigures& figures);
/// The end of the yearly goal's pace: 31 December of a past year, now for the current and later years.
QDateTime goalReferenceDate(int year, const QDateTime& now, const DayCalendar& calendar);
/// The stored days of each requested year, in stored order; a year without days has no key.
QMap<int, QList<StepDailyRecord>> groupStepRecordsByYear(const QList<StepDailyRecord>& records, const QList<int>& years,
                                                         const DayCalendar& calendar);

} // namespace vexlo::insights
