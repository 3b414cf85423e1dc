// How much of the map the stats sheet covers and the region that frames the route in the part it leaves free.
#include "app/activity/detail/RouteFraming.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

using maps::Coordinate;

TEST(RouteFraming, BottomSheetCoverage)
{
    struct Case
    {
        bool regular;
        bool peek;
        double height;
        SheetBottomFraction fraction;
    };
    const Case cases[] = {
        {true, true, 800, {0, 0}},       {true, false, 800, {0, 0}},     {false, true, 800, {0.125, 100}},
        {false, true, 400, {0.25, 100}}, {false, true, 0.5, {100, 100}}, {false, true, -3, {100, 100}},
        {false, false, 800, {0.5, 0}},   {false, false, 0, {0.5, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetBottomFraction(c.regular, c.peek, c.height), c.fraction)
            << c.regular << c.peek << " " << c.height;
}

TEST(RouteFraming, SideSheetCoverage)
{
    struct Case
    {
        bool regular;
        int version;
        bool peek;
        double width;
        double fraction;
    };
    const Case cases[] = {
        {true, 27, false, 1024, 412.0 / 1024},
        {true, 28, false, 824, 0.5},
        {true, 27, true, 1024, 0},
        {true, 26, false, 1024, 0},
        {false, 27, false, 1024, 0},
        {true, 27, false, 300, 1},
        {true, 27, false, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sheetSideFraction(c.regular, c.version, c.peek, c.width), c.fraction)
            << c.regular << " v" << c.version << " peek " << c.peek << " " << c.width;
    EXPECT_NEAR(sheetSideFraction(true, 27, false, 1024), 0.402, 0.001);
}

struct Expected
{
    double latitude;
    double longitude;
    double latitudeDelta;
    double longitudeDelta;
};

void expectRegion(const maps::CoordinateRegion& region, const Expected& expected, const char* what)
{
    EXPECT_NEAR(region.center.latitude, expected.latitude, 1e-9) << what;
    EXPECT_NEAR(region.center.longitude, expected.longitude, 1e-9) << what;
    EXPECT_NEAR(region.latitudeDelta, expected.latitudeDelta, 1e-9) << what;
    EXPECT_NEAR(region.longitudeDelta, expected.longitudeDelta, 1e-9) << what;
}

TEST(RouteFraming, FittedRegion)
{
    const QList<Coordinate> square{{47.00, 8.00}, {47.04, 8.02}, {47.02, 8.06}};
    const QSizeF phone(400, 800);
    struct Case
    {
        const char* what;
        bool hasRoute;
        QList<Coordinate> route;
        double bottom;
        double side;
        QSizeF size;
        Expected region;
    };
    const Case cases[] = {
        {"no route", false, square, 0.5, 0, phone, {37.7749, -122.4194, 0.01, 0.01}},
        {"no coordinate", true, {}, 0.5, 0, phone, {37.7749, -122.4194, 0.01, 0.01}},
        {"one point, half covered", true, {{47, 8}}, 0.5, 0, phone, {47 - 0.0025, 8, 0.01, 0.01}},
        {"one point, side covered", true, {{47, 8}}, 0, 0.4, phone, {47, 8 - 0.002, 0.01, 0.01}},
        // Latitude extent 0.06, longitude extent 0.09 (×1.5): 400/0.06 and 400/0.09 points per degree, the
        // longitude decides: 4444.4 points per degree.
        {"route, half covered", true, square, 0.5, 0, phone, {47.02 - 0.5 * 0.5 * 0.18, 8.03, 0.18, 0.09}},
        // The peek on 800 points: 700 points free; 700/0.06 vs 400/0.09, longitude still decides.
        {"route, peek", true, square, 0.125, 0, phone, {47.02 - 0.125 * 0.5 * 0.18, 8.03, 0.18, 0.09}},
        // One meridian: the longitude extent is 0.0001 × 1.5 and the latitude decides.
        {"one meridian",
         true,
         {{47.0, 8.0}, {47.1, 8.0}},
         0,
         0,
         phone,
         {47.05, 8.0, 800 / (800 / 0.15), 400 / (800 / 0.15)}},
        // Side sheet on a wide container: 612 of 1024 points free across.
        {"route, side sheet",
         true,
         square,
         0,
         412.0 / 1024,
         QSizeF(1024, 768),
         {47.02, 8.03 - 412.0 / 1024 * 0.5 * (1024 / (612 / 0.09)), 768 / (612 / 0.09), 1024 / (612 / 0.09)}},
        // A tiny route keeps spans of at least 0.005°.
        {"tiny route", true, {{47.0, 8.0}, {47.0001, 8.0001}}, 0, 0, phone, {47.00005, 8.00005, 0.005, 0.005}},
        // Longitudes are plain numbers: over the 180th meridian the route spans nearly the whole world, and
        // the scale stops at 1 point per degree.
        {"over the meridian", true, {{0, 179.9}, {0.1, -179.9}}, 0, 0, phone, {0.05, 0, 800, 400}},
    };
    for (const Case& c : cases)
        expectRegion(fittedRouteCameraPosition(c.hasRoute, c.route, c.bottom, c.side, c.size), c.region, c.what);
}

TEST(RouteFraming, PeekShiftsTheRouteUpBySixteenthOfTheSpan)
{
    const QList<Coordinate> route{{47.0, 8.0}, {47.01, 8.0}};
    const SheetBottomFraction bottom = sheetBottomFraction(false, true, 800);
    const maps::CoordinateRegion region = fittedRouteCameraPosition(true, route, bottom.fraction, 0, {400, 800});
    EXPECT_NEAR(47.005 - region.center.latitude, region.latitudeDelta / 16, 1e-12);
    // The route's 0.015° (×1.5) fills the 700 free points.
    EXPECT_NEAR(region.latitudeDelta, 800 * 0.015 / 700, 1e-12);
}

TEST(RouteFraming, QmlViewCarriesTheRegion)
{
    const QList<Coordinate> route{{47, 8}};
    const FittedRegion region = RouteFraming::fittedRegion(true, route, 0.5, 0, {400, 800});
    EXPECT_EQ(region.center, (Coordinate{46.9975, 8}));
    EXPECT_EQ(region.latitudeDelta, 0.01);
    EXPECT_EQ(region.longitudeDelta, 0.01);
    EXPECT_EQ(RouteFraming::coordinateOf(QVariant::fromValue(Coordinate{1, 2})), (Coordinate{1, 2}));
    EXPECT_EQ(RouteFraming::coordinateOf(QVariant()), (Coordinate{0, 0}));
    EXPECT_EQ(RouteFraming::bottomFraction(false, true, 800), 0.125);
    EXPECT_EQ(RouteFraming::sideFraction(true, 27, false, 824), 0.5);
}

} // namespace
} // namespace vexlo::activity
