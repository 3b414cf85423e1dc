/*
 * Turns tile server settings into map layers, then fetches, caches and draws what those layers
 * need. Each address is checked and chosen for a style and appearance, and layers that end up with
 * the same address share one fetcher. A fetch tries memory, then disk, then a queue drained by a
 * limited number of connections, each finished download starting the next. The tile's bytes and a
 * small freshness record sit under two disk keys, and the record decides whether a copy is served
 * as it stands or asked for again. Cached answers are posted to the main thread, so they do not
 * arrive inside the fetch call.
 */
#include "platform/maps/MapTiles.h"

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/imagecache/ImageCaches.h"
#include "platform/imagecache/ImageDownloader.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/style/Typography.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>

#ifndef VEXLO_MAP_TILE_SERVER_TEMPLATE
#define VEXLO_MAP_TILE_SERVER_TEMPLATE ""
#endif

namespace vexlo::maps {
namespace {

const auto tag = u"Maps";

// Both limits are given to each fetcher's own caches, not shared between fetchers. Three different
// accepted addresses can therefore fill three disk caches of this size.
constexpr qint64 diskCacheLimit = 200LL * 1024 * 1024;
constexpr int memoryTileLimit = 256;

} // namespace

std::optional<QString> acceptedTileTemplate(const QString& text, QString* error)
{
    // Writes the reason only on refusal, so a caller's error string keeps its old contents when
    // the template is accepted.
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
    // The sample has 0 in place of every placeholder, so the check runs on an address of the kind
    // that will be requested. A relative text such as "tiles/{z}/{x}/{y}.png" parses as a valid
    // URL but has no host, which is why both tests are needed.
    if (!sample.isValid() || sample.host().isEmpty())
        return refuse(QStringLiteral("The tile server address is not a valid address."));
    // Plain http only reaches a server on this machine: nothing a request carries crosses a network in the clear.
    const bool loopback = QHostAddress(sample.host()).isLoopback() || sample.host() == QLatin1String("localhost");
    // QHostAddress understands only numeric addresses and gives a null, non-loopback one for a
    // name, so "localhost" is compared as text. Http to another machine on the local network is
    // refused just like http to a public server.
    if (sample.scheme() != QLatin1String("https") && !(sample.scheme() == QLatin1String("http") && loopback))
        return refuse(QStringLiteral("The tile server address must use https: %1").arg(Log::address(sample)));
    return trimmed;
}

// Replaces every occurrence of each placeholder; the numbers put in hold no braces, so one
// replacement cannot disturb the next. Level 3, x 4, y 2 turns "{z}/{x}/{y}.png" into "3/4/2.png".
// NetworkTileFetcher also uses the resulting text as its cache key, so a different template never
// finds the old entries.
QUrl tileUrl(const QString& acceptedTemplate, TileKey key)
{
    QString text = acceptedTemplate;
    text.replace(QLatin1String("{z}"), QString::number(key.z));
    text.replace(QLatin1String("{x}"), QString::number(key.x));
    text.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(text, QUrl::StrictMode);
}

QString configuredTileTemplate(const DefaultsSuite& settings)
{
    // A setting of nothing but spaces counts as unset and falls through to the build's default.
    // The text is returned untrimmed, since acceptedTileTemplate trims it.
    const auto setting = settings.stringValue(QString::fromLatin1(tileServerTemplateKey));
    if (setting && !setting->trimmed().isEmpty())
        return *setting;
    return QStringLiteral(VEXLO_MAP_TILE_SERVER_TEMPLATE);
}

TileServers TileServers::configured(const DefaultsSuite& settings)
{
    // A missing setting reads as an empty text. Only the standard address has a build default
    // behind it; the imagery and dark ones stay empty, which chooseTileLayer takes as "not set"
    // and not as an error.
    const auto read = [&](const char* key) {
        return settings.stringValue(QString::fromLatin1(key)).value_or(QString());
    };
    TileServers servers;
    servers.standard = {configuredTileTemplate(settings), read(tileServerAttributionKey)};
    servers.imagery = {read(imageryTileServerTemplateKey), read(imageryTileServerAttributionKey)};
    servers.dark = {read(darkTileServerTemplateKey), read(darkTileServerAttributionKey)};
    return servers;
}

std::optional<TileLayerChoice> chooseTileLayer(const TileServers& servers, MapStyle style, bool dark,
                                               QStringList* errors)
{
    const auto accept = [errors](const QString& text) {
        QString error;
        auto accepted = acceptedTileTemplate(text, &error);
        // A blank address is a normal way to leave a server out, so it is refused silently; only a
        // text that somebody entered and that fails the check is reported.
        if (!accepted && errors && !text.trimmed().isEmpty())
            errors->append(error);
        return accepted;
    };
    const auto attribution = [](const TileServer& server) { return server.attribution.trimmed(); };
    // Imagery never falls back to the standard server: a refused imagery address means no layer at
    // all, even when the standard one would be accepted.
    if (style == MapStyle::imagery) {
        if (const auto address = accept(servers.imagery.address))
            return TileLayerChoice{*address, attribution(servers.imagery), false};
        return std::nullopt;
    }
    if (dark) {
        // A refused dark address is reported but does not end the choice; control goes on to the
        // standard address below, as it does when no dark address is set.
        if (const auto address = accept(servers.dark.address)) {
            const QString own = attribution(servers.dark);
            return TileLayerChoice{*address, own.isEmpty() ? attribution(servers.standard) : own, false};
        }
    }
    // In dark appearance this line is reached only when no dark address was accepted, so passing
    // `dark` as the filter flag darkens standard tiles exactly when they stand in for dark ones.
    if (const auto address = accept(servers.standard.address))
        return TileLayerChoice{*address, attribution(servers.standard), dark};
    return std::nullopt;
}

QImage darkFilteredTile(const QImage& tile)
{
    // The format is not premultiplied, so a half-transparent pixel is read and written with its
    // true colour. The caller's picture, which may also sit in a memory cache, stays as it was,
    // because scanLine detaches the copy before the first write.
    QImage image = tile.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = QColor::fromRgba(line[x]);
            float hue = 0;
            float saturation = 0;
            float lightness = 0;
            float alpha = 0;
            colour.getHslF(&hue, &saturation, &lightness, &alpha);
            // White paper becomes a dim ground and dark lettering light grey; colours keep their hue, a little muted.
            const float turned = 0.1F + (1.0F - lightness) * 0.65F;
            // Greys have no hue and report a negative one; 0 serves for them because their
            // saturation is 0 too. Lightness 1 becomes 0.1, 0.5 becomes 0.425 and 0 becomes 0.75,
            // so the order is reversed and the result stays between 0.1 and 0.75.
            line[x] = QColor::fromHslF(hue < 0 ? 0 : hue, saturation * 0.7F, turned, alpha).rgba();
        }
    }
    image.setDevicePixelRatio(tile.devicePixelRatio());
    return image;
}

void drawAttribution(QPainter& painter, const QRectF& bounds, const QString& text, bool dark, Qt::Corner corner,
                     qreal margin)
{
    // Line breaks and runs of spaces collapse to single spaces, as the plate has room for one line
    // only.
    const QString trimmed = text.simplified();
    if (trimmed.isEmpty() || bounds.width() <= 2 * margin)
        return;
    const QFont font = ui::Typography::fixedFont(10, QFont::Medium);
    const QFontMetricsF metrics(font);
    constexpr qreal padding = 4;
    // The text gets what is left after both margins and both paddings: bounds 200 wide with margin
    // 4 leave 184. The plate is then sized from the elided text, so a short text gets a short
    // plate.
    const QString shown = metrics.elidedText(trimmed, Qt::ElideRight, bounds.width() - 2 * margin - 2 * padding);
    const QSizeF plate(metrics.horizontalAdvance(shown) + 2 * padding, metrics.height() + 2);
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    const QRectF box(right ? bounds.right() - margin - plate.width() : bounds.left() + margin,
                     bottom ? bounds.bottom() - margin - plate.height() : bounds.top() + margin, plate.width(),
                     plate.height());
    // The caller's pen, brush, font and hints come back at the restore below, so this can be
    // called in the middle of other painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 190));
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(font);
    painter.setPen(dark ? QColor(0xe5, 0xe5, 0xea) : QColor(0x3a, 0x3a, 0x3c));
    painter.drawText(box, Qt::AlignCenter, shown);
    painter.restore();
}

// One request from the queue to its answer. `cached` is set only when a decodable copy was found
// on disk, and finish accepts a 304 only when it is there.
struct NetworkTileFetcher::Pending
{
    QUrl url;
    QString cacheKey;
    std::optional<QByteArray> cached; ///< a stale copy being revalidated
    imagecache::ImageDownloader::RequestHeaders headers;
    Completion completion;
};

namespace {

/// Where the freshness and validators of a stored tile are kept, beside its bytes.
QString metaKey(const QString& cacheKey)
{
    // Tile keys are accepted addresses and so begin with a scheme; the prefix keeps the two kinds
    // of entry apart in one cache. Either entry may be missing without the other, and fetch copes
    // with both cases.
    return QStringLiteral("meta ") + cacheKey;
}

// `store` steers what finish does with the present answer and is not written to disk; the other
// fields make up the saved record.
struct TileFreshness
{
    bool store = true;
    QDateTime freshUntil;
    QByteArray etag;
    QByteArray lastModified;
};

/// What the answer's cache headers allow: "no-store" keeps nothing, "no-cache" keeps a copy that is stale at once,
/// "max-age" counts from now, else "Expires", else a week.
TileFreshness freshnessOf(const QHash<QByteArray, QByteArray>& headers, const QDateTime& now)
{
    TileFreshness freshness;
    freshness.etag = headers.value("etag");
    freshness.lastModified = headers.value("last-modified");
    std::optional<qint64> maxAge;
    bool noCache = false;
    // Directives are compared in lower case, but the header names are looked up as written here,
    // so the hash must hold them in lower case.
    for (const QByteArray& part : headers.value("cache-control").split(',')) {
        const QByteArray directive = part.trimmed().toLower();
        if (directive == "no-store")
            freshness.store = false;
        else if (directive == "no-cache")
            noCache = true;
        else if (directive.startsWith("max-age=")) {
            // A number that does not parse is ignored, as if the directive were absent, and a
            // negative one counts as 0, stale at once.
            bool ok = false;
            const qint64 seconds = directive.mid(8).toLongLong(&ok);
            if (ok)
                maxAge = std::max<qint64>(0, seconds);
        }
    }
    // The order of these branches is the precedence. "no-cache, max-age=600" is stale now in spite
    // of its ten minutes, while "max-age=3600" received at 12:00 holds until 13:00 whatever
    // "Expires" says.
    if (noCache)
        freshness.freshUntil = now;
    else if (maxAge)
        freshness.freshUntil = now.addSecs(*maxAge);
    else if (const QByteArray expires = headers.value("expires"); !expires.isEmpty()) {
        // A date that cannot be read makes the tile stale at once; it does not earn the default
        // week, which is for answers with no such header.
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(expires), Qt::RFC2822Date);
        freshness.freshUntil = at.isValid() ? at : now;
    } else {
        freshness.freshUntil = now.addSecs(NetworkTileFetcher::defaultFreshSeconds);
    }
    return freshness;
}

// Times are kept as whole seconds since the epoch. Empty validators are left out and read back as
// empty, and Latin-1 in both directions returns the header bytes unchanged.
QByteArray encodedFreshness(const TileFreshness& freshness)
{
    QJsonObject object{{QStringLiteral("freshUntil"), freshness.freshUntil.toSecsSinceEpoch()}};
    if (!freshness.etag.isEmpty())
        object.insert(QStringLiteral("etag"), QString::fromLatin1(freshness.etag));
    if (!freshness.lastModified.isEmpty())
        object.insert(QStringLiteral("lastModified"), QString::fromLatin1(freshness.lastModified));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// None for a tile stored without its freshness (by an earlier version), which counts as fresh.
std::optional<TileFreshness> decodedFreshness(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    // Damaged JSON gives an empty object, hence a time of 0 and no validators: the tile counts as
    // long stale and is asked for again unconditionally. That differs from a missing record,
    // handled above.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    TileFreshness freshness;
    freshness.freshUntil = QDateTime::fromSecsSinceEpoch(object.value(QStringLiteral("freshUntil")).toInteger(0));
    freshness.etag = object.value(QStringLiteral("etag")).toString().toLatin1();
    freshness.lastModified = object.value(QStringLiteral("lastModified")).toString().toLatin1();
    return freshness;
}

} // namespace

NetworkTileFetcher::NetworkTileFetcher(QString acceptedTemplate, QString cacheDirectory, QNetworkAccessManager* network)
    : template_(std::move(acceptedTemplate)),
      disk_(std::make_unique<imagecache::DiskCache>(std::move(cacheDirectory), diskCacheLimit)),
      memory_(std::make_unique<imagecache::MemoryImageCache>(memoryTileLimit, 0)),
      downloader_(std::make_unique<imagecache::ImageDownloader>(network))
{
    // Limits one download to 2 MiB.
    downloader_->setMaximumSize(2 * 1024 * 1024);
    // Downloads run on the GUI thread's event loop, whichever thread made the fetcher first.
    if (auto* app = QCoreApplication::instance(); app && !network)
        downloader_->moveToThread(app->thread());
}

// Defined here because the header only forward-declares the cache types, and the unique pointers
// need them complete to delete them.
NetworkTileFetcher::~NetworkTileFetcher() = default;

QByteArray NetworkTileFetcher::userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QByteArrayLiteral("Vexlo") : "Vexlo/" + version.toUtf8();
}

MapTileSource* MapTileSource::create(QQmlEngine*, QJSEngine*)
{
    return ui::QmlInstance<MapTileSource>::create();
}

const MapTileLayer& MapTileLayers::layer(MapStyle style, bool dark) const
{
    if (style == MapStyle::imagery)
        return imagery;
    return dark ? standardDark : standard;
}

MapTileLayers MapTileLayers::configured(const DefaultsSuite& settings)
{
    const TileServers servers = TileServers::configured(settings);
    QStringList errors;
    // The light and dark choices may both try the same standard address and refuse it with the
    // same words, hence the removal of duplicates before logging.
    const auto standardLight = chooseTileLayer(servers, MapStyle::standard, false, &errors);
    const auto standardDark = chooseTileLayer(servers, MapStyle::standard, true, &errors);
    const auto imagery = chooseTileLayer(servers, MapStyle::imagery, false, &errors);
    errors.removeDuplicates();
    for (const QString& error : std::as_const(errors))
        Log::line(tag, error);
    // One fetcher (and one cache directory) an address: the filtered dark map shares the light one's.
    QHash<QString, std::shared_ptr<MapTileFetcher>> fetchers;
    const auto fetcherFor = [&](const QString& address) -> std::shared_ptr<MapTileFetcher> {
        if (auto found = fetchers.value(address))
            return found;
        // The directory name is derived from the address, so a changed template starts with a
        // cache of its own.
        const QString directory = DataDirectory::platform() + QStringLiteral("/maps/tiles/") +
                                  imagecache::DiskCache::fileName(address).left(16);
        // A failure is not remembered in `fetchers`, so a second layer with the same address tries
        // to create the directory again.
        if (!DataDirectory::ensurePrivateDirectory(directory)) {
            Log::line(tag, QStringLiteral("Map tiles are off: cannot create %1").arg(directory));
            return nullptr;
        }
        auto fetcher = std::make_shared<NetworkTileFetcher>(address, directory);
        fetchers.insert(address, fetcher);
        return fetcher;
    };
    const auto layerFor = [&](const std::optional<TileLayerChoice>& choice) -> MapTileLayer {
        if (!choice)
            return {};
        std::shared_ptr<MapTileFetcher> fetcher = fetcherFor(choice->address);
        // Only the wrapper is new: both appearances share the inner fetcher's caches, queue and
        // connection limit. With just a standard address set, the light layer holds the fetcher
        // itself and the dark layer a filter around it.
        if (fetcher && choice->darkFilter)
            fetcher = std::make_shared<DarkFilteredTileFetcher>(std::move(fetcher));
        // Without a fetcher there are no tiles, so the text that goes with them is dropped as
        // well.
        return {fetcher, fetcher ? choice->attribution : QString()};
    };
    MapTileLayers layers;
    layers.standard = layerFor(standardLight);
    layers.standardDark = layerFor(standardDark);
    layers.imagery = layerFor(imagery);
    return layers;
}

void DarkFilteredTileFetcher::fetch(TileKey key, Completion completion)
{
    // Caches below keep the light picture, and the darkening is done anew for each fetch. The
    // callback captures only the completion, not this object, so it can still run after the filter
    // is gone.
    light_->fetch(key, [completion = std::move(completion)](std::optional<QImage> image) {
        if (image && !image->isNull())
            completion(darkFilteredTile(*image));
        else
            completion(std::nullopt);
    });
}

void NetworkTileFetcher::fetch(TileKey key, Completion completion)
{
    const QUrl url = tileUrl(template_, key);
    const QString cacheKey = url.toString();
    const QDateTime now = Clock::now();
    const std::optional<TileFreshness> freshness = decodedFreshness(disk_->data(metaKey(cacheKey)));
    // No record means fresh. The stale path below may therefore read `freshness` without a test,
    // since only an existing record can make a tile stale.
    const bool fresh = !freshness || now < freshness->freshUntil;
    // The memory cache is asked only while the disk record is fresh. Its entries carry no time of
    // their own, so without this condition an expired tile would be served for as long as it
    // stayed in memory.
    if (fresh) {
        if (auto image = memory_->object(cacheKey)) {
            MainThread::dispatch([completion = std::move(completion), image = *image] { completion(image); });
            return;
        }
    }
    auto pending = std::make_shared<Pending>();
    pending->url = url;
    pending->cacheKey = cacheKey;
    pending->completion = std::move(completion);
    pending->headers.append({QByteArrayLiteral("User-Agent"), userAgent()});
    if (auto bytes = disk_->data(cacheKey)) {
        QImage image = QImage::fromData(*bytes);
        // Bytes that do not decode go together with their record, and the request is sent without
        // validators. Otherwise the server could answer 304 and confirm a body that cannot be
        // shown.
        if (image.isNull()) {
            disk_->remove(cacheKey);
            disk_->remove(metaKey(cacheKey));
        } else if (fresh) {
            memory_->setObject(cacheKey, image);
            MainThread::dispatch([completion = std::move(pending->completion), image] { completion(image); });
            return;
        } else {
            // Stale: asked again with the validators it came with, and kept when the server says it still holds.
            pending->cached = *bytes;
            if (!freshness->etag.isEmpty())
                pending->headers.append({QByteArrayLiteral("If-None-Match"), freshness->etag});
            if (!freshness->lastModified.isEmpty())
                pending->headers.append({QByteArrayLiteral("If-Modified-Since"), freshness->lastModified});
        }
    }
    // Requests for the same tile are not merged here; MapView avoids repeats with its own set of
    // requested keys.
    waiting_.append(std::move(pending));
    startNext();
}

void NetworkTileFetcher::startNext()
{
    while (running_ < maximumConnections && !waiting_.isEmpty()) {
        // Once taken from the queue, the entry lives through the callback's capture, which finish
        // relies on for its pointer to the cached bytes.
        const std::shared_ptr<Pending> pending = waiting_.takeFirst();
        ++running_;
        downloader_->download(
            pending->url,
            [this, pending](const imagecache::ImageDownloader::Result& result) {
                // The slot is freed before finish runs the completion, so a fetch made from inside
                // that completion can use it at once. With five requests and two connections, two
                // start, three wait, and each answer lets one more go.
                --running_;
                finish(pending->cacheKey, pending->cached ? &*pending->cached : nullptr, result, pending->completion);
                startNext();
            },
            pending->headers);
    }
}

void NetworkTileFetcher::finish(const QString& cacheKey, const QByteArray* cached,
                                const imagecache::ImageDownloader::Result& result, const Completion& completion)
{
    const TileFreshness freshness = freshnessOf(result.headers, Clock::now());
    // Without a copy in hand a 304 has nothing to confirm; it then fails the 2xx test below and
    // ends as no tile.
    if (result.status == 304 && cached) {
        const QImage image = QImage::fromData(*cached);
        std::optional<TileFreshness> kept = decodedFreshness(disk_->data(metaKey(cacheKey)));
        TileFreshness renewed = freshness;
        // A 304 may leave out the validators. The old ones are carried over, or the next check
        // would have nothing to send and would download the whole tile.
        if (kept && renewed.etag.isEmpty())
            renewed.etag = kept->etag;
        if (kept && renewed.lastModified.isEmpty())
            renewed.lastModified = kept->lastModified;
        disk_->setData(metaKey(cacheKey), encodedFreshness(renewed));
        memory_->setObject(cacheKey, image);
        completion(image);
        return;
    }
    // An error page or a broken body decodes to nothing and is not kept; a stale copy is better than none.
    const bool answered = result.status >= 200 && result.status < 300 && result.data;
    const QImage image = answered ? QImage::fromData(*result.data) : QImage();
    // A stale copy is handed out with its record untouched, so the next fetch of this tile asks
    // the server again.
    if (image.isNull()) {
        const QImage stale = cached ? QImage::fromData(*cached) : QImage();
        completion(stale.isNull() ? std::nullopt : std::optional<QImage>(stale));
        return;
    }
    if (freshness.store) {
        disk_->setData(cacheKey, *result.data);
        disk_->setData(metaKey(cacheKey), encodedFreshness(freshness));
        memory_->setObject(cacheKey, image);
    } else {
        // An older copy has to go too, record and bytes alike: bytes left without a record would
        // count as fresh. The picture just received is still delivered once.
        disk_->remove(cacheKey);
        disk_->remove(metaKey(cacheKey));
        memory_->removeObject(cacheKey);
    }
    completion(image);
}

void loadTiles(MapTileFetcher& fetcher, const QList<TileKey>& keys, QObject* context, std::chrono::milliseconds timeout,
               std::function<void(QHash<TileKey, QImage>)> done)
{
    // Shared by the timer and every tile callback; whichever calls finish first wins, and the flag
    // turns later calls into nothing. If the context has been destroyed by then, the gathered
    // tiles are dropped without calling `done`.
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
        // With no keys no callback would ever count down to zero, so the end is posted directly,
        // and `done` still runs after this function has returned.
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
            // Failed tiles count as well, or one missing tile would hold everything until the
            // timeout: four keys with one failure finish early with three tiles. After a timeout
            // the remaining fetches go on, but their answers are ignored here.
            if (--state->remaining == 0)
                state->finish();
        });
    }
}

} // namespace vexlo::maps
