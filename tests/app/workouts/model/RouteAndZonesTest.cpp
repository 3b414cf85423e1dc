// Route smoothing over the health store's route points, and the system zones of a recorded workout.
#include "app/presentation/RouteSmoothing.h"
#include "app/workouts/model/SystemHeartRateZones.h"
#include "platform/ui/SystemVersion.h"

#include "tests/app/workouts/HealthStoreFixture.h"
#include "tests/app/workouts/WorkoutTestSupport.h"

using namespace vexlo;
using namespace vexlo::test;

namespace {

// The vertical accuracy is half the horizontal one, so a test can tell the two fields apart after
// smoothing.
health::Location point(double lat, double lon, double alt, int second, double accuracy)
{
    health::Location l;
    l.latitude = lat;
    l.longitude = lon;
    l.altitude = alt;
    l.horizontalAccuracy = accuracy;
    l.verticalAccuracy = accuracy / 2;
    l.timestamp = utc(2024, 5, 1, 7, 0, second);
    return l;
}

} // namespace

TEST(RouteSmoothing, CutsCornersAndKeepsTimeOrder)
{
    // A route without an inner point has no corner to cut and comes back unchanged.
    EXPECT_TRUE(smoothedRoute(std::vector<health::Location>{}).empty());
    const std::vector<health::Location> two{point(0, 0, 0, 0, 5), point(1, 1, 10, 5, 6)};
    EXPECT_EQ(smoothedRoute(two), two);

    const std::vector<health::Location> three{point(0, 0, 0, 0, 5), point(4, 8, 100, 5, 6), point(8, 0, 0, 10, 7)};
    // The two end points are kept, and each segment gives one point at a quarter and one at three
    // quarters of its length, so three points become 1 + 2 * 2 + 1 = 6. From (0, 0) to (4, 8) the
    // quarter point is (1, 2), with altitude 25.
    const auto smoothed = smoothedRoute(three);
    ASSERT_EQ(smoothed.size(), 6u);
    EXPECT_EQ(smoothed.front(), three.front());
    EXPECT_EQ(smoothed.back(), three.back());
    EXPECT_DOUBLE_EQ(smoothed[1].latitude, 1);
    EXPECT_DOUBLE_EQ(smoothed[1].longitude, 2);
    EXPECT_DOUBLE_EQ(smoothed[1].altitude, 25);
    // Time and accuracy are copied from the nearer end of the segment, not interpolated. The
    // quarter point takes second 0 and the three-quarter point takes second 5, so neighbours may
    // share a timestamp and the order check below must allow equality.
    EXPECT_EQ(smoothed[1].timestamp, three[0].timestamp);
    EXPECT_EQ(smoothed[1].horizontalAccuracy, 5);
    EXPECT_DOUBLE_EQ(smoothed[2].latitude, 3);
    EXPECT_EQ(smoothed[2].timestamp, three[1].timestamp);
    EXPECT_EQ(smoothed[2].verticalAccuracy, 3);
    for (size_t i = 1; i < smoothed.size(); ++i)
        EXPECT_LE(smoothed[i - 1].timestamp, smoothed[i].timestamp);
    // Identical points are not merged: 99 segments give 198 points, plus the two ends.
    EXPECT_EQ(smoothedRoute(std::vector<health::Location>(100, point(1, 1, 1, 0, 1))).size(), 200u);
}

namespace {

class SystemZonesTest : public ::testing::Test, protected HealthStoreFixture
{
protected:
    // The major version is static state that outlives the fixture. Resetting it here also covers a
    // test that an ASSERT ends early.
    void TearDown() override { SystemVersion::setMajorVersion(0); }

    std::optional<HeartRateZones> load(const QUuid& id)
    {
        // The outer optional tells whether the callback has run, the inner one whether it
        // delivered zones. Without both levels, an answer of "no zones" would look like no answer
        // at all.
        std::optional<std::optional<HeartRateZones>> result;
        loadSystemHeartRateZones(*store, id, [&](std::optional<HeartRateZones> z) { result = z; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }

    // `top` is the boundary between zones 2 and 3, so `zones[1].upperBpm` shows which
    // configuration was used.
    static health::WorkoutZoneConfiguration configuration(double top)
    {
        health::WorkoutZoneConfiguration c;
        const auto bpm = [](double v) { return health::Quantity(health::Unit::countPerMinute(), v); };
        c.zones = {{1, std::nullopt, bpm(120)}, {2, bpm(120), bpm(top)}, {3, bpm(top), std::nullopt}};
        return c;
    }

    // `n` serves as both the identifier and the day in May, so it must be a valid day and differ
    // between the workouts of one test.
    QUuid addWorkout(int n, std::optional<health::WorkoutZoneGroup> group)
    {
        health::Workout w = workout(uuidNumber(n), health::WorkoutActivityType::running, utc(2024, 5, n, 7), 30, 5000);
        if (group)
            w.zoneGroups.push_back(*group);
        health::HealthDatabase::WriteBatch batch;
        batch.workouts.push_back(w);
        write(batch);
        return w.uuid;
    }
};

} // namespace

TEST_F(SystemZonesTest, RecordedTimesThenBoundsThenThePreferredConfiguration)
{
    const QUuid timed = addWorkout(1, health::WorkoutZoneGroup{configuration(150), {{1, 0}, {2, 600}, {3, 60}}});
    // When all recorded times are zero, the group still supplies its bounds, but its durations are
    // left empty instead of being reported as 0.
    const QUuid untimed = addWorkout(2, health::WorkoutZoneGroup{configuration(150), {{1, 0}, {2, 0}}});
    const QUuid plain = addWorkout(3, std::nullopt);

    auto zones = load(timed);
    ASSERT_TRUE(zones);
    EXPECT_EQ(zones->zones[1].recordedDuration, 600.0);
    zones = load(untimed);
    ASSERT_TRUE(zones);
    EXPECT_FALSE(zones->zones[1].recordedDuration);
    EXPECT_EQ(zones->zones[1].upperBpm, 150.0);

    EXPECT_FALSE(load(plain)); // no zone group and no preferred configuration
    // This is set only after the first load of `plain`, so that load proves the empty result and
    // the next one the fallback, recognisable by 160 instead of 150.
    database->setPreferredZoneConfiguration(configuration(160));
    zones = load(plain);
    ASSERT_TRUE(zones);
    EXPECT_EQ(zones->zones[1].upperBpm, 160.0);
    EXPECT_TRUE(load(uuidNumber(99))); // no such workout: the preferred configuration too

    // With major version 26 the loader yields nothing, even for the workout whose times were
    // loaded above.
    SystemVersion::setMajorVersion(26);
    EXPECT_FALSE(load(timed));
}
