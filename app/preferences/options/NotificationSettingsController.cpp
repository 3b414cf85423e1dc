/*
 * Keeps the notification switches and the humor level in the settings and carries their effects to
 * the reminders. A switch is stored as on before permission is looked at, and a refusal writes it
 * back to off. A new humor level is stored at once, but the reminders are rewritten after a pause,
 * tracked by a timer and a pending flag. Replies from the services may come after the controller
 * is gone, so they hold it through a QPointer.
 */
#include "app/preferences/options/NotificationSettingsController.h"

#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::preferences {

namespace {

// Daily reminders leave the switch for the shared return, which also gives a value outside the
// enum a valid key. Having no default label lets compilers warn when a new kind is not handled.
const SettingsKey<bool>& keyOf(NotificationSettingsController::Kind kind)
{
    switch (kind) {
    case NotificationSettingsController::GoalAchievement:
        return Settings::enableGoalNotifications();
    case NotificationSettingsController::WorkoutCompletion:
        return Settings::enableWorkoutNotifications();
    case NotificationSettingsController::AppUnlock:
        return Settings::enableAppUnlockNotifications();
    case NotificationSettingsController::DailyReminders:
        break;
    }
    return Settings::enableDailyReminders();
}

// Level changes at 0 and 300 ms lead to one rewrite at about 700 ms.
constexpr std::chrono::milliseconds humorDebounce{400};

} // namespace

QColor NotificationSettingsController::accent() const
{
    return colorFromHex(inProgressColorHex(Settings::colorThemePreset().read()));
}

NotificationSettingsController::NotificationSettingsController(QObject* parent)
    : QObject(parent), rescheduleTimer_(this, [this] {
          // The last of a run of changes: the reminders are written in the new tone once.
          if (!services_)
              return;
          // A captured this would dangle if the controller were destroyed before the services
          // reply. The pending flag stays set until that reply, so leaving the screen in between
          // asks for the rewrite again.
          QPointer<NotificationSettingsController> self(this);
          services_->rescheduleDailyReminders([self] {
              if (self)
                  self->setPendingHumorReschedule(false);
          });
      })
{
}

void NotificationSettingsController::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
}

void NotificationSettingsController::setSettings(SettingsManager* settings)
{
    if (settings_ == settings)
        return;
    // The handles are kept so that exactly the connections made to the previous manager are cut,
    // and nobody else's.
    for (const QMetaObject::Connection& connection : std::as_const(settingsConnections_))
        disconnect(connection);
    settingsConnections_.clear();
    settings_ = settings;
    if (settings_) {
        // The four switches share one signal that does not say which kind changed, so a receiver
        // has to read isEnabled again for each kind it shows.
        settingsConnections_ = {
            connect(settings_, &SettingsManager::notificationHumorLevelChanged, this,
                    &NotificationSettingsController::humorLevelChanged),
            connect(settings_, &SettingsManager::enableGoalNotificationsChanged, this,
                    &NotificationSettingsController::enabledChanged),
            connect(settings_, &SettingsManager::enableWorkoutNotificationsChanged, this,
                    &NotificationSettingsController::enabledChanged),
            connect(settings_, &SettingsManager::enableAppUnlockNotificationsChanged, this,
                    &NotificationSettingsController::enabledChanged),
            connect(settings_, &SettingsManager::enableDailyRemindersChanged, this,
                    &NotificationSettingsController::enabledChanged),
            connect(settings_, &SettingsManager::colorThemePresetChanged, this,
                    &NotificationSettingsController::accentChanged),
        };
    }
    Q_EMIT settingsChanged();
}

int NotificationSettingsController::humorLevel() const
{
    return rawValue(Settings::notificationHumorLevel().read());
}

QString NotificationSettingsController::humorLevelName() const
{
    return displayName(Settings::notificationHumorLevel().read());
}

QString NotificationSettingsController::sampleTitle() const
{
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    return vexlo::sampleTitle(Settings::notificationHumorLevel().read());
}

QString NotificationSettingsController::sampleBody() const
{
    return vexlo::sampleBody(Settings::notificationHumorLevel().read());
}

QString NotificationSettingsController::sampleAccessibleName() const
{
    //: VoiceOver label for the live humor notification preview
    return QCoreApplication::translate("NotificationSettingsView", "Sample notification: %1. %2")
        .arg(sampleTitle(), sampleBody());
}

QStringList NotificationSettingsController::humorLevelNames() const
{
    QStringList names;
    for (const NotificationHumorLevel level : allHumorLevels())
        names.append(displayName(level));
    return names;
}

bool NotificationSettingsController::isEnabled(Kind kind) const
{
    return keyOf(kind).read();
}

void NotificationSettingsController::setEnabled(Kind kind, bool on)
{
    const SettingsKey<bool>& key = keyOf(kind);
    if (key.read() == on)
        return;
    // Stored before permission is known, so the switch shows as on while the user is being asked;
    // checkPermission takes it back on a refusal.
    key.write(on);
    Q_EMIT enabledChanged();
    if (!services_)
        return;
    if (on)
        checkPermission(kind);
    // The other kinds have nothing scheduled ahead here, so for them the stored switch is all
    // there is to change.
    if (kind != DailyReminders)
        return;
    if (on)
        services_->rescheduleDailyReminders({});
    else
        services_->removeDailyReminders();
}

// Needs services_ to be set, as it is used unchecked; setEnabled returns before this call when
// there are none.
void NotificationSettingsController::checkPermission(Kind kind)
{
    switch (services_->notificationAuthorization()) {
    case PreferencesServices::NotificationAuthorization::Denied:
        services_->openNotificationSettings();
        // Undoes the value setEnabled has just written, and the signal makes the view's switch go
        // back to off.
        keyOf(kind).write(false);
        Q_EMIT enabledChanged();
        return;
    case PreferencesServices::NotificationAuthorization::NotDetermined: {
        QPointer<NotificationSettingsController> self(this);
        services_->requestNotificationPermission([self, kind](bool granted) {
            if (!granted) {
                // The stored switch is corrected even when the controller is gone, since the key
                // needs no instance; just the signal does. A grant needs no action, because the
                // switch is already stored as on.
                keyOf(kind).write(false);
                if (self)
                    Q_EMIT self->enabledChanged();
            }
        });
        return;
    }
    case PreferencesServices::NotificationAuthorization::Authorized:
    case PreferencesServices::NotificationAuthorization::Provisional:
        return;
    }
}

void NotificationSettingsController::setHumorSliderValue(double value)
{
    // The slider's position is rounded to the nearest whole level, so 1.4 becomes 1 and 1.6
    // becomes 2. A number that is no level falls back to gentle.
    const std::optional<NotificationHumorLevel> level = humorLevelFromRawValue(std::llround(value));
    const NotificationHumorLevel chosen = level.value_or(NotificationHumorLevel::gentle);
    // Slider moves within the same level end here, without restarting the timer.
    if (chosen == Settings::notificationHumorLevel().read())
        return;
    Settings::notificationHumorLevel().write(chosen);
    Q_EMIT humorLevelChanged();
    // Stopped before the reminder check, so a wait begun while reminders were on does not run out
    // after they were turned off.
    rescheduleTimer_.stop();
    if (!Settings::enableDailyReminders().read())
        return;
    setPendingHumorReschedule(true);
    rescheduleTimer_.start(humorDebounce);
}

void NotificationSettingsController::disappear()
{
    // With the timer stopped first, it cannot fire later and repeat the rewrite made below.
    rescheduleTimer_.stop();
    if (!pendingHumorReschedule_ || !Settings::enableDailyReminders().read())
        return;
    // Cleared up front because the call below passes an empty callback, so no reply will clear it.
    setPendingHumorReschedule(false);
    if (services_)
        services_->rescheduleDailyReminders({});
}

void NotificationSettingsController::setPendingHumorReschedule(bool pending)
{
    if (pendingHumorReschedule_ == pending)
        return;
    pendingHumorReschedule_ = pending;
    Q_EMIT pendingHumorRescheduleChanged();
}

} // namespace vexlo::preferences
