#pragma once
// Still pictures of a map region, drawn off the GUI thread.
#include "platform/maps/MapGround.h"
#include "platform/maps/MapProjection.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace vexlo::maps {

class MapTileFetcher;

/// What a snapshot shows and at which size. The plain ground has no points of interest and no terrain, and raster
/// tiles come with what their server draws, so `pointsOfInterest` and `realisticElevation` are carried for the
/// callers' sake but change nothing in the picture.
struct MapSnapshotOptions
{
    CoordinateRegion region;
    QSizeF size; ///< points
    qreal scale = 1;
    bool dark = false;
    MapStyle style = MapStyle::standard;
    bool pointsOfInterest = true;
    bool realisticElevation = false;
    /// What the tile server asks to be shown with its tiles, drawn in `attributionCorner` whenever a tile is.
    QString attribution;
    Qt::Corner attributionCorner = Qt::BottomLeftCorner;
};

/// A finished picture and the projection it was drawn with.
class MapSnapshot
{
public:
    MapSnapshot(QImage image, MapViewport viewport) : image_(std::move(image)), viewport_(viewport) {}

    /// `size` × `scale` pixels, with that device pixel ratio.
    QImage image() const { return image_; }
    /// Where a coordinate lies in the picture, in points of `size` (outside it for coordinates not shown).
    QPointF pointForCoordinate(Coordinate coordinate) const { return viewport_.pointForCoordinate(coordinate); }
    const MapViewport& viewport() const { return viewport_; }

private:
    QImage image_;
    MapViewport viewport_;
};

/// Draws one map picture: the whole region, centred, fitted into the size (the looser direction shows more).
class MapSnapshotter
{
public:
    /// Draws with the tiles of `fetcher`; none draws the ground alone.
    explicit MapSnapshotter(MapSnapshotOptions options, std::shared_ptr<MapTileFetcher> fetcher = nullptr);

    using Completion = std::function<void(std::optional<MapSnapshot> snapshot, QString error)>;

    /// The largest picture side drawn, in pixels.
    static constexpr int maximumPixelSide = 8192;

    /// Why `options` cannot be drawn, or an empty text when they can.
    static QString validationError(const MapSnapshotOptions& options);

    /// How long a snapshot waits for its tiles before it draws without those still missing.
    static constexpr std::chrono::milliseconds tileTimeout{8000};

    /// Where tiles come from instead of the fetcher it was built with.
    void setTileFetcher(std::shared_ptr<MapTileFetcher> fetcher);

    /// The tiles a snapshot of `options` draws: at the zoom level of its pixels (at most two a point); none beyond
    /// 64 tiles.
    static QList<TileKey> tilesFor(const MapSnapshotOptions& options);

    /// Draws off the GUI thread; `done` runs once on `context`'s thread, never after `context` is gone. Call it
    /// on `context`'s thread. An error (also for invalid options) comes with no snapshot and a text saying why.
    void start(QObject* context, Completion done);

    /// Draws the picture on the calling thread; what `start` runs off the GUI thread.
    static MapSnapshot draw(const MapSnapshotOptions& options, const QHash<TileKey, QImage>& tiles = {});

private:
    MapSnapshotOptions options_;
    std::shared_ptr<MapTileFetcher> fetcher_;
};

} // namespace vexlo::maps
