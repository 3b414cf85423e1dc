/*
 * Converts the workout detail data between its C++ types and the values QML can hold: maps, lists
 * and small value structs. Most conversions come in pairs, and the two halves must agree on key
 * strings and on how absence is written: a missing object becomes an invalid variant or a
 * default-built struct, a missing optional field becomes a missing key. Functions that read
 * variants unwrap them with `plainValue` first, then answer malformed input with nullopt, default
 * fields or a skipped entry. Nothing here keeps state between calls, so the functions can be
 * called in any order.
 */
#include "app/activity/detail/ActivityDetailPresenter.h"

#include "app/activity/list/WorkoutListModel.h"

#include <QDateTime>
#include <QJSValue>

namespace vexlo::activity {
namespace {

// Input that is not a list gives an empty result, and elements that cannot become a map are
// dropped. The result can therefore be shorter than the input, and positions need not match.
QList<QVariantMap> mapsOf(const QVariant& values)
{
    QList<QVariantMap> maps;
    const QVariantList list = plainValue(values).toList();
    maps.reserve(list.size());
    for (const QVariant& each : list) {
        // Elements are unwrapped one by one because a list that is already plain can still hold
        // wrapped JavaScript values.
        if (const QVariant value = plainValue(each); value.canConvert<QVariantMap>())
            maps.append(value.toMap());
    }
    return maps;
}

// Leaves the key out when there is no value, so QML reads undefined and `optionalNumber` reads
// nullopt. A stored 0 stays distinct from "not known".
void putOptional(QVariantMap& map, const QString& key, const std::optional<double>& value)
{
    if (value)
        map.insert(key, *value);
}

std::optional<double> optionalNumber(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    // An absent key gives an invalid variant and a JavaScript null gives a null one; both mean "no
    // value".
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that is not a number also counts as absent instead of turning into 0: "7.5" gives 7.5,
    // "abc" gives nullopt.
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<int> optionalInt(const QVariantMap& map, const QString& key)
{
    const auto number = optionalNumber(map, key);
    // The fraction is cut off, not rounded: 7.9 becomes 7.
    return number ? std::optional<int>(int(*number)) : std::nullopt;
}

// An empty string is still a value here; only a missing or null entry gives nullopt.
std::optional<QString> optionalText(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// Read in both directions, so each kind may stand only once on either side. A kind without a row
// is shown as HealthKit by `effortErrorValue` and is turned into nullopt by
// `effortErrorFromValue`, so a new kind needs its row here.
const std::pair<WorkoutEffortError::Kind, EffortErrorValue::Kind> errorKinds[] = {
    {WorkoutEffortError::Kind::ownedByOtherSource, EffortErrorValue::Kind::OwnedByOtherSource},
    {WorkoutEffortError::Kind::healthKit, EffortErrorValue::Kind::HealthKit},
    {WorkoutEffortError::Kind::unsupported, EffortErrorValue::Kind::Unsupported},
    {WorkoutEffortError::Kind::workoutUnavailable, EffortErrorValue::Kind::WorkoutUnavailable},
    {WorkoutEffortError::Kind::notPermitted, EffortErrorValue::Kind::NotPermitted},
};

} // namespace

// A `var` from QML can arrive as a QJSValue inside the variant, which the type checks in the
// readers below would turn away. Other variants pass through unchanged, so unwrapping twice does
// no harm.
QVariant plainValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QList<HeartRateSampleValue> heartRateSampleValues(const QList<HeartRateSample>& samples)
{
    QList<HeartRateSampleValue> values;
    values.reserve(samples.size());
    for (const HeartRateSample& sample : samples)
        values.append({sample.timestamp, sample.bpm});
    return values;
}

QList<HeartRateSample> heartRateSamplesFromValues(const QList<HeartRateSampleValue>& values)
{
    QList<HeartRateSample> samples;
    samples.reserve(values.size());
    for (const HeartRateSampleValue& value : values)
        samples.append({value.timestamp, value.bpm});
    return samples;
}

// No zones at all gives an invalid variant, while a zone set with an empty list gives an empty
// list. `heartRateZonesFromValue` keeps the two apart on the way back.
QVariant heartRateZonesValue(const std::optional<HeartRateZones>& zones)
{
    if (!zones)
        return {};
    QVariantList values;
    for (const HeartRateZone& zone : zones->zones) {
        QVariantMap map{{QStringLiteral("number"), zone.number}};
        putOptional(map, QStringLiteral("lowerBpm"), zone.lowerBpm);
        putOptional(map, QStringLiteral("upperBpm"), zone.upperBpm);
        putOptional(map, QStringLiteral("recordedDuration"), zone.recordedDuration);
        values.append(map);
    }
    return values;
}

std::optional<HeartRateZones> heartRateZonesFromValue(const QVariant& given)
{
    const QVariant value = plainValue(given);
    if (!value.isValid() || value.isNull() || !value.canConvert<QVariantList>())
        return std::nullopt;
    HeartRateZones zones;
    for (const QVariantMap& map : mapsOf(value)) {
        HeartRateZone zone;
        // A map without a number is kept as zone 0, while missing bounds or duration stay nullopt.
        zone.number = map.value(QStringLiteral("number")).toLongLong();
        zone.lowerBpm = optionalNumber(map, QStringLiteral("lowerBpm"));
        zone.upperBpm = optionalNumber(map, QStringLiteral("upperBpm"));
        zone.recordedDuration = optionalNumber(map, QStringLiteral("recordedDuration"));
        zones.zones.append(zone);
    }
    return zones;
}

QVariantList splitValues(const QList<WorkoutSplit>& splits)
{
    QVariantList values;
    values.reserve(splits.size());
    for (const WorkoutSplit& split : splits) {
        values.append(QVariantMap{{QStringLiteral("index"), split.index},
                                  {QStringLiteral("distanceMeters"), split.distanceMeters},
                                  {QStringLiteral("duration"), split.duration},
                                  {QStringLiteral("isPartial"), split.isPartial},
                                  {QStringLiteral("isSummary"), split.isSummary},
                                  {QStringLiteral("startDate"), split.startDate},
                                  {QStringLiteral("endDate"), split.endDate}});
    }
    return values;
}

// Missing keys are not rejected: numbers become 0, flags false and dates invalid, and the split is
// still added.
QList<WorkoutSplit> splitsFromValues(const QVariant& values)
{
    QList<WorkoutSplit> splits;
    for (const QVariantMap& map : mapsOf(values)) {
        WorkoutSplit split;
        split.index = map.value(QStringLiteral("index")).toLongLong();
        split.distanceMeters = map.value(QStringLiteral("distanceMeters")).toDouble();
        split.duration = map.value(QStringLiteral("duration")).toDouble();
        split.isPartial = map.value(QStringLiteral("isPartial")).toBool();
        split.isSummary = map.value(QStringLiteral("isSummary")).toBool();
        split.startDate = map.value(QStringLiteral("startDate")).toDateTime();
        split.endDate = map.value(QStringLiteral("endDate")).toDateTime();
        splits.append(split);
    }
    return splits;
}

QVariant effortValue(const std::optional<WorkoutEffort>& effort)
{
    if (!effort)
        return {};
    // `isScoreOurs` is written even when there is no score, so a known effort is never an empty
    // map. An effort with only an estimate of 6 gives {isScoreOurs, estimatedScore: 6}, and QML
    // sees `score` as undefined.
    QVariantMap map{{QStringLiteral("isScoreOurs"), effort->isScoreOurs}};
    if (effort->score)
        map.insert(QStringLiteral("score"), *effort->score);
    if (effort->estimatedScore)
        map.insert(QStringLiteral("estimatedScore"), *effort->estimatedScore);
    if (effort->scoreSourceName)
        map.insert(QStringLiteral("scoreSourceName"), *effort->scoreSourceName);
    return map;
}

std::optional<WorkoutEffort> effortFromValue(const QVariant& given)
{
    const QVariant value = plainValue(given);
    // Asks for exactly a map, so a list or a bare number is no effort. An empty map does pass and
    // gives an effort without scores.
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    WorkoutEffort effort;
    effort.score = optionalInt(map, QStringLiteral("score"));
    effort.estimatedScore = optionalInt(map, QStringLiteral("estimatedScore"));
    effort.isScoreOurs = map.value(QStringLiteral("isScoreOurs")).toBool();
    effort.scoreSourceName = optionalText(map, QStringLiteral("scoreSourceName"));
    return effort;
}

EffortErrorValue effortErrorValue(const std::optional<WorkoutEffortError>& error)
{
    if (!error)
        return {};
    // HealthKit is only the starting kind; the loop replaces it when the table has a row for the
    // error.
    EffortErrorValue value{true, EffortErrorValue::Kind::HealthKit, error->payload, error->localizedDescription()};
    for (const auto& [each, shown] : errorKinds) {
        if (each == error->kind)
            value.kind = shown;
    }
    return value;
}

// `hasError` decides, whatever the kind says. The shown text is not read back; the error is
// rebuilt from kind and payload alone.
std::optional<WorkoutEffortError> effortErrorFromValue(const EffortErrorValue& value)
{
    if (!value.hasError)
        return std::nullopt;
    for (const auto& [each, shown] : errorKinds) {
        if (value.kind == shown)
            return WorkoutEffortError{each, value.payload};
    }
    return std::nullopt;
}

RecordingDeviceValue recordingDeviceValue(const std::optional<WorkoutRecordingDevice>& device)
{
    if (!device)
        return {};
    return {true, device->displayName, device->symbolName};
}

// The struct cannot be undefined in QML as a variant can, so `hasDevice` carries the absence and
// the names are ignored while it is false.
std::optional<WorkoutRecordingDevice> recordingDeviceFromValue(const RecordingDeviceValue& value)
{
    if (!value.hasDevice)
        return std::nullopt;
    return WorkoutRecordingDevice{value.displayName, value.symbolName};
}

QVariant feedbackValue(const std::optional<WorkoutFeedbackContent>& feedback)
{
    if (!feedback)
        return {};
    return QVariantMap{{QStringLiteral("feedback"), feedback->feedback},
                       {QStringLiteral("tips"), feedback->tips},
                       {QStringLiteral("tryNextTime"), feedback->tryNextTime}};
}

std::optional<WorkoutFeedbackContent> feedbackFromValue(const QVariant& given)
{
    const QVariant value = plainValue(given);
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    // Fields that are not there yet become empty, so partly written feedback still converts.
    return WorkoutFeedbackContent{map.value(QStringLiteral("feedback")).toString(),
                                  map.value(QStringLiteral("tips")).toStringList(),
                                  map.value(QStringLiteral("tryNextTime")).toString()};
}

QVariantList workoutValues(const QList<WorkoutData>& workouts)
{
    QVariantList values;
    values.reserve(workouts.size());
    for (const WorkoutData& workout : workouts)
        values.append(workoutValue(workout));
    return values;
}

QList<WorkoutData> workoutsFromValues(const QVariant& values)
{
    QList<WorkoutData> workouts;
    for (const QVariant& value : plainValue(values).toList()) {
        // Entries that `workoutFromValue` refuses are skipped, so one bad entry does not lose the
        // rest.
        if (auto workout = workoutFromValue(value))
            workouts.append(*workout);
    }
    return workouts;
}

QVariantMap effortScoreValues(const QHash<QUuid, int>& scores)
{
    QVariantMap values;
    // QUuid writes lower case and JavaScript keys are case-sensitive, so a lookup from QML must
    // use this same upper-case spelling without braces.
    for (auto it = scores.cbegin(); it != scores.cend(); ++it)
        values.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), it.value());
    return values;
}

QHash<QUuid, int> effortScoresFromValues(const QVariant& values)
{
    QHash<QUuid, int> scores;
    const QVariantMap map = plainValue(values).toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QUuid id(it.key());
        bool ok = false;
        const int score = it.value().toInt(&ok);
        // A key that does not parse gives a null id and is dropped, as is a score that is not a
        // number. Parsing ignores case, so two keys differing only in case become one entry and
        // the later one wins.
        if (!id.isNull() && ok)
            scores.insert(id, score);
    }
    return scores;
}

QList<RouteLocation> locationValues(const std::vector<health::Location>& locations)
{
    QList<RouteLocation> values;
    values.reserve(qsizetype(locations.size()));
    for (const health::Location& location : locations) {
        // Filled by position: the order must match the fields of `RouteLocation`. Most neighbours
        // are plain numbers, so a swapped pair could still compile and silently mix up values.
        // `locationsFromValues` depends on the same order.
        values.append({location.latitude, location.longitude, location.altitude, location.horizontalAccuracy,
                       location.verticalAccuracy, location.course, location.speed, location.timestamp});
    }
    return values;
}

std::vector<health::Location> locationsFromValues(const QList<RouteLocation>& values)
{
    std::vector<health::Location> locations;
    locations.reserve(size_t(values.size()));
    for (const RouteLocation& value : values) {
        locations.push_back({value.latitude, value.longitude, value.altitude, value.horizontalAccuracy,
                             value.verticalAccuracy, value.course, value.speed, value.timestamp});
    }
    return locations;
}

// QMap iterates in ascending key order, so the list comes out sorted by zone: {3: 40, 1: 120}
// gives zone 1 with 120 seconds, then zone 3 with 40. Zone 2 is not filled in with 0.
QList<ZoneTimeValue> zoneTimeValues(const QMap<qint64, double>& secondsByZone)
{
    QList<ZoneTimeValue> values;
    values.reserve(secondsByZone.size());
    for (auto it = secondsByZone.begin(); it != secondsByZone.end(); ++it)
        values.append({it.key(), it.value()});
    return values;
}

} // namespace vexlo::activity
