#pragma once
// The insights screen's workouts over the app's workout database and the store's health-store side.
#include "app/insights/InsightsServices.h"

namespace vexlo {
class WorkoutRepository;
class DataStoreWorkouts;
} // namespace vexlo

namespace vexlo::insights {

class StoreInsightsWorkouts final : public InsightsWorkouts
{
public:
    StoreInsightsWorkouts(WorkoutRepository& repository, DataStoreWorkouts& store, QObject* parent = nullptr)
        : InsightsWorkouts(parent), repository_(repository), store_(store)
    {
    }

    QList<int> workoutYears() const override;
    QList<WorkoutData> workoutsInYear(int year) const override;
    void fetchRoute(const QUuid& workoutId, QObject* context, std::function<void(Route)> done) override;
    void refreshWorkouts() override;

private:
    WorkoutRepository& repository_;
    DataStoreWorkouts& store_;
};

} // namespace vexlo::insights
