/*
 * Turns snapshot options into a picture on a drawing queue and hands the result back to the
 * caller's thread. A request is validated first, then its tile keys are worked out and loaded if
 * there is a fetcher, and the picture is painted from copies of the options, so the drawing does
 * not use the snapshotter itself. Success and error both travel through a one-shot receiver object
 * owned by the caller's context, which ties the completion to that context's lifetime.
 */
#include "platform/maps/MapSnapshotter.h"

#include "platform/core/SerialQueue.h"
#include "platform/maps/MapTiles.h"

#include <QMetaObject>
#include <QObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

namespace vexlo::maps {
namespace {

/// Lives on the context's thread as its child: the drawing thread posts the result to it under a lock that its
/// destructor takes too, so a result is either posted before the context goes (and Qt drops events of deleted
/// objects) or not posted at all.
class Delivery : public QObject
{
public:
    // Shared by the receiver and the pending work, so the mutex still exists when a drawing
    // finishes after the receiver is gone.
    struct Link
    {
        std::mutex mutex;
        Delivery* receiver = nullptr;
    };

    explicit Delivery(QObject* context) : QObject(context), link_(std::make_shared<Link>()) { link_->receiver = this; }
    ~Delivery() override
    {
        const std::lock_guard lock(link_->mutex);
        link_->receiver = nullptr;
    }

    std::shared_ptr<Link> link() const { return link_; }

    static void post(const std::shared_ptr<Link>& link, std::function<void()> work)
    {
        // Held across both the check and the posting, so the receiver cannot be destroyed between
        // them.
        const std::lock_guard lock(link->mutex);
        if (!link->receiver)
            return;
        Delivery* receiver = link->receiver;
        // Queued even when called on the receiver's own thread, as for an invalid request, so the
        // completion never runs inside `start`.
        QMetaObject::invokeMethod(
            receiver,
            [receiver, work = std::move(work)] {
                work();
                receiver->deleteLater();
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<Link> link_;
};

SerialQueue& drawingQueue()
{
    return SerialQueue::named(QStringLiteral("com.korvanel.Vexlo.maps.snapshots"));
}

} // namespace

MapSnapshotter::MapSnapshotter(MapSnapshotOptions options, std::shared_ptr<MapTileFetcher> fetcher)
    : options_(std::move(options)), fetcher_(std::move(fetcher))
{
}

void MapSnapshotter::setTileFetcher(std::shared_ptr<MapTileFetcher> fetcher)
{
    fetcher_ = std::move(fetcher);
}

QList<TileKey> MapSnapshotter::tilesFor(const MapSnapshotOptions& options)
{
    // Checked first so that the fitting below gets only finite, positive sizes and a valid region.
    if (!validationError(options).isEmpty())
        return {};
    // Chosen for the picture's pixels, so that a tile pixel is about a picture pixel, up to two a point (as sharp
    // tiles are made): a three-times picture would ask a server for more than twice as many tiles.
    MapViewport pixels = fitRegion(options.region, options.size * std::min<qreal>(options.scale, 2));
    // A picture of 400 × 300 points at scale 3 is fitted here as 800 × 600, not 1200 × 900.
    QList<TileKey> keys = tilesCovering(pixels);
    if (keys.size() > 64)
        return {};
    return keys;
}

QString MapSnapshotter::validationError(const MapSnapshotOptions& options)
{
    const QSizeF size = options.size;
    // NaN passes a `<= 0` test as false, hence the separate finiteness checks.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 || size.height() <= 0)
        return QStringLiteral("The map snapshot needs a size larger than zero, not %1 × %2 points.")
            .arg(size.width())
            .arg(size.height());
    if (!std::isfinite(options.scale) || options.scale <= 0)
        return QStringLiteral("The map snapshot needs a scale larger than zero, not %1.").arg(options.scale);
    // Rounded up as in `draw`, but kept in double so a huge size is refused before any cast to
    // int: 4096.1 points at scale 2 gives 8193 and fails, while 8192 passes.
    const double width = std::ceil(size.width() * options.scale);
    const double height = std::ceil(size.height() * options.scale);
    if (width > maximumPixelSide || height > maximumPixelSide)
        return QStringLiteral("The map snapshot of %1 × %2 pixels is larger than %3 pixels a side.")
            .arg(width)
            .arg(height)
            .arg(maximumPixelSide);
    if (!isValidRegion(options.region))
        return QStringLiteral("The map snapshot needs a region with a finite centre and spans larger than zero.");
    return {};
}

MapSnapshot MapSnapshotter::draw(const MapSnapshotOptions& options, const QHash<TileKey, QImage>& tiles)
{
    const MapViewport viewport = fitRegion(options.region, options.size);
    QImage image(static_cast<int>(std::ceil(options.size.width() * options.scale)),
                 static_cast<int>(std::ceil(options.size.height() * options.scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in points, matching the viewport, while the image holds scaled pixels.
    image.setDevicePixelRatio(options.scale);
    QPainter painter(&image);
    drawGround(painter, viewport, options.style, options.dark, tiles);
    if (!tiles.isEmpty())
        drawAttribution(painter, QRectF(QPointF(0, 0), options.size), options.attribution, options.dark,
                        options.attributionCorner, 8);
    // Ended before the image is copied into the result, since copying a QImage that is still being
    // painted duplicates its pixels.
    painter.end();
    return {image, viewport};
}

void MapSnapshotter::start(QObject* context, Completion done)
{
    // Without a context or a completion nothing is drawn and nothing is reported.
    if (!context || !done)
        return;
    auto* delivery = new Delivery(context);
    const auto link = delivery->link();
    const QString error = validationError(options_);
    if (!error.isEmpty()) {
        Delivery::post(link, [done = std::move(done), error] { done(std::nullopt, error); });
        return;
    }
    // Moves the completion onward, so it can be called only once.
    auto drawAndPost = [link, options = options_, done = std::move(done)](QHash<TileKey, QImage> tiles) mutable {
        drawingQueue().async([link, options, tiles = std::move(tiles), done = std::move(done)]() mutable {
            MapSnapshot snapshot = draw(options, tiles);
            Delivery::post(link, [done = std::move(done), snapshot = std::move(snapshot)]() mutable {
                done(std::move(snapshot), QString());
            });
        });
    };
    const QList<TileKey> keys = fetcher_ ? tilesFor(options_) : QList<TileKey>();
    // No fetcher and too many tiles both end here, giving the plain ground instead of an error.
    if (keys.isEmpty()) {
        drawAndPost({});
        return;
    }
    loadTiles(*fetcher_, keys, delivery, tileTimeout, std::move(drawAndPost));
}

} // namespace vexlo::maps
