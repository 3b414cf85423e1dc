/*
 * Hands the composed managers to QML and builds the root of the app. Each group must already exist
 * when it is passed in, and the root's environment is exposed separately, as soon as the root has
 * been made.
 */
#include "app/shell/compose/Root.h"

#include "app/home/HomeServices.h"
#include "app/settings/SettingsSuite.h"
#include "app/shell/services/QmlSingletons.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/defaults/DefaultsSuite.h"

namespace vexlo::compose {

// A store counts as repaired when it reports a kept damaged file; an empty answer means there was
// none.
QList<StoreRepairNotice::Store> repairedStores(const WorkoutRepository& workouts)
{
    QList<StoreRepairNotice::Store> repaired;
    if (!workouts.damagedFileKept().isEmpty())
        repaired.append(StoreRepairNotice::Store::workouts);
    // Two suites share one entry. With the workouts and both suites damaged, the list is workouts,
    // settings, not three items.
    if (!settingsSuite().damagedFileKept().isEmpty() || !DefaultsSuite::standard().damagedFileKept().isEmpty())
        repaired.append(StoreRepairNotice::Store::settings);
    return repaired;
}

void exposeManagers(PlatformServices& platform, HealthServices& health, AccessPrompts& access, Steps& steps,
                    Notifications& notifications, Location& location, Scene& scene, Home& home, Coach& coach,
                    WorkoutDetail& detail, LiveWorkout& live, preferences::PreferencesServices& preferences)
{
    shell::exposeToQml(steps.dataStore);
    shell::exposeToQml(notifications.manager);
    shell::exposeToQml(notifications.permission);
    shell::exposeToQml(location.manager);
    shell::exposeToQml(scene.navigation);
    shell::exposeToQml(scene.settings);
    shell::exposeToQml(access.permissionPrompt);
    shell::exposeToQml(health.accessSheet);
    shell::exposeToQml(access.healthSettings);
    // The explicit type exposes the manager as the LiveWorkoutSource interface instead of its own
    // class. The other calls with a type argument do the same for theirs.
    shell::exposeToQml<LiveWorkoutSource>(live.manager);
    shell::exposeToQml<activity::WorkoutStarter>(live.starter);
    shell::exposeToQml<activity::SearchModelAvailability>(coach.searchModels);
    shell::exposeToQml(detail.services);
    shell::exposeToQml<HomeServices>(home.services);
    shell::exposeToQml(preferences);
    shell::exposeToQml(platform.liveActivities);
}

std::unique_ptr<Root> makeRoot(Launch& launch, Scene& scene, Steps& steps, Leaderboard& leaderboard, Shell& shell,
                               AccessPrompts& access, ui::ViewServices& view)
{
    auto root = std::make_unique<Root>(launch, scene, steps, leaderboard, shell, access, view);
    // The environment is a member of a Root on the heap, so its address stays the same when the
    // unique_ptr is returned.
    shell::exposeToQml(root->environment);
    return root;
}

} // namespace vexlo::compose
