#pragma once
// The two procedures that carry a start: the start-up task (when the tab container is shown) and the
// scene-activation handler (each time the app comes to the foreground).
#include "app/shell/launch/LaunchSources.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

namespace vexlo {

struct ShellServices;

/// Runs on the GUI thread. The composition root builds the environment over the app's managers; tests over
/// recorders.
class LaunchProcedures : public QObject
{
    Q_OBJECT
public:
    /// Each outlives the procedures.
    struct Environment
    {
        LaunchAnalytics& analytics;
        ShellServices* services;
        LaunchSettings& settings;
        LaunchSteps& steps;
    };

    /// Days that each activation fetches again from the health store.
    static constexpr int activationFetchDays = 14;

    explicit LaunchProcedures(Environment environment) : env_(environment) {}

    /// Identify, capture "app_opened", ask for notification permission if needed, then run the root view's
    /// `launchPromptCheck`. `alive` is the object whose life the task is bound to: once it is gone (the tab
    /// container left the screen), the task goes no further.
    void runStartupTask(const QObject* alive, std::function<void()> launchPromptCheck);
    /// The scene became active: refresh the weather, fetch the recent days again (after onboarding), sync the
    /// leaderboard and its widgets, schedule the daily reminders, reset the daily unlock and update the app lock.
    void runSceneActivation();

private:
    Environment env_;
};

} // namespace vexlo
