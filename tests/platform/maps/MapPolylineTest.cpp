// A route line's geometry: kept in world points, grown by appending only the new points, replaced whole only
// when its coordinates are set.
#include "platform/maps/MapPolyline.h"
#include "platform/maps/MapProjection.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::maps {
namespace {

/// A fix a second along a street, about a metre apart.
QList<Coordinate> walk(int from, int count)
{
    QList<Coordinate> points;
    for (int second = from; second < from + count; ++second)
        points.append({52.52 + second * 1e-5, 13.40 + second * 0.5e-5});
    return points;
}

/// The world points the line's path runs through, in order.
QList<QPointF> pathPoints(const MapPolyline& line)
{
    QList<QPointF> points;
    const QPainterPath& path = line.worldPath();
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

QList<QPointF> worldPoints(const QList<Coordinate>& coordinates)
{
    QList<QPointF> points;
    for (const Coordinate& coordinate : coordinates)
        points.append(worldPoint(coordinate));
    return points;
}

TEST(MapPolyline, AppendingKeepsTheEarlierPointsAndProjectsOnlyTheBatch)
{
    MapPolyline line;
    QSignalSpy changed(&line, &MapPolyline::changed);
    line.setCoordinates(walk(0, 100));
    EXPECT_EQ(line.projectedCount(), 100);

    // Batches of a recording workout: each costs its own points, however long the route already is.
    for (const int batch : {1, 5, 1, 20}) {
        const qsizetype before = line.projectedCount();
        const qsizetype size = line.coordinates().size();
        line.appendCoordinates(walk(int(size), batch));
        EXPECT_EQ(line.projectedCount() - before, batch);
    }
    EXPECT_EQ(line.coordinates(), walk(0, 127));
    EXPECT_EQ(pathPoints(line), worldPoints(walk(0, 127))) << "one path through every point, in order";
    EXPECT_EQ(line.worldPath().elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_EQ(changed.count(), 5);

    // The same line set whole has the same geometry.
    MapPolyline whole;
    whole.setCoordinates(walk(0, 127));
    EXPECT_EQ(pathPoints(whole), pathPoints(line));
    EXPECT_EQ(whole.worldBounds(), line.worldBounds());

    line.appendCoordinates({});
    EXPECT_EQ(changed.count(), 5) << "an empty batch changes nothing";
}

TEST(MapPolyline, SettingTheCoordinatesReplacesTheLineAndAnEmptyOneClearsIt)
{
    MapPolyline line;
    line.setCoordinates(walk(0, 10));
    QSignalSpy changed(&line, &MapPolyline::changed);
    line.setCoordinates(walk(0, 10));
    EXPECT_EQ(changed.count(), 0) << "the same coordinates again";
    EXPECT_EQ(line.projectedCount(), 10);

    // A new workout: the line starts again from its first point.
    line.setCoordinates({});
    EXPECT_TRUE(line.worldPath().isEmpty());
    EXPECT_TRUE(line.coordinates().isEmpty());
    line.appendCoordinates(walk(500, 2));
    EXPECT_EQ(pathPoints(line), worldPoints(walk(500, 2)));
    EXPECT_EQ(line.worldPath().elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_EQ(changed.count(), 2);

    // Through QML's coordinate values, too.
    line.appendCoordinateValues(coordinateValues(walk(502, 3)));
    EXPECT_EQ(line.coordinates(), walk(500, 5));
}

TEST(MapPolyline, TheBoundsHoldEveryPointAlsoOfASinglePoint)
{
    MapPolyline line;
    EXPECT_TRUE(line.worldBounds().isNull());
    const Coordinate first{52.52, 13.40};
    line.appendCoordinates({first});
    EXPECT_EQ(line.worldBounds().topLeft(), worldPoint(first));
    EXPECT_EQ(line.worldBounds().size(), QSizeF(0, 0));
    // North-west, then south-east of it.
    line.appendCoordinates({{52.53, 13.39}});
    line.appendCoordinates({{52.50, 13.45}});
    EXPECT_EQ(line.worldBounds().topLeft(), worldPoint({52.53, 13.39}));
    EXPECT_EQ(line.worldBounds().bottomRight(), worldPoint({52.50, 13.45}));
}

} // namespace
} // namespace vexlo::maps
