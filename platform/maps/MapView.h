#pragma once
// The interactive map: a camera over the ground, route lines and pinned items.
#include "platform/maps/MapGround.h"
#include "platform/maps/MapPolyline.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapScene.h"
#include "platform/maps/MapTiles.h"

#include <QDateTime>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vexlo {
class Timer;
}

namespace vexlo::maps {

class MapAnnotation;
class MapTileFetcher;
class MapTileSource;

/// A map on screen. It draws the ground of its style and appearance and its `polylines` (in list order), and
/// keeps each `MapAnnotation` child centred on its coordinate. The camera moves by code (`setCamera`,
/// `showRegion`, `fitOverlays`, each optionally animated on the installed clock) and by the user: one finger or
/// the mouse pans, a pinch or the wheel zooms about the fingers or the pointer, two fingers turning rotate, two
/// fingers moving up or down together tilt (the right mouse button rotates and tilts); `interactionModes`
/// switches each off. When a change by the user or an animation ends, `cameraChangeEnded` reports the camera.
///
/// The map draws through the scene graph: a camera move moves vertices, and only a changed line is stroked again.
class MapView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::maps::MapCamera camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(Style mapStyle READ mapStyle WRITE setMapStyle NOTIFY mapStyleChanged)
    /// Follows the app's appearance unless set to Light or Dark.
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    /// True when the ground draws its dark variant.
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    /// Whether the views draw dark, which the automatic scheme follows; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool appearanceDark READ appearanceDark WRITE setAppearanceDark NOTIFY appearanceDarkChanged)
    /// Where tiles come from; the view binds it to the MapTileSource singleton. None draws the ground alone.
    Q_PROPERTY(vexlo::maps::MapTileSource* tileSource READ tileSource WRITE setTileSource NOTIFY tileSourceChanged)
    Q_PROPERTY(int interactionModes READ interactionModes WRITE setInteractionModes NOTIFY interactionModesChanged)
    Q_PROPERTY(QQmlListProperty<vexlo::maps::MapPolyline> polylines READ polylineList)
    /// The user's position; the map follows it while `followsUserLocation` is true, until the user pans.
    Q_PROPERTY(vexlo::maps::Coordinate userLocation READ userLocation WRITE setUserLocation NOTIFY userLocationChanged)
    Q_PROPERTY(bool hasUserLocation READ hasUserLocation NOTIFY userLocationChanged)
    Q_PROPERTY(bool followsUserLocation READ followsUserLocation WRITE setFollowsUserLocation NOTIFY
                   followsUserLocationChanged)
    /// Rounds the map's corners (its pinned items are not clipped by it).
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    /// The part of the map's bottom and leading edge that a sheet covers: the attribution sits clear of it.
    Q_PROPERTY(qreal attributionBottomInset MEMBER attributionBottomInset_ NOTIFY attributionInsetsChanged)
    Q_PROPERTY(qreal attributionLeadingInset MEMBER attributionLeadingInset_ NOTIFY attributionInsetsChanged)
    /// True while the camera faces north (the compass hides then).
    Q_PROPERTY(bool northUp READ isNorthUp NOTIFY cameraChanged)
    /// The accessibility names of the map's controls.
    Q_PROPERTY(QString compassLabel READ compassLabel CONSTANT)
    Q_PROPERTY(QString userLocationButtonLabel READ userLocationButtonLabel CONSTANT)
    /// True while an animation or a gesture moves the camera.
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)

public:
    enum class Style { Standard, Imagery };
    Q_ENUM(Style)
    enum class ColorScheme { Automatic, Light, Dark };
    Q_ENUM(ColorScheme)
    enum Interaction { NoInteraction = 0, Pan = 1, Zoom = 2, Rotate = 4, Pitch = 8, All = Pan | Zoom | Rotate | Pitch };
    Q_ENUM(Interaction)

    /// The closest and the farthest the camera goes, as scales of the whole world in points.
    static constexpr double minimumPointsPerWorld = tileSize;
    static constexpr double maximumPointsPerWorld = tileSize * (1 << 21);

    explicit MapView(QQuickItem* parent = nullptr);
    ~MapView() override;

    MapCamera camera() const { return camera_; }
    /// Moves the camera at once, stopping any animation.
    void setCamera(const MapCamera& camera);
    /// Moves the camera to `camera` over `durationMs` (ease in and out); 0 moves it at once.
    Q_INVOKABLE void setCamera(const vexlo::maps::MapCamera& camera, int durationMs);
    /// Shows the whole region, north up and flat, centred (the looser direction shows more).
    void showRegion(const CoordinateRegion& region, int durationMs = 0);
    Q_INVOKABLE void showRegion(vexlo::maps::Coordinate center, double latitudeDelta, double longitudeDelta,
                                int durationMs = 0);
    /// Frames every visible polyline's and annotation's coordinate inside the map less the padding, north up.
    /// Does nothing when there is nothing to frame. Before the map has a size the framing waits for one.
    Q_INVOKABLE void fitOverlays(qreal top = 0, qreal left = 0, qreal bottom = 0, qreal right = 0, int durationMs = 0);

    /// Turns the camera back to face north.
    Q_INVOKABLE void resetHeading(int durationMs = 0);

    Q_INVOKABLE QPointF pointForCoordinate(vexlo::maps::Coordinate coordinate) const;
    Q_INVOKABLE vexlo::maps::Coordinate coordinateForPoint(QPointF point) const;
    /// The projection in use: the camera on the current size.
    MapViewport viewport() const;

    Style mapStyle() const { return style_; }
    void setMapStyle(Style style);
    ColorScheme colorScheme() const { return colorScheme_; }
    void setColorScheme(ColorScheme scheme);
    bool isDark() const;
    bool appearanceDark() const { return appearanceDark_; }
    void setAppearanceDark(bool dark);
    MapTileSource* tileSource() const { return tileSource_; }
    void setTileSource(MapTileSource* source);
    int interactionModes() const { return interactionModes_; }
    void setInteractionModes(int modes);

    QQmlListProperty<MapPolyline> polylineList();
    QList<MapPolyline*> polylines() const;

    Coordinate userLocation() const { return userLocation_.value_or(Coordinate{}); }
    void setUserLocation(Coordinate location);
    bool hasUserLocation() const { return userLocation_.has_value(); }
    bool followsUserLocation() const { return followsUserLocation_; }
    void setFollowsUserLocation(bool follows);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool isNorthUp() const;
    static QString compassLabel();
    static QString userLocationButtonLabel();
    bool isMoving() const { return animation_ != nullptr || gesture_.active; }

    /// Where tiles come from, without a tile source; none draws the ground alone.
    void setTileFetcher(std::shared_ptr<MapTileFetcher> fetcher);
    /// Where tiles come from and the attribution drawn over them, without a tile source.
    void setTileLayer(MapTileLayer layer);
    const QString& tileAttribution() const { return attribution_; }

    /// How often the scene's parts were built or uploaded.
    const MapSceneCounters& sceneCounters() const { return counters_; }

Q_SIGNALS:
    void cameraChanged();
    void cameraChangeEnded(vexlo::maps::MapCamera camera);
    void mapStyleChanged();
    void colorSchemeChanged();
    void isDarkChanged();
    void appearanceDarkChanged();
    void tileSourceChanged();
    void interactionModesChanged();
    void userLocationChanged();
    void followsUserLocationChanged();
    void movingChanged();
    void cornerRadiusChanged();
    void attributionInsetsChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void updatePolish() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    struct Animation;
    struct Gesture
    {
        bool active = false;
        int points = 0;
        Qt::MouseButton button = Qt::NoButton;
        QPointF last;
        QPointF secondLast;
    };
    struct PendingFit
    {
        std::optional<CoordinateRegion> region;
        std::optional<EdgePadding> padding;
        int durationMs = 0;
    };

    void applyCamera(const MapCamera& camera);
    void applyViewport(const MapViewport& viewport);
    void stopAnimation();
    void animationTick();
    void beginGesture();
    void endGesture();
    void zoomAbout(QPointF point, double factor);
    void userPanned();
    void applyPendingFit();
    void watchAnnotation(QQuickItem* item);
    void onPolylineChanged();
    void requestTiles(const MapViewport& view);
    MapStyle groundStyle() const;
    /// The tiles drawn now: the level in use and up to four coarser ones.
    QHash<TileKey, QImage> shownTiles() const;
    /// Paints the attribution plate again when what it shows changed.
    void updateAttribution(bool tilesShown);
    /// Takes the tile source's layer of the current style and appearance.
    void applyTileLayer();

    static void appendPolyline(QQmlListProperty<MapPolyline>* list, MapPolyline* polyline);
    static qsizetype polylineCount(QQmlListProperty<MapPolyline>* list);
    static MapPolyline* polylineAt(QQmlListProperty<MapPolyline>* list, qsizetype index);
    static void clearPolylines(QQmlListProperty<MapPolyline>* list);

    MapCamera camera_;
    Style style_ = Style::Standard;
    ColorScheme colorScheme_ = ColorScheme::Automatic;
    bool wasDark_ = false;
    bool appearanceDark_ = false;
    QPointer<MapTileSource> tileSource_;
    int interactionModes_ = All;
    QList<QPointer<MapPolyline>> polylines_;
    std::optional<Coordinate> userLocation_;
    bool followsUserLocation_ = false;
    std::unique_ptr<Animation> animation_;
    Gesture gesture_;
    PendingFit pendingFit_;
    std::shared_ptr<MapTileFetcher> fetcher_;
    QString attribution_;
    qreal attributionBottomInset_ = 0;
    qreal attributionLeadingInset_ = 0;
    quint64 tileLayerCount_ = 0; ///< layers taken so far
    QHash<TileKey, QImage> tiles_;
    QSet<TileKey> requested_;
    int tileZoom_ = 0;
    qreal cornerRadius_ = 0;
    MapSceneCounters counters_;
    QImage attributionImage_;
    QPointF attributionAt_;
    quint64 attributionRevision_ = 0;
    struct AttributionKey
    {
        QString text;
        bool dark = false;
        QRectF bounds;
        qreal margin = 0;
        qreal ratio = 1;
        bool operator==(const AttributionKey&) const = default;
    };
    std::optional<AttributionKey> attributionKey_;
};

} // namespace vexlo::maps
