/*
 * Keeps one camera and derives from it everything the map shows: tiles, lines and child
 * annotations are placed by the viewport computed from it. Gestures, animation ticks, fits and
 * user location updates all end in applyCamera, which limits the values before storing or
 * signalling them. A change then schedules two passes: polish requests tiles, paints the
 * attribution and places annotations, and update hands the result to the scene node. A new style,
 * appearance or source swaps the tile layer, and a counter discards answers still under way for
 * the old one.
 */
#include "platform/maps/MapView.h"

#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"
#include "platform/maps/MapAnnotation.h"
#include "platform/maps/MapTiles.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace vexlo::maps {
namespace {

// This sets only how often the camera is recomputed. Progress is taken from the clock, so late
// ticks make a motion coarser, not longer.
constexpr auto frameInterval = std::chrono::milliseconds(16);
/// Degrees of turn and tilt a point of pointer or finger travel gives.
constexpr double rotationPerPoint = 0.4;
// A drag of 100 points tilts by 30 degrees.
constexpr double pitchPerPoint = 0.3;

// Item coordinates grow downwards, so the angle grows clockwise on screen: (1, 0) gives 0 and (0,
// 1), pointing down, gives 90.
double angleOf(QPointF vector)
{
    return std::atan2(vector.y(), vector.x()) * 180.0 / M_PI;
}

double length(QPointF vector)
{
    return std::hypot(vector.x(), vector.y());
}

} // namespace

// Exists only while a programmed camera motion runs; a null `animation_` means none does. The
// target is stored as requested, and each interpolated step passes the limits of applyCamera.
struct MapView::Animation
{
    MapCamera from;
    MapCamera to;
    QDateTime start;
    int durationMs = 0;
    std::unique_ptr<Timer> timer;
};

MapView::MapView(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptTouchEvents(true);
    // Without this flag Qt Quick never calls updatePaintNode for the item.
    setFlag(ItemHasContents, true);
    camera_.centerCoordinate = {37.7749, -122.4194};
    // Takes the starting value, so that later setters can compare with it and report only a real
    // change of isDark.
    wasDark_ = isDark();
    // Moved insets need both passes: polish repaints the attribution plate, and update carries it
    // into the scene.
    connect(this, &MapView::attributionInsetsChanged, this, [this] {
        polish();
        update();
    });
}

void MapView::setAppearanceDark(bool dark)
{
    if (!assign(appearanceDark_, dark))
        return;
    Q_EMIT appearanceDarkChanged();
    // With a fixed light or dark scheme the effective darkness does not follow the app's, so
    // nothing beyond the property's own signal happens. `wasDark_` holds the last darkness
    // reported and is shared with setColorScheme.
    if (assign(wasDark_, isDark())) {
        Q_EMIT isDarkChanged();
        applyTileLayer();
        polish();
        update();
    }
}

void MapView::setTileSource(MapTileSource* source)
{
    if (tileSource_ == source)
        return;
    tileSource_ = source;
    // The layer is swapped before the signal, so handlers already see the map on its new source.
    applyTileLayer();
    Q_EMIT tileSourceChanged();
}

MapStyle MapView::groundStyle() const
{
    return style_ == Style::Imagery ? MapStyle::imagery : MapStyle::standard;
}

void MapView::applyTileLayer()
{
    // An empty layer has no fetcher, so tiles already loaded are dropped and only the ground and
    // lines remain.
    if (!tileSource_) {
        setTileLayer({});
        return;
    }
    setTileLayer(tileSource_->layer(groundStyle(), isDark()));
}

MapView::~MapView()
{
    if (animation_)
        animation_->timer->stop();
}

// Computed from the camera on every call and never stored, so it always fits the current size.
// Callers that change several things must take a new copy after each applied change.
MapViewport MapView::viewport() const
{
    return clampedToWorld(viewportFor(camera_, size()));
}

QPointF MapView::pointForCoordinate(Coordinate coordinate) const
{
    return viewport().pointForCoordinate(coordinate);
}

Coordinate MapView::coordinateForPoint(QPointF point) const
{
    return viewport().coordinateForPoint(point);
}

// The single place where the camera is written, apart from its starting value. It limits the
// request and, if the result equals the present camera, emits and schedules nothing.
void MapView::applyCamera(const MapCamera& requested)
{
    MapCamera camera = requested;
    camera.heading = normalizedHeading(camera.heading);
    // A tilt that is not a number becomes 0 and does not void the request, unlike the centre and
    // distance below.
    camera.pitch = std::clamp(std::isfinite(camera.pitch) ? camera.pitch : 0.0, 0.0, maximumPitch);
    camera.centerCoordinate.latitude = std::clamp(camera.centerCoordinate.latitude, -maximumLatitude, maximumLatitude);
    // std::clamp lets NaN through, since every comparison with it is false, so the latitude still
    // has to be tested after clamping. An infinite latitude has become a limit by then and passes.
    // A rejected request leaves the camera untouched.
    if (!std::isfinite(camera.centerCoordinate.latitude) || !std::isfinite(camera.centerCoordinate.longitude) ||
        !std::isfinite(camera.distance))
        return;
    // The distance is kept within the zoom range the ground is drawn for, measured on the current height.
    const double height = std::max(1.0, size().height());
    // The distance at which the view's height, seen through the field of view, shows the ground at
    // maximum scale: half the height in metres divided by the tangent of half the angle. Both
    // limits grow with the height, so the same zoom range holds for small and large maps.
    const double nearest = metersPerPoint(camera.centerCoordinate.latitude, maximumPointsPerWorld) * height /
                           (2 * std::tan(cameraFieldOfView / 2 * M_PI / 180));
    const double farthest = nearest * (maximumPointsPerWorld / minimumPointsPerWorld);
    camera.distance = std::clamp(camera.distance, nearest, farthest);
    if (!assign(camera_, camera))
        return;
    Q_EMIT cameraChanged();
    update();
    polish();
}

// Limits the scale first, because clampedToWorld works on the viewport it is given, and then
// converts to a camera. Gestures change a viewport and come back through here.
void MapView::applyViewport(const MapViewport& requested)
{
    MapViewport viewport = requested;
    viewport.pointsPerWorld = std::clamp(viewport.pointsPerWorld, minimumPointsPerWorld, maximumPointsPerWorld);
    applyCamera(cameraFor(clampedToWorld(viewport)));
}

void MapView::setCamera(const MapCamera& camera)
{
    setCamera(camera, 0);
}

void MapView::setCamera(const MapCamera& camera, int durationMs)
{
    // Any new camera request ends a running motion, which then gives no cameraChangeEnded of its
    // own; only a motion that reaches its end, or an immediate change, reports one.
    stopAnimation();
    if (durationMs <= 0) {
        applyCamera(camera);
        Q_EMIT cameraChangeEnded(camera_);
        return;
    }
    animation_ = std::make_unique<Animation>();
    animation_->from = camera_;
    animation_->to = camera;
    animation_->start = Clock::now();
    animation_->durationMs = durationMs;
    animation_->timer = std::make_unique<Timer>(this, [this] { animationTick(); });
    animation_->timer->startRepeating(frameInterval);
    Q_EMIT movingChanged();
}

void MapView::animationTick()
{
    if (!animation_)
        return;
    const double elapsed = static_cast<double>(animation_->start.msecsTo(Clock::now()));
    // The duration is above 0 here, as setCamera applies anything shorter directly. Clamping keeps
    // a late tick from passing the target and a clock set back from going before the start.
    const double t = std::clamp(elapsed / animation_->durationMs, 0.0, 1.0);
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half covers 0.5 and
    // three quarters about 0.84.
    const double eased = t * t * (3 - 2 * t);
    applyCamera(interpolateCamera(animation_->from, animation_->to, eased));
    if (t < 1)
        return;
    stopAnimation();
    Q_EMIT cameraChangeEnded(camera_);
}

void MapView::stopAnimation()
{
    if (!animation_)
        return;
    animation_->timer->stop();
    // The timer may be running this very call: it goes once the call has returned.
    std::shared_ptr<Animation> finished(animation_.release());
    // The empty task holds the last reference, so the timer is destroyed from the event loop and
    // not underneath its own callback. `animation_` is already null when movingChanged goes out,
    // so handlers see the motion as over.
    MainThread::dispatch([finished] {});
    Q_EMIT movingChanged();
}

void MapView::resetHeading(int durationMs)
{
    MapCamera camera = camera_;
    camera.heading = 0;
    setCamera(camera, durationMs);
}

void MapView::setCornerRadius(qreal radius)
{
    if (assign(cornerRadius_, std::max<qreal>(0, radius))) {
        Q_EMIT cornerRadiusChanged();
        polish();
        update();
    }
}

bool MapView::isNorthUp() const
{
    // Half a degree of tolerance counts as north. The difference is taken around the circle, so a
    // heading of 359.8 qualifies like 0.2.
    return std::abs(headingDelta(camera_.heading, 0)) < 0.5;
}

QString MapView::compassLabel()
{
    //: Accessibility name of the map's compass, which turns the map back to north
    return tr("Compass");
}

QString MapView::userLocationButtonLabel()
{
    //: Accessibility name of the map button that centres the map on the user and follows them
    return tr("Show Current Location");
}

void MapView::showRegion(const CoordinateRegion& region, int durationMs)
{
    if (!isValidRegion(region))
        return;
    // Without a size no scale can be computed, so the request waits for completion or the first
    // real size. There is one slot: a later region or overlay fit replaces the earlier one.
    if (!isComponentComplete() || size().isEmpty()) {
        pendingFit_ = {region, std::nullopt, durationMs};
        return;
    }
    pendingFit_ = {};
    MapViewport fitted = fitRegion(region, size());
    fitted.pointsPerWorld = std::clamp(fitted.pointsPerWorld, minimumPointsPerWorld, maximumPointsPerWorld);
    setCamera(cameraFor(clampedToWorld(fitted)), durationMs);
}

void MapView::showRegion(Coordinate center, double latitudeDelta, double longitudeDelta, int durationMs)
{
    showRegion(CoordinateRegion{center, latitudeDelta, longitudeDelta}, durationMs);
}

// Collects the corners of each visible line's bounds and the positions of visible annotations,
// then fits the rectangle around them inside the padding. The overlays are read when the fit is
// made, so a postponed call takes in those added meanwhile.
void MapView::fitOverlays(qreal top, qreal left, qreal bottom, qreal right, int durationMs)
{
    const EdgePadding padding{top, left, bottom, right};
    if (!isComponentComplete() || size().isEmpty()) {
        pendingFit_ = {std::nullopt, padding, durationMs};
        return;
    }
    pendingFit_ = {};
    QList<QPointF> points;
    for (MapPolyline* polyline : polylines()) {
        if (polyline->isVisible() && !polyline->coordinates().isEmpty()) {
            const QRectF bounds = polyline->worldBounds();
            points << bounds.topLeft() << bounds.bottomRight();
        }
    }
    for (QQuickItem* child : childItems()) {
        if (auto* annotation = qobject_cast<MapAnnotation*>(child); annotation && annotation->isVisible())
            points.append(worldPoint(annotation->coordinate()));
    }
    // With nothing to show the camera stays as it is, and a postponed fit has been used up all the
    // same.
    if (points.isEmpty())
        return;
    // Not QRectF::united: it skips the empty rectangles that single points make.
    QPointF topLeft = points.first();
    QPointF bottomRight = points.first();
    for (const QPointF& point : points) {
        topLeft = {std::min(topLeft.x(), point.x()), std::min(topLeft.y(), point.y())};
        bottomRight = {std::max(bottomRight.x(), point.x()), std::max(bottomRight.y(), point.y())};
    }
    const QRectF bounds(topLeft, bottomRight);
    // One point alone is shown at the closest zoom.
    const double minimumSpan = std::max(size().width(), size().height()) / maximumPointsPerWorld;
    // The minimum span keeps a rectangle of no size from asking for an endless scale. For a view
    // 400 points on its longer side it is 400 divided by the maximum scale, the stretch of world
    // that fills it at closest zoom.
    MapViewport fitted = fitWorldRect(bounds, size(), padding, minimumSpan);
    fitted.pointsPerWorld = std::clamp(fitted.pointsPerWorld, minimumPointsPerWorld, maximumPointsPerWorld);
    setCamera(cameraFor(clampedToWorld(fitted)), durationMs);
}

void MapView::applyPendingFit()
{
    if (!isComponentComplete() || size().isEmpty())
        return;
    // A copy is needed: showRegion takes its region by reference and clears `pendingFit_` before
    // using it. The saved duration is not used; the first fit is placed without a motion.
    const PendingFit pending = pendingFit_;
    if (pending.region)
        showRegion(*pending.region, 0);
    else if (pending.padding)
        fitOverlays(pending.padding->top, pending.padding->left, pending.padding->bottom, pending.padding->right, 0);
}

void MapView::setMapStyle(Style style)
{
    if (assign(style_, style)) {
        Q_EMIT mapStyleChanged();
        applyTileLayer();
        update();
    }
}

void MapView::setColorScheme(ColorScheme scheme)
{
    if (!assign(colorScheme_, scheme))
        return;
    Q_EMIT colorSchemeChanged();
    // Going from Automatic in a dark app to Dark changes the scheme but not the darkness, so the
    // tile layer and the tiles already loaded are kept.
    if (assign(wasDark_, isDark())) {
        Q_EMIT isDarkChanged();
        applyTileLayer();
    }
    polish();
    update();
}

bool MapView::isDark() const
{
    switch (colorScheme_) {
    case ColorScheme::Light:
        return false;
    case ColorScheme::Dark:
        return true;
    case ColorScheme::Automatic:
        break;
    }
    return appearanceDark_;
}

void MapView::setInteractionModes(int modes)
{
    // Bits outside the known modes are dropped before comparing, so they neither stay stored nor
    // cause a change signal.
    if (assign(interactionModes_, modes & All))
        Q_EMIT interactionModesChanged();
}

QQmlListProperty<MapPolyline> MapView::polylineList()
{
    // The null is the list's opaque data pointer; the callbacks find the view through the list's
    // object instead.
    return {this,
            nullptr,
            &MapView::appendPolyline,
            &MapView::polylineCount,
            &MapView::polylineAt,
            &MapView::clearPolylines};
}

// Entries whose line no longer exists are left out, so this list may be shorter than polylineCount
// says.
QList<MapPolyline*> MapView::polylines() const
{
    QList<MapPolyline*> list;
    for (const auto& polyline : polylines_) {
        if (polyline)
            list.append(polyline);
    }
    return list;
}

void MapView::appendPolyline(QQmlListProperty<MapPolyline>* list, MapPolyline* polyline)
{
    auto* view = static_cast<MapView*>(list->object);
    if (!polyline)
        return;
    view->polylines_.append(polyline);
    connect(polyline, &MapPolyline::changed, view, &MapView::onPolylineChanged);
    // A destroyed line has to cause a repaint too, or its last picture would stay on the map until
    // something else changed.
    connect(polyline, &QObject::destroyed, view, &MapView::onPolylineChanged);
    view->update();
}

qsizetype MapView::polylineCount(QQmlListProperty<MapPolyline>* list)
{
    return static_cast<MapView*>(list->object)->polylines_.size();
}

MapPolyline* MapView::polylineAt(QQmlListProperty<MapPolyline>* list, qsizetype index)
{
    // An index out of range gives null.
    return static_cast<MapView*>(list->object)->polylines_.value(index);
}

void MapView::clearPolylines(QQmlListProperty<MapPolyline>* list)
{
    auto* view = static_cast<MapView*>(list->object);
    for (const auto& polyline : view->polylines_) {
        // Lines may outlive their place in the list; without the disconnect, a removed one would
        // go on repainting this view.
        if (polyline)
            polyline->disconnect(view);
    }
    view->polylines_.clear();
    view->update();
}

void MapView::onPolylineChanged()
{
    update();
}

void MapView::setUserLocation(Coordinate location)
{
    if (userLocation_ == location)
        return;
    userLocation_ = location;
    Q_EMIT userLocationChanged();
    // Following moves only the centre and keeps distance, heading and tilt. It goes through
    // setCamera, so a new position also ends a running camera motion.
    if (followsUserLocation_) {
        MapCamera camera = camera_;
        camera.centerCoordinate = location;
        setCamera(camera, 0);
    }
}

void MapView::setFollowsUserLocation(bool follows)
{
    if (!assign(followsUserLocation_, follows))
        return;
    Q_EMIT followsUserLocationChanged();
    // Turning following on jumps to the last known position at once; when none has been set, the
    // first one to arrive moves the map.
    if (follows && userLocation_) {
        MapCamera camera = camera_;
        camera.centerCoordinate = *userLocation_;
        setCamera(camera, 0);
    }
}

void MapView::setTileFetcher(std::shared_ptr<MapTileFetcher> fetcher)
{
    setTileLayer({std::move(fetcher), QString()});
}

// Tells apart three cases: nothing new, a new text with the same fetcher, and a new fetcher. Only
// the last throws tiles away, so correcting the attribution does not reload the map.
void MapView::setTileLayer(MapTileLayer layer)
{
    if (layer.fetcher == fetcher_ && layer.attribution == attribution_)
        return;
    attribution_ = layer.attribution;
    if (layer.fetcher == fetcher_) {
        polish();
        update();
        return;
    }
    fetcher_ = std::move(layer.fetcher);
    // Answers for the old layer compare their captured count with this one and give up. Clearing
    // `requested_` goes with it, since those answers will no longer remove their keys.
    ++tileLayerCount_;
    tiles_.clear();
    requested_.clear();
    polish();
    update();
}

void MapView::requestTiles(const MapViewport& view)
{
    if (!fetcher_ || view.size.isEmpty())
        return;
    // Tiles are chosen for device pixels, not points. At a ratio of 2, a view of 400 by 300 points
    // is treated as 800 by 600 with twice the scale, so sharper tiles are asked for.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    MapViewport pixels = view;
    pixels.size = view.size * ratio;
    pixels.pointsPerWorld = view.pointsPerWorld * ratio;
    const QList<TileKey> keys = tilesCovering(pixels);
    // More than 128 tiles for one view are not requested at all; the zoom level in use and the
    // tiles already loaded then stay as they were.
    if (keys.isEmpty() || keys.size() > 128)
        return;
    tileZoom_ = keys.first().z;
    // Keep the levels near the one in use; coarser ones cover the ground while sharper ones arrive.
    if (tiles_.size() > 256) {
        const QSet<TileKey> wanted(keys.begin(), keys.end());
        tiles_.removeIf([&](const auto& entry) { return !wanted.contains(entry.key()); });
    }
    // This runs at every polish, so tiles loaded or under way are skipped. A failed tile leaves
    // `requested_` without entering `tiles_` and schedules nothing itself, so it is asked for
    // again at the next polish.
    for (const TileKey& key : keys) {
        if (tiles_.contains(key) || requested_.contains(key))
            continue;
        requested_.insert(key);
        // A tile of a layer since replaced (another style or appearance) is dropped.
        fetcher_->fetch(key,
                        [guard = QPointer<MapView>(this), key, layer = tileLayerCount_](std::optional<QImage> image) {
                            if (!guard || guard->tileLayerCount_ != layer)
                                return;
                            guard->requested_.remove(key);
                            if (image && !image->isNull()) {
                                guard->tiles_.insert(key, *image);
                                guard->polish();
                                guard->update();
                            }
                        });
    }
}

void MapView::userPanned()
{
    // A hand-made pan turns following off; otherwise the next position would pull the map back.
    setFollowsUserLocation(false);
}

QHash<TileKey, QImage> MapView::shownTiles() const
{
    QHash<TileKey, QImage> shown;
    for (auto tile = tiles_.constBegin(); tile != tiles_.constEnd(); ++tile) {
        // Shows the current level and up to four coarser ones: at level 12, tiles of levels 8 to
        // 12. Finer tiles left from a closer zoom stay in memory but are not drawn.
        if (tile.key().z <= tileZoom_ && tile.key().z >= tileZoom_ - 4 && !tile.value().isNull())
            shown.insert(tile.key(), tile.value());
    }
    return shown;
}

// Keeps a picture of the attribution together with the key it was painted for. The key is empty
// when there are no tiles, no text or no size, and the picture is then dropped.
void MapView::updateAttribution(bool tilesShown)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal leading = std::clamp(attributionLeadingInset_, 0.0, width());
    const qreal bottom = std::clamp(attributionBottomInset_, 0.0, height());
    std::optional<AttributionKey> key;
    // The insets are taken off the left and the bottom, so the plate moves clear of what covers
    // those edges. The margin grows with the corner radius to keep it out of the rounded corner: a
    // radius of 20 gives 10, and small radii give at least 4.
    if (tilesShown && !attribution_.simplified().isEmpty() && !size().isEmpty())
        key = AttributionKey{attribution_, isDark(), QRectF(leading, 0, width() - leading, height() - bottom),
                             std::max<qreal>(4, cornerRadius_ / 2), ratio};
    // Polish runs on every camera change, so this comparison is what keeps panning from repainting
    // the plate. Size enters through the bounds, and a move to a screen with another pixel ratio
    // through `ratio`.
    if (key == attributionKey_)
        return;
    attributionKey_ = key;
    attributionImage_ = {};
    if (!key)
        return;
    // Painted once at the map's size, then cut to the plate: only a change of text, look or insets paints again.
    QImage canvas((size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        drawAttribution(painter, key->bounds, key->text, key->dark, Qt::BottomLeftCorner, key->margin);
    }
    // Grows to the smallest rectangle holding every pixel that is not fully transparent; joining
    // with the empty start rectangle simply gives the first pixel.
    QRect used;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                used |= QRect(x, y, 1, 1);
        }
    }
    if (used.isEmpty())
        return;
    attributionImage_ = canvas.copy(used);
    attributionImage_.setDevicePixelRatio(ratio);
    // The cut is measured in canvas pixels and the scene works in points: at a ratio of 2, pixel
    // (8, 560) becomes point (4, 280).
    attributionAt_ = QPointF(used.topLeft()) / ratio;
    ++attributionRevision_;
}

// Qt Quick calls this on the render thread while the GUI thread is blocked, which is why the
// item's members can be read here. It only gathers a frame and hands it to the node.
QSGNode* MapView::updatePaintNode(QSGNode* node, UpdatePaintNodeData* /*data*/)
{
    // Returning null tells Qt Quick that the item has no node, so the old one must be deleted here
    // first. The next call with a size and a window builds a new one.
    if (size().isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    auto* scene = static_cast<MapSceneNode*>(node);
    if (!scene)
        scene = new MapSceneNode;
    // The frame holds only a pointer to this local table, so it is valid for the update call below
    // and no longer.
    const QHash<TileKey, QImage> tiles = shownTiles();
    MapSceneNode::Frame frame;
    frame.viewport = viewport();
    // A radius above half the shorter side is cut to that half, which gives a pill or a circle.
    frame.outline = {size(), static_cast<float>(std::clamp(cornerRadius_, 0.0, std::min(width(), height()) / 2)),
                     static_cast<float>(window()->effectiveDevicePixelRatio())};
    frame.style = groundStyle();
    frame.dark = isDark();
    frame.tileLayer = tileLayerCount_;
    frame.tiles = &tiles;
    for (MapPolyline* polyline : polylines()) {
        // A line needs two coordinates to have a direction; shorter ones are left out, as hidden
        // ones are.
        if (!polyline->isVisible() || polyline->coordinates().size() < 2)
            continue;
        MapSceneLine line;
        line.identity = polyline;
        line.revision = polyline->revision();
        line.worldPath = polyline->worldPath();
        line.style.width = polyline->lineWidth();
        line.top = polyline->strokeColor();
        line.bottom = polyline->gradientBottomColor();
        line.opacity = polyline->opacity();
        frame.lines.append(line);
    }
    // The server's terms travel with its tiles: shown whenever one of them is on the map.
    if (!tiles.isEmpty()) {
        frame.attribution = attributionImage_;
        frame.attributionAt = attributionAt_;
        frame.attributionRevision = attributionRevision_;
    }
    scene->update(*window(), frame, counters_);
    return scene;
}

void MapView::componentComplete()
{
    QQuickItem::componentComplete();
    // Children declared in QML may be there before completion, so they are looked over again; then
    // a fit asked for early can be made, as the item now counts as complete.
    for (QQuickItem* child : childItems())
        watchAnnotation(child);
    applyPendingFit();
    polish();
}

void MapView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes nothing inside the map, so only a new size goes further. The first real
    // size is also what releases a postponed fit.
    if (newGeometry.size() == oldGeometry.size())
        return;
    applyPendingFit();
    update();
    polish();
}

void MapView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange)
        watchAnnotation(value.item);
}

void MapView::watchAnnotation(QQuickItem* item)
{
    auto* annotation = qobject_cast<MapAnnotation*>(item);
    if (!annotation)
        return;
    // Unique connections: a child seen both when added and at completion is watched once.
    connect(annotation, &MapAnnotation::coordinateChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(annotation, &QQuickItem::widthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(annotation, &QQuickItem::heightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    polish();
}

// Runs on the GUI thread before the scene is synchronised, so the paint pass finds tiles requested
// and the attribution ready. One viewport serves all the steps, which keeps annotations in line
// with the tiles.
void MapView::updatePolish()
{
    const MapViewport view = viewport();
    requestTiles(view);
    updateAttribution(!shownTiles().isEmpty());
    for (QQuickItem* child : childItems()) {
        auto* annotation = qobject_cast<MapAnnotation*>(child);
        if (!annotation)
            continue;
        const QPointF point = view.pointForCoordinate(annotation->coordinate());
        // The annotation's middle sits on its coordinate, so a change of its width or height has
        // to bring the map back here. Setting the position triggers none of the watched signals,
        // so this does not polish endlessly.
        annotation->setPosition(point - QPointF(annotation->width() / 2, annotation->height() / 2));
    }
}

void MapView::beginGesture()
{
    // The user's hand wins over a programmed motion. It is stopped before the gesture is marked
    // active, and repeated calls within one gesture signal nothing more.
    stopAnimation();
    if (!gesture_.active) {
        gesture_.active = true;
        Q_EMIT movingChanged();
    }
}

void MapView::endGesture()
{
    if (!gesture_.active)
        return;
    // Resets the button, the finger count and the last positions together, so the next gesture
    // starts from nothing. A call without an active gesture reports no end.
    gesture_ = {};
    Q_EMIT movingChanged();
    Q_EMIT cameraChangeEnded(camera_);
}

// Keeps the place under `point` still: it notes the world position there, changes the scale and
// shifts the centre by the difference. At a zoom limit the scale stays, the difference is zero and
// the map does not creep. Keeping the view on the world may still move it afterwards.
void MapView::zoomAbout(QPointF point, double factor)
{
    MapViewport view = viewport();
    const QPointF before = view.worldForPoint(point);
    view.pointsPerWorld = std::clamp(view.pointsPerWorld * factor, minimumPointsPerWorld, maximumPointsPerWorld);
    view.center += before - view.worldForPoint(point);
    applyViewport(view);
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    const bool pan = event->button() == Qt::LeftButton && (interactionModes_ & Pan);
    const bool turn = event->button() == Qt::RightButton && (interactionModes_ & (Rotate | Pitch));
    // An event for a mode that is switched off is passed on, so an item underneath can have it.
    if (!pan && !turn) {
        event->ignore();
        return;
    }
    beginGesture();
    gesture_.button = event->button();
    gesture_.last = event->position();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    // A finger count other than 0 means that touch owns the gesture, so mouse moves are left out
    // of it.
    if (!gesture_.active || gesture_.points != 0)
        return;
    const QPointF position = event->position();
    MapViewport view = viewport();
    if (gesture_.button == Qt::LeftButton) {
        // Moves the centre by the world distance between the two pointer positions, so the grabbed
        // place stays under the pointer. Both are converted with the same viewport, which takes
        // scale, heading and tilt into account.
        view.center += view.worldForPoint(gesture_.last) - view.worldForPoint(position);
        userPanned();
    } else {
        // Dragging right by 50 points turns the heading by -20 degrees, and dragging up by 50 adds
        // 15 degrees of tilt. applyCamera brings both back into range.
        const QPointF moved = position - gesture_.last;
        if (interactionModes_ & Rotate)
            view.heading -= moved.x() * rotationPerPoint;
        if (interactionModes_ & Pitch)
            view.pitch -= moved.y() * pitchPerPoint;
    }
    gesture_.last = position;
    applyViewport(view);
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (gesture_.points == 0)
        endGesture();
    event->accept();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (!(interactionModes_ & Zoom) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Each wheel event is a complete change of its own: it ends a running motion and reports its
    // end at once, without marking the map as moving in between.
    stopAnimation();
    // One notch of the wheel zooms by half a level.
    zoomAbout(event->position(), std::exp2(event->angleDelta().y() / 240.0));
    Q_EMIT cameraChangeEnded(camera_);
    event->accept();
}

void MapView::touchEvent(QTouchEvent* event)
{
    const auto& points = event->points();
    // The end of the touch is handled before the modes are checked, so a gesture still finishes if
    // interaction was switched off while it ran.
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || points.isEmpty()) {
        endGesture();
        event->accept();
        return;
    }
    if (interactionModes_ == NoInteraction) {
        event->ignore();
        return;
    }
    beginGesture();
    // Fingers beyond the second are ignored. With one finger both positions are the same point,
    // which gives the stored values a defined start.
    const int count = points.size() >= 2 ? 2 : 1;
    const QPointF first = points[0].position();
    const QPointF second = count == 2 ? points[1].position() : first;
    if (gesture_.points != count) {
        // A finger came or went: start measuring again from here.
        gesture_.points = count;
        gesture_.last = first;
        gesture_.secondLast = second;
        event->accept();
        return;
    }
    MapViewport view = viewport();
    if (count == 1) {
        if (interactionModes_ & Pan) {
            view.center += view.worldForPoint(gesture_.last) - view.worldForPoint(first);
            userPanned();
            applyViewport(view);
        }
    } else {
        const QPointF centroid = (first + second) / 2;
        const QPointF lastCentroid = (gesture_.last + gesture_.secondLast) / 2;
        // Two fingers reported at the same point give 0, and dividing by it is avoided by leaving
        // the zoom out. Otherwise the ratio is the factor: from 100 to 150 points apart zooms by
        // 1.5.
        const double before = length(gesture_.last - gesture_.secondLast);
        if ((interactionModes_ & Zoom) && before > 0)
            zoomAbout(centroid, length(first - second) / before);
        // zoomAbout has already applied a new camera, so the viewport is read again; going on with
        // the old copy would undo the zoom.
        view = viewport();
        // Turning the fingers clockwise lowers the heading by the same angle. When the line
        // between them crosses the 180 degree seam, the difference is off by 360, a full turn, and
        // so stands for the same direction.
        if (interactionModes_ & Rotate)
            view.heading -= angleOf(second - first) - angleOf(gesture_.secondLast - gesture_.last);
        if (interactionModes_ & Pitch)
            view.pitch -= (centroid.y() - lastCentroid.y()) * pitchPerPoint;
        applyViewport(view);
    }
    gesture_.last = first;
    gesture_.secondLast = second;
    event->accept();
}

} // namespace vexlo::maps
