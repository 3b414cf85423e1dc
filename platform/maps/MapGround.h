#pragma once
// The look of the map under the overlays: a plain ground with a grid that moves with the world, or raster tiles
// where a tile server is set.
#include "platform/maps/MapProjection.h"

#include <QColor>
#include <QHash>
#include <QHashFunctions>
#include <QImage>

class QPainter;

namespace vexlo::maps {

/// How the ground is drawn: the standard map or the darker, earthy imagery look.
enum class MapStyle { standard, imagery };

/// One raster tile of the world: zoom level and column/row, 0 .. 2^z - 1.
struct TileKey
{
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileKey&) const = default;
};

inline size_t qHash(const TileKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.z, key.x, key.y);
}

/// The colours of a ground.
struct GroundPalette
{
    QColor ground;
    QColor minorLine;
    QColor majorLine;
};

GroundPalette groundPalette(MapStyle style, bool dark);

/// The grid spacing for a scale, in world units: a power of two apart, 64 to 128 points on screen.
double gridSpacing(double pointsPerWorld);

/// The tiles (at the whole zoom level nearest the viewport's scale, at most `maximumZoom`) that cover what the
/// viewport shows; columns outside the world wrap around it, rows beyond the poles are left out.
QList<TileKey> tilesCovering(const MapViewport& viewport, int maximumZoom = 19);

/// Where a tile lies in the world, in the copy of the world (columns wrap around it) that `visible` shows.
QRectF tileWorldRect(const TileKey& key, const QRectF& visible);

/// Paints the ground of `viewport` onto `painter` (whose coordinates are the viewport's points): the palette's
/// ground, then each of `tiles` at its place (whatever its zoom level), or the grid when there is no tile.
void drawGround(QPainter& painter, const MapViewport& viewport, MapStyle style, bool dark,
                const QHash<TileKey, QImage>& tiles = {});

} // namespace vexlo::maps
