#include "app/presentation/share/ShareImageView.h"

#include "app/presentation/share/ShareOptions.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace vexlo::presentation {

namespace {

/// The image textures of one window, by image: the renders of one picture (a share image drawn again as its
/// figures change, each render a new view) upload it once. Used on the window's render thread only. A texture
/// lives while a node shows it, and the two let go last (a share image's photo and its watermark) stay for the
/// next view of the same picture.
class WindowTextures
{
public:
    ~WindowTextures() { clear(); }

    /// The texture of `image`, made now or shown already; each take is given back by `release`.
    QSGTexture* take(QQuickWindow& window, const QImage& image, bool mipmaps)
    {
        const Key key{image.cacheKey(), mipmaps};
        Entry& entry = entries_[key];
        if (!entry.texture) {
            entry.texture = window.createTextureFromImage(image, mipmaps ? QQuickWindow::TextureHasMipmaps
                                                                         : QQuickWindow::CreateTextureOptions());
        }
        ++entry.uses;
        idle_.removeOne(key);
        return entry.texture;
    }

    void release(qint64 image, bool mipmaps)
    {
        const Key key{image, mipmaps};
        const auto found = entries_.find(key);
        if (found == entries_.end() || --found->uses > 0)
            return;
        // A few unused textures are kept: the ones a sheet's next render most likely draws again.
        idle_.append(key);
        while (idle_.size() > keptIdle)
            drop(idle_.takeFirst());
    }

    void clear()
    {
        for (const Entry& entry : std::as_const(entries_))
            delete entry.texture;
        entries_.clear();
        idle_.clear();
    }

    /// The textures of `window`'s scene graph, made the first time and gone with the scene graph.
    static std::shared_ptr<WindowTextures> of(QQuickWindow& window)
    {
        static QMutex mutex;
        static QHash<const QQuickWindow*, std::shared_ptr<WindowTextures>> windows;
        const QMutexLocker lock(&mutex);
        std::shared_ptr<WindowTextures>& textures = windows[&window];
        if (!textures) {
            textures = std::make_shared<WindowTextures>();
            // Emitted on the render thread, after the scene graph's nodes are gone.
            const auto forget = [window = &window] {
                const QMutexLocker forgetLock(&mutex);
                if (const auto gone = windows.take(window))
                    gone->clear();
            };
            QObject::connect(&window, &QQuickWindow::sceneGraphInvalidated, &window, forget, Qt::DirectConnection);
            QObject::connect(&window, &QObject::destroyed, &window, forget, Qt::DirectConnection);
        }
        return textures;
    }

private:
    using Key = std::pair<qint64, bool>;
    struct Entry
    {
        QSGTexture* texture = nullptr;
        int uses = 0;
    };

    void drop(const Key& key)
    {
        if (const auto found = entries_.find(key); found != entries_.end() && found->uses == 0) {
            delete found->texture;
            entries_.erase(found);
        }
    }

    static constexpr qsizetype keptIdle = 2;
    QHash<Key, Entry> entries_;
    /// Unused textures, the one let go last at the end.
    QList<Key> idle_;
};

/// The item's node: an image node over a texture of the window's, given back when the node goes.
class SharedImageNode final : public QSGNode
{
public:
    SharedImageNode(std::shared_ptr<WindowTextures> textures, QSGImageNode* image)
        : textures_(std::move(textures)), image_(image)
    {
        image_->setOwnsTexture(false);
        appendChildNode(image_);
    }
    ~SharedImageNode() override { show(nullptr, {}, false); }
    SharedImageNode(const SharedImageNode&) = delete;
    SharedImageNode& operator=(const SharedImageNode&) = delete;

    QSGImageNode* image() const { return image_; }

    /// Shows `image`'s texture instead of the one shown; none when `window` is null.
    void show(QQuickWindow* window, const QImage& image, bool mipmaps)
    {
        QSGTexture* texture = window ? textures_->take(*window, image, mipmaps) : nullptr;
        if (shown_)
            textures_->release(shown_->first, shown_->second);
        shown_.reset();
        if (texture) {
            image_->setTexture(texture);
            shown_ = std::pair{image.cacheKey(), mipmaps};
        }
    }

private:
    std::shared_ptr<WindowTextures> textures_;
    QSGImageNode* image_;
    std::optional<std::pair<qint64, bool>> shown_;
};

} // namespace

ShareImageView::ShareImageView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShareImageView::setImage(const QImage& image)
{
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    textureStale_ = true;
    Q_EMIT imageChanged();
    Q_EMIT paintedRectChanged();
    update();
}

void ShareImageView::setFill(bool fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    Q_EMIT fillChanged();
    Q_EMIT paintedRectChanged();
    update();
}

QSizeF ShareImageView::imageSize() const
{
    if (image_.isNull())
        return {};
    return QSizeF(image_.size()) / image_.devicePixelRatio();
}

QRectF ShareImageView::paintedRect() const
{
    const QSizeF source = imageSize();
    const QSizeF frame(width(), height());
    if (source.isEmpty() || frame.isEmpty())
        return {};
    if (fill_)
        return aspectFillRect(source, frame);
    const qreal scale = std::min(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF drawn = source * scale;
    return {(frame.width() - drawn.width()) / 2, (frame.height() - drawn.height()) / 2, drawn.width(), drawn.height()};
}

QSGNode* ShareImageView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const QRectF painted = paintedRect();
    // A covering image reaches past the item: draw only the part inside it, from the matching part of the image.
    const QRectF shown = painted.intersected(QRectF(0, 0, width(), height()));
    if (shown.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<SharedImageNode*>(oldNode);
    if (!node) {
        node = new SharedImageNode(WindowTextures::of(*window()), window()->createImageNode());
        textureStale_ = true;
    }
    // Mipmaps keep a large image sharp and free of shimmer when a small preview shows it; an image drawn at its
    // own pixels or larger (the share image itself) needs none, and making and sampling them costs most of its
    // drawing.
    const bool shrunk = painted.width() * window()->effectiveDevicePixelRatio() < image_.width() - 0.5;
    if (textureStale_ || shrunk != textureHasMipmaps_) {
        node->show(window(), image_, shrunk);
        textureHasMipmaps_ = shrunk;
        textureStale_ = false;
    }
    const qreal sx = image_.width() / painted.width();
    const qreal sy = image_.height() / painted.height();
    const QRectF source((shown.x() - painted.x()) * sx, (shown.y() - painted.y()) * sy, shown.width() * sx,
                        shown.height() * sy);
    // An image drawn pixel for pixel (a background made at the picture's own size) looks the same sampled
    // nearest, and that is several times cheaper than filtering a picture-sized texture; wherever it sits, each
    // pixel shows one of the image's.
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const bool pixelForPixel = std::abs(sx - ratio) < 0.001 && std::abs(sy - ratio) < 0.001;
    QSGImageNode* picture = node->image();
    picture->setFiltering(pixelForPixel ? QSGTexture::Nearest : QSGTexture::Linear);
    picture->setMipmapFiltering(shrunk ? QSGTexture::Linear : QSGTexture::None);
    picture->setRect(shown);
    picture->setSourceRect(source);
    return node;
}

void ShareImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        Q_EMIT paintedRectChanged();
        update();
    }
}

} // namespace vexlo::presentation
