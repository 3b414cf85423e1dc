/*
 * Moves phone state to the watch over two main routes: a live message while the watch is
 * reachable, and otherwise a merge into the application context, the dictionary the session keeps
 * for the watch. Reports of the session come in through the delegate and are carried to the GUI
 * thread, where the handlers and sends change the fields without a lock. Activation sets the rest
 * going: it marks the session active, sends the settings, replays settings queued before then and
 * repeats the phone's workout flag. A live message that keeps failing ends in the application
 * context, while an answered one also flushes the queue.
 */
#include "app/watch/WatchConnectivityManager.h"

#include "app/settings/Settings.h"
#include "app/watch/WatchPayloads.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"
#include "platform/watch/PropertyList.h"

#include <QPointer>

#include <chrono>
#include <cmath>

namespace vexlo {

using watch::ActivationState;
using watch::Dictionary;

namespace {

// Any value but imperial gives "metric". processPendingMessages compares queued entries with these
// same words, so a changed word has to change in both places.
QString unitSystemText(UnitSystem system)
{
    return system == UnitSystem::imperial ? QStringLiteral("imperial") : QStringLiteral("metric");
}

// Any mode but average gives "total". These words too are matched when a queued entry is read
// back.
QString stepCountModeText(StepCountMode mode)
{
    return mode == StepCountMode::average ? QStringLiteral("average") : QStringLiteral("total");
}

// Looks at the stored kind instead of converting: QVariant::toBool() would also turn the integer 1
// into true, and a number must not pass for a flag here. An absent key gives false.
bool isBool(const Dictionary& message, const QString& key)
{
    return message.contains(key) &&
           watch::PropertyList::kindOf(message.value(key)) == watch::PropertyList::Kind::boolean;
}

// The flag has to be present, boolean and true; a message carrying it as false is no request.
bool requestsInitialData(const Dictionary& message)
{
    const QString key = QStringLiteral("requestInitialData");
    return isBool(message, key) && message.value(key).toBool();
}

/// The three custom colour keys, only for the custom preset.
void insertColorTheme(Dictionary& message)
{
    // Read once, so the preset name sent and the decision to add the colours rest on the same
    // value.
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    message.insert(QStringLiteral("colorThemePreset"), rawValue(preset));
    if (preset == ColorThemePreset::custom) {
        message.insert(QStringLiteral("customInProgressColorHex"), Settings::customInProgressColorHex().read());
        message.insert(QStringLiteral("customCompletedColorHex"), Settings::customCompletedColorHex().read());
        message.insert(QStringLiteral("customRestDayColorHex"), Settings::customRestDayColorHex().read());
    }
}

// Leaving out the key lets the rest of the message go. When the message is merged into the
// application context, a missing key also leaves the value sent earlier in place.
void insertData(Dictionary& message, const QString& key, const std::optional<QByteArray>& data)
{
    if (data)
        message.insert(key, *data);
}

} // namespace

/// The session's delegate: every report is carried to the GUI thread, holding the manager weakly.
class WatchConnectivityManager::Delegate : public watch::WatchSessionDelegate
{
public:
    explicit Delegate(WatchConnectivityManager* manager) : manager_(manager) {}

    void activationDidComplete(ActivationState state, const std::optional<watch::SessionError>& error) override
    {
        // Only the fact of an error crosses over to the GUI thread; handleActivation needs no
        // details of it.
        const bool failed = error.has_value();
        post([state, failed](WatchConnectivityManager& m) { m.handleActivation(state, failed); });
    }
    void sessionDidBecomeInactive() override
    {
        post([](WatchConnectivityManager& m) { m.handleInactive(); });
    }
    void sessionDidDeactivate() override
    {
        post([](WatchConnectivityManager& m) { m.handleDeactivated(); });
    }
    void didReceiveMessage(const Dictionary& message, ReplyHandler reply) override
    {
        // Not guarded by the manager: the watch gets an answer even when the manager is gone by then.
        MainThread::dispatch([manager = manager_, message, reply = std::move(reply)] {
            if (!manager) {
                if (reply)
                    reply(Dictionary{{QStringLiteral("status"), QStringLiteral("error")},
                                     {QStringLiteral("message"), QStringLiteral("Manager deallocated")}});
                return;
            }
            // Handled before the reply, so settings the watch asked for have already been passed
            // to the send methods when it hears "received".
            manager->handleMessage(message);
            if (reply)
                reply(Dictionary{{QStringLiteral("status"), QStringLiteral("received")},
                                 {QStringLiteral("timestamp"), WatchPayloads::timestamp()}});
        });
    }
    void didReceiveMessage(const Dictionary& message) override
    {
        post([message](WatchConnectivityManager& m) { m.handleMessage(message); });
    }
    void didReceiveApplicationContext(const Dictionary& context) override
    {
        post([context](WatchConnectivityManager& m) { m.handleApplicationContext(context); });
    }

private:
    // The manager is looked up when the work runs, not when it is posted: if it was destroyed in
    // between, the pointer reads null and the report is dropped. The test and the call run
    // together on the GUI thread, where the manager lives, so it cannot vanish between them.
    void post(std::function<void(WatchConnectivityManager&)> work)
    {
        MainThread::dispatch([manager = manager_, work = std::move(work)] {
            if (manager)
                work(*manager);
        });
    }

    const QPointer<WatchConnectivityManager> manager_;
};

// The last check starts in the year 1, far outside the five-second window, so the first
// canSendToWatch asks the session for real. The session is set up in the body, once every field
// has its initial value, because activating it leads to reports that use them.
WatchConnectivityManager::WatchConnectivityManager(std::shared_ptr<watch::WatchSession> session, const Inputs& inputs,
                                                   QObject* parent)
    : QObject(parent), session_(std::move(session)), inputs_(inputs),
      lastConnectivityCheck_(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)
{
    setupSession();
}

WatchConnectivityManager::~WatchConnectivityManager() = default;

// A null or unsupported session gets no delegate and is not activated, and the sends then stop at
// their own checks. The delegate is installed before activate(), so the activation report has a
// receiver, and delegate_ keeps a share in it for as long as the manager lives.
void WatchConnectivityManager::setupSession()
{
    if (!session_ || !session_->isSupported())
        return;
    delegate_ = std::make_shared<Delegate>(this);
    session_->setDelegate(delegate_);
    session_->activate();
}

// Sends -----------------------------------------------------------------------------------------------------

void WatchConnectivityManager::sendStepData(const QList<StepDailyRecord>& weeklyRecords,
                                            const QList<StepDailyRecord>& monthlyRecords, double currentSteps,
                                            double currentDistance, double currentCalories)
{
    // The arguments are captured by value: called from another thread, this work runs after the
    // method has returned, when the caller's lists may be gone. The streak and the settings are
    // read inside, so they are those of the moment of sending.
    onMainThread([=, this] {
        if (!passesSendGate())
            return;
        // Taken once, so the message and the complication transfer below carry the same time.
        const double timestamp = WatchPayloads::timestamp();
        Dictionary message{
            {QStringLiteral("currentSteps"), currentSteps},
            {QStringLiteral("currentDistance"), currentDistance},
            {QStringLiteral("currentCalories"), currentCalories},
            {QStringLiteral("currentStreakCount"), inputs_.currentStreakCount()},
            {QStringLiteral("unitSystem"), unitSystemText(Settings::unitSystem().read())},
            {QStringLiteral("timestamp"), timestamp},
        };
        insertData(message, QStringLiteral("weeklyRecords"), WatchPayloads::stepRecords(weeklyRecords));
        insertData(message, QStringLiteral("monthlyRecords"), WatchPayloads::stepRecords(monthlyRecords));
        insertData(message, QStringLiteral("goalChangeLog"),
                   WatchPayloads::goalChangeLog(Settings::goalChangeLog().read()));
        insertData(message, QStringLiteral("restDays"), WatchPayloads::restDays(Settings::restDays().read()));
        sendLiveOrMerge(message);

        // The complication gets its own transfer with just the day's figures, in addition to the
        // message above and regardless of which route that one took.
        if (session_->isComplicationEnabled()) {
            session_->transferCurrentComplicationUserInfo(Dictionary{
                {QStringLiteral("currentSteps"), currentSteps},
                {QStringLiteral("currentDistance"), currentDistance},
                {QStringLiteral("currentCalories"), currentCalories},
                {QStringLiteral("timestamp"), timestamp},
            });
        }
    });
}

void WatchConnectivityManager::sendSettings(qint64 stepGoal, UnitSystem unitSystem, const QString& weekStartsOn,
                                            StepCountMode stepCountMode)
{
    onMainThread([=, this] {
        // Without a watch nothing is kept for one.
        if (!session_ || !session_->isSupported())
            return;
        // Before activation the settings wait in the queue instead of being lost. Only the four
        // arguments are kept: the time, heart rate, goal log, rest days and colours are read
        // afresh when processPendingMessages calls this method again.
        if (session_->activationState() != ActivationState::activated) {
            queuePendingMessage(Dictionary{
                {QStringLiteral("stepGoal"), stepGoal},
                {QStringLiteral("unitSystem"), unitSystemText(unitSystem)},
                {QStringLiteral("weekStartsOn"), weekStartsOn},
                {QStringLiteral("stepCountMode"), stepCountModeText(stepCountMode)},
            });
            return;
        }
        // On an activated session a missing watch or watch app ends the send without queueing; the
        // next activation sends the stored settings anyway.
        if (!session_->isPaired() || !session_->isWatchAppInstalled() || !canSendToWatch())
            return;
        Dictionary message{
            {QStringLiteral("stepGoal"), stepGoal},
            {QStringLiteral("unitSystem"), unitSystemText(unitSystem)},
            {QStringLiteral("weekStartsOn"), weekStartsOn},
            {QStringLiteral("stepCountMode"), stepCountModeText(stepCountMode)},
            {QStringLiteral("timestamp"), WatchPayloads::timestamp()},
            {QStringLiteral("maxHeartRate"), inputs_.maxHeartRate()},
        };
        insertData(message, QStringLiteral("goalChangeLog"),
                   WatchPayloads::goalChangeLog(Settings::goalChangeLog().read()));
        insertData(message, QStringLiteral("restDays"), WatchPayloads::restDays(Settings::restDays().read()));
        insertColorTheme(message);
        sendLiveOrMerge(message);
    });
}

void WatchConnectivityManager::sendCurrentSettings()
{
    // The settings are read inside the work, so a call from another thread sends what is stored
    // when the GUI thread gets to it.
    onMainThread([this] {
        sendSettings(Settings::stepGoal().read(), Settings::unitSystem().read(), Settings::weekStartsOn().read(),
                     Settings::stepCountMode().read());
    });
}

void WatchConnectivityManager::sendAllSettings()
{
    // The nested sends find themselves on the GUI thread already, so onMainThread runs them at
    // once and in this order. Without the check of the flag, sendSettings would queue an entry for
    // an inactive session.
    onMainThread([this] {
        if (!isSessionActive_)
            return;
        sendCurrentSettings();
        sendNotificationSettings();
        sendColorTheme();
    });
}

void WatchConnectivityManager::sendNotificationSettings()
{
    onMainThread([this] {
        if (!isSessionActive_)
            return;
        // One switch stands for four settings: with only daily reminders on it is true, and it is
        // false only when all four are off.
        const bool enabled = Settings::enableGoalNotifications().read() ||
                             Settings::enableWorkoutNotifications().read() ||
                             Settings::enableAppUnlockNotifications().read() || Settings::enableDailyReminders().read();
        sendMessageWithRetry(Dictionary{{QStringLiteral("type"), QStringLiteral("notification_settings")},
                                        {QStringLiteral("enableNotifications"), enabled}},
                             0);
    });
}

void WatchConnectivityManager::sendColorTheme()
{
    // Skips the reachability test of sendLiveOrMerge: the theme is tried live first, and reaches
    // the application context only after the retries have failed.
    onMainThread([this] {
        if (!isSessionActive_)
            return;
        Dictionary message{{QStringLiteral("type"), QStringLiteral("color_theme")}};
        insertColorTheme(message);
        sendMessageWithRetry(message, 0);
    });
}

void WatchConnectivityManager::sendRecentWorkouts(const QList<WorkoutData>& workouts)
{
    onMainThread([=, this] {
        if (!passesSendGate())
            return;
        // The list is cut to recentWorkoutLimit from its front, so the caller's order decides what
        // is sent: of eight workouts the first five go. An empty list still encodes, as "[]", and
        // is sent.
        Dictionary message{
            {QStringLiteral("maxHeartRate"), inputs_.maxHeartRate()},
            {QStringLiteral("timestamp"), WatchPayloads::timestamp()},
        };
        insertData(message, QStringLiteral("recentWorkouts"), WatchPayloads::workouts(workouts, recentWorkoutLimit));
        sendLiveOrMerge(message);
    });
}

void WatchConnectivityManager::setPhoneWorkoutActive(bool active)
{
    onMainThread([this, active] {
        // Stored before the merge, because the merge does nothing while the session is not
        // activated; handleActivation then repeats the stored value.
        setLastPhoneWorkoutActive(active);
        mergeIntoApplicationContext(Dictionary{{QStringLiteral("phoneWorkoutActive"), active}});
    });
}

// The gate, the channels and the retries --------------------------------------------------------------------

bool WatchConnectivityManager::passesSendGate()
{
    // The order matters: the null test protects the calls after it, and canSendToWatch comes last
    // so that its time stamp moves only when the other tests have passed.
    return session_ && session_->isSupported() && session_->activationState() == ActivationState::activated &&
           session_->isPaired() && session_->isWatchAppInstalled() && canSendToWatch();
}

bool WatchConnectivityManager::canSendToWatch()
{
    const QDateTime now = Clock::now();
    // With the last check at 12:00:00, a call at 12:00:03 returns true here and leaves the stamp
    // alone, so frequent calls do not stretch the window. At 12:00:05 the difference is no longer
    // below 5.0 and the session is asked again.
    if (double(lastConnectivityCheck_.msecsTo(now)) / 1000.0 < connectivityCheckInterval)
        return true;
    setLastConnectivityCheck(now);
    return session_->activationState() == ActivationState::activated && session_->isPaired() &&
           session_->isWatchAppInstalled();
}

void WatchConnectivityManager::sendLiveOrMerge(const Dictionary& message)
{
    // No null test here: callers must have passed passesSendGate or, as sendSettings does, made
    // the same tests.
    if (session_->isReachable())
        sendMessageWithRetry(message, 0);
    else
        mergeIntoApplicationContext(message);
}

void WatchConnectivityManager::sendMessageWithRetry(const Dictionary& message, int retryCount)
{
    if (!session_)
        return;
    // The callbacks and the retry timer can fire after the manager is gone, so they hold it weakly
    // and test it again when they run.
    QPointer<WatchConnectivityManager> self(this);
    session_->sendMessage(
        message,
        [self](const Dictionary&) {
            // An answer shows that the link works, so queued settings go out now. This does not
            // loop: the queue is emptied before its entries are sent, and the next answer finds
            // nothing to do.
            MainThread::dispatch(self, [self] {
                if (self)
                    self->processPendingMessages();
            });
        },
        [self, message, retryCount](const watch::SessionError&) {
            MainThread::dispatch(self, [self, message, retryCount] {
                if (!self)
                    return;
                // The first try has retryCount 0. Its failure waits 1 s, the next two wait 2 s and
                // 4 s, and the fourth failure, with retryCount 3, hands the message to the
                // application context instead.
                if (retryCount >= maxRetryAttempts) {
                    self->mergeIntoApplicationContext(message);
                    return;
                }
                const auto delay =
                    std::chrono::milliseconds(std::llround(baseRetryDelay * 1000.0 * std::pow(2.0, retryCount)));
                Timer::singleShot(delay, self, [self, message, retryCount] {
                    if (self)
                        self->sendMessageWithRetry(message, retryCount + 1);
                });
            });
        });
}

void WatchConnectivityManager::mergeIntoApplicationContext(const Dictionary& message)
{
    if (!session_ || session_->activationState() != ActivationState::activated)
        return;
    // An update replaces the whole context, so the new keys are laid over the current ones.
    // Otherwise sending steps would erase phoneWorkoutActive, and the other way round.
    Dictionary context = session_->applicationContext();
    for (auto it = message.begin(); it != message.end(); ++it)
        context.insert(it.key(), it.value());
    watch::SessionError dropped;
    (void)session_->updateApplicationContext(context, &dropped);
}

void WatchConnectivityManager::queuePendingMessage(const Dictionary& message)
{
    // Every entry is a whole set of settings: the newest one says all the older ones did, so only it is kept
    // (the list grew for as long as the session stayed inactive).
    setPendingMessages({PendingMessage{message, 0}});
}

void WatchConnectivityManager::processPendingMessages()
{
    if (pendingMessages_.isEmpty())
        return;
    // Copied and cleared before the loop: sendSettings queues an entry again if the session is not
    // activated, and clearing afterwards would delete it.
    const QList<PendingMessage> entries = pendingMessages_;
    setPendingMessages({});
    for (const PendingMessage& entry : entries) {
        const Dictionary& m = entry.message;
        const QString goalKey = QStringLiteral("stepGoal");
        // An entry without an integer goal is dropped for good, as the queue is already empty;
        // every other field has a stored setting to fall back on.
        if (watch::PropertyList::kindOf(m.value(goalKey)) != watch::PropertyList::Kind::integer)
            continue;
        UnitSystem unit = Settings::unitSystem().read();
        const QString unitText = m.value(QStringLiteral("unitSystem")).typeId() == QMetaType::QString
                                     ? m.value(QStringLiteral("unitSystem")).toString()
                                     : QString();
        // The unit text wins, then the useKilometers flag, then the stored setting. An entry of
        // stepGoal 8000 and useKilometers false goes out as imperial, with the stored week start
        // and count mode.
        if (unitText == QLatin1String("metric"))
            unit = UnitSystem::metric;
        else if (unitText == QLatin1String("imperial"))
            unit = UnitSystem::imperial;
        else if (isBool(m, QStringLiteral("useKilometers")))
            unit = m.value(QStringLiteral("useKilometers")).toBool() ? UnitSystem::metric : UnitSystem::imperial;
        const QVariant week = m.value(QStringLiteral("weekStartsOn"));
        const QString weekStartsOn =
            week.typeId() == QMetaType::QString ? week.toString() : Settings::weekStartsOn().read();
        StepCountMode mode = Settings::stepCountMode().read();
        const QVariant modeValue = m.value(QStringLiteral("stepCountMode"));
        if (modeValue.typeId() == QMetaType::QString && modeValue.toString() == QLatin1String("total"))
            mode = StepCountMode::total;
        else if (modeValue.typeId() == QMetaType::QString && modeValue.toString() == QLatin1String("average"))
            mode = StepCountMode::average;
        sendSettings(m.value(goalKey).toLongLong(), unit, weekStartsOn, mode);
    }
}

// Reports of the session --------------------------------------------------------------------------------------

void WatchConnectivityManager::handleActivation(ActivationState state, bool failed)
{
    // An error means inactive, whatever state came with it.
    if (failed) {
        setIsSessionActive(false);
        return;
    }
    // Must come before sendAllSettings, which returns at once while the flag is false.
    setIsSessionActive(state == ActivationState::activated);
    if (!isSessionActive_)
        return;
    sendAllSettings();
    // Runs after the stored settings have been sent, so queued values follow them.
    processPendingMessages();
    // Repeated because a merge tried before activation was discarded: a workout started then would
    // otherwise stay unknown to the watch.
    setPhoneWorkoutActive(lastPhoneWorkoutActive_);
}

void WatchConnectivityManager::handleInactive()
{
    setIsSessionActive(false);
}

void WatchConnectivityManager::handleDeactivated()
{
    setIsSessionActive(false);
    // A deactivated session carries nothing until it is activated again. The outcome arrives in
    // handleActivation, which sends everything anew.
    session_->activate();
}

void WatchConnectivityManager::handleMessage(const Dictionary& message)
{
    if (requestsInitialData(message))
        sendAllSettings();
}

void WatchConnectivityManager::handleApplicationContext(const Dictionary& context)
{
    const QString key = QStringLiteral("watchWorkoutActive");
    // A context without the flag, or with one that is not boolean, leaves the last known value
    // standing.
    if (isBool(context, key))
        setWatchWorkoutActive(context.value(key).toBool());
}

// Observed fields ---------------------------------------------------------------------------------------------

void WatchConnectivityManager::setWatchWorkoutActive(bool value)
{
    // The new value is in place before the signal, so a listener that reads the property sees it;
    // setting an equal value emits nothing. The setters below keep the same rule.
    if (std::exchange(watchWorkoutActive_, value) != value)
        Q_EMIT watchWorkoutActiveChanged();
}

void WatchConnectivityManager::setLastPhoneWorkoutActive(bool value)
{
    if (std::exchange(lastPhoneWorkoutActive_, value) != value)
        Q_EMIT lastPhoneWorkoutActiveChanged();
}

void WatchConnectivityManager::setIsSessionActive(bool value)
{
    if (std::exchange(isSessionActive_, value) != value)
        Q_EMIT isSessionActiveChanged();
}

void WatchConnectivityManager::setLastConnectivityCheck(const QDateTime& value)
{
    if (std::exchange(lastConnectivityCheck_, value) != value)
        Q_EMIT lastConnectivityCheckChanged();
}

void WatchConnectivityManager::setPendingMessages(QList<PendingMessage> value)
{
    // Compares whole entries, not just the count: queueing the same settings twice is silent,
    // while a changed entry is announced even though the count stays at one.
    if (pendingMessages_ == value)
        return;
    pendingMessages_ = std::move(value);
    Q_EMIT pendingMessagesChanged();
}

void WatchConnectivityManager::onMainThread(std::function<void()> work)
{
    // On the GUI thread the work has finished when this returns, which sendAllSettings and
    // handleActivation rely on for their order.
    if (MainThread::isCurrent())
        work();
    else
        MainThread::dispatch(this, std::move(work));
}

} // namespace vexlo
