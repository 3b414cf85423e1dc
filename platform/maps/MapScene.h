#pragma once
// What a map item hands the scene graph: the ground and grid, the tiles, the lines and the attribution as nodes
// that are built again only when what they show changed. Tile textures are uploaded once per tile; a camera move
// only moves vertices.
#include "platform/maps/MapGround.h"
#include "platform/maps/MapMaterial.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapStroke.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QSGGeometryNode>
#include <QSGNode>

#include <atomic>
#include <memory>
#include <optional>

class QPainter;
class QQuickWindow;
class QSGTexture;

namespace vexlo::maps {

/// A line as the map strokes it: world geometry and its look, with the revision it was taken at.
struct MapSceneLine
{
    const void* identity = nullptr;
    quint64 revision = 0;
    QPainterPath worldPath;
    StrokeStyle style;
    QColor top;
    QColor bottom;
    qreal opacity = 1;
};

/// How often each part was built, for tests that check a change rebuilds only what it touches.
struct MapSceneCounters
{
    std::atomic<quint64> groundBuilds = 0;
    std::atomic<quint64> tileUploads = 0;
    std::atomic<quint64> lineBuilds = 0;
    std::atomic<quint64> attributionUploads = 0;
};

/// The screen points of a world path under `transform`.
QList<QPointF> screenPoints(const QPainterPath& worldPath, const QTransform& transform);
/// Strokes a line's path (in the painter's coordinates) as the map draws it: round caps and joins, its gradient
/// and opacity.
void paintLine(QPainter& painter, const QPainterPath& path, const MapSceneLine& line);
/// Cuts the segment to the part inside `rect`; false when none of it is.
bool clipToRect(QPointF& from, QPointF& to, const QRectF& rect);
/// The vertices of the ground (its colour over the outline) and, without tiles, its grid.
QList<StrokeVertex> groundVertices(const MapViewport& viewport, MapStyle style, bool dark, bool grid, qreal feather);

class MapSceneNode : public QSGNode
{
public:
    MapSceneNode();
    ~MapSceneNode() override;

    struct Frame
    {
        MapViewport viewport;
        MapOutline outline;
        MapStyle style = MapStyle::standard;
        bool dark = false;
        quint64 tileLayer = 0;
        /// The tiles to show, any zoom level (coarser ones are drawn first).
        const QHash<TileKey, QImage>* tiles = nullptr;
        QList<MapSceneLine> lines;
        /// The attribution plate at its place in the item, null while no tile shows; a new revision uploads it.
        QImage attribution;
        QPointF attributionAt;
        quint64 attributionRevision = 0;
    };

    void update(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters);

private:
    struct TileNode;
    struct LineNode;

    void updateGround(const Frame& frame, bool grid, MapSceneCounters& counters);
    bool updateTiles(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters);
    void updateLines(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters);
    void updateAttribution(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters);

    QSGGeometryNode* ground_ = nullptr;
    QSGNode* tileLayer_ = nullptr;
    QSGNode* lineLayer_ = nullptr;
    QSGGeometryNode* attribution_ = nullptr;
    std::unique_ptr<QSGTexture> attributionTexture_;
    QHash<TileKey, TileNode*> tiles_;
    QList<LineNode*> lines_;

    struct GroundKey
    {
        MapViewport viewport;
        MapOutline outline;
        MapStyle style = MapStyle::standard;
        bool dark = false;
        bool grid = true;
    };
    std::optional<GroundKey> groundKey_;
    quint64 tileLayerShown_ = 0;
    std::optional<MapViewport> tileViewport_;
    std::optional<MapOutline> tileOutline_;
    std::optional<quint64> attributionShown_;
};

} // namespace vexlo::maps
