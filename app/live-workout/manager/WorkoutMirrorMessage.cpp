/*
 * Converts between the health platform's mirror messages and the app's own; decoding from a JSON
 * object and from raw delivery items both end in fromDecoded.
 */
#include "app/live-workout/manager/WorkoutMirrorMessage.h"

namespace vexlo {
namespace {

std::optional<WorkoutMirrorMessage> fromDecoded(health::Decoded<health::MirrorMessage> decoded)
{
    // A failed decode gives none, while a decoded message with neither member still comes back,
    // with both absent.
    if (!decoded.value)
        return std::nullopt;
    WorkoutMirrorMessage message;
    if (decoded.value->metrics)
        message.metrics = MetricsModel::from(*decoded.value->metrics);
    message.routeBatch = std::move(decoded.value->routeBatch);
    return message;
}

} // namespace

QJsonObject WorkoutMirrorMessage::toJson() const
{
    health::MirrorMessage message;
    if (metrics)
        message.metrics = *metrics;
    message.routeBatch = routeBatch;
    return health::encodeMirrorMessage(message);
}

std::optional<WorkoutMirrorMessage> WorkoutMirrorMessage::fromJson(const QJsonObject& object)
{
    return fromDecoded(health::decodeMirrorMessage(object));
}

QList<WorkoutMirrorMessage> decodeMirrorDelivery(const std::vector<QByteArray>& items)
{
    QList<WorkoutMirrorMessage> messages;
    for (const QByteArray& item : items) {
        // A failed item adds nothing, so positions can shift: if the second of three fails, the
        // third becomes messages[1].
        if (std::optional<WorkoutMirrorMessage> message = fromDecoded(health::decodeMirrorItem(item)))
            messages.append(std::move(*message));
    }
    return messages;
}

} // namespace vexlo
