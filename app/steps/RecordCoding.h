#pragma once

#include "app/steps/StepDailyRecord.h"
#include "app/workouts/model/WorkoutData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVariant>

#include <optional>

namespace vexlo {

/// The outcome of decoding one value: the value, or why it could not be read.
template <typename T> struct Decoded
{
    std::optional<T> value;
    QString error;
    /// The value was readable but impossible (a negative count, an hour outside 0 to 23).
    bool impossible = false;

    explicit operator bool() const { return value.has_value(); }
};

/// The stored JSON form of the records: compact, keys sorted, dates as seconds since 2001-01-01 00:00:00 UTC,
/// UUIDs upper-case, optional keys only when present. The writer gives byte for byte what QJsonDocument's
/// compact form gives for the same object, so a stored text survives a parse and re-serialisation unchanged.
namespace RecordCoding {

/// Seconds between 1970-01-01 and 2001-01-01 (UTC).
inline constexpr qint64 referenceDateOffsetSeconds = 978307200;

double referenceSeconds(const QDateTime& date);
/// nullopt for a value that is no finite number inside the date range.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

QByteArray encode(const StepDailyRecord& record);
QByteArray encode(const HourlyStepData& hour);
QByteArray encode(const WorkoutData& workout);
QByteArray encode(const HeartRateSample& sample);

/// `goal` decides the key of a legacy record that carries a message text instead of a message key.
Decoded<StepDailyRecord> decodeStepDailyRecord(const QByteArray& json, qint64 goal);
Decoded<StepDailyRecord> decodeStepDailyRecord(const QJsonObject& object, qint64 goal);
Decoded<WorkoutData> decodeWorkoutData(const QByteArray& json);
Decoded<WorkoutData> decodeWorkoutData(const QJsonObject& object);
Decoded<HeartRateSample> decodeHeartRateSample(const QJsonObject& object);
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

/// Appends `value` as QJsonDocument's compact form writes a JSON number.
void appendNumber(QByteArray& out, double value);
void appendInteger(QByteArray& out, qint64 value);
/// Appends `text` as a JSON string with QJsonDocument's escapes.
void appendString(QByteArray& out, QStringView text);

} // namespace RecordCoding
} // namespace vexlo
