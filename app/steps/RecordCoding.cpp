/*
 * Writes step days and their hours as JSON by appending to one byte buffer, and reads them back
 * through Qt's JSON parser with the fields checked on the way. Both encoders emit their keys in
 * alphabetical order. A decoder ends in one of three ways: a value, a failure for input that
 * cannot be decoded, or an impossible result for fields that decode but hold values no day can
 * have. The list reader treats the three differently, so in a list of texts one bad element does
 * not cost the others.
 */
#include "app/steps/RecordCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vexlo::RecordCoding {
namespace {

// Shared by the hour encoder and the day encoder, so an hour has the same text alone and inside a
// day's array.
void appendHour(QByteArray& out, const HourlyStepData& hour)
{
    out += "{\"hour\":";
    appendInteger(out, hour.hour);
    out += ",\"steps\":";
    appendInteger(out, hour.steps);
    out += '}';
}

} // namespace

QByteArray encode(const HourlyStepData& hour)
{
    QByteArray out;
    appendHour(out, hour);
    return out;
}

QByteArray encode(const StepDailyRecord& record)
{
    QByteArray out;
    // A size hint that saves regrowing: one hour with a five-digit count takes 25 bytes plus a
    // comma, so a day of 24 hours reserves 160 + 24 * 26 = 784. A longer text still fits, since
    // the buffer grows when needed.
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
    // The comma goes before every element but the first, so a day without hours gives a valid
    // empty array.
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

Decoded<HourlyStepData> decodeHourlyStepData(const QJsonObject& object)
{
    const auto hour = integerOf(object.value(QLatin1String("hour")));
    const auto steps = integerOf(object.value(QLatin1String("steps")));
    if (!hour)
        return failure<HourlyStepData>(missingOrInvalid(QLatin1String("hour")));
    if (!steps)
        return failure<HourlyStepData>(missingOrInvalid(QLatin1String("steps")));
    // Ranges are checked once both fields have decoded: hour 24 with no steps is a failure, hour
    // 24 with 5 steps is impossible.
    if (*hour < 0 || *hour > 23)
        return impossible<HourlyStepData>(QStringLiteral("hour %1 outside 0 to 23").arg(*hour));
    if (*steps < 0)
        return impossible<HourlyStepData>(QStringLiteral("negative hourly steps"));
    return {HourlyStepData{*hour, *steps}, {}};
}

// The id, date and step count are required. Distance, calories, flights and hours may be absent
// and then stay zero or empty, but one that is present with the wrong type fails the whole day.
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
        for (const QJsonValue element : array) {
            if (!element.isObject())
                return failure<StepDailyRecord>(missingOrInvalid(QLatin1String("hourlySteps")));
            auto hour = decodeHourlyStepData(element.toObject());
            if (!hour) {
                // The hour's result has another type, so its error and its impossible flag are
                // carried over by hand. Without the flag, a day with an hour of 24 would count as
                // undecodable instead of dropped. Either way the whole day goes, not just the
                // hour.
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
        // This must come after the step count has been read, because the legacy key is chosen from
        // the day's progress against the goal.
        const QJsonValue legacy = object.value(QLatin1String("encouragingMessage"));
        record.messageKey = legacy.isString()
                                ? StepDailyRecord::legacyMessageKey(legacy.toString(), record.stepCount, goal)
                                : EncouragingMessageKey::empty;
    }

    // Signs are tested last, so a day with a negative count and an unreadable field is a failure,
    // not an impossible record.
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

// Each day becomes a separate string, which lets the reader skip a damaged one and keep its
// neighbours.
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
    // An invalid QVariant reads as nothing stored: an empty list without an error.
    if (!stored.isValid())
        return result;

    // Sorts one decoded element into the result. The impossible case is tested before the failure
    // case so that it only raises the count. Just the first failure is described: if elements 2
    // and 5 are unreadable, the error names element 2, counted from 0.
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
        // The array is one document here, so a single syntax error loses every record, unlike in
        // the list form above.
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

    // Any other stored type leaves the records empty and names the type in the error.
    result.undecodable = true;
    result.error = QStringLiteral("a value of type %1").arg(QString::fromLatin1(stored.typeName()));
    return result;
}

} // namespace vexlo::RecordCoding
