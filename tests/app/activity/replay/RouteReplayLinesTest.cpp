// The replay's thinned lines: every point near the replay position, one in a stride far from it, and lines that
// still end at the position.
#include "app/activity/replay/RouteReplayLines.h"
#include "app/activity/replay/RouteReplayMath.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::activity {
namespace {

using maps::Coordinate;

/// `count` points 10 m apart going north from (47, 8).
QList<Coordinate> northbound(int count)
{
    QList<Coordinate> route;
    for (int i = 0; i < count; ++i)
        route.append({47 + i * 10 / 111195.0, 8});
    return route;
}

/// Halfway between points 200 and 201, so that no point lies at exactly 1 km.
Coordinate focus(const QList<Coordinate>& route)
{
    return {(route[200].latitude + route[201].latitude) / 2, 8};
}

TEST(RouteReplayLines, NearPointsAllFarPointsThinned)
{
    // 5 km north; the focus 2005 m on: within 1 km lie points 101 ... 300, their neighbours are 100 and 301.
    const QList<Coordinate> route = northbound(501);
    const QList<qsizetype> kept = replayLineIndices(route, focus(route), 1000, 16);
    for (qsizetype i = 100; i <= 301; ++i)
        EXPECT_TRUE(kept.contains(i)) << i;
    for (qsizetype i : {1, 15, 17, 98, 99, 302, 303, 499})
        EXPECT_FALSE(kept.contains(i)) << i;
    for (qsizetype i : {0, 16, 96, 304, 496, 500})
        EXPECT_TRUE(kept.contains(i)) << i;
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(kept.size(), 202 + 7 + 13 + 1); // near, far before, far after, the last

    // A route that comes back past the focus keeps its every point there too.
    QList<Coordinate> outAndBack = route;
    for (qsizetype i = route.size() - 2; i >= 0; --i)
        outAndBack.append(route[i]);
    const QList<qsizetype> both = replayLineIndices(outAndBack, focus(route), 1000, 16);
    for (qsizetype i = 1000 - 301; i <= 1000 - 100; ++i)
        EXPECT_TRUE(both.contains(i)) << i;

    EXPECT_TRUE(replayLineIndices({}, {47, 8}).isEmpty());
    EXPECT_EQ(replayLineIndices({{47, 8}}, {0, 0}), QList<qsizetype>{0});
}

TEST(RouteReplayLines, PrefixEndsAtTheLastTravelledPoint)
{
    const QList<Coordinate> route = northbound(501);
    const QList<qsizetype> kept = replayLineIndices(route, focus(route), 1000, 16);
    const QList<Coordinate> travelled = replayLinePrefix(route, kept, 201);
    ASSERT_FALSE(travelled.isEmpty());
    EXPECT_EQ(travelled.first(), route[0]);
    EXPECT_EQ(travelled.last(), route[200]);
    // Far part thinned, near part whole: 0, 16, ..., 96 then 100 ... 200.
    EXPECT_EQ(travelled.size(), 7 + 101);
    // Ending between kept points: the last point is the travelled one, without a repeat.
    const QList<Coordinate> early = replayLinePrefix(route, kept, 21);
    EXPECT_EQ(early, (QList<Coordinate>{route[0], route[16], route[20]}));
    EXPECT_EQ(replayLinePrefix(route, kept, 1), QList<Coordinate>{route[0]});
    EXPECT_TRUE(replayLinePrefix(route, kept, 0).isEmpty());
    EXPECT_EQ(replayLinePrefix(route, kept, 9999).last(), route.last());
}

TEST(RouteReplayLines, QmlObjectRefocusesOnlyAfterMoving)
{
    const QList<Coordinate> route = northbound(501);
    RouteReplayLines lines;
    QSignalSpy chosen(&lines, &RouteReplayLines::routeLineChanged);
    lines.setRoute(route);
    // Without a focus the lines are the route itself.
    EXPECT_EQ(lines.routeLine().size(), 501);
    lines.setTravelledCount(300);
    EXPECT_EQ(lines.travelledLine().size(), 300);

    lines.setFocus(route[200]);
    lines.setFocused(true);
    const qsizetype thinned = lines.routeLine().size();
    EXPECT_LT(thinned, 501);
    EXPECT_EQ(lines.travelledLine().last(), route[299]);
    const qsizetype choices = chosen.count();
    // 140 m on: the same points.
    lines.setFocus(route[214]);
    EXPECT_EQ(chosen.count(), choices);
    // 160 m on: chosen again around the new place.
    lines.setFocus(route[216]);
    EXPECT_EQ(chosen.count(), choices + 1);
    EXPECT_EQ(lines.routeLine(), replayLinePrefix(route, replayLineIndices(route, route[216]), route.size()));
    // Leaving replay: the whole route again.
    lines.setFocused(false);
    EXPECT_EQ(lines.routeLine().size(), 501);
}

TEST(RouteReplayLines, EverythingTheReplayCameraShowsIsKeptWhole)
{
    // The ground a replay frame shows, on a phone and on a large tablet, at any heading, lies within the part kept
    // whole even when the focus was chosen a refocus distance ago.
    const double whole = replayLineDetailRadius - replayLineRefocusDistance;
    const Coordinate position{47.37, 8.54};
    for (const QSizeF size : {QSizeF(393, 852), QSizeF(1024, 1366), QSizeF(1366, 1024)}) {
        for (double heading : {0.0, 33.0, 90.0, 271.0}) {
            const maps::MapViewport view = maps::viewportFor(playbackCamera(position, {}, heading), size);
            for (const QPointF corner : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                                         QPointF(size.width(), size.height())}) {
                const Coordinate seen = view.coordinateForPoint(corner);
                const double dy = (seen.latitude - position.latitude) * 111195.0;
                const double dx = (seen.longitude - position.longitude) * 111195.0 * std::cos(47.37 * M_PI / 180);
                EXPECT_LT(std::hypot(dx, dy), whole) << size.width() << "x" << size.height() << " at " << heading;
            }
        }
    }
}

} // namespace
} // namespace vexlo::activity
