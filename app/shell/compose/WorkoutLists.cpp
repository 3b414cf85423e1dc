/*
 * Builds the workout lists and exposes each to QML under the type named in the template argument,
 * then hands ownership to the caller.
 */
#include "app/shell/compose/WorkoutLists.h"
#include "app/shell/services/QmlSingletons.h"

namespace vexlo::compose {

std::unique_ptr<WorkoutLists> makeWorkoutLists(Steps& steps, Coach& coach)
{
    auto lists = std::make_unique<WorkoutLists>(steps, coach);
    shell::exposeToQml<activity::ActivityWorkouts>(lists->activity);
    shell::exposeToQml<history::HistoryWorkouts>(lists->history);
    shell::exposeToQml<insights::InsightsWorkouts>(lists->insights);
    return lists;
}

} // namespace vexlo::compose
