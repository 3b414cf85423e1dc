/*
 * Keeps a line's coordinates together with their projection: a path and its bounds in world units.
 * Replacing the coordinates rebuilds both, while appending projects just the new points, so a
 * growing route stays cheap to extend. Changes to points and to style share one signal, `changed`,
 * which does not say what changed.
 */
#include "platform/maps/MapPolyline.h"

#include "platform/core/Assign.h"
#include "platform/maps/MapProjection.h"

namespace vexlo::maps {

void MapPolyline::setCoordinates(QList<Coordinate> coordinates)
{
    if (coordinates == coordinates_)
        return;
    coordinates_.clear();
    // Not QPainterPath::clear: it leaves a move to the origin behind.
    worldPath_ = QPainterPath();
    worldBounds_ = {};
    // `project` extends whatever path is there, so path and bounds have to be reset before it.
    // `projectedCount_` is not reset and keeps adding up over replacements.
    project(coordinates);
    coordinates_ = std::move(coordinates);
    Q_EMIT changed();
}

void MapPolyline::appendCoordinates(const QList<Coordinate>& coordinates)
{
    if (coordinates.isEmpty())
        return;
    project(coordinates);
    coordinates_.append(coordinates);
    Q_EMIT changed();
}

// Adds points to the end of the path and widens the bounds to hold them. The first point opens the
// path, and later calls continue the same line.
void MapPolyline::project(const QList<Coordinate>& coordinates)
{
    for (const Coordinate& coordinate : coordinates) {
        const QPointF world = worldPoint(coordinate);
        if (worldPath_.elementCount() == 0) {
            worldPath_.moveTo(world);
            // Not QRectF::united later on: it skips the empty rectangle a single point makes.
            worldBounds_ = QRectF(world, QSizeF(0, 0));
        } else {
            worldPath_.lineTo(world);
            // Each setter moves one edge and leaves the opposite one in place: after (0.5, 0.5),
            // the point (0.4, 0.6) gives 0.4 to 0.5 across and 0.5 to 0.6 down.
            worldBounds_.setLeft(std::min(worldBounds_.left(), world.x()));
            worldBounds_.setRight(std::max(worldBounds_.right(), world.x()));
            worldBounds_.setTop(std::min(worldBounds_.top(), world.y()));
            worldBounds_.setBottom(std::max(worldBounds_.bottom(), world.y()));
        }
    }
    projectedCount_ += coordinates.size();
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
