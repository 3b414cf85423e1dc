#pragma once
// The insights screen's workouts over the app's workout database and the store's health-store side.
#include "app/insights/InsightsServices.h"

namespace vexlo {
class WorkoutRepository;
class DataStoreWorkouts;
} // namespace vexlo

namespace vexlo::insights {

/// The year's figures as the workout database sums them.
YearWorkoutFigures storedYearWorkoutFigures(WorkoutRepository& repository, int year, const DayCalendar& calendar);

class StoreInsightsWorkouts final : public InsightsWorkouts
{
public:
    StoreInsightsWorkouts(WorkoutRepository& repository, DataStoreWorkouts& store, QObject* parent = nullptr)
        : InsightsWorkouts(parent), repository_(repository), store_(store)
    {
    }

    QList<int> workoutYears() const override;
    YearWorkoutFigures workoutFigures(int year, const DayCalendar& calendar) const override;
    void fetchRoute(const QUuid& workoutId, QObject* context, std::function<void(Route)> done) override;
    void refreshWorkouts() override;

private:
    WorkoutRepository& repository_;
    DataStoreWorkouts& store_;
};

} // namespace vexlo::insights
