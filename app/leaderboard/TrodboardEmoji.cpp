/*
 * Draws a short text into an image once and from then on paints that image, centred in the item. A
 * change of text or pixel size remeasures, which sets the implicit size and asks for a repaint;
 * paint() then fetches the raster for the window's pixel ratio. Sizes and rasters sit in two
 * static caches that the items share.
 */
#include "app/leaderboard/TrodboardEmoji.h"

#include "platform/ui/Typography.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>

namespace vexlo::leaderboard {

namespace {
QFont fontOf(qreal pixelSize)
{
    return ui::Typography::fixedFont(pixelSize, QFont::Normal, ui::Typography::Default, false);
}
} // namespace

TrodboardEmoji::TrodboardEmoji(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TrodboardEmoji::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
    remeasure();
}

void TrodboardEmoji::setPixelSize(qreal size)
{
    if (qFuzzyCompare(pixelSize_, size))
        return;
    pixelSize_ = size;
    Q_EMIT pixelSizeChanged();
    remeasure();
}

void TrodboardEmoji::remeasure()
{
    const QSizeF size = measure(text_, pixelSize_);
    setImplicitSize(size.width(), size.height());
    update();
}

QSizeF TrodboardEmoji::measure(const QString& text, qreal pixelSize)
{
    if (text.isEmpty())
        return {};
    static QCache<QString, QSizeF> sizes(512);
    // The number comes first and holds no '|', so a text with a '|' in it cannot produce another
    // entry's key.
    const QString key = QString::number(pixelSize) + u'|' + text;
    if (const QSizeF* known = sizes.object(key))
        return *known;
    const QFontMetricsF metrics(fontOf(pixelSize));
    auto* size = new QSizeF(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    // Copied before the insert: the cache owns the pointer from then on and may delete it.
    const QSizeF result = *size;
    sizes.insert(key, size);
    return result;
}

QImage TrodboardEmoji::raster(const QString& text, qreal pixelSize, qreal devicePixelRatio)
{
    if (text.isEmpty())
        return {};
    // Bounded: a board shows a few dozen flags and three medals.
    static QCache<QString, QImage> images(256);
    const QString key = QString::number(pixelSize) + u'@' + QString::number(devicePixelRatio) + u'|' + text;
    if (const QImage* known = images.object(key))
        return *known;
    const QSizeF size = measure(text, pixelSize);
    // Counted in device pixels: 18 by 20 points at ratio 2 make 36 by 40. The 1 by 1 minimum keeps
    // the image from being null.
    auto* image =
        new QImage((size * devicePixelRatio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(devicePixelRatio);
    image->fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is copied and handed over.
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

void TrodboardEmoji::paint(QPainter* painter)
{
    const qreal ratio = window() ? window()->devicePixelRatio() : 1.0;
    const QImage image = raster(text_, pixelSize_, ratio);
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize();
    // A picture 18 wide in an item 30 wide starts at x = 6.
    painter->drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
}

} // namespace vexlo::leaderboard
