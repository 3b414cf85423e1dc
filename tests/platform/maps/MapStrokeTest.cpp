// Lines as triangles: what a stroke covers, measured by sampling its triangles on a fine grid, against the
// distance of each sample from the line.
#include "platform/maps/MapStroke.h"
#include "platform/maps/MapScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vexlo::maps {
namespace {

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double distanceToLine(QPointF p, const std::vector<QPointF>& line)
{
    double best = std::hypot(p.x() - line.front().x(), p.y() - line.front().y());
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    return best;
}

/// Strictly inside (a sample on a shared edge belongs to neither triangle).
bool inside(QPointF p, const StrokeVertex& a, const StrokeVertex& b, const StrokeVertex& c)
{
    const auto side = [&](const StrokeVertex& u, const StrokeVertex& v) {
        return (v.x - u.x) * (p.y() - u.y) - (v.y - u.y) * (p.x() - u.x);
    };
    const double d1 = side(a, b);
    const double d2 = side(b, c);
    const double d3 = side(c, a);
    constexpr double epsilon = 1e-6;
    return (d1 > epsilon && d2 > epsilon && d3 > epsilon) || (d1 < -epsilon && d2 < -epsilon && d3 < -epsilon);
}

/// How the opaque triangles (all three vertices at full alpha) of a stroke cover the samples around it.
struct Coverage
{
    int gaps = 0;     ///< samples well inside the line that no triangle covers
    int overlaps = 0; ///< samples covered more than once
    int outside = 0;  ///< samples covered beyond the line's width
};

/// `slack`: how far beyond `half` a covered sample may lie (a simplified line leaves its points by a little).
Coverage measure(const QList<StrokeVertex>& vertices, const std::vector<QPointF>& line, double half,
                 double slack = 0.05)
{
    Coverage coverage;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const QPointF& p : line) {
        left = std::min(left, p.x() - half - 2);
        right = std::max(right, p.x() + half + 2);
        top = std::min(top, p.y() - half - 2);
        bottom = std::max(bottom, p.y() + half + 2);
    }
    // Steps and offsets that no edge of the test lines runs along: a sample on a shared edge counts for neither.
    for (double y = top + 0.01157; y <= bottom; y += 0.13713) {
        for (double x = left + 0.00731; x <= right; x += 0.13697) {
            const QPointF p(x, y);
            int count = 0;
            for (qsizetype i = 0; i + 2 < vertices.size(); i += 3) {
                const StrokeVertex& a = vertices[i];
                const StrokeVertex& b = vertices[i + 1];
                const StrokeVertex& c = vertices[i + 2];
                if (a.a == 255 && b.a == 255 && c.a == 255 && inside(p, a, b, c))
                    ++count;
            }
            const double distance = distanceToLine(p, line);
            if (count == 0 && distance < half - 0.15)
                ++coverage.gaps;
            if (count > 1)
                ++coverage.overlaps;
            if (count > 0 && distance > half + slack)
                ++coverage.outside;
        }
    }
    return coverage;
}

StrokeStyle styled(double width, bool roundCaps, double feather, double tolerance = 0)
{
    StrokeStyle style;
    style.width = width;
    style.roundCaps = roundCaps;
    style.feather = feather;
    style.tolerance = tolerance;
    return style;
}

StrokePaint orange()
{
    StrokePaint paint;
    paint.top = QColor(0xff, 0x6a, 0x00);
    return paint;
}

QList<StrokeVertex> stroke(const std::vector<QPointF>& line, StrokeStyle style, const StrokePaint& paint = orange())
{
    QList<StrokeVertex> vertices;
    appendStroke(vertices, line, style, paint);
    return vertices;
}

TEST(MapStroke, FewerThanTwoDistinctPointsDrawNothing)
{
    const std::vector<std::vector<QPointF>> cases{
        {}, {{10, 10}}, {{10, 10}, {10, 10}}, {{10, 10}, {10.001, 10}}, {{10, 10}, {qQNaN(), 4}}};
    for (const auto& line : cases) {
        EXPECT_TRUE(stroke(line, styled(4, true, 1)).isEmpty()) << line.size() << " points";
    }
    EXPECT_TRUE(stroke({{0, 0}, {10, 0}}, styled(0, true, 1)).isEmpty()) << "no width";
}

TEST(MapStroke, TwoPointsMakeWholeTrianglesWithinTheWidthAndRoundCaps)
{
    const std::vector<QPointF> line{{10, 10}, {40, 22}};
    const QList<StrokeVertex> vertices = stroke(line, styled(6, true, 1));
    ASSERT_FALSE(vertices.isEmpty());
    EXPECT_EQ(vertices.size() % 3, 0);
    for (const StrokeVertex& v : vertices) {
        const double distance = distanceToLine({v.x, v.y}, line);
        // Full alpha up to half the width less half the fringe, none at half the width plus it.
        if (v.a == 255) {
            EXPECT_LE(distance, 2.5 + 1e-3);
        } else {
            EXPECT_NEAR(distance, 3.5, 1e-3);
        }
    }
    const Coverage coverage = measure(vertices, line, 2.5);
    EXPECT_EQ(coverage.gaps, 0);
    EXPECT_EQ(coverage.overlaps, 0);
    EXPECT_EQ(coverage.outside, 0);

    // Square-cut ends stop at the end points.
    for (const StrokeVertex& v : stroke(line, styled(6, false, 1))) {
        const QPointF p(v.x, v.y);
        const QPointF along = QPointF(30, 12) / std::hypot(30.0, 12.0);
        const double t = QPointF::dotProduct(p - line[0], along);
        EXPECT_GE(t, -1e-3);
        EXPECT_LE(t, std::hypot(30.0, 12.0) + 1e-3);
    }
}

TEST(MapStroke, AGentlyTurningLineCoversEachPointOnceAndASharpTurnLeavesNoGap)
{
    struct Case
    {
        const char* name;
        std::vector<QPointF> line;
        bool overlapsAllowed; ///< and reported
    };
    // A GPS track: many short steps turning a few degrees either way.
    std::vector<QPointF> winding;
    double angle = 0;
    QPointF at(10, 40);
    for (int i = 0; i < 40; ++i) {
        winding.push_back(at);
        angle += (i % 7 < 4 ? 9.0 : -13.0) * M_PI / 180;
        at += QPointF(std::cos(angle), std::sin(angle)) * 4.5;
    }
    // Back along itself 3 points away, through a gentle half circle: no sharp joint, yet overlapping.
    std::vector<QPointF> comingBack{{0, 0}, {60, 0}};
    for (int i = 1; i < 24; ++i) {
        const double angle = -M_PI / 2 + M_PI * i / 24;
        comingBack.emplace_back(60 + 20 * std::cos(angle), 20 + 20 * std::sin(angle));
    }
    for (const QPointF& p :
         {QPointF(60, 40), QPointF(40, 40), QPointF(30, 20), QPointF(20, 6), QPointF(10, 3), QPointF(-20, 3)})
        comingBack.push_back(p);
    const std::vector<Case> cases{
        {"zigzag", {{0, 0}, {30, 6}, {60, 0}, {90, 6}, {120, 0}}, false},
        {"right angles", {{0, 0}, {30, 0}, {30, 30}, {60, 30}}, false},
        {"winding", winding, false},
        {"hairpin", {{0, 0}, {40, 0}, {0, 3}}, true},
        {"short steps at a sharp turn", {{0, 0}, {20, 0}, {21, 0.5}, {21, 20}}, true},
        {"crossing itself", {{0, 0}, {60, 0}, {60, 40}, {30, 40}, {30, -30}}, true},
        {"coming back beside itself", comingBack, true},
    };
    for (const Case& c : cases) {
        QList<StrokeVertex> vertices;
        const bool overlaps = appendStroke(vertices, c.line, styled(5, true, 1), orange());
        EXPECT_EQ(overlaps, c.overlapsAllowed) << c.name;
        const Coverage coverage = measure(vertices, c.line, 2);
        EXPECT_EQ(coverage.gaps, 0) << c.name;
        EXPECT_EQ(coverage.outside, 0) << c.name;
        if (!c.overlapsAllowed) {
            EXPECT_EQ(coverage.overlaps, 0) << c.name;
        } else {
            EXPECT_GT(coverage.overlaps, 0) << c.name << ": reported as overlapping, and it does";
        }
    }
}

TEST(MapStroke, ADenseCurveDropsThePointsItPassesWithinTheToleranceOfAndKeepsItsShape)
{
    // A route seen whole: points a third of a point apart along a circle of 40 points.
    std::vector<QPointF> arc;
    for (int i = 0; i <= 300; ++i) {
        const double angle = i * (M_PI / 2) / 300;
        arc.emplace_back(50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle));
    }
    const QList<StrokeVertex> every = stroke(arc, styled(4, true, 1, 0));
    const QList<StrokeVertex> fewer = stroke(arc, styled(4, true, 1, 0.1));
    EXPECT_LT(fewer.size() * 5, every.size());
    const Coverage coverage = measure(fewer, arc, 1.5, 0.15);
    EXPECT_EQ(coverage.gaps, 0);
    EXPECT_EQ(coverage.outside, 0);
    EXPECT_EQ(coverage.overlaps, 0);
    // A sharp corner is never cut.
    const std::vector<QPointF> corner{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}};
    EXPECT_EQ(measure(stroke(corner, styled(4, true, 1, 0.1)), corner, 1.5).gaps, 0);
}

TEST(MapStroke, PartsOutsideTheVisibleAreaAreLeftOutAndWhatShowsIsUnchanged)
{
    const std::vector<QPointF> line{{-300, 50}, {-200, 52}, {-100, 50}, {0, 52}, {50, 50}, {100, 52}, {400, 50}};
    StrokeStyle clipped = styled(4, true, 1);
    clipped.visible = QRectF(0, 0, 120, 100);
    const QList<StrokeVertex> all = stroke(line, styled(4, true, 1, 0));
    const QList<StrokeVertex> shown = stroke(line, clipped);
    EXPECT_LT(shown.size(), all.size());
    for (const StrokeVertex& v : shown)
        EXPECT_TRUE(clipped.visible.adjusted(-310, -4, 310, 4).contains(QPointF(v.x, v.y)));
    // Within the area the kept triangles cover what the whole stroke does.
    std::vector<QPointF> inside{{0, 52}, {50, 50}, {100, 52}};
    EXPECT_EQ(measure(shown, inside, 1.5).gaps, 0);
    StrokeStyle away = clipped;
    away.visible = QRectF(0, 200, 100, 100);
    EXPECT_TRUE(stroke(line, away).isEmpty());
}

TEST(MapStroke, AGradientRunsFromTopToBottomAndOpacityScalesPremultipliedColour)
{
    StrokePaint paint;
    paint.top = QColor(255, 0, 0);
    paint.bottom = QColor(0, 0, 255);
    paint.topY = 0;
    paint.bottomY = 100;
    paint.opacity = 0.5;
    const QList<StrokeVertex> vertices = stroke({{50, 0}, {50, 100}}, styled(4, true, 0), paint);
    ASSERT_FALSE(vertices.isEmpty());
    for (const StrokeVertex& v : vertices) {
        const double t = std::clamp(v.y / 100.0, 0.0, 1.0);
        EXPECT_EQ(v.a, 128);
        EXPECT_NEAR(v.r, 255 * (1 - t) * 0.5, 1.5) << v.y;
        EXPECT_NEAR(v.b, 255 * t * 0.5, 1.5) << v.y;
        EXPECT_EQ(v.g, 0);
    }
    // The fringe fades to nothing, not to black at full alpha.
    for (const StrokeVertex& v : stroke({{0, 0}, {10, 0}}, styled(4, true, 1), orange())) {
        if (v.a == 0) {
            EXPECT_EQ(v.r + v.g + v.b, 0);
        }
    }
}

TEST(MapScene, ASegmentIsCutToTheRectangleOrDroppedWhenItMissesIt)
{
    const QRectF rect(0, 0, 100, 50);
    struct Case
    {
        QPointF from, to;
        bool crosses;
        QPointF cutFrom, cutTo;
    };
    const std::vector<Case> cases{
        {{10, 10}, {90, 40}, true, {10, 10}, {90, 40}},     // inside: unchanged
        {{-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},   // across
        {{50, -50}, {50, 100}, true, {50, 0}, {50, 50}},    // down through
        {{-100, -10}, {200, 140}, true, {0, 40}, {20, 50}}, // diagonal: in on the left, out at the bottom
        {{-100, 80}, {200, 60}, false, {}, {}},             // passes below
        {{120, -10}, {200, 140}, false, {}, {}},            // beside
    };
    for (const Case& c : cases) {
        QPointF from = c.from;
        QPointF to = c.to;
        ASSERT_EQ(clipToRect(from, to, rect), c.crosses) << c.from.x() << "," << c.from.y();
        if (!c.crosses)
            continue;
        EXPECT_NEAR(from.x(), c.cutFrom.x(), 1e-9);
        EXPECT_NEAR(from.y(), c.cutFrom.y(), 1e-9);
        EXPECT_NEAR(to.x(), c.cutTo.x(), 1e-9);
        EXPECT_NEAR(to.y(), c.cutTo.y(), 1e-9);
    }
}

TEST(MapScene, TheGroundCoversTheMapAndATurnedTiltedGridStaysOnIt)
{
    MapViewport view;
    view.center = {0.5, 0.5};
    view.pointsPerWorld = 256 * 4096;
    view.heading = 37;
    view.pitch = 60;
    view.size = {393, 852};
    const QList<StrokeVertex> plain = groundVertices(view, MapStyle::standard, false, false, 1);
    ASSERT_EQ(plain.size(), 6) << "two triangles of ground colour";
    for (const StrokeVertex& v : plain)
        EXPECT_EQ(QColor(v.r, v.g, v.b), groundPalette(MapStyle::standard, false).ground);
    const QList<StrokeVertex> grid = groundVertices(view, MapStyle::standard, false, true, 1);
    EXPECT_GT(grid.size(), 6 + 12 * 6) << "grid lines both ways";
    for (qsizetype i = 6; i < grid.size(); ++i) {
        EXPECT_GE(grid[i].x, -4);
        EXPECT_LE(grid[i].x, 393 + 4);
        EXPECT_GE(grid[i].y, -4);
        EXPECT_LE(grid[i].y, 852 + 4);
    }
}

} // namespace
} // namespace vexlo::maps
