// The replay's numbers: its length, the position on the route, bearings, the smoothed route headings, the camera
// and the altitude series.
#include "app/activity/replay/RouteReplayMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::activity {
namespace {

using maps::Coordinate;

/// Metres per degree of latitude on the sphere the location records measure with.
constexpr double metersPerDegree = 6371008.8 * M_PI / 180.0;

// Only the three arguments are set; every other field of the location, its timestamp among them,
// keeps the type's default. Altitude defaults to 0 because the heading tests look at latitude and
// longitude alone.
health::Location at(double latitude, double longitude, double altitude = 0)
{
    health::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    location.altitude = altitude;
    return location;
}

/// `count` points going north from (47, 8), `step` metres apart.
std::vector<health::Location> northbound(int count, double step)
{
    std::vector<health::Location> locations;
    // Each point is computed from the start instead of from the point before it, so rounding does
    // not add up along the route. A step of 10 m is 10 / 111195, about 0.00009 degrees of
    // latitude.
    for (int i = 0; i < count; ++i)
        locations.push_back(at(47 + i * step / metersPerDegree, 8));
    return locations;
}

TEST(RouteReplayMath, ReplayLengthFollowsTheDistanceUnlessChosen)
{
    struct Case
    {
        double meters;
        std::optional<double> chosen;
        double seconds;
    };
    // The rows sit on both sides of each limit: 4999 still gives 30 s and 5000 gives 45 s, 9999.9
    // gives 45 s and 10000 gives 60 s, so a limit belongs to the longer replay. In the last two
    // rows a chosen length wins, whether it is longer (90 over 30) or shorter (15 over 60) than
    // the default.
    const Case cases[] = {
        {0, std::nullopt, 30},    {3000, std::nullopt, 30},   {4999, std::nullopt, 30},  {5000, std::nullopt, 45},
        {7000, std::nullopt, 45}, {9999.9, std::nullopt, 45}, {10000, std::nullopt, 60}, {42195, std::nullopt, 60},
        {3000, 90.0, 90},         {10000, 15.0, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playbackDuration(c.chosen, c.meters), c.seconds) << c.meters;
        EXPECT_EQ(defaultPlaybackDuration(c.meters), playbackDuration(std::nullopt, c.meters)) << c.meters;
    }
}

TEST(RouteReplayMath, PositionOnTheRouteTruncatesTowardTheStart)
{
    struct Case
    {
        double progress;
        qsizetype count;
        int index;
    };
    // The rows fit progress times (count - 1), cut to a whole number: 0.55 of 11 points is 5.5 and
    // gives 5, 0.999 is 9.99 and gives 9. Progress above 1 stays on the last point, and an empty
    // route gives 0, not -1, so an index of 0 alone does not prove that there is a point.
    const Case cases[] = {
        {0, 0, 0},    {0.7, 0, 0},   {1, 1, 0},      {0, 11, 0},  {0.09, 11, 0},
        {0.1, 11, 1}, {0.55, 11, 5}, {0.999, 11, 9}, {1, 11, 10}, {1.5, 11, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playbackIndex(c.progress, c.count), c.index) << c.progress << " of " << c.count;

    // An index n covers n + 1 points. The two functions differ past the end: the traversed part is
    // cut to the whole route, while the single coordinate becomes absent. Below 0 both have
    // nothing to give.
    const QList<Coordinate> route{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(traversedCoordinates(route, 0), (QList<Coordinate>{{1, 1}}));
    EXPECT_EQ(traversedCoordinates(route, 1), (QList<Coordinate>{{1, 1}, {2, 2}}));
    EXPECT_EQ(traversedCoordinates(route, 2), route);
    EXPECT_EQ(traversedCoordinates(route, 7), route);
    EXPECT_TRUE(traversedCoordinates(route, -1).isEmpty());
    EXPECT_TRUE(traversedCoordinates({}, 0).isEmpty());
    EXPECT_EQ(playbackCoordinate(route, 1), (Coordinate{2, 2}));
    EXPECT_FALSE(playbackCoordinate(route, 3).has_value());
    EXPECT_FALSE(playbackCoordinate(route, -1).has_value());
    EXPECT_FALSE(playbackCoordinate({}, 0).has_value());
}

TEST(RouteReplayMath, BearingIsTheInitialGreatCircleDirection)
{
    struct Case
    {
        Coordinate from;
        Coordinate to;
        double degrees;
    };
    // Due west is the row that needs wrapping: an arctangent yields -90 there, and the expected
    // value is 270.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0},           {{0, 0}, {0, 1}, 90},      {{0, 0}, {-1, 0}, 180},
        {{0, 0}, {0, -1}, 270},        {{0, 0}, {1, 1}, 44.9956}, // slightly north of north-east on the sphere
        {{50, 0}, {50, 10}, 86.1658},                             // east along a parallel starts north of east
        {{0, 179.5}, {0, -179.5}, 90}, // the trigonometry goes the short way over the 180th meridian
    };
    for (const Case& c : cases) {
        const double b = bearing(c.from, c.to);
        // The tolerance matches the expected values, which are written with at most four decimals.
        EXPECT_NEAR(b, c.degrees, 1e-3) << c.from.latitude << "," << c.from.longitude;
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 360);
    }
}

TEST(RouteReplayMath, HeadingsOfShortRoutes)
{
    // One heading per point is the rule, so no points give no headings. A lone point has no
    // direction to look in and gets 0.
    EXPECT_TRUE(computeRouteHeadings({}).empty());
    EXPECT_EQ(computeRouteHeadings({at(47, 8)}), std::vector<double>{0});

    // All points within 50 m of each other: every point looks back to the first and ahead to the last.
    const std::vector<health::Location> close{at(47, 8), at(47.0001, 8.0001), at(47.0002, 8.0001), at(47.0001, 8.0003)};
    // The last point lies about 11 m north and 23 m east of the first, a bearing of roughly 64°.
    // The single steps point to about 34°, 0° and 126°, so neither a step's own direction nor a
    // default of 0 could pass for it.
    const double startToEnd = bearing({47, 8}, {47.0001, 8.0003});
    for (double heading : computeRouteHeadings(close))
        EXPECT_NEAR(heading, startToEnd, 1e-9);
}

TEST(RouteReplayMath, HeadingsFollowTheRouteAndSmoothATurn)
{
    // 40 points 10 m apart north, then 40 points 10 m apart east.
    std::vector<health::Location> route = northbound(40, 10);
    // This has to be a copy: the push_back calls below can move the vector's storage, and a
    // reference to its last element would then dangle.
    const health::Location corner = route.back();
    // A degree of longitude shrinks with the cosine of the latitude, here to about 75.8 km.
    // Without this factor the eastward points would lie closer than 10 m and the 50 m look would
    // span more of them.
    const double metersPerLongitude = metersPerDegree * std::cos(corner.latitude * M_PI / 180);
    for (int i = 1; i <= 40; ++i)
        route.push_back(at(corner.latitude, corner.longitude + i * 10 / metersPerLongitude));

    const std::vector<double> headings = computeRouteHeadings(route);
    ASSERT_EQ(headings.size(), route.size());
    // Headings of 359.99 and 0.01 are equally close to north, but far apart as numbers. Taking the
    // smaller of h and 360 - h gives 0.01 for both.
    const auto northness = [](double h) { return std::min(h, 360 - h); };
    EXPECT_LT(northness(headings[0]), 0.01);
    // The corner has index 39. Looking 50 m covers 5 points and half of the 11-point mean another
    // 5, so the turn reaches about 10 points to each side; indices 20 and 60 are well clear of it.
    EXPECT_LT(northness(headings[20]), 0.01);
    EXPECT_NEAR(headings[60], 90, 0.1);
    EXPECT_NEAR(headings[79], 90, 0.1);
    // At the corner the 50 m look and the 11-point mean give a direction between the two legs.
    EXPECT_GT(headings[39], 20);
    EXPECT_LT(headings[39], 70);
    // Going round the corner the heading turns one way, never back.
    for (std::size_t i = 30; i < 50; ++i)
        EXPECT_GE(headings[i + 1] + 1e-9, headings[i]) << i;
}

TEST(RouteReplayMath, HeadingsAverageOnTheCircle)
{
    // 30 steps of 10 m towards 350°, then 30 towards 10°: around the bend the raw headings mix 350 and 10, whose
    // plain mean (180) would point south.
    std::vector<health::Location> bend{at(47, 8)};
    for (int i = 0; i < 60; ++i) {
        const double course = (i < 30 ? 350 : 10) * M_PI / 180;
        const health::Location last = bend.back();
        bend.push_back(at(last.latitude + 10 * std::cos(course) / metersPerDegree,
                          last.longitude + 10 * std::sin(course) / (metersPerDegree * std::cos(47 * M_PI / 180))));
    }
    const std::vector<double> headings = computeRouteHeadings(bend);
    ASSERT_EQ(headings.size(), bend.size());
    // Each heading must stay in the 20° wedge around north. A plain mean of mixed values such as
    // 350 and 10 would land far outside it.
    for (double heading : headings)
        EXPECT_TRUE(heading <= 10.01 || heading >= 349.99) << heading;
    EXPECT_NEAR(headings[10], 350, 0.05);
    EXPECT_NEAR(headings[50], 10, 0.05);
    // Index 30 is the bend itself, with equally many points on both legs, so the mean is close to
    // north and may fall on either side of 0.
    EXPECT_TRUE(headings[30] < 2 || headings[30] > 358) << headings[30];
}

TEST(RouteReplayMath, TargetHeadingAndItsSmoothing)
{
    const std::vector<double> headings{10, 20, 30};
    // When the camera does not follow the route the target is north, whatever the headings say.
    // When it does, an index without a heading returns the current heading passed last, so the
    // camera holds its direction.
    EXPECT_EQ(targetHeading(false, headings, 1, 123), 0);
    EXPECT_EQ(targetHeading(true, headings, 1, 123), 20);
    EXPECT_EQ(targetHeading(true, headings, 3, 123), 123);
    EXPECT_EQ(targetHeading(true, {}, 0, 77), 77);

    struct Case
    {
        double from;
        double to;
        double next;
    };
    // The step is 8 % of the shorter turn, wrapped to the circle: from 10 to 350 the turn is -20°,
    // so 10 - 1.6 = 8.4. An exact half turn goes clockwise: 0 towards 180 gives 14.4.
    const Case cases[] = {
        {350, 10, 351.6}, // through north: 8 % of 20°
        {10, 350, 8.4},   {0, 180, 14.4}, {90, 90, 90}, {359.5, 0.5, 359.58},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(smoothedHeadingStep(c.from, c.to), c.next, 1e-9) << c.from << " to " << c.to;
}

TEST(RouteReplayMath, CameraOverThePositionTheStartOrTheFallback)
{
    const QList<Coordinate> route{{47, 8}, {47.01, 8.01}};
    struct Case
    {
        std::optional<Coordinate> position;
        QList<Coordinate> route;
        Coordinate center;
    };
    // The first row uses the route's last point as the position, so a camera that wrongly took the
    // start would be noticed.
    const Case cases[] = {
        {Coordinate{47.01, 8.01}, route, {47.01, 8.01}},
        {std::nullopt, route, {47, 8}},
        {std::nullopt, {}, {37.7749, -122.4194}},
    };
    for (const Case& c : cases) {
        const maps::MapCamera camera = playbackCamera(c.position, c.route, 42);
        EXPECT_EQ(camera.centerCoordinate, c.center);
        EXPECT_EQ(camera.distance, 500);
        EXPECT_EQ(camera.pitch, 60);
        EXPECT_EQ(camera.heading, 42);
    }
}

TEST(RouteReplayMath, SwoopEasesInAndOut)
{
    struct Case
    {
        double elapsed;
        double eased;
    };
    // The values fit 3t² - 2t³ with t = elapsed / 1.2, held between 0 and 1. For 0.3 s, t is 0.25
    // and the result 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.3, 0.15625}, {0.6, 0.5}, {0.9, 0.84375}, {1.2, 1}, {5, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(swoopEase(c.elapsed), c.eased, 1e-12) << c.elapsed;
}

TEST(RouteReplayMath, CameraInterpolationTurnsTheShortWay)
{
    // The braces fill centre, distance, heading and pitch in that order. The headings 350 and 10
    // have a plain mean of 180; the short way passes 355 at a quarter and 0 at half, and the
    // result at half must be written as 0, not 360.
    maps::MapCamera from{{10, 20}, 2000, 350, 0};
    maps::MapCamera to{{20, 40}, 500, 10, 60};
    const maps::MapCamera half = maps::interpolateCamera(from, to, 0.5);
    EXPECT_EQ(half.centerCoordinate, (Coordinate{15, 30}));
    EXPECT_EQ(half.distance, 1250);
    EXPECT_EQ(half.pitch, 30);
    EXPECT_NEAR(half.heading, 0, 1e-9);
    EXPECT_NEAR(maps::interpolateCamera(from, to, 0.25).heading, 355, 1e-9);
    EXPECT_NEAR(maps::interpolateCamera(to, from, 0.25).heading, 5, 1e-9);
}

TEST(RouteReplayMath, AltitudesAndWhetherTheyAreWorthAProfile)
{
    const std::vector<health::Location> locations{at(0, 0, 12), at(0, 0, -3.5), at(0, 0, 880)};
    EXPECT_EQ(routeAltitudes(locations), (std::vector<double>{12, -3.5, 880}));
    EXPECT_TRUE(routeAltitudes({}).empty());

    struct Case
    {
        std::vector<double> altitudes;
        bool usable;
    };
    // Values count only strictly between -1000 and 10000, and three of them must remain with a
    // spread above 5 m. The filter comes before the count: {12000, 50, 9000} loses one value and
    // fails with two, although the rest differ by 8950 m.
    const Case cases[] = {
        {{12, 13, 14}, false},                                 // rises 2 m
        {{0, 20}, false},                                      // two values
        {{10, 40, 25}, true},     {{10, 15, 12}, false},       // exactly 5 m is not more than 5
        {{10, 15.1, 12}, true},   {{-5000, 10, 40, 25}, true}, // the impossible value is dropped, three remain
        {{-1000, 10, 40}, false},                              // the bounds themselves are out
        {{10000, 10, 40}, false}, {{12000, 50, 9000}, false},  {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasUsableAltitudes(c.altitudes), c.usable) << ::testing::PrintToString(c.altitudes);
}

} // namespace
} // namespace vexlo::activity
