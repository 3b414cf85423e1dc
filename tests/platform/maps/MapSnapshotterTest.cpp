/*
 * Draws map snapshots and checks the delivered picture against the projection that comes with it.
 * The tests start from the valid options of berlin(), change what they are about and pass them to
 * snapshotOf, which runs the event loop until the completion has filled an Outcome. Sizes, points
 * and pixels are then compared with what the region and the palette predict. Completions arrive
 * through the event loop, so a test has to wait or drain before it can say that something did not
 * happen.
 */
#include "platform/maps/MapSnapshotter.h"

#include "tests/support/Drain.h"

#include <QObject>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vexlo::maps {
namespace {

struct Outcome
{
    std::optional<MapSnapshot> snapshot;
    QString error;
    int calls = 0;
    QThread* thread = nullptr;
};

/// Starts a snapshot and waits for its completion.
std::shared_ptr<Outcome> snapshotOf(const MapSnapshotOptions& options, QObject* context)
{
    // Shared with the completion, so a call that comes after the wait has timed out, or a second
    // one, still writes to a living object and is counted.
    auto outcome = std::make_shared<Outcome>();
    // The snapshotter is a temporary that dies at the end of this statement, before the completion
    // runs, so the work must not depend on it.
    MapSnapshotter(options).start(context, [outcome](std::optional<MapSnapshot> snapshot, QString error) {
        outcome->snapshot = std::move(snapshot);
        outcome->error = std::move(error);
        outcome->thread = QThread::currentThread();
        ++outcome->calls;
    });
    // The completion never runs inside start.
    EXPECT_EQ(outcome->calls, 0);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->calls > 0; }, 10000));
    return outcome;
}

MapSnapshotOptions berlin()
{
    MapSnapshotOptions options;
    options.region = {{52.52, 13.405}, 0.02, 0.03};
    options.size = {300, 200};
    return options;
}

double lightness(QRgb pixel)
{
    // A QColor made from a QRgb drops the alpha, so a pixel value of 0 counts as opaque black with
    // lightness 0.
    return QColor(pixel).lightnessF();
}

TEST(MapSnapshotter, DrawsTheRegionAtSizeTimesScaleOnTheContextsThread)
{
    QObject context;
    MapSnapshotOptions options = berlin();
    // The edge checks below need the width to decide the fit. With berlin()'s 0.03 the region is
    // about 2 km wide, and its height would decide instead.
    options.region.longitudeDelta = 0.06; // 4 km wide, 2.2 km high: wider than the picture's 3 : 2
    options.scale = 2;
    const auto outcome = snapshotOf(options, &context);
    ASSERT_TRUE(outcome->snapshot.has_value()) << outcome->error.toStdString();
    EXPECT_TRUE(outcome->error.isEmpty());
    EXPECT_EQ(outcome->thread, context.thread());
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(outcome->calls, 1);
    const QImage image = outcome->snapshot->image();
    EXPECT_EQ(image.size(), QSize(600, 400));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    // The centre of the region is the centre of the picture, in points.
    const QPointF center = outcome->snapshot->pointForCoordinate(options.region.center);
    EXPECT_NEAR(center.x(), 150, 1e-6);
    EXPECT_NEAR(center.y(), 100, 1e-6);
    // The region's whole longitude span fits the width here; its edges are the picture's edges.
    EXPECT_NEAR(outcome->snapshot->pointForCoordinate({52.52, 13.405 - 0.03}).x(), 0, 1e-6);
    EXPECT_NEAR(outcome->snapshot->pointForCoordinate({52.52, 13.405 + 0.03}).x(), 300, 1e-6);
}

TEST(MapSnapshotter, TheGroundsGridLiesWhereThePictureProjectsItsCoordinates)
{
    // A route drawn at the snapshot's points must sit on the drawn map: the grid's lines, drawn from world
    // coordinates, must fall on the pixels that pointForCoordinate names for them.
    QObject context;
    MapSnapshotOptions options = berlin();
    options.size = {400, 400};
    const auto outcome = snapshotOf(options, &context);
    ASSERT_TRUE(outcome->snapshot.has_value());
    const MapSnapshot& snapshot = *outcome->snapshot;
    const QImage image = snapshot.image();
    const QRgb ground = groundPalette(MapStyle::standard, false).ground.rgb();
    const MapViewport& viewport = snapshot.viewport();
    const double spacing = gridSpacing(viewport.pointsPerWorld);
    // The first grid line at or right of the centre, in world units: with a centre of 0.53 and a
    // spacing of 0.02, ceil(26.5) * 0.02 = 0.54.
    const double line = std::ceil(viewport.center.x() / spacing) * spacing;
    const double x = viewport.pointForWorld({line, viewport.center.y()}).x();
    // The point is used directly as a pixel column below, which holds at one pixel a point; the
    // bounds keep that column inside the 400 wide picture.
    ASSERT_GT(x, 2);
    ASSERT_LT(x, 398);
    // The row must not lie on a horizontal grid line, or the first check would pass without a
    // vertical line and the second would fail. Look at it again when the region or size changes.
    const int row = 17;
    EXPECT_NE(image.pixel(static_cast<int>(std::floor(x)), row), ground) << "no line at x " << x;
    // Halfway between two lines there is only ground.
    const double between = viewport.pointForWorld({line - spacing / 2, viewport.center.y()}).x();
    EXPECT_EQ(image.pixel(static_cast<int>(between), row), ground);
}

TEST(MapSnapshotter, DarkAndImageryGroundsDifferFromTheLightStandardOne)
{
    QObject context;
    const auto groundAt = [&](bool dark, MapStyle style) {
        MapSnapshotOptions options = berlin();
        options.dark = dark;
        options.style = style;
        const auto outcome = snapshotOf(options, &context);
        EXPECT_TRUE(outcome->snapshot.has_value());
        // A missing picture counts as black, so the lightness checks on light grounds fail too.
        return outcome->snapshot ? outcome->snapshot->image().pixel(3, 3) : QRgb(0);
    };
    const double lightStandard = lightness(groundAt(false, MapStyle::standard));
    const double darkStandard = lightness(groundAt(true, MapStyle::standard));
    const double lightImagery = lightness(groundAt(false, MapStyle::imagery));
    const double darkImagery = lightness(groundAt(true, MapStyle::imagery));
    EXPECT_GT(lightStandard, 0.85);
    EXPECT_LT(darkStandard, 0.25);
    EXPECT_LT(lightImagery, lightStandard - 0.3);
    EXPECT_GT(lightImagery, darkImagery);
    // Imagery is earthy: more red and green than blue.
    const QColor earth(groundAt(false, MapStyle::imagery));
    EXPECT_GT(earth.red(), earth.blue());
    EXPECT_GT(earth.green(), earth.blue());
}

TEST(MapSnapshotter, InvalidOptionsAreErrorsThatSayWhy)
{
    struct Case
    {
        const char* name;
        void (*spoil)(MapSnapshotOptions&);
        const char* words;
    };
    const Case cases[] = {
        {"no width",
         [](MapSnapshotOptions& o) {
             o.size = {0, 200};
         },
         "size larger than zero"},
        {"negative height",
         [](MapSnapshotOptions& o) {
             o.size = {300, -1};
         },
         "size larger than zero"},
        {"nan size",
         [](MapSnapshotOptions& o) {
             // NaN makes every ordered comparison false, so a plain "size <= 0" test would let it
             // through.
             o.size = {std::nan(""), 10};
         },
         "size larger than zero"},
        {"no scale", [](MapSnapshotOptions& o) { o.scale = 0; }, "scale larger than zero"},
        {"huge",
         [](MapSnapshotOptions& o) {
             // 5000 points alone stay under the limit; times the scale they are 10000 pixels, so
             // the limit has to be applied after scaling.
             o.size = {5000, 100}, o.scale = 2;
         },
         "larger than 8192 pixels"},
        {"flat region", [](MapSnapshotOptions& o) { o.region.latitudeDelta = 0; }, "spans larger than zero"},
        {"beyond the pole", [](MapSnapshotOptions& o) { o.region.center.latitude = 95; }, "finite centre"},
        {"nan centre", [](MapSnapshotOptions& o) { o.region.center.longitude = std::nan(""); }, "finite centre"},
    };
    QObject context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapSnapshotOptions options = berlin();
        c.spoil(options);
        const auto outcome = snapshotOf(options, &context);
        EXPECT_FALSE(outcome->snapshot.has_value());
        EXPECT_TRUE(outcome->error.contains(QLatin1String(c.words))) << outcome->error.toStdString();
        EXPECT_EQ(outcome->calls, 1);
    }
    // The unspoilt options pass, so each error above comes from the one field its case changed.
    EXPECT_TRUE(MapSnapshotter::validationError(berlin()).isEmpty());
}

TEST(MapSnapshotter, ACompletionIsDroppedWhenItsContextIsGone)
{
    int goneCalls = 0;
    {
        // Destroyed at the end of this block, before the event loop has run, while both requests
        // are still pending. The valid one covers the drawing path and the invalid one the error
        // path.
        QObject gone;
        MapSnapshotter(berlin()).start(&gone, [&](std::optional<MapSnapshot>, QString) { ++goneCalls; });
        MapSnapshotOptions invalid = berlin();
        invalid.size = {};
        MapSnapshotter(invalid).start(&gone, [&](std::optional<MapSnapshot>, QString) { ++goneCalls; });
    }
    // Snapshots are drawn in order: once a later one is delivered, the earlier one has been dropped.
    QObject context;
    const auto later = snapshotOf(berlin(), &context);
    EXPECT_TRUE(later->snapshot.has_value());
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(goneCalls, 0);
}

} // namespace
} // namespace vexlo::maps
