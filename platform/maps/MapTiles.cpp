#include "platform/maps/MapTiles.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/imagecache/ImageCaches.h"
#include "platform/imagecache/ImageDownloader.h"
#include "platform/ui/QmlInstance.h"

#include <QCoreApplication>
#include <QPointer>

#ifndef VEXLO_MAP_TILE_SERVER_TEMPLATE
#define VEXLO_MAP_TILE_SERVER_TEMPLATE ""
#endif

namespace vexlo::maps {
namespace {

const auto tag = u"Maps";

constexpr qint64 diskCacheLimit = 200LL * 1024 * 1024;
constexpr int memoryTileLimit = 256;

} // namespace

std::optional<QString> acceptedTileTemplate(const QString& text, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("Map tiles are off: no tile server is set."));
    for (const auto* placeholder : {"{z}", "{x}", "{y}"}) {
        if (!trimmed.contains(QLatin1String(placeholder)))
            return refuse(QStringLiteral("The tile server address needs {z}, {x} and {y}."));
    }
    // The template may carry a key in its query: messages name the address without it.
    const QUrl sample(tileUrl(trimmed, {0, 0, 0}));
    if (!sample.isValid() || sample.host().isEmpty())
        return refuse(QStringLiteral("The tile server address is not a valid address."));
    if (sample.scheme() != QLatin1String("https"))
        return refuse(QStringLiteral("The tile server address must use https: %1").arg(Log::address(sample)));
    return trimmed;
}

QUrl tileUrl(const QString& acceptedTemplate, TileKey key)
{
    QString text = acceptedTemplate;
    text.replace(QLatin1String("{z}"), QString::number(key.z));
    text.replace(QLatin1String("{x}"), QString::number(key.x));
    text.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(text, QUrl::StrictMode);
}

QString configuredTileTemplate()
{
    const auto setting = DefaultsSuite::standard().stringValue(QString::fromLatin1(tileServerTemplateKey));
    if (setting && !setting->trimmed().isEmpty())
        return *setting;
    return QStringLiteral(VEXLO_MAP_TILE_SERVER_TEMPLATE);
}

NetworkTileFetcher::NetworkTileFetcher(QString acceptedTemplate, QString cacheDirectory, QNetworkAccessManager* network)
    : template_(std::move(acceptedTemplate)),
      disk_(std::make_unique<imagecache::DiskCache>(std::move(cacheDirectory), diskCacheLimit)),
      memory_(std::make_unique<imagecache::MemoryImageCache>(memoryTileLimit, 0)),
      downloader_(std::make_unique<imagecache::ImageDownloader>(network))
{
    downloader_->setMaximumSize(2 * 1024 * 1024);
    // Downloads run on the GUI thread's event loop, whichever thread made the fetcher first.
    if (auto* app = QCoreApplication::instance(); app && !network)
        downloader_->moveToThread(app->thread());
}

NetworkTileFetcher::~NetworkTileFetcher() = default;

std::shared_ptr<MapTileFetcher> NetworkTileFetcher::configured()
{
    const QString text = configuredTileTemplate();
    QString error;
    const auto accepted = acceptedTileTemplate(text, &error);
    if (!accepted) {
        if (!text.trimmed().isEmpty())
            Log::line(tag, error);
        return nullptr;
    }
    const QString directory = DataDirectory::platform() + QStringLiteral("/maps/tiles");
    if (!DataDirectory::ensurePrivateDirectory(directory)) {
        Log::line(tag, QStringLiteral("Map tiles are off: cannot create %1").arg(directory));
        return nullptr;
    }
    return std::make_shared<NetworkTileFetcher>(*accepted, directory);
}

MapTileSource* MapTileSource::create(QQmlEngine*, QJSEngine*)
{
    return ui::QmlInstance<MapTileSource>::create();
}

void NetworkTileFetcher::fetch(TileKey key, Completion completion)
{
    const QUrl url = tileUrl(template_, key);
    const QString cacheKey = url.toString();
    if (auto image = memory_->object(cacheKey)) {
        MainThread::dispatch([completion = std::move(completion), image = *image] { completion(image); });
        return;
    }
    if (auto bytes = disk_->data(cacheKey)) {
        QImage image = QImage::fromData(*bytes);
        if (!image.isNull()) {
            memory_->setObject(cacheKey, image);
            MainThread::dispatch([completion = std::move(completion), image] { completion(image); });
            return;
        }
        disk_->remove(cacheKey);
    }
    downloader_->download(url, [this, cacheKey, completion = std::move(completion)](auto result) {
        // An error page or a broken body decodes to nothing and is not kept.
        const QImage image = result.data ? QImage::fromData(*result.data) : QImage();
        if (image.isNull()) {
            completion(std::nullopt);
            return;
        }
        disk_->setData(cacheKey, *result.data);
        memory_->setObject(cacheKey, image);
        completion(image);
    });
}

void loadTiles(MapTileFetcher& fetcher, const QList<TileKey>& keys, QObject* context, std::chrono::milliseconds timeout,
               std::function<void(QHash<TileKey, QImage>)> done)
{
    struct State
    {
        QPointer<QObject> context;
        QHash<TileKey, QImage> tiles;
        qsizetype remaining = 0;
        bool finished = false;
        std::function<void(QHash<TileKey, QImage>)> done;

        void finish()
        {
            if (finished)
                return;
            finished = true;
            if (context)
                done(std::move(tiles));
        }
    };
    auto state = std::make_shared<State>();
    state->context = context;
    state->remaining = keys.size();
    state->done = std::move(done);
    if (keys.isEmpty()) {
        MainThread::dispatch([state] { state->finish(); });
        return;
    }
    Timer::singleShot(timeout, context, [state] { state->finish(); });
    for (const TileKey& key : keys) {
        fetcher.fetch(key, [state, key](std::optional<QImage> image) {
            if (state->finished)
                return;
            if (image && !image->isNull())
                state->tiles.insert(key, *image);
            if (--state->remaining == 0)
                state->finish();
        });
    }
}

} // namespace vexlo::maps
