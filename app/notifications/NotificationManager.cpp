/*
 * Decides whether a notification is due, has its texts written, and hands it to the notification
 * centre. The senders share one pattern: check toggle and permission, check that it wasn't sent
 * before, mark it as in flight, make the content asynchronously, post it, and record it in the
 * settings once the centre has accepted it. The in-flight set lives in memory and bridges the gap
 * until that record is written. Daily reminders differ: they are scheduled ahead with calendar
 * triggers, and cancelled when the goal is reached or on a rest day. performDailyReset() clears
 * the records of earlier days and schedules the reminders again.
 */
#include "app/notifications/NotificationManager.h"

#include "app/foundation/DayKey.h"
#include "app/settings/Settings.h"
#include "app/settings/StepGoalHistory.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QUuid>

#include <memory>
#include <utility>

namespace vexlo {
namespace {

using notifications::DateComponents;
using notifications::NotificationAction;
using notifications::NotificationCategory;
using notifications::NotificationContent;
using notifications::NotificationError;
using notifications::NotificationRequest;
using notifications::NotificationTrigger;

// These names tie a notification to the buttons registered in registerNotificationCategories(), so
// the same constant must be used in both places. Milestones and app unlocks carry an empty
// category and so get no buttons.
const QString goalCategory = QStringLiteral("GOAL_ACHIEVEMENT");
const QString workoutCategory = QStringLiteral("WORKOUT_COMPLETION");
const QString reminderCategory = QStringLiteral("DAILY_REMINDER");

// One daily reminder. `toggle` is a function rather than a value, so the setting is read at each
// scheduling.
struct ReminderSlot
{
    const char* identifier;
    int hour;
    const SettingsKey<bool>& (*toggle)();
    DailyReminderTimeSlot slot;
};

// The identifiers must match dailyReminderIdentifiers(), which is the list used for cancelling; a
// slot missing there would stay pending after a cancel. The hours are the base times, to which
// scheduling adds a few minutes.
const std::array<ReminderSlot, 3> reminderSlots{{
    {"daily-reminder-morning", 8, &Settings::enableMorningReminder, DailyReminderTimeSlot::morning},
    {"daily-reminder-afternoon", 12, &Settings::enableAfternoonReminder, DailyReminderTimeSlot::afternoon},
    {"daily-reminder-evening", 20, &Settings::enableEveningReminder, DailyReminderTimeSlot::evening},
}};

// Compares calendar days, not 24-hour spans: something sent at 23:50 is no longer today at 00:10.
// No date counts as not today.
bool isToday(const std::optional<QDateTime>& date)
{
    return date && Calendar::dayOf(*date) == Calendar::dayOf(Clock::now());
}

// A QSet has no fixed order; sorting makes the stored list the same for the same set.
QStringList toList(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

NotificationManager::NotificationManager(NotificationPermissionManager& permissionManager,
                                         notifications::UserNotificationCenter& center,
                                         const NotificationStepData& steps, QObject* parent)
    : QObject(parent), permission_(&permissionManager), center_(&center), steps_(steps)
{
    // Done at construction, so the buttons are registered before this object posts anything.
    registerNotificationCategories();
}

QSet<QString> NotificationManager::sentGoalNotificationIdentifiers() const
{
    const auto list = Settings::goalNotificationIdentifiers().read();
    return QSet<QString>(list.begin(), list.end());
}

QSet<QString> NotificationManager::sentWorkoutNotificationIdentifiers() const
{
    const auto list = Settings::workoutNotificationIdentifiers().read();
    return QSet<QString>(list.begin(), list.end());
}

// The day part of the once-a-day identifiers. resetGoalNotifications() splits it at the hyphens
// and parses it with the same pattern, so the two must change together.
QString NotificationManager::todayText()
{
    return Calendar::dayOf(Clock::now()).toString(QStringLiteral("yyyy-MM-dd"));
}

QString NotificationManager::milestoneIdentifier(const QDateTime& moment)
{
    // The shortest decimal text of the seconds as a double, always with a point and a fraction.
    QString seconds = QString::number(moment.toMSecsSinceEpoch() / 1000.0, 'f', QLocale::FloatingPointShortest);
    // A whole second has no fraction in the shortest form: 1700000000123 ms gives
    // "milestone--1700000000.123", and 1700000000000 ms gives "milestone--1700000000.0".
    if (!seconds.contains(u'.'))
        seconds += QStringLiteral(".0");
    return QStringLiteral("milestone--") + seconds;
}

const QStringList& NotificationManager::dailyReminderIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("daily-reminder-morning"),
                                         QStringLiteral("daily-reminder-afternoon"),
                                         QStringLiteral("daily-reminder-evening")};
    return identifiers;
}

// Any status other than Authorized counts as no permission, and so does a permission manager that
// no longer exists.
bool NotificationManager::permissionGranted() const
{
    return permission_ && permission_->authorizationStatus() == notifications::AuthorizationStatus::Authorized;
}

int NotificationManager::currentStreak() const
{
    return steps_.currentStreakCount();
}

void NotificationManager::setLastNotificationDate(const QDateTime& date)
{
    // Keeps the change signal from being emitted for an equal date.
    if (date == lastNotificationDate_)
        return;
    lastNotificationDate_ = date;
    Q_EMIT lastNotificationDateChanged();
}

void NotificationManager::post(const QString& identifier, const NotificationContent& content, ErrorHandler done)
{
    // Without a centre, `done` is called at once, before post() returns; callers must have their
    // state in order before they post.
    if (!center_) {
        done(NotificationError{NotificationError::Code::NotificationsNotAllowed,
                               QStringLiteral("The notification centre is gone.")});
        return;
    }
    // No trigger is given, unlike the daily reminders, which carry a calendar trigger.
    center_->add(NotificationRequest{identifier, content, std::nullopt}, std::move(done));
}

// Posts and then settles the in-flight mark. `flightKey` is what blocks a second send and
// `identifier` is what the centre sees; they differ for milestones, where the key is fixed and the
// identifier holds the time. `onSent` runs only on success and before `finish`, so the caller's
// completion finds the records already written.
void NotificationManager::postInFlight(const QString& flightKey, const QString& identifier,
                                       const NotificationContent& content, ErrorHandler finish,
                                       std::function<void(NotificationManager&)> onSent)
{
    QPointer<NotificationManager> self(this);
    post(identifier, content,
         [self, flightKey, finish = std::move(finish),
          onSent = std::move(onSent)](const std::optional<NotificationError>& error) {
             if (!self)
                 return finish(error);
             // Removed after a failure too; otherwise a refused notification could not be tried
             // again while this object lives.
             self->inFlight_.remove(flightKey);
             if (!error)
                 onSent(*self);
             finish(error);
         });
}

// Sends at most one goal notification a day, keyed by an identifier that contains the day. When
// nothing is to be sent, the completion runs at once with no error, so the caller can't tell a
// skipped notification from a sent one.
void NotificationManager::sendGoalAchievementNotification(qint64 steps, qint64 goal, bool skip, ErrorHandler completion)
{
    // The completion is optional, and calling an empty std::function throws, hence the wrapper.
    auto finish = [completion = std::move(completion)](std::optional<NotificationError> error) {
        if (completion)
            completion(std::move(error));
    };
    if (skip || !Settings::enableGoalNotifications().read() || !permissionGranted())
        return finish(std::nullopt);
    const QString identifier = QStringLiteral("goal-achievement-") + todayText();
    // The stored identifiers cover what was already sent, including before a restart; the
    // in-flight set covers a send still under way.
    if (sentGoalNotificationIdentifiers().contains(identifier) || inFlight_.contains(identifier) || steps < goal)
        return finish(std::nullopt);
    // Marked before the content is made, because the texts arrive later and a second call could
    // come in between.
    inFlight_.insert(identifier);
    QPointer<NotificationManager> self(this);
    makeGoalAchievementContent(
        steps, goal, currentStreak(), [self, identifier, finish](const NotificationContent& content) {
            if (!self)
                return finish(std::nullopt);
            self->postInFlight(identifier, identifier, content, finish, [identifier](NotificationManager& manager) {
                // Read again at the time of success rather than captured earlier, so an identifier
                // stored in the meantime isn't overwritten.
                auto sent = manager.sentGoalNotificationIdentifiers();
                sent.insert(identifier);
                Settings::goalNotificationIdentifiers().write(toList(sent));
                // The moment itself, not the start of the day: compared by calendar day in the zone in force
                // at each check, it still falls on the day it was sent after the time zone changes.
                const QDateTime now = Clock::now();
                Settings::goalNotificationLastSentDate().write(now);
                manager.setLastNotificationDate(now);
            });
        });
}

void NotificationManager::sendMilestoneNotification(qint64 steps, bool skip, ErrorHandler completion)
{
    postMilestone(steps, skip, true, std::move(completion));
}

// Posts at once despite its name. An active app is passed on as `skip`, so nothing is shown while
// the app is in use.
void NotificationManager::scheduleGoalAchievedNotification(qint64 steps, qint64 goal, bool isAppActive,
                                                           ErrorHandler completion)
{
    sendGoalAchievementNotification(steps, goal, isAppActive, std::move(completion));
}

void NotificationManager::scheduleMilestoneNotification(qint64 steps, bool isAppActive, ErrorHandler completion)
{
    // This path ignores the limit of one a day, but a success still records the date, so
    // sendMilestoneNotification() stays silent for the rest of that day.
    postMilestone(steps, isAppActive, false, std::move(completion));
}

// Shared by both milestone entry points; `checkDailyLimit` tells them apart. The steps aren't
// compared with any threshold here, so the caller decides when a milestone is reached.
void NotificationManager::postMilestone(qint64 steps, bool skip, bool checkDailyLimit, ErrorHandler completion)
{
    auto finish = [completion = std::move(completion)](std::optional<NotificationError> error) {
        if (completion)
            completion(std::move(error));
    };
    // There is no toggle of its own: milestones go with the goal notifications.
    if (skip || !Settings::enableGoalNotifications().read() || !permissionGranted())
        return finish(std::nullopt);
    if ((checkDailyLimit && isToday(Settings::milestoneNotificationLastSentDate().read())) ||
        inFlight_.contains(QStringLiteral("milestone")))
        return finish(std::nullopt);
    // A fixed key, because the real identifier holds the time of posting and so couldn't recognise
    // a second request.
    inFlight_.insert(QStringLiteral("milestone"));
    QPointer<NotificationManager> self(this);
    makeMilestoneContent(steps, [self, finish](const NotificationContent& content) {
        if (!self)
            return finish(std::nullopt);
        self->postInFlight(
            QStringLiteral("milestone"), milestoneIdentifier(Clock::now()), content, finish,
            [](NotificationManager&) { Settings::milestoneNotificationLastSentDate().write(Clock::now()); });
    });
}

void NotificationManager::notifyCompletion(const WorkoutData& workout, std::function<void()> done)
{
    // The outcome is dropped; `done` runs whether or not a notification was posted. It is called
    // without a test, so it must not be empty.
    sendWorkoutCompletionNotification(workout, [done = std::move(done)](bool, auto) { done(); });
}

// Sends one notification per workout. The flag tells whether it was posted: false without an error
// means it wasn't wanted or was already sent or under way, false with an error means that posting
// failed. This extra flag is why the method settles its in-flight mark itself instead of using
// postInFlight().
void NotificationManager::sendWorkoutCompletionNotification(
    const WorkoutData& workout, const std::function<void(bool, std::optional<NotificationError>)>& completion)
{
    auto finish = [completion](bool posted, std::optional<NotificationError> error) {
        if (completion)
            completion(posted, std::move(error));
    };
    if (!Settings::enableWorkoutNotifications().read() || !permissionGranted())
        return finish(false, std::nullopt);
    // Built from the workout's id and not from the day, so several workouts a day each get their
    // own notification. The upper-case form without braces is also the one put into `workoutId`.
    const QString identifier =
        QStringLiteral("workout-completion-") + workout.id.toString(QUuid::WithoutBraces).toUpper();
    if (sentWorkoutNotificationIdentifiers().contains(identifier) || inFlight_.contains(identifier))
        return finish(false, std::nullopt);
    inFlight_.insert(identifier);
    QPointer<NotificationManager> self(this);
    makeWorkoutCompletionContent(workout, [self, identifier, finish](const NotificationContent& content) {
        if (!self)
            return finish(false, std::nullopt);
        self->post(identifier, content, [self, identifier, finish](const std::optional<NotificationError>& error) {
            if (!self)
                return finish(false, error);
            // Cleared before the error is looked at, so a failed workout notification can be tried
            // again.
            self->inFlight_.remove(identifier);
            if (error)
                return finish(false, error);
            auto sent = self->sentWorkoutNotificationIdentifiers();
            sent.insert(identifier);
            Settings::workoutNotificationIdentifiers().write(toList(sent));
            self->setLastNotificationDate(Clock::now());
            finish(true, std::nullopt);
        });
    });
}

void NotificationManager::sendAppUnlockNotification(qint64 steps, qint64 goal, bool skip, ErrorHandler completion)
{
    auto finish = [completion = std::move(completion)](std::optional<NotificationError> error) {
        if (completion)
            completion(std::move(error));
    };
    if (skip || !Settings::enableAppUnlockNotifications().read() || !permissionGranted())
        return finish(std::nullopt);
    const QString identifier = QStringLiteral("app-unlock-") + todayText();
    // Once a day, like the goal notification, but remembered by a single date instead of a list of
    // identifiers. The identifier serves as the in-flight key until that date is written.
    if (isToday(Settings::appLockUnlockNotificationSentDate().read()) || inFlight_.contains(identifier))
        return finish(std::nullopt);
    inFlight_.insert(identifier);
    QPointer<NotificationManager> self(this);
    makeAppUnlockContent(steps, goal, [self, identifier, finish](const NotificationContent& content) {
        if (!self)
            return finish(std::nullopt);
        self->postInFlight(identifier, identifier, content, finish, [](NotificationManager&) {
            Settings::appLockUnlockNotificationSentDate().write(Clock::now());
        });
    });
}

void NotificationManager::scheduleDailyReminders()
{
    scheduleDailyReminders(std::function<void()>{});
}

// Brings the pending reminders in line with the settings, the goal and the time of day. The
// completion runs once on each path: at once when there is nothing to prepare, otherwise after the
// last reminder's texts have arrived.
void NotificationManager::scheduleDailyReminders(std::function<void()> completion)
{
    auto finish = [completion = std::move(completion)] {
        if (completion)
            completion();
    };
    if (!Settings::enableDailyReminders().read()) {
        cancelDailyReminders();
        return finish();
    }
    if (!permissionGranted())
        return finish(); // pending reminders stay as they are
    const QDateTime now = Clock::now();
    const qint64 goal = Settings::stepGoal().read();
    // An unknown step count is taken as 0, so the reminders are still scheduled.
    const qint64 today = steps_.stepCountOfDay(now).value_or(0);
    // Today's goal or rest day also removes reminders already moved to tomorrow, since they use
    // the same identifiers; a later call has to schedule them again.
    if (today >= goal || StepGoalHistory::isRestDay(now)) {
        cancelDailyReminders();
        return finish();
    }

    const auto zone = Calendar::current().timeZone;
    const QDate day = Calendar::dayOf(now);
    const QDateTime startOfToday = Calendar::startOfDay(day);
    // Counts the reminders whose texts are still being written. This works because makeContent()
    // answers later and not within the call: otherwise the count could fall to 0 after the first
    // slot and `finish` would run more than once.
    auto remaining = std::make_shared<int>(0);
    QPointer<NotificationManager> self(this);
    for (const auto& slot : reminderSlots) {
        const QString identifier = QString::fromLatin1(slot.identifier);
        if (!slot.toggle().read()) {
            // Only this slot is removed; the other reminders are left as they are.
            if (center_)
                center_->removePendingNotificationRequests({identifier});
            continue;
        }
        // bounded(16) yields 0 to 15, so the morning reminder falls between 8:00 and 8:15.
        DateComponents components{.hour = slot.hour, .minute = static_cast<int>(random_->bounded(16))};
        // The search starts at midnight, not now, so a time already past today is found and can be
        // recognised. At 13:00 the morning and afternoon slots are past and move to tomorrow at
        // 8:00 and 12:00, while the evening slot stays today.
        const auto next = components.nextMatch(startOfToday, zone);
        if (!next || *next <= now) {
            const QDate tomorrow = Calendar::dayOf(startOfToday.addDays(1));
            components = DateComponents{.year = tomorrow.year(),
                                        .month = tomorrow.month(),
                                        .day = tomorrow.day(),
                                        .hour = slot.hour,
                                        .minute = 0};
        }
        ++*remaining;
        makeDailyReminderContent(
            slot.slot, goal, [self, identifier, components, remaining, finish](const NotificationContent& content) {
                if (self && self->center_)
                    self->center_->add({identifier, content, NotificationTrigger::calendar(components, false)});
                // Counted down even if this object or the centre is gone, so that the caller still
                // gets its completion.
                if (--*remaining == 0)
                    finish();
            });
    }
    // With all three toggles off no callback will follow, so the completion has to be called here.
    if (*remaining == 0)
        finish();
}

void NotificationManager::cancelDailyRemindersIfGoalReached(qint64 steps)
{
    if (steps >= Settings::stepGoal().read())
        cancelDailyReminders();
}

void NotificationManager::cancelDailyReminders()
{
    if (center_)
        center_->removePendingNotificationRequests(dailyReminderIdentifiers());
}

// Keeps only today's identifier, so the stored list doesn't grow by one each day while today's
// goal still can't be announced twice.
void NotificationManager::resetGoalNotifications()
{
    const QDate today = Calendar::dayOf(Clock::now());
    QStringList kept;
    for (const QString& identifier : Settings::goalNotificationIdentifiers().read()) {
        // "goal-achievement-yyyy-MM-dd" splits into five parts, the last three being the date. An
        // entry of any other shape is dropped.
        const auto parts = identifier.split(u'-');
        if (parts.size() != 5)
            continue;
        const QDate date = QDate::fromString(parts.mid(2).join(u'-'), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid() && date == today)
            kept.append(identifier);
    }
    Settings::goalNotificationIdentifiers().write(kept);
}

void NotificationManager::performDailyReset()
{
    resetGoalNotifications();
    for (const auto* key : {&Settings::goalNotificationLastSentDate(), &Settings::milestoneNotificationLastSentDate(),
                            &Settings::appLockUnlockNotificationSentDate()}) {
        const auto date = key->read();
        // A date from today is kept, so a reset that runs twice in a day doesn't allow a second
        // notification. Writing no value is what isToday() reads as never sent.
        if (date && !isToday(date))
            key->write(std::nullopt);
    }
    QPointer<NotificationManager> self(this);
    // The reminders are scheduled in a later turn of the GUI thread, after the clearing above is
    // complete; the object may be gone by then.
    MainThread::dispatch([self] {
        if (self)
            self->scheduleDailyReminders(std::function<void()>{});
    });
}

void NotificationManager::registerNotificationCategories()
{
    if (!center_)
        return;
    //: Notification action button: opens the step count screen
    const QString viewSteps = tr("View Steps");
    //: Notification action button: opens the finished workout
    const QString viewWorkout = tr("View Workout");
    // The three categories are handed over together in one call. Goal and reminder share the same
    // action identifier because both open the step count.
    center_->setNotificationCategories({
        {goalCategory, {{QStringLiteral("VIEW_STEPS_ACTION"), viewSteps, NotificationAction::Foreground}}, {}, 0},
        {workoutCategory,
         {{QStringLiteral("VIEW_WORKOUT_ACTION"), viewWorkout, NotificationAction::Foreground}},
         {},
         0},
        {reminderCategory, {{QStringLiteral("VIEW_STEPS_ACTION"), viewSteps, NotificationAction::Foreground}}, {}, 0},
    });
}

// The common way from an event to finished content. The completion runs later on the GUI thread on
// both paths, which scheduleDailyReminders() relies on for its count.
void NotificationManager::makeContent(const NotificationContext& context, const QString& category,
                                      const QVariantMap& userInfo, ContentHandler completion) const
{
    auto done = [category, userInfo, completion = std::move(completion)](const GeneratedNotification& texts) {
        completion(NotificationContent{texts.title, texts.body, QStringLiteral("default"), category, userInfo});
    };
    // The on-device model came with system version 26; older systems always use the catalogue.
    if (SystemVersion::isAtLeast(26)) {
        generator_.generate(context, done);
        return;
    }
    const auto texts = NotificationContentGenerator::fallback(context);
    // The fallback texts are ready at once, but are dispatched to keep the same timing as the
    // generator.
    MainThread::dispatch([done, texts] { done(texts); });
}

void NotificationManager::makeGoalAchievementContent(qint64 steps, qint64 goal, qint64 streak,
                                                     ContentHandler completion) const
{
    makeContent(NotificationContexts::GoalAchievement{steps, goal, streak}, goalCategory, {}, std::move(completion));
}

void NotificationManager::makeMilestoneContent(qint64 steps, ContentHandler completion) const
{
    const qint64 goal = Settings::stepGoal().read(); // never below 1
    // The division is done in double, since integers would give 0 below the goal, and the result
    // is cut off: 5000 steps with a goal of 7500 give 66 percent and 2500 remaining.
    const auto percent = static_cast<qint64>(static_cast<double>(steps) / static_cast<double>(goal) * 100.0);
    makeContent(NotificationContexts::Milestone{steps, goal, goal - steps, percent}, QString(), {},
                std::move(completion));
}

void NotificationManager::makeWorkoutCompletionContent(const WorkoutData& workout, ContentHandler completion) const
{
    // The id travels with the notification, in the same text form as in its identifier.
    makeContent(NotificationContexts::WorkoutCompletion{workout}, workoutCategory,
                {{QStringLiteral("workoutId"), workout.id.toString(QUuid::WithoutBraces).toUpper()}},
                std::move(completion));
}

void NotificationManager::makeAppUnlockContent(qint64 steps, qint64 goal, ContentHandler completion) const
{
    makeContent(NotificationContexts::AppUnlock{steps, goal}, QString(), {}, std::move(completion));
}

void NotificationManager::makeDailyReminderContent(DailyReminderTimeSlot slot, qint64 goal,
                                                   ContentHandler completion) const
{
    // The streak is read when the texts are requested, so a reminder moved to tomorrow names the
    // streak as it stood at scheduling.
    makeContent(NotificationContexts::DailyReminder{slot, goal, currentStreak()}, reminderCategory, {},
                std::move(completion));
}

} // namespace vexlo
