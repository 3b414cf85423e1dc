#pragma once

#include "app/notifications/NotificationContentGenerator.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/workouts/store/WorkoutStoreServices.h"
#include "platform/notifications/UserNotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <functional>
#include <optional>

namespace vexlo {

/// Posts and schedules the app's local notifications: goal reached, progress milestone, workout finished,
/// apps unlocked and the three daily reminders. It enforces the notification toggles, the permission, and the
/// once-a-day and once-per-workout limits kept in the shared settings, and registers the categories.
/// What the notification manager reads of the data store.
class NotificationStepData
{
public:
    virtual ~NotificationStepData() = default;
    /// The current streak in days.
    virtual int currentStreakCount() const = 0;
    /// The step count of the stored day that contains the moment; none when no such day is loaded.
    virtual std::optional<qint64> stepCountOfDay(const QDateTime& moment) const = 0;
};

/// No step data: no streak, no day loaded.
class NoStepData final : public NotificationStepData
{
public:
    int currentStreakCount() const override { return 0; }
    std::optional<qint64> stepCountOfDay(const QDateTime&) const override { return std::nullopt; }
};

class NotificationManager : public QObject, public WorkoutCompletionNotifications
{
    Q_OBJECT
    /// When the last goal-reached or workout-finished notification was accepted; invalid when none yet.
    Q_PROPERTY(QDateTime lastNotificationDate READ lastNotificationDate NOTIFY lastNotificationDateChanged)
public:
    using ErrorHandler = std::function<void(std::optional<notifications::NotificationError> error)>;

    /// `steps` outlives the manager.
    NotificationManager(NotificationPermissionManager& permissionManager, notifications::UserNotificationCenter& center,
                        const NotificationStepData& steps, QObject* parent = nullptr);

    NotificationContentGenerator& contentGenerator() { return generator_; }
    /// The source of the reminders' random minutes (tests seed one).
    void setRandomGenerator(QRandomGenerator* random) { random_ = random; }

    QDateTime lastNotificationDate() const { return lastNotificationDate_; }
    QSet<QString> sentGoalNotificationIdentifiers() const;
    QSet<QString> sentWorkoutNotificationIdentifiers() const;

    // Each completion runs once: with the centre's error when it refused the request, else with nothing
    // (also when nothing was posted because a toggle, the permission or a limit held it back).
    void sendGoalAchievementNotification(qint64 steps, qint64 goal, bool skip, ErrorHandler completion = {});
    void sendMilestoneNotification(qint64 steps, bool skip, ErrorHandler completion = {});
    /// `completion` also gets whether a notification was handed to the centre.
    void sendWorkoutCompletionNotification(
        const WorkoutData& workout,
        const std::function<void(bool posted, std::optional<notifications::NotificationError>)>& completion = {});
    void sendAppUnlockNotification(qint64 steps, qint64 goal, bool skip, ErrorHandler completion = {});
    /// The completion notification of a workout that has just ended; `done` runs once it was handled either way.
    void notifyCompletion(const WorkoutData& workout, std::function<void()> done) override;

    // The entry points the data store's daily checks call. The store keeps the once-a-day marks of these two
    // itself, in the same settings (it writes the milestone's last-sent date before it calls), so the
    // milestone entry does not look at that date again, or no milestone would ever be posted through it.
    void scheduleGoalAchievedNotification(qint64 steps, qint64 goal, bool isAppActive, ErrorHandler completion = {});
    void scheduleMilestoneNotification(qint64 steps, bool isAppActive, ErrorHandler completion = {});
    /// Keeps only today's goal identifiers.
    void resetGoalNotifications();

    /// (Re)creates the pending daily reminders; `completion` runs when every request was handed over.
    void scheduleDailyReminders(std::function<void()> completion);
    Q_INVOKABLE void scheduleDailyReminders();
    void cancelDailyRemindersIfGoalReached(qint64 steps);
    Q_INVOKABLE void cancelDailyReminders();
    /// Drops the limits of earlier days and reschedules the reminders.
    Q_INVOKABLE void performDailyReset();
    void registerNotificationCategories();

    using ContentHandler = std::function<void(notifications::NotificationContent)>;
    void makeGoalAchievementContent(qint64 steps, qint64 goal, qint64 streak, ContentHandler completion) const;
    void makeMilestoneContent(qint64 steps, ContentHandler completion) const;
    void makeWorkoutCompletionContent(const WorkoutData& workout, ContentHandler completion) const;
    void makeAppUnlockContent(qint64 steps, qint64 goal, ContentHandler completion) const;
    void makeDailyReminderContent(DailyReminderTimeSlot slot, qint64 goal, ContentHandler completion) const;

    /// Today in the device's time zone as "yyyy-MM-dd".
    static QString todayText();
    /// The identifier of a milestone sent at `moment`: "milestone--" and its seconds since 1970.
    static QString milestoneIdentifier(const QDateTime& moment);
    static const QStringList& dailyReminderIdentifiers();

Q_SIGNALS:
    void lastNotificationDateChanged();

private:
    bool permissionGranted() const;
    int currentStreak() const;
    void makeContent(const NotificationContext& context, const QString& category, const QVariantMap& userInfo,
                     ContentHandler completion) const;
    void post(const QString& identifier, const notifications::NotificationContent& content, ErrorHandler done);
    /// Posts a notification whose key is held in `inFlight_`: the key is released once the centre answers, and
    /// `onSent` records a delivered one before `finish` hears the outcome.
    void postInFlight(const QString& flightKey, const QString& identifier,
                      const notifications::NotificationContent& content, ErrorHandler finish,
                      std::function<void(NotificationManager&)> onSent);
    void setLastNotificationDate(const QDateTime& date);
    void postMilestone(qint64 steps, bool skip, bool checkDailyLimit, ErrorHandler completion);

    QPointer<NotificationPermissionManager> permission_;
    QPointer<notifications::UserNotificationCenter> center_;
    NotificationContentGenerator generator_;
    const NotificationStepData& steps_;
    QRandomGenerator* random_ = QRandomGenerator::global();
    QDateTime lastNotificationDate_;
    /// Identifiers whose content is being written or posted, so a second call meanwhile posts nothing.
    QSet<QString> inFlight_;
};

} // namespace vexlo
