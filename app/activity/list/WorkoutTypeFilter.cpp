/*
 * Compares a workout's stored type with a filter, letting all through before any text comparison.
 */
#include "app/activity/list/WorkoutTypeFilter.h"

namespace vexlo::activity {

bool matches(WorkoutTypeFilter filter, const QString& workoutType)
{
    return filter == WorkoutTypeFilter::all || workoutType == rawValue(filter);
}

} // namespace vexlo::activity
