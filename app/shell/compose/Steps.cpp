/*
 * Builds the step group on the health store, then attaches the workout store, the watch link and
 * the widget reloads, which share one data store and its workouts. The health store is
 * dereferenced, so it must exist beforehand.
 */
#include "app/shell/compose/Steps.h"

#include "app/watch/compose/WatchCompose.h"
#include "app/widgets/compose/WidgetsCompose.h"
#include "app/workouts/store/compose/WorkoutStoreCompose.h"

namespace vexlo::compose {

std::unique_ptr<Steps> makeSteps(HealthServices& health, const health::AccessRequest& healthTypes,
                                 widgets::WidgetCenter& widgetCenter)
{
    auto steps = std::make_unique<Steps>(*health.store, healthTypes);
    composeWorkoutStore(steps->dataStore, steps->dataStoreWorkouts);
    composeWatch(steps->dataStore, steps->dataStoreWorkouts, steps->watchLink);
    composeWidgetReloads(steps->dataStore, steps->dataStoreWorkouts, widgetCenter);
    return steps;
}

} // namespace vexlo::compose
