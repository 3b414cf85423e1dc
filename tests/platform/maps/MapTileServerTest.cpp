/*
 * Checks which tile server a map style gets, how its tiles are fetched and cached, and how light
 * tiles are turned dark. The choice and the filter are tested as plain functions, the settings
 * through a defaults suite of their own. The fetching tests talk to an HTTP server on the loopback
 * interface, with a temporary directory as the cache and a fixed clock that is moved by hand to
 * age the tiles. A second fetcher on the same directory shows what was really stored, as it shares
 * nothing else with the first.
 */
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/MapTiles.h"

#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"

#include "tests/platform/maps/FakeTileFetcher.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vexlo::maps {
namespace {

using test::LoopbackHttpServer;
using test::LoopbackRequest;
using test::LoopbackResponse;

const QString standardAddress = QStringLiteral("https://std.example.org/{z}/{x}/{y}.png");
// Has {y} before {x}, unlike the other two. The tests compare these three addresses as text and
// fetch nothing from them.
const QString imageryAddress = QStringLiteral("https://sat.example.org/{z}/{y}/{x}.jpg");
const QString darkAddress = QStringLiteral("https://night.example.org/{z}/{x}/{y}.png");

TEST(MapTileServer, EachStyleTakesItsOwnAddressAndDarkFallsBackToTheFilteredLightTiles)
{
    // The servers are listed as standard, imagery, dark. An expected value of nullopt means that
    // no tile layer is chosen and the map shows its drawn ground.
    struct Case
    {
        const char* name;
        TileServers servers;
        MapStyle style;
        bool dark;
        std::optional<TileLayerChoice> expected;
    };
    const TileServer standard{standardAddress, QStringLiteral("© Street maps")};
    const TileServer imagery{imageryAddress, QStringLiteral("© Pictures from above")};
    const TileServer night{darkAddress, QStringLiteral("© Night maps")};
    const TileServer nightWithoutText{darkAddress, QString()};
    // Refused for its http scheme; the end of the test checks that the reported error names https.
    const TileServer broken{QStringLiteral("http://night.example.org/{z}/{x}/{y}.png"), QStringLiteral("x")};
    const Case cases[] = {
        {"standard light",
         {standard, imagery, night},
         MapStyle::standard,
         false,
         TileLayerChoice{standardAddress, standard.attribution, false}},
        {"standard dark with a dark address",
         {standard, imagery, night},
         MapStyle::standard,
         true,
         TileLayerChoice{darkAddress, night.attribution, false}},
        {"a dark address without its own text shows the standard one",
         {standard, {}, nightWithoutText},
         MapStyle::standard,
         true,
         TileLayerChoice{darkAddress, standard.attribution, false}},
        {"standard dark without a dark address filters the light tiles",
         {standard, imagery, {}},
         MapStyle::standard,
         true,
         TileLayerChoice{standardAddress, standard.attribution, true}},
        {"a refused dark address filters the light tiles",
         {standard, {}, broken},
         MapStyle::standard,
         true,
         TileLayerChoice{standardAddress, standard.attribution, true}},
        {"imagery light",
         {standard, imagery, night},
         MapStyle::imagery,
         false,
         TileLayerChoice{imageryAddress, imagery.attribution, false}},
        {"imagery dark is the same pictures",
         {standard, imagery, night},
         MapStyle::imagery,
         true,
         TileLayerChoice{imageryAddress, imagery.attribution, false}},
        {"imagery without its address draws its ground", {standard, {}, night}, MapStyle::imagery, false, std::nullopt},
        {"a dark address alone draws nothing in light appearance",
         {{}, {}, night},
         MapStyle::standard,
         false,
         std::nullopt},
        {"a dark address alone still serves the dark map",
         {{}, {}, night},
         MapStyle::standard,
         true,
         TileLayerChoice{darkAddress, night.attribution, false}},
        {"nothing set", {}, MapStyle::standard, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen = chooseTileLayer(c.servers, c.style, c.dark);
        // Compared before the fields are read, so a layer chosen where none is expected fails here
        // as well as the reverse.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value());
        if (!chosen)
            continue;
        EXPECT_EQ(chosen->address, c.expected->address);
        EXPECT_EQ(chosen->attribution, c.expected->attribution);
        EXPECT_EQ(chosen->darkFilter, c.expected->darkFilter);
    }
    QStringList errors;
    // A refused dark address does two things at once: the choice still succeeds with the light
    // tiles, and the reason is added to the list.
    EXPECT_TRUE(chooseTileLayer({standard, {}, broken}, MapStyle::standard, true, &errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("https"))) << errors.first().toStdString();
}

TEST(MapTileServer, TheSettingsNameTheServersBesideTheirAttribution)
{
    auto& defaults = *DefaultsSuite::named(QStringLiteral("map-tile-server-test"));
    const auto set = [&](const char* key, const QString& value) { defaults.setValue(QString::fromLatin1(key), value); };
    set(tileServerTemplateKey, standardAddress);
    set(tileServerAttributionKey, QStringLiteral("© Street maps"));
    set(imageryTileServerTemplateKey, imageryAddress);
    set(imageryTileServerAttributionKey, QStringLiteral("© Pictures from above"));
    set(darkTileServerTemplateKey, darkAddress);
    set(darkTileServerAttributionKey, QStringLiteral("© Night maps"));
    const TileServers servers = TileServers::configured(defaults);
    EXPECT_EQ(servers.standard.address, standardAddress);
    EXPECT_EQ(servers.standard.attribution, QStringLiteral("© Street maps"));
    EXPECT_EQ(servers.imagery.address, imageryAddress);
    EXPECT_EQ(servers.imagery.attribution, QStringLiteral("© Pictures from above"));
    EXPECT_EQ(servers.dark.address, darkAddress);
    EXPECT_EQ(servers.dark.attribution, QStringLiteral("© Night maps"));

    // The layers the maps get: the dark standard map has its own fetcher, imagery its own, each with its text.
    const MapTileLayers layers = MapTileLayers::configured(defaults);
    EXPECT_NE(layers.standard.fetcher, nullptr);
    EXPECT_NE(layers.standardDark.fetcher, nullptr);
    EXPECT_NE(layers.imagery.fetcher, nullptr);
    // With one fetcher for both, light and dark tiles of the same key could not be told apart.
    EXPECT_NE(layers.standard.fetcher, layers.standardDark.fetcher);
    // Imagery has no dark variant, so asking for it in dark appearance must give the imagery text
    // and not that of the night maps.
    EXPECT_EQ(layers.layer(MapStyle::imagery, true).attribution, QStringLiteral("© Pictures from above"));
    EXPECT_EQ(layers.layer(MapStyle::standard, true).attribution, QStringLiteral("© Night maps"));
    EXPECT_EQ(layers.layer(MapStyle::standard, false).attribution, QStringLiteral("© Street maps"));

    // Clears the suite for the next run and sets up the last check, where nothing is configured.
    // The checks above are all EXPECT, so this is reached even after one of them fails.
    for (const char* key : {tileServerTemplateKey, tileServerAttributionKey, imageryTileServerTemplateKey,
                            imageryTileServerAttributionKey, darkTileServerTemplateKey, darkTileServerAttributionKey})
        defaults.remove(QString::fromLatin1(key));
    const MapTileLayers none = MapTileLayers::configured(defaults);
    EXPECT_EQ(none.standard.fetcher, nullptr);
    EXPECT_EQ(none.standardDark.fetcher, nullptr);
    EXPECT_EQ(none.imagery.fetcher, nullptr);
}

TEST(MapTileServer, TheDarkFilterTurnsPaperDarkAndInkLightAndKeepsHues)
{
    // The bounds are HSL lightness, the mean of the largest and smallest channel. Pale water has
    // (170 + 223) / 2 / 255 = 0.77 and must end between 0.15 and 0.35. Black must stop at 0.8, so
    // a plain inversion, which would make it 1, does not pass.
    struct Case
    {
        const char* name;
        QColor light;
        float minimumLightness;
        float maximumLightness;
    };
    const Case cases[] = {
        {"white paper", Qt::white, 0.0F, 0.15F},
        {"black lettering", Qt::black, 0.7F, 0.8F},
        {"pale water", QColor(0xaa, 0xd3, 0xdf), 0.15F, 0.35F},
        {"green park", QColor(0xc8, 0xfa, 0xcc), 0.1F, 0.3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage dark = darkFilteredTile(solidTile(c.light));
        ASSERT_EQ(dark.size(), QSize(256, 256));
        const QColor turned = dark.pixelColor(128, 128);
        EXPECT_GE(turned.lightnessF(), c.minimumLightness);
        EXPECT_LE(turned.lightnessF(), c.maximumLightness);
        // White and black have no hue to compare; Qt reports -1 for such colours.
        if (c.light.hslSaturationF() > 0.1F) {
            // Hues run from 0 to 1, so 0.02 is about 7 degrees. Inverting the channels would turn
            // the hue by half a circle, or 0.5.
            EXPECT_NEAR(turned.hslHueF(), c.light.hslHueF(), 0.02);
        }
    }
    // What is see-through stays so.
    QImage clear(8, 8, QImage::Format_ARGB32);
    // Transparent pixels hold black under a zero alpha. A filter that lightened them and lost the
    // alpha would cover what lies below with a pale tile.
    clear.fill(Qt::transparent);
    EXPECT_EQ(darkFilteredTile(clear).pixelColor(4, 4).alpha(), 0);
}

TEST(MapTileServer, ThreeTimesPicturesAskForTilesAtTwoPixelsAPoint)
{
    MapSnapshotOptions options;
    options.region = {{52.52, 13.405}, 0.05, 0.09};
    options.size = {1067, 600};
    // At three pixels a point the picture is 3201 x 1800 pixels, about 12.5 x 7 tiles of 256
    // pixels, or some 88. At two it is 2134 x 1200, about 8.3 x 4.7 tiles, or some 39, which
    // leaves room under the limit of 64 checked below.
    options.scale = 3;
    const QList<TileKey> keys = MapSnapshotter::tilesFor(options);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_LE(keys.size(), 64);
    // Tiles exist at whole zoom levels, and the nearest one is at most half a level from the exact
    // zoom.
    EXPECT_NEAR(keys.first().z, zoomFor(fitRegion(options.region, options.size * 2).pointsPerWorld), 0.5);
}

// Holds the time still until a test advances it, so tiles age without waiting. Declare it before
// the fetchers: locals are destroyed in reverse order, so the fixed clock then stays installed for
// as long as they live.
struct ClockScope
{
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 1), QTime(8, 0), QTimeZone::utc()));
    ClockScope() { Clock::install(clock); }
    ~ClockScope() { Clock::install(nullptr); }
};

struct VersionScope
{
    // Read by the member initialiser, which runs before the constructor body sets the new version;
    // the destructor can therefore put the old one back.
    QString before = QCoreApplication::applicationVersion();
    explicit VersionScope(const QString& version) { QCoreApplication::setApplicationVersion(version); }
    ~VersionScope() { QCoreApplication::setApplicationVersion(before); }
};

// PNG is lossless, so the tests can compare a fetched colour with the sent one for equality.
QByteArray pngOf(QColor colour)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidTile(colour).save(&buffer, "PNG");
    return png;
}

LoopbackResponse tileAnswer(QColor colour, QList<std::pair<QByteArray, QByteArray>> headers = {})
{
    return {200, pngOf(colour), "image/png", std::move(headers)};
}

/// Fetches one tile and waits for its answer: the colour of its middle, or an invalid colour for none.
QColor fetchedColour(MapTileFetcher& fetcher, TileKey key)
{
    // The outer optional says whether an answer has come, the inner one whether it holds a
    // picture. With a single optional, a failed fetch would look like one still under way and run
    // into the timeout.
    std::optional<std::optional<QImage>> answer;
    fetcher.fetch(key, [&](std::optional<QImage> image) { answer = std::move(image); });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 10000) || !answer->has_value())
        return {};
    return (*answer)->pixelColor(128, 128);
}

TEST(MapTileServer, RequestsNameVexloAndItsVersionAndNoMoreThanTwoAreInFlight)
{
    ClockScope clock;
    VersionScope version(QStringLiteral("1.4.2"));
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackRequest&) { return std::nullopt; }); // held until released
    QTemporaryDir dir;
    NetworkTileFetcher fetcher(server.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"), dir.path());
    // Counts pictures, not callbacks: a fetch that ends without one adds 0, so reaching 6 means
    // that all six tiles arrived.
    int answered = 0;
    for (int x = 0; x < 6; ++x)
        fetcher.fetch({3, x, 2}, [&](std::optional<QImage> image) { answered += image ? 1 : 0; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 2; }, 5000));
    QTest::qWait(200); // none of the other four may follow while two are out
    EXPECT_EQ(server.requests().size(), 2);
    // Six tiles at two a time take three rounds. The requests seen before each release are 2, 4
    // and 6; after the last there is nothing more to be held, so that round skips the wait.
    for (int round = 0; round < 3; ++round) {
        const auto before = server.requests().size();
        server.release(tileAnswer(Qt::darkGreen));
        if (before < 6) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 2 || answered == 6; }, 5000));
        }
        EXPECT_LE(server.heldCount(), 2);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 6; }, 5000));
    ASSERT_EQ(server.requests().size(), 6);
    // In the order asked, each with the same name.
    for (int x = 0; x < 6; ++x) {
        const LoopbackRequest& request = server.requests()[x];
        EXPECT_EQ(request.path(), QStringLiteral("/tiles/3/%1/2.png").arg(x));
        EXPECT_EQ(request.header("user-agent"), QByteArray("Vexlo/1.4.2"));
        // The cache directory starts empty, so there is no stored validator to send.
        EXPECT_TRUE(request.header("if-none-match").isEmpty());
    }
}

TEST(MapTileServer, TilesAreKeptAsLongAsTheServerSaysAndRevalidatedAfter)
{
    ClockScope clock;
    VersionScope version(QStringLiteral("1.4.2"));
    LoopbackHttpServer server;
    QTemporaryDir dir;
    const QString address = server.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png");
    int answers = 0;
    // Plays a server with one version of the tile: a request that carries its ETag gets an empty
    // 304 with a longer lifetime, any other the picture with a lifetime of 60 seconds. The counter
    // shows which fetches reached the server at all.
    server.setHandler([&](const LoopbackRequest& request) -> std::optional<LoopbackResponse> {
        ++answers;
        if (request.header("if-none-match") == "\"v1\"")
            return LoopbackResponse{304, {}, {}, {{"Cache-Control", "max-age=600"}}};
        return tileAnswer(Qt::darkBlue, {{"Cache-Control", "public, max-age=60"}, {"ETag", "\"v1\""}});
    });
    {
        // This fetcher ends with the block, so the next one can have the tile only from the
        // directory.
        NetworkTileFetcher fetcher(address, dir.path());
        EXPECT_EQ(fetchedColour(fetcher, {4, 1, 1}), QColor(Qt::darkBlue));
        EXPECT_EQ(answers, 1);
        // Fresh: served again without asking, also by the next fetcher on the same cache.
        EXPECT_EQ(fetchedColour(fetcher, {4, 1, 1}), QColor(Qt::darkBlue));
    }
    NetworkTileFetcher next(address, dir.path());
    EXPECT_EQ(fetchedColour(next, {4, 1, 1}), QColor(Qt::darkBlue));
    EXPECT_EQ(answers, 1);

    // Stale after its minute: asked again with its validator, and the server's "not modified" keeps it.
    clock.clock->advance(61);
    EXPECT_EQ(fetchedColour(next, {4, 1, 1}), QColor(Qt::darkBlue));
    ASSERT_EQ(answers, 2);
    // The validator goes back exactly as it was received, with the quotes that are part of an
    // ETag.
    EXPECT_EQ(server.requests().last().header("if-none-match"), QByteArray("\"v1\""));
    EXPECT_EQ(server.requests().last().header("user-agent"), QByteArray("Vexlo/1.4.2"));
    // The answer to the revalidation renewed it for ten minutes.
    clock.clock->advance(500);
    EXPECT_EQ(fetchedColour(next, {4, 1, 1}), QColor(Qt::darkBlue));
    // 500 seconds are past the first lifetime of 60 but within the 600 that came with the 304. A
    // fetcher that ignored the headers of the 304 would have asked a third time.
    EXPECT_EQ(answers, 2);
}

TEST(MapTileServer, WhatTheServerForbidsToKeepOrFailsToSendIsNotKept)
{
    struct Case
    {
        const char* name;
        LoopbackResponse answer;
        bool served;
    };
    // A tile marked no-store is still shown, just not kept. The 404 carries a valid picture, so
    // the status has to decide and not the body; the last case is the reverse, a good status with
    // a body that is no image.
    const Case cases[] = {
        {"no-store", tileAnswer(Qt::darkRed, {{"Cache-Control", "no-store"}}), true},
        {"not found", {404, pngOf(Qt::darkRed), "image/png", {}}, false},
        {"server error", {503, "busy", "text/plain", {}}, false},
        {"not a picture", {200, "<html></html>", "text/html", {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockScope clock;
        LoopbackHttpServer server;
        server.setHandler([&](const LoopbackRequest&) { return c.answer; });
        QTemporaryDir dir;
        const QString address = server.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png");
        {
            NetworkTileFetcher fetcher(address, dir.path());
            EXPECT_EQ(fetchedColour(fetcher, {2, 1, 1}).isValid(), c.served);
        }
        NetworkTileFetcher again(address, dir.path());
        EXPECT_EQ(fetchedColour(again, {2, 1, 1}).isValid(), c.served);
        // One request from each fetcher. The clock stands still here, so the second cannot come
        // from a tile that has merely expired.
        EXPECT_EQ(server.requests().size(), 2); // asked again each time
    }
}

TEST(MapTileServer, AStaleTileIsShownWhenTheServerCannotBeReached)
{
    ClockScope clock;
    QTemporaryDir dir;
    QString address;
    {
        // Lives only in this block: after it nothing answers at the address, while the tile stays
        // in the directory.
        LoopbackHttpServer server;
        server.setHandler([](const LoopbackRequest&) {
            return tileAnswer(Qt::darkCyan, {{"Cache-Control", "max-age=10"}});
        });
        address = server.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png");
        NetworkTileFetcher fetcher(address, dir.path());
        // Fills the cache; without a stored tile the check at the end would have nothing to fall
        // back on, hence ASSERT.
        ASSERT_EQ(fetchedColour(fetcher, {2, 0, 0}), QColor(Qt::darkCyan));
    }
    // Well past the 10 seconds allowed, so the tile is no longer fresh and is served just because
    // asking again fails.
    clock.clock->advance(3600);
    NetworkTileFetcher offline(address, dir.path());
    EXPECT_EQ(fetchedColour(offline, {2, 0, 0}), QColor(Qt::darkCyan));
}

TEST(MapTileServer, TheDarkLayerWithoutItsOwnServerDrawsTheLightTilesDarkened)
{
    auto light = std::make_shared<FakeTileFetcher>();
    light->everyTile = solidTile(Qt::white);
    DarkFilteredTileFetcher dark(light);
    std::optional<QImage> got;
    // An answer without a picture leaves this empty, so a failed fetch shows up as a timeout of
    // the wait below.
    dark.fetch({1, 0, 0}, [&](std::optional<QImage> image) { got = std::move(image); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000));
    EXPECT_LT(got->pixelColor(10, 10).lightnessF(), 0.15);
    // The wrapper passes the key on unchanged and asks the light fetcher once for one tile.
    ASSERT_EQ(light->asked.size(), 1);
    EXPECT_EQ(light->asked.first(), (TileKey{1, 0, 0}));
}

} // namespace
} // namespace vexlo::maps
