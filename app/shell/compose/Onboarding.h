#pragma once

#include "app/foundation/AppVersion.h"
#include "app/leaderboard/TrodboardManager.h"
#include "app/notifications/BackendRows.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/onboarding/OnboardingServices.h"
#include "app/steps/DataStore.h"
#include "app/steps/HealthStatistic.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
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
    bool isHealthDataAvailable() const override { return health::HealthStore::isHealthDataAvailable(); }
    void requestHealthAuthorization(std::function<void(bool)> completion) override
    {
        store_.requestHealthAuthorization(std::move(completion));
    }
    void openHealthSettings() override { healthSettings_.show(); }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        permission_.requestPermission(std::move(completion));
    }
    void registerForRemoteNotifications() override
    {
        Log::line(u"Onboarding", u"No remote notification service to register with on this desktop");
    }
    void scheduleDailyReminders(std::function<void()> done) override
    {
        notifications_.scheduleDailyReminders(std::move(done));
    }
    void loadActivityTotals(const QDateTime& start, const QDateTime& end,
                            std::function<void(ActivityTotals)> done) override
    {
        // The four reads run together; the answer goes out once the last is in.
        struct Pending
        {
            ActivityTotals totals;
            int left = 4;
            std::function<void(ActivityTotals)> done;
        };
        auto pending = std::make_shared<Pending>();
        pending->done = std::move(done);
        const auto arrived = [pending](std::function<void(ActivityTotals&)> store) {
            MainThread::dispatch([pending, store = std::move(store)] {
                store(pending->totals);
                if (--pending->left == 0)
                    pending->done(pending->totals);
            });
        };
        const std::array<std::pair<HealthStatistic::Metric, std::optional<double> ActivityTotals::*>, 3> metrics{{
            {HealthStatistic::Metric::steps, &ActivityTotals::steps},
            {HealthStatistic::Metric::activeEnergy, &ActivityTotals::activeEnergy},
            {HealthStatistic::Metric::distance, &ActivityTotals::distanceMeters},
        }};
        for (const auto& metric : metrics)
            HealthStatistic::value(health_, metric.first, start, end,
                                   [arrived, field = metric.second](std::optional<double> value) {
                                       arrived([field, value](ActivityTotals& totals) { totals.*field = value; });
                                   });
        if (!health::HealthStore::isHealthDataAvailable()) {
            arrived([](ActivityTotals&) {});
            return;
        }
        health_.execute(std::make_shared<health::SampleQuery>(
            health::ObjectType::workout, health::Predicate::samples(start, end, health::Predicate::strictStartDate),
            health::queryNoLimit, std::vector<health::SortDescriptor>{},
            [arrived](const std::optional<std::vector<health::Sample>>& samples,
                      const std::optional<health::HealthError>&) {
                const qint64 count = samples ? static_cast<qint64>(samples->size()) : 0;
                arrived([count](ActivityTotals& totals) { totals.workouts = count; });
            }));
    }
    void loadCommunityStats(std::function<void(CommunityStats)> done) override
    {
        trodboard_.loadWorldStatsIfNeeded([&trodboard = trodboard_, done = std::move(done)] {
            const auto& stats = trodboard.worldStats();
            done(stats ? CommunityStats{stats->total_users, stats->all_time_steps} : CommunityStats{});
        });
    }
    void submitAttribution(const QString& source, const std::optional<QString>& sourceOther) override
    {
        BackendRows::submitAttribution(
            source, sourceOther, appVersionText(), [](auto&&...) {}, backend_);
    }

private:
    analytics::AnalyticsClient& analytics_;
    health::HealthStore& health_;
    health::HealthAccessSettings& healthSettings_;
    DataStore& store_;
    NotificationPermissionManager& permission_;
    NotificationManager& notifications_;
    backend::BackendClient& backend_;
    leaderboard::TrodboardManager& trodboard_;
};

} // namespace vexlo::compose
