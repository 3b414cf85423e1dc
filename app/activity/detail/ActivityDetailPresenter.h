#pragma once
// How the workout detail screen's records travel between its state model and its views: each record becomes a
// plain QML value (a map or a list of maps) and back. Optional fields are left out of a map when absent, and an
// absent record is an undefined value, so a view can test `value === undefined` and `"key" in value`.
#include "app/workouts/model/HeartRateZones.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "app/workouts/model/WorkoutRecords.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "platform/health/HealthTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vexlo::activity {

/// A value as it arrives from QML: a JS object or array handed on by a `var` property becomes a plain map or
/// list. Every reader below applies it.
QVariant plainValue(const QVariant& value);

/// One heart-rate reading as QML hands it on.
struct HeartRateSampleValue
{
    Q_GADGET
    QML_VALUE_TYPE(heartRateSampleValue)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(double bpm MEMBER bpm)

public:
    QDateTime timestamp;
    double bpm = 0;

    bool operator==(const HeartRateSampleValue&) const = default;
};

/// The readings in order, and back.
QList<HeartRateSampleValue> heartRateSampleValues(const QList<HeartRateSample>& samples);
QList<HeartRateSample> heartRateSamplesFromValues(const QList<HeartRateSampleValue>& values);

/// Undefined without zones; else a list of {number, lowerBpm?, upperBpm?, recordedDuration?} in zone order.
QVariant heartRateZonesValue(const std::optional<HeartRateZones>& zones);
std::optional<HeartRateZones> heartRateZonesFromValue(const QVariant& value);

/// {index, distanceMeters, duration, isPartial, startDate, endDate} in order.
QVariantList splitValues(const QList<WorkoutSplit>& splits);
QList<WorkoutSplit> splitsFromValues(const QVariant& values);

/// Undefined without a record; else {score?, estimatedScore?, isScoreOurs, scoreSourceName?}.
QVariant effortValue(const std::optional<WorkoutEffort>& effort);
std::optional<WorkoutEffort> effortFromValue(const QVariant& value);

/// Why saving the effort rating failed, as QML shows it; `hasError` is false while nothing failed.
struct EffortErrorValue
{
    Q_GADGET
    QML_VALUE_TYPE(effortErrorValue)
    Q_PROPERTY(bool hasError MEMBER hasError)
    Q_PROPERTY(vexlo::activity::EffortErrorValue::Kind kind MEMBER kind)
    Q_PROPERTY(QString payload MEMBER payload)
    /// The text shown to the person.
    Q_PROPERTY(QString message MEMBER message)
    /// Refused health access: the alert also offers the health store's access screen.
    Q_PROPERTY(bool offersOpenHealth READ offersOpenHealth)

public:
    /// What failed, as `WorkoutEffortError::Kind`.
    enum class Kind { OwnedByOtherSource, HealthKit, Unsupported, WorkoutUnavailable, NotPermitted };
    Q_ENUM(Kind)

    bool hasError = false;
    Kind kind = Kind::HealthKit;
    QString payload;
    QString message;

    bool offersOpenHealth() const { return hasError && kind == Kind::NotPermitted; }
    bool operator==(const EffortErrorValue&) const = default;
};

EffortErrorValue effortErrorValue(const std::optional<WorkoutEffortError>& error);
std::optional<WorkoutEffortError> effortErrorFromValue(const EffortErrorValue& value);

/// The device that recorded a workout as QML hands it on; `hasDevice` is false when none is known.
struct RecordingDeviceValue
{
    Q_GADGET
    QML_VALUE_TYPE(recordingDeviceValue)
    Q_PROPERTY(bool hasDevice MEMBER hasDevice)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString symbolName MEMBER symbolName)

public:
    bool hasDevice = false;
    QString displayName;
    QString symbolName;

    bool operator==(const RecordingDeviceValue&) const = default;
};

RecordingDeviceValue recordingDeviceValue(const std::optional<WorkoutRecordingDevice>& device);
std::optional<WorkoutRecordingDevice> recordingDeviceFromValue(const RecordingDeviceValue& value);

/// Undefined without feedback; else {feedback, tips: [texts], tryNextTime}.
QVariant feedbackValue(const std::optional<WorkoutFeedbackContent>& feedback);
std::optional<WorkoutFeedbackContent> feedbackFromValue(const QVariant& value);

/// Workouts as `workoutValue`s, in order; values that hold no workout are skipped on the way back.
QVariantList workoutValues(const QList<WorkoutData>& workouts);
QList<WorkoutData> workoutsFromValues(const QVariant& values);

/// Effort scores by workout: keys are the identifiers in upper-case text without braces.
QVariantMap effortScoreValues(const QHash<QUuid, int>& scores);
QHash<QUuid, int> effortScoresFromValues(const QVariant& values);

/// The seconds the heart-rate readings spent in one zone.
struct ZoneTimeValue
{
    Q_GADGET
    QML_VALUE_TYPE(zoneTimeValue)
    Q_PROPERTY(qint64 zone MEMBER zone)
    Q_PROPERTY(double seconds MEMBER seconds)

public:
    qint64 zone = 0;
    double seconds = 0;

    bool operator==(const ZoneTimeValue&) const = default;
};

/// By zone number, in order.
QList<ZoneTimeValue> zoneTimeValues(const QMap<qint64, double>& secondsByZone);

/// One point of a drawn route as QML hands it on: a `health::Location`'s fields, negative where unknown.
struct RouteLocation
{
    Q_GADGET
    QML_VALUE_TYPE(routeLocation)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(double altitude MEMBER altitude)
    Q_PROPERTY(double horizontalAccuracy MEMBER horizontalAccuracy)
    Q_PROPERTY(double verticalAccuracy MEMBER verticalAccuracy)
    Q_PROPERTY(double course MEMBER course)
    Q_PROPERTY(double speed MEMBER speed)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)

public:
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = -1;
    double verticalAccuracy = -1;
    double course = -1;
    double speed = -1;
    QDateTime timestamp;

    bool operator==(const RouteLocation&) const = default;
};

/// The locations in order, and back.
QList<RouteLocation> locationValues(const std::vector<health::Location>& locations);
std::vector<health::Location> locationsFromValues(const QList<RouteLocation>& values);

} // namespace vexlo::activity
