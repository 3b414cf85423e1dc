/*
 * Keeps a scene graph subtree in step with the map's frames: ground with an optional grid, image
 * tiles, lines and an attribution image, drawn in that order. `update` handles the tiles first,
 * because the grid appears only while no tile is held. The ground, tile and line steps compare the
 * frame with what they last drew and skip work that would give the same result, counting rebuilds
 * and uploads in the counters. Geometry is computed in surface points from the frame's viewport,
 * so a camera move recomputes it, while tile textures are kept. Textures are owned beside the
 * nodes that draw them, so replacing one means deleting its node first.
 */
#include "platform/maps/MapScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexlo::maps {
namespace {

bool sameViewport(const MapViewport& a, const MapViewport& b)
{
    // The centre is compared as plain doubles because `QPointF`'s own == is approximate, and at
    // zoom 20 a whole point is only about 4e-9 world units.
    return a.center.x() == b.center.x() && a.center.y() == b.center.y() && a.pointsPerWorld == b.pointsPerWorld &&
           a.heading == b.heading && a.pitch == b.pitch && a.size == b.size;
}

void setVertices(QSGGeometryNode& node, const QList<StrokeVertex>& vertices)
{
    // The vertices are copied as raw bytes, so the node must come from `colouredNode`, whose
    // attributes have the layout of `StrokeVertex`. A textured quad must not be passed here.
    QSGGeometry* geometry = node.geometry();
    if (vertices.isEmpty()) {
        // One empty triangle, not none: the renderer leaves a node it found empty out of its batches, and would
        // not draw it once it has vertices again.
        geometry->allocate(3);
        std::memset(geometry->vertexData(), 0, 3 * sizeof(StrokeVertex));
    } else {
        geometry->allocate(static_cast<int>(vertices.size()));
        std::memcpy(geometry->vertexData(), vertices.constData(), vertices.size() * sizeof(StrokeVertex));
    }
    // The renderer does not notice writes into the vertex data by itself; without this mark it
    // would keep drawing the old ones.
    node.markDirty(QSGNode::DirtyGeometry);
}

QSGGeometryNode* colouredNode(const MapOutline& outline)
{
    // The ownership flags make deleting the node free its geometry and material too. The geometry
    // starts without vertices, and `setVertices` fills it.
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    auto* material = new MapMaterial;
    material->setOutline(outline);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

void setOutline(QSGGeometryNode& node, const MapOutline& outline)
{
    auto* material = static_cast<MapMaterial*>(node.material());
    // An unchanged outline leaves the material alone, so callers can pass it on each update
    // without causing a new upload. The cast relies on both node builders here attaching a
    // `MapMaterial`.
    if (material->outline() == outline)
        return;
    material->setOutline(outline);
    node.markDirty(QSGNode::DirtyMaterial);
}

/// A textured quad with its corners at four item points, its texture owned.
QSGGeometryNode* texturedNode(std::unique_ptr<QSGTexture>& owner, QSGTexture* texture)
{
    // This frees the texture held before, so a node still drawing it must already be deleted. The
    // new texture has to outlive the returned node, whose material refers to it without owning it.
    owner.reset(texture);
    texture->setFiltering(QSGTexture::Linear);
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new MapMaterial(texture));
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

void placeQuad(QSGGeometryNode& node, const std::array<QPointF, 4>& corners)
{
    // The geometry must hold four textured vertices, as `texturedNode` makes them. The corners may
    // form any parallelogram, which is how a turned or tilted view draws its tiles.
    auto* v = node.geometry()->vertexDataAsTexturedPoint2D();
    // Strip order: top left, top right, bottom left, bottom right.
    const QPointF uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        v[i].set(static_cast<float>(corners[i].x()), static_cast<float>(corners[i].y()), static_cast<float>(uv[i].x()),
                 static_cast<float>(uv[i].y()));
    node.markDirty(QSGNode::DirtyGeometry);
}

} // namespace

bool clipToRect(QPointF& from, QPointF& to, const QRectF& rect)
{
    // Liang-Barsky: the parameters along from->to where the segment enters and leaves the rectangle.
    const QPointF delta = to - from;
    // Starts with the whole segment and narrows it edge by edge. From (-10, 5) to (10, 5) against
    // a square from 0 to 10, the left edge raises `enter` to 0.5 and the right one leaves `leave`
    // at 1, which gives (0, 5) to (10, 5).
    double enter = 0;
    double leave = 1;
    const auto edge = [&](double p, double q) {
        // The segment runs parallel to this edge: it lies on the inner side or misses the
        // rectangle altogether, and dividing by p is not possible.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-delta.x(), from.x() - rect.left()) || !edge(delta.x(), rect.right() - from.x()) ||
        !edge(-delta.y(), from.y() - rect.top()) || !edge(delta.y(), rect.bottom() - from.y()))
        return false;
    // Both ends are measured from the original start, so it is kept before `from` is overwritten.
    // When the function returns false, neither point has been changed.
    const QPointF start = from;
    from = start + delta * enter;
    to = start + delta * leave;
    return true;
}

// A tile's texture and the node that draws it. The node is deleted by hand before this struct,
// whose destructor frees the texture.
struct MapSceneNode::TileNode
{
    std::unique_ptr<QSGTexture> texture;
    QSGGeometryNode* node = nullptr;
};

struct MapSceneNode::LineNode
{
    // Null until the line is first built, which also forces that build in `updateLines`.
    QSGGeometryNode* node = nullptr;
    /// The painted texture of a translucent line.
    std::unique_ptr<QSGTexture> texture;
    // Tells which kind `node` is: a textured quad when true, coloured triangles when false.
    bool painted = false;
    // Compared with the frame's line to see whether this slot still shows the same one; it is
    // never dereferenced here.
    const void* identity = nullptr;
    quint64 revision = 0;
    std::optional<MapViewport> viewport;
    qreal feather = 0;
};

QList<QPointF> screenPoints(const QPainterPath& worldPath, const QTransform& transform)
{
    // Element types are ignored, so the path has to be one run of straight segments. A second
    // subpath would be joined to the first, and the control points of a curve would become
    // corners.
    QList<QPointF> points;
    points.reserve(worldPath.elementCount());
    for (int i = 0; i < worldPath.elementCount(); ++i) {
        const QPainterPath::Element element = worldPath.elementAt(i);
        points.append(transform.map(QPointF(element.x, element.y)));
    }
    return points;
}

QList<StrokeVertex> groundVertices(const MapViewport& viewport, MapStyle style, bool dark, bool grid, qreal feather)
{
    const GroundPalette palette = groundPalette(style, dark);
    QList<StrokeVertex> vertices;
    const auto fill = [&](QPointF a, QPointF b, QPointF c) {
        for (const QPointF& p : {a, b, c}) {
            StrokeVertex v;
            v.set(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<uchar>(palette.ground.red()),
                  static_cast<uchar>(palette.ground.green()), static_cast<uchar>(palette.ground.blue()), 255);
            vertices.append(v);
        }
    };
    const QSizeF size = viewport.size;
    // Two triangles cover the surface. They come first in the list, so the grid lines are drawn
    // over them.
    fill({0, 0}, {size.width(), 0}, {0, size.height()});
    fill({size.width(), 0}, {size.width(), size.height()}, {0, size.height()});
    if (!grid)
        return vertices;
    // The grid moves with the world; its lines keep their width on screen whatever the tilt.
    const QRectF visible = viewport.visibleWorldRect();
    const double spacing = gridSpacing(viewport.pointsPerWorld);
    const QTransform toScreen = viewport.worldTransform();
    const auto isMajor = [spacing](double line) { return std::fmod(std::abs(std::round(line / spacing)), 4.0) == 0; };
    // Two points of margin put the cut ends of the lines outside the surface, where they do not
    // show.
    const QRectF screen = QRectF(QPointF(0, 0), size).adjusted(-2, -2, 2, 2);
    const auto line = [&](QPointF from, QPointF to, double position) {
        const bool major = isMajor(position);
        QPointF points[2] = {toScreen.map(from), toScreen.map(to)};
        // Only the part across the map: a turned view's grid reaches far beyond its corners.
        if (!clipToRect(points[0], points[1], screen))
            return;
        StrokePaint paint;
        paint.top = major ? palette.majorLine : palette.minorLine;
        StrokeStyle style;
        style.width = major ? 1.5 : 1.0;
        style.roundCaps = false;
        style.feather = feather;
        appendStroke(vertices, points, style, paint);
    };
    // Starts at the grid line on or before the visible edge: with a spacing of 0.125 and an edge
    // at 0.3, that is 0.25.
    for (double x = std::floor(visible.left() / spacing) * spacing; x <= visible.right(); x += spacing)
        line({x, visible.top()}, {x, visible.bottom()}, x);
    for (double y = std::floor(visible.top() / spacing) * spacing; y <= visible.bottom(); y += spacing)
        line({visible.left(), y}, {visible.right(), y}, y);
    return vertices;
}

MapSceneNode::MapSceneNode()
{
    // Children are drawn in the order they are appended, so the ground lies below the tiles and
    // the tiles below the lines.
    ground_ = colouredNode({});
    appendChildNode(ground_);
    tileLayer_ = new QSGNode;
    appendChildNode(tileLayer_);
    lineLayer_ = new QSGNode;
    appendChildNode(lineLayer_);
}

MapSceneNode::~MapSceneNode()
{
    // The nodes go with their parents; the textures they draw are owned here.
    for (TileNode* tile : std::as_const(tiles_))
        delete tile;
    qDeleteAll(lines_);
}

void MapSceneNode::update(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters)
{
    // Must come before the ground, which needs to know whether a tile is held. The first tile to
    // arrive thus also removes the grid in the same update.
    const bool drewTile = updateTiles(window, frame, counters);
    updateGround(frame, !drewTile, counters);
    updateLines(window, frame, counters);
    updateAttribution(window, frame, counters);
}

void MapSceneNode::updateGround(const Frame& frame, bool grid, MapSceneCounters& counters)
{
    if (groundKey_ && sameViewport(groundKey_->viewport, frame.viewport) && groundKey_->outline == frame.outline &&
        groundKey_->style == frame.style && groundKey_->dark == frame.dark && groundKey_->grid == grid)
        return;
    groundKey_ = GroundKey{frame.viewport, frame.outline, frame.style, frame.dark, grid};
    setOutline(*ground_, frame.outline);
    // The feather is one device pixel expressed in points: 0.5 at a pixel ratio of 2.
    setVertices(*ground_, groundVertices(frame.viewport, frame.style, frame.dark, grid, 1 / frame.outline.pixelRatio));
    ++counters.groundBuilds;
}

bool MapSceneNode::updateTiles(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters)
{
    const QHash<TileKey, QImage> none;
    // A frame without a tile map counts as one that wants no tiles, so the ones still held are
    // dropped below.
    const QHash<TileKey, QImage>& wanted = frame.tiles ? *frame.tiles : none;
    bool changed = false;
    // Textures of another layer (style or appearance) never show again.
    if (tileLayerShown_ != frame.tileLayer) {
        tileLayerShown_ = frame.tileLayer;
        for (TileNode* tile : std::as_const(tiles_)) {
            tileLayer_->removeChildNode(tile->node);
            delete tile->node;
            delete tile;
        }
        tiles_.clear();
        changed = true;
    }
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // The node goes before the tile, because its material still refers to the texture that
        // deleting the tile frees.
        tileLayer_->removeChildNode(it.value()->node);
        delete it.value()->node;
        delete it.value();
        it = tiles_.erase(it);
        changed = true;
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        // A tile already held is not uploaded again, even if its image has changed; new pixels for
        // the same key need a new tile layer. A null image is passed over and looked at again on
        // the next update.
        if (tiles_.contains(it.key()) || it.value().isNull())
            continue;
        QSGTexture* texture = window.createTextureFromImage(it.value());
        // Nothing is stored for a failed texture, so the next update that wants this key tries
        // again.
        if (!texture)
            continue;
        auto* tile = new TileNode;
        tile->node = texturedNode(tile->texture, texture);
        tiles_.insert(it.key(), tile);
        ++counters.tileUploads;
        changed = true;
    }
    if (changed) {
        // Coarser levels first, so that sharper tiles cover them where both are at hand.
        QList<TileKey> keys = tiles_.keys();
        // Level comes first in the comparison, so level 3 is drawn before level 5. Row and column
        // make the order independent of the hash's own.
        std::sort(keys.begin(), keys.end(),
                  [](const TileKey& a, const TileKey& b) { return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x); });
        // This detaches the nodes without deleting them; they are appended again in sorted order.
        tileLayer_->removeAllChildNodes();
        for (const TileKey& key : keys)
            tileLayer_->appendChildNode(tiles_[key]->node);
    }
    // Positions are kept only if no tile came or went, since a new tile has no corners yet.
    if (!changed && tileViewport_ && sameViewport(*tileViewport_, frame.viewport) && tileOutline_ == frame.outline)
        return !tiles_.isEmpty();
    tileViewport_ = frame.viewport;
    tileOutline_ = frame.outline;
    const MapViewport& view = frame.viewport;
    const QRectF visible = view.visibleWorldRect();
    const QTransform toScreen = view.worldTransform();
    // Each tile overlaps its neighbours by half a point: edges at fractions of a pixel would otherwise blend with
    // the ground into faint seams.
    const double overlap = 0.5 / view.pointsPerWorld;
    for (auto it = tiles_.constBegin(); it != tiles_.constEnd(); ++it) {
        // Only the right and bottom edges grow, which is enough to cover each shared edge once.
        // Dividing by the scale above turns half a point into world units.
        const QRectF world = tileWorldRect(it.key(), visible).adjusted(0, 0, overlap, overlap);
        placeQuad(*it.value()->node, {toScreen.map(world.topLeft()), toScreen.map(world.topRight()),
                                      toScreen.map(world.bottomLeft()), toScreen.map(world.bottomRight())});
        setOutline(*it.value()->node, frame.outline);
    }
    return !tiles_.isEmpty();
}

void MapSceneNode::updateLines(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters)
{
    bool reorder = false;
    // Lines are matched to slots by position. Removing one from the middle shifts the later ones,
    // whose identity then no longer fits their slot, and they are rebuilt.
    while (lines_.size() > frame.lines.size()) {
        LineNode* line = lines_.takeLast();
        if (line->node) {
            lineLayer_->removeChildNode(line->node);
            delete line->node;
        }
        delete line;
    }
    while (lines_.size() < frame.lines.size()) {
        lines_.append(new LineNode);
        reorder = true;
    }
    const qreal feather = 1 / frame.outline.pixelRatio;
    const QTransform toScreen = frame.viewport.worldTransform();
    const QRectF item(QPointF(0, 0), frame.viewport.size);
    for (qsizetype i = 0; i < frame.lines.size(); ++i) {
        const MapSceneLine& line = frame.lines[i];
        LineNode& node = *lines_[i];
        // The line's colours, opacity and width are not compared, so a change to them has to
        // arrive with a new revision or the old drawing stays. The outline lives in the material
        // and can change without a rebuild.
        if (node.node && node.identity == line.identity && node.revision == line.revision && node.viewport &&
            sameViewport(*node.viewport, frame.viewport) && node.feather == feather) {
            setOutline(*node.node, frame.outline);
            continue;
        }
        node.identity = line.identity;
        node.revision = line.revision;
        node.viewport = frame.viewport;
        node.feather = feather;
        // Lines are triangles, which a camera move only moves; a translucent one whose triangles would overlap
        // (a sharp turn, the route coming back on itself) is painted whole instead, and shows no darker there.
        const bool translucent =
            line.opacity < 1 || line.top.alpha() < 255 || (line.bottom.isValid() && line.bottom.alpha() < 255);
        const QList<QPointF> points = screenPoints(line.worldPath, toScreen);
        StrokePaint paint;
        paint.top = line.top;
        paint.bottom = line.bottom;
        paint.opacity = line.opacity;
        if (line.bottom.isValid() && !points.isEmpty()) {
            const auto [low, high] =
                std::minmax_element(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
            paint.topY = low->y();
            // A level line has no height to spread a gradient over, so the range is made at least
            // one point: 40 to 40 becomes 40 to 41.
            paint.bottomY = std::max(high->y(), low->y() + 1);
        }
        StrokeStyle style = line.style;
        style.feather = feather;
        // A tenth of a device pixel: what no eye tells apart.
        style.tolerance = feather / 10;
        style.visible = item;
        QList<StrokeVertex> vertices;
        // The triangles are built even for a line that ends up painted, because building them is
        // what reveals the overlap.
        const bool overlaps = appendStroke(vertices, points, style, paint);
        const bool painted = translucent && overlaps;
        // The two kinds differ in vertex layout and material, so a node cannot be turned from one
        // into the other. It is deleted here, before its texture is released.
        if (painted != node.painted || !node.node) {
            if (node.node) {
                lineLayer_->removeChildNode(node.node);
                delete node.node;
                node.node = nullptr;
            }
            node.texture.reset();
            node.painted = painted;
            reorder = true;
        }
        if (painted) {
            const QPainterPath path = toScreen.map(line.worldPath);
            // Half the width covers the stroke on either side of the path and its round caps; one
            // more point leaves room for the soft edge.
            const qreal reach = line.style.width / 2 + 1;
            const QRect pixels = (path.boundingRect().adjusted(-reach, -reach, reach, reach) & item)
                                     .toAlignedRect()
                                     .intersected(item.toAlignedRect());
            // Only the part on the surface is painted, which bounds the image's size. A line
            // wholly outside still gets a transparent image of at least one point a side, because
            // a zero-sized one would be null.
            QImage image(QSize(std::max(1, pixels.width()), std::max(1, pixels.height())) * frame.outline.pixelRatio,
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(frame.outline.pixelRatio);
            image.fill(Qt::transparent);
            if (!pixels.isEmpty()) {
                QPainter painter(&image);
                // Moves the painted area's corner to the image's origin, so the path keeps its
                // surface coordinates.
                painter.translate(-pixels.topLeft());
                paintLine(painter, path, line);
            }
            QSGTexture* texture = window.createTextureFromImage(image);
            // A painted line gets a new texture on each rebuild, so the old node has to go before
            // `texturedNode` frees the old one.
            if (node.node) {
                lineLayer_->removeChildNode(node.node);
                delete node.node;
            }
            node.node = texturedNode(node.texture, texture);
            // Sized from the image's real pixels, as a fractional ratio rounds: 101 points at 1.25
            // make 126 pixels, or 100.8 points. Using 101 would stretch the picture slightly.
            const QRectF box(pixels.topLeft(), QSizeF(image.size()) / frame.outline.pixelRatio);
            placeQuad(*node.node, {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()});
            reorder = true;
        } else {
            if (!node.node)
                node.node = colouredNode(frame.outline);
            setVertices(*node.node, vertices);
        }
        setOutline(*node.node, frame.outline);
        ++counters.lineBuilds;
    }
    // Nodes were made or replaced, so the layer is filled again in the frame's order, later lines
    // on top. By now each slot has a node, as an empty one is never skipped above.
    if (reorder) {
        lineLayer_->removeAllChildNodes();
        for (LineNode* line : std::as_const(lines_))
            lineLayer_->appendChildNode(line->node);
    }
}

void paintLine(QPainter& painter, const QPainterPath& path, const MapSceneLine& line)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(line.top, line.style.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    if (line.bottom.isValid()) {
        const QRectF bounds = path.boundingRect();
        // The gradient runs down the path's own bounds, matching the range given to the triangles,
        // and is likewise at least one point long.
        QLinearGradient gradient(0, bounds.top(), 0, std::max(bounds.bottom(), bounds.top() + 1));
        gradient.setColorAt(0, line.top);
        gradient.setColorAt(1, line.bottom);
        pen.setBrush(gradient);
    }
    // The opacity applies to a single stroke of the whole path, so places where the line crosses
    // itself get no darker.
    painter.setOpacity(std::clamp(line.opacity, 0.0, 1.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void MapSceneNode::updateAttribution(QQuickWindow& window, const Frame& frame, MapSceneCounters& counters)
{
    if (frame.attribution.isNull()) {
        if (attribution_) {
            removeChildNode(attribution_);
            delete attribution_;
            attribution_ = nullptr;
            attributionTexture_.reset();
            attributionShown_.reset();
        }
        return;
    }
    // The image is uploaded again only when its revision moves; its position and outline are
    // refreshed on each update.
    if (!attribution_ || attributionShown_ != frame.attributionRevision) {
        if (attribution_) {
            removeChildNode(attribution_);
            delete attribution_;
        }
        attribution_ = texturedNode(attributionTexture_, window.createTextureFromImage(frame.attribution));
        // Appended after the three layers, so it stays on top of the map. Reordering tiles or
        // lines happens inside their own layers and does not disturb this.
        appendChildNode(attribution_);
        attributionShown_ = frame.attributionRevision;
        ++counters.attributionUploads;
    }
    // Pixels are turned back into points: an image 200 pixels wide with a ratio of 2 takes up 100
    // points.
    const QRectF box(frame.attributionAt, QSizeF(frame.attribution.size()) / frame.attribution.devicePixelRatio());
    placeQuad(*attribution_, {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()});
    setOutline(*attribution_, frame.outline);
}

} // namespace vexlo::maps
