#pragma once

#include "platform/core/Timer.h"
#include "platform/notifications/NotificationStore.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace vexlo::notifications {

/// The notification centre on a Linux desktop. Scheduled requests live in a SQLite file and fire from one
/// timer set to the next due request (nothing runs while nothing is due); a request that fell due while the
/// app was closed fires at once on the next start. Delivery goes to the freedesktop notification service on
/// the session bus, with the category's actions as buttons; a click comes back as `responseReceived`.
/// Without a session bus the delivery is logged and the notification is kept in the delivered list.
class DesktopNotificationCenter final : public UserNotificationCenter
{
    Q_OBJECT
public:
    struct Options
    {
        /// Empty: `defaultDatabasePath()`.
        QString databasePath;
        /// False: never talk to the desktop, only log (tests of the logged path).
        bool useSessionBus = true;
        QString applicationName = QStringLiteral("Vexlo");
        QString desktopEntry = QStringLiteral("vexlo");
        QString iconName = QStringLiteral("vexlo");
    };

    /// Shows the app's own permission question and reports the user's answer once through `answer`.
    using PermissionPrompt = std::function<void(const QString& applicationName, AuthorizationOptions options,
                                                std::function<void(bool allowed)> answer)>;

    explicit DesktopNotificationCenter(Options options, QObject* parent = nullptr);
    ~DesktopNotificationCenter() override;

    /// `<data>/platform/notifications.sqlite3`.
    static QString defaultDatabasePath();
    /// Where the damaged file that the centre found when it was built was kept; empty when it found none.
    const QString& damagedFileKept() const { return store_.damagedFileKept(); }

    /// Installs the permission question. Without one, a request that would need to ask fails with
    /// `PromptUnavailable` and the status stays not determined.
    void setPermissionPrompt(PermissionPrompt prompt);

    void getNotificationSettings(SettingsHandler completion) override;
    void requestAuthorization(AuthorizationOptions options, AuthorizationHandler completion) override;
    void setNotificationCategories(const QList<NotificationCategory>& categories) override;
    QList<NotificationCategory> notificationCategories() const override;
    void add(const NotificationRequest& request, ErrorHandler completion = {}) override;
    void getPendingNotificationRequests(std::function<void(QList<NotificationRequest>)> completion) override;
    void removePendingNotificationRequests(const QStringList& identifiers) override;
    void removeAllPendingNotificationRequests() override;
    void getDeliveredNotifications(std::function<void(QList<DeliveredNotification>)> completion) override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    void removeAllDeliveredNotifications() override;

    /// Reads the clock and the time zone anew: calendar triggers follow the new zone, what fell due fires now,
    /// and the timer is set again. Runs by itself after the machine wakes from sleep.
    void reschedule();

    /// When the timer wakes next; nullopt while nothing is pending.
    std::optional<QDateTime> nextWakeDate() const;
    /// The moment the next pending request fires; nullopt while nothing is pending.
    std::optional<QDateTime> nextFireDate() const;
    /// True when deliveries go to a desktop notification service.
    bool deliversToDesktop() const { return busAvailable_; }
    /// Waits until every change so far was written; false while changes the file refused wait for a retry.
    bool synchronize();

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);
    void onPrepareForSleep(bool sleeping);

private:
    struct Pending
    {
        NotificationRequest request;
        QDateTime base;
        std::optional<QDateTime> fireDate;
    };

    void processDue();
    void armTimer();
    void deliver(const NotificationRequest& request);
    void showOnDesktop(const DeliveredNotification& notification, quint32 replacesId);
    void answerPrompt(bool allowed);
    QStringList desktopActions(const NotificationContent& content) const;
    qsizetype deliveredIndexOf(quint32 desktopId) const;

    Options options_;
    NotificationStore store_;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    QList<NotificationCategory> categories_;
    QList<Pending> pending_;
    QList<StoredDelivered> delivered_;
    PermissionPrompt prompt_;
    QList<AuthorizationHandler> waitingForAnswer_;
    bool promptOpen_ = false;
    bool busAvailable_ = false;
    Timer timer_{this, [this] { processDue(); }};
    std::optional<QDateTime> nextWake_;
};

} // namespace vexlo::notifications
