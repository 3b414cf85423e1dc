#pragma once

#include "app/shell/launch/LaunchSources.h"
#include "app/shell/links/Links.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace vexlo {

class NavigationManager;
struct ShellServices;

/// What became of a link: opened (or handed on to the screen that carries it out), or turned away.
struct LinkVerdict
{
    bool opened = true;
    /// For a link turned away: what the person was told.
    QString refusal;

    static LinkVerdict turnedAway(const QString& text) { return {false, text}; }
    bool operator==(const LinkVerdict&) const = default;
};

/// Hears what became of one link, once.
using LinkAnswer = std::function<void(const LinkVerdict&)>;

/// Tells the person why a link was turned away (a toast in the app).
class LinkNotices
{
public:
    virtual ~LinkNotices() = default;
    virtual void showLinkRefused(const QString& text) = 0;
};

/// Carries out what a link asks (links::decideDeepLink): it writes the navigation state and starts workouts,
/// writes the decision's log lines, and tells the person about a link it turns away. Runs on the GUI thread.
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
        LinkNotices& notices;
    };

    /// How many links may wait at once for the invite flow's outcome; an older one is answered as opened.
    static constexpr qsizetype maximumWaitingInvites = 8;

    explicit LinkHandler(Environment environment);

    /// Every URL the system opens in the app. `answer`, when given, hears what became of it: at once, or (an
    /// invite) once the invite flow has looked the code up (`inviteHandled`).
    void handleDeepLink(const QUrl& url, const LinkAnswer& answer = {});
    /// Web links (also reached from handleDeepLink for the product domain).
    void handleUniversalLink(const QUrl& url, const LinkAnswer& answer = {});
    /// A link as it arrives from outside (the command line, a later launch): checked (links::linkFromText), then
    /// handled as handleDeepLink does.
    void openLinkText(const QByteArray& text, const LinkAnswer& answer = {});
    /// Asks for workout authorization, starts the workout unless one is set up by then, and shows the workout tab
    /// (the list of workouts when none started).
    void startWorkoutFromLink(StartWorkoutOption option);

    /// The invite flow's outcome for `code` (upper case): answers the links that handed it that code. The flow
    /// has told the person already.
    void inviteHandled(const QString& code, bool accepted, const QString& message);

private:
    struct WaitingInvite
    {
        QString code;
        LinkAnswer answer;
    };

    static void startWorkoutTask(ShellServices& services, NavigationManager& navigation, const LaunchSettings& settings,
                                 StartWorkoutOption option);
    void carryOut(const links::LinkDecision& decision, const LinkAnswer& answer);
    /// Tells the person and answers the link.
    void turnAway(links::LinkRefusal reason, const LinkAnswer& answer);
    void waitForInvite(const QString& code, const LinkAnswer& answer);
    /// The workout tab where the tab container has it now, else the list of workouts.
    qint64 workoutTab() const;

    Environment env_;
    QList<WaitingInvite> waitingInvites_;
};

} // namespace vexlo
