/*
 * Joins the share figures to their units and keeps a rounded copy of the map picture. Both picture
 * setters mark that copy stale before emitting mapImageChanged, because a slot may read
 * shownMapImage() at once. That read does the clipping, and later reads reuse the result until the
 * next change.
 */
#include "app/activity/share/MapSharePresenter.h"

#include "app/activity/share/ShareImagePresenter.h"
#include "platform/ui/style/Geometry.h"

#include <QPainter>

namespace vexlo::activity {

QImage roundedShareImage(const QImage& image, qreal radius)
{
    if (image.isNull() || !(radius > 0))
        return image;
    const qreal ratio = image.devicePixelRatio();
    // The canvas is sized in pixels, but once the ratio is set the painter works in points: 600
    // pixels at ratio 2 are drawn as a frame 300 points wide, and radius is measured in the same
    // points.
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
    // Copies of a QImage share their cache key, so setting the same picture again emits nothing. A
    // variant without an image yields a null one, which clears the picture.
    if (next.cacheKey() == mapImage_.cacheKey())
        return;
    mapImage_ = next;
    shownStale_ = true;
    Q_EMIT mapImageChanged();
}

void MapSharePresenter::setMapCornerRadius(qreal radius)
{
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    shownStale_ = true;
    Q_EMIT mapImageChanged();
}

QSizeF MapSharePresenter::mapSize() const
{
    return mapImage_.isNull() ? QSizeF() : mapImage_.deviceIndependentSize();
}

QVariant MapSharePresenter::shownMapImage() const
{
    if (shownStale_) {
        shown_ = roundedShareImage(mapImage_, cornerRadius_);
        shownStale_ = false;
    }
    return QVariant::fromValue(shown_);
}

QString MapSharePresenter::distanceText() const
{
    return shareValueWithUnit(distanceValue_, distanceUnit_);
}

QString MapSharePresenter::paceOrElevationText() const
{
    return shareValueWithUnit(paceOrElevationValue_, paceOrElevationUnit_);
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
