/*
 * Checks the path of a map tile from its address template to the finished picture: the template is
 * accepted or refused, filled in for one tile, and read from settings, then tiles are gathered
 * within a time limit, drawn into a snapshot and served from disk. FakeTileFetcher stands in for
 * the server, except in the disk cache test, which fills a temporary directory before it builds a
 * NetworkTileFetcher on it. Time limits run on an installed FixedClock, so a test decides when
 * time is up by advancing it, and drains the main thread before it counts callbacks.
 */
#include "platform/maps/MapTiles.h"
#include "platform/maps/MapSnapshotter.h"

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/imagecache/ImageCaches.h"

#include "tests/platform/maps/FakeTileFetcher.h"
#include "tests/support/Drain.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vexlo::maps {
namespace {

// Puts a clock that stands still in place for one test. The destructor takes it out again even
// when a failed ASSERT leaves the test early, so no later test runs on stopped time.
struct ClockScope
{
    // Initialised before the constructor body runs, so the clock exists when it is installed.
    // Tests keep using this pointer to advance time.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 1), QTime(8, 0), QTimeZone::utc()));
    ClockScope() { Clock::install(clock); }
    ~ClockScope() { Clock::install(nullptr); }
};

TEST(MapTiles, OnlyHttpsTemplatesWithAllThreePlaceholdersAreFetchedFrom)
{
    struct Case
    {
        const char* text;
        bool accepted;
        // Part of the message a refused template must give; it stays empty for accepted rows,
        // where it is not looked at.
        const char* words;
    };
    const Case cases[] = {
        {"https://tiles.example.org/{z}/{x}/{y}.png", true, ""},
        {"  https://tiles.example.org/{z}/{x}/{y}.png?key=abc  ", true, ""},
        {"https://tiles.example.org/styles/{z}/{y}/{x}@2x", true, ""},
        {"", false, "no tile server is set"},
        {"   ", false, "no tile server is set"},
        {"http://tiles.example.org/{z}/{x}/{y}.png", false, "must use https"},
        // Plain http only to this machine's own server.
        {"http://localhost/{z}/{x}/{y}.png", true, ""},
        {"http://127.0.0.1:8080/{z}/{x}/{y}.png", true, ""},
        {"http://[::1]:8080/{z}/{x}/{y}.png", true, ""},
        {"http://localhost.example.org/{z}/{x}/{y}.png", false, "must use https"},
        {"http://10.0.0.2/{z}/{x}/{y}.png", false, "must use https"},
        {"file:///srv/tiles/{z}/{x}/{y}.png", false, "not a valid address"},
        {"ftp://tiles.example.org/{z}/{x}/{y}.png", false, "must use https"},
        {"https://tiles.example.org/{z}/{x}.png", false, "needs {z}, {x} and {y}"},
        {"https://tiles.example.org/tile.png", false, "needs {z}, {x} and {y}"},
        {"https:///{z}/{x}/{y}", false, "not a valid address"},
    };
    for (const auto& c : cases) {
        // Adds the template to a failure's output, since all the rows share the same expectations.
        SCOPED_TRACE(c.text);
        QString error;
        const auto accepted = acceptedTileTemplate(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(accepted.has_value(), c.accepted);
        // An accepted template comes back trimmed and otherwise unchanged: the second row loses
        // its outer spaces but keeps "?key=abc".
        if (c.accepted)
            EXPECT_EQ(*accepted, QString::fromLatin1(c.text).trimmed());
        else
            EXPECT_TRUE(error.contains(QLatin1String(c.words))) << error.toStdString();
    }
    // A key in the query stays out of the message.
    QString error;
    // Plain http to another host is refused, so a message is written for an address that carries a
    // key.
    EXPECT_FALSE(acceptedTileTemplate(QStringLiteral("http://tiles.example.org/{z}/{x}/{y}?key=secret"), &error));
    EXPECT_FALSE(error.contains(QLatin1String("secret"))) << error.toStdString();
}

TEST(MapTiles, TileAddressesFillInTheLevelColumnAndRow)
{
    // A TileKey is written level, column, row: {10, 550, 335} becomes /10/550/335, and the query
    // after the placeholders is kept.
    EXPECT_EQ(tileUrl(QStringLiteral("https://t.example.org/{z}/{x}/{y}.png?key=k"), {10, 550, 335}),
              QUrl(QStringLiteral("https://t.example.org/10/550/335.png?key=k")));
    // Placeholders are filled by name, not by position. With the row ahead of the column in the
    // template, {3, 7, 1} gives 3-1-7.
    EXPECT_EQ(tileUrl(QStringLiteral("https://t.example.org/{z}-{y}-{x}"), {3, 7, 1}),
              QUrl(QStringLiteral("https://t.example.org/3-1-7")));
}

TEST(MapTiles, TheSettingNamesTheServerAndNothingIsTheDefault)
{
    auto& defaults = *DefaultsSuite::named(QStringLiteral("map-tiles-test"));
    // Has to come before setValue: an unset key reads as an empty template.
    EXPECT_EQ(configuredTileTemplate(defaults), QString());
    defaults.setValue(QString::fromLatin1(tileServerTemplateKey), QStringLiteral("https://t.example.org/{z}/{x}/{y}"));
    EXPECT_EQ(configuredTileTemplate(defaults), QStringLiteral("https://t.example.org/{z}/{x}/{y}"));
    EXPECT_EQ(configuredTileTemplate(DefaultsSuite::standard()), QString()) << "only the suite handed in counts";
    // Takes the value out again, so the named suite is left as the first check above needs to find
    // it.
    defaults.remove(QString::fromLatin1(tileServerTemplateKey));
}

TEST(MapTiles, GatheringEndsWithWhatArrivedWhenTheTimeIsUpAndNeverAfterTheContextIsGone)
{
    ClockScope scope;
    FakeTileFetcher fetcher;
    fetcher.answers.insert({1, 0, 0}, solidTile(Qt::red));
    fetcher.answers.insert({1, 1, 0}, solidTile(Qt::green));
    // The third key has no answer in the fetcher, which keeps the gathering open until the time
    // limit.
    const QList<TileKey> keys{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    QObject context;
    int calls = 0;
    QHash<TileKey, QImage> got;
    loadTiles(fetcher, keys, &context, std::chrono::milliseconds(5000), [&](QHash<TileKey, QImage> tiles) {
        ++calls;
        got = std::move(tiles);
    });
    // Every key is asked for during the call itself, in the order given.
    EXPECT_EQ(fetcher.asked, keys);
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(calls, 0); // one tile is still out
    // One millisecond short of the 5000 allowed; the next step of 1 reaches the limit exactly.
    scope.clock->advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(calls, 0);
    scope.clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    ASSERT_EQ(calls, 1);
    // The tile that never came has no entry in the result, so a caller finds two images for three
    // keys.
    EXPECT_EQ(got.size(), 2);
    EXPECT_EQ(got.value({1, 1, 0}).pixelColor(5, 5), QColor(Qt::green));
    // The late answer changes nothing.
    fetcher.unanswered.first()(solidTile(Qt::blue));
    EXPECT_EQ(calls, 1);

    // All answered: done at once, before the time is up.
    calls = 0;
    // These are the two keys with answers. The clock is not advanced here, so the callback can't
    // be owed to the time limit.
    loadTiles(fetcher, keys.mid(0, 2), &context, std::chrono::milliseconds(5000),
              [&](QHash<TileKey, QImage>) { ++calls; });
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(calls, 1);

    calls = 0;
    {
        // The context is destroyed at the closing brace, before the main thread is drained and
        // before the 100 ms are up. Neither the answers nor the time limit may reach the callback
        // after that.
        QObject gone;
        loadTiles(fetcher, keys, &gone, std::chrono::milliseconds(100), [&](QHash<TileKey, QImage>) { ++calls; });
    }
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    scope.clock->advance(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
}

// A picture 300 wide and 200 high, so pixel (150, 100), read below, is its middle.
MapSnapshotOptions berlin()
{
    MapSnapshotOptions options;
    options.region = {{52.52, 13.405}, 0.02, 0.03};
    options.size = {300, 200};
    return options;
}

TEST(MapTiles, ASnapshotDrawsItsTilesAndFallsBackToTheGroundWhereTheyDoNotCome)
{
    ClockScope scope;
    const MapSnapshotOptions options = berlin();
    // The same list serves twice: it fills the first fetcher with answers, and it is what the
    // silent one must have been asked for.
    const QList<TileKey> keys = MapSnapshotter::tilesFor(options);
    ASSERT_FALSE(keys.isEmpty());
    // Tiles at the zoom level of the picture's pixels: about one tile pixel a picture pixel.
    const double scale = fitRegion(options.region, options.size).pointsPerWorld;
    // Half a level either way means the nearest whole level: at 12.4, level 12 passes and 13 does
    // not.
    EXPECT_NEAR(keys.first().z, zoomFor(scale), 0.5);
    auto fetcher = std::make_shared<FakeTileFetcher>();
    for (const TileKey& key : keys)
        fetcher->answers.insert(key, solidTile(QColor(0x20, 0x60, 0xa0)));
    QObject context;
    std::optional<MapSnapshot> result;
    MapSnapshotter snapshotter(options);
    snapshotter.setTileFetcher(fetcher);
    snapshotter.start(&context, [&](std::optional<MapSnapshot> snapshot, QString) { result = std::move(snapshot); });
    // Waits in real time while the installed clock stands still, so this result comes from the
    // answers and not from the tile time limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(result->image().pixelColor(150, 100), QColor(0x20, 0x60, 0xa0));
    // Close to the bottom left corner, to show that the tiles reach the edges of the picture and
    // not just its middle.
    EXPECT_EQ(result->image().pixelColor(3, 197), QColor(0x20, 0x60, 0xa0));

    // Nothing answers: the snapshot waits out its time, then shows the ground with its grid.
    auto silent = std::make_shared<FakeTileFetcher>();
    // Emptied so that the checks below wait for the second snapshot instead of seeing the first.
    result.reset();
    MapSnapshotter waiting(options);
    waiting.setTileFetcher(silent);
    waiting.start(&context, [&](std::optional<MapSnapshot> snapshot, QString) { result = std::move(snapshot); });
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(silent->asked, keys);
    scope.clock->advance(MapSnapshotter::tileTimeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    const QImage image = result->image();
    const QColor ground = groundPalette(MapStyle::standard, false).ground;
    int groundPixels = 0, linePixels = 0;
    // Counts along one row of 300 pixels. More than 250 must match the ground exactly and at least
    // one must not, so 290 and 10 pass while a plain picture without a grid fails.
    for (int x = 0; x < image.width(); ++x)
        (image.pixelColor(x, 100) == ground ? groundPixels : linePixels) += 1;
    EXPECT_GT(groundPixels, 250);
    EXPECT_GT(linePixels, 0);
}

TEST(MapTiles, TheFetcherServesTilesFromItsDiskCacheAndDropsBrokenOnes)
{
    QTemporaryDir dir;
    const QString templ = QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidTile(QColor(0x11, 0x88, 0x44)).save(&buffer, "PNG");
    {
        imagecache::DiskCache disk(dir.path(), 1 << 20);
        ASSERT_TRUE(disk.setData(tileUrl(templ, {5, 17, 10}).toString(), png));
        ASSERT_TRUE(disk.setData(tileUrl(templ, {5, 18, 10}).toString(), QByteArray("not a picture")));
    }
    NetworkTileFetcher fetcher(templ, dir.path());
    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // image. A single optional could not tell "not yet" from "no tile".
    std::optional<std::optional<QImage>> answer;
    fetcher.fetch({5, 17, 10}, [&](std::optional<QImage> image) { answer = std::move(image); });
    EXPECT_FALSE(answer.has_value()); // never inside the call
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->pixelColor(0, 0), QColor(0x11, 0x88, 0x44));
    // The broken entry is removed rather than served again.
    imagecache::DiskCache check(dir.path(), 1 << 20);
    const QString broken = tileUrl(templ, {5, 18, 10}).toString();
    // The first fetcher was asked for another tile, so the broken entry must still be there.
    // Without this check the last line could pass for the wrong reason.
    EXPECT_TRUE(check.data(broken).has_value());
    NetworkTileFetcher second(templ, dir.path());
    second.fetch({5, 18, 10}, [](std::optional<QImage>) {});
    // Read straight after fetch returns, with no event loop run in between: the entry has to be
    // dropped within the call.
    EXPECT_FALSE(check.data(broken).has_value());
}

} // namespace
} // namespace vexlo::maps
