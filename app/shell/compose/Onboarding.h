/*
 * Gives the onboarding one object to ask, and spreads its requests over analytics, health,
 * notifications, the backend and the leaderboard. Most requests are forwarded in a single call,
 * with the completion moved along so that the service behind it answers directly. Three are put
 * together in the source file because they combine reads, reshape an answer or add the app
 * version. The object owns none of these services and keeps references only, so they must outlive
 * it and any request still running.
 */
#pragma once

#include "app/leaderboard/board/TrodboardManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/onboarding/OnboardingServices.h"
#include "app/steps/DataStore.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Log.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthStore.h"

#include <memory>

namespace vexlo::compose {

/// The onboarding's questions go to the platform layers' own: the health store through the data store, the
/// notification centre through the permission manager; its events to the analytics client.
class ShellOnboardingServices final : public OnboardingServices
{
public:
    ShellOnboardingServices(analytics::AnalyticsClient& analytics, health::HealthStore& health,
                            health::HealthAccessSettings& healthSettings, DataStore& store,
                            NotificationPermissionManager& permission, NotificationManager& notifications,
                            backend::BackendClient& backend, leaderboard::TrodboardManager& trodboard)
        : analytics_(analytics), health_(health), healthSettings_(healthSettings), store_(store),
          permission_(permission), notifications_(notifications), backend_(backend), trodboard_(trodboard)
    {
    }

    void capture(const QString& event, const QVariantMap& properties) override
    {
        analytics_.capture(event, properties);
    }
    // A static question about the platform, so it needs no access granted beforehand and does not
    // touch health_.
    bool isHealthDataAvailable() const override { return health::HealthStore::isHealthDataAvailable(); }
    void requestHealthAuthorization(std::function<void(bool)> completion) override
    {
        // Authorization goes through the data store, although health_ is at hand, so the request
        // passes through the same object that the launch steps use for theirs.
        store_.requestHealthAuthorization(std::move(completion));
    }
    void openHealthSettings() override { healthSettings_.show(); }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        permission_.requestPermission(std::move(completion));
    }
    void registerForRemoteNotifications() override
    {
        // Writes a log line and nothing else; the onboarding can make this call on the desktop
        // without any registration following.
        Log::line(u"Onboarding", u"No remote notification service to register with on this desktop");
    }
    void scheduleDailyReminders(std::function<void()> done) override
    {
        notifications_.scheduleDailyReminders(std::move(done));
    }
    // Returns before the totals are known. done is called once, on the main thread, after all the
    // reads have answered, and fields without data may still be empty.
    void loadActivityTotals(const QDateTime& start, const QDateTime& end,
                            std::function<void(ActivityTotals)> done) override;
    void loadCommunityStats(std::function<void(CommunityStats)> done) override;
    // Has no completion, so the caller cannot learn whether the backend took the answer.
    void submitAttribution(const QString& source, const std::optional<QString>& sourceOther) override;

private:
    analytics::AnalyticsClient& analytics_;
    // Used for the reads behind the activity totals; the permission request uses store_ instead.
    health::HealthStore& health_;
    health::HealthAccessSettings& healthSettings_;
    DataStore& store_;
    NotificationPermissionManager& permission_;
    NotificationManager& notifications_;
    backend::BackendClient& backend_;
    leaderboard::TrodboardManager& trodboard_;
};

} // namespace vexlo::compose
