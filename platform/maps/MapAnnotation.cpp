/*
 * Stores the coordinate and announces a change only when `assign` reports one; positioning is left
 * to the map.
 */
#include "platform/maps/MapAnnotation.h"

#include "platform/core/Assign.h"

namespace vexlo::maps {

MapAnnotation::MapAnnotation(QQuickItem* parent) : QQuickItem(parent) {}

void MapAnnotation::setCoordinate(Coordinate coordinate)
{
    if (assign(coordinate_, coordinate))
        Q_EMIT coordinateChanged();
}

} // namespace vexlo::maps
