/*
 * Turns mirror messages into JSON and a delivery of raw byte items back into messages.
 * decodeMirrorDelivery parses each item on its own and hands its object to
 * WorkoutMirrorMessage::fromJson, which passes the parts on to MetricsModel and MirrorCoordinate.
 * Strictness ends at the message: a bad part fails its whole message, but not the others delivered
 * with it.
 */
#include "app/live-workout/WorkoutMirrorMessage.h"

#include "app/foundation/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace vexlo {

QJsonObject MirrorCoordinate::toJson() const
{
    return {{QLatin1String("latitude"), latitude}, {QLatin1String("longitude"), longitude}};
}

std::optional<MirrorCoordinate> MirrorCoordinate::fromJson(const QJsonObject& object)
{
    const std::optional<double> latitude = Json::readDouble(object.value(QLatin1String("latitude")));
    const std::optional<double> longitude = Json::readDouble(object.value(QLatin1String("longitude")));
    if (!latitude || !longitude)
        return std::nullopt;
    return MirrorCoordinate{*latitude, *longitude};
}

QJsonObject WorkoutMirrorMessage::toJson() const
{
    QJsonObject object;
    if (metrics)
        object.insert(QLatin1String("metrics"), metrics->toJson());
    // Absent and empty stay apart: an empty batch is written as [] and reads back as an empty
    // list, while an absent one leaves the key out.
    if (routeBatch) {
        QJsonArray batch;
        for (const MirrorCoordinate& coordinate : *routeBatch)
            batch.append(coordinate.toJson());
        object.insert(QLatin1String("routeBatch"), batch);
    }
    return object;
}

// Both parts are optional, so an object with neither key gives an empty message, not a failure. A
// part that is present must decode completely.
std::optional<WorkoutMirrorMessage> WorkoutMirrorMessage::fromJson(const QJsonObject& object)
{
    WorkoutMirrorMessage message;
    const QJsonValue metrics = object.value(QLatin1String("metrics"));
    if (!Json::isAbsent(metrics)) {
        if (!metrics.isObject())
            return std::nullopt;
        message.metrics = MetricsModel::fromJson(metrics.toObject());
        if (!message.metrics)
            return std::nullopt;
    }
    const QJsonValue batch = object.value(QLatin1String("routeBatch"));
    if (!Json::isAbsent(batch)) {
        if (!batch.isArray())
            return std::nullopt;
        const QJsonArray array = batch.toArray();
        QList<MirrorCoordinate> coordinates;
        coordinates.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (!element.isObject())
                return std::nullopt;
            const std::optional<MirrorCoordinate> coordinate = MirrorCoordinate::fromJson(element.toObject());
            // One bad point rejects the message, even when its metrics were read well: with two
            // coordinates, the second lacking a longitude, the result is none, not a route of one
            // point.
            if (!coordinate)
                return std::nullopt;
            coordinates.append(*coordinate);
        }
        message.routeBatch = std::move(coordinates);
    }
    return message;
}

// The messages keep the order of the items, but the list can be shorter than the delivery, so an
// index in one does not match the other.
QList<WorkoutMirrorMessage> decodeMirrorDelivery(const std::vector<QByteArray>& items)
{
    QList<WorkoutMirrorMessage> messages;
    for (const QByteArray& item : items) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(item, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        if (std::optional<WorkoutMirrorMessage> message = WorkoutMirrorMessage::fromJson(document.object()))
            messages.append(std::move(*message));
    }
    return messages;
}

} // namespace vexlo
