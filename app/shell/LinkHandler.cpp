/*
 * Applies the decisions of the links functions to the navigation state and the workout service.
 * Both handlers pass their decision to carryOut(), which logs it and acts by the type of its
 * request. Starting a workout outlasts the call: it runs as a later task and ends in the
 * authorization callback. The services and settings are held there by plain pointer, so they have
 * to outlive it.
 */
#include "app/shell/LinkHandler.h"

#include "app/shell/NavigationManager.h"
#include "app/shell/ShellServices.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo {

namespace {
/// Starting a workout from a link needs the newer platform's workout sessions.
constexpr int startWorkoutMinimumVersion = 26;
} // namespace

LinkHandler::LinkHandler(Environment environment) : env_(std::move(environment)) {}

void LinkHandler::handleDeepLink(const QUrl& url)
{
    // decideDeepLink itself turns an https link of the product domain into the universal-link
    // decision, so one call covers both forms.
    carryOut(links::decideDeepLink(url, env_.productWebDomain));
}

void LinkHandler::handleUniversalLink(const QUrl& url)
{
    carryOut(links::decideUniversalLink(url, env_.productWebDomain));
}

void LinkHandler::carryOut(const links::LinkDecision& decision)
{
    // Logged before the request is looked at, so links that lead to nothing leave their lines too.
    for (const auto& line : decision.log)
        Log::line(line.tag, line.message);

    NavigationManager& navigation = *env_.navigation;
    ShellServices& services = *env_.services;
    // The chain has no final else: a request type without a branch compiles and does nothing, so a
    // new one has to be added here by hand.
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, links::SelectTab>) {
                navigation.setSelectedTab(request.tab == links::workoutTab ? workoutTab() : request.tab);
            } else if constexpr (std::is_same_v<Request, links::StartWorkout>) {
                // On a version below 26, or before onboarding is done, the link changes nothing,
                // not even the tab.
                if (env_.settings.systemVersion() < startWorkoutMinimumVersion ||
                    !env_.settings.hasCompletedOnboarding())
                    return;
                // Asked before the option, so a link with a missing or unknown type still leads to
                // a workout already set up.
                if (services.workout.hasConfiguration()) {
                    navigation.setSelectedTab(links::workoutTab);
                    return;
                }
                if (!request.option)
                    return;
                // A task of its own, after this handler has returned, as the platform runs it.
                const StartWorkoutOption option = *request.option;
                // The option is copied because the decision may be gone when the task runs.
                MainThread::dispatch(
                    &navigation, [services = &services, navigation = &navigation, option, settings = &env_.settings] {
                        startWorkoutTask(*services, *navigation, *settings, option);
                    });
            } else if constexpr (std::is_same_v<Request, links::OpenBoard>) {
                navigation.setSelectedTab(0);
                navigation.setPendingTrodboardBoard(request.board);
            } else if constexpr (std::is_same_v<Request, links::JoinGroup>) {
                navigation.setSelectedTab(0);
                // Already upper-cased and checked by the decision: "ab2c" in the link arrives as
                // "AB2C".
                navigation.setPendingGroupInviteCode(request.code);
            } else if constexpr (std::is_same_v<Request, links::ShowWorkoutDetail>) {
                // An id that matches no workout leaves the navigation as it is.
                if (const auto workout = services.workouts.workout(request.workoutId))
                    navigation.showWorkout(*workout);
            }
        },
        decision.request);
}

// Goes straight to the task, without the version, onboarding and existing-workout checks that
// carryOut() makes first.
void LinkHandler::startWorkoutFromLink(StartWorkoutOption option)
{
    startWorkoutTask(*env_.services, *env_.navigation, env_.settings, option);
}

qint64 LinkHandler::workoutTab() const
{
    return links::tabShowingWorkouts(env_.settings.systemVersion(), env_.services->workout.hasConfiguration());
}

void LinkHandler::startWorkoutTask(ShellServices& serviceSet, NavigationManager& navigationManager,
                                   const LaunchSettings& launchSettings, StartWorkoutOption option)
{
    ShellServices* services = &serviceSet;
    // The authorization callback may come after the navigation manager is gone; the QPointer is
    // null then and the tab change is skipped, though the workout still starts.
    QPointer<NavigationManager> navigation = &navigationManager;
    const LaunchSettings* settings = &launchSettings;
    services->workout.requestAuthorization([services, navigation, settings, option] {
        // Two links in quick succession each get here; only the first finds no workout set up.
        if (!services->workout.hasConfiguration())
            services->workout.start(workoutConfiguration(option));
        // A workout that did not start has no tab: its list shows instead.
        if (navigation)
            navigation->setSelectedTab(
                links::tabShowingWorkouts(settings->systemVersion(), services->workout.hasConfiguration()));
    });
}

} // namespace vexlo
