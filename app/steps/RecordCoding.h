#pragma once
// The stored JSON form of the step records and of the "stepRecords" setting.

#include "app/foundation/RecordJson.h"
#include "app/steps/StepDailyRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVariant>

namespace vexlo::RecordCoding {

QByteArray encode(const StepDailyRecord& record);
QByteArray encode(const HourlyStepData& hour);

/// `goal` decides the key of a legacy record that carries a message text instead of a message key.
Decoded<StepDailyRecord> decodeStepDailyRecord(const QByteArray& json, qint64 goal);
Decoded<StepDailyRecord> decodeStepDailyRecord(const QJsonObject& object, qint64 goal);
Decoded<HourlyStepData> decodeHourlyStepData(const QJsonObject& object);
/// What a stored "stepRecords" value reads as.
struct StepRecordList
{
    QList<StepDailyRecord> records;
    /// Records that decoded but hold impossible values (negative counts, an hour outside 0 to 23): dropped.
    int droppedImpossible = 0;
    /// The value, or some element of it, could not be decoded at all; `records` holds what could be read.
    bool undecodable = false;
    QString error;
};

/// The stored form of "stepRecords": a list with one JSON text per record. A value holding one JSON text with
/// the whole array is read too.
QVariantList encodeStepRecords(const QList<StepDailyRecord>& records);
StepRecordList decodeStepRecords(const QVariant& stored, qint64 goal);

} // namespace vexlo::RecordCoding
