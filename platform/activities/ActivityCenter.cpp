/*
 * Holds the running activities and mirrors each one onto a desktop notification and the app's
 * banner. A request, a content change or an end arms the stale or dismissal timer, then goes
 * through present(), which sends the formatted text to the desktop and chooses the banner anew.
 * Timers come back later with an activity's id, look it up and mark it stale or dismiss it. Timers
 * and desktop entries are keyed by that id. The notifier answers through a callback, so a desktop
 * entry can outlive its activity until the answer is in.
 */
#include "platform/activities/ActivityCenter.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/notifications/DesktopNotifier.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>

namespace vexlo::activities {
namespace {

const auto tag = u"LiveActivities";
const QString enabledKey = QStringLiteral("enabled");

// Eight 32-bit words make a token of 32 raw bytes, not text. The byte array copies them, so it
// does not depend on the local array.
QByteArray randomPushToken()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(sizeof(words)));
}

// A date in the past gives no delay instead of a negative one: 3 seconds ago is -3000 ms, raised
// to 0.
std::chrono::milliseconds delayUntil(const QDateTime& date)
{
    return std::chrono::milliseconds(std::max<qint64>(0, Clock::now().msecsTo(date)));
}

} // namespace

// The options hold the settings suite by reference, and settings_ points at the same suite, so the
// suite must outlive the centre. settings_ is declared after options_ and may therefore be
// initialised from it.
ActivityCenter::ActivityCenter(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), settings_(&options_.settings)
{
    settings_->registerDefaults({{enabledKey, true}});
    // The switch is read back from the suite when it reports a change, so setActivitiesEnabled()
    // emits nothing itself.
    connect(settings_, &DefaultsSuite::valueChanged, this, [this](const QString& key) {
        if (key == enabledKey)
            Q_EMIT activitiesEnabledChanged(areActivitiesEnabled());
    });
    // Asked once: the answer decides for the centre's whole life whether the desktop is used. With
    // useSessionBus false the notifier is not asked at all.
    busAvailable_ = options_.useSessionBus && notifications::DesktopNotifier::available();
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ActivityCenter::closeDesktopNotifications);
}

void ActivityCenter::closeDesktopNotifications()
{
    if (!busAvailable_)
        return;
    // An entry can have an id and still be waiting, when a replacement is under way. It is closed
    // here and once more when that answer arrives.
    for (auto& [id, desktop] : desktop_) {
        if (desktop.id != 0)
            notifications::DesktopNotifier::close(desktop.id);
        // One still on its way is closed when its id comes back, and shows nothing new meanwhile.
        desktop.closeWhenShown = true;
        desktop.next.reset();
    }
    // Waiting entries must stay: the callback finds closeWhenShown in them, and without the entry
    // it would return and leave the late notification on screen.
    std::erase_if(desktop_, [](const auto& entry) { return !entry.second.waitingForId; });
    notifications::DesktopNotifier::flush();
}

ActivityCenter::~ActivityCenter()
{
    // Timers hold work on this object; stop them before the activities they name go.
    staleTimers_.clear();
    dismissalTimers_.clear();
}

bool ActivityCenter::areActivitiesEnabled() const
{
    return settings_->boolValue(enabledKey);
}

void ActivityCenter::setActivitiesEnabled(bool enabled)
{
    settings_->setValue(enabledKey, enabled);
}

// The checks run before anything is created, so a refused request leaves no activity, timer or
// notification behind.
ActivityCenter::RequestResult ActivityCenter::request(const Request& request)
{
    if (!areActivitiesEnabled()) {
        Log::line(tag, QStringLiteral("Refused a live activity: live activities are switched off"));
        return {nullptr, ActivityRequestError{ActivityRequestError::Code::disabled,
                                              QStringLiteral("Live activities are switched off for this app.")}};
    }
    if (request.attributesType.isEmpty())
        return {nullptr, ActivityRequestError{ActivityRequestError::Code::invalidAttributes,
                                              QStringLiteral("A live activity needs an attributes type.")}};
    // Stale activities count towards the limit, ended ones do not: four active and one stale make
    // 5 and block a sixth, while three active and two ended make 3 and leave room.
    const auto ongoing = std::count_if(activities_.begin(), activities_.end(), [](const auto& a) {
        return a->activityState() == ActivityState::active || a->activityState() == ActivityState::stale;
    });
    if (ongoing >= maximumOngoingActivities)
        return {nullptr,
                ActivityRequestError{
                    ActivityRequestError::Code::tooMany,
                    QStringLiteral("This app already runs %1 live activities.").arg(maximumOngoingActivities)}};
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::optional<QByteArray> token;
    if (request.pushType == PushType::token)
        token = randomPushToken();
    // The constructor is private to LiveActivity and its friend, out of reach of std::make_shared.
    // The activity gets no QObject parent, so the shared pointers alone own it.
    std::shared_ptr<LiveActivity> activity(
        new LiveActivity(this, id, request.attributesType, request.attributes, request.content, token));
    // Listed before it is presented, because refreshBanner() chooses from this list. Appending
    // keeps it oldest first, which the banner's tie rule relies on.
    activities_.push_back(activity);
    Log::line(tag, QStringLiteral("Started live activity %1 (%2)").arg(id, request.attributesType));
    armStale(*activity);
    present(*activity);
    return {activity, std::nullopt};
}

// QHash's emplace replaces the value of an existing key, unlike std::map's, so registering a type
// again installs the new formatter. Activities already running are presented again to pick up its
// wording.
void ActivityCenter::registerFormatter(const QString& attributesType, ActivityFormatter formatter)
{
    formatters_.emplace(attributesType, std::move(formatter));
    for (const auto& activity : activities_)
        if (activity->attributesType() == attributesType)
            present(*activity);
}

// An unregistered type yields an empty function, and the application's name stands in as the title
// with no symbol or lines. A formatter that leaves the title empty gets the same title but keeps
// its symbol and lines.
ActivityPresentation ActivityCenter::presentation(const LiveActivity& activity) const
{
    const auto formatter = formatters_.value(activity.attributesType());
    if (!formatter)
        return {QString(), options_.applicationName, {}};
    ActivityPresentation presentation = formatter(activity.attributes(), activity.content());
    if (presentation.title.isEmpty())
        presentation.title = options_.applicationName;
    return presentation;
}

quint32 ActivityCenter::desktopNotificationId(const QString& activityId) const
{
    const auto it = desktop_.find(activityId);
    return it == desktop_.end() ? 0 : it->second.id;
}

// A title "Run" with the lines "5 km" and "24:10" reads "Run, 5 km, 24:10".
QString ActivityCenter::bannerAccessibleText() const
{
    if (!banner_)
        return QString();
    return (QStringList{banner_->title} + banner_->lines).join(QStringLiteral(", "));
}

void ActivityCenter::contentChanged(LiveActivity& activity)
{
    armStale(activity);
    present(activity);
}

// Reached from LiveActivity::end() once the state is ended, and again if the activity is ended
// again.
void ActivityCenter::ended(LiveActivity& activity, const QDateTime& dismissalDate)
{
    staleTimers_.erase(activity.id());
    const QString id = activity.id();
    auto timer = std::make_unique<Timer>(this, [this, id] { dismiss(id); });
    // No delay still waits for the next turn: whoever ended it hears of the dismissal after its call returns.
    timer->start(delayUntil(dismissalDate));
    // Assigning destroys the timer of an earlier end, so the latest dismissal date is the one that
    // counts.
    dismissalTimers_[id] = std::move(timer);
    present(activity);
}

// The old timer goes first, so new content without a stale date also cancels the date of the
// content before it. Callers must have set the state already, since nothing is armed unless the
// activity is active.
void ActivityCenter::armStale(LiveActivity& activity)
{
    const QString id = activity.id();
    staleTimers_.erase(id);
    const auto staleDate = activity.content().staleDate;
    if (!staleDate || activity.activityState() != ActivityState::active)
        return;
    // The timer keeps the id and not the activity, and checks the state again when it fires: an
    // activity that has ended or gone by then is left as it is.
    auto timer = std::make_unique<Timer>(this, [this, id] {
        for (const auto& a : activities_)
            if (a->id() == id && a->activityState() == ActivityState::active) {
                a->setState(ActivityState::stale);
                present(*a);
            }
    });
    timer->start(delayUntil(*staleDate));
    staleTimers_[id] = std::move(timer);
}

// Everything the centre keeps for the activity is cleared before the dismissed signal goes out, so
// a listener that asks for activities() or the banner no longer finds it. An unknown id does
// nothing.
void ActivityCenter::dismiss(const QString& id)
{
    const auto it = std::find_if(activities_.begin(), activities_.end(),
                                 [&](const std::shared_ptr<LiveActivity>& a) { return a->id() == id; });
    if (it == activities_.end())
        return;
    // Kept alive through its last signal: a listener may drop its own handle on hearing it.
    const std::shared_ptr<LiveActivity> activity = *it;
    activities_.erase(it);
    staleTimers_.erase(id);
    // This may be the timer's own work: a timer's work outlives the timer, so it may go now.
    dismissalTimers_.erase(id);
    Log::line(tag, QStringLiteral("Dismissed live activity %1").arg(id));
    closeOnDesktop(id);
    refreshBanner();
    activity->setState(ActivityState::dismissed);
}

void ActivityCenter::present(const LiveActivity& activity)
{
    // Showing a dismissed activity would create a new desktop entry for it that no later dismissal
    // removes.
    if (activity.activityState() != ActivityState::dismissed)
        showOnDesktop(activity.id(), presentation(activity));
    refreshBanner();
}

// At most one notify call per activity is unanswered. If A is sent and B and C arrive before the
// answer, next holds B, then C; the answer brings id 7, and C is sent as the replacement of 7. B
// is never shown.
void ActivityCenter::showOnDesktop(const QString& id, const ActivityPresentation& presentation)
{
    if (!busAvailable_)
        return;
    Desktop& desktop = desktop_[id];
    if (desktop.waitingForId) {
        // One notification per activity: until the first answer names it, later texts wait and the newest wins.
        desktop.next = presentation;
        return;
    }
    // Compares with the text last sent, whether it was accepted or refused, so an unchanged text
    // is not sent again.
    if (desktop.shown == presentation)
        return;
    const notifications::DesktopNotifier::Notification notification{
        options_.applicationName,
        options_.iconName,
        presentation.title,
        presentation.lines.join(QStringLiteral(" · ")),
        {},
        // Low urgency keeps a status that changes every second from popping up each time.
        {{QStringLiteral("desktop-entry"), options_.desktopEntry},
         {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
         {QStringLiteral("resident"), true}},
        0};
    desktop.waitingForId = true;
    desktop.shown = presentation;
    notifications::DesktopNotifier::notify(this, notification, desktop.id,
                                           [this, id](quint32 shownId, const QString& error) {
                                               // The entry is looked up again by id, as it may have
                                               // been erased since the call.
                                               auto it = desktop_.find(id);
                                               if (it == desktop_.end())
                                                   return;
                                               Desktop& d = it->second;
                                               d.waitingForId = false;
                                               // An id of 0 means refusal. The entry then keeps the
                                               // id it had, so an earlier notification can still be
                                               // replaced or closed.
                                               if (shownId == 0)
                                                   logRefusal(id, error);
                                               else {
                                                   d.id = shownId;
                                                   loggedRefusal_.reset();
                                               }
                                               if (d.closeWhenShown) {
                                                   if (d.id != 0)
                                                       notifications::DesktopNotifier::close(d.id);
                                                   desktop_.erase(it);
                                                   return;
                                               }
                                               // next is emptied before the call, which may fill it
                                               // again. If the waiting text equals the one just
                                               // shown, showOnDesktop() sends nothing.
                                               if (auto next = std::exchange(d.next, std::nullopt))
                                                   showOnDesktop(id, *next);
                                           });
}

void ActivityCenter::logRefusal(const QString& id, const QString& error)
{
    // Every content change asks again (once a second in a workout): without a notification service the same
    // refusal would fill the log. It is logged again once the reason changes or after a notification was shown.
    if (loggedRefusal_ == error)
        return;
    loggedRefusal_ = error;
    Log::line(tag, QStringLiteral("Desktop notification service refused live activity %1: %2").arg(id, error));
}

// While an answer is due there may be no id to close yet, so the entry is marked and the callback
// closes and erases it.
void ActivityCenter::closeOnDesktop(const QString& id)
{
    auto it = desktop_.find(id);
    if (it == desktop_.end())
        return;
    if (it->second.waitingForId) {
        it->second.closeWhenShown = true;
        it->second.next.reset();
        return;
    }
    if (it->second.id != 0)
        notifications::DesktopNotifier::close(it->second.id);
    desktop_.erase(it);
}

void ActivityCenter::refreshBanner()
{
    std::optional<ActivityPresentation> banner;
    const LiveActivity* chosen = nullptr;
    // An ended activity stays on the desktop until its dismissal, not in the app: the app shows what followed.
    for (const auto& activity : activities_)
        if (activity->activityState() != ActivityState::ended &&
            (!chosen || activity->content().relevanceScore >= chosen->content().relevanceScore))
            chosen = activity.get();
    if (chosen)
        banner = presentation(*chosen);
    // Listeners hear of a banner only when its text, symbol or presence differs from before.
    if (banner == banner_)
        return;
    banner_ = std::move(banner);
    Q_EMIT bannerChanged();
}

} // namespace vexlo::activities
