/*
 * Schedules notification requests, delivers them to the desktop and records the person's
 * reactions. An added request is checked, given a fire date and put in pending_; one timer wakes
 * processDue, which passes each due request to deliver, and from there it goes over D-Bus to the
 * notification service. Signals from the bus are matched by desktop id and take entries out of
 * delivered_. Changes are made in memory first and then handed to the store, so queries are
 * answered from memory. Completion handlers go through MainThread::dispatch instead of being
 * called directly inside the method.
 */
#include "platform/notifications/DesktopNotificationCenter.h"

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/notifications/DesktopNotifier.h"

#include <QDBusConnection>
#include <QPointer>

#include <algorithm>

namespace vexlo::notifications {
namespace {

const auto tag = u"Notifications";
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The timer never sleeps longer than this, so a wall clock that was set while the machine ran (the monotonic
// timer does not see it) delays a delivery by an hour at most.
constexpr qint64 longestSleepMs = 60LL * 60 * 1000;

// The freedesktop close reason for a notification that the user dismissed.
constexpr uint dismissedByUser = 2;

// Denied and NotDetermined both refuse, so add fails until requestAuthorization has led to a
// grant, be it full or provisional.
bool allowsPosting(AuthorizationStatus status)
{
    return status == AuthorizationStatus::Authorized || status == AuthorizationStatus::Provisional ||
           status == AuthorizationStatus::Ephemeral;
}

// Returns the first problem found, or nullopt when the request may go on. add calls this before it
// looks at the permission, so a malformed request is reported as malformed even while posting is
// not allowed. A request without a trigger needs only its identifier.
std::optional<NotificationError> validate(const NotificationRequest& request)
{
    if (request.identifier.isEmpty())
        return NotificationError{NotificationError::Code::InvalidIdentifier,
                                 QStringLiteral("A notification request needs an identifier.")};
    if (!request.trigger)
        return std::nullopt;
    const auto& trigger = *request.trigger;
    if (trigger.kind == NotificationTrigger::Kind::TimeInterval) {
        // The negated form also refuses a NaN, for which a plain "<= 0" test would be false.
        if (!(trigger.timeInterval > 0))
            return NotificationError{NotificationError::Code::InvalidTrigger,
                                     QStringLiteral("The time interval must be greater than 0.")};
        // A repeating interval of 59 is refused and 60 passes, while a trigger that fires once may
        // use 59 or less.
        if (trigger.repeats && trigger.timeInterval < 60)
            return NotificationError{NotificationError::Code::InvalidTrigger,
                                     QStringLiteral("A repeating time interval must be at least 60 seconds.")};
    } else if (trigger.dateComponents.isEmpty() || !trigger.dateComponents.isValid()) {
        return NotificationError{NotificationError::Code::InvalidTrigger,
                                 QStringLiteral("The calendar trigger has no valid date components.")};
    }
    return std::nullopt;
}

} // namespace

QString DesktopNotificationCenter::defaultDatabasePath()
{
    return DataDirectory::platform() + QStringLiteral("/notifications.sqlite3");
}

// store_ is built from options_, so options_ has to stay declared before it in the class. Fire
// dates are not stored; they are worked out again here from each request's base date and the
// current time zone.
DesktopNotificationCenter::DesktopNotificationCenter(Options options, QObject* parent)
    : UserNotificationCenter(parent), options_(std::move(options)),
      store_(options_.databasePath.isEmpty() ? defaultDatabasePath() : options_.databasePath)
{
    const auto state = store_.load();
    status_ = state.authorizationStatus;
    delivered_ = state.delivered;
    const auto zone = Calendar::current().timeZone;
    // A request without a trigger is due at its base date, so one that was stored but not yet
    // delivered fires right after the start. Triggers count from the stored base, not from now: a
    // 300-second interval added at 12:00 and loaded at 12:10 has the fire date 12:05, which is
    // past and therefore due.
    for (const auto& stored : state.pending)
        pending_.append({stored.request, stored.base,
                         stored.request.trigger ? stored.request.trigger->nextFireDate(stored.base, zone)
                                                : std::optional<QDateTime>(stored.base)});

    if (options_.useSessionBus) {
        auto bus = QDBusConnection::sessionBus();
        // Decided once, here; deliver and removeDeliveredNotifications go by this value for the
        // whole life of the object.
        busAvailable_ = bus.isConnected();
        if (busAvailable_) {
            // The slots are named by text and looked up at run time: renaming one or changing its
            // parameter types still compiles, but its signal would no longer arrive.
            bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                        SLOT(onActionInvoked(uint, QString)));
            bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                        SLOT(onNotificationClosed(uint, uint)));
        }
        // Timers stand still while the machine sleeps; look again when it wakes.
        auto system = QDBusConnection::systemBus();
        if (system.isConnected())
            system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                           SLOT(onPrepareForSleep(bool)));
    }
    if (!busAvailable_)
        Log::line(tag, QStringLiteral("No session bus: notifications are logged, not shown"));

    // Requests that fell due while the app was closed fire once the event loop runs.
    armTimer();
}

// Waits for the queued writes, and gives refused ones another try, while the store still exists.
DesktopNotificationCenter::~DesktopNotificationCenter()
{
    store_.synchronize();
}

void DesktopNotificationCenter::setPermissionPrompt(PermissionPrompt prompt)
{
    prompt_ = std::move(prompt);
}

// The status is copied at the time of the call, so a change made before the completion runs does
// not show in its answer.
void DesktopNotificationCenter::getNotificationSettings(SettingsHandler completion)
{
    const NotificationSettings settings{status_};
    MainThread::dispatch(this, [completion = std::move(completion), settings] {
        if (completion)
            completion(settings);
    });
}

// Answers from status_ where that is enough and opens the question only when it is not. A refusal
// by the person is no error: the handler gets false and nullopt. Only a missing prompt gives false
// together with an error.
void DesktopNotificationCenter::requestAuthorization(AuthorizationOptions options, AuthorizationHandler completion)
{
    // Holds its own copy of completion, because the path that waits for the prompt moves the
    // original into waitingForAnswer_.
    auto answerLater = [this, completion](bool granted, const std::optional<NotificationError>& error) {
        MainThread::dispatch(this, [completion, granted, error] {
            if (completion)
                completion(granted, error);
        });
    };
    switch (status_) {
    case AuthorizationStatus::Authorized:
    case AuthorizationStatus::Ephemeral:
        answerLater(true, std::nullopt);
        return;
    case AuthorizationStatus::Denied:
        // The user answered once; the platform never asks twice.
        answerLater(false, std::nullopt);
        return;
    case AuthorizationStatus::Provisional:
        // A caller content with provisional delivery already has it. One that asks without this
        // option goes on to the question, whose answer turns the status into Authorized or Denied.
        if (options & ProvisionalOption) {
            answerLater(true, std::nullopt);
            return;
        }
        break;
    case AuthorizationStatus::NotDetermined:
        if (options & ProvisionalOption) {
            // Provisional delivery is granted quietly, without a question.
            status_ = AuthorizationStatus::Provisional;
            store_.setAuthorizationStatus(status_);
            answerLater(true, std::nullopt);
            return;
        }
        break;
    }
    if (!prompt_) {
        Log::line(tag, QStringLiteral("Cannot ask for notification permission: no permission prompt is installed"));
        answerLater(false, NotificationError{NotificationError::Code::PromptUnavailable,
                                             QStringLiteral("The permission question cannot be shown.")});
        return;
    }
    // Appended before the check below, since a caller that comes while the question is open must
    // also be in the list when answerPrompt empties it.
    waitingForAnswer_.append(std::move(completion));
    if (promptOpen_)
        return; // one question answers every caller
    // Set before prompt_ is called, because the prompt may answer from inside that call. Set
    // afterwards, it would overwrite the false written by answerPrompt, and no later question
    // could open.
    promptOpen_ = true;
    // The prompt may hold the callback for any length of time. The QPointer notices a centre that
    // was destroyed meanwhile, and the shared flag is common to all copies of the callback, so a
    // second answer is ignored whichever copy it comes through.
    QPointer<DesktopNotificationCenter> self(this);
    auto answered = std::make_shared<bool>(false);
    prompt_(options_.applicationName, options, [self, answered](bool allowed) {
        if (*answered || !self)
            return;
        *answered = true;
        if (MainThread::isCurrent())
            self->answerPrompt(allowed);
        else
            MainThread::dispatch(self, [self, allowed] { self->answerPrompt(allowed); });
    });
}

// Records the answer before any completion is handed on, so a completion that asks again finds the
// new status and is answered without another question.
void DesktopNotificationCenter::answerPrompt(bool allowed)
{
    promptOpen_ = false;
    status_ = allowed ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    store_.setAuthorizationStatus(status_);
    Log::line(tag, QStringLiteral("Notification permission %1").arg(allowed ? u"granted" : u"denied"));
    const auto waiting = std::exchange(waitingForAnswer_, {});
    for (const auto& completion : waiting)
        MainThread::dispatch(this, [completion, allowed] {
            if (completion)
                completion(allowed, std::nullopt);
        });
}

// Categories live in memory only and are read when a notification is shown. The app has to set
// them again after each start, before the first delivery, or the action buttons are missing.
void DesktopNotificationCenter::setNotificationCategories(const QList<NotificationCategory>& categories)
{
    categories_ = categories;
}

QList<NotificationCategory> DesktopNotificationCenter::notificationCategories() const
{
    return categories_;
}

// Replaces or appends a pending request, or reports why it cannot. A request without a trigger
// takes the same way: its fire date is now, so the timer is set to 0 ms and processDue delivers
// it. Success therefore means that the request was accepted, not that it was shown.
void DesktopNotificationCenter::add(const NotificationRequest& request, ErrorHandler completion)
{
    auto finish = [this, completion](const std::optional<NotificationError>& error) {
        MainThread::dispatch(this, [completion, error] {
            if (completion)
                completion(error);
        });
    };
    if (auto error = validate(request)) {
        finish(error);
        return;
    }
    if (!allowsPosting(status_)) {
        finish(NotificationError{NotificationError::Code::NotificationsNotAllowed,
                                 QStringLiteral("Notifications are not allowed for this application.")});
        return;
    }
    // One reading of the clock serves as the base in memory, the base in the store and the fire
    // date of an immediate request, so a later load counts from the same moment.
    const QDateTime now = Clock::now();
    const auto fireDate = request.trigger ? request.trigger->nextFireDate(now, Calendar::current().timeZone)
                                          : std::optional<QDateTime>(now);
    if (!fireDate) {
        finish(NotificationError{NotificationError::Code::InvalidTrigger,
                                 QStringLiteral("The trigger never fires: its date has passed.")});
        return;
    }
    // An identifier is pending once at most, so the new request takes the place of the older one.
    // This comes after all the checks: a refused request leaves the older one as it was.
    pending_.removeIf([&](const Pending& p) { return p.request.identifier == request.identifier; });
    pending_.append({request, now, fireDate});
    store_.putPending({request, now});
    finish(std::nullopt);
    armTimer();
}

void DesktopNotificationCenter::getPendingNotificationRequests(
    std::function<void(QList<NotificationRequest>)> completion)
{
    QList<NotificationRequest> requests;
    // Requests without a trigger are left out, as they only pass through the list on their way to
    // delivery. They can still be removed by identifier until the timer fires.
    for (const auto& p : pending_)
        if (p.request.trigger)
            requests.append(p.request);
    MainThread::dispatch(this, [completion = std::move(completion), requests] {
        if (completion)
            completion(requests);
    });
}

// Unknown identifiers are ignored. When none matches, neither the store nor the timer is touched.
void DesktopNotificationCenter::removePendingNotificationRequests(const QStringList& identifiers)
{
    const auto removed =
        pending_.removeIf([&](const Pending& p) { return identifiers.contains(p.request.identifier); });
    if (removed == 0)
        return;
    store_.removePending(identifiers);
    armTimer();
}

void DesktopNotificationCenter::removeAllPendingNotificationRequests()
{
    // Collected into a list of their own first, because the call below removes entries from
    // pending_.
    QStringList identifiers;
    for (const auto& p : pending_)
        identifiers.append(p.request.identifier);
    removePendingNotificationRequests(identifiers);
}

void DesktopNotificationCenter::getDeliveredNotifications(std::function<void(QList<DeliveredNotification>)> completion)
{
    QList<DeliveredNotification> notifications;
    for (const auto& d : delivered_)
        notifications.append(d.notification);
    MainThread::dispatch(this, [completion = std::move(completion), notifications] {
        if (completion)
            completion(notifications);
    });
}

void DesktopNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    QStringList removed;
    // Runs backwards, so that removeAt does not shift the entries still to be visited.
    for (qsizetype i = delivered_.size() - 1; i >= 0; --i) {
        const auto& d = delivered_.at(i);
        if (!identifiers.contains(d.notification.request.identifier))
            continue;
        // A desktopId of 0 means that no id has come back from the service, so there is none to
        // name in a close call.
        if (busAvailable_ && d.desktopId != 0)
            DesktopNotifier::close(d.desktopId);
        // d refers into delivered_, so the identifier is copied before removeAt ends that entry.
        removed.append(d.notification.request.identifier);
        delivered_.removeAt(i);
    }
    if (!removed.isEmpty())
        store_.removeDelivered(removed);
}

void DesktopNotificationCenter::removeAllDeliveredNotifications()
{
    QStringList identifiers;
    for (const auto& d : delivered_)
        identifiers.append(d.notification.request.identifier);
    removeDeliveredNotifications(identifiers);
}

// Counts from each request's base, not from now: a request whose moment passed during sleep keeps
// a date in the past, and processDue then delivers it. Requests without a trigger keep the date
// they have.
void DesktopNotificationCenter::reschedule()
{
    const auto zone = Calendar::current().timeZone;
    for (auto& p : pending_)
        if (p.request.trigger)
            p.fireDate = p.request.trigger->nextFireDate(p.base, zone);
    processDue();
}

// Can be earlier than nextFireDate: with the next request due in three hours, the timer wakes
// after one hour, finds nothing due and is set again.
std::optional<QDateTime> DesktopNotificationCenter::nextWakeDate() const
{
    return timer_.isActive() ? nextWake_ : std::nullopt;
}

// Entries whose trigger gives no further date are skipped, so nullopt is possible even while
// pending_ has entries.
std::optional<QDateTime> DesktopNotificationCenter::nextFireDate() const
{
    std::optional<QDateTime> earliest;
    for (const auto& p : pending_)
        if (p.fireDate && (!earliest || *p.fireDate < *earliest))
            earliest = p.fireDate;
    return earliest;
}

bool DesktopNotificationCenter::synchronize()
{
    return store_.synchronize();
}

// Delivers everything due, earliest fire date first, then sets the timer again. When the timer
// woke only because of the sleep limit, no entry qualifies and just the timer is renewed.
void DesktopNotificationCenter::processDue()
{
    // Read once for the whole pass; a request that falls due during it is picked up at the next
    // wake-up, which armTimer then sets to 0 ms.
    const QDateTime now = Clock::now();
    for (;;) {
        // The search starts anew after each delivery: erase invalidates iterators, and a slot
        // connected to notificationDelivered may itself add or remove requests. Among equal dates
        // the strict comparison keeps the entry that comes first in the list.
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->fireDate && *it->fireDate <= now && (due == pending_.end() || *it->fireDate < *due->fireDate))
                due = it;
        if (due == pending_.end())
            break;
        // A copy, because the entry may be erased below while deliver still needs the request.
        const NotificationRequest request = due->request;
        if (request.trigger && request.trigger->repeats) {
            // A repeating request that was missed while the app was closed fires once, then counts from now.
            due->base = now;
            due->fireDate = request.trigger->nextFireDate(now, Calendar::current().timeZone);
            // The new base is stored as well, so the next start counts from this firing and does
            // not take it for a missed one.
            store_.putPending({request, now});
        } else {
            // Taken out before deliver emits its signal. A slot that adds the same identifier
            // again then creates a new entry, which a removal made afterwards would wipe out.
            pending_.erase(due);
            store_.removePending({request.identifier});
        }
        deliver(request);
    }
    armTimer();
}

// Sets the one timer from the present list. Code that changes pending_ or a fire date has to end
// up here, otherwise the timer keeps the old date.
void DesktopNotificationCenter::armTimer()
{
    const auto fire = nextFireDate();
    if (!fire) {
        timer_.stop();
        nextWake_.reset();
        return;
    }
    const QDateTime now = Clock::now();
    // A date in the past gives 0, and a distant one is cut to the limit: for a request due in 150
    // minutes the timer runs for 60, 60 and then 30 minutes.
    const qint64 wait = std::clamp<qint64>(now.msecsTo(*fire), 0, longestSleepMs);
    nextWake_ = now.addMSecs(wait);
    timer_.start(std::chrono::milliseconds(wait));
}

// Keeps one delivered entry for an identifier. An earlier one is taken out and its desktop id is
// passed on, so the service replaces the notification on the screen instead of showing a second
// one.
void DesktopNotificationCenter::deliver(const NotificationRequest& request)
{
    quint32 replacesId = 0;
    for (qsizetype i = 0; i < delivered_.size(); ++i)
        if (delivered_.at(i).notification.request.identifier == request.identifier) {
            replacesId = delivered_.at(i).desktopId;
            delivered_.removeAt(i);
            break;
        }
    const DeliveredNotification notification{request, Clock::now()};
    // Entered and stored with desktop id 0 first; the callback in showOnDesktop adds the real id
    // when the service answers. Until then no signal from the bus can be matched with this entry.
    delivered_.append({notification, 0});
    store_.putDelivered({notification, 0});
    if (busAvailable_)
        showOnDesktop(notification, replacesId);
    else
        Log::line(tag, QStringLiteral("Delivered %1 (not shown, no session bus): %2")
                           .arg(request.identifier, request.content.title));
    // Emitted last, when list and store already hold the delivery, so a slot may query or remove
    // it.
    Q_EMIT notificationDelivered(notification);
}

// Keys and titles alternate. A category with one action "reply" titled "Reply" gives the default
// key, "Open", "reply", "Reply"; content that matches no category gets only the first pair.
QStringList DesktopNotificationCenter::desktopActions(const NotificationContent& content) const
{
    // The "default" key is a click on the notification itself.
    QStringList actions{NotificationResponse::defaultActionIdentifier(), QStringLiteral("Open")};
    for (const auto& category : categories_)
        if (category.identifier == content.categoryIdentifier)
            for (const auto& action : category.actions)
                actions << action.identifier << action.title;
    return actions;
}

void DesktopNotificationCenter::showOnDesktop(const DeliveredNotification& notification, quint32 replacesId)
{
    const auto& content = notification.request.content;
    QVariantMap hints{{QStringLiteral("desktop-entry"), options_.desktopEntry}};
    // The hint does not depend on which sound the content names; an empty name leaves it out.
    if (!content.sound.isEmpty())
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const DesktopNotifier::Notification shown{
        options_.applicationName, options_.iconName, content.title, content.body, desktopActions(content), hints, -1};
    const QString identifier = notification.request.identifier;
    // The date goes along because the identifier alone does not tell two deliveries apart: a late
    // answer for the one made at 10:00 must not put its id on the one made at 10:01.
    const QDateTime date = notification.date;
    // The callback holds copies instead of a reference into delivered_, which may change before
    // the answer comes. With this as context, it does not run once the centre is gone.
    DesktopNotifier::notify(this, shown, replacesId, [this, identifier, date](quint32 id, const QString& error) {
        if (id == 0) {
            Log::line(tag, QStringLiteral("Desktop notification service refused %1: %2; kept in the delivered list")
                               .arg(identifier, error));
            return;
        }
        // The entry may have been removed or replaced while the call was on its way.
        for (auto& d : delivered_)
            if (d.notification.request.identifier == identifier && d.notification.date == date) {
                d.desktopId = id;
                store_.putDelivered(d);
                break;
            }
    });
}

// 0 is turned away before the search, because entries still without an id hold 0 too and the first
// of them would match.
qsizetype DesktopNotificationCenter::deliveredIndexOf(quint32 desktopId) const
{
    if (desktopId == 0)
        return -1;
    for (qsizetype i = 0; i < delivered_.size(); ++i)
        if (delivered_.at(i).desktopId == desktopId)
            return i;
    return -1;
}

// Takes the entry out of the list and the store before it emits the response, so a slot that asks
// for the delivered notifications no longer finds the tapped one, and a repeated signal for the
// same id is ignored.
void DesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    const auto index = deliveredIndexOf(id);
    if (index < 0)
        return; // another application's notification
    const auto notification = delivered_.takeAt(index).notification;
    store_.removeDelivered({notification.request.identifier});
    const NotificationResponse response{notification.request.identifier, actionKey,
                                        notification.request.content.userInfo, notification.request.content};
    Log::line(tag, QStringLiteral("Tapped %1 (%2)").arg(response.requestIdentifier, actionKey));
    Q_EMIT responseReceived(response);
}

// Only a dismissal by the person removes the entry. A notification that merely timed out on the
// screen stays in the delivered list.
void DesktopNotificationCenter::onNotificationClosed(uint id, uint reason)
{
    if (reason != dismissedByUser)
        return;
    const auto index = deliveredIndexOf(id);
    if (index < 0)
        return;
    store_.removeDelivered({delivered_.takeAt(index).notification.request.identifier});
}

// The signal comes with true before the machine sleeps and with false after it wakes; only the
// second matters here.
void DesktopNotificationCenter::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        reschedule();
}

} // namespace vexlo::notifications
