/*
 * Measures and rasterises short texts, keeping both results in bounded caches keyed by text and
 * pixel size, and for pictures also by device pixel ratio. raster() takes its canvas size from
 * measure(). One mutex guards both caches, and callers receive copies, so an eviction cannot pull
 * a result from under them.
 */
#include "app/leaderboard/rows/TrodboardEmoji.h"

#include "platform/ui/style/Typography.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>

#include <mutex>

namespace vexlo::leaderboard::TrodboardEmoji {

namespace {
QFont fontOf(qreal pixelSize)
{
    return ui::Typography::fixedFont(pixelSize, QFont::Normal, ui::Typography::Default, false);
}

/// Rows measure on the GUI thread and draw on the render threads of their windows.
std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

QSizeF measure(const QString& text, qreal pixelSize)
{
    if (text.isEmpty())
        return {};
    const std::lock_guard lock(cacheMutex());
    static QCache<QString, QSizeF> sizes(512);
    const QString key = QString::number(pixelSize) + u'|' + text;
    if (const QSizeF* known = sizes.object(key))
        return *known;
    const QFontMetricsF metrics(fontOf(pixelSize));
    // Rounded up to whole points, so the text is not cut by a fraction and callers can place it on
    // whole points.
    auto* size = new QSizeF(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    const QSizeF result = *size;
    sizes.insert(key, size);
    return result;
}

QImage raster(const QString& text, qreal pixelSize, qreal devicePixelRatio)
{
    if (text.isEmpty())
        return {};
    // Bounded: a board shows a few dozen flags and three medals.
    static QCache<QString, QImage> images(256);
    const QString key = QString::number(pixelSize) + u'@' + QString::number(devicePixelRatio) + u'|' + text;
    {
        const std::lock_guard lock(cacheMutex());
        if (const QImage* known = images.object(key))
            return *known;
    }
    // measure() takes the same non-recursive mutex, so the lock has to be released before this
    // call. Two threads may therefore both miss and draw the same picture; the later insert
    // replaces the earlier one.
    const QSizeF size = measure(text, pixelSize);
    const std::lock_guard lock(cacheMutex());
    // A 20 by 18 point text at ratio 2 gets 40 by 36 pixels; the 1 by 1 minimum keeps the image
    // valid for the painter.
    auto* image =
        new QImage((size * devicePixelRatio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(devicePixelRatio);
    image->fill(Qt::transparent);
    {
        // The scope ends the painter before the image is copied and handed to the cache.
        QPainter painter(image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(fontOf(pixelSize));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, text);
    }
    QImage result = *image;
    images.insert(key, image);
    return result;
}

} // namespace vexlo::leaderboard::TrodboardEmoji
