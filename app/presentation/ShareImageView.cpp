#include "app/presentation/ShareImageView.h"

#include "app/presentation/ShareOptions.h"

#include <QPainter>

#include <algorithm>

namespace vexlo::presentation {

ShareImageView::ShareImageView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShareImageView::setImage(const QImage& image)
{
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    Q_EMIT imageChanged();
    Q_EMIT paintedRectChanged();
    update();
}

void ShareImageView::setFill(bool fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    Q_EMIT fillChanged();
    Q_EMIT paintedRectChanged();
    update();
}

QSizeF ShareImageView::imageSize() const
{
    if (m_image.isNull())
        return {};
    return QSizeF(m_image.size()) / m_image.devicePixelRatio();
}

QRectF ShareImageView::paintedRect() const
{
    const QSizeF source = imageSize();
    const QSizeF frame(width(), height());
    if (source.isEmpty() || frame.isEmpty())
        return {};
    if (m_fill)
        return aspectFillRect(source, frame);
    const qreal scale = std::min(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF drawn = source * scale;
    return {(frame.width() - drawn.width()) / 2, (frame.height() - drawn.height()) / 2, drawn.width(), drawn.height()};
}

void ShareImageView::paint(QPainter* painter)
{
    const QRectF target = paintedRect();
    if (target.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(0, 0, width(), height()));
    painter->drawImage(target, m_image);
}

void ShareImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        Q_EMIT paintedRectChanged();
}

} // namespace vexlo::presentation
