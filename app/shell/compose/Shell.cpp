/*
 * Builds the shell and connects what reaches it from outside: workout intents from the instance
 * channel, and workout cards that ask to be opened. It also gathers the dependencies of the
 * shell's intents from the other groups.
 */
#include "app/shell/compose/Shell.h"

namespace vexlo::compose {

std::unique_ptr<Shell> makeShell(InstanceChannel& instance, AppLocking& appLocking, Steps& steps,
                                 SearchIndexing& search, Notifications& notifications, Location& location,
                                 Background& background, LiveWorkout& live, Leaderboard& leaderboard, Scene& scene,
                                 const ui::Appearance& appearance)
{
    auto shell = std::make_unique<Shell>(instance, appLocking, steps, search, notifications, location, background, live,
                                         leaderboard, appearance);
    // The handler is captured by reference inside the heap-allocated Shell, whose destructor
    // removes this callback before the handler is destroyed.
    instance.setWorkoutIntentHandler([&handler = shell->intentHandler](intents::WorkoutIntent intent, auto answer) {
        handler.handle(intent, std::move(answer));
    });
    QObject::connect(&shell->activityNavigation, &activity::ActivityNavigation::workoutOpened, &scene.navigation,
                     [&navigation = scene.navigation, &workouts = steps.workoutRepository](const QUuid& id) {
                         // The card gives only an id, so the workout is looked up when it is
                         // opened. If it has been deleted meanwhile, nothing is shown.
                         if (const std::optional<WorkoutData> workout = workouts.get(id))
                             navigation.showWorkout(*workout);
                     });
    return shell;
}

std::unique_ptr<ShellIntents> makeIntents(QQmlEngine& engine, Scene& scene, Steps& steps, WorkoutDetail& detail,
                                          Coach& coach, const ui::Appearance& appearance)
{
    // The values are matched by position, so their order must follow the fields of
    // ShellIntentsDependencies.
    return std::make_unique<ShellIntents>(ShellIntentsDependencies{engine, scene.navigation, steps.dataStore,
                                                                   steps.workoutRepository, scene.shareCards,
                                                                   detail.records, coach.searchParser, appearance});
}

} // namespace vexlo::compose
