/*
 * Exercises the health value types and how they turn into text, JSON and stored samples. The plain
 * tests need no store: they call converters and parsers directly and check refusals as closely as
 * successes, a refusal being an empty result, NaN or an entry in an error list. The Coding tests
 * go through the store fixture instead, writing a batch to the device and then reading it back or
 * counting it, so that encoding, checking and decoding are tested together.
 */
#include "platform/health/HealthCoding.h"
#include "platform/health/SimulatedDevice.h"
#include "tests/platform/health/HealthTestSupport.h"

#include <cmath>

using namespace vexlo::health;
using namespace vexlo::health::testing;

TEST(Units, ConvertWithinADimensionOnly)
{
    struct Case
    {
        Quantity quantity;
        Unit unit;
        double expected;
    };
    // Temperatures need an offset as well as a factor: (212 - 32) * 5 / 9 gives 100, and -40 is
    // the point where both scales agree, so an offset left out or applied in the wrong order shows
    // here.
    const Case cases[] = {
        {Quantity(Unit::kilometer(), 5.2), Unit::meter(), 5200},
        {Quantity(Unit::meter(), 1609.344), Unit::mile(), 1},
        {Quantity(Unit::kilojoule(), 4.184), Unit::kilocalorie(), 1},
        {Quantity(Unit::degreeFahrenheit(), 212), Unit::degreeCelsius(), 100},
        {Quantity(Unit::degreeCelsius(), -40), Unit::degreeFahrenheit(), -40},
        {Quantity(Unit::kilometerPerHour(), 36), Unit::meterPerSecond(), 10},
        {Quantity(Unit::countPerMinute(), 72), Unit::countPerMinute(), 72},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.quantity.doubleValue(c.unit), c.expected, 1e-9) << c.unit.unitString().toStdString();

    EXPECT_FALSE(Quantity(Unit::count(), 3).isCompatible(Unit::meter()));
    // NaN is unequal even to itself, so an equality check could not catch it. Callers that must
    // not carry a NaN onwards ask isCompatible() first.
    EXPECT_TRUE(std::isnan(Quantity(Unit::count(), 3).doubleValue(Unit::meter())));
}

TEST(Units, ParseTheirOwnTextsAndNothingElse)
{
    // The list is written out by hand, so a new unit is covered only once it is added here.
    for (const auto& unit :
         {Unit::count(), Unit::meter(), Unit::kilometer(), Unit::mile(), Unit::kilocalorie(), Unit::kilojoule(),
          Unit::countPerMinute(), Unit::meterPerSecond(), Unit::kilometerPerHour(), Unit::percent(),
          Unit::degreeCelsius(), Unit::degreeFahrenheit(), Unit::effortScore()}) {
        const auto parsed = Unit::fromString(unit.unitString());
        ASSERT_TRUE(parsed) << unit.unitString().toStdString();
        EXPECT_EQ(*parsed, unit);
    }
    EXPECT_FALSE(Unit::fromString(u"furlong"));
    EXPECT_FALSE(Unit::fromString(u""));
}

TEST(Metadata, ReadsOnlyWellFormedValues)
{
    Metadata metadata;
    metadata.setQuantity(QLatin1String(MetadataKey::elevationAscended), Quantity(Unit::meter(), 42.5));
    metadata.setBoolean(QLatin1String(MetadataKey::indoorWorkout), true);
    QJsonObject object = metadata.object();
    // These two entries go straight into the JSON because the setter takes a typed Quantity and
    // could not produce them. The first has text for a number and no unit, the second a proper
    // number with an unknown unit.
    object.insert(QStringLiteral("broken"), QJsonObject{{QStringLiteral("quantity"), QStringLiteral("x")}});
    object.insert(QStringLiteral("odd unit"),
                  QJsonObject{{QStringLiteral("quantity"), 3}, {QStringLiteral("unit"), QStringLiteral("parsec")}});
    const Metadata read(object);

    const auto elevation = read.quantity(QLatin1String(MetadataKey::elevationAscended));
    ASSERT_TRUE(elevation);
    EXPECT_DOUBLE_EQ(elevation->doubleValue(Unit::meter()), 42.5);
    EXPECT_EQ(read.boolean(QLatin1String(MetadataKey::indoorWorkout)), true);
    EXPECT_FALSE(read.quantity(QLatin1String(MetadataKey::indoorWorkout))); // a boolean is no quantity
    EXPECT_FALSE(read.boolean(QLatin1String(MetadataKey::elevationAscended)));
    EXPECT_FALSE(read.quantity(QStringLiteral("broken")));
    EXPECT_FALSE(read.quantity(QStringLiteral("odd unit")));
    EXPECT_FALSE(read.quantity(QStringLiteral("absent")));
}

TEST(Types, NamesRoundTripAndKindsAreRight)
{
    // A name leads back to one type, so two types sharing a name would fail here for one of them.
    for (ObjectType type : allObjectTypes())
        EXPECT_EQ(objectTypeFromName(typeName(type)), type);
    EXPECT_FALSE(objectTypeFromName(u"steps"));
    // The style decides which statistics make sense: the workout test below gives distance a sum,
    // but heart rate an average and a maximum.
    EXPECT_EQ(aggregationStyle(QuantityType::stepCount), AggregationStyle::cumulative);
    EXPECT_EQ(aggregationStyle(QuantityType::heartRate), AggregationStyle::discrete);
    EXPECT_TRUE(isSampleType(ObjectType::workoutRoute));
    EXPECT_FALSE(isSampleType(ObjectType::activityMoveMode));
    EXPECT_EQ(quantityType(ObjectType::flightsClimbed), QuantityType::flightsClimbed);
    EXPECT_FALSE(quantityType(ObjectType::workout));
}

TEST(QueryAnchor, SurvivesItsTextForm)
{
    EXPECT_EQ(QueryAnchor::fromString(QueryAnchor(987654321).toString()), QueryAnchor(987654321));
    EXPECT_FALSE(QueryAnchor::fromString(u"-3"));
    EXPECT_FALSE(QueryAnchor::fromString(u"twelve"));
}

TEST(SimulatedDeviceOptions, TakesItsOptionsAndLeavesTheRest)
{
    struct Case
    {
        // The whole command line, program name first; rest is what must remain of it after the
        // options are taken out.
        QStringList arguments;
        bool enabled;
        int days;
        bool deny;
        int errors;
        QStringList rest;
    };
    const QString app = QStringLiteral("vexlo");
    // A value may follow its option as the next argument or after an equals sign. A refused value
    // is still removed from the list, adds one error and leaves the default of 730 days. 3650 is
    // accepted while 0 and 4000 are not.
    const Case cases[] = {
        {{app}, true, 730, false, 0, {app}},
        {{app, "--health-history-days", "30", "--self-test"}, true, 30, false, 0, {app, "--self-test"}},
        {{app, "--health-history-days=3650"}, true, 3650, false, 0, {app}},
        {{app, "--no-simulated-device", "--deny-health-access"}, false, 730, true, 0, {app}},
        {{app, "--health-history-days", "0"}, true, 730, false, 1, {app}},
        {{app, "--health-history-days", "many"}, true, 730, false, 1, {app}},
        {{app, "--health-history-days"}, true, 730, false, 1, {app}},
        {{app, "--health-history-days=4000", "--other"}, true, 730, false, 1, {app, "--other"}},
    };
    for (const auto& c : cases) {
        // take() edits the list it is given, so it works on a copy and the label can still show
        // the full command line.
        QStringList arguments = c.arguments;
        const auto options = SimulatedDeviceOptions::take(arguments);
        const std::string label = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(options.enabled, c.enabled) << label;
        EXPECT_EQ(options.historyDays, c.days) << label;
        EXPECT_EQ(options.denyHealthAccess, c.deny) << label;
        EXPECT_EQ(options.errors.size(), c.errors) << label;
        EXPECT_EQ(arguments, c.rest) << label;
    }
}

class Coding : public StoreFixture
{
};

TEST_F(Coding, WorkoutsRoundTripThroughTheStore)
{
    // The numbers agree with each other: 45 minutes from start to end, less the pause from 7:20 to
    // 7:25, leave the 2400 seconds of duration, which the zone durations 600 + 1800 also add up
    // to.
    Workout original = workout(WorkoutActivityType::running, utc(2025, 6, 1, 7), utc(2025, 6, 1, 7, 45));
    original.duration = 2400;
    original.device = Device{QStringLiteral("Apple Watch"), QStringLiteral("Apple Inc."), QStringLiteral("Watch"),
                             QStringLiteral("Watch7,1"), QStringLiteral("11.2")};
    original.sourceRevision.productType = QStringLiteral("Watch7,1");
    Statistics distance;
    distance.type = QuantityType::distanceWalkingRunning;
    distance.startDate = original.startDate;
    distance.endDate = original.endDate;
    distance.sumQuantity = Quantity(Unit::meter(), 7421.5);
    original.statistics[distance.type] = distance;
    Statistics heart;
    heart.type = QuantityType::heartRate;
    heart.startDate = original.startDate;
    heart.endDate = original.endDate;
    heart.averageQuantity = Quantity(Unit::countPerMinute(), 151);
    heart.maximumQuantity = Quantity(Unit::countPerMinute(), 176);
    original.statistics[heart.type] = heart;
    original.metadata.setQuantity(QLatin1String(MetadataKey::weatherTemperature), Quantity(Unit::degreeCelsius(), 18));
    original.events.push_back({WorkoutEventType::pause, utc(2025, 6, 1, 7, 20), utc(2025, 6, 1, 7, 20), {}});
    original.events.push_back({WorkoutEventType::resume, utc(2025, 6, 1, 7, 25), utc(2025, 6, 1, 7, 25), {}});
    WorkoutZoneGroup group;
    // An empty bound means the zone is open on that side. The numbers 0 and 1 are what the
    // durations below refer to.
    group.configuration.zones = {{0, std::nullopt, Quantity(Unit::countPerMinute(), 114)},
                                 {1, Quantity(Unit::countPerMinute(), 114), std::nullopt}};
    group.durations = {{0, 600}, {1, 1800}};
    original.zoneGroups.push_back(group);

    QString error;
    ASSERT_TRUE(device().write({Sample(original)}, &error)) << error.toStdString();
    const auto [found, failure] = samples(ObjectType::workout, Predicate::object(original.uuid));
    ASSERT_FALSE(failure);
    ASSERT_TRUE(found);
    const auto workouts = samplesOfKind<Workout>(*found);
    ASSERT_TRUE(workouts);
    ASSERT_EQ(workouts->size(), 1u);
    EXPECT_EQ(workouts->front(), original);
    // The group above never names a quantity type, yet a lookup by heart rate has to find it.
    ASSERT_TRUE(workouts->front().zoneGroupFor(QuantityType::heartRate));
    EXPECT_FALSE(workouts->front().statisticsFor(QuantityType::distanceCycling));
}

TEST_F(Coding, RefusesSamplesThatDoNotFitTheirType)
{
    // Each of the three has a single fault, so a refusal can only come from that one: a unit of
    // another dimension, an end before the start, or a null identifier.
    auto wrongUnit = steps(10, utc(2025, 1, 1, 10), utc(2025, 1, 1, 10, 5));
    wrongUnit.quantity = Quantity(Unit::meter(), 10);
    auto backwards = steps(10, utc(2025, 1, 1, 10, 5), utc(2025, 1, 1, 10));
    auto nameless = steps(10, utc(2025, 1, 1, 10), utc(2025, 1, 1, 10, 5));
    nameless.uuid = QUuid();
    for (const auto& sample : {wrongUnit, backwards, nameless}) {
        QString error;
        // One good sample beside the bad one: the batch is all or nothing.
        EXPECT_FALSE(
            device().write({Sample(steps(5, utc(2025, 1, 2), utc(2025, 1, 2, 0, 5))), Sample(sample)}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Counted after all three batches, so a good sample left behind by any of them would show.
    EXPECT_EQ(device().count(ObjectType::stepCount), 0);
}
