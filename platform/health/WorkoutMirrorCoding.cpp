#include "platform/health/WorkoutMirrorCoding.h"

#include "platform/core/ReferenceDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace vexlo::health {
namespace {

bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

QString quoted(QLatin1String key)
{
    return u'"' + key + u'"';
}

/// Reads the keys of one object and keeps the first problem, naming the object as `where` ("in "metrics"").
class Reader
{
public:
    Reader(const QJsonObject& object, QString where) : object_(object), where_(std::move(where)) {}

    const QString& problem() const { return problem_; }

    std::optional<double> number(QLatin1String key)
    {
        const std::optional<QJsonValue> value = required(key);
        return value ? numberOf(key, *value) : std::nullopt;
    }

    /// Missing or null reads as absent.
    void optionalNumber(QLatin1String key, std::optional<double>& out)
    {
        const QJsonValue value = object_.value(key);
        out = isAbsent(value) ? std::nullopt : numberOf(key, value);
    }

    std::optional<QDateTime> date(QLatin1String key)
    {
        const std::optional<QJsonValue> value = required(key);
        return value ? dateOf(key, *value) : std::nullopt;
    }

    void optionalDate(QLatin1String key, std::optional<QDateTime>& out)
    {
        const QJsonValue value = object_.value(key);
        out = isAbsent(value) ? std::nullopt : dateOf(key, value);
    }

    std::optional<QList<double>> numbers(QLatin1String key)
    {
        const std::optional<QJsonValue> value = required(key);
        if (!value)
            return std::nullopt;
        const QJsonArray array = value->toArray();
        const bool allNumbers =
            std::all_of(array.begin(), array.end(), [](const QJsonValue& element) { return element.isDouble(); });
        if (!value->isArray() || !allNumbers) {
            fail(key, QStringLiteral("is not a list of numbers"));
            return std::nullopt;
        }
        QList<double> result;
        result.reserve(array.size());
        for (const QJsonValue element : array)
            result.append(element.toDouble());
        return result;
    }

private:
    /// The value of a key that must be there; none, and the problem, when it is missing or null.
    std::optional<QJsonValue> required(QLatin1String key)
    {
        const QJsonValue value = object_.value(key);
        if (!isAbsent(value))
            return value;
        if (problem_.isEmpty())
            problem_ = QStringLiteral("missing key %1 %2").arg(quoted(key), where_);
        return std::nullopt;
    }

    std::optional<double> numberOf(QLatin1String key, const QJsonValue& value)
    {
        if (!value.isDouble()) {
            fail(key, QStringLiteral("is not a number"));
            return std::nullopt;
        }
        return value.toDouble();
    }

    std::optional<QDateTime> dateOf(QLatin1String key, const QJsonValue& value)
    {
        std::optional<QDateTime> date = value.isDouble() ? ReferenceDate::dateAt(value.toDouble()) : std::nullopt;
        if (!date)
            fail(key, QStringLiteral("is not a date (a number of seconds since 2001-01-01)"));
        return date;
    }

    void fail(QLatin1String key, const QString& what)
    {
        if (problem_.isEmpty())
            problem_ = QStringLiteral("%1 %2 %3").arg(quoted(key), where_, what);
    }

    const QJsonObject& object_;
    const QString where_;
    QString problem_;
};

void writeOptional(QJsonObject& object, QLatin1String key, const std::optional<double>& value)
{
    if (value)
        object.insert(key, *value);
}

QJsonArray numberArray(const QList<double>& values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

const QLatin1String metricsKey("metrics");
const QLatin1String routeBatchKey("routeBatch");

template <typename T> Decoded<T> refused(QString problem)
{
    return {std::nullopt, std::move(problem)};
}

Decoded<WorkoutMetricsRecord> decodeMetrics(const QJsonObject& object, const QString& where)
{
    Reader read(object, where);
    WorkoutMetricsRecord metrics;
    const std::optional<QDateTime> start = read.date(QLatin1String("startTime"));
    const std::optional<double> elapsed = read.number(QLatin1String("elapsedTime"));
    read.optionalNumber(QLatin1String("heartRate"), metrics.heartRate);
    read.optionalNumber(QLatin1String("activeEnergy"), metrics.activeEnergy);
    read.optionalNumber(QLatin1String("distance"), metrics.distance);
    read.optionalNumber(QLatin1String("stepCount"), metrics.stepCount);
    read.optionalNumber(QLatin1String("speed"), metrics.speed);
    const std::optional<QList<double>> history = read.numbers(QLatin1String("speedHistory"));
    const std::optional<QList<double>> predicted = read.numbers(QLatin1String("predictedSpeedHistory"));
    read.optionalDate(QLatin1String("lastSpeedUpdateTime"), metrics.lastSpeedUpdateTime);
    if (!read.problem().isEmpty())
        return refused<WorkoutMetricsRecord>(read.problem());
    metrics.startTime = *start;
    metrics.elapsedTime = *elapsed;
    metrics.speedHistory = *history;
    metrics.predictedSpeedHistory = *predicted;
    return {metrics, {}};
}

} // namespace

QJsonObject encodeWorkoutMetrics(const WorkoutMetricsRecord& metrics)
{
    QJsonObject object;
    object.insert(QLatin1String("startTime"), ReferenceDate::secondsSince(metrics.startTime));
    object.insert(QLatin1String("elapsedTime"), metrics.elapsedTime);
    writeOptional(object, QLatin1String("heartRate"), metrics.heartRate);
    writeOptional(object, QLatin1String("activeEnergy"), metrics.activeEnergy);
    writeOptional(object, QLatin1String("distance"), metrics.distance);
    writeOptional(object, QLatin1String("stepCount"), metrics.stepCount);
    writeOptional(object, QLatin1String("speed"), metrics.speed);
    object.insert(QLatin1String("speedHistory"), numberArray(metrics.speedHistory));
    object.insert(QLatin1String("predictedSpeedHistory"), numberArray(metrics.predictedSpeedHistory));
    if (metrics.lastSpeedUpdateTime)
        object.insert(QLatin1String("lastSpeedUpdateTime"), ReferenceDate::secondsSince(*metrics.lastSpeedUpdateTime));
    return object;
}

Decoded<WorkoutMetricsRecord> decodeWorkoutMetrics(const QJsonObject& object)
{
    return decodeMetrics(object, QStringLiteral("in the metrics"));
}

QJsonObject encodeMirrorMessage(const MirrorMessage& message)
{
    QJsonObject object;
    if (message.metrics)
        object.insert(metricsKey, encodeWorkoutMetrics(*message.metrics));
    if (message.routeBatch) {
        QJsonArray batch;
        for (const MirrorCoordinate& coordinate : *message.routeBatch)
            batch.append(QJsonObject{{QLatin1String("latitude"), coordinate.latitude},
                                     {QLatin1String("longitude"), coordinate.longitude}});
        object.insert(routeBatchKey, batch);
    }
    return object;
}

Decoded<MirrorMessage> decodeMirrorMessage(const QJsonObject& object)
{
    MirrorMessage message;
    const QJsonValue metrics = object.value(metricsKey);
    if (!isAbsent(metrics)) {
        if (!metrics.isObject())
            return refused<MirrorMessage>(QStringLiteral("%1 is not an object").arg(quoted(metricsKey)));
        Decoded<WorkoutMetricsRecord> decoded =
            decodeMetrics(metrics.toObject(), QStringLiteral("in ") + quoted(metricsKey));
        if (!decoded.value)
            return refused<MirrorMessage>(decoded.problem);
        message.metrics = std::move(decoded.value);
    }
    const QJsonValue batch = object.value(routeBatchKey);
    if (!isAbsent(batch)) {
        if (!batch.isArray())
            return refused<MirrorMessage>(QStringLiteral("%1 is not a list").arg(quoted(routeBatchKey)));
        const QJsonArray array = batch.toArray();
        QList<MirrorCoordinate> coordinates;
        coordinates.reserve(array.size());
        for (qsizetype index = 0; index < array.size(); ++index) {
            const QString where = QStringLiteral("in point %1 of %2").arg(index + 1).arg(quoted(routeBatchKey));
            if (!array[index].isObject())
                return refused<MirrorMessage>(
                    QStringLiteral("point %1 of %2 is not an object").arg(index + 1).arg(quoted(routeBatchKey)));
            const QJsonObject point = array[index].toObject();
            Reader read(point, where);
            const std::optional<double> latitude = read.number(QLatin1String("latitude"));
            const std::optional<double> longitude = read.number(QLatin1String("longitude"));
            if (!read.problem().isEmpty())
                return refused<MirrorMessage>(read.problem());
            coordinates.append({*latitude, *longitude});
        }
        message.routeBatch = std::move(coordinates);
    }
    return {message, {}};
}

Decoded<MirrorMessage> decodeMirrorItem(const QByteArray& item)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(item, &error);
    if (error.error != QJsonParseError::NoError)
        return refused<MirrorMessage>(
            QStringLiteral("not JSON: %1 at character %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return refused<MirrorMessage>(QStringLiteral("not a JSON object"));
    return decodeMirrorMessage(document.object());
}

} // namespace vexlo::health
