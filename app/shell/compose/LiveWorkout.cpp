#include "app/shell/compose/LiveWorkout.h"

namespace vexlo::compose {

std::unique_ptr<LiveWorkout> makeLiveWorkout(PlatformServices& platform, HealthServices& health,
                                             const health::AccessRequest& healthTypes, Steps& steps, Location& location,
                                             Scene& scene, const ui::Colors& colors)
{
    auto live = std::make_unique<LiveWorkout>(platform, health, healthTypes, steps, location, scene);
    // A route the health store would not take is kept, and so is an end it could not save yet; the person hears
    // of it in a toast, and the kept routes are tried again now.
    const auto warn = [&toasts = scene.toasts, &colors](double seconds) { return warning(toasts, colors, seconds); };
    QObject::connect(&live->manager, &WorkoutManager::routeNotSaved, &scene.toasts, warn(4.0));
    QObject::connect(&live->manager, &WorkoutManager::workoutNotSaved, &scene.toasts, warn(6.0));
    QObject::connect(&live->manager, &WorkoutManager::controlNotSaved, &scene.toasts, warn(6.0));
    // Workouts from the health store that the workout database refused (a full disk) are tried again by the
    // store itself.
    QObject::connect(&steps.dataStoreWorkouts, &DataStoreWorkouts::workoutsNotStored, &scene.toasts, warn(6.0));
    live->manager.saveKeptRoutes();
    QObject::connect(&live->widget, &WorkoutWidgetViewModel::liveActivityActiveReported, &live->manager,
                     &WorkoutManager::setIsLiveActivityActive);
    return live;
}

} // namespace vexlo::compose
