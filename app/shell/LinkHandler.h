#pragma once

#include "app/shell/LaunchSources.h"
#include "app/shell/Links.h"

#include <QString>
#include <QUrl>

namespace vexlo {

class NavigationManager;
struct ShellServices;

/// Carries out what a link asks (links::decideDeepLink): it writes the navigation state and starts workouts,
/// nothing else, and writes the decision's log lines. Runs on the GUI thread.
class LinkHandler
{
public:
    struct Environment
    {
        NavigationManager* navigation;
        ShellServices* services;
        /// The product's web domain, in lower case.
        QString productWebDomain;
        LaunchSettings& settings;
    };

    explicit LinkHandler(Environment environment);

    /// Every URL the system opens in the app.
    void handleDeepLink(const QUrl& url);
    /// Web links (also reached from handleDeepLink for the product domain).
    void handleUniversalLink(const QUrl& url);
    /// Asks for workout authorization, starts the workout unless one is set up by then, and shows the workout tab
    /// (the list of workouts when none started).
    void startWorkoutFromLink(StartWorkoutOption option);

private:
    static void startWorkoutTask(ShellServices& services, NavigationManager& navigation, const LaunchSettings& settings,
                                 StartWorkoutOption option);
    void carryOut(const links::LinkDecision& decision);
    /// The workout tab where the tab container has it now, else the list of workouts.
    qint64 workoutTab() const;

    Environment env_;
};

} // namespace vexlo
