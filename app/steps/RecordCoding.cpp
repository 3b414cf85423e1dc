#include "app/steps/RecordCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vexlo::RecordCoding {
namespace {

template <typename T> Decoded<T> failure(QString error)
{
    Decoded<T> result;
    result.error = std::move(error);
    return result;
}

template <typename T> Decoded<T> impossible(QString error)
{
    Decoded<T> result;
    result.error = std::move(error);
    result.impossible = true;
    return result;
}

QString missingOrInvalid(QLatin1String key)
{
    return QStringLiteral("missing or invalid \"%1\"").arg(key);
}

bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<qint64> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != std::trunc(d))
        return std::nullopt;
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 i = value.toInteger(sentinel);
    if (i == sentinel && d != static_cast<double>(sentinel))
        return std::nullopt;
    return i;
}

std::optional<QUuid> uuidOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

std::optional<QDateTime> dateOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return dateFromReferenceSeconds(value.toDouble());
}

void appendKey(QByteArray& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

void appendUuid(QByteArray& out, const QUuid& uuid)
{
    out += '"';
    out += uuid.toByteArray(QUuid::WithoutBraces).toUpper();
    out += '"';
}

void appendDate(QByteArray& out, const QDateTime& date)
{
    appendNumber(out, referenceSeconds(date));
}

void appendHour(QByteArray& out, const HourlyStepData& hour)
{
    out += "{\"hour\":";
    appendInteger(out, hour.hour);
    out += ",\"steps\":";
    appendInteger(out, hour.steps);
    out += '}';
}

void appendSample(QByteArray& out, const HeartRateSample& sample)
{
    out += "{\"bpm\":";
    appendNumber(out, sample.bpm);
    out += ",\"timestamp\":";
    appendDate(out, sample.timestamp);
    out += '}';
}

void appendOptional(QByteArray& out, const char* key, const std::optional<double>& value)
{
    if (!value)
        return;
    out += ',';
    appendKey(out, key);
    appendNumber(out, *value);
}

// Reads an optional number: absent or null gives nullopt, a value of another type is an error.
bool optionalNumber(const QJsonObject& object, QLatin1String key, std::optional<double>& out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

} // namespace

double referenceSeconds(const QDateTime& date)
{
    const qint64 msecs = date.toMSecsSinceEpoch() - referenceDateOffsetSeconds * 1000;
    return static_cast<double>(msecs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // QDateTime keeps milliseconds; the range keeps the conversion well inside 64 bits.
    constexpr double limit = 1.0e14;
    if (!std::isfinite(seconds) || std::abs(seconds) > limit)
        return std::nullopt;
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0)) + referenceDateOffsetSeconds * 1000;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void appendInteger(QByteArray& out, qint64 value)
{
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    out.append(p, end - p);
}

void appendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // as QJsonDocument writes infinities and NaN
        return;
    }
    const double magnitude = std::abs(value);
    if (value == std::trunc(value) && magnitude < 9007199254740992.0) {
        // Whole numbers print as integers; below 2^53 the double holds the integer exactly.
        appendInteger(out, static_cast<qint64>(value));
        return;
    }
    const bool integral = value == std::trunc(value) && magnitude < 18446744073709551616.0;
    out += QByteArray::number(value, integral ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void appendString(QByteArray& out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype plainStart = 0;
    auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainStart)
            out += text.mid(plainStart, upTo - plainStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        flushPlain(i);
        plainStart = i + 1;
        out += '\\';
        switch (c) {
        case u'"':
            out += '"';
            break;
        case u'\\':
            out += '\\';
            break;
        case u'\b':
            out += 'b';
            break;
        case u'\f':
            out += 'f';
            break;
        case u'\n':
            out += 'n';
            break;
        case u'\r':
            out += 'r';
            break;
        case u'\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        }
    }
    flushPlain(text.size());
    out += '"';
}

QByteArray encode(const HourlyStepData& hour)
{
    QByteArray out;
    appendHour(out, hour);
    return out;
}

QByteArray encode(const HeartRateSample& sample)
{
    QByteArray out;
    appendSample(out, sample);
    return out;
}

QByteArray encode(const StepDailyRecord& record)
{
    QByteArray out;
    out.reserve(160 + record.hourlySteps.size() * 26);
    out += "{\"calories\":";
    appendNumber(out, record.calories);
    out += ",\"date\":";
    appendDate(out, record.date);
    out += ",\"distance\":";
    appendNumber(out, record.distance);
    out += ",\"flightsClimbed\":";
    appendInteger(out, record.flightsClimbed);
    out += ",\"hourlySteps\":[";
    for (qsizetype i = 0; i < record.hourlySteps.size(); ++i) {
        if (i > 0)
            out += ',';
        appendHour(out, record.hourlySteps[i]);
    }
    out += "],\"id\":";
    appendUuid(out, record.id);
    out += ",\"messageKey\":";
    appendString(out, EncouragingMessages::rawValue(record.messageKey));
    out += ",\"stepCount\":";
    appendInteger(out, record.stepCount);
    out += '}';
    return out;
}

QByteArray encode(const WorkoutData& workout)
{
    // Keys in sorted order, as the compact form sorts them.
    QByteArray out;
    out += "{\"activeEngery\":";
    appendNumber(out, workout.activeEngery);
    appendOptional(out, "averageHeartRate", workout.averageHeartRate);
    appendOptional(out, "averagePace", workout.averagePace);
    out += ",\"distance\":";
    appendNumber(out, workout.distance);
    out += ",\"duration\":";
    appendNumber(out, workout.duration);
    appendOptional(out, "elevationGain", workout.elevationGain);
    out += ",\"endDate\":";
    appendDate(out, workout.endDate);
    if (workout.heartRateSamples) {
        out += ",\"heartRateSamples\":[";
        for (qsizetype i = 0; i < workout.heartRateSamples->size(); ++i) {
            if (i > 0)
                out += ',';
            appendSample(out, (*workout.heartRateSamples)[i]);
        }
        out += ']';
    }
    appendOptional(out, "humidity", workout.humidity);
    out += ",\"id\":";
    appendUuid(out, workout.id);
    if (workout.isIndoor) {
        out += ",\"isIndoor\":";
        out += *workout.isIndoor ? "true" : "false";
    }
    appendOptional(out, "maxHeartRate", workout.maxHeartRate);
    out += ",\"startDate\":";
    appendDate(out, workout.startDate);
    appendOptional(out, "temperature", workout.temperature);
    out += ",\"totalEngery\":";
    appendNumber(out, workout.totalEngery);
    out += ",\"workoutType\":";
    appendString(out, workout.workoutType);
    out += '}';
    return out;
}

Decoded<HourlyStepData> decodeHourlyStepData(const QJsonObject& object)
{
    const auto hour = integerOf(object.value(QLatin1String("hour")));
    const auto steps = integerOf(object.value(QLatin1String("steps")));
    if (!hour)
        return failure<HourlyStepData>(missingOrInvalid(QLatin1String("hour")));
    if (!steps)
        return failure<HourlyStepData>(missingOrInvalid(QLatin1String("steps")));
    if (*hour < 0 || *hour > 23)
        return impossible<HourlyStepData>(QStringLiteral("hour %1 outside 0 to 23").arg(*hour));
    if (*steps < 0)
        return impossible<HourlyStepData>(QStringLiteral("negative hourly steps"));
    return {HourlyStepData{*hour, *steps}, {}};
}

Decoded<HeartRateSample> decodeHeartRateSample(const QJsonObject& object)
{
    const auto timestamp = dateOf(object.value(QLatin1String("timestamp")));
    const QJsonValue bpm = object.value(QLatin1String("bpm"));
    if (!timestamp)
        return failure<HeartRateSample>(missingOrInvalid(QLatin1String("timestamp")));
    if (!bpm.isDouble())
        return failure<HeartRateSample>(missingOrInvalid(QLatin1String("bpm")));
    return {HeartRateSample{*timestamp, bpm.toDouble()}, {}};
}

Decoded<StepDailyRecord> decodeStepDailyRecord(const QJsonObject& object, qint64 goal)
{
    StepDailyRecord record;
    const auto id = uuidOf(object.value(QLatin1String("id")));
    if (!id)
        return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("id")));
    const auto date = dateOf(object.value(QLatin1String("date")));
    if (!date)
        return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("date")));
    const auto steps = integerOf(object.value(QLatin1String("stepCount")));
    if (!steps)
        return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("stepCount")));
    record.id = *id;
    record.date = *date;
    record.stepCount = *steps;

    std::optional<double> distance;
    std::optional<double> calories;
    if (!optionalNumber(object, QLatin1String("distance"), distance))
        return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("distance")));
    if (!optionalNumber(object, QLatin1String("calories"), calories))
        return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("calories")));
    record.distance = distance.value_or(0);
    record.calories = calories.value_or(0);

    const QJsonValue flights = object.value(QLatin1String("flightsClimbed"));
    if (!isAbsent(flights)) {
        const auto value = integerOf(flights);
        if (!value)
            return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("flightsClimbed")));
        record.flightsClimbed = *value;
    }

    const QJsonValue hours = object.value(QLatin1String("hourlySteps"));
    if (!isAbsent(hours)) {
        if (!hours.isArray())
            return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("hourlySteps")));
        const QJsonArray array = hours.toArray();
        record.hourlySteps.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (!element.isObject())
                return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("hourlySteps")));
            auto hour = decodeHourlyStepData(element.toObject());
            if (!hour) {
                Decoded<StepDailyRecord> result = failure<StepDailyRecord>(hour.error);
                result.impossible = hour.impossible;
                return result;
            }
            record.hourlySteps.append(*hour.value);
        }
    }

    // An unreadable key never fails the record: it falls back to the legacy text, then to no message.
    const QJsonValue key = object.value(QLatin1String("messageKey"));
    std::optional<EncouragingMessageKey> parsedKey;
    if (key.isString())
        parsedKey = EncouragingMessages::fromRawValue(key.toString());
    if (parsedKey) {
        record.messageKey = *parsedKey;
    } else {
        const QJsonValue legacy = object.value(QLatin1String("encouragingMessage"));
        record.messageKey = legacy.isString()
                                ? StepDailyRecord::legacyMessageKey(legacy.toString(), record.stepCount, goal)
                                : EncouragingMessageKey::empty;
    }

    if (record.stepCount < 0 || record.flightsClimbed < 0 || record.distance < 0 || record.calories < 0)
        return impossible<StepDailyRecord>(QStringLiteral("negative day totals"));
    return {std::move(record), {}};
}

Decoded<StepDailyRecord> decodeStepDailyRecord(const QByteArray& json, qint64 goal)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return failure<StepDailyRecord>(error.errorString());
    if (!doc.isObject())
        return failure<StepDailyRecord>(QStringLiteral("not a JSON object"));
    return decodeStepDailyRecord(doc.object(), goal);
}

Decoded<WorkoutData> decodeWorkoutData(const QJsonObject& object)
{
    WorkoutData workout;
    const auto id = uuidOf(object.value(QLatin1String("id")));
    if (!id)
        return failure<WorkoutData>(missingOrInvalid(QLatin1String("id")));
    workout.id = *id;
    const QJsonValue type = object.value(QLatin1String("workoutType"));
    if (!type.isString())
        return failure<WorkoutData>(missingOrInvalid(QLatin1String("workoutType")));
    workout.workoutType = type.toString();
    const auto start = dateOf(object.value(QLatin1String("startDate")));
    if (!start)
        return failure<WorkoutData>(missingOrInvalid(QLatin1String("startDate")));
    workout.startDate = *start;
    const auto end = dateOf(object.value(QLatin1String("endDate")));
    if (!end)
        return failure<WorkoutData>(missingOrInvalid(QLatin1String("endDate")));
    workout.endDate = *end;

    struct Required
    {
        QLatin1String key;
        double* target;
    };
    const Required required[] = {{QLatin1String("duration"), &workout.duration},
                                 {QLatin1String("distance"), &workout.distance},
                                 {QLatin1String("activeEngery"), &workout.activeEngery},
                                 {QLatin1String("totalEngery"), &workout.totalEngery}};
    for (const Required& field : required) {
        const QJsonValue value = object.value(field.key);
        if (!value.isDouble())
            return failure<WorkoutData>(missingOrInvalid(field.key));
        *field.target = value.toDouble();
    }

    struct Optional
    {
        QLatin1String key;
        std::optional<double>* target;
    };
    const Optional optionals[] = {{QLatin1String("averageHeartRate"), &workout.averageHeartRate},
                                  {QLatin1String("maxHeartRate"), &workout.maxHeartRate},
                                  {QLatin1String("averagePace"), &workout.averagePace},
                                  {QLatin1String("elevationGain"), &workout.elevationGain},
                                  {QLatin1String("temperature"), &workout.temperature},
                                  {QLatin1String("humidity"), &workout.humidity}};
    for (const Optional& field : optionals) {
        if (!optionalNumber(object, field.key, *field.target))
            return failure<WorkoutData>(missingOrInvalid(field.key));
    }

    const QJsonValue indoor = object.value(QLatin1String("isIndoor"));
    if (!isAbsent(indoor)) {
        if (!indoor.isBool())
            return failure<WorkoutData>(missingOrInvalid(QLatin1String("isIndoor")));
        workout.isIndoor = indoor.toBool();
    }

    const QJsonValue samples = object.value(QLatin1String("heartRateSamples"));
    if (!isAbsent(samples)) {
        if (!samples.isArray())
            return failure<WorkoutData>(missingOrInvalid(QLatin1String("heartRateSamples")));
        QList<HeartRateSample> list;
        const QJsonArray array = samples.toArray();
        list.reserve(array.size());
        for (const QJsonValue& element : array) {
            auto sample = element.isObject() ? decodeHeartRateSample(element.toObject())
                                             : failure<HeartRateSample>(QStringLiteral("not a JSON object"));
            if (!sample)
                return failure<WorkoutData>(QStringLiteral("heartRateSamples: ") + sample.error);
            list.append(*sample.value);
        }
        workout.heartRateSamples = std::move(list);
    }
    return {std::move(workout), {}};
}

Decoded<WorkoutData> decodeWorkoutData(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return failure<WorkoutData>(error.errorString());
    if (!doc.isObject())
        return failure<WorkoutData>(QStringLiteral("not a JSON object"));
    return decodeWorkoutData(doc.object());
}

QVariantList encodeStepRecords(const QList<StepDailyRecord>& records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const StepDailyRecord& record : records)
        list.append(QString::fromUtf8(encode(record)));
    return list;
}

StepRecordList decodeStepRecords(const QVariant& stored, qint64 goal)
{
    StepRecordList result;
    if (!stored.isValid())
        return result;

    auto take = [&](Decoded<StepDailyRecord> decoded, qsizetype index) {
        if (decoded) {
            result.records.append(std::move(*decoded.value));
        } else if (decoded.impossible) {
            ++result.droppedImpossible;
        } else if (!result.undecodable) {
            result.undecodable = true;
            result.error = QStringLiteral("element %1: %2").arg(index).arg(decoded.error);
        }
    };

    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList list = stored.toList();
        result.records.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QVariant& element = list[i];
            if (element.typeId() == QMetaType::QString)
                take(decodeStepDailyRecord(element.toString().toUtf8(), goal), i);
            else if (element.typeId() == QMetaType::QByteArray)
                take(decodeStepDailyRecord(element.toByteArray(), goal), i);
            else
                take(failure<StepDailyRecord>(QStringLiteral("not a JSON text")), i);
        }
        return result;
    }

    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes =
            stored.typeId() == QMetaType::QString ? stored.toString().toUtf8() : stored.toByteArray();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray()) {
            result.undecodable = true;
            result.error =
                error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON array");
            return result;
        }
        const QJsonArray array = doc.array();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue element = array.at(i);
            take(element.isObject() ? decodeStepDailyRecord(element.toObject(), goal)
                                    : failure<StepDailyRecord>(QStringLiteral("not a JSON object")),
                 i);
        }
        return result;
    }

    result.undecodable = true;
    result.error = QStringLiteral("a value of type %1").arg(QString::fromLatin1(stored.typeName()));
    return result;
}

} // namespace vexlo::RecordCoding
