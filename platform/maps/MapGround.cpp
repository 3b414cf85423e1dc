/*
 * Paints the map's background: a flat colour, then raster tiles, or a grid if no tile could be
 * drawn. World positions run from 0 to 1 across one copy of the world; they are taken relative to
 * the viewport's centre and scaled to points before the painter's transform turns, tilts and
 * centres them. Subtracting the centre first keeps the numbers handed to the painter small at high
 * zoom. `tilesCovering` names the tiles a view needs, and `tileWorldRect` places them again when
 * they are drawn.
 */
#include "platform/maps/MapGround.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace vexlo::maps {
namespace {

/// Surface points from the viewport's centre, rotated and foreshortened: the painter maps world offsets (in
/// points at the viewport's scale) straight onto the surface.
QTransform worldOffsetTransform(const MapViewport& viewport)
{
    // Points pass through these steps in reverse: rotated by the heading, then flattened by the
    // pitch, then moved to the middle of the surface. Another order would tilt along the wrong
    // axis. A pitch of 60 degrees halves the vertical extent.
    QTransform transform;
    transform.translate(viewport.size.width() / 2, viewport.size.height() / 2);
    transform.scale(1, std::cos(viewport.pitch * M_PI / 180.0));
    transform.rotate(-viewport.heading);
    return transform;
}

// Expects the painter to carry `worldOffsetTransform` already, since the lines are given as
// offsets from the centre.
void drawGrid(QPainter& painter, const MapViewport& viewport, const GroundPalette& palette)
{
    const QRectF visible = viewport.visibleWorldRect();
    const double spacing = gridSpacing(viewport.pointsPerWorld);
    const double scale = viewport.pointsPerWorld;
    const auto toPoints = [&](double world, double center) { return (world - center) * scale; };
    // Lines keep their width on screen whatever the tilt: cosmetic pens.
    QPen minor(palette.minorLine, 1);
    minor.setCosmetic(true);
    QPen major(palette.majorLine, 1.5);
    major.setCosmetic(true);
    const double top = toPoints(visible.top(), viewport.center.y());
    const double bottom = toPoints(visible.bottom(), viewport.center.y());
    const double left = toPoints(visible.left(), viewport.center.x());
    const double right = toPoints(visible.right(), viewport.center.x());
    // Every fourth line counted from world position 0 is major, so a line keeps its weight while
    // the map moves. Rounding absorbs the error that repeated adding of `spacing` could leave.
    const auto isMajor = [spacing](double line) { return std::fmod(std::abs(std::round(line / spacing)), 4.0) == 0; };
    // Starts at the grid line on or just before the visible edge, so lines stay fixed to the world
    // instead of the view.
    for (double x = std::floor(visible.left() / spacing) * spacing; x <= visible.right(); x += spacing) {
        painter.setPen(isMajor(x) ? major : minor);
        const double px = toPoints(x, viewport.center.x());
        painter.drawLine(QPointF(px, top), QPointF(px, bottom));
    }
    for (double y = std::floor(visible.top() / spacing) * spacing; y <= visible.bottom(); y += spacing) {
        painter.setPen(isMajor(y) ? major : minor);
        const double py = toPoints(y, viewport.center.y());
        painter.drawLine(QPointF(left, py), QPointF(right, py));
    }
}

} // namespace

GroundPalette groundPalette(MapStyle style, bool dark)
{
    if (style == MapStyle::imagery) {
        return dark ? GroundPalette{QColor(0x2f, 0x2d, 0x26), QColor(0x38, 0x36, 0x2e), QColor(0x42, 0x3f, 0x35)}
                    : GroundPalette{QColor(0x5c, 0x5a, 0x4a), QColor(0x65, 0x63, 0x52), QColor(0x70, 0x6d, 0x5b)};
    }
    return dark ? GroundPalette{QColor(0x24, 0x26, 0x2a), QColor(0x2e, 0x31, 0x36), QColor(0x38, 0x3b, 0x41)}
                : GroundPalette{QColor(0xf1, 0xef, 0xea), QColor(0xe3, 0xe0, 0xd9), QColor(0xd6, 0xd2, 0xc9)};
}

double gridSpacing(double pointsPerWorld)
{
    // Written this way round so that NaN is caught along with zero and negative scales.
    if (!(pointsPerWorld > 0))
        return 1;
    // The largest power-of-two fraction of the world that is at least 64 points wide.
    const double level = std::floor(std::log2(pointsPerWorld / 64.0));
    return std::exp2(-std::max(0.0, level));
}

QRectF tileWorldRect(const TileKey& key, const QRectF& visible)
{
    const int count = 1 << key.z;
    double column = key.x;
    // Shifts the tile by whole worlds until it reaches the visible span. With z = 2, x = 0 and a
    // view from 0.9 to 1.1, column 0 ends at 0.25 and becomes column 4, which lies from 1.0 to
    // 1.25.
    while ((column + 1) / count < visible.left())
        column += count;
    while (column / count > visible.right())
        column -= count;
    return {column / count, static_cast<double>(key.y) / count, 1.0 / count, 1.0 / count};
}

QList<TileKey> tilesCovering(const MapViewport& viewport, int maximumZoom)
{
    const int z = std::clamp(static_cast<int>(std::lround(zoomFor(viewport.pointsPerWorld))), 0, maximumZoom);
    const int count = 1 << z;
    const QRectF visible = viewport.visibleWorldRect();
    QList<TileKey> keys;
    const int firstRow = std::max(0, static_cast<int>(std::floor(visible.top() * count)));
    const int lastRow = std::min(count - 1, static_cast<int>(std::floor(visible.bottom() * count)));
    const int firstColumn = static_cast<int>(std::floor(visible.left() * count));
    // At most one full turn of columns is listed, so no tile appears twice when the view is wider
    // than the world.
    const int lastColumn = std::min(firstColumn + count - 1, static_cast<int>(std::floor(visible.right() * count)));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            keys.append({z, ((column % count) + count) % count, row});
    }
    return keys;
}

void drawGround(QPainter& painter, const MapViewport& viewport, MapStyle style, bool dark,
                const QHash<TileKey, QImage>& tiles)
{
    const GroundPalette palette = groundPalette(style, dark);
    painter.save();
    // Filled before the transform is set, so the colour covers the whole surface even when the map
    // is turned or tilted.
    painter.fillRect(QRectF(QPointF(0, 0), viewport.size), palette.ground);
    // Combined with the transform the painter already has, not put in its place, so the caller's
    // own offset or scale still holds.
    painter.setTransform(worldOffsetTransform(viewport), true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    bool drewTile = false;
    if (!tiles.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QRectF visible = viewport.visibleWorldRect();
        // Coarser levels first, so that sharper tiles cover them where both are at hand.
        QList<TileKey> keys = tiles.keys();
        std::sort(keys.begin(), keys.end(), [](const TileKey& a, const TileKey& b) { return a.z < b.z; });
        for (const TileKey& key : keys) {
            const QImage& tile = tiles[key];
            // Null images do not count as drawn; if there are no others, the grid appears.
            if (tile.isNull())
                continue;
            const QRectF world = tileWorldRect(key, visible);
            const QRectF target((world.left() - viewport.center.x()) * viewport.pointsPerWorld,
                                (world.top() - viewport.center.y()) * viewport.pointsPerWorld,
                                world.width() * viewport.pointsPerWorld, world.height() * viewport.pointsPerWorld);
            // Each tile overlaps its neighbours by half a point: edges at fractions of a pixel would otherwise
            // blend with the ground into faint seams.
            painter.drawImage(target.adjusted(0, 0, 0.5, 0.5), tile);
            drewTile = true;
        }
    }
    if (!drewTile)
        drawGrid(painter, viewport, palette);
    painter.restore();
}

} // namespace vexlo::maps
