#pragma once
// The phone's side of the link to the watch companion: pushes today's totals, recent days, the settings, the
// colour theme, the notification switch, recent workouts and the phone's live-workout flag to the watch, and
// answers what the watch sends back (a request for the initial data, the watch's own live-workout flag).

#include "app/foundation/Units.h"
#include "app/settings/SettingsEnums.h"
#include "app/steps/StepDailyRecord.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/watch/WatchSession.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace vexlo {

/// One shared instance built by the composition root; lives on the GUI thread. Every send may be called from
/// any thread: it is carried over to the GUI thread first.
class WatchConnectivityManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool watchWorkoutActive READ watchWorkoutActive NOTIFY watchWorkoutActiveChanged)
    Q_PROPERTY(bool lastPhoneWorkoutActive READ lastPhoneWorkoutActive NOTIFY lastPhoneWorkoutActiveChanged)
    Q_PROPERTY(bool isSessionActive READ isSessionActive NOTIFY isSessionActiveChanged)
    Q_PROPERTY(QDateTime lastConnectivityCheck READ lastConnectivityCheck NOTIFY lastConnectivityCheckChanged)
    Q_PROPERTY(int pendingMessageCount READ pendingMessageCount NOTIFY pendingMessagesChanged)

public:
    /// Settings built while the session was not activated.
    struct PendingMessage
    {
        watch::Dictionary message;
        int retryCount = 0;
        bool operator==(const PendingMessage&) const = default;
    };

    /// What the manager reads from the data store and its workout side.
    class Inputs
    {
    public:
        virtual ~Inputs() = default;
        virtual int currentStreakCount() const = 0;
        virtual double maxHeartRate() const = 0;
    };

    /// Seconds within which a new connectivity check is skipped.
    static constexpr double connectivityCheckInterval = 5.0;
    /// Retries of a failed live message before it goes to the application context.
    static constexpr int maxRetryAttempts = 3;
    /// Seconds; the n-th retry waits baseRetryDelay * 2^(n-1).
    static constexpr double baseRetryDelay = 1.0;
    /// At most this many recent workouts are sent.
    static constexpr qsizetype recentWorkoutLimit = 5;

    /// Sets up `session` at once: when it is supported, the manager becomes its delegate and activates it.
    /// `inputs` outlives the manager.
    WatchConnectivityManager(std::shared_ptr<watch::WatchSession> session, const Inputs& inputs,
                             QObject* parent = nullptr);
    ~WatchConnectivityManager() override;

    bool watchWorkoutActive() const { return watchWorkoutActive_; }
    bool lastPhoneWorkoutActive() const { return lastPhoneWorkoutActive_; }
    bool isSessionActive() const { return isSessionActive_; }
    QDateTime lastConnectivityCheck() const { return lastConnectivityCheck_; }
    const QList<PendingMessage>& pendingMessages() const { return pendingMessages_; }
    int pendingMessageCount() const { return int(pendingMessages_.size()); }

    /// Today's totals and the week's and month's records (called by the data store after it refreshed today).
    void sendStepData(const QList<StepDailyRecord>& weeklyRecords, const QList<StepDailyRecord>& monthlyRecords,
                      double currentSteps, double currentDistance, double currentCalories);
    void sendSettings(qint64 stepGoal, UnitSystem unitSystem, const QString& weekStartsOn, StepCountMode stepCountMode);
    /// `sendSettings` with the four settings as they are stored now.
    void sendCurrentSettings();
    /// The settings, the notification switch and the colour theme; nothing before the session is active.
    void sendAllSettings();
    void sendNotificationSettings();
    void sendColorTheme();
    void sendRecentWorkouts(const QList<WorkoutData>& workouts);
    /// Tells the watch whether the phone runs a workout (always through the application context).
    void setPhoneWorkoutActive(bool active);
    /// The name the live-workout controller calls it by.
    void sendPhoneWorkoutActive(bool active) { setPhoneWorkoutActive(active); }

    /// Puts entries of any form in the queue, as an older version of the queue could hold them.
    void setPendingMessagesForTesting(QList<PendingMessage> entries) { setPendingMessages(std::move(entries)); }

Q_SIGNALS:
    void watchWorkoutActiveChanged();
    void lastPhoneWorkoutActiveChanged();
    void isSessionActiveChanged();
    void lastConnectivityCheckChanged();
    void pendingMessagesChanged();

private:
    class Delegate;
    friend class Delegate;

    void setupSession();
    /// Supported, activated, paired, app installed, then `canSendToWatch`.
    bool passesSendGate();
    bool canSendToWatch();
    void sendLiveOrMerge(const watch::Dictionary& message);
    void sendMessageWithRetry(const watch::Dictionary& message, int retryCount);
    void mergeIntoApplicationContext(const watch::Dictionary& message);
    void queuePendingMessage(const watch::Dictionary& message);
    void processPendingMessages();

    void handleActivation(watch::ActivationState state, bool failed);
    void handleInactive();
    void handleDeactivated();
    void handleMessage(const watch::Dictionary& message);
    void handleApplicationContext(const watch::Dictionary& context);

    void setWatchWorkoutActive(bool value);
    void setLastPhoneWorkoutActive(bool value);
    void setIsSessionActive(bool value);
    void setLastConnectivityCheck(const QDateTime& value);
    void setPendingMessages(QList<PendingMessage> value);
    /// Runs `work` now on the GUI thread, else carries it there (dropped if the manager is gone by then).
    void onMainThread(std::function<void()> work);

    std::shared_ptr<watch::WatchSession> session_;
    const Inputs& inputs_;
    std::shared_ptr<Delegate> delegate_;
    bool watchWorkoutActive_ = false;
    bool lastPhoneWorkoutActive_ = false;
    bool isSessionActive_ = false;
    QDateTime lastConnectivityCheck_;
    QList<PendingMessage> pendingMessages_;
};

} // namespace vexlo
