/*
 * Pins down the map's arithmetic, from coordinates to world points on a unit square with y growing
 * southwards, and from there through a viewport to points on screen. Regions, rectangles and
 * cameras are turned into viewports and, where an inverse exists, back again, so a change to one
 * direction alone shows up as a failed round trip. Most tests run a table of cases against worked
 * values. The last two cover the ground's grid spacing and the choice of tiles for a view.
 */
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapGround.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::maps {
namespace {

// Used for both degrees and world units. As a world unit it is about 4 cm at the equator, as a
// degree about 0.1 mm.
constexpr double tolerance = 1e-9;

TEST(MapProjection, KnownCoordinatesLandOnTheirWorldPointsAndSlippyTiles)
{
    struct Case
    {
        Coordinate coordinate;
        QPointF world;
        int tileX, tileY; // at zoom 10, as tile servers number them
    };
    // For longitude 13.405, x is 0.5 + 13.405 / 360 = 0.537236111, and times 1024 that is 550.13,
    // so column 550.
    const Case cases[] = {
        {{0, 0}, {0.5, 0.5}, 512, 512},
        {{0, -180}, {0, 0.5}, 0, 512},
        {{52.52, 13.405}, {0.537236111, 0.327955161}, 550, 335},
        {{37.7749, -122.4194}, {0.159946111, 0.386520937}, 163, 395},
        {{-33.8688, 151.2093}, {0.920025833, 0.600092251}, 942, 614},
        {{maximumLatitude, 0}, {0.5, 0}, 512, 0},
        {{-maximumLatitude, 90}, {0.75, 1}, 768, 1023},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate.latitude << "," << c.coordinate.longitude);
        const QPointF world = worldPoint(c.coordinate);
        // Looser than the shared tolerance because the expected values are written to nine
        // decimals only.
        EXPECT_NEAR(world.x(), c.world.x(), 1e-8);
        EXPECT_NEAR(world.y(), c.world.y(), 1e-8);
        EXPECT_EQ(std::min(1023, static_cast<int>(world.x() * 1024)), c.tileX);
        // The southern limit has y = 1, which would give row 1024; the last row is 1023, hence the
        // min.
        EXPECT_EQ(std::min(1023, static_cast<int>(world.y() * 1024)), c.tileY);
    }
}

TEST(MapProjection, CoordinatesRoundTripAndThePolesClampToTheSquareWorld)
{
    // The latitudes stop at 84.9, just inside maximumLatitude; anything beyond it is clamped and
    // could not come back.
    const Coordinate roundTrips[] = {{0, 0}, {52.52, 13.405}, {-33.8688, 151.2093}, {84.9, -179.99}, {-84.9, 179.99}};
    for (const auto& coordinate : roundTrips) {
        const Coordinate back = coordinateAt(worldPoint(coordinate));
        EXPECT_NEAR(back.latitude, coordinate.latitude, tolerance);
        EXPECT_NEAR(back.longitude, coordinate.longitude, tolerance);
    }
    // Exact on purpose: the Mercator formula runs off to infinity at the poles, so the latitude
    // has to be clamped before it is projected.
    EXPECT_EQ(worldPoint({90, 0}).y(), 0);
    EXPECT_EQ(worldPoint({-90, 0}).y(), 1);
    EXPECT_TRUE(std::isfinite(worldPoint({90, 0}).y()));
    // The inverse clamps too: a y above or below the square gives the limiting latitude.
    EXPECT_NEAR(coordinateAt({0.5, -3}).latitude, maximumLatitude, tolerance);
    EXPECT_NEAR(coordinateAt({0.5, 4}).latitude, -maximumLatitude, tolerance);
}

TEST(MapProjection, LongitudesBeyondTheAntimeridianStayPlainNumbers)
{
    // A route that steps from 179.9° to 180.1° is one short step, drawn on the far side of the world's edge.
    EXPECT_GT(worldPoint({0, 180.1}).x(), 1);
    // Wrapping 180.1 to -179.9 would make this difference about -0.9994, and a route would be
    // drawn back across the whole world.
    EXPECT_NEAR(worldPoint({0, 180.1}).x() - worldPoint({0, 179.9}).x(), 0.2 / 360, tolerance);
    EXPECT_NEAR(coordinateAt(worldPoint({10, 190})).longitude, 190, tolerance);
    // A region across the antimeridian stays one rectangle with left < right, here from about
    // 0.9972 to 1.0028.
    const QRectF across = worldRect({{0, 180}, 1, 2});
    EXPECT_NEAR(across.left(), 179.0 / 360 + 0.5, tolerance);
    EXPECT_NEAR(across.right(), 181.0 / 360 + 0.5, tolerance);
}

TEST(MapProjection, MetresAndZoomFollowTheLatitudeAndThePowerOfTwoScale)
{
    EXPECT_NEAR(metersPerWorldUnit(0), 40075016.686, 1e-3);
    // The scale shrinks with the cosine of the latitude, and cos 60° is one half.
    EXPECT_NEAR(metersPerWorldUnit(60), 40075016.686 / 2, 1e-3);
    EXPECT_NEAR(metersPerWorldUnit(-60), metersPerWorldUnit(60), 1e-6);
    // At zoom 0 one point of the 256-point world covers 156.5 km at the equator.
    EXPECT_NEAR(metersPerPoint(0, pointsPerWorldAt(0)), 156543.034, 1e-3);
    // Each zoom level halves the metres per point: 156543.034 / 1024 = 152.874.
    EXPECT_NEAR(metersPerPoint(0, pointsPerWorldAt(10)), 152.874, 1e-3);
    // A map without a scale yet gives 0 instead of a division by zero.
    EXPECT_EQ(metersPerPoint(0, 0), 0);
    for (const double zoom : {0.0, 3.5, 10.0, 19.0})
        EXPECT_NEAR(zoomFor(pointsPerWorldAt(zoom)), zoom, tolerance);
}

TEST(MapProjection, RegionsAndWorldRectanglesRoundTrip)
{
    const CoordinateRegion regions[] = {
        {{52.52, 13.405}, 0.02, 0.03}, {{-33.86, 151.2}, 1.5, 0.8}, {{0, 0}, 10, 20}, {{70, -20}, 0.001, 0.002}};
    for (const auto& region : regions) {
        const QRectF world = worldRect(region);
        EXPECT_GT(world.width(), 0);
        EXPECT_GT(world.height(), 0);
        // Longitude maps linearly, so the width is a plain fraction of 360. Latitude does not, so
        // the edge is compared with its own projection.
        EXPECT_NEAR(world.width(), region.longitudeDelta / 360, tolerance);
        // The north edge is higher on the map (smaller y) than the south edge.
        EXPECT_NEAR(world.top(), worldPoint({region.center.latitude + region.latitudeDelta / 2, 0}).y(), tolerance);
        const CoordinateRegion back = regionFor(world);
        // The centre has to be the mean of the edge latitudes. The latitude at the rectangle's
        // middle differs from it away from the equator, since Mercator stretches towards the
        // poles.
        EXPECT_NEAR(back.center.latitude, region.center.latitude, 1e-9);
        EXPECT_NEAR(back.center.longitude, region.center.longitude, 1e-9);
        EXPECT_NEAR(back.latitudeDelta, region.latitudeDelta, 1e-9);
        EXPECT_NEAR(back.longitudeDelta, region.longitudeDelta, 1e-9);
    }
    // A region over the pole stops at the edge of the square world.
    const QRectF polar = worldRect({{89, 0}, 4, 10});
    EXPECT_EQ(polar.top(), 0);
    EXPECT_NEAR(polar.bottom(), worldPoint({87, 0}).y(), tolerance);
}

TEST(MapProjection, OnlyFiniteRegionsWithASpanAreValid)
{
    const double nan = std::nan("");
    struct Case
    {
        CoordinateRegion region;
        bool valid;
    };
    // A centre exactly on the pole is accepted, one beyond it is not. Both spans have to be finite
    // and greater than zero.
    const Case cases[] = {
        {{{52, 13}, 0.01, 0.01}, true}, {{{90, 0}, 1, 1}, true},        {{{52, 13}, 0, 0.01}, false},
        {{{52, 13}, 0.01, -1}, false},  {{{91, 0}, 1, 1}, false},       {{{nan, 0}, 1, 1}, false},
        {{{0, nan}, 1, 1}, false},      {{{0, 0}, HUGE_VAL, 1}, false}, {{{0, 0}, 1, nan}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidRegion(c.region), c.valid) << c.region.center.latitude << " " << c.region.latitudeDelta;
}

TEST(MapProjection, AFittedRegionIsWhollyVisibleAndTightInOneDirection)
{
    struct Case
    {
        CoordinateRegion region;
        QSizeF size;
    };
    // At 52.52° equal spans in degrees are taller than wide on the map, so the first case is tight
    // in height; the fourfold longitude span makes the second tight in width.
    const Case cases[] = {
        {{{52.52, 13.405}, 0.02, 0.02}, {600, 600}},
        {{{52.52, 13.405}, 0.02, 0.08}, {600, 600}},
        {{{-33.86, 151.2}, 0.05, 0.01}, {1067, 600}},
        {{{10, 20}, 30, 30}, {600, 1067}},
    };
    for (const auto& c : cases) {
        const MapViewport viewport = fitRegion(c.region, c.size);
        const QPointF center = viewport.pointForCoordinate(c.region.center);
        // The region's centre coordinate lands in the middle of the view, not the middle of its
        // projected rectangle.
        EXPECT_NEAR(center.x(), c.size.width() / 2, 1e-6);
        EXPECT_NEAR(center.y(), c.size.height() / 2, 1e-6);
        const double north = c.region.center.latitude + c.region.latitudeDelta / 2;
        const double south = c.region.center.latitude - c.region.latitudeDelta / 2;
        const double west = c.region.center.longitude - c.region.longitudeDelta / 2;
        const double east = c.region.center.longitude + c.region.longitudeDelta / 2;
        const QPointF northWest = viewport.pointForCoordinate({north, west});
        const QPointF southEast = viewport.pointForCoordinate({south, east});
        EXPECT_GE(northWest.x(), -1e-6);
        EXPECT_GE(northWest.y(), -1e-6);
        EXPECT_LE(southEast.x(), c.size.width() + 1e-6);
        EXPECT_LE(southEast.y(), c.size.height() + 1e-6);
        const bool tightWidth = std::abs(northWest.x()) < 1e-6 && std::abs(southEast.x() - c.size.width()) < 1e-6;
        // One touching edge is enough here, unlike for the width. With the centre latitude in the
        // middle, the half nearer the pole is taller and touches first, leaving a sliver free at
        // the other edge.
        const bool tightHeight = std::abs(northWest.y()) < 1e-6 || std::abs(southEast.y() - c.size.height()) < 1e-6;
        EXPECT_TRUE(tightWidth || tightHeight);
    }
}

TEST(MapProjection, FittingARectangleKeepsItInsideThePaddedPart)
{
    const QRectF route(0.5371, 0.3279, 0.0002, 0.0001);
    const QSizeF size(400, 800);
    // As the checks below show, 40 is kept free at the top, 400 at the bottom and 20 at each side,
    // which leaves 360 by 360 points. The route is twice as wide as tall, so it fills 360 by 180
    // of them.
    const EdgePadding padding{40, 20, 400, 20};
    const MapViewport viewport = fitWorldRect(route, size, padding);
    const QPointF topLeft = viewport.pointForWorld(route.topLeft());
    const QPointF bottomRight = viewport.pointForWorld(route.bottomRight());
    // The width is the tight direction here: edge to edge of the padded part, centred in its height.
    EXPECT_NEAR(topLeft.x(), 20, 1e-6);
    EXPECT_NEAR(bottomRight.x(), 380, 1e-6);
    EXPECT_NEAR((topLeft.y() + bottomRight.y()) / 2, 40 + (800 - 440) / 2.0, 1e-6);
    // One point alone still gets a scale: the minimum span.
    const MapViewport single = fitWorldRect(QRectF(0.25, 0.25, 0, 0), {100, 100}, {}, 1e-3);
    // The rectangle has no size to divide by, so the span 1e-3 stands in: 100 / 1e-3 = 100000
    // points per world.
    EXPECT_NEAR(single.pointsPerWorld, 100 / 1e-3, 1e-6);
    EXPECT_NEAR(single.pointForWorld({0.25, 0.25}).x(), 50, 1e-6);
}

TEST(MapProjection, HeadingTurnsTheWorldAndPitchForeshortensIt)
{
    MapViewport viewport;
    viewport.center = {0.5, 0.5};
    viewport.pointsPerWorld = 1000;
    viewport.size = {200, 200};
    const QPointF east(0.51, 0.5); // 10 points east of the centre
    const QPointF north(0.5, 0.49);
    struct Case
    {
        double heading, pitch;
        QPointF eastPoint, northPoint;
    };
    // Both probes are 0.01 world units from the centre, 10 points at this scale, and the centre is
    // at (100, 100). With pitch 60 the vertical distance shrinks by cos 60°, from 10 to 5.
    const Case cases[] = {
        {0, 0, {110, 100}, {100, 90}},
        {90, 0, {100, 90}, {90, 100}},   // facing east: east is up, north to the left
        {180, 0, {90, 100}, {100, 110}}, // facing south: north is down
        {270, 0, {100, 110}, {110, 100}},
        {0, 60, {110, 100}, {100, 95}}, // tilted: the ground ahead is foreshortened by half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " pitch " << c.pitch);
        viewport.heading = c.heading;
        viewport.pitch = c.pitch;
        const QPointF e = viewport.pointForWorld(east);
        const QPointF n = viewport.pointForWorld(north);
        EXPECT_NEAR(e.x(), c.eastPoint.x(), 1e-9);
        EXPECT_NEAR(e.y(), c.eastPoint.y(), 1e-9);
        EXPECT_NEAR(n.x(), c.northPoint.x(), 1e-9);
        EXPECT_NEAR(n.y(), c.northPoint.y(), 1e-9);
        // Starts from an arbitrary screen point, so worldForPoint must undo the tilt and the turn
        // in the reverse order of pointForWorld.
        const QPointF back = viewport.worldForPoint({37, 151});
        const QPointF again = viewport.pointForWorld(back);
        EXPECT_NEAR(again.x(), 37, 1e-9);
        EXPECT_NEAR(again.y(), 151, 1e-9);
    }
}

TEST(MapProjection, TheWorldTransformPutsEveryWorldPointWherePointForWorldDoes)
{
    struct Case
    {
        QPointF center;
        double pointsPerWorld, heading, pitch;
    };
    // From the whole world to the closest zoom, turned and tilted.
    const Case cases[] = {
        {{0.5, 0.5}, 256, 0, 0},
        {{0.5372, 0.3356}, 256.0 * (1 << 16), 37, 0},
        {{0.5372, 0.3356}, 256.0 * (1 << 21), 212, 55},
        {{0.01, 0.99}, 4096, 359, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.pointsPerWorld << " heading " << c.heading);
        MapViewport viewport;
        viewport.center = c.center;
        viewport.pointsPerWorld = c.pointsPerWorld;
        viewport.heading = c.heading;
        viewport.pitch = c.pitch;
        viewport.size = {390, 300};
        const QTransform transform = viewport.worldTransform();
        // At the closest zoom, 3e-7 is about 161 points, still near the view, while 0.2 is over
        // 100 million points away.
        for (const QPointF offset : {QPointF(0, 0), QPointF(3e-7, -2e-7), QPointF(-1e-4, 5e-5), QPointF(0.2, 0.1)}) {
            const QPointF world = c.center + offset;
            const QPointF expected = viewport.pointForWorld(world);
            const QPointF mapped = transform.map(world);
            // Well under a device pixel, even a world of half a billion points across.
            EXPECT_NEAR(mapped.x(), expected.x(), 1e-3 * std::max(1.0, std::abs(expected.x()) * 1e-6));
            // The allowance is 0.001 points up to a million points from the origin and grows in
            // proportion beyond, as the rounding of doubles does.
            EXPECT_NEAR(mapped.y(), expected.y(), 1e-3 * std::max(1.0, std::abs(expected.y()) * 1e-6));
        }
    }
}

TEST(MapProjection, ClampingKeepsTheCentreInsideTheWorldAndThePitchInRange)
{
    MapViewport viewport;
    viewport.center = {0.3, -0.2};
    viewport.pitch = 89;
    MapViewport clamped = clampedToWorld(viewport);
    // Only y is clamped. An x outside 0 to 1 stays, here and in the next case, because the map
    // runs on across the antimeridian.
    EXPECT_EQ(clamped.center, QPointF(0.3, 0));
    EXPECT_EQ(clamped.pitch, maximumPitch);
    viewport.center = {1.4, 1.2};
    viewport.pitch = -5;
    clamped = clampedToWorld(viewport);
    EXPECT_EQ(clamped.center, QPointF(1.4, 1));
    EXPECT_EQ(clamped.pitch, 0);
}

TEST(MapProjection, HeadingsNormaliseAndTurnTheShorterWay)
{
    // Results lie from 0 up to but excluding 360, for negative input and several full turns too:
    // 725 - 720 = 5.
    const std::pair<double, double> normalised[] = {{0, 0}, {360, 0}, {-10, 350}, {725, 5}, {-720, 0}, {359.5, 359.5}};
    for (const auto& [in, out] : normalised)
        EXPECT_NEAR(normalizedHeading(in), out, 1e-9) << in;
    // NaN becomes north, so it cannot spread into the viewport's geometry.
    EXPECT_EQ(normalizedHeading(std::nan("")), 0);
    struct Turn
    {
        double from, to, delta;
    };
    // A half turn has no shorter way, and 0 to 180 is settled as +180. Headings need not be
    // normalised first: 720 to 30 is 30.
    const Turn turns[] = {{350, 10, 20}, {10, 350, -20}, {0, 90, 90}, {90, 0, -90}, {0, 180, 180}, {720, 30, 30}};
    for (const auto& t : turns)
        EXPECT_NEAR(headingDelta(t.from, t.to), t.delta, 1e-9) << t.from << " -> " << t.to;
}

TEST(MapProjection, CameraDistanceMeasuresTheGroundAcrossTheHeight)
{
    const QSizeF size(390, 600);
    MapCamera camera;
    camera.centerCoordinate = {52.52, 13.405};
    camera.distance = 500;
    camera.heading = 370;
    camera.pitch = 60;
    const MapViewport viewport = viewportFor(camera, size);
    const double visibleHeight = metersPerPoint(52.52, viewport.pointsPerWorld) * size.height();
    // The distance sets the height seen through a 30° field of view: 2 * 500 * tan 15° is about
    // 268 m over the 600 points. The pitch of 60 does not enter into the scale.
    EXPECT_NEAR(visibleHeight, 2 * 500 * std::tan(15 * M_PI / 180), 1e-6);
    EXPECT_NEAR(viewport.heading, 10, 1e-9);
    EXPECT_EQ(viewport.pitch, 60);
    const MapCamera back = cameraFor(viewport);
    EXPECT_NEAR(back.centerCoordinate.latitude, 52.52, 1e-9);
    EXPECT_NEAR(back.centerCoordinate.longitude, 13.405, 1e-9);
    // The distance is recovered from the scale, the view's height and the latitude, so all three
    // must be used the same way in both directions.
    EXPECT_NEAR(back.distance, 500, 1e-6);
    EXPECT_NEAR(back.heading, 10, 1e-9);
    EXPECT_EQ(back.pitch, 60);
    // Twice as far shows twice as much.
    camera.distance = 1000;
    EXPECT_NEAR(viewportFor(camera, size).pointsPerWorld, viewport.pointsPerWorld / 2, 1e-6);
}

TEST(MapProjection, CamerasInterpolateLinearlyAndTurnTheShorterWay)
{
    MapCamera from{{50, 10}, 2000, 350, 0};
    MapCamera to{{52, 14}, 500, 10, 60};
    const MapCamera half = interpolateCamera(from, to, 0.5);
    EXPECT_NEAR(half.centerCoordinate.latitude, 51, 1e-9);
    EXPECT_NEAR(half.centerCoordinate.longitude, 12, 1e-9);
    EXPECT_NEAR(half.distance, 1250, 1e-9);
    EXPECT_NEAR(half.pitch, 30, 1e-9);
    // Halfway along the 20° turn from 350 is 360, which must come back as 0; a plain average of
    // 350 and 10 would point south.
    EXPECT_NEAR(half.heading, 0, 1e-9);
    // Compared whole and exactly: at 0 the starting camera comes back unchanged.
    EXPECT_EQ(interpolateCamera(from, to, 0), from);
    const MapCamera end = interpolateCamera(from, to, 1);
    EXPECT_NEAR(end.heading, 10, 1e-9);
    EXPECT_NEAR(end.distance, 500, 1e-9);
}

TEST(MapGround, GridLinesArePowerOfTwoFractionsSixtyFourToOneHundredTwentyEightPointsApart)
{
    for (const double scale : {256.0, 1000.0, 4096.0, 1e6, 3.3e8}) {
        // At scale 1000 the spacing is 1/8, or 125 points; 1/16 would give 62.5, below the lower
        // bound.
        const double spacing = gridSpacing(scale);
        EXPECT_GE(spacing * scale, 64) << scale;
        EXPECT_LT(spacing * scale, 128) << scale;
        // Rounding the logarithm and raising it again returns the same number only for an exact
        // power of two.
        EXPECT_EQ(std::exp2(std::round(std::log2(spacing))), spacing);
    }
    EXPECT_EQ(gridSpacing(10), 1); // the whole world is smaller than a cell
}

TEST(MapGround, TilesCoverTheViewAndWrapAroundTheAntimeridian)
{
    MapViewport viewport;
    viewport.size = {512, 256};
    viewport.pointsPerWorld = pointsPerWorldAt(3); // 8 × 8 tiles of 256 points
    viewport.center = {0.5, 0.5};
    QList<TileKey> tiles = tilesCovering(viewport);
    // The world is 2048 points wide here, so the view spans x 768 to 1280, tile columns 3 to 5,
    // and y 896 to 1152, rows 3.5 to 4.5.
    EXPECT_EQ(tiles.size(), 3 * 2); // 512 points wide from a tile edge: columns 3, 4 and the edge of 5
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile.z, 3);
        EXPECT_TRUE(tile.x >= 3 && tile.x <= 5) << tile.x;
        EXPECT_TRUE(tile.y == 3 || tile.y == 4) << tile.y;
    }
    // The view now spans columns 7 to 9, and those past the edge wrap: 8 becomes 0.
    viewport.center = {1.0, 0.5}; // centred on the 180th meridian
    tiles = tilesCovering(viewport);
    EXPECT_TRUE(tiles.contains(TileKey{3, 7, 3}));
    EXPECT_TRUE(tiles.contains(TileKey{3, 0, 3}));
    for (const auto& tile : tiles)
        EXPECT_TRUE(tile.x >= 0 && tile.x < 8);
    // Rows do not wrap as columns do: the half of the view above y = 0 yields no tiles.
    viewport.center = {0.5, 0.0}; // the north edge: no rows above the world
    for (const auto& tile : tilesCovering(viewport))
        EXPECT_EQ(tile.y, 0);
    // A zoom passed in replaces the one that follows from the viewport's scale, which is 3 here.
    EXPECT_EQ(tilesCovering(viewport, 2).first().z, 2);
}

} // namespace
} // namespace vexlo::maps
