#pragma once
// What the watch's side of a mirrored workout session sends to the phone: the current metrics and the route
// points recorded since its previous message. The phone only decodes these; the watch writes them. The coding
// is the health platform's (WorkoutMirrorCoding.h), which the device tool checks messages with before it sends.
#include "app/live-workout/metrics/MetricsModel.h"
#include "platform/health/WorkoutMirrorCoding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>
#include <vector>

namespace vexlo {

using MirrorCoordinate = health::MirrorCoordinate;

struct WorkoutMirrorMessage
{
    /// The watch's whole metrics snapshot; it replaces the phone's copy.
    std::optional<MetricsModel> metrics;
    /// Points recorded since the previous batch, oldest first.
    std::optional<QList<MirrorCoordinate>> routeBatch;

    bool operator==(const WorkoutMirrorMessage&) const = default;

    /// Writes each member only when present.
    QJsonObject toJson() const;
    /// A missing or null member is absent; a member of the wrong form anywhere inside fails the whole message.
    static std::optional<WorkoutMirrorMessage> fromJson(const QJsonObject& object);
};

/// The messages of one delivery, one per data item, in order. An item that is not a JSON object holding a valid
/// message is skipped silently; the others are kept.
QList<WorkoutMirrorMessage> decodeMirrorDelivery(const std::vector<QByteArray>& items);

} // namespace vexlo
