#pragma once
// The app lock: the chosen applications and categories stay behind the shield until the day's step goal is
// walked, and the shield comes back at the start of each day. It keeps the selection and the day's step count and
// goal in the app-group suite (the shield and the lock watcher read them), the shields in its named store, and
// the lock's day in three settings.
#include "app/steps/AppLock.h"
#include "platform/core/Timer.h"
#include "platform/screentime/ScreenTime.h"

#include <QDateTime>
#include <QObject>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::applock {

/// What the app lock asks of the notifications and the application.
class AppLockServices
{
public:
    virtual ~AppLockServices() = default;
    /// The apps are unlocked for the day: tell the person (unless the app is in front, as the manager decides).
    virtual void sendAppUnlockNotification(qint64 steps, qint64 goal, bool appIsActive) = 0;
    virtual bool isApplicationActive() const = 0;
};

class AppLockManager : public QObject, public AppLock
{
    Q_OBJECT
    Q_PROPERTY(int authorizationStatus READ authorizationStatusValue NOTIFY authorizationStatusChanged)
    Q_PROPERTY(bool isAuthorizationAsked READ isAuthorizationAsked NOTIFY isAuthorizationAskedChanged)

public:
    static constexpr auto storeName = "stepGoalLock";
    static constexpr auto activityName = "com.korvanel.Vexlo.dailyStepLock";

    /// `sharedDefaults` is the app-group suite (the standard one when the group cannot be opened).
    AppLockManager(screentime::AuthorizationCenter& authorization, screentime::ManagedSettingsStore& store,
                   screentime::DeviceActivityCenter& activities, DefaultsSuite& sharedDefaults,
                   AppLockServices& services, QObject* parent = nullptr);

    screentime::AuthorizationStatus authorizationStatus() const { return authorizationStatus_; }
    int authorizationStatusValue() const { return static_cast<int>(authorizationStatus_); }
    bool isAuthorizationAsked() const { return authorization_.isAsking(); }
    const screentime::ActivitySelection& selection() const { return selection_; }

    /// Asks for screen-time authorization; `completion` hears whether it was approved.
    void requestAuthorization(std::function<void(bool approved)> completion);
    /// Answers the authorization question that is up.
    Q_INVOKABLE void answerAuthorization(bool allow) { authorization_.answer(allow); }
    void updateSelection(const screentime::ActivitySelection& selection);
    void applyShields();
    void updateSteps(qint64 currentSteps, qint64 goal);
    void writeSharedProgress(qint64 currentSteps, qint64 goal);
    void checkDailyReset();
    void enableAppLock();
    void disableAppLock();
    void goalDidChange(qint64 newGoal, qint64 currentSteps);
    /// `appLockEnabled` or `appLockUnlockedToday` may have changed, written here or from outside (a tool, another
    /// process): the lock follows them. Switched off, it lifts every shield as `disableAppLock` does; switched on,
    /// it locks as `enableAppLock` does; unlocked for the day, the shields are lifted; locked again, they return.
    void followSettings();

    // The data store's and the shell's view.
    void resetDailyUnlock() override { checkDailyReset(); }
    void update(qint64 steps, qint64 goal) override { updateSteps(steps, goal); }

Q_SIGNALS:
    void authorizationStatusChanged();
    void isAuthorizationAskedChanged();
    void selectionChanged();
    /// The shields were applied or lifted.
    void shieldsChanged();

private:
    void setAuthorizationStatus(screentime::AuthorizationStatus status);
    void saveSelection();
    void loadSelection();
    void startDailyMonitoring();
    void stopDailyMonitoring();
    /// The next day's start wakes the lock, as the daily interval's start does on the phone.
    void scheduleNextReset();

    screentime::AuthorizationCenter& authorization_;
    screentime::ManagedSettingsStore& store_;
    screentime::DeviceActivityCenter& activities_;
    DefaultsSuite& sharedDefaults_;
    AppLockServices& services_;
    screentime::AuthorizationStatus authorizationStatus_ = screentime::AuthorizationStatus::NotDetermined;
    screentime::ActivitySelection selection_;
    Timer nextReset_;
    /// The switches as the lock last acted on them: a change of its own is no news to follow.
    struct Switches
    {
        bool enabled = false;
        bool unlockedToday = false;
        bool operator==(const Switches&) const = default;
    };
    static Switches readSwitches();
    Switches followed_;
};

} // namespace vexlo::applock
