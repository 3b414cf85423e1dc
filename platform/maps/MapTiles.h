#pragma once
// Raster tiles from a tile server, when one is set: the address rule, the fetcher and the gathering of the tiles
// one picture needs within a time limit.
#include "platform/imagecache/ImageDownloader.h"
#include "platform/maps/MapGround.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QNetworkAccessManager;
class QPainter;
class QQmlEngine;

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::imagecache {
class DiskCache;
class MemoryImageCache;
} // namespace vexlo::imagecache

namespace vexlo::maps {

/// The settings keys of the tile servers: an address template for each style and an optional one for the dark
/// standard map, each with the attribution text its server asks to be shown. Without a standard address the build's
/// default is used (the CMake cache entry VEXLO_MAP_TILE_SERVER_TEMPLATE, empty unless set), and a style without an
/// address draws its ground.
inline constexpr auto tileServerTemplateKey = "mapTileServerTemplate";
inline constexpr auto tileServerAttributionKey = "mapTileServerAttribution";
inline constexpr auto imageryTileServerTemplateKey = "mapImageryTileServerTemplate";
inline constexpr auto imageryTileServerAttributionKey = "mapImageryTileServerAttribution";
inline constexpr auto darkTileServerTemplateKey = "mapDarkTileServerTemplate";
inline constexpr auto darkTileServerAttributionKey = "mapDarkTileServerAttribution";

/// The template to fetch tiles from for `text` ("https://tiles.example.org/{z}/{x}/{y}.png"), or nullopt with
/// `error` saying why not: a host, all three of {z}, {x} and {y}, and https (plain http only to this machine's
/// own loopback server).
std::optional<QString> acceptedTileTemplate(const QString& text, QString* error = nullptr);
/// The address of one tile under an accepted template.
QUrl tileUrl(const QString& acceptedTemplate, TileKey key);
/// The standard template in force: the setting in `settings`, else the build's default; empty when neither is set.
QString configuredTileTemplate(const DefaultsSuite& settings);

/// One tile server as the settings name it.
struct TileServer
{
    QString address; ///< a template, not yet checked
    QString attribution;
};

/// The servers that the settings name.
struct TileServers
{
    TileServer standard;
    TileServer imagery;
    TileServer dark; ///< for the standard style in dark appearance; optional

    /// The servers of `settings` (the app's standard suite).
    static TileServers configured(const DefaultsSuite& settings);
};

/// Which server draws one style in one appearance, and how.
struct TileLayerChoice
{
    QString address; ///< accepted template
    QString attribution;
    bool darkFilter = false; ///< light tiles darkened to sit in a dark app
};

/// The layer for `style` and `dark`: the imagery style takes its own address in both appearances (pictures of the
/// ground have no light or dark); the standard style takes the dark address in dark appearance when one is
/// accepted (with the standard attribution when it names none), else the standard address through the dark filter.
/// None when the style has no accepted address; refusals are added to `errors`.
std::optional<TileLayerChoice> chooseTileLayer(const TileServers& servers, MapStyle style, bool dark,
                                               QStringList* errors = nullptr);

/// A light map tile as it is drawn in a dark app: lightness turned over into a dim range, hues kept.
QImage darkFilteredTile(const QImage& tile);

/// The attribution as the map draws it: small text on a translucent plate in `corner` of `bounds`, `margin`
/// from its edges, elided to the width; nothing for an empty text.
void drawAttribution(QPainter& painter, const QRectF& bounds, const QString& text, bool dark,
                     Qt::Corner corner = Qt::BottomLeftCorner, qreal margin = 4);

/// Fetches single tiles. Called on the GUI thread; the completion runs once, later, on the GUI thread, with the
/// decoded tile or nullopt when there is none.
class MapTileFetcher
{
public:
    using Completion = std::function<void(std::optional<QImage>)>;
    virtual ~MapTileFetcher() = default;
    virtual void fetch(TileKey key, Completion completion) = 0;
};

/// Tiles over the network, kept in a bounded disk cache as long as the server's cache headers allow (revalidated
/// with its validators once stale; never kept under "no-store") and in a memory cache. Requests name Vexlo and its
/// version in their User-Agent, and at most `maximumConnections` are in flight at once; the others wait in order.
class NetworkTileFetcher final : public MapTileFetcher
{
public:
    static constexpr int maximumConnections = 2;
    /// How long a tile stays fresh when its server sends no cache headers.
    static constexpr qint64 defaultFreshSeconds = 7 * 24 * 3600;

    /// `acceptedTemplate` must have passed `acceptedTileTemplate`.
    NetworkTileFetcher(QString acceptedTemplate, QString cacheDirectory, QNetworkAccessManager* network = nullptr);
    ~NetworkTileFetcher() override;

    /// "Vexlo/<version>", the version being the application's.
    static QByteArray userAgent();

    void fetch(TileKey key, Completion completion) override;

private:
    struct Pending;
    void startNext();
    void finish(const QString& cacheKey, const QByteArray* cached, const imagecache::ImageDownloader::Result& result,
                const Completion& completion);

    QString template_;
    std::unique_ptr<imagecache::DiskCache> disk_;
    std::unique_ptr<imagecache::MemoryImageCache> memory_;
    std::unique_ptr<imagecache::ImageDownloader> downloader_;
    QList<std::shared_ptr<Pending>> waiting_;
    int running_ = 0;
};

/// Light tiles drawn dark: what another fetcher gives, through `darkFilteredTile`.
class DarkFilteredTileFetcher final : public MapTileFetcher
{
public:
    explicit DarkFilteredTileFetcher(std::shared_ptr<MapTileFetcher> light) : light_(std::move(light)) {}
    void fetch(TileKey key, Completion completion) override;

private:
    std::shared_ptr<MapTileFetcher> light_;
};

/// Where one style in one appearance takes its tiles from, and the text its server asks to be shown. No fetcher
/// draws the ground alone.
struct MapTileLayer
{
    std::shared_ptr<MapTileFetcher> fetcher;
    QString attribution;
};

/// The layers of every style and appearance.
struct MapTileLayers
{
    MapTileLayer standard;
    MapTileLayer standardDark;
    MapTileLayer imagery;

    const MapTileLayer& layer(MapStyle style, bool dark) const;

    /// The layers the settings name, fetching over the network with a cache under the platform's data directory;
    /// styles without an (acceptable) address are left empty and refusals are logged. One fetcher serves each
    /// address. The composition root makes the layers the maps share, from the standard suite.
    static MapTileLayers configured(const DefaultsSuite& settings);
};

/// Fetches `keys` and calls `done` once on the GUI thread with the tiles that arrived within `timeout` (on the
/// installed clock), at the latest when it is up; never after `context` is gone.
void loadTiles(MapTileFetcher& fetcher, const QList<TileKey>& keys, QObject* context, std::chrono::milliseconds timeout,
               std::function<void(QHash<TileKey, QImage>)> done);

/// Where the maps take their tiles from, as the QML singleton `MapTileSource` that map views bind: built by its owner
/// (the composition root, a test's harness) and installed while it lives. Without layers the maps draw their
/// ground alone.
class MapTileSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MapTileSource(MapTileLayers layers, QObject* parent = nullptr)
        : QObject(parent), layers_(std::move(layers))
    {
    }
    static MapTileSource* create(QQmlEngine*, QJSEngine*);

    const MapTileLayer& layer(MapStyle style, bool dark) const { return layers_.layer(style, dark); }

private:
    MapTileLayers layers_;
};

} // namespace vexlo::maps
