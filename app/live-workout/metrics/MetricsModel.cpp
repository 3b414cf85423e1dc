/*
 * Compares, hashes, converts and words the running record of a workout. Equality and the hash read
 * the same fields and both reduce dates to milliseconds since the epoch; a field that equality
 * ignores must stay out of the hash, or equal records could hash apart. JSON goes through the
 * health platform's coding both ways, and a decoded record is wrapped into the model by from().
 */
#include "app/live-workout/metrics/MetricsModel.h"

#include <QHashFunctions>

namespace vexlo {

namespace {

// Two dates are one instant; an invalid date only equals another invalid one.
bool sameInstant(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Milliseconds since the epoch leave out the time zone, so 09:00 UTC and 10:00 at UTC+1 on one
    // day are equal.
    return a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}

bool sameInstant(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameInstant(*a, *b);
}

size_t hashOptional(const std::optional<double>& value, size_t seed)
{
    // The presence marker keeps an absent value apart from every present one.
    seed = qHashMulti(seed, value.has_value());
    // The global scope is spelled out because this namespace declares its own qHash, which would
    // hide the overload for double.
    return value ? ::qHash(*value, seed) : seed;
}

} // namespace

MetricsModel MetricsModel::fresh(const QDateTime& now)
{
    MetricsModel metrics;
    metrics.startTime = now;
    return metrics;
}

bool MetricsModel::operator==(const MetricsModel& other) const
{
    return sameInstant(startTime, other.startTime) && elapsedTime == other.elapsedTime &&
           heartRate == other.heartRate && activeEnergy == other.activeEnergy && distance == other.distance &&
           stepCount == other.stepCount && speed == other.speed && speedHistory == other.speedHistory &&
           predictedSpeedHistory == other.predictedSpeedHistory &&
           sameInstant(lastSpeedUpdateTime, other.lastSpeedUpdateTime);
}

size_t qHash(const MetricsModel& metrics, size_t seed) noexcept
{
    seed =
        qHashMulti(seed, metrics.startTime.isValid() ? metrics.startTime.toMSecsSinceEpoch() : 0, metrics.elapsedTime);
    for (const auto& value :
         {metrics.heartRate, metrics.activeEnergy, metrics.distance, metrics.stepCount, metrics.speed})
        seed = hashOptional(value, seed);
    // The size goes in ahead of the values so that the border between the two lists counts: [1]
    // with [2] and [1, 2] with [] hold the same numbers but feed the hash differently.
    seed = qHashMulti(seed, metrics.speedHistory.size());
    for (const double value : metrics.speedHistory)
        seed = ::qHash(value, seed);
    seed = qHashMulti(seed, metrics.predictedSpeedHistory.size());
    for (const double value : metrics.predictedSpeedHistory)
        seed = ::qHash(value, seed);
    seed = qHashMulti(seed, metrics.lastSpeedUpdateTime.has_value());
    if (metrics.lastSpeedUpdateTime)
        seed = ::qHash(metrics.lastSpeedUpdateTime->toMSecsSinceEpoch(), seed);
    return seed;
}

QJsonObject MetricsModel::toJson() const
{
    return health::encodeWorkoutMetrics(*this);
}

std::optional<MetricsModel> MetricsModel::fromJson(const QJsonObject& object)
{
    const health::Decoded<health::WorkoutMetricsRecord> decoded = health::decodeWorkoutMetrics(object);
    if (!decoded.value)
        return std::nullopt;
    return from(*decoded.value);
}

MetricsModel::DistanceText MetricsModel::formattedDistance(UnitSystem system) const
{
    const double kilometres = distance.value_or(0) / 1000.0;
    // 1234 m gives "1.23" in kilometres, and a missing distance reads as zero. asprintf writes a
    // decimal point whatever the locale.
    return {QString::asprintf("%.2f", distanceFromKilometers(system, kilometres)), distanceUnitName(system)};
}

} // namespace vexlo
