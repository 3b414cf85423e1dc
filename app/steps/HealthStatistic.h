#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

namespace vexlo {

namespace health {
class HealthStore;
}

/// One number of one health metric over an interval: a total for the cumulative metrics, the average for heart
/// rate. The coach's health-data tool and the onboarding screens ask it.
namespace HealthStatistic {

enum class Metric { steps, distance, activeEnergy, flightsClimbed, heartRateAverage };

/// Calls `completion` exactly once, on the health store's queue: the value in the metric's unit (count, metres,
/// kilocalories, count, beats per minute), or none when the device has no health data, the interval holds no
/// sample or the query failed.
void value(health::HealthStore& store, Metric metric, const QDateTime& start, const QDateTime& end,
           std::function<void(std::optional<double>)> completion);

/// Waits for `value` (never on the health store's own queue). For callers that run off the GUI thread.
std::optional<double> valueBlocking(health::HealthStore& store, Metric metric, const QDateTime& start,
                                    const QDateTime& end);

} // namespace HealthStatistic
} // namespace vexlo
