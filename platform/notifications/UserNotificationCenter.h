#pragma once

#include "platform/notifications/NotificationTypes.h"

#include <QObject>

#include <functional>

namespace vexlo::notifications {

/// The user-notification centre as the app sees it: authorization, categories, requests that fire now or on
/// a trigger, and the lists of pending and delivered notifications. Every call is made on the GUI thread;
/// every completion runs later on the GUI thread, never inside the call.
class UserNotificationCenter : public QObject
{
    Q_OBJECT
public:
    using SettingsHandler = std::function<void(NotificationSettings)>;
    using AuthorizationHandler = std::function<void(bool granted, std::optional<NotificationError> error)>;
    using ErrorHandler = std::function<void(std::optional<NotificationError> error)>;

    using QObject::QObject;

    virtual void getNotificationSettings(SettingsHandler completion) = 0;
    /// Asks the user once; later calls answer from the remembered choice without asking again.
    virtual void requestAuthorization(AuthorizationOptions options, AuthorizationHandler completion) = 0;

    virtual void setNotificationCategories(const QList<NotificationCategory>& categories) = 0;
    virtual QList<NotificationCategory> notificationCategories() const = 0;

    /// Schedules the request, replacing a pending one with the same identifier.
    virtual void add(const NotificationRequest& request, ErrorHandler completion = {}) = 0;
    virtual void getPendingNotificationRequests(std::function<void(QList<NotificationRequest>)> completion) = 0;
    virtual void removePendingNotificationRequests(const QStringList& identifiers) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;

    virtual void getDeliveredNotifications(std::function<void(QList<DeliveredNotification>)> completion) = 0;
    virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;
    virtual void removeAllDeliveredNotifications() = 0;

Q_SIGNALS:
    /// A notification reached the user.
    void notificationDelivered(const vexlo::notifications::DeliveredNotification& notification);
    /// The user tapped a notification or one of its action buttons.
    void responseReceived(const vexlo::notifications::NotificationResponse& response);
};

} // namespace vexlo::notifications
