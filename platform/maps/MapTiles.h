#pragma once
// Raster tiles from a tile server, when one is set: the address rule, the fetcher and the gathering of the tiles
// one picture needs within a time limit.
#include "platform/maps/MapGround.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QNetworkAccessManager;
class QQmlEngine;

namespace vexlo::imagecache {
class DiskCache;
class ImageDownloader;
class MemoryImageCache;
} // namespace vexlo::imagecache

namespace vexlo::maps {

/// The settings key of the tile server's address template; without it the build's default is used (the CMake
/// cache entry VEXLO_MAP_TILE_SERVER_TEMPLATE, empty unless set), and without either the map draws its ground.
inline constexpr auto tileServerTemplateKey = "mapTileServerTemplate";

/// The template to fetch tiles from for `text` ("https://tiles.example.org/{z}/{x}/{y}.png"), or nullopt with
/// `error` saying why not: only https, a host, and all three of {z}, {x} and {y}.
std::optional<QString> acceptedTileTemplate(const QString& text, QString* error = nullptr);
/// The address of one tile under an accepted template.
QUrl tileUrl(const QString& acceptedTemplate, TileKey key);
/// The template in force: the setting, else the build's default; empty when neither is set.
QString configuredTileTemplate();

/// Fetches single tiles. Called on the GUI thread; the completion runs once, later, on the GUI thread, with the
/// decoded tile or nullopt when there is none.
class MapTileFetcher
{
public:
    using Completion = std::function<void(std::optional<QImage>)>;
    virtual ~MapTileFetcher() = default;
    virtual void fetch(TileKey key, Completion completion) = 0;
};

/// Tiles over the network through the picture downloader, kept in a bounded disk cache and a memory cache.
class NetworkTileFetcher final : public MapTileFetcher
{
public:
    /// `acceptedTemplate` must have passed `acceptedTileTemplate`.
    NetworkTileFetcher(QString acceptedTemplate, QString cacheDirectory, QNetworkAccessManager* network = nullptr);
    ~NetworkTileFetcher() override;

    /// A fetcher for the configured template, or null when no (acceptable) template is set (the refusal is
    /// logged). The composition root makes the one the maps share.
    static std::shared_ptr<MapTileFetcher> configured();

    void fetch(TileKey key, Completion completion) override;

private:
    QString template_;
    std::unique_ptr<imagecache::DiskCache> disk_;
    std::unique_ptr<imagecache::MemoryImageCache> memory_;
    std::unique_ptr<imagecache::ImageDownloader> downloader_;
};

/// Fetches `keys` and calls `done` once on the GUI thread with the tiles that arrived within `timeout` (on the
/// installed clock), at the latest when it is up; never after `context` is gone.
void loadTiles(MapTileFetcher& fetcher, const QList<TileKey>& keys, QObject* context, std::chrono::milliseconds timeout,
               std::function<void(QHash<TileKey, QImage>)> done);

/// Where the maps take their tiles from, as the QML singleton `MapTileSource` that map views bind: built by its owner
/// (the composition root, a test's harness) and installed while it lives. Without a fetcher the maps draw their
/// ground alone.
class MapTileSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MapTileSource(std::shared_ptr<MapTileFetcher> fetcher, QObject* parent = nullptr)
        : QObject(parent), fetcher_(std::move(fetcher))
    {
    }
    static MapTileSource* create(QQmlEngine*, QJSEngine*);

    const std::shared_ptr<MapTileFetcher>& fetcher() const { return fetcher_; }

private:
    std::shared_ptr<MapTileFetcher> fetcher_;
};

} // namespace vexlo::maps
