/*
 * Every status read ends in storeReadStatus, which updates the property, clears the app's four
 * notification toggles when posting is not allowed, and signals the combined toggle state for the
 * watch. A permission request that succeeds triggers a new read instead of storing the answer
 * itself, so status_ is assigned in one place. Callbacks given to the centre hold a QPointer,
 * because they may arrive after this object is gone.
 */
#include "app/notifications/NotificationPermissionManager.h"

#include "app/settings/Settings.h"
#include "platform/core/Log.h"

namespace vexlo {

NotificationPermissionManager::NotificationPermissionManager(notifications::UserNotificationCenter& center,
                                                             QObject* parent)
    : QObject(parent), center_(&center)
{
    // The not-determined status set here is a placeholder until the centre answers: the status-change rule
    // does not run for it, or every launch would switch the user's notification toggles off.
    refreshAuthorizationStatus();
}

bool NotificationPermissionManager::allowsNotifications(Status status)
{
    return status == Status::Authorized || status == Status::Ephemeral || status == Status::Provisional;
}

void NotificationPermissionManager::refreshAuthorizationStatus()
{
    if (!center_)
        return;
    QPointer<NotificationPermissionManager> self(this);
    center_->getNotificationSettings([self](notifications::NotificationSettings settings) {
        if (self)
            self->storeReadStatus(settings.authorizationStatus);
    });
}

void NotificationPermissionManager::storeReadStatus(Status status)
{
    // Only this signal depends on a change. The rest runs for each read, so a toggle switched on
    // while notifications are denied is switched off again by the next read.
    if (status != status_) {
        status_ = status;
        Q_EMIT authorizationStatusChanged();
    }
    // A not-determined status reported by the centre clears the toggles too. Nothing here switches
    // them back on once permission is granted.
    if (!allowsNotifications(status)) {
        Settings::enableGoalNotifications().write(false);
        Settings::enableWorkoutNotifications().write(false);
        Settings::enableAppUnlockNotifications().write(false);
        Settings::enableDailyReminders().write(false);
    }
    Q_EMIT watchNotificationSettingsChanged(
        Settings::enableGoalNotifications().read() || Settings::enableWorkoutNotifications().read() ||
        Settings::enableAppUnlockNotifications().read() || Settings::enableDailyReminders().read());
}

void NotificationPermissionManager::requestPermission()
{
    requestPermission([](bool) {});
}

void NotificationPermissionManager::requestPermission(std::function<void(bool granted)> completion)
{
    // Denied still goes on to ask. Provisional and ephemeral stop here and give false, and the
    // completion runs before this call returns.
    if (status_ != Status::NotDetermined && status_ != Status::Denied) {
        completion(status_ == Status::Authorized);
        return;
    }
    if (!center_) {
        completion(false);
        return;
    }
    setRequesting(true);
    QPointer<NotificationPermissionManager> self(this);
    using namespace notifications;
    center_->requestAuthorization(
        AlertOption | SoundOption | BadgeOption,
        [self, completion = std::move(completion)](bool granted, const std::optional<NotificationError>& error) {
            // The caller still gets its one answer when the manager is gone, and it is false even
            // if the user granted permission.
            if (!self) {
                completion(false);
                return;
            }
            if (error) {
                self->setRequesting(false);
                completion(false);
                return;
            }
            // This read may finish after the completion has run, so a completion should rely on
            // `granted` and not on authorizationStatus().
            self->refreshAuthorizationStatus();
            self->setRequesting(false);
            completion(granted);
        });
}

void NotificationPermissionManager::openSettings()
{
    Log::line(u"NotificationPermission", u"No system notification settings to open on this desktop");
}

void NotificationPermissionManager::setRequesting(bool requesting)
{
    if (requesting_ == requesting)
        return;
    requesting_ = requesting;
    Q_EMIT isRequestingPermissionChanged();
}

} // namespace vexlo
