/*
 * Changes its lists inside the call but sends its answers through the event loop, so a caller
 * hears of an add only after the request is already recorded. A test sets the status, the
 * permission answer or an add failure beforehand, lets the loop run, and then reads the public
 * lists and counters. Time plays no part: a request with a trigger stays pending until it is
 * replaced or removed.
 */
#pragma once
// An in-memory notification centre: it records requests, answers with a set status, and can refuse adds.

#include "platform/notifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vexlo::testing {

class FakeNotificationCenter final : public notifications::UserNotificationCenter
{
public:
    notifications::AuthorizationStatus status = notifications::AuthorizationStatus::Authorized;
    /// The answer a permission request gets (the status becomes authorized or denied with it).
    bool grantsPermission = true;
    // While this is set, each add is refused with it and nothing is recorded.
    std::optional<notifications::NotificationError> failAdds;
    // This is a log of accepted requests: it keeps repeats, and removals do not touch it.
    QList<notifications::NotificationRequest> added;
    // Holds only requests with a trigger, at most one per identifier when filled through add().
    QList<notifications::NotificationRequest> pending;
    QList<notifications::NotificationCategory> categories;
    int authorizationRequests = 0;
    int settingsReads = 0;

    void getNotificationSettings(SettingsHandler completion) override
    {
        ++settingsReads;
        // The status is read when the answer runs, so a change made after the call still shows.
        later([this, completion] { completion({status}); });
    }
    void requestAuthorization(notifications::AuthorizationOptions, AuthorizationHandler completion) override
    {
        ++authorizationRequests;
        // Only an undetermined status takes the answer from grantsPermission. Once Denied, it
        // stays Denied and the handler gets false, even if grantsPermission is true.
        later([this, completion] {
            if (status == notifications::AuthorizationStatus::NotDetermined)
                status = grantsPermission ? notifications::AuthorizationStatus::Authorized
                                          : notifications::AuthorizationStatus::Denied;
            completion(status == notifications::AuthorizationStatus::Authorized, std::nullopt);
        });
    }
    void setNotificationCategories(const QList<notifications::NotificationCategory>& c) override { categories = c; }
    QList<notifications::NotificationCategory> notificationCategories() const override { return categories; }
    void add(const notifications::NotificationRequest& request, ErrorHandler completion) override
    {
        // The failure is copied now, so changing failAdds before the answer arrives does not alter
        // this add's outcome.
        const auto failure = failAdds;
        if (!failure) {
            added.append(request);
            if (request.trigger) {
                // Adding the same identifier twice with a trigger leaves two entries in added but
                // one in pending, at the end of the list.
                pending.removeIf([&](const auto& p) { return p.identifier == request.identifier; });
                pending.append(request);
            }
        }
        later([completion, failure] {
            if (completion)
                completion(failure);
        });
    }
    void getPendingNotificationRequests(std::function<void(QList<notifications::NotificationRequest>)> c) override
    {
        later([this, c] { c(pending); });
    }
    void removePendingNotificationRequests(const QStringList& identifiers) override
    {
        pending.removeIf([&](const auto& p) { return identifiers.contains(p.identifier); });
    }
    void removeAllPendingNotificationRequests() override { pending.clear(); }
    void getDeliveredNotifications(std::function<void(QList<notifications::DeliveredNotification>)> c) override
    {
        later([c] { c({}); });
    }
    void removeDeliveredNotifications(const QStringList&) override {}
    void removeAllDeliveredNotifications() override {}

    QStringList pendingIdentifiers() const
    {
        QStringList ids;
        for (const auto& p : pending)
            ids << p.identifier;
        return ids;
    }
    std::optional<notifications::NotificationRequest> pendingRequest(const QString& identifier) const
    {
        for (const auto& p : pending)
            if (p.identifier == identifier)
                return p;
        return std::nullopt;
    }

private:
    // Queuing on this object drops the work if the fake is destroyed first, so the captured this
    // is not used after its end.
    void later(std::function<void()> work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); }
};

} // namespace vexlo::testing
