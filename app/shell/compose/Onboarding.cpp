/*
 * Answers the onboarding's larger questions: the person's activity totals, the community's figures
 * and where the person heard of the app. The totals gather several asynchronous health reads into
 * one answer, while the community figures wait for the leaderboard manager's load. The attribution
 * is sent to the backend and its result is not reported.
 */
#include "app/shell/compose/Onboarding.h"

#include "app/foundation/AppVersion.h"
#include "app/notifications/BackendRows.h"
#include "app/steps/HealthStatistic.h"
#include "platform/core/MainThread.h"

#include <array>
#include <utility>

namespace vexlo::compose {

void ShellOnboardingServices::loadActivityTotals(const QDateTime& start, const QDateTime& end,
                                                 std::function<void(ActivityTotals)> done)
{
    // The four reads run together; the answer goes out once the last is in.
    struct Pending
    {
        ActivityTotals totals;
        // Three metrics and the workout count. A further read must raise this number: too low and
        // done runs early, too high and it never runs.
        int left = 4;
        std::function<void(ActivityTotals)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // Each read reports exactly once through here. The dispatch brings the answers to the main
    // thread, so totals and left need no lock; left goes 4, 3, 2, 1, 0 and the last answer calls
    // done. The shared pointer keeps the state alive after the function has returned.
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
    // The pointer to member tells the shared callback which field to fill; an empty value is
    // stored as it is, so a metric without an answer stays empty.
    for (const auto& metric : metrics)
        HealthStatistic::value(health_, metric.first, start, end,
                               [arrived, field = metric.second](std::optional<double> value) {
                                   arrived([field, value](ActivityTotals& totals) { totals.*field = value; });
                               });
    // The skipped workout query still has to count as an arrival, or left would stop at 1 and done
    // would never be called. The workouts field keeps its initial value.
    if (!health::HealthStore::isHealthDataAvailable()) {
        arrived([](ActivityTotals&) {});
        return;
    }
    health_.execute(std::make_shared<health::SampleQuery>(
        health::ObjectType::workout, health::Predicate::samples(start, end, health::Predicate::strictStartDate),
        health::queryNoLimit, std::vector<health::SortDescriptor>{},
        [arrived](const std::optional<std::vector<health::Sample>>& samples,
                  const std::optional<health::HealthError>&) {
            // A query that fails without samples counts as 0 workouts; its error is not passed on.
            const qint64 count = samples ? static_cast<qint64>(samples->size()) : 0;
            arrived([count](ActivityTotals& totals) { totals.workouts = count; });
        }));
}

void ShellOnboardingServices::loadCommunityStats(std::function<void(CommunityStats)> done)
{
    // Captures the manager rather than this, so the manager must outlive the load but this object
    // need not. If there are still no figures afterwards, done gets a default CommunityStats.
    trodboard_.loadWorldStatsIfNeeded([&trodboard = trodboard_, done = std::move(done)] {
        const auto& stats = trodboard.worldStats();
        done(stats ? CommunityStats{stats->total_users, stats->all_time_steps} : CommunityStats{});
    });
}

void ShellOnboardingServices::submitAttribution(const QString& source, const std::optional<QString>& sourceOther)
{
    BackendRows::submitAttribution(
        source, sourceOther, appVersionText(), [](auto&&...) {}, backend_);
}

} // namespace vexlo::compose
