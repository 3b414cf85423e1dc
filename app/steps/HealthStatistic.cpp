#include "app/steps/HealthStatistic.h"

#include "platform/core/SerialQueue.h"
#include "platform/health/HealthStore.h"

#include <future>
#include <memory>

namespace vexlo::HealthStatistic {
namespace {

struct MetricQuery
{
    health::QuantityType type;
    health::Unit unit;
    int option;
};

MetricQuery queryFor(Metric metric)
{
    using health::QuantityType;
    using health::Unit;
    switch (metric) {
    case Metric::steps:
        return {QuantityType::stepCount, Unit::count(), health::cumulativeSum};
    case Metric::distance:
        return {QuantityType::distanceWalkingRunning, Unit::meter(), health::cumulativeSum};
    case Metric::activeEnergy:
        return {QuantityType::activeEnergyBurned, Unit::kilocalorie(), health::cumulativeSum};
    case Metric::flightsClimbed:
        return {QuantityType::flightsClimbed, Unit::count(), health::cumulativeSum};
    case Metric::heartRateAverage:
        return {QuantityType::heartRate, Unit::countPerMinute(), health::discreteAverage};
    }
    return {QuantityType::stepCount, Unit::count(), health::cumulativeSum};
}

} // namespace

void value(health::HealthStore& store, Metric metric, const QDateTime& start, const QDateTime& end,
           std::function<void(std::optional<double>)> completion)
{
    if (!health::HealthStore::isHealthDataAvailable()) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    const MetricQuery query = queryFor(metric);
    const bool average = query.option == health::discreteAverage;
    store.execute(std::make_shared<health::StatisticsQuery>(
        query.type, health::Predicate::samples(start, end, health::Predicate::strictStartDate), query.option,
        [unit = query.unit, average, completion = std::move(completion)](std::optional<health::Statistics> statistics,
                                                                         const std::optional<health::HealthError>&) {
            std::optional<double> result;
            if (statistics) {
                const auto& quantity = average ? statistics->averageQuantity : statistics->sumQuantity;
                if (quantity && quantity->isCompatible(unit))
                    result = quantity->doubleValue(unit);
            }
            if (completion)
                completion(result);
        }));
}

std::optional<double> valueBlocking(health::HealthStore& store, Metric metric, const QDateTime& start,
                                    const QDateTime& end)
{
    // A waiter resumed exactly once from the query's completion.
    auto promise = std::make_shared<std::promise<std::optional<double>>>();
    auto future = promise->get_future();
    value(store, metric, start, end, [promise](std::optional<double> result) { promise->set_value(result); });
    return future.get();
}

} // namespace vexlo::HealthStatistic
