/*
 * Checks how a workout's widget data is written to JSON, read back, compared, hashed and turned
 * into display text. Two metrics builders are shared between tests: one leaves the optional
 * readings unset and the other fills them in, so an absent value can be told from a present one.
 * Decoding gives an optional, so a bad document shows up as an empty result. The presentation test
 * joins the parts: it hands over attributes and state as JSON and compares the finished lines.
 */
#include "app/live-workout/widget/WorkoutWidgetAttributes.h"

#include "app/foundation/JsonCoding.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using activities::ActivityContent;

namespace {

// A fixed UTC instant keeps encoded times and equality checks independent of the machine's clock
// and time zone.
const QDateTime start(QDate(2026, 5, 2), QTime(7, 30), QTimeZone::utc());

// Leaves the optional readings, such as heart rate and distance, unset. The 725 seconds are 12
// minutes (720) and 5 seconds, which the presentation cases expect as "12:05".
MetricsModel bareMetrics()
{
    MetricsModel metrics = MetricsModel::fresh(start);
    metrics.elapsedTime = 725;
    return metrics;
}

// Fills in the readings bareMetrics() leaves out, with values that exercise rounding: 141.6 shows
// as 142 BPM and 1234.5 metres as 1.23 km. Changing a number here also changes texts expected
// further down.
MetricsModel fullMetrics()
{
    MetricsModel metrics = bareMetrics();
    metrics.heartRate = 141.6;
    metrics.activeEnergy = 96.5;
    metrics.distance = 1234.5;
    metrics.stepCount = 1234.0;
    metrics.speed = 2.8;
    metrics.speedHistory = {0, 2.5, 2.8};
    metrics.predictedSpeedHistory = {2.9};
    metrics.lastSpeedUpdateTime = start.addSecs(720);
    return metrics;
}

// Sorting makes the comparison independent of the order the keys come in, so expected lists must
// be written in alphabetical order.
QStringList keysOf(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

TEST(WorkoutWidgetAttributesTest, AttributesCodeTheirThreeKeys)
{
    const WorkoutWidgetAttributes attributes{QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")};
    const QJsonObject json = attributes.toJson();
    EXPECT_EQ(keysOf(json), (QStringList{QStringLiteral("symbol"), QStringLiteral("workoutActivityType"),
                                         QStringLiteral("workoutName")}));
    EXPECT_EQ(json.value(QStringLiteral("symbol")).toString(), QStringLiteral("figure.run"));
    EXPECT_EQ(json.value(QStringLiteral("workoutActivityType")).toInteger(), 37);
    EXPECT_EQ(WorkoutWidgetAttributes::fromJson(json), attributes);

    // Each key is required, and the activity type is an unsigned whole number.
    for (const char* key : {"symbol", "workoutActivityType", "workoutName"}) {
        // A new copy for each round means exactly one key is absent at a time, so the key printed
        // on failure is the one that was wrongly optional.
        QJsonObject missing = json;
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(WorkoutWidgetAttributes::fromJson(missing)) << key;
    }
    // -1 breaks the sign rule, 2.5 the whole-number rule, and the text "37" shows that a numeric
    // string is not converted.
    for (const QJsonValue& wrong : {QJsonValue(-1), QJsonValue(2.5), QJsonValue(QStringLiteral("37"))}) {
        QJsonObject bad = json;
        bad.insert(QStringLiteral("workoutActivityType"), wrong);
        EXPECT_FALSE(WorkoutWidgetAttributes::fromJson(bad));
    }
}

TEST(WorkoutWidgetAttributesTest, ContentStateWritesOnlyTheMetricsThatAreSet)
{
    const WorkoutWidgetAttributes::ContentState bare{bareMetrics(), false};
    const QJsonObject json = bare.toJson();
    EXPECT_EQ(keysOf(json), (QStringList{QStringLiteral("isFinished"), QStringLiteral("metrics")}));
    // An unset reading leaves out its key instead of writing a null. The two speed histories are
    // written even though bareMetrics() puts nothing in them.
    EXPECT_EQ(keysOf(json.value(QStringLiteral("metrics")).toObject()),
              (QStringList{QStringLiteral("elapsedTime"), QStringLiteral("predictedSpeedHistory"),
                           QStringLiteral("speedHistory"), QStringLiteral("startTime")}));
    EXPECT_EQ(json.value(QStringLiteral("metrics")).toObject(), bareMetrics().toJson());
    EXPECT_FALSE(json.value(QStringLiteral("isFinished")).toBool());

    const WorkoutWidgetAttributes::ContentState full{fullMetrics(), true};
    const QJsonObject metrics = full.toJson().value(QStringLiteral("metrics")).toObject();
    // The four keys of the bare form plus heart rate, energy, distance, step count, speed and last
    // speed update make 10.
    EXPECT_EQ(metrics.size(), 10);
    EXPECT_EQ(WorkoutWidgetAttributes::ContentState::fromJson(full.toJson()), full);
    // The bare round trip matters separately: readings that were unset must come back unset, not
    // as zero.
    EXPECT_EQ(WorkoutWidgetAttributes::ContentState::fromJson(bare.toJson()), bare);
}

TEST(WorkoutWidgetAttributesTest, ContentStateDecodingNeedsItsRequiredKeys)
{
    const QJsonObject json = WorkoutWidgetAttributes::ContentState{fullMetrics(), true}.toJson();
    // One alteration of a valid encoded state: change damages a copy in place, and decodes says
    // whether fromJson must still give a value.
    struct Case
    {
        const char* name;
        std::function<void(QJsonObject&)> change;
        bool decodes;
    };
    // Wraps an edit of the nested metrics object as an edit of the whole state. toObject() gives a
    // copy, so the edited metrics must be inserted again or the change would be lost.
    const auto editMetrics = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& object) {
            QJsonObject metrics = object.value(QStringLiteral("metrics")).toObject();
            edit(metrics);
            object.insert(QStringLiteral("metrics"), metrics);
        };
    };
    // A required key fails when absent, and an optional one fails when present with the wrong
    // type. An absent heartRate is the one alteration here that still decodes. The number 1 is not
    // accepted as true.
    const Case cases[] = {
        {"isFinished missing", [](QJsonObject& o) { o.remove(QStringLiteral("isFinished")); }, false},
        {"isFinished not a Boolean", [](QJsonObject& o) { o.insert(QStringLiteral("isFinished"), 1); }, false},
        {"metrics missing", [](QJsonObject& o) { o.remove(QStringLiteral("metrics")); }, false},
        {"metrics not an object", [](QJsonObject& o) { o.insert(QStringLiteral("metrics"), QJsonArray()); }, false},
        {"startTime missing", editMetrics([](QJsonObject& m) { m.remove(QStringLiteral("startTime")); }), false},
        {"speedHistory missing", editMetrics([](QJsonObject& m) { m.remove(QStringLiteral("speedHistory")); }), false},
        {"heartRate a text", editMetrics([](QJsonObject& m) { m.insert(QStringLiteral("heartRate"), "fast"); }), false},
        {"heartRate missing", editMetrics([](QJsonObject& m) { m.remove(QStringLiteral("heartRate")); }), true},
    };
    for (const auto& c : cases) {
        QJsonObject changed = json;
        c.change(changed);
        const auto decoded = WorkoutWidgetAttributes::ContentState::fromJson(changed);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.name;
        // The name is made a std::string because == on two const char pointers would compare
        // addresses. The missing reading must become an empty optional while its neighbour, the
        // distance, is kept.
        if (decoded && std::string(c.name) == "heartRate missing") {
            EXPECT_FALSE(decoded->metrics.heartRate.has_value());
            EXPECT_EQ(decoded->metrics.distance, 1234.5);
        }
    }
}

TEST(WorkoutWidgetAttributesTest, StepCountStaysADouble)
{
    const QJsonObject json = WorkoutWidgetAttributes::ContentState{fullMetrics(), false}.toJson();
    const QJsonValue steps = json.value(QStringLiteral("metrics")).toObject().value(QStringLiteral("stepCount"));
    ASSERT_TRUE(steps.isDouble());
    // Goes through real JSON text, not just the object, because a whole number such as 1234.0 can
    // lose its decimal point when written and must still be read as a step count.
    const auto decoded = WorkoutWidgetAttributes::ContentState::fromJson(*Json::objectFromText(Json::text(json)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->metrics.stepCount, 1234.0);
}

TEST(WorkoutWidgetAttributesTest, EqualityAndHashTakeEveryField)
{
    const WorkoutWidgetAttributes::ContentState running{fullMetrics(), false};
    const WorkoutWidgetAttributes::ContentState finished{fullMetrics(), true};
    // Each variant differs from running in a single place: the finished flag, one more history
    // entry, or an absent heart rate. An equality that skipped one of these fields would fail its
    // own check below.
    WorkoutWidgetAttributes::ContentState faster = running;
    faster.metrics.speedHistory.append(3.1);
    WorkoutWidgetAttributes::ContentState noHeart = running;
    noHeart.metrics.heartRate.reset();

    EXPECT_EQ(running, (WorkoutWidgetAttributes::ContentState{fullMetrics(), false}));
    EXPECT_EQ(qHash(running), qHash(WorkoutWidgetAttributes::ContentState{fullMetrics(), false}));
    EXPECT_NE(running, finished);
    EXPECT_NE(running, faster);
    EXPECT_NE(running, noHeart);
    // Five entries with running given twice leave 4. This needs hash and equality to agree, since
    // equal values with different hashes could both stay in the set.
    const QSet<WorkoutWidgetAttributes::ContentState> states{running, finished, faster, noHeart, running};
    EXPECT_EQ(states.size(), 4);

    const WorkoutWidgetAttributes run{QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")};
    const WorkoutWidgetAttributes walk{QStringLiteral("figure.walk"), 52, QStringLiteral("Outdoor Walk")};
    EXPECT_NE(run, walk);
    EXPECT_EQ((QSet<WorkoutWidgetAttributes>{run, walk, run}).size(), 2);
}

TEST(WorkoutWidgetAttributesTest, PresentationShowsTheWorkoutInWords)
{
    const QJsonObject attributes =
        WorkoutWidgetAttributes{QStringLiteral("figure.run"), 37, QStringLiteral("Outdoor Run")}.toJson();
    // 3723.9 seconds are 1 hour (3600), 2 minutes (120) and 3.9 seconds; the fraction is dropped,
    // giving "1:02:03".
    MetricsModel long_ = fullMetrics();
    long_.elapsedTime = 3723.9;
    struct Case
    {
        const char* name;
        WorkoutWidgetAttributes::ContentState state;
        UnitSystem units;
        QStringList lines;
    };
    // Distance and heart rate each add a line when set, and a finished workout adds a last one. In
    // miles, 1234.5 m is about 0.767, shown as 0.77.
    const Case cases[] = {
        {"bare", {bareMetrics(), false}, UnitSystem::metric, {QStringLiteral("12:05")}},
        {"running",
         {fullMetrics(), false},
         UnitSystem::metric,
         {QStringLiteral("12:05"), QStringLiteral("1.23 km"), QStringLiteral("142 BPM")}},
        {"in miles",
         {fullMetrics(), false},
         UnitSystem::imperial,
         {QStringLiteral("12:05"), QStringLiteral("0.77 miles"), QStringLiteral("142 BPM")}},
        {"past an hour",
         {long_, false},
         UnitSystem::metric,
         {QStringLiteral("1:02:03"), QStringLiteral("1.23 km"), QStringLiteral("142 BPM")}},
        {"finished", {bareMetrics(), true}, UnitSystem::metric, {QStringLiteral("12:05"), QStringLiteral("Finished")}},
    };
    for (const auto& c : cases) {
        const auto shown =
            WorkoutWidgetAttributes::presentation(attributes, ActivityContent{c.state.toJson(), {}, 0}, c.units);
        EXPECT_EQ(shown.symbol, QStringLiteral("figure.run")) << c.name;
        EXPECT_EQ(shown.title, QStringLiteral("Outdoor Run")) << c.name;
        EXPECT_EQ(shown.lines, c.lines) << c.name;
    }

    // Content that cannot be read shows the name alone.
    const auto unreadable = WorkoutWidgetAttributes::presentation(
        attributes, ActivityContent{QJsonObject{{QStringLiteral("isFinished"), true}}, {}, 0}, UnitSystem::metric);
    // The state has isFinished but no metrics, so it does not decode. The title comes from the
    // attributes, which are read separately, and survives.
    EXPECT_EQ(unreadable.title, QStringLiteral("Outdoor Run"));
    EXPECT_TRUE(unreadable.lines.isEmpty());
}

TEST(WorkoutWidgetAttributesTest, ElapsedTextRoundsDownToWholeSeconds)
{
    // Fractions are cut, so 59.99 stays at 59. The hour field appears from 3600 on without a
    // leading zero, while negative and not-a-number input fall back to "00:00".
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},      {59.99, "00:59"},    {60, "01:00"}, {3599, "59:59"},
        {3600, "1:00:00"}, {36000, "10:00:00"}, {-5, "00:00"}, {std::nan(""), "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(liveActivityElapsedText(seconds), QLatin1String(text)) << seconds;
}
