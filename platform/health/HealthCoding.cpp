/*
 * Turns devices, statistics, workout events and zone data into JSON values and back, and JSON
 * values into compact text bytes and back. To store something, a caller encodes it and then
 * compacts it; to load it, the caller parses the text and then decodes it, as the database does
 * with the device of a source row. Types are written as the integer numbers of their enumerators,
 * so those numbers are part of the stored form. The functions share no state. A decoder gives no
 * sign of what it left out, so a shorter result is the only trace of entries that did not fit.
 */
#include "platform/health/HealthCoding.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace vexlo::health::coding {
namespace {

// The cast itself checks nothing; an empty result from `quantityType` is what makes the decoders
// drop an entry.
std::optional<QuantityType> quantityTypeFromNumber(int number)
{
    return quantityType(static_cast<ObjectType>(number));
}

// An absent quantity leaves its key out instead of writing 0, so a measured 0 stays distinct from
// no value when `takeOptional` reads it back.
void putOptional(QJsonObject& object, const char* key, const std::optional<Quantity>& quantity, const Unit& unit)
{
    if (quantity)
        object.insert(QLatin1String(key), quantity->doubleValue(unit));
}

// The number is stored without its unit, so `unit` has to be the one `putOptional` wrote it with.
std::optional<Quantity> takeOptional(const QJsonObject& object, const char* key, const Unit& unit)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key gives an undefined value, which is no double either, so missing, null and text
    // all read as absent.
    if (!value.isDouble())
        return std::nullopt;
    return Quantity(unit, value.toDouble());
}

} // namespace

// Empty fields are left out. A device with nothing but empty fields becomes {}, which is still
// different from the empty text the database keeps for no device at all.
QJsonObject encodeDevice(const Device& device)
{
    QJsonObject object;
    const auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            object.insert(QLatin1String(key), value);
    };
    put("name", device.name);
    put("manufacturer", device.manufacturer);
    put("model", device.model);
    put("hardwareVersion", device.hardwareVersion);
    put("softwareVersion", device.softwareVersion);
    return object;
}

// A missing key or a value that is no string reads as an empty string, which matches what
// `encodeDevice` left out.
Device decodeDevice(const QJsonObject& object)
{
    Device device;
    device.name = object.value(QStringLiteral("name")).toString();
    device.manufacturer = object.value(QStringLiteral("manufacturer")).toString();
    device.model = object.value(QStringLiteral("model")).toString();
    device.hardwareVersion = object.value(QStringLiteral("hardwareVersion")).toString();
    device.softwareVersion = object.value(QStringLiteral("softwareVersion")).toString();
    return device;
}

// The start and end dates are not written; `decodeStatistics` has to get them from its caller.
QJsonObject encodeStatistics(const std::map<QuantityType, Statistics>& statistics)
{
    QJsonObject object;
    for (const auto& [type, value] : statistics) {
        // Both directions derive the unit from the type, so changing a type's canonical unit would
        // change the meaning of numbers already stored.
        const Unit unit = canonicalUnit(type);
        QJsonObject entry;
        putOptional(entry, "sum", value.sumQuantity, unit);
        putOptional(entry, "average", value.averageQuantity, unit);
        putOptional(entry, "minimum", value.minimumQuantity, unit);
        putOptional(entry, "maximum", value.maximumQuantity, unit);
        putOptional(entry, "mostRecent", value.mostRecentQuantity, unit);
        object.insert(QString::number(static_cast<int>(type)), entry);
    }
    return object;
}

// Each decoded entry gets the same `start` and `end`, since the JSON holds no dates of its own.
std::map<QuantityType, Statistics> decodeStatistics(const QJsonObject& object, const QDateTime& start,
                                                    const QDateTime& end)
{
    std::map<QuantityType, Statistics> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        // A key that is no number, such as "abc", converts to 0, which is then looked up like a
        // real one; that is why `ok` is checked besides `type`.
        const auto type = quantityTypeFromNumber(it.key().toInt(&ok));
        if (!ok || !type || !it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        const Unit unit = canonicalUnit(*type);
        Statistics statistics;
        statistics.type = *type;
        statistics.startDate = start;
        statistics.endDate = end;
        statistics.sumQuantity = takeOptional(entry, "sum", unit);
        statistics.averageQuantity = takeOptional(entry, "average", unit);
        statistics.minimumQuantity = takeOptional(entry, "minimum", unit);
        statistics.maximumQuantity = takeOptional(entry, "maximum", unit);
        statistics.mostRecentQuantity = takeOptional(entry, "mostRecent", unit);
        // `emplace` keeps the first entry of a type: the keys "07" and "7" both convert to 7, and
        // the second is ignored.
        result.emplace(*type, statistics);
    }
    return result;
}

QJsonArray encodeEvents(const std::vector<WorkoutEvent>& events)
{
    QJsonArray array;
    for (const auto& event : events) {
        // Milliseconds since the epoch name an instant whatever the time zone of the date, so
        // decoding to UTC gives the same moment.
        QJsonObject object{{QStringLiteral("type"), static_cast<int>(event.type)},
                           {QStringLiteral("start"), event.startDate.toMSecsSinceEpoch()},
                           {QStringLiteral("end"), event.endDate.toMSecsSinceEpoch()}};
        if (!event.metadata.isEmpty())
            object.insert(QStringLiteral("metadata"), event.metadata.object());
        array.append(object);
    }
    return array;
}

std::vector<WorkoutEvent> decodeEvents(const QJsonArray& array)
{
    std::vector<WorkoutEvent> events;
    for (const auto& value : array) {
        const QJsonObject object = value.toObject();
        // Type and start are required. An array element that is no object turns into an empty one
        // and is dropped here too.
        if (!object.value(QStringLiteral("type")).isDouble() || !object.value(QStringLiteral("start")).isDouble())
            continue;
        WorkoutEvent event;
        event.type = static_cast<WorkoutEventType>(object.value(QStringLiteral("type")).toInt());
        event.startDate =
            QDateTime::fromMSecsSinceEpoch(object.value(QStringLiteral("start")).toInteger(), QTimeZone::utc());
        // An event without an end gets its start as the end: start 1000 and no end gives 1000 to
        // 1000, an event of no length.
        event.endDate = QDateTime::fromMSecsSinceEpoch(
            object.value(QStringLiteral("end")).toInteger(event.startDate.toMSecsSinceEpoch()), QTimeZone::utc());
        event.metadata = Metadata(object.value(QStringLiteral("metadata")).toObject());
        events.push_back(event);
    }
    return events;
}

QJsonObject encodeZoneConfiguration(const WorkoutZoneConfiguration& configuration)
{
    QJsonArray zones;
    for (const auto& zone : configuration.zones) {
        // An open bound leaves its key out. A bound is written as {"quantity": x, "unit": text},
        // the shape `decodeZoneConfiguration` reads back through `Metadata`.
        QJsonObject object{{QStringLiteral("index"), zone.index}};
        // Bounds keep their own unit, so a configuration of another kind stays recognisable as such.
        if (zone.minimum)
            object.insert(QStringLiteral("minimum"),
                          QJsonObject{{QStringLiteral("quantity"), zone.minimum->doubleValue(zone.minimum->unit())},
                                      {QStringLiteral("unit"), zone.minimum->unit().unitString()}});
        if (zone.maximum)
            object.insert(QStringLiteral("maximum"),
                          QJsonObject{{QStringLiteral("quantity"), zone.maximum->doubleValue(zone.maximum->unit())},
                                      {QStringLiteral("unit"), zone.maximum->unit().unitString()}});
        zones.append(object);
    }
    return {{QStringLiteral("type"), static_cast<int>(configuration.type)}, {QStringLiteral("zones"), zones}};
}

std::optional<WorkoutZoneConfiguration> decodeZoneConfiguration(const QJsonObject& object)
{
    const auto type = quantityTypeFromNumber(object.value(QStringLiteral("type")).toInt());
    if (!type)
        return std::nullopt;
    WorkoutZoneConfiguration configuration;
    configuration.type = *type;
    for (const auto& value : object.value(QStringLiteral("zones")).toArray()) {
        const QJsonObject zoneObject = value.toObject();
        // Wrapping the whole zone object lets the metadata reader rebuild each bound with its
        // unit; a key that is not asked for, such as the index, does no harm.
        const Metadata bounds(zoneObject);
        WorkoutZone zone;
        zone.index = zoneObject.value(QStringLiteral("index")).toInt();
        zone.minimum = bounds.quantity(QStringLiteral("minimum"));
        zone.maximum = bounds.quantity(QStringLiteral("maximum"));
        configuration.zones.push_back(zone);
    }
    return configuration;
}

QJsonArray encodeZoneGroups(const std::vector<WorkoutZoneGroup>& groups)
{
    QJsonArray array;
    for (const auto& group : groups) {
        QJsonArray durations;
        for (const auto& duration : group.durations)
            durations.append(
                QJsonObject{{QStringLiteral("zone"), duration.zone}, {QStringLiteral("duration"), duration.duration}});
        array.append(QJsonObject{{QStringLiteral("configuration"), encodeZoneConfiguration(group.configuration)},
                                 {QStringLiteral("durations"), durations}});
    }
    return array;
}

std::vector<WorkoutZoneGroup> decodeZoneGroups(const QJsonArray& array)
{
    std::vector<WorkoutZoneGroup> groups;
    for (const auto& value : array) {
        const QJsonObject object = value.toObject();
        auto configuration = decodeZoneConfiguration(object.value(QStringLiteral("configuration")).toObject());
        // A group whose configuration has no quantity type is dropped together with its durations,
        // while missing durations alone leave a group with an empty list.
        if (!configuration)
            continue;
        WorkoutZoneGroup group;
        group.configuration = std::move(*configuration);
        for (const auto& entry : object.value(QStringLiteral("durations")).toArray()) {
            const QJsonObject duration = entry.toObject();
            group.durations.push_back({duration.value(QStringLiteral("zone")).toInt(),
                                       duration.value(QStringLiteral("duration")).toDouble()});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Qt keeps the keys of an object sorted, so equal objects give equal bytes. The source lookup
// relies on that when it compares device texts.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Malformed text, or text that holds an array, gives an empty object, the same as empty text.
QJsonObject parseObject(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    return QJsonDocument::fromJson(text).object();
}

// As with `parseObject`, text that holds no array cannot be told from an empty array.
QJsonArray parseArray(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    return QJsonDocument::fromJson(text).array();
}

} // namespace vexlo::health::coding
