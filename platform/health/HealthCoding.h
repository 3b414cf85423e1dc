#pragma once
// JSON forms of the workout parts the store keeps in text columns. Decoding skips what does not fit.

#include "platform/health/HealthTypes.h"

#include <QJsonArray>

namespace vexlo::health::coding {

QJsonObject encodeDevice(const Device& device);
Device decodeDevice(const QJsonObject& object);

/// Values in the type's canonical unit: {"<type number>": {"sum": x, "average": x, "minimum": x, ...}}.
QJsonObject encodeStatistics(const std::map<QuantityType, Statistics>& statistics);
std::map<QuantityType, Statistics> decodeStatistics(const QJsonObject& object, const QDateTime& start,
                                                    const QDateTime& end);

QJsonArray encodeEvents(const std::vector<WorkoutEvent>& events);
std::vector<WorkoutEvent> decodeEvents(const QJsonArray& array);

QJsonObject encodeZoneConfiguration(const WorkoutZoneConfiguration& configuration);
std::optional<WorkoutZoneConfiguration> decodeZoneConfiguration(const QJsonObject& object);

QJsonArray encodeZoneGroups(const std::vector<WorkoutZoneGroup>& groups);
std::vector<WorkoutZoneGroup> decodeZoneGroups(const QJsonArray& array);

QByteArray compact(const QJsonObject& object);
QByteArray compact(const QJsonArray& array);
QJsonObject parseObject(const QByteArray& text);
QJsonArray parseArray(const QByteArray& text);

} // namespace vexlo::health::coding
