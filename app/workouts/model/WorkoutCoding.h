#pragma once
// The stored JSON form of the workout records.

#include "app/foundation/RecordJson.h"
#include "app/workouts/model/WorkoutData.h"

#include <QByteArray>
#include <QJsonObject>

namespace vexlo::RecordCoding {

QByteArray encode(const WorkoutData& workout);
QByteArray encode(const HeartRateSample& sample);

Decoded<WorkoutData> decodeWorkoutData(const QByteArray& json);
Decoded<WorkoutData> decodeWorkoutData(const QJsonObject& object);
Decoded<HeartRateSample> decodeHeartRateSample(const QJsonObject& object);

} // namespace vexlo::RecordCoding
