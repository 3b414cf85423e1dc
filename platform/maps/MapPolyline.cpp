#include "platform/maps/MapPolyline.h"

#include "platform/core/Assign.h"

namespace vexlo::maps {

void MapPolyline::setCoordinates(QList<Coordinate> coordinates)
{
    if (assign(coordinates_, coordinates))
        Q_EMIT changed();
}

void MapPolyline::setLineWidth(qreal width)
{
    if (assign(lineWidth_, width))
        Q_EMIT changed();
}

void MapPolyline::setStrokeColor(const QColor& color)
{
    if (assign(strokeColor_, color))
        Q_EMIT changed();
}

void MapPolyline::setGradientBottomColor(const QColor& color)
{
    if (assign(gradientBottomColor_, color))
        Q_EMIT changed();
}

void MapPolyline::setOpacity(qreal opacity)
{
    if (assign(opacity_, opacity))
        Q_EMIT changed();
}

void MapPolyline::setVisible(bool visible)
{
    if (assign(visible_, visible))
        Q_EMIT changed();
}

} // namespace vexlo::maps
