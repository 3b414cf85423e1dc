/*
 * Writes workouts and heart-rate samples to JSON by hand and reads them back through Qt's JSON
 * parser. Encoding appends to one byte array, and the workout encoder embeds samples with the same
 * helper that serves the stand-alone sample form. Decoding runs from bytes to a JSON object to a
 * record, and the first missing or mistyped field ends it with an error that names the key. The
 * two directions spell the keys separately, so a key added or renamed on one side has to change on
 * the other too. No state is kept between calls.
 */
#include "app/workouts/model/WorkoutCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vexlo::RecordCoding {
namespace {

// Appends to the caller's array rather than returning one, so a workout's sample list needs no
// temporary array per sample. The keys are in sorted order here too, bpm before timestamp.
void appendSample(QByteArray& out, const HeartRateSample& sample)
{
    out += "{\"bpm\":";
    appendNumber(out, sample.bpm);
    out += ",\"timestamp\":";
    appendDate(out, sample.timestamp);
    out += '}';
}

} // namespace

QByteArray encode(const HeartRateSample& sample)
{
    QByteArray out;
    appendSample(out, sample);
    return out;
}

// A new field has to be put in by hand at its alphabetical place: humidity, for example, falls
// between heartRateSamples and id. Required numbers are written even when they are zero.
QByteArray encode(const WorkoutData& workout)
{
    // Keys in sorted order, as the compact form sorts them.
    QByteArray out;
    // This required member opens the object without a comma, so what follows can start with one,
    // whichever optionals are set.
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
    // An unset list writes no key, while a loaded but empty one writes an empty array; decoding
    // keeps the two apart.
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
    // Three states survive here: unset writes no key, and false is written out as false rather
    // than dropped.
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

// When both fields are bad the error names timestamp, which is tested first. Qt treats JSON
// integers as doubles, so a bpm of 142 is accepted, but the string "142" is not.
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

// Fills a local record and returns it only once the checks have passed, so a caller gets a whole
// workout or an error. Keys that are not asked for here are ignored.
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

    // Pairs a key with the address of the member it fills, so one loop does the type check for
    // four fields. The pointers refer to the local workout and must be used before it is moved out
    // at the end.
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
    // False from optionalNumber rejects the whole workout, even though the field itself is
    // optional.
    for (const Optional& field : optionals) {
        if (!optionalNumber(object, field.key, *field.target))
            return failure<WorkoutData>(missingOrInvalid(field.key));
    }

    // A missing key reads as an undefined value, which would fail the bool test, so absence has to
    // be ruled out first.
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
        // One bad element rejects the whole workout. The prefix tells where the message came from,
        // as in "heartRateSamples: not a JSON object" for an array that holds a plain number.
        for (const QJsonValue element : array) {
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

// Parse errors carry Qt's own message. Valid JSON with an array at the top is refused as well,
// since the object overload looks its fields up by name.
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

} // namespace vexlo::RecordCoding
