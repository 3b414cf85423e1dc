/*
 * Joins the groups made earlier into the objects that run the launch, the root view and the
 * opening of links. The Root constructor passes pointers to the shell's services, the scene's
 * managers and its own members into the launch procedures, the environment and the link handler.
 * Invite results then flow from the leaderboard to the link handler by a signal. The order of
 * Root's members matters, as later ones are built from earlier ones, and the groups passed in must
 * outlive it.
 */
#pragma once

#include "app/leaderboard/groups/GroupInviteCoordinator.h"
#include "app/preferences/PreferencesServices.h"
#include "app/preferences/about/Changelog.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/shell/compose/Access.h"
#include "app/shell/compose/Coach.h"
#include "app/shell/compose/Health.h"
#include "app/shell/compose/Home.h"
#include "app/shell/compose/Launch.h"
#include "app/shell/compose/Leaderboard.h"
#include "app/shell/compose/LiveWorkout.h"
#include "app/shell/compose/Location.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Shell.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/compose/WorkoutDetail.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/BuildSettings.h"
#include "app/shell/launch/LaunchProcedures.h"
#include "app/shell/launch/StoreRepairNotice.h"
#include "app/shell/links/LinkHandler.h"
#include "app/shell/links/LinkToasts.h"
#include "app/shell/root/RootEnvironment.h"
#include "platform/ui/ViewServices.h"
#include <QDesktopServices>

#include <memory>

namespace vexlo::compose {

// Narrows the toast manager to the single call that the root environment needs. The toasts shown
// through it are the persistent kind, with no duration given.
class PersistentSuccessToasts final : public SuccessToasts
{
public:
    explicit PersistentSuccessToasts(presentation::ToastWindowManager& toasts) : toasts_(toasts) {}
    void showSuccess(const QString& title) override { toasts_.showPersistentSuccess(title); }

private:
    presentation::ToastWindowManager& toasts_;
};

/// The stores that were found damaged at this launch and started afresh (their files kept beside them).
QList<StoreRepairNotice::Store> repairedStores(const WorkoutRepository& workouts);

/// The scene's delegate, the launch procedures, the root view's environment and the link handler.
struct Root
{
    // The initializers run in the order in which the members are declared. The environment takes
    // the addresses of procedures, successToasts and repairNotice, so a Root must stay where it
    // was built: a copy or a move would leave those pointers aimed at the old object. The release
    // notes flag and the list of repaired stores are worked out once, here, and do not follow
    // later changes.
    Root(Launch& launch, Scene& scene, Steps& steps, Leaderboard& leaderboard, Shell& shell, AccessPrompts& access,
         ui::ViewServices& view)
        : sceneDelegate(scene.settings, view.appearance, BuildSettings::supportMailAddress(),
                        [](const QUrl& url) { return QDesktopServices::openUrl(url); }),
          procedures({
              .analytics = launch.analytics,
              .services = &shell.services,
              .settings = launch.settings,
              .steps = launch.steps,
          }),
          successToasts(scene.toasts), repairNotice(repairedStores(steps.workoutRepository)),
          environment({
              .procedures = &procedures,
              .navigation = &scene.navigation,
              .services = &shell.services,
              .dataStore = &steps.dataStore,
              .timeChange = &scene.timeChange,
              .successToasts = &successToasts,
              .boardSelector = &leaderboard.boardSelector,
              .hasReleaseNotes = !preferences::releases().isEmpty(),
              .settings = &scene.settings,
              .accountSignIn = &leaderboard.accountSignIn,
              .platform = &view.platform,
              .repairNotice = &repairNotice,
              .permissionPrompt = &access.permissionPrompt,
          }),
          linkNotices(scene.toasts, view.colors), links({
                                                      .navigation = &scene.navigation,
                                                      .services = &shell.services,
                                                      .productWebDomain = BuildSettings::productWebDomain(),
                                                      .settings = launch.settings,
                                                      .notices = linkNotices,
                                                  })
    {
        // An invite link's verdict is the invite flow's.
        QObject::connect(&leaderboard.groupInvites, &leaderboard::GroupInviteCoordinator::inviteHandled,
                         &scene.navigation, [this](const QString& code, bool accepted, const QString& message) {
                             // The code, the verdict and the message go on unchanged, for refused
                             // invites as well as accepted ones.
                             links.inviteHandled(code, accepted, message);
                         });
    }

    // Gets the opening of URLs as a function, so the delegate itself does not depend on
    // QDesktopServices.
    AppSceneDelegate sceneDelegate;
    // Declared before environment, which points to it, and so destroyed after it.
    LaunchProcedures procedures;
    PersistentSuccessToasts successToasts;
    // Filled from repairedStores during construction; with no damaged store the list it receives
    // is empty.
    StoreRepairNotice repairNotice;
    // Exposed to QML by makeRoot, not by the constructor. It holds pointers to three neighbours
    // declared above it and to parts of the scene, the shell, the leaderboard, the access prompts
    // and the view services.
    RootEnvironment environment;
    LinkToasts linkNotices;
    // Comes last because it is given linkNotices, which must be built first.
    LinkHandler links;
};

/// The scene's content: the managers in the environment, in this order (no view reads the watch link; the app lock,
/// the profile and the leaderboard have no manager here), then the desktop's own questions.
void exposeManagers(PlatformServices& platform, HealthServices& health, AccessPrompts& access, Steps& steps,
                    Notifications& notifications, Location& location, Scene& scene, Home& home, Coach& coach,
                    WorkoutDetail& detail, LiveWorkout& live, preferences::PreferencesServices& preferences);

// Call it after the shell has been made, since the procedures, the environment and the link
// handler all take the address of its services. The caller owns the result and must keep it for as
// long as QML uses the environment.
std::unique_ptr<Root> makeRoot(Launch& launch, Scene& scene, Steps& steps, Leaderboard& leaderboard, Shell& shell,
                               AccessPrompts& access, ui::ViewServices& view);

} // namespace vexlo::compose
