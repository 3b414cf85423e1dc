#pragma once

#include "platform/notifications/UserNotificationCenter.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vexlo {

/// The one place that knows whether the user lets the app post notifications. It mirrors the notification
/// centre's authorization status, asks for permission, and switches the app's own notification toggles off
/// when the centre reports that notifications are not allowed.
class NotificationPermissionManager : public QObject
{
    Q_OBJECT
    /// The notification centre's status as its raw value: 0 not determined, 1 denied, 2 authorized,
    /// 3 provisional, 4 ephemeral.
    Q_PROPERTY(int authorizationStatus READ authorizationStatusValue NOTIFY authorizationStatusChanged)
    Q_PROPERTY(bool isRequestingPermission READ isRequestingPermission NOTIFY isRequestingPermissionChanged)
public:
    using Status = notifications::AuthorizationStatus;

    /// Starts at not determined and reads the centre's status at once (it arrives a little later).
    explicit NotificationPermissionManager(notifications::UserNotificationCenter& center, QObject* parent = nullptr);

    Status authorizationStatus() const { return status_; }
    int authorizationStatusValue() const { return static_cast<int>(status_); }
    bool isRequestingPermission() const { return requesting_; }

    /// Reads the centre's status again; the property changes later.
    Q_INVOKABLE void refreshAuthorizationStatus();
    /// Asks the user when the status is not determined or denied; `completion` gets whether notifications
    /// are allowed (only "authorized" counts as yes when no question was needed).
    void requestPermission(std::function<void(bool granted)> completion);
    Q_INVOKABLE void requestPermission();
    /// Opens the system's notification settings for the app when there is a way to; the desktop has none.
    Q_INVOKABLE void openSettings();

    /// True for authorized, ephemeral and provisional.
    static bool allowsNotifications(Status status);

Q_SIGNALS:
    void authorizationStatusChanged();
    void isRequestingPermissionChanged();
    /// What the watch link tells the watch of the notification settings ("enableNotifications": any toggle on).
    void watchNotificationSettingsChanged(bool enableNotifications);

private:
    /// Stores a status read from the centre and runs the status-change rule (also for an unchanged value).
    void storeReadStatus(Status status);
    void setRequesting(bool requesting);

    QPointer<notifications::UserNotificationCenter> center_;
    Status status_ = Status::NotDetermined;
    bool requesting_ = false;
};

} // namespace vexlo
