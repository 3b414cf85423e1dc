/*
 * Gives the metrics record its equality, its hash, its JSON form and its distance text. Equality
 * and hash go over the same fields and take dates as milliseconds since the epoch, so equal
 * records hash alike; a field added to one has to be added to the other. toJson and fromJson
 * mirror each other key for key, and the small helpers before them settle what an absent value or
 * a wrong type means for a single field.
 */
#include "app/live-workout/MetricsModel.h"

#include "app/foundation/JsonCoding.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace vexlo {

namespace {

// Two dates are one instant; an invalid date only equals another invalid one.
bool sameInstant(const QDateTime& a, const QDateTime& b)
{
    // Reached with at least one invalid date, so this is true only when both are invalid; the
    // milliseconds of an invalid date are never compared.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}

// Absent equals only absent: a missing date and a present but invalid one differ.
bool sameInstant(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameInstant(*a, *b);
}

QJsonArray numbers(const QList<double>& values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

// All or nothing: one element that readDouble refuses fails the whole list instead of being left
// out, which would shift the later samples. A missing key arrives as an undefined value, which is
// no array, and fails as well; an empty array is a valid empty list.
std::optional<QList<double>> readNumbers(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<double> result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue& element : array) {
        const std::optional<double> number = Json::readDouble(element);
        if (!number)
            return std::nullopt;
        result.append(*number);
    }
    return result;
}

// Absent or null gives absent; anything but a number fails the record.
bool readOptional(const QJsonObject& object, QLatin1String key, std::optional<double>& out)
{
    const QJsonValue value = object.value(key);
    if (Json::isAbsent(value)) {
        out.reset();
        return true;
    }
    out = Json::readDouble(value);
    return out.has_value();
}

// A present 0 is written like any other number; only an absent value leaves its key out, and
// readOptional turns the missing key back into absent.
void writeOptional(QJsonObject& object, QLatin1String key, const std::optional<double>& value)
{
    if (value)
        object.insert(key, *value);
}

size_t hashOptional(const std::optional<double>& value, size_t seed)
{
    // The presence marker keeps an absent value apart from every present one.
    seed = qHashMulti(seed, value.has_value());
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
    // Invalid dates compare equal, so they must hash alike: each counts as 0 here. A valid date at
    // the epoch then shares that hash, which costs a collision but no wrong answer.
    seed =
        qHashMulti(seed, metrics.startTime.isValid() ? metrics.startTime.toMSecsSinceEpoch() : 0, metrics.elapsedTime);
    for (const auto& value :
         {metrics.heartRate, metrics.activeEnergy, metrics.distance, metrics.stepCount, metrics.speed})
        seed = hashOptional(value, seed);
    // The lengths mark where each list ends. Without them [1, 2] followed by [] and [1] followed
    // by [2] would feed the same numbers in the same order and always collide.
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
    QJsonObject object;
    object.insert(QLatin1String("startTime"), Json::secondsSinceReferenceDate(startTime));
    object.insert(QLatin1String("elapsedTime"), elapsedTime);
    writeOptional(object, QLatin1String("heartRate"), heartRate);
    writeOptional(object, QLatin1String("activeEnergy"), activeEnergy);
    writeOptional(object, QLatin1String("distance"), distance);
    writeOptional(object, QLatin1String("stepCount"), stepCount);
    writeOptional(object, QLatin1String("speed"), speed);
    // Both lists are written even when empty, because fromJson refuses a record that lacks either
    // key.
    object.insert(QLatin1String("speedHistory"), numbers(speedHistory));
    object.insert(QLatin1String("predictedSpeedHistory"), numbers(predictedSpeedHistory));
    if (lastSpeedUpdateTime)
        object.insert(QLatin1String("lastSpeedUpdateTime"), Json::secondsSinceReferenceDate(*lastSpeedUpdateTime));
    return object;
}

std::optional<MetricsModel> MetricsModel::fromJson(const QJsonObject& object)
{
    MetricsModel metrics;
    const std::optional<QDateTime> start = Json::readDate(object.value(QLatin1String("startTime")));
    const std::optional<double> elapsed = Json::readDouble(object.value(QLatin1String("elapsedTime")));
    const std::optional<QList<double>> history = readNumbers(object.value(QLatin1String("speedHistory")));
    const std::optional<QList<double>> predicted = readNumbers(object.value(QLatin1String("predictedSpeedHistory")));
    if (!start || !elapsed || !history || !predicted)
        return std::nullopt;
    metrics.startTime = *start;
    metrics.elapsedTime = *elapsed;
    // Replaces the default [0], so an empty array in the JSON reads back as an empty list and the
    // round trip keeps equality.
    metrics.speedHistory = *history;
    metrics.predictedSpeedHistory = *predicted;
    // The first bad value ends the chain with some fields already filled; that does no harm, as
    // the half-read record is local and dropped.
    if (!readOptional(object, QLatin1String("heartRate"), metrics.heartRate) ||
        !readOptional(object, QLatin1String("activeEnergy"), metrics.activeEnergy) ||
        !readOptional(object, QLatin1String("distance"), metrics.distance) ||
        !readOptional(object, QLatin1String("stepCount"), metrics.stepCount) ||
        !readOptional(object, QLatin1String("speed"), metrics.speed))
        return std::nullopt;
    const QJsonValue lastUpdate = object.value(QLatin1String("lastSpeedUpdateTime"));
    if (!Json::isAbsent(lastUpdate)) {
        // A date that is present but unreadable fails the record instead of passing as absent.
        metrics.lastSpeedUpdateTime = Json::readDate(lastUpdate);
        if (!metrics.lastSpeedUpdateTime)
            return std::nullopt;
    }
    return metrics;
}

MetricsModel::DistanceText MetricsModel::formattedDistance(UnitSystem system) const
{
    // A distance not yet measured shows as 0.00. For 1234 m this gives 1.234, so the tile reads
    // "1.23" in kilometres; asprintf writes a decimal point whatever the locale.
    const double kilometres = distance.value_or(0) / 1000.0;
    return {QString::asprintf("%.2f", distanceFromKilometers(system, kilometres)), distanceUnitName(system)};
}

} // namespace vexlo
