#pragma once
// What the simulated device records, as a pure function of a seed and the time: one person's steps in 5-minute
// samples that follow the day's rhythm, with weekday/weekend and seasonal variation and the odd very active or
// very quiet day, matching distance, energy and flights, hourly basal energy and heart rate, and a few workouts a
// week (walks, runs, rides, hikes, strength, yoga, intervals) with routes around the Englischer Garten in Munich
// and heart-rate samples. Days follow the calendar in force (`Calendar::current()`).

#include "platform/health/HealthDatabase.h"

#include <QDate>

namespace vexlo::health::simulation {

inline constexpr quint64 defaultSeed = 0x5EED'F00D'2024'0001ULL;

/// The simulated devices go by their own names: they are not any platform's products.
inline const QString simulatedPhoneName = QStringLiteral("Vexlo Simulated Phone");
inline const QString simulatedWatchName = QStringLiteral("Vexlo Simulated Watch");

/// Sources of what the device writes: the phone counts the day's steps, the watch records the workouts.
SourceRevision phoneSource();
Device phoneDevice();
SourceRevision watchSource();
Device watchDevice();

/// The person's heart-rate zones (maximum 190 bpm, five zones).
WorkoutZoneConfiguration heartRateZones();

/// A planned workout of one day.
struct PlannedWorkout
{
    WorkoutActivityType activityType = WorkoutActivityType::walking;
    QDateTime start;
    QDateTime end;
    int index = 0; ///< position within the day
};

/// The plan of one day: its total and its workouts.
struct DayPlan
{
    QDate date;
    QDateTime start; ///< local midnight
    QDateTime end;   ///< the next local midnight
    std::vector<PlannedWorkout> workouts;
    /// Steps per 5-minute bucket from `start`, outside workouts (a workout's steps come with the workout).
    std::vector<int> bucketSteps;
    int workoutSteps = 0;
    int totalSteps() const;
};

class SimulatedHistory
{
public:
    explicit SimulatedHistory(quint64 seed = defaultSeed) : seed_(seed) {}

    DayPlan plan(QDate date) const;

    /// Everything recorded in [from, to): step, distance, energy and flight samples of the 5-minute buckets (a
    /// bucket that is cut by the range gives the part inside it), basal energy and heart rate of the hours that end
    /// in the range, and each workout that ends in the range with all its samples and its route. Writing
    /// consecutive ranges gives the same totals as writing their union at once.
    HealthDatabase::WriteBatch record(const QDateTime& from, const QDateTime& to) const;

private:
    void recordDay(const DayPlan& plan, qint64 from, qint64 to, HealthDatabase::WriteBatch& batch) const;
    void recordWorkout(const DayPlan& plan, const PlannedWorkout& workout, HealthDatabase::WriteBatch& batch) const;

    quint64 seed_;
};

} // namespace vexlo::health::simulation
