/*
 * Gives the health value types their behaviour: lists and names of types, unit conversion, typed
 * metadata and access to whichever kind of sample a variant holds. A quantity type and its object
 * type share one number, so quantityType converts between them by a range check and a cast. Values
 * of different units meet in the base unit of their dimension, both when converted and when
 * compared. Metadata keeps a quantity as a number and a unit string, and reading it back depends
 * on Unit::fromString knowing that string. The type and unit lists are built once, on first use,
 * and only read afterwards.
 */
#include "platform/health/HealthTypes.h"

#include <QJsonValue>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vexlo::health {

// Limits are in metres per second. Where a record is noted beside a limit, the limit lies above
// it, so a genuine top performance still passes.
double maximumPlausibleSpeed(WorkoutActivityType type)
{
    switch (type) {
    case WorkoutActivityType::swimming:
        return 3.0; // the 50 m freestyle record is 2.4 m/s
    case WorkoutActivityType::rowing:
        return 7.0; // an eight's record pace is 6.3 m/s
    case WorkoutActivityType::cycling:
        return 35.0; // 126 km/h: faster than a professional's descent
    case WorkoutActivityType::crossCountrySkiing:
        return 25.0;
    case WorkoutActivityType::surfingSports:
        return 32.0; // the kitesurfing record is 30 m/s
    case WorkoutActivityType::walking:
    case WorkoutActivityType::running:
    case WorkoutActivityType::hiking:
    case WorkoutActivityType::soccer:
    case WorkoutActivityType::badminton:
    case WorkoutActivityType::tableTennis:
    case WorkoutActivityType::pickleball:
    case WorkoutActivityType::elliptical:
    case WorkoutActivityType::functionalStrengthTraining:
    case WorkoutActivityType::traditionalStrengthTraining:
    case WorkoutActivityType::coreTraining:
    case WorkoutActivityType::highIntensityIntervalTraining:
    case WorkoutActivityType::jumpRope:
    case WorkoutActivityType::mixedCardio:
    case WorkoutActivityType::cardioDance:
    case WorkoutActivityType::socialDance:
    case WorkoutActivityType::yoga:
    case WorkoutActivityType::pilates:
    case WorkoutActivityType::cooldown:
        return 12.5; // on foot nobody has beaten 12.4 m/s
    // An activity added without a case of its own also lands here and gets the loosest limit,
    // which lets too much through rather than rejecting real movement.
    default:
        // Downhill skiing, snowboarding and any kind a person may do: the speed-skiing record is 70.5 m/s.
        return 72.0;
    }
}

const std::vector<QuantityType>& allQuantityTypes()
{
    static const std::vector<QuantityType> types = [] {
        std::vector<QuantityType> list;
        // Relies on the enumerators being numbered from 1 without gaps and on
        // estimatedWorkoutEffortScore being the last. A quantity type numbered after it would be
        // missing here and refused by quantityType, so both bounds must move together.
        for (int i = 1; i <= static_cast<int>(QuantityType::estimatedWorkoutEffortScore); ++i)
            list.push_back(static_cast<QuantityType>(i));
        return list;
    }();
    return types;
}

AggregationStyle aggregationStyle(QuantityType type)
{
    // Cumulative types are amounts that add up over time, such as steps; discrete ones are
    // readings whose sum means nothing, such as heart rate.
    switch (type) {
    case QuantityType::stepCount:
    case QuantityType::distanceWalkingRunning:
    case QuantityType::distanceCycling:
    case QuantityType::distanceSwimming:
    case QuantityType::distanceDownhillSnowSports:
    case QuantityType::activeEnergyBurned:
    case QuantityType::basalEnergyBurned:
    case QuantityType::flightsClimbed:
        return AggregationStyle::cumulative;
    case QuantityType::heartRate:
    case QuantityType::walkingHeartRateAverage:
    case QuantityType::walkingSpeed:
    case QuantityType::runningSpeed:
    case QuantityType::cyclingSpeed:
    case QuantityType::workoutEffortScore:
    case QuantityType::estimatedWorkoutEffortScore:
        return AggregationStyle::discrete;
    }
    // Reached only by a number without an enumerator. The switch has no default, so a compiler
    // that checks switches can point out a new type that was not sorted into either group.
    return AggregationStyle::discrete;
}

const std::vector<ObjectType>& allObjectTypes()
{
    static const std::vector<ObjectType> types = [] {
        std::vector<ObjectType> list;
        for (QuantityType type : allQuantityTypes())
            list.push_back(objectType(type));
        // The types that are not quantities have to be added by hand. objectTypeFromName searches
        // this list, so a type left out could not be found by its name.
        list.push_back(ObjectType::workout);
        list.push_back(ObjectType::workoutRoute);
        list.push_back(ObjectType::activitySummary);
        list.push_back(ObjectType::activityMoveMode);
        return list;
    }();
    return types;
}

std::optional<QuantityType> quantityType(ObjectType type)
{
    const int raw = static_cast<int>(type);
    // Workouts, routes and the activity types fall outside the range and give no value, which
    // baseConditions uses to leave out the condition on the type column.
    if (raw >= 1 && raw <= static_cast<int>(QuantityType::estimatedWorkoutEffortScore))
        return static_cast<QuantityType>(raw);
    return std::nullopt;
}

bool isSampleType(ObjectType type)
{
    // False for activitySummary and activityMoveMode, which are object types but not samples.
    return quantityType(type).has_value() || type == ObjectType::workout || type == ObjectType::workoutRoute;
}

QString typeName(ObjectType type)
{
    switch (type) {
    case ObjectType::stepCount:
        return QStringLiteral("stepCount");
    case ObjectType::distanceWalkingRunning:
        return QStringLiteral("distanceWalkingRunning");
    case ObjectType::distanceCycling:
        return QStringLiteral("distanceCycling");
    case ObjectType::distanceSwimming:
        return QStringLiteral("distanceSwimming");
    case ObjectType::distanceDownhillSnowSports:
        return QStringLiteral("distanceDownhillSnowSports");
    case ObjectType::activeEnergyBurned:
        return QStringLiteral("activeEnergyBurned");
    case ObjectType::basalEnergyBurned:
        return QStringLiteral("basalEnergyBurned");
    case ObjectType::flightsClimbed:
        return QStringLiteral("flightsClimbed");
    case ObjectType::heartRate:
        return QStringLiteral("heartRate");
    case ObjectType::walkingHeartRateAverage:
        return QStringLiteral("walkingHeartRateAverage");
    case ObjectType::walkingSpeed:
        return QStringLiteral("walkingSpeed");
    case ObjectType::runningSpeed:
        return QStringLiteral("runningSpeed");
    case ObjectType::cyclingSpeed:
        return QStringLiteral("cyclingSpeed");
    case ObjectType::workoutEffortScore:
        return QStringLiteral("workoutEffortScore");
    case ObjectType::estimatedWorkoutEffortScore:
        return QStringLiteral("estimatedWorkoutEffortScore");
    case ObjectType::workout:
        return QStringLiteral("workout");
    case ObjectType::workoutRoute:
        return QStringLiteral("workoutRoute");
    case ObjectType::activitySummary:
        return QStringLiteral("activitySummary");
    case ObjectType::activityMoveMode:
        return QStringLiteral("activityMoveMode");
    }
    // Gives an unknown number a readable name, such as type999 for 999. objectTypeFromName does
    // not read such a name back, since it compares only with the names of listed types.
    return QStringLiteral("type%1").arg(static_cast<int>(type));
}

std::optional<ObjectType> objectTypeFromName(QStringView name)
{
    for (ObjectType type : allObjectTypes()) {
        // The match is exact and case-sensitive, so StepCount finds nothing. Names must stay
        // unique, because the first match wins.
        if (typeName(type) == name)
            return type;
    }
    return std::nullopt;
}

// Units ---------------------------------------------------------------------------------------------------------

Unit Unit::count()
{
    // After the dimension come the factor to the dimension's base unit and the offset added after
    // scaling. Factor 1 with offset 0 marks the base unit itself.
    return {Dimension::count, 1, 0, QStringLiteral("count")};
}
Unit Unit::meter()
{
    return {Dimension::length, 1, 0, QStringLiteral("m")};
}
Unit Unit::kilometer()
{
    return {Dimension::length, 1000, 0, QStringLiteral("km")};
}
Unit Unit::mile()
{
    return {Dimension::length, 1609.344, 0, QStringLiteral("mi")};
}
Unit Unit::kilocalorie()
{
    return {Dimension::energy, 1, 0, QStringLiteral("kcal")};
}
Unit Unit::kilojoule()
{
    // Energy is based on the kilocalorie, so 418.4 kJ becomes 100 kcal.
    return {Dimension::energy, 1 / 4.184, 0, QStringLiteral("kJ")};
}
Unit Unit::countPerMinute()
{
    return {Dimension::frequency, 1, 0, QStringLiteral("count/min")};
}
Unit Unit::meterPerSecond()
{
    return {Dimension::speed, 1, 0, QStringLiteral("m/s")};
}
Unit Unit::kilometerPerHour()
{
    // 36 km/h becomes 10 m/s.
    return {Dimension::speed, 1 / 3.6, 0, QStringLiteral("km/hr")};
}
Unit Unit::percent()
{
    return {Dimension::percent, 1, 0, QStringLiteral("%")};
}
Unit Unit::degreeCelsius()
{
    return {Dimension::temperature, 1, 0, QStringLiteral("degC")};
}
Unit Unit::degreeFahrenheit()
{
    // The offset is already scaled because it is added after the factor: 212 degrees gives 117.78
    // - 17.78 = 100 Celsius.
    return {Dimension::temperature, 5.0 / 9.0, -32.0 * 5.0 / 9.0, QStringLiteral("degF")};
}
Unit Unit::effortScore()
{
    return {Dimension::effort, 1, 0, QStringLiteral("effort")};
}

std::optional<Unit> Unit::fromString(QStringView text)
{
    // A new unit must be added here too, or metadata written with it reads back as absent.
    static const std::vector<Unit> units = {
        count(),          meter(),          kilometer(),        mile(),    kilocalorie(),   kilojoule(),
        countPerMinute(), meterPerSecond(), kilometerPerHour(), percent(), degreeCelsius(), degreeFahrenheit(),
        effortScore()};
    for (const auto& unit : units) {
        if (unit.unitString() == text)
            return unit;
    }
    return std::nullopt;
}

// The units returned here all have factor 1 and offset 0, so a value in a type's canonical unit
// equals its value in the base unit.
Unit canonicalUnit(QuantityType type)
{
    switch (type) {
    case QuantityType::stepCount:
    case QuantityType::flightsClimbed:
        return Unit::count();
    case QuantityType::distanceWalkingRunning:
    case QuantityType::distanceCycling:
    case QuantityType::distanceSwimming:
    case QuantityType::distanceDownhillSnowSports:
        return Unit::meter();
    case QuantityType::activeEnergyBurned:
    case QuantityType::basalEnergyBurned:
        return Unit::kilocalorie();
    case QuantityType::heartRate:
    case QuantityType::walkingHeartRateAverage:
        return Unit::countPerMinute();
    case QuantityType::walkingSpeed:
    case QuantityType::runningSpeed:
    case QuantityType::cyclingSpeed:
        return Unit::meterPerSecond();
    case QuantityType::workoutEffortScore:
    case QuantityType::estimatedWorkoutEffortScore:
        return Unit::effortScore();
    }
    return Unit::count();
}

double Quantity::doubleValue(const Unit& unit) const
{
    // Units of different dimensions give NaN, not an error. NaN compares unequal even to itself,
    // so test for it with std::isnan.
    if (!unit_.isCompatible(unit))
        return std::numeric_limits<double>::quiet_NaN();
    // Skips the trip through the base unit, whose multiplication and division could change the
    // last digits.
    if (unit_ == unit)
        return value_;
    // For 3 miles read in kilometres: 3 * 1609.344 = 4828.032 m, divided by 1000 gives 4.828032.
    return unit.fromBase(unit_.toBase(value_));
}

bool Quantity::operator==(const Quantity& other) const
{
    if (!unit_.isCompatible(other.unit_))
        return false;
    const double a = unit_.toBase(value_);
    const double b = other.unit_.toBase(other.value_);
    // The tolerance is relative, to absorb conversion rounding: around 1000 m it is 0.000001 m.
    // The plain comparison comes first for equal infinities, whose difference is NaN. Near zero
    // the tolerance vanishes, so 0 does not equal 1e-12. Closeness is not transitive, so this
    // equality does not suit hashing.
    return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// Sources and metadata ------------------------------------------------------------------------------------------

Source Source::defaultSource()
{
    return {QStringLiteral("Vexlo"), QStringLiteral("com.korvanel.Vexlo")};
}

void Metadata::setQuantity(const QString& key, const Quantity& quantity)
{
    // The quantity is written in its own unit, so the number is stored unconverted. An earlier
    // value under the same key is replaced, whatever its kind.
    const Unit& unit = quantity.unit();
    object_.insert(key, QJsonObject{{QStringLiteral("quantity"), quantity.doubleValue(unit)},
                                    {QStringLiteral("unit"), unit.unitString()}});
}

void Metadata::setBoolean(const QString& key, bool value)
{
    object_.insert(key, value);
}

void Metadata::setString(const QString& key, const QString& value)
{
    object_.insert(key, value);
}

std::optional<Quantity> Metadata::quantity(const QString& key) const
{
    const QJsonValue value = object_.value(key);
    // A missing key yields an undefined value, which is no object either, so absence and a wrong
    // kind look the same to the caller.
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue amount = object.value(QStringLiteral("quantity"));
    const auto unit = Unit::fromString(object.value(QStringLiteral("unit")).toString());
    // Half-readable entries count as absent: an amount stored as text is not converted, and a unit
    // that fromString does not know is not guessed.
    if (!amount.isDouble() || !unit)
        return std::nullopt;
    return Quantity(*unit, amount.toDouble());
}

std::optional<bool> Metadata::boolean(const QString& key) const
{
    const QJsonValue value = object_.value(key);
    // Keeps a missing key apart from a stored false; a number such as 1 is not taken for true.
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> Metadata::string(const QString& key) const
{
    const QJsonValue value = object_.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Samples -------------------------------------------------------------------------------------------------------

const Statistics* Workout::statisticsFor(QuantityType type) const
{
    const auto found = statistics.find(type);
    // The pointer leads into this workout's own map, so it must not outlive the workout or the
    // entry. Null means there are no statistics for the type.
    return found == statistics.end() ? nullptr : &found->second;
}

const WorkoutZoneGroup* Workout::zoneGroupFor(QuantityType type) const
{
    for (const auto& group : zoneGroups) {
        // If several groups are configured for the same type, the first one is returned.
        if (group.configuration.type == type)
            return &group;
    }
    return nullptr;
}

ObjectType sampleType(const Sample& sample)
{
    if (const auto* quantity = std::get_if<QuantitySample>(&sample))
        return objectType(quantity->type);
    if (std::holds_alternative<Workout>(sample))
        return ObjectType::workout;
    // Whatever is neither a quantity nor a workout is taken for a route, so a further kind of
    // sample would need its own test above.
    return ObjectType::workoutRoute;
}

const QUuid& sampleUuid(const Sample& sample)
{
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the function a dangling reference. The result lives only as long as the sample, so do not
    // keep it from a temporary.
    return std::visit([](const auto& object) -> const QUuid& { return object.uuid; }, sample);
}

const QDateTime& sampleStartDate(const Sample& sample)
{
    return std::visit([](const auto& object) -> const QDateTime& { return object.startDate; }, sample);
}

const QDateTime& sampleEndDate(const Sample& sample)
{
    // Compiles only while every kind of sample has an endDate member of this type; the same holds
    // for the start date and the UUID.
    return std::visit([](const auto& object) -> const QDateTime& { return object.endDate; }, sample);
}

// Predicates and anchors ----------------------------------------------------------------------------------------

Predicate Predicate::samples(std::optional<QDateTime> start, std::optional<QDateTime> end, int options)
{
    // A bound left empty adds no condition on that side, and options only matter for a bound that
    // is set.
    Predicate predicate;
    predicate.startDate = std::move(start);
    predicate.endDate = std::move(end);
    predicate.options = options;
    return predicate;
}

Predicate Predicate::object(const QUuid& uuid)
{
    Predicate predicate;
    predicate.uuids = QSet<QUuid>{uuid};
    return predicate;
}

Predicate Predicate::fromWorkout(const QUuid& workoutUuid)
{
    Predicate predicate;
    // Selects rows through their workout column; for a table without one, appendPredicate turns
    // this into a condition that matches nothing.
    predicate.workoutUuid = workoutUuid;
    return predicate;
}

QString QueryAnchor::toString() const
{
    return QString::number(value_);
}

std::optional<QueryAnchor> QueryAnchor::fromString(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Text such as 12x or -1 gives no anchor instead of one at 0, so the caller can tell a damaged
    // value from a real position.
    if (!ok || value < 0)
        return std::nullopt;
    return QueryAnchor(value);
}

bool DateComponents::isValid() const
{
    const int fields[] = {minute, hour, day, weekOfYear, month};
    int positive = 0;
    for (int field : fields) {
        if (field < 0)
            return false;
        if (field > 0)
            ++positive;
    }
    // Exactly one field may be set, so an interval is a multiple of a single unit: day = 7 is
    // valid, day = 1 with hour = 12 is not. All zeros fail as well, which rules out an interval of
    // no length.
    return positive == 1;
}

} // namespace vexlo::health
