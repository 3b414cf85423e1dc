// The route map of the share pictures: the region around a route, the snapshot options of the sheet's choices,
// the route drawn on the picture (read back pixel by pixel) and the asynchronous snapshot with its answers.
#include "app/activity/share/RouteMapSnapshot.h"

#include "tests/support/Drain.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vexlo::activity {
namespace {

using presentation::Appearance;
using presentation::ElevationStyle;
using presentation::MapAspectRatio;
using presentation::MapType;
using presentation::POIFilter;

// Opaque, so premultiplied storage keeps the value exact and isGround can compare with plain
// equality.
constexpr QRgb ground = 0xFF808080;

/// A uniform grey picture of `size` points at `scale`, and the projection of `region` onto it.
maps::MapSnapshot greySnapshot(const maps::CoordinateRegion& region, QSizeF size, qreal scale)
{
    // The buffer is in physical pixels: 200 × 200 points at scale 2 become 400 × 400 pixels.
    QImage image(QSize(int(size.width() * scale), int(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    // With the ratio set, a painter on the image works in points, the same unit that the
    // projection fitted to `size` returns. Without it, the route would be drawn at the wrong place
    // and width for scales other than 1.
    image.setDevicePixelRatio(scale);
    return {image, maps::fitRegion(region, size)};
}

/// The pixel under a point (in points) of an image drawn at `scale`.
QColor pixelAt(const QImage& image, QPointF point)
{
    const qreal scale = image.devicePixelRatio();
    // pixelColor takes physical pixels, so the point is scaled first: at scale 2, 100 points is
    // pixel 200. A point outside the picture has no pixel to read, so callers pick points within
    // it.
    return image.pixelColor(int(std::floor(point.x() * scale)), int(std::floor(point.y() * scale)));
}

// Allows 2 steps per channel for rounding while drawing: a red of 235 to 239 passes for the
// accent's 237. The ground's 128 is far outside, and so is an edge pixel blended about half and
// half with it. Alpha is not looked at.
bool isAccent(const QColor& colour)
{
    const QColor accent = routeAccentColor();
    return std::abs(colour.red() - accent.red()) <= 2 && std::abs(colour.green() - accent.green()) <= 2 &&
           std::abs(colour.blue() - accent.blue()) <= 2;
}

bool isGround(const QColor& colour)
{
    // Exact, alpha included, so even a faint antialiased blend fails. Points tested with it have
    // to lie clear of the drawn edge.
    return colour.rgba() == ground;
}

int accentPixels(const QImage& image)
{
    // Counts physical pixels, not points: at scale 2 a fully covered square point adds four.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isAccent(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// isAccent takes its reference from routeAccentColor itself, so the pixel tests below would pass
// with another colour too. The value is pinned only here.
TEST(RouteMapSnapshot, TheAccentIsTheAppsOrange)
{
    EXPECT_EQ(routeAccentColor(), QColor(237, 119, 47));
    EXPECT_EQ(routeAccentColor().alpha(), 255);
}

TEST(RouteRegion, CentreAndSpansWithTheMarginAndTheMinimum)
{
    struct Case
    {
        const char* name;
        QList<maps::Coordinate> route;
        maps::CoordinateRegion expected;
    };
    // Each span is the route's extent times 1.2, but at least 0.01 degrees: 0.5 gives 0.6, while
    // 0.005 gives 0.006 and is raised to 0.01. The centre is halfway between the extremes, not the
    // mean of the points: latitudes 47.0, 47.5 and 47.2 give 47.25, where the mean would be about
    // 47.23.
    const Case cases[] = {
        {"one point", {{52.5, 13.4}}, {{52.5, 13.4}, 0.01, 0.01}},
        {"identical points", {{52.5, 13.4}, {52.5, 13.4}, {52.5, 13.4}}, {{52.5, 13.4}, 0.01, 0.01}},
        {"half a degree by a fifth", {{47.0, 8.0}, {47.5, 8.2}, {47.2, 8.1}}, {{47.25, 8.1}, 0.6, 0.24}},
        {"tiny route is raised to the minimum", {{10.0, 20.0}, {10.005, 20.005}}, {{10.0025, 20.0025}, 0.01, 0.01}},
        {"just above the minimum stays", {{0, 0}, {0.01, 0.02}}, {{0.005, 0.01}, 0.012, 0.024}},
        {"south and west", {{-33.9, -70.7}, {-33.4, -70.5}}, {{-33.65, -70.6}, 0.6, 0.24}},
        // Longitudes compare as plain numbers: a route over the 180th meridian spans nearly the whole world.
        {"no wrapping at the meridian", {{0, 179.9}, {0, -179.9}}, {{0, 0}, 0.01, 359.8 * 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = routeRegion(c.route);
        // The optional is dereferenced below, so a missing region has to end the test here.
        ASSERT_TRUE(region.has_value());
        EXPECT_NEAR(region->center.latitude, c.expected.center.latitude, 1e-9);
        EXPECT_NEAR(region->center.longitude, c.expected.center.longitude, 1e-9);
        EXPECT_NEAR(region->latitudeDelta, c.expected.latitudeDelta, 1e-9);
        EXPECT_NEAR(region->longitudeDelta, c.expected.longitudeDelta, 1e-9);
    }
    // An empty route has no extremes to take a centre from, so the result is an empty optional
    // rather than a region at zero.
    EXPECT_FALSE(routeRegion({}).has_value());
}

TEST(RouteRegion, ARouteKeepsToThePartOfThePictureAboveACoveredBottom)
{
    struct Case
    {
        const char* name;
        QList<maps::Coordinate> route;
        QSizeF size;
        double covered;
        // Normally the height less the cover, 600 - 260 = 340. In the last case 450 - 440 would
        // leave 10, so the floor of a third of the height applies: 450 / 3 = 150.
        double freeHeight; ///< the part the route is centred in
    };
    // The two routes are opposite in shape, 0.01 by 0.15 degrees against 0.16 by 0.01, so that on
    // the canvases below both width and height get to be the side that limits the scale.
    const QList<maps::Coordinate> wide{{52.50, 13.30}, {52.51, 13.45}};
    const QList<maps::Coordinate> tall{{52.40, 13.40}, {52.56, 13.41}};
    const Case cases[] = {
        {"wide route on a wide canvas", wide, {1067, 600}, 260, 340},
        {"tall route on a wide canvas", tall, {1067, 600}, 260, 340},
        {"wide route on a tall canvas", wide, {600, 1067}, 300, 767},
        {"tall route on a tall canvas", tall, {600, 1067}, 300, 767},
        {"nothing covered", wide, {1067, 600}, 0, 600},
        {"a cover of nearly all keeps a third", tall, {600, 450}, 440, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = routeRegion(c.route);
        ASSERT_TRUE(region);
        // The moved region is meant for the whole picture, covered strip included, so it is fitted
        // to the full size. The unmoved region fitted to the free part alone serves as the
        // reference for the scale.
        const maps::CoordinateRegion moved = regionClearOfBottom(*region, c.size, c.covered);
        const maps::MapViewport picture = maps::fitRegion(moved, c.size);
        const maps::MapViewport alone = maps::fitRegion(*region, QSizeF(c.size.width(), c.freeHeight));
        // The same scale as a picture of the free part alone (within what the region's degrees round off), the
        // route's frame centred in that part.
        EXPECT_NEAR(picture.pointsPerWorld / alone.pointsPerWorld, 1, 5e-3);
        // The frame runs from the north-west to the south-east corner of the unmoved region,
        // projected with the moved picture. It therefore shows where the original region, margin
        // included, ended up.
        const QRectF frame(picture.pointForCoordinate({region->center.latitude + region->latitudeDelta / 2,
                                                       region->center.longitude - region->longitudeDelta / 2}),
                           picture.pointForCoordinate({region->center.latitude - region->latitudeDelta / 2,
                                                       region->center.longitude + region->longitudeDelta / 2}));
        // With 340 of 600 points free the frame's centre belongs at y = 170, not at the picture's
        // middle of 300. Sideways nothing is covered, so x stays at half the width.
        EXPECT_NEAR(frame.center().y(), c.freeHeight / 2, 1);
        EXPECT_NEAR(frame.center().x(), c.size.width() / 2, 1);
        for (const maps::Coordinate& point : c.route) {
            const QPointF at = picture.pointForCoordinate(point);
            // y grows downwards, so the upper limit is the edge of the cover and the lower limit
            // the top of the picture, each with a point of tolerance.
            EXPECT_LE(at.y(), c.freeHeight + 1);
            EXPECT_GE(at.y(), -1);
        }
    }
}

TEST(RouteMapSnapshotOptions, EachMapTakesOnlyItsOwnSettings)
{
    const maps::CoordinateRegion region{{52.5, 13.4}, 0.02, 0.03};
    struct Case
    {
        const char* name;
        MapType type;
        POIFilter poi;
        ElevationStyle elevation;
        Appearance appearance;
        maps::MapStyle style;
        bool pointsOfInterest;
        bool realisticElevation;
        bool dark;
    };
    const Case cases[] = {
        {"standard, all places", MapType::standard, POIFilter::includeAll, ElevationStyle::flat, Appearance::light,
         maps::MapStyle::standard, true, false, false},
        {"standard, no places", MapType::standard, POIFilter::excludeAll, ElevationStyle::flat, Appearance::light,
         maps::MapStyle::standard, false, false, false},
        // The elevation style belongs to the imagery map: the standard one keeps its flat default.
        {"standard ignores realistic terrain", MapType::standard, POIFilter::includeAll, ElevationStyle::realistic,
         Appearance::dark, maps::MapStyle::standard, true, false, true},
        {"imagery, flat", MapType::imagery, POIFilter::includeAll, ElevationStyle::flat, Appearance::light,
         maps::MapStyle::imagery, true, false, false},
        {"imagery, realistic", MapType::imagery, POIFilter::includeAll, ElevationStyle::realistic, Appearance::dark,
         maps::MapStyle::imagery, true, true, true},
        // The point-of-interest filter belongs to the standard map: excluding all changes nothing here.
        {"imagery ignores the place filter", MapType::imagery, POIFilter::excludeAll, ElevationStyle::realistic,
         Appearance::light, maps::MapStyle::imagery, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh request for each case keeps one case's settings from leaking into the next.
        RouteMapRequest request;
        request.mapType = c.type;
        request.poiFilter = c.poi;
        request.elevation = c.elevation;
        request.appearance = c.appearance;
        request.ratio = MapAspectRatio::nineSixteen;
        request.scale = 3;
        const maps::MapSnapshotOptions options = routeMapSnapshotOptions(request, region);
        EXPECT_EQ(options.region, region);
        // The size stays in points although the scale is 3; the two are handed on separately, and
        // multiplying here as well would enlarge the picture twice.
        EXPECT_EQ(options.size, QSizeF(600, 1067));
        EXPECT_EQ(options.scale, 3);
        EXPECT_EQ(options.style, c.style);
        EXPECT_EQ(options.pointsOfInterest, c.pointsOfInterest);
        EXPECT_EQ(options.realisticElevation, c.realisticElevation);
        EXPECT_EQ(options.dark, c.dark);
    }
    // Only the ratio is set, which shows that the canvas size follows from it alone: the long side
    // is 1067 and the short one 600, swapped against the upright format above.
    RouteMapRequest wide;
    wide.ratio = MapAspectRatio::sixteenNine;
    EXPECT_EQ(routeMapSnapshotOptions(wide, region).size, QSizeF(1067, 600));
}

TEST(DrawRoute, OnePointIsAnAccentDotWithAWhiteOutline)
{
    const maps::CoordinateRegion region{{52.5, 13.4}, 0.01, 0.01};
    const maps::MapSnapshot snapshot = greySnapshot(region, {200, 200}, 2);
    const QImage drawn = drawRoute(snapshot.image(), snapshot, {{52.5, 13.4}});
    EXPECT_EQ(drawn.size(), QSize(400, 400));
    EXPECT_EQ(drawn.devicePixelRatio(), 2);
    // The region's centre is the route's only point, so the dot sits at the middle of the
    // 200-point picture and the radii below can be measured from there.
    const QPointF centre = snapshot.pointForCoordinate({52.5, 13.4});
    EXPECT_NEAR(centre.x(), 100, 1e-6);
    EXPECT_NEAR(centre.y(), 100, 1e-6);
    // Filled out to 10 points; the 4-point outline straddles the 12-point radius (10 to 14); ground beyond.
    for (const QPointF direction : {QPointF(1, 0), QPointF(0, -1), QPointF(-0.7071, 0.7071)}) {
        SCOPED_TRACE(direction.x());
        EXPECT_TRUE(isAccent(pixelAt(drawn, centre)));
        EXPECT_TRUE(isAccent(pixelAt(drawn, centre + direction * 9)));
        EXPECT_EQ(pixelAt(drawn, centre + direction * 12).rgb(), QColor(Qt::white).rgb());
        EXPECT_TRUE(isGround(pixelAt(drawn, centre + direction * 15.5)));
    }
    // The rest of the picture is the snapshot's.
    EXPECT_TRUE(isGround(pixelAt(drawn, {5, 5})));
    EXPECT_TRUE(isGround(pixelAt(drawn, {195, 195})));
}

TEST(DrawRoute, SeveralPointsAreOneRoundCappedAccentLineSixPointsWide)
{
    const maps::CoordinateRegion region{{0, 0}, 0.02, 0.02};
    const maps::MapSnapshot snapshot = greySnapshot(region, {200, 200}, 3);
    // West to east through the centre, then north: an L.
    const QList<maps::Coordinate> route{{0, -0.005}, {0, 0.005}, {0.005, 0.005}};
    const QPointF start = snapshot.pointForCoordinate(route[0]);
    const QPointF corner = snapshot.pointForCoordinate(route[1]);
    const QPointF end = snapshot.pointForCoordinate(route[2]);
    // The offsets below assume a level first leg and an upright second one. If the projection
    // broke that, the pixel checks would mean nothing, so the test stops here.
    ASSERT_NEAR(start.y(), corner.y(), 1e-6);
    ASSERT_NEAR(corner.x(), end.x(), 1e-6);
    ASSERT_LT(end.y(), corner.y()); // north is up
    const QImage drawn = drawRoute(snapshot.image(), snapshot, route);

    const QPointF middle = (start + corner) / 2;
    EXPECT_TRUE(isAccent(pixelAt(drawn, middle)));
    // Half of the 6-point width is 3: 2.5 to either side is still inside the line, 4 is past its
    // edge and its antialiasing.
    EXPECT_TRUE(isAccent(pixelAt(drawn, middle + QPointF(0, 2.5))));
    EXPECT_TRUE(isAccent(pixelAt(drawn, middle - QPointF(0, 2.5))));
    EXPECT_TRUE(isGround(pixelAt(drawn, middle + QPointF(0, 4))));
    EXPECT_TRUE(isGround(pixelAt(drawn, middle - QPointF(0, 4))));
    // The second leg is drawn too, and the path is open: nothing joins the end back to the start.
    EXPECT_TRUE(isAccent(pixelAt(drawn, (corner + end) / 2)));
    // A closed path would run straight from the end to the start, right through this midpoint.
    EXPECT_TRUE(isGround(pixelAt(drawn, (start + end) / 2)));
    // Round cap: 2 points past the start lies on the cap; the square cap's corner (2.5 past, 2.5 aside) does not.
    EXPECT_TRUE(isAccent(pixelAt(drawn, start - QPointF(2, 0))));
    // The offset is 2.6 × √2, about 3.7 points from the start, and so outside the cap's radius of
    // 3. Either part alone is below 3, so a square cap would cover it.
    EXPECT_TRUE(isGround(pixelAt(drawn, start + QPointF(-2.6, 2.6))));
    // Round join: the outer corner of a mitred join (2.6 beyond in both directions) stays ground.
    EXPECT_TRUE(isAccent(pixelAt(drawn, corner + QPointF(2, 0))));
    // The route comes from the west and turns north, so the outer side of the bend is south-east,
    // which is +x and +y in the picture.
    EXPECT_TRUE(isGround(pixelAt(drawn, corner + QPointF(2.6, 2.6))));
    // No white anywhere: the outline belongs to the single dot only.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_NE(drawn.pixelColor(x, y).rgb(), QColor(Qt::white).rgb()) << x << "," << y;
}

TEST(DrawRoute, IdenticalPointsAreStrokedAsALineAndNoPointsDrawNothing)
{
    const maps::CoordinateRegion region{{52.5, 13.4}, 0.01, 0.01};
    const maps::MapSnapshot snapshot = greySnapshot(region, {100, 100}, 2);
    const QList<maps::Coordinate> same{{52.5, 13.4}, {52.5, 13.4}, {52.5, 13.4}};
    // The number of points decides how the route is drawn, not whether they differ: three equal
    // ones still take the line's way.
    const QImage drawn = drawRoute(snapshot.image(), snapshot, same);
    const QPointF centre = snapshot.pointForCoordinate(same.first());
    // A zero-length round-capped line: a 6-point accent dot, not the 24-point outlined one.
    EXPECT_TRUE(isAccent(pixelAt(drawn, centre)));
    // 5 points out is beyond the line's radius of 3 but would be accent in the outlined dot, which
    // is filled to 10. At 12 points that dot would show its white outline.
    EXPECT_TRUE(isGround(pixelAt(drawn, centre + QPointF(5, 0))));
    EXPECT_TRUE(isGround(pixelAt(drawn, centre + QPointF(12, 0))));

    const QImage untouched = drawRoute(snapshot.image(), snapshot, {});
    EXPECT_EQ(untouched.size(), snapshot.image().size());
    EXPECT_EQ(untouched.devicePixelRatio(), 2);
    EXPECT_EQ(accentPixels(untouched), 0);
    // QImage's comparison takes the format into account, so both sides are brought to the same one
    // and only the pixels decide.
    EXPECT_EQ(untouched.convertToFormat(QImage::Format_ARGB32),
              snapshot.image().convertToFormat(QImage::Format_ARGB32));
}

// What a snapshot's callback delivered. The count tells an answer without a picture from no answer
// at all, since `image` is empty in both cases.
struct Answer
{
    std::optional<QImage> image;
    int calls = 0;
};

// Starts a snapshot and returns at once, normally before it is answered; the caller waits on
// `calls`. The callback holds its own share of the answer, so it can still write there after the
// test has let go of it.
std::shared_ptr<Answer> ask(const RouteMapRequest& request, QObject* context)
{
    auto answer = std::make_shared<Answer>();
    makeMapSnapshot(request, context, [answer](std::optional<QImage> image) {
        answer->image = std::move(image);
        ++answer->calls;
    });
    return answer;
}

TEST(MakeMapSnapshot, ARouteGivesTheCanvasAtScaleWithTheRouteDrawn)
{
    QObject context;
    RouteMapRequest request;
    request.route = {{52.50, 13.38}, {52.51, 13.40}, {52.52, 13.39}, {52.515, 13.42}};
    request.ratio = MapAspectRatio::fourThree;
    request.scale = 2;
    const auto answer = ask(request, &context);
    EXPECT_EQ(answer->calls, 0); // never inside the call
    // The wait runs the event loop, which lets the answer reach this thread; a plain sleep would
    // hold it up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->calls > 0; }, 10000));
    // The wait ends with the first answer. Draining afterwards gives a second one the chance to
    // show up before the count is compared with exactly 1.
    ASSERT_TRUE(testing::drainMainThread(2));
    EXPECT_EQ(answer->calls, 1);
    ASSERT_TRUE(answer->image.has_value());
    // The 4:3 canvas is 600 × 450 points, at scale 2 therefore 1200 × 900 pixels.
    EXPECT_EQ(answer->image->size(), QSize(1200, 900));
    EXPECT_EQ(answer->image->devicePixelRatio(), 2);
    EXPECT_EQ(answer->image->deviceIndependentSize(), QSizeF(600, 450));
    // The route lies inside the picture, inside the region's 10 % margin.
    EXPECT_GT(accentPixels(*answer->image), 2000);
}

TEST(MakeMapSnapshot, DarkAndImageryMapsDifferFromTheLightStandardOne)
{
    QObject context;
    RouteMapRequest request;
    // A single point is drawn as a small dot in the middle, which leaves the corner sampled below
    // showing nothing but the map.
    request.route = {{52.50, 13.38}};
    request.ratio = MapAspectRatio::square;
    std::optional<QImage> images[3];
    const std::pair<MapType, Appearance> looks[] = {{MapType::standard, Appearance::light},
                                                    {MapType::standard, Appearance::dark},
                                                    {MapType::imagery, Appearance::light}};
    // Only the map type and appearance change between the rounds, so a difference between the
    // pictures comes from the look and not from the route or the size.
    for (int i = 0; i < 3; ++i) {
        request.mapType = looks[i].first;
        request.appearance = looks[i].second;
        const auto answer = ask(request, &context);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->calls > 0; }, 10000));
        ASSERT_TRUE(answer->image.has_value());
        images[i] = answer->image;
    }
    // Pixel (2, 2) lies a little inside the edge and far from the dot.
    const auto corner = [](const QImage& image) { return QColor(image.pixel(2, 2)); };
    EXPECT_GT(corner(*images[0]).lightnessF(), 0.7);
    EXPECT_LT(corner(*images[1]).lightnessF(), 0.3);
    EXPECT_NE(corner(*images[2]).rgb(), corner(*images[0]).rgb());
    // The one point sits at the centre, as a dot.
    for (const auto& image : images)
        EXPECT_TRUE(isAccent(image->pixelColor(image->width() / 2, image->height() / 2)));
}

TEST(MakeMapSnapshot, NoRouteOrABrokenOneGivesNoPictureAndAGoneContextNoAnswer)
{
    QObject context;
    // A default request has an empty route. Even this answer, which needs no drawing, comes later
    // and not inside the call.
    const auto empty = ask(RouteMapRequest{}, &context);
    EXPECT_EQ(empty->calls, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return empty->calls > 0; }, 5000));
    EXPECT_FALSE(empty->image.has_value());

    RouteMapRequest broken;
    // One coordinate that is not a number spoils the whole route, although the second point is
    // valid. The failure is still reported: `calls` goes up while `image` stays empty.
    broken.route = {{std::nan(""), 13.4}, {52.5, 13.41}};
    const auto failed = ask(broken, &context);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed->calls > 0; }, 5000));
    EXPECT_FALSE(failed->image.has_value());

    RouteMapRequest zeroScale;
    zeroScale.route = {{52.5, 13.4}};
    // The route is valid here, so the missing picture is due to the scale alone; at 0 the image
    // would have no pixels.
    zeroScale.scale = 0;
    const auto unscaled = ask(zeroScale, &context);
    ASSERT_TRUE(QTest::qWaitFor([&] { return unscaled->calls > 0; }, 5000));
    EXPECT_FALSE(unscaled->image.has_value());

    // Declared outside the block, so the counters can still be read once the context is gone.
    std::shared_ptr<Answer> orphaned;
    std::shared_ptr<Answer> orphanedEmpty;
    {
        // Destroyed at the end of the block, before the event loop runs again, so neither answer
        // can have been delivered while it was alive. Both ways are covered: a route that is drawn
        // and an empty one that is not.
        QObject shortLived;
        RouteMapRequest request;
        request.route = {{52.5, 13.4}, {52.51, 13.41}};
        orphaned = ask(request, &shortLived);
        orphanedEmpty = ask(RouteMapRequest{}, &shortLived);
    }
    // A later snapshot on the same drawing queue finishing means the orphaned one has finished too.
    RouteMapRequest later;
    later.route = {{52.5, 13.4}};
    const auto after = ask(later, &context);
    ASSERT_TRUE(QTest::qWaitFor([&] { return after->calls > 0; }, 10000));
    ASSERT_TRUE(testing::drainMainThread(2));
    // A count of 0 means that the callback did not run at all, unlike the failures above, which
    // are answered without a picture.
    EXPECT_EQ(orphaned->calls, 0);
    EXPECT_EQ(orphanedEmpty->calls, 0);
}

} // namespace
} // namespace vexlo::activity
