#include "app/activity/share/MapSharePresenter.h"

#include "app/activity/share/ShareImagePresenter.h"
#include "platform/ui/Geometry.h"

#include <QPainter>

namespace vexlo::activity {

QImage roundedShareImage(const QImage& image, qreal radius)
{
    if (image.isNull() || !(radius > 0))
        return image;
    const qreal ratio = image.devicePixelRatio();
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    rounded.setDevicePixelRatio(ratio);
    const QRectF frame(QPointF(0, 0), image.deviceIndependentSize());
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(ui::continuousRoundedRectPath(frame, radius));
    painter.drawImage(frame, image);
    return rounded;
}

void MapSharePresenter::setMapImage(const QVariant& image)
{
    const QImage next = image.value<QImage>();
    if (next.cacheKey() == m_mapImage.cacheKey())
        return;
    m_mapImage = next;
    m_shownStale = true;
    Q_EMIT mapImageChanged();
}

void MapSharePresenter::setMapCornerRadius(qreal radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    m_shownStale = true;
    Q_EMIT mapImageChanged();
}

QSizeF MapSharePresenter::mapSize() const
{
    return m_mapImage.isNull() ? QSizeF() : m_mapImage.deviceIndependentSize();
}

QVariant MapSharePresenter::shownMapImage() const
{
    if (m_shownStale) {
        m_shown = roundedShareImage(m_mapImage, m_cornerRadius);
        m_shownStale = false;
    }
    return QVariant::fromValue(m_shown);
}

QString MapSharePresenter::distanceText() const
{
    return shareValueWithUnit(m_distanceValue, m_distanceUnit);
}

QString MapSharePresenter::paceOrElevationText() const
{
    return shareValueWithUnit(m_paceOrElevationValue, m_paceOrElevationUnit);
}

QString MapSharePresenter::distanceLabel() const
{
    return shareDistanceLabel();
}

QString MapSharePresenter::timeLabel() const
{
    return shareTimeLabel();
}

QString MapSharePresenter::separator() const
{
    return shareFrameSeparator();
}

QString MapSharePresenter::overlayWatermarkText() const
{
    return shareOverlayWatermarkText();
}

QString MapSharePresenter::frameWatermarkText() const
{
    return shareFrameWatermarkText();
}

} // namespace vexlo::activity
