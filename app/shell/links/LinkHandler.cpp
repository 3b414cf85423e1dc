/*
 * Applies to the app what the links functions decide about a URL. Both URL entry points compute a
 * LinkDecision and pass it to carryOut, which writes the log lines and then acts on the request;
 * text from outside is checked first and then joins the same path. A given answer is called before
 * carryOut returns, except for an invite: its answer stays in waitingInvites_ until inviteHandled
 * brings the same code or newer invites push it out.
 */
#include "app/shell/links/LinkHandler.h"

#include "app/shell/root/NavigationManager.h"
#include "app/shell/services/ShellServices.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo {

namespace {
/// Starting a workout from a link needs the newer platform's workout sessions.
constexpr int startWorkoutMinimumVersion = 26;
} // namespace

LinkHandler::LinkHandler(Environment environment) : env_(std::move(environment)) {}

void LinkHandler::handleDeepLink(const QUrl& url, const LinkAnswer& answer)
{
    // An https link on the product domain needs no second handler call: the decision already holds
    // the request and log lines of decideUniversalLink.
    carryOut(links::decideDeepLink(url, env_.productWebDomain), answer);
}

void LinkHandler::handleUniversalLink(const QUrl& url, const LinkAnswer& answer)
{
    carryOut(links::decideUniversalLink(url, env_.productWebDomain), answer);
}

void LinkHandler::openLinkText(const QByteArray& text, const LinkAnswer& answer)
{
    const links::LinkText link = links::linkFromText(text);
    if (!link.url) {
        // The log gets the specific reason, which quotes no part of the link, while the person
        // sees only the general text for notOurs.
        Log::line(u"DeepLink", QStringLiteral("ignored %1").arg(link.rejection));
        turnAway(links::LinkRefusal::notOurs, answer);
        return;
    }
    handleDeepLink(*link.url, answer);
}

void LinkHandler::turnAway(links::LinkRefusal reason, const LinkAnswer& answer)
{
    const QString text = links::refusalText(reason);
    env_.notices.showLinkRefused(text);
    if (answer)
        answer(LinkVerdict::turnedAway(text));
}

void LinkHandler::waitForInvite(const QString& code, const LinkAnswer& answer)
{
    if (!answer)
        return;
    // The navigation state holds one code: a link with another one was replaced by this one, and went its way.
    QList<WaitingInvite> replaced;
    // Walking backwards keeps the indexes still to visit valid while takeAt removes entries, and
    // prepend restores arrival order. With AB7K waiting twice and CD23 arriving, both AB7K entries
    // move to replaced, oldest first.
    for (qsizetype i = waitingInvites_.size() - 1; i >= 0; --i) {
        if (waitingInvites_[i].code != code)
            replaced.prepend(waitingInvites_.takeAt(i));
    }
    // Only entries with this same code are left here. With eight of them waiting, the oldest is
    // taken out, so the append below brings the list back to eight.
    while (waitingInvites_.size() >= maximumWaitingInvites)
        replaced.append(waitingInvites_.takeFirst());
    waitingInvites_.append({code, answer});
    // Answers run once the list is final, since a callback may hand in another link and change
    // waitingInvites_. The empty verdict means opened.
    for (const auto& waiting : replaced)
        waiting.answer({});
}

// The comparison is exact, and stored codes were upper-cased by the decision functions, so the
// caller must pass that form. Entries leave the list before their answers run; a code that no link
// waits for does nothing.
void LinkHandler::inviteHandled(const QString& code, bool accepted, const QString& message)
{
    QList<WaitingInvite> answered;
    for (qsizetype i = waitingInvites_.size() - 1; i >= 0; --i) {
        if (waitingInvites_[i].code == code)
            answered.prepend(waitingInvites_.takeAt(i));
    }
    for (const auto& waiting : answered)
        waiting.answer(accepted ? LinkVerdict{} : LinkVerdict::turnedAway(message));
}

void LinkHandler::carryOut(const links::LinkDecision& decision, const LinkAnswer& answer)
{
    for (const auto& line : decision.log)
        Log::line(line.tag, line.message);

    NavigationManager& navigation = *env_.navigation;
    ShellServices& services = *env_.services;
    // Holds answer by reference, so it may be called only while carryOut runs, not from the
    // dispatched task.
    const auto opened = [&answer] {
        if (answer)
            answer({});
    };
    // A new request type needs its own branch: the chain has no final else, so without one it
    // would compile, do nothing and leave the link unanswered.
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, links::TurnAway>) {
                turnAway(request.reason, answer);
            } else if constexpr (std::is_same_v<Request, links::SelectTab>) {
                navigation.setSelectedTab(request.tab == links::workoutTab ? workoutTab() : request.tab);
                opened();
            } else if constexpr (std::is_same_v<Request, links::StartWorkout>) {
                if (env_.settings.systemVersion() < startWorkoutMinimumVersion)
                    return turnAway(links::LinkRefusal::workoutStartUnavailable, answer);
                if (!env_.settings.hasCompletedOnboarding())
                    return turnAway(links::LinkRefusal::notSetUp, answer);
                // Checked before the type, so a link with an unknown type still opens the tab of a
                // workout already set up.
                if (services.workout.hasConfiguration()) {
                    navigation.setSelectedTab(links::workoutTab);
                    return opened();
                }
                if (!request.option)
                    return turnAway(links::LinkRefusal::unknownWorkoutKind, answer);
                // A task of its own, after this handler has returned, as the platform runs it.
                const StartWorkoutOption option = *request.option;
                // The option is copied because the decision may be gone when the task runs;
                // services and settings go in as bare pointers and must outlive it.
                MainThread::dispatch(
                    &navigation, [services = &services, navigation = &navigation, option, settings = &env_.settings] {
                        startWorkoutTask(*services, *navigation, *settings, option);
                    });
                // Whether the workout then starts is the workout controller's to say, in its own alerts.
                opened();
            } else if constexpr (std::is_same_v<Request, links::OpenBoard>) {
                navigation.setSelectedTab(0);
                navigation.setPendingTrodboardBoard(request.board);
                opened();
            } else if constexpr (std::is_same_v<Request, links::JoinGroup>) {
                // Whether the code opens a group is known once the invite flow has looked it up.
                waitForInvite(request.code, answer);
                // The answer is already waiting when the code reaches the navigation state, so an
                // outcome that comes back at once still finds it.
                navigation.setSelectedTab(0);
                navigation.setPendingGroupInviteCode(request.code);
            } else if constexpr (std::is_same_v<Request, links::ShowWorkoutDetail>) {
                // Looked up before any navigation, so a link to an unknown workout leaves the
                // current screen alone.
                const auto workout = services.workouts.workout(request.workoutId);
                if (!workout)
                    return turnAway(links::LinkRefusal::unknownWorkout, answer);
                navigation.showWorkout(*workout);
                opened();
            }
        },
        decision.request);
}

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
    QPointer<NavigationManager> navigation = &navigationManager;
    const LaunchSettings* settings = &launchSettings;
    // The callback may run later, so navigation is checked through a QPointer, while services and
    // settings must stay alive until then. It receives no result: hasConfiguration() is read again
    // after start() to learn whether a workout now exists.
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
