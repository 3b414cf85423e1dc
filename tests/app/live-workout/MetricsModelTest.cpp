/*
 * Checks the metrics record as JSON, as a value to compare and hash, and as distance text. The
 * thread through the tests is that an absent number is not a zero: it is left out of the JSON,
 * decodes to an empty optional, and makes two records unequal.
 */
#include "app/live-workout/metrics/MetricsModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo {
namespace {

// Seconds counted from 2001-01-01 00:00 UTC. Multiplying before the cast to whole milliseconds
// keeps fractions: 12.5 becomes 978307212500 ms.
QDateTime at(double referenceSeconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64((978307200 + referenceSeconds) * 1000), Qt::UTC);
}

std::optional<MetricsModel> decode(const char* json)
{
    // Text that does not parse gives an empty object, which then fails for want of the required
    // keys.
    return MetricsModel::fromJson(QJsonDocument::fromJson(json).object());
}

TEST(MetricsModel, AFreshRecordWritesOnlyItsRequiredKeys)
{
    const QJsonObject json = MetricsModel::fresh(at(100)).toJson();
    EXPECT_EQ(json.keys(), (QStringList{"elapsedTime", "predictedSpeedHistory", "speedHistory", "startTime"}));
    EXPECT_EQ(json.value("startTime").toDouble(), 100);
    // A fresh speed history starts with one zero, while the predicted history starts empty.
    EXPECT_EQ(json.value("speedHistory").toArray(), QJsonArray{0});
    EXPECT_TRUE(json.value("predictedSpeedHistory").toArray().isEmpty());
}

TEST(MetricsModel, EveryFieldRoundTrips)
{
    // Fractional values such as 12.5 and 61.25 are exact in binary, so the round trip can be
    // compared for equality.
    MetricsModel metrics = MetricsModel::fresh(at(12.5));
    metrics.elapsedTime = 61.25;
    metrics.heartRate = 142;
    metrics.activeEnergy = 88.5;
    metrics.distance = 1500;
    metrics.stepCount = 1234.0;
    metrics.speed = 2.5;
    metrics.speedHistory = {1, 2.5};
    metrics.predictedSpeedHistory = {3};
    metrics.lastSpeedUpdateTime = at(70);
    const QJsonObject json = metrics.toJson();
    EXPECT_EQ(json.value("stepCount").toDouble(), 1234.0);
    EXPECT_EQ(MetricsModel::fromJson(json), metrics);
}

TEST(MetricsModel, DecodingNeedsTheRequiredKeysAndRightTypes)
{
    struct Case
    {
        const char* json;
        bool decodes;
    };
    // A null optional and an unknown key are accepted. A missing required key or a value of the
    // wrong type, even in an optional field or inside an array, rejects the whole record.
    const Case cases[] = {
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[]})", true},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[],"heartRate":null})", true},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[],"other":"x"})", true},
        {R"({"startTime":1,"elapsedTime":2,"predictedSpeedHistory":[]})", false},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0]})", false},
        {R"({"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[]})", false},
        {R"({"startTime":1,"speedHistory":[0],"predictedSpeedHistory":[]})", false},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[],"heartRate":"90"})", false},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":["0"],"predictedSpeedHistory":[]})", false},
        {R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[],"lastSpeedUpdateTime":true})",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.json).has_value(), c.decodes) << c.json;
    const auto withoutHeartRate =
        decode(R"({"startTime":1,"elapsedTime":2,"speedHistory":[0],"predictedSpeedHistory":[]})");
    // Stops the test here on a failed decode, since the next line dereferences the optional.
    ASSERT_TRUE(withoutHeartRate);
    EXPECT_FALSE(withoutHeartRate->heartRate);
}

TEST(MetricsModel, AbsentAndPresentDifferInEqualityAndHash)
{
    const MetricsModel a = MetricsModel::fresh(at(5));
    MetricsModel b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // A time of zero seconds is still a present value, so it must differ from no time at all; the
    // same goes for the heart rate of 0 below.
    b.lastSpeedUpdateTime = at(0);
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    MetricsModel zero = a;
    zero.heartRate = 0;
    EXPECT_NE(a, zero);
    EXPECT_NE(qHash(a), qHash(zero));
}

TEST(MetricsModel, FormattedDistanceInEitherUnitSystem)
{
    MetricsModel metrics;
    EXPECT_EQ(metrics.formattedDistance(UnitSystem::metric), (MetricsModel::DistanceText{"0.00", "km"}));
    metrics.distance = 1609.344;
    EXPECT_EQ(metrics.formattedDistance(UnitSystem::imperial), (MetricsModel::DistanceText{"1.00", "miles"}));
    // 42195 m is 42.195 km, shown with two decimals as 42.20.
    metrics.distance = 42195;
    EXPECT_EQ(metrics.formattedDistance(UnitSystem::metric), (MetricsModel::DistanceText{"42.20", "km"}));
}

} // namespace
} // namespace vexlo
