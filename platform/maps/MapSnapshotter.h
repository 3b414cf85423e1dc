#pragma once
// Still pictures of a map region, drawn off the GUI thread.
#include "platform/maps/MapGround.h"
#include "platform/maps/MapProjection.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace vexlo::maps {

/// What a snapshot shows and at which size. Without a tile server there are no points of interest and no
/// terrain to show, so `pointsOfInterest` and `realisticElevation` change nothing on the plain ground.
struct MapSnapshotOptions
{
    CoordinateRegion region;
    QSizeF size; ///< points
    qreal scale = 1;
    bool dark = false;
    MapStyle style = MapStyle::standard;
    bool pointsOfInterest = true;
    bool realisticElevation = false;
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
    explicit MapSnapshotter(MapSnapshotOptions options);

    using Completion = std::function<void(std::optional<MapSnapshot> snapshot, QString error)>;

    /// The largest picture side drawn, in pixels.
    static constexpr int maximumPixelSide = 8192;

    /// Why `options` cannot be drawn, or an empty text when they can.
    static QString validationError(const MapSnapshotOptions& options);

    /// Draws off the GUI thread; `done` runs once on `context`'s thread, never after `context` is gone. Call it
    /// on `context`'s thread. An error (also for invalid options) comes with no snapshot and a text saying why.
    void start(QObject* context, Completion done);

    /// Draws the picture on the calling thread; what `start` runs off the GUI thread.
    static MapSnapshot draw(const MapSnapshotOptions& options, const QHash<TileKey, QImage>& tiles = {});

private:
    MapSnapshotOptions options_;
};

} // namespace vexlo::maps
