/*
 * Keeps the shields in step with the enabled switch, the day's unlock and the chosen selection.
 * Step updates lift the shields once the goal is reached, and the daily reset, run at
 * construction, on request and by a timer that rearms itself, puts them back. The switches live in
 * the settings, while `followed_` mirrors the values last acted on. Code that changes a switch
 * updates `followed_` before writing the setting, so that `followSettings` finds no difference and
 * does not act twice.
 */
#include "app/applock/AppLockManager.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QJsonDocument>
#include <QPointer>

namespace vexlo::applock {

namespace {
const QString selectionKey = QStringLiteral("appLockSelection");
const QString currentStepsKey = QStringLiteral("appLockCurrentSteps");
const QString stepGoalKey = QStringLiteral("appLockStepGoal");
const screentime::DailySchedule dailySchedule{0, 0, 23, 59, true};
} // namespace

AppLockManager::AppLockManager(screentime::AuthorizationCenter& authorization, screentime::ManagedSettingsStore& store,
                               screentime::DeviceActivityCenter& activities, DefaultsSuite& sharedDefaults,
                               AppLockServices& services, QObject* parent)
    : QObject(parent), authorization_(authorization), store_(store), activities_(activities),
      sharedDefaults_(sharedDefaults), services_(services), nextReset_(this, [this] {
          checkDailyReset();
          scheduleNextReset();
      })
{
    connect(&authorization_, &screentime::AuthorizationCenter::isAskingChanged, this,
            &AppLockManager::isAuthorizationAskedChanged);
    connect(&authorization_, &screentime::AuthorizationCenter::authorizationStatusChanged, this,
            [this] { setAuthorizationStatus(authorization_.authorizationStatus()); });
    // The order matters: `checkDailyReset` may apply the shields, which needs the authorization
    // status and the selection. With the selection still empty it would clear the store instead.
    // `followed_` is read first because the reset then updates it.
    authorizationStatus_ = authorization_.authorizationStatus();
    loadSelection();
    followed_ = readSwitches();
    checkDailyReset();
    scheduleNextReset();
}

AppLockManager::Switches AppLockManager::readSwitches()
{
    return {Settings::appLockEnabled().read(), Settings::appLockUnlockedToday().read()};
}

void AppLockManager::followSettings()
{
    const Switches now = readSwitches();
    // The new values are remembered before acting, so a nested call caused by the writes below
    // compares equal and returns.
    const Switches before = std::exchange(followed_, now);
    if (now == before)
        return;
    if (!now.enabled) {
        // With the lock off before and after, only the day's unlock changed, and there are no
        // shields to move for it.
        if (before.enabled)
            disableAppLock();
        return;
    }
    if (!before.enabled) {
        enableAppLock();
        return;
    }
    if (now.unlockedToday) {
        store_.clearAllSettings();
        Q_EMIT shieldsChanged();
    } else {
        applyShields();
    }
}

void AppLockManager::setAuthorizationStatus(screentime::AuthorizationStatus status)
{
    if (authorizationStatus_ == status)
        return;
    authorizationStatus_ = status;
    Q_EMIT authorizationStatusChanged();
}

void AppLockManager::requestAuthorization(std::function<void(bool)> completion)
{
    // The answer can arrive after the manager is gone; `completion` is still called then, only the
    // status update is skipped.
    QPointer<AppLockManager> self(this);
    authorization_.requestAuthorization([self, completion = std::move(completion)](bool approved) {
        if (self && approved)
            self->setAuthorizationStatus(self->authorization_.authorizationStatus());
        if (completion)
            completion(approved);
    });
}

void AppLockManager::updateSelection(const screentime::ActivitySelection& selection)
{
    if (selection_ != selection) {
        selection_ = selection;
        Q_EMIT selectionChanged();
    }
    // Saved even when unchanged. While the day is unlocked the selection is only stored, and its
    // shields come up with the next reset.
    saveSelection();
    if (Settings::appLockEnabled().read() && !Settings::appLockUnlockedToday().read())
        applyShields();
    if (Settings::appLockEnabled().read())
        startDailyMonitoring();
}

void AppLockManager::saveSelection()
{
    sharedDefaults_.setValue(selectionKey,
                             QString::fromUtf8(QJsonDocument(selection_.toJson()).toJson(QJsonDocument::Compact)));
}

void AppLockManager::loadSelection()
{
    const QVariant stored = sharedDefaults_.value(selectionKey);
    // A missing or unreadable entry leaves the selection as it was, which during construction
    // means empty.
    if (!stored.isValid())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (const std::optional<screentime::ActivitySelection> selection =
            document.isObject() ? screentime::ActivitySelection::fromJson(document.object()) : std::nullopt) {
        selection_ = *selection;
        Q_EMIT selectionChanged();
    }
}

void AppLockManager::applyShields()
{
    // Without approval the store is left untouched: nothing is set, and nothing is cleared either.
    if (authorizationStatus_ != screentime::AuthorizationStatus::Approved)
        return;
    const QSet<QString> applications(selection_.applicationTokens.cbegin(), selection_.applicationTokens.cend());
    const QSet<QString> categories(selection_.categoryTokens.cbegin(), selection_.categoryTokens.cend());
    // An emptied selection lifts the shields of the apps that were in it.
    if (applications.isEmpty() && categories.isEmpty()) {
        store_.clearAllSettings();
        Q_EMIT shieldsChanged();
        return;
    }
    // An empty half is written as no value, replacing whatever an earlier selection had put there.
    store_.setShieldedApplications(applications.isEmpty() ? std::nullopt : std::optional(applications));
    store_.setShieldedCategories(categories.isEmpty() ? std::nullopt : std::optional(categories));
    Q_EMIT shieldsChanged();
}

void AppLockManager::updateSteps(qint64 currentSteps, qint64 goal)
{
    // Progress is shared before the checks, so its readers get the count even while the lock is
    // off or already open. With a goal of 8000, 7999 steps stop at the check below and 8000 go on
    // to unlock.
    writeSharedProgress(currentSteps, goal);
    if (!Settings::appLockEnabled().read() || Settings::appLockUnlockedToday().read() || currentSteps < goal)
        return;
    store_.clearAllSettings();
    followed_.unlockedToday = true;
    Settings::appLockUnlockedToday().write(true);
    Q_EMIT shieldsChanged();
    // Whether the application is in front is read now, at the moment of unlocking, not when the
    // queued call runs.
    const bool active = services_.isApplicationActive();
    QPointer<AppLockManager> self(this);
    MainThread::dispatch([self, currentSteps, goal, active] {
        if (self)
            self->services_.sendAppUnlockNotification(currentSteps, goal, active);
    });
}

void AppLockManager::writeSharedProgress(qint64 currentSteps, qint64 goal)
{
    sharedDefaults_.setValue(currentStepsKey, currentSteps);
    sharedDefaults_.setValue(stepGoalKey, goal);
}

void AppLockManager::checkDailyReset()
{
    const QDateTime now = Clock::now();
    const QDate today = Calendar::dayOf(now);
    const std::optional<QDateTime> last = Settings::appLockLastResetDate().read();
    // Any other day counts as new, even an earlier one after the clock was set back. No stored
    // date counts as new too.
    if (last && Calendar::dayOf(*last) == today)
        return;
    followed_.unlockedToday = false;
    Settings::appLockUnlockedToday().write(false);
    Settings::appLockLastResetDate().write(Calendar::startOfDay(today));
    if (Settings::appLockEnabled().read())
        applyShields();
}

void AppLockManager::startDailyMonitoring()
{
    // A failure is only logged. The timer is then set from whatever schedule the activity center
    // reports, and stopped if it reports none.
    if (!activities_.startMonitoring(QString::fromLatin1(activityName), dailySchedule))
        Log::line(u"AppLock", u"could not keep the daily schedule");
    scheduleNextReset();
}

void AppLockManager::stopDailyMonitoring()
{
    activities_.stopMonitoring({QString::fromLatin1(activityName)});
    nextReset_.stop();
}

void AppLockManager::scheduleNextReset()
{
    const std::optional<screentime::DailySchedule> schedule = activities_.schedule(QString::fromLatin1(activityName));
    if (!schedule) {
        nextReset_.stop();
        return;
    }
    const QDateTime now = Clock::now();
    const QDateTime next = screentime::nextIntervalStart(*schedule, now.toTimeZone(Calendar::current().timeZone));
    // A start ten minutes ahead gives 600000 ms; one already past is raised to 0 and fires without
    // delay.
    nextReset_.start(std::chrono::milliseconds(std::max<qint64>(now.msecsTo(next), 0)));
}

void AppLockManager::enableAppLock()
{
    followed_.enabled = true;
    Settings::appLockEnabled().write(true);
    // Enabling keeps an unlock already earned today, so the shields then wait for the next reset.
    if (!Settings::appLockUnlockedToday().read())
        applyShields();
    startDailyMonitoring();
}

void AppLockManager::disableAppLock()
{
    followed_ = {false, false};
    Settings::appLockEnabled().write(false);
    Settings::appLockUnlockedToday().write(false);
    // Without a date the next `checkDailyReset` runs in full, even on the same day.
    Settings::appLockLastResetDate().write(std::nullopt);
    store_.clearAllSettings();
    Q_EMIT shieldsChanged();
    stopDailyMonitoring();
}

void AppLockManager::goalDidChange(qint64 newGoal, qint64 currentSteps)
{
    writeSharedProgress(currentSteps, newGoal);
    // Lowering the goal can unlock at once: 6000 steps against a goal cut from 8000 to 5000 go on
    // to `updateSteps`, which still checks that the lock is on. Raising it after the unlock does
    // not lock the day again.
    if (currentSteps < newGoal || Settings::appLockUnlockedToday().read())
        return;
    updateSteps(currentSteps, newGoal);
}

} // namespace vexlo::applock
