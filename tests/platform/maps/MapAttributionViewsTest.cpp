/*
 * Checks the map attribution by counting pixels that differ from a known flat colour: in a picture
 * painted directly, in a finished snapshot and in a live map window. Flat tiles from solidTile
 * make the count meaningful, because whatever departs from the tile colour has to come from
 * something drawn over it. The live test feeds a MapView from three fake layers whose pictures
 * arrive later on the GUI thread, so it waits for the window to show them before it reads pixels.
 */
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/MapTiles.h"
#include "platform/maps/MapView.h"

#include "tests/platform/maps/FakeTileFetcher.h"
#include "tests/support/QmlHarness.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace vexlo::maps {
namespace {

using test::QmlHarness;

/// The part of `image` in `area` that is not `background`.
int changedPixels(const QImage& image, const QRect& area, QColor background)
{
    // QRect's bottom() and right() are inclusive, hence the <=: 30 rows from 170 end at 199. A
    // null QRect ends at -1, so it counts 0. The area has to lie inside the image, as pixelColor
    // gives an invalid colour outside it, which would count as changed.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != background ? 1 : 0;
    }
    return count;
}

TEST(MapAttributionViews, TheAttributionIsDrawnInItsCornerAndNothingIsDrawnWithoutIt)
{
    struct Case
    {
        const char* name;
        QString text;
        Qt::Corner corner;
        QRect inked;
        QRect clean;
    };
    const QString text = QStringLiteral("© Street maps contributors");
    // The empty and the blank text must leave all 300 by 200 pixels untouched; their null inked
    // area skips the lower bound below.
    const Case cases[] = {
        {"bottom leading", text, Qt::BottomLeftCorner, QRect(0, 170, 150, 30), QRect(150, 0, 150, 170)},
        {"top trailing", text, Qt::TopRightCorner, QRect(150, 0, 150, 30), QRect(0, 30, 150, 170)},
        {"empty", QString(), Qt::BottomLeftCorner, QRect(), QRect(0, 0, 300, 200)},
        {"blank", QStringLiteral("  "), Qt::TopRightCorner, QRect(), QRect(0, 0, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x20, 0x60, 0xa0));
        QPainter painter(&image);
        drawAttribution(painter, QRectF(0, 0, 300, 200), c.text, false, c.corner);
        painter.end();
        EXPECT_EQ(changedPixels(image, c.clean, QColor(0x20, 0x60, 0xa0)), 0);
        if (!c.inked.isNull()) {
            EXPECT_GT(changedPixels(image, c.inked, QColor(0x20, 0x60, 0xa0)), 200);
        }
    }
    // A long text stays inside the picture.
    QImage narrow(120, 40, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(Qt::black);
    QPainter painter(&narrow);
    drawAttribution(painter, QRectF(0, 0, 120, 40), text.repeated(4), true, Qt::BottomLeftCorner);
    painter.end();
    EXPECT_EQ(changedPixels(narrow, QRect(116, 0, 4, 40), Qt::black), 0);
}

TEST(MapAttributionViews, ASnapshotWithTilesCarriesTheirAttributionAndOneWithoutTilesDoesNot)
{
    MapSnapshotOptions options;
    options.region = {{52.52, 13.405}, 0.02, 0.03};
    options.size = {300, 200};
    options.scale = 2;
    options.attribution = QStringLiteral("© Street maps contributors");
    options.attributionCorner = Qt::TopRightCorner;
    const QColor tile(0x20, 0x60, 0xa0);
    QHash<TileKey, QImage> tiles;
    for (const TileKey& key : MapSnapshotter::tilesFor(options))
        tiles.insert(key, solidTile(tile));
    // With no tiles the next picture would be the bare ground, and the counts against the tile
    // colour would mean nothing.
    ASSERT_FALSE(tiles.isEmpty());
    const QImage drawn = MapSnapshotter::draw(options, tiles).image();
    ASSERT_EQ(drawn.size(), QSize(600, 400));
    // At scale 2 these 60 rows are the top 30 points of the picture; everything below them must be
    // pure tile colour.
    EXPECT_GT(changedPixels(drawn, QRect(300, 0, 300, 60), tile), 400);
    EXPECT_EQ(changedPixels(drawn, QRect(0, 60, 600, 340), tile), 0);

    const QImage ground = MapSnapshotter::draw(options).image();
    const QColor paper = groundPalette(MapStyle::standard, false).ground;
    // The grid may cross the corner; the plate and its letters would change far more of it.
    const int corner = changedPixels(ground, QRect(400, 8, 190, 30), paper);
    // Allows 760 of the 5700 pixels to differ, enough for a few grid lines.
    EXPECT_LT(corner, 190 * 4);
}

/// The window's pixel at a point, in points.
QColor pixelAt(const QImage& image, QPointF point)
{
    // A grabbed window may hold several pixels per point: at a ratio of 2, point (200, 100) is
    // pixel (400, 200).
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio));
}

TEST(MapAttributionViews, AMapTakesTheLayerOfItsStyleAndAppearanceAndShowsItsAttribution)
{
    struct Layer
    {
        QColor colour;
        QString attribution;
    };
    const Layer standard{QColor(0xe0, 0xd8, 0xc0), QStringLiteral("© Street maps")};
    const Layer night{QColor(0x20, 0x24, 0x30), QStringLiteral("© Night maps")};
    const Layer imagery{QColor(0x40, 0x60, 0x30), QStringLiteral("© Pictures from above")};
    // With everyTile set, the fetcher answers whichever keys the map asks for, so a layer is
    // recognised by its colour alone.
    const auto layerOf = [](const Layer& layer) {
        auto fetcher = std::make_shared<FakeTileFetcher>();
        fetcher->everyTile = solidTile(layer.colour);
        return MapTileLayer{fetcher, layer.attribution};
    };
    // Declared before the harness and so destroyed after it: the map never outlives its source,
    // even when an ASSERT leaves the test early.
    MapTileSource source(MapTileLayers{layerOf(standard), layerOf(night), layerOf(imagery)});

    struct Case
    {
        MapView::Style style;
        MapView::ColorScheme scheme;
        const Layer* expected;
    };
    // Imagery expects the same layer in both schemes. The last row also leaves the map on the
    // standard layer, which the inset checks after the loop compare against.
    const Case cases[] = {
        {MapView::Style::Standard, MapView::ColorScheme::Light, &standard},
        {MapView::Style::Standard, MapView::ColorScheme::Dark, &night},
        {MapView::Style::Imagery, MapView::ColorScheme::Light, &imagery},
        {MapView::Style::Imagery, MapView::ColorScheme::Dark, &imagery},
        {MapView::Style::Standard, MapView::ColorScheme::Light, &standard}, // and back
    };
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nimport Vexlo.Maps\nMapView { width: 393; height: 300 }\n"));
    auto* map = qobject_cast<MapView*>(harness.root());
    ASSERT_NE(map, nullptr);
    map->setTileSource(&source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected->attribution.toStdString());
        map->setMapStyle(c.style);
        map->setColorScheme(c.scheme);
        EXPECT_EQ(map->tileAttribution(), c.expected->attribution);
        // The attribution text is expected at once, but the tiles are dispatched, so the picture
        // is polled until the new colour shows.
        ASSERT_TRUE(harness.settleUntil([&] { return pixelAt(harness.grab(), {200, 100}) == c.expected->colour; }));
        // The attribution's plate sits in the bottom-leading corner, nowhere else.
        const QImage shot = harness.grab();
        int inked = 0;
        for (int x = 4; x < 90; ++x) {
            for (int y = 282; y < 296; ++y)
                inked += pixelAt(shot, QPointF(x, y)) != c.expected->colour ? 1 : 0;
        }
        EXPECT_GT(inked, 300);
        EXPECT_EQ(pixelAt(shot, {380, 290}), c.expected->colour);
        EXPECT_EQ(pixelAt(shot, {10, 10}), c.expected->colour);
    }
    // A sheet over the map's foot and leading side: the plate moves into the part left free.
    map->setProperty("attributionBottomInset", 100);
    // The area searched below is the earlier one moved by the insets: x from 4 + 120 = 124, y from
    // 282 - 100 = 182.
    map->setProperty("attributionLeadingInset", 120);
    harness.settle();
    const QImage covered = harness.grab();
    int moved = 0;
    for (int x = 124; x < 200; ++x) {
        for (int y = 182; y < 196; ++y)
            moved += pixelAt(covered, QPointF(x, y)) != standard.colour ? 1 : 0;
    }
    EXPECT_GT(moved, 300);
    // This point lies where the plate was searched for before the insets, so the old plate has to
    // be gone.
    EXPECT_EQ(pixelAt(covered, {30, 290}), standard.colour);

    // Without a source the ground alone shows, with nothing to attribute.
    map->setTileSource(nullptr);
    EXPECT_TRUE(map->tileAttribution().isEmpty());
}

} // namespace
} // namespace vexlo::maps
