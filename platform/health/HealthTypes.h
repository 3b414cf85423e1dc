#pragma once
// The value types of the health store: what a sample is, its units, the predicates that select samples,
// the statistics computed over them, and authorization states. Plain values, no I/O.

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace vexlo::health {

// ---------------------------------------------------------------------------------------------------------------
// Types

/// Kinds of quantity the store keeps. The numbers are stored in the database: never renumber, only append.
enum class QuantityType : int {
    stepCount = 1,
    distanceWalkingRunning = 2,
    distanceCycling = 3,
    distanceSwimming = 4,
    distanceDownhillSnowSports = 5,
    activeEnergyBurned = 6,
    basalEnergyBurned = 7,
    flightsClimbed = 8,
    heartRate = 9,
    walkingHeartRateAverage = 10,
    walkingSpeed = 11,
    runningSpeed = 12,
    cyclingSpeed = 13,
    workoutEffortScore = 14,
    estimatedWorkoutEffortScore = 15,
};

/// Every quantity type, in declaration order.
const std::vector<QuantityType>& allQuantityTypes();

/// How samples of a type combine: cumulative ones add up (steps, distance, energy), discrete ones are
/// averaged or ranged (heart rate, speed, scores).
enum class AggregationStyle { cumulative, discrete };

AggregationStyle aggregationStyle(QuantityType type);

/// Anything that can be authorized, queried or observed. Quantity types keep their number; the rest start at 100.
/// Stored in the database: never renumber.
enum class ObjectType : int {
    stepCount = 1,
    distanceWalkingRunning = 2,
    distanceCycling = 3,
    distanceSwimming = 4,
    distanceDownhillSnowSports = 5,
    activeEnergyBurned = 6,
    basalEnergyBurned = 7,
    flightsClimbed = 8,
    heartRate = 9,
    walkingHeartRateAverage = 10,
    walkingSpeed = 11,
    runningSpeed = 12,
    cyclingSpeed = 13,
    workoutEffortScore = 14,
    estimatedWorkoutEffortScore = 15,
    workout = 100,
    workoutRoute = 101,
    activitySummary = 102,  ///< authorization only
    activityMoveMode = 103, ///< a characteristic: authorization only
};

/// Every object type, in declaration order.
const std::vector<ObjectType>& allObjectTypes();

constexpr ObjectType objectType(QuantityType type)
{
    return static_cast<ObjectType>(static_cast<int>(type));
}
/// The quantity type of an object type, or none for workouts, routes and the authorization-only types.
std::optional<QuantityType> quantityType(ObjectType type);
/// True for the types whose objects are samples (quantities, workouts, routes): those can be queried and observed.
bool isSampleType(ObjectType type);
/// A stable name for logs and the control tool, e.g. "stepCount", "workout".
QString typeName(ObjectType type);
std::optional<ObjectType> objectTypeFromName(QStringView name);

using TypeSet = QSet<ObjectType>;

inline size_t qHash(ObjectType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}

/// The types one authorization request asks to write (`share`) and to read; the health access sheet shows the
/// ones nobody has answered yet.
struct AccessRequest
{
    TypeSet share;
    TypeSet read;
    bool operator==(const AccessRequest&) const = default;

    AccessRequest operator|(const AccessRequest& other) const { return {share | other.share, read | other.read}; }
};

// ---------------------------------------------------------------------------------------------------------------
// Units and quantities

/// A unit of measure. Units of one dimension convert into each other; different dimensions never do.
class Unit
{
public:
    enum class Dimension { count, length, energy, frequency, speed, percent, temperature, effort };

    static Unit count();
    static Unit meter();
    static Unit kilometer();
    static Unit mile();
    static Unit kilocalorie();
    static Unit kilojoule();
    /// Counts per minute (beats per minute for heart rate).
    static Unit countPerMinute();
    static Unit meterPerSecond();
    static Unit kilometerPerHour();
    /// The percent unit: the value is written and read as it was given (65 for 65 %).
    static Unit percent();
    static Unit degreeCelsius();
    static Unit degreeFahrenheit();
    /// The 1 to 10 workout effort score.
    static Unit effortScore();

    /// Parses the text of `unitString()`: "count", "m", "km", "mi", "kcal", "kJ", "count/min", "m/s", "km/hr",
    /// "%", "degC", "degF", "effort". None for any other text.
    static std::optional<Unit> fromString(QStringView text);

    QString unitString() const { return symbol_; }
    Dimension dimension() const { return dimension_; }
    bool isCompatible(const Unit& other) const { return dimension_ == other.dimension_; }

    /// The value in this unit expressed in the dimension's base unit (count, m, kcal, count/min, m/s, %, degC).
    double toBase(double value) const { return value * factor_ + offset_; }
    double fromBase(double base) const { return (base - offset_) / factor_; }

    bool operator==(const Unit& other) const { return symbol_ == other.symbol_; }

private:
    Unit(Dimension dimension, double factor, double offset, QString symbol)
        : dimension_(dimension), factor_(factor), offset_(offset), symbol_(std::move(symbol))
    {
    }

    Dimension dimension_;
    double factor_;
    double offset_;
    QString symbol_;
};

/// The unit in which the store keeps and sums the values of a type (count, m, kcal, count/min, m/s, effort).
Unit canonicalUnit(QuantityType type);

/// An amount with its unit.
class Quantity
{
public:
    Quantity(Unit unit, double value) : unit_(std::move(unit)), value_(value) {}

    const Unit& unit() const { return unit_; }
    bool isCompatible(const Unit& unit) const { return unit_.isCompatible(unit); }
    /// The amount in `unit`; NaN when the units are of different dimensions (check `isCompatible` first when the
    /// quantity came from outside, such as another source's metadata).
    double doubleValue(const Unit& unit) const;

    bool operator==(const Quantity& other) const;

private:
    Unit unit_;
    double value_;
};

// ---------------------------------------------------------------------------------------------------------------
// Sources, devices, metadata

/// The app or device that wrote a sample.
struct Source
{
    QString name;             ///< e.g. "Vexlo", "iPhone", "Apple Watch"
    QString bundleIdentifier; ///< e.g. "com.korvanel.Vexlo", "com.apple.health.<device>"

    /// The source of everything this app writes through `HealthStore::save`.
    static Source defaultSource();
    bool operator==(const Source&) const = default;
};

/// One version of a source on one product.
struct SourceRevision
{
    Source source;
    QString version;                ///< app or system version, e.g. "10.4"
    QString productType;            ///< hardware identifier, e.g. "Watch7,1", "iPhone15,2"; empty when unknown
    QString operatingSystemVersion; ///< e.g. "10.4.1"
    bool operator==(const SourceRevision&) const = default;
};

/// The hardware that recorded a sample. Absent fields are empty texts.
struct Device
{
    QString name;            ///< e.g. "Apple Watch"
    QString manufacturer;    ///< e.g. "Apple Inc."
    QString model;           ///< e.g. "Watch"
    QString hardwareVersion; ///< e.g. "Watch7,1"
    QString softwareVersion;
    bool operator==(const Device&) const = default;
};

/// Keys of sample metadata that the app reads or writes.
namespace MetadataKey {
inline constexpr auto indoorWorkout = "IndoorWorkout";           ///< boolean
inline constexpr auto elevationAscended = "ElevationAscended";   ///< quantity of length
inline constexpr auto weatherTemperature = "WeatherTemperature"; ///< quantity of temperature
inline constexpr auto weatherHumidity = "WeatherHumidity";       ///< quantity in percent
} // namespace MetadataKey

/// Metadata of a sample: a JSON object. A quantity is stored as {"quantity": number, "unit": unitString}.
class Metadata
{
public:
    Metadata() = default;
    explicit Metadata(QJsonObject object) : object_(std::move(object)) {}

    const QJsonObject& object() const { return object_; }
    bool isEmpty() const { return object_.isEmpty(); }

    void setQuantity(const QString& key, const Quantity& quantity);
    void setBoolean(const QString& key, bool value);
    void setString(const QString& key, const QString& value);

    /// The value under `key` when it is a well-formed quantity; none otherwise.
    std::optional<Quantity> quantity(const QString& key) const;
    /// The value under `key` when it is a boolean; none otherwise.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> string(const QString& key) const;

    bool operator==(const Metadata&) const = default;

private:
    QJsonObject object_;
};

// ---------------------------------------------------------------------------------------------------------------
// Samples

/// One measured amount over a time span. Dates are instants (UTC, millisecond precision).
struct QuantitySample
{
    QUuid uuid;
    QuantityType type = QuantityType::stepCount;
    /// The amount. Its unit must be compatible with the type's canonical unit; the store keeps the value in the
    /// canonical unit and remembers the unit it was given in.
    Quantity quantity{Unit::count(), 0};
    QDateTime startDate;
    QDateTime endDate;
    SourceRevision sourceRevision;
    std::optional<Device> device;
    Metadata metadata;
    /// The workout this sample was recorded for (what `Predicate::fromWorkout` selects); none for everyday samples.
    std::optional<QUuid> workoutUuid;

    bool operator==(const QuantitySample&) const = default;
};

/// A workout's activity: the platform's activity type numbers. Any other number may appear and is kept as it is.
enum class WorkoutActivityType : int {
    badminton = 4,
    cycling = 13,
    elliptical = 16,
    functionalStrengthTraining = 20,
    hiking = 24,
    rowing = 35,
    running = 37,
    soccer = 41,
    surfingSports = 45,
    swimming = 46,
    tableTennis = 47,
    traditionalStrengthTraining = 50,
    walking = 52,
    yoga = 57,
    coreTraining = 59,
    crossCountrySkiing = 60,
    downhillSkiing = 61,
    highIntensityIntervalTraining = 63,
    jumpRope = 64,
    pilates = 66,
    snowboarding = 67,
    mixedCardio = 73,
    cardioDance = 77,
    socialDance = 78,
    pickleball = 79,
    cooldown = 80,
    other = 3000,
};

/// The fastest a person moves in a workout of this kind, in metres per second, with a margin for the
/// receiver: a fix, a speed over ground or a move between two fixes beyond it is a fault of the fix.
double maximumPlausibleSpeed(WorkoutActivityType type);

/// Where a workout session takes place: the platform's location type numbers.
enum class WorkoutSessionLocationType : int { unknown = 1, indoor = 2, outdoor = 3 };

/// What a workout session is asked to record.
struct WorkoutConfiguration
{
    WorkoutActivityType activityType = WorkoutActivityType::other;
    WorkoutSessionLocationType locationType = WorkoutSessionLocationType::unknown;
    bool operator==(const WorkoutConfiguration&) const = default;
};

/// A moment or span inside a workout: the platform's event type numbers.
enum class WorkoutEventType : int {
    pause = 1,
    resume = 2,
    lap = 3,
    marker = 4,
    motionPaused = 5,
    motionResumed = 6,
    segment = 7,
    pauseOrResumeRequest = 8,
};

struct WorkoutEvent
{
    WorkoutEventType type = WorkoutEventType::marker;
    QDateTime startDate;
    QDateTime endDate; ///< equal to `startDate` for a moment
    Metadata metadata;
    bool operator==(const WorkoutEvent&) const = default;
};

/// Statistics of one quantity type over an interval, or over a workout. Only the options asked for are filled.
struct Statistics
{
    QuantityType type = QuantityType::stepCount;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<Quantity> sumQuantity;
    std::optional<Quantity> averageQuantity;
    std::optional<Quantity> minimumQuantity;
    std::optional<Quantity> maximumQuantity;
    std::optional<Quantity> mostRecentQuantity;

    bool operator==(const Statistics&) const = default;
};

/// One zone of a zone configuration: its position in the configuration and its bounds (absent: open).
struct WorkoutZone
{
    int index = 0;
    std::optional<Quantity> minimum;
    std::optional<Quantity> maximum;
    bool operator==(const WorkoutZone&) const = default;
};

/// Zones of one quantity type (heart rate), as the person set them up or as a workout recorded them.
struct WorkoutZoneConfiguration
{
    QuantityType type = QuantityType::heartRate;
    std::vector<WorkoutZone> zones;
    bool operator==(const WorkoutZoneConfiguration&) const = default;
};

/// Time a workout spent in one zone, by the zone's `index`.
struct WorkoutZoneDuration
{
    int zone = 0;
    double duration = 0; ///< seconds
    bool operator==(const WorkoutZoneDuration&) const = default;
};

/// The zones a workout was recorded with and the time spent in each.
struct WorkoutZoneGroup
{
    WorkoutZoneConfiguration configuration;
    std::vector<WorkoutZoneDuration> durations;
    bool operator==(const WorkoutZoneGroup&) const = default;
};

/// One recorded workout.
struct Workout
{
    QUuid uuid;
    WorkoutActivityType activityType = WorkoutActivityType::other;
    QDateTime startDate;
    QDateTime endDate;
    double duration = 0; ///< seconds of activity: the span less the paused intervals
    /// Totals and ranges per quantity type (distance and energy sums, heart-rate average and maximum, ...).
    std::map<QuantityType, Statistics> statistics;
    Metadata metadata;
    std::vector<WorkoutEvent> events;
    std::vector<WorkoutZoneGroup> zoneGroups;
    SourceRevision sourceRevision;
    std::optional<Device> device;

    /// The statistics recorded for `type`, or null.
    const Statistics* statisticsFor(QuantityType type) const;
    /// The zone group of `type`, or null.
    const WorkoutZoneGroup* zoneGroupFor(QuantityType type) const;

    bool operator==(const Workout&) const = default;
};

/// One recorded position of a route.
struct Location
{
    double latitude = 0;           ///< degrees
    double longitude = 0;          ///< degrees
    double altitude = 0;           ///< metres
    double horizontalAccuracy = 0; ///< metres; negative when unknown
    double verticalAccuracy = 0;   ///< metres; negative when unknown
    double course = -1;            ///< degrees from north; negative when unknown
    double speed = -1;             ///< metres per second; negative when unknown
    QDateTime timestamp;
    bool operator==(const Location&) const = default;
};

/// A route series: its locations are read with a `WorkoutRouteQuery`.
struct WorkoutRoute
{
    QUuid uuid;
    QDateTime startDate;
    QDateTime endDate;
    int count = 0; ///< number of locations
    /// The workout the route was attached to; none for a route saved on its own.
    std::optional<QUuid> workoutUuid;
    SourceRevision sourceRevision;
    std::optional<Device> device;
    Metadata metadata;
    bool operator==(const WorkoutRoute&) const = default;
};

/// Any object a sample query can return.
using Sample = std::variant<QuantitySample, Workout, WorkoutRoute>;

ObjectType sampleType(const Sample& sample);
const QUuid& sampleUuid(const Sample& sample);
const QDateTime& sampleStartDate(const Sample& sample);
const QDateTime& sampleEndDate(const Sample& sample);

/// The list as objects of one kind when every element is of that kind (as "the results are all workouts");
/// none when any element is of another kind.
template <typename T> std::optional<std::vector<T>> samplesOfKind(const std::vector<Sample>& samples)
{
    std::vector<T> result;
    result.reserve(samples.size());
    for (const auto& sample : samples) {
        const T* object = std::get_if<T>(&sample);
        if (!object)
            return std::nullopt;
        result.push_back(*object);
    }
    return result;
}

/// An object that was deleted, as anchored queries report it.
struct DeletedObject
{
    QUuid uuid;
    ObjectType type = ObjectType::stepCount;
    bool operator==(const DeletedObject&) const = default;
};

// ---------------------------------------------------------------------------------------------------------------
// Predicates, sorting, anchors

/// Which samples a query selects. Every part that is set must match (they are combined with "and").
struct Predicate
{
    enum Option : int {
        none = 0,
        strictStartDate = 1, ///< the sample's start lies in [start, end)
        strictEndDate = 2,   ///< the sample's end lies in (start, end]
    };

    /// Date range. Without options a sample matches when its span overlaps [start, end): it ends after `start`
    /// (or at it, for an instant) and starts before `end`. With both options it must lie within the range.
    /// An absent bound is open.
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    int options = none;
    /// Only these objects.
    std::optional<QSet<QUuid>> uuids;
    /// Only samples recorded for this workout (quantity samples and routes attached to it).
    std::optional<QUuid> workoutUuid;

    /// Samples between two dates, as the platform's sample predicate (absent dates are open ends).
    static Predicate samples(std::optional<QDateTime> start, std::optional<QDateTime> end, int options = none);
    /// The object with this UUID.
    static Predicate object(const QUuid& uuid);
    /// The samples recorded for a workout.
    static Predicate fromWorkout(const QUuid& workoutUuid);

    bool operator==(const Predicate&) const = default;
};

struct SortDescriptor
{
    enum class Key { startDate, endDate };
    Key key = Key::startDate;
    bool ascending = true;
    bool operator==(const SortDescriptor&) const = default;
};

/// A sample query's limit that means "all of them".
inline constexpr int queryNoLimit = 0;

/// Where an anchored query stopped reading. It can be kept (`toString`) and handed to a later query, also in
/// another process: the query then reports only what was added or deleted after it.
class QueryAnchor
{
public:
    explicit QueryAnchor(qint64 value) : value_(value) {}
    qint64 value() const { return value_; }
    QString toString() const;
    static std::optional<QueryAnchor> fromString(QStringView text);
    bool operator==(const QueryAnchor&) const = default;

private:
    qint64 value_;
};

// ---------------------------------------------------------------------------------------------------------------
// Statistics options and intervals

/// What a statistics query computes. Sums need a cumulative type; average, minimum and maximum a discrete one.
enum StatisticsOption : int {
    statisticsNone = 0,
    cumulativeSum = 1,
    discreteAverage = 2,
    discreteMin = 4,
    discreteMax = 8,
    mostRecent = 16,
};

/// The length of one interval of a statistics collection: exactly one field positive.
/// Hours and minutes are fixed lengths of time; days, weeks and months follow the calendar in force, so a day
/// across a daylight-saving change is 23 or 25 hours long.
struct DateComponents
{
    int minute = 0;
    int hour = 0;
    int day = 0;
    int weekOfYear = 0;
    int month = 0;

    static DateComponents minutes(int n) { return {n, 0, 0, 0, 0}; }
    static DateComponents hours(int n) { return {0, n, 0, 0, 0}; }
    static DateComponents days(int n) { return {0, 0, n, 0, 0}; }
    static DateComponents weeks(int n) { return {0, 0, 0, n, 0}; }
    static DateComponents months(int n) { return {0, 0, 0, 0, n}; }

    /// True when exactly one field is positive and the others are 0.
    bool isValid() const;
    bool operator==(const DateComponents&) const = default;
};

// ---------------------------------------------------------------------------------------------------------------
// Authorization

/// Whether the app may write (share) a type: the platform's status numbers.
enum class AuthorizationStatus : int { notDetermined = 0, sharingDenied = 1, sharingAuthorized = 2 };

/// Whether asking for a set of types would ask the user anything: the platform's numbers.
enum class AuthorizationRequestStatus : int { unknown = 0, shouldRequest = 1, unnecessary = 2 };

/// How often observers of a type are woken in the background: the platform's numbers.
enum class UpdateFrequency : int { immediate = 1, hourly = 2, daily = 3, weekly = 4 };

// ---------------------------------------------------------------------------------------------------------------
// Errors

/// Why an operation gave no result. Callers mostly only check for presence; the texts are for the log.
struct HealthError
{
    enum class Code {
        healthDataUnavailable,      ///< the device has no health store
        invalidArgument,            ///< a programming error: wrong type, options or interval
        authorizationDenied,        ///< the user refused access to a type
        authorizationNotDetermined, ///< nobody asked the user about a type yet
        databaseInaccessible,       ///< the store's file cannot be opened, read or written
        noData,                     ///< a statistics query matched no sample
        queryStopped,               ///< the query was stopped before it answered
    };
    Code code = Code::invalidArgument;
    QString message;
    bool operator==(const HealthError&) const = default;
};

} // namespace vexlo::health
