#pragma once

#include "app/activity/ActivityStores.h"
#include "app/history/HistoryWorkouts.h"
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/shell/compose/Coach.h"
#include "app/shell/compose/Steps.h"

#include <memory>

namespace vexlo::compose {

/// What the Activity tab lists and searches and what the history screen marks, over the workout database, the
/// store's workout side and the search parser.
struct WorkoutLists
{
    WorkoutLists(Steps& steps, Coach& coach)
        : activity(steps.workoutRepository, steps.dataStoreWorkouts, coach.searchParser),
          history(steps.workoutRepository), insights(steps.workoutRepository, steps.dataStoreWorkouts)
    {
    }

    activity::StoreActivityWorkouts activity;
    history::RepositoryHistoryWorkouts history;
    insights::StoreInsightsWorkouts insights;
};

std::unique_ptr<WorkoutLists> makeWorkoutLists(Steps& steps, Coach& coach);

} // namespace vexlo::compose
