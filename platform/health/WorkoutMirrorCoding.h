#pragma once
// The data items the watch's side of a mirrored workout session sends to the phone, {"metrics": {...}} and
// {"routeBatch": [...]}, and the live workout numbers they carry. The app decodes every item it receives with
// these, and vexlo-device checks an item with them before it sends it, so the two agree on what is readable.
// Dates are seconds since 2001-01-01 UTC; the optional numbers appear only when present.
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::health {

/// The running numbers of one live workout.
struct WorkoutMetricsRecord
{
    QDateTime startTime = QDateTime::currentDateTimeUtc();
    double elapsedTime = 0;              ///< seconds of workout time, paused intervals left out
    std::optional<double> heartRate;     ///< beats per minute, the most recent sample
    std::optional<double> activeEnergy;  ///< kilocalories, cumulative
    std::optional<double> distance;      ///< metres, cumulative
    std::optional<double> stepCount;     ///< steps, cumulative (a float, as the store keeps it)
    std::optional<double> speed;         ///< metres per second, the most recent sample
    QList<double> speedHistory{0.0};     ///< filled only by the watch; a fresh record holds [0]
    QList<double> predictedSpeedHistory; ///< filled only by the watch
    std::optional<QDateTime> lastSpeedUpdateTime;
};

struct MirrorCoordinate
{
    double latitude = 0;  ///< degrees
    double longitude = 0; ///< degrees

    bool operator==(const MirrorCoordinate&) const = default;
};

/// One data item: the watch's whole metrics snapshot, the route points since its previous item, or both.
struct MirrorMessage
{
    std::optional<WorkoutMetricsRecord> metrics;
    /// Oldest first.
    std::optional<QList<MirrorCoordinate>> routeBatch;
};

/// A decoded value, or why there is none, as a person reads it ("missing key "startTime" in "metrics"").
template <typename T> struct Decoded
{
    std::optional<T> value;
    QString problem;
};

QJsonObject encodeWorkoutMetrics(const WorkoutMetricsRecord& metrics);
/// Needs "startTime", "elapsedTime", "speedHistory" and "predictedSpeedHistory"; the other numbers and
/// "lastSpeedUpdateTime" may be missing or null. A value of the wrong type anywhere fails the record; keys of no
/// field are ignored.
Decoded<WorkoutMetricsRecord> decodeWorkoutMetrics(const QJsonObject& object);

/// Writes each member only when present.
QJsonObject encodeMirrorMessage(const MirrorMessage& message);
/// A missing or null member is absent; a member of the wrong form anywhere inside fails the whole message.
Decoded<MirrorMessage> decodeMirrorMessage(const QJsonObject& object);
/// One data item as it travels: a JSON object in UTF-8.
Decoded<MirrorMessage> decodeMirrorItem(const QByteArray& item);

} // namespace vexlo::health
