// The chart geometry as plain functions: domains, marks, bands, curves, trims and ring sectors.
#include "platform/ui/charts/ChartMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vexlo::ui::chart;

namespace {

std::vector<QPointF> endPoints(const QPainterPath& path)
{
    // The on-curve points: move and line elements and the last point of each cubic.
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isCurveTo()) {
            i += 2;
            points.emplace_back(path.elementAt(i));
        } else {
            points.emplace_back(e);
        }
    }
    return points;
}

QPointF onCircle(QPointF center, double radius, double degreesFromTop)
{
    const double a = degreesFromTop * std::numbers::pi / 180;
    return center + radius * QPointF(std::sin(a), -std::cos(a));
}

} // namespace

TEST(ChartMath, NiceStepCutsTheSpanIntoAtMostFiveIntervals)
{
    struct Case
    {
        double span;
        double step;
    };
    const Case cases[] = {
        {12000, 2500}, {10000, 2000}, {10001, 2500}, {5001, 2000}, {20, 5}, {3, 1},
        {2, 0.5},      {1, 0.2},      {180, 50},     {0, 1},       {-5, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(niceStep(c.span), c.step) << c.span;
}

TEST(ChartMath, ZeroBasedDomainEndsOnAWholeStep)
{
    struct Case
    {
        double min, max;
        Domain domain;
    };
    const Case cases[] = {
        {0, 12000, {0, 12500}}, {0, 10000, {0, 10000}}, {0, 999, {0, 1000}}, {300, 8200, {0, 10000}},
        {0, 0, {0, 1}},         {-3, 7, {-4, 8}},       {-10, -2, {-10, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(niceZeroBasedDomain(c.min, c.max), c.domain) << c.min << " " << c.max;
}

TEST(ChartMath, AutomaticAndStrideMarks)
{
    EXPECT_EQ(niceMarks({0, 12500}), (std::vector<double>{0, 2500, 5000, 7500, 10000, 12500}));
    EXPECT_EQ(niceMarks({110, 130}), (std::vector<double>{110, 115, 120, 125, 130}));
    // Steps of a tenth come out as the decimal values, not float noise a label would show.
    EXPECT_EQ(niceMarks({0, 0.3}), (std::vector<double>{0, 0.1, 0.2, 0.3}));
    EXPECT_EQ(niceMarks({4, 4}), (std::vector<double>{4}));
    // Hours drawn as bars span half an hour beyond each end; the marks stay on whole multiples.
    EXPECT_EQ(strideMarks({-0.5, 23.5}, 6), (std::vector<double>{0, 6, 12, 18}));
    EXPECT_EQ(strideMarks({1, 12}, 1).size(), 12u);
    EXPECT_EQ(strideMarks({0, 3600}, 600).back(), 3600);
    EXPECT_TRUE(strideMarks({0, 10}, 0).empty());
    EXPECT_TRUE(strideMarks({0, 1e9}, 1).empty());
}

TEST(ChartMath, LinearScaleMapsBothWays)
{
    const LinearScale y({0, 10000}, 200, 0); // a y axis: larger values higher up
    EXPECT_DOUBLE_EQ(*y.position(2500), 150);
    EXPECT_DOUBLE_EQ(*y.position(0), 200);
    EXPECT_DOUBLE_EQ(*y.value(150), 2500);
    EXPECT_DOUBLE_EQ(*y.position(12000), -40); // outside the domain maps outside the range
    EXPECT_FALSE(LinearScale({5, 5}, 0, 100).position(5));
    EXPECT_FALSE(LinearScale({0, 1}, 0, 0).value(0));
    EXPECT_FALSE(y.position(std::nan("")));
}

TEST(ChartMath, BandsSplitTheLengthAndFindTheBandUnderAPosition)
{
    const BandLayout bands(31, 310);
    EXPECT_DOUBLE_EQ(bands.bandWidth(), 10);
    EXPECT_DOUBLE_EQ(bands.center(0), 5);
    EXPECT_DOUBLE_EQ(bands.center(30), 305);
    EXPECT_DOUBLE_EQ(bands.barWidth(), 7.5);
    struct Case
    {
        double position;
        std::optional<int> index;
    };
    const Case cases[] = {{0, 0}, {9.99, 0}, {10, 1}, {309.9, 30}, {310, 30}, {-0.1, {}}, {310.1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(bands.indexAt(c.position), c.index) << c.position;
    EXPECT_FALSE(BandLayout(0, 300).indexAt(10));
    EXPECT_FALSE(BandLayout(3, 0).indexAt(0));
}

TEST(ChartMath, CategoriesKeepTheOrderFirstSeen)
{
    CategoryOrder order;
    EXPECT_EQ(order.add(QStringLiteral("3")), 0);
    EXPECT_EQ(order.add(QStringLiteral("1")), 1);
    EXPECT_EQ(order.add(QStringLiteral("3")), 0);
    EXPECT_EQ(order.add(QStringLiteral("2")), 2);
    EXPECT_EQ(order.texts(), (std::vector<QString>{"3", "1", "2"}));
    EXPECT_EQ(order.indexOf(QStringLiteral("2")), 2);
    EXPECT_FALSE(order.indexOf(QStringLiteral("4")));
}

TEST(ChartMath, CatmullRomPassesThroughEveryPoint)
{
    const std::vector<QPointF> points{{0, 0}, {1, 1}, {2, 0}, {5, 3}, {5.5, -2}};
    const QPainterPath path = linePath(points, Interpolation::CatmullRom);
    EXPECT_EQ(endPoints(path), points);
    // With equal chords the tangent at an inner point is half the chord over its neighbours.
    ASSERT_GE(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(0, 0));
    EXPECT_NEAR(path.elementAt(2).x, 2.0 / 3, 1e-12);
    EXPECT_NEAR(path.elementAt(2).y, 1, 1e-12);
}

TEST(ChartMath, CatmullRomIsTheCentripetalCurve)
{
    // Evaluated independently (Barry and Goldman's pyramid on knots spaced by the square root of the chord
    // lengths), the centripetal curve must match the Bézier segment between the middle two points; uneven
    // spacing is where the uniform and chordal forms differ from it.
    const std::vector<QPointF> p{{0, 0}, {100, 0}, {101, 40}, {201, 40}};
    const QPainterPath path = linePath(p, Interpolation::CatmullRom);
    ASSERT_EQ(path.elementCount(), 10); // a move and three cubics
    const QPointF b0 = path.elementAt(3), b1 = path.elementAt(4), b2 = path.elementAt(5), b3 = path.elementAt(6);
    double t[4] = {0, 0, 0, 0};
    for (int i = 1; i < 4; ++i)
        t[i] = t[i - 1] + std::sqrt(QLineF(p[std::size_t(i - 1)], p[std::size_t(i)]).length());
    auto lerp = [](QPointF a, QPointF b, double ta, double tb, double x) {
        return (tb - x) / (tb - ta) * a + (x - ta) / (tb - ta) * b;
    };
    for (int s = 0; s <= 10; ++s) {
        const double u = s / 10.0;
        const double x = t[1] + u * (t[2] - t[1]);
        const QPointF a1 = lerp(p[0], p[1], t[0], t[1], x);
        const QPointF a2 = lerp(p[1], p[2], t[1], t[2], x);
        const QPointF a3 = lerp(p[2], p[3], t[2], t[3], x);
        const QPointF expected = lerp(lerp(a1, a2, t[0], t[2], x), lerp(a2, a3, t[1], t[3], x), t[1], t[2], x);
        const double v = 1 - u;
        const QPointF actual = v * v * v * b0 + 3 * v * v * u * b1 + 3 * v * u * u * b2 + u * u * u * b3;
        EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << u;
        EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << u;
    }
}

TEST(ChartMath, StraightAndStepLines)
{
    const std::vector<QPointF> points{{0, 0}, {10, 5}, {20, 2}};
    EXPECT_EQ(endPoints(linePath(points, Interpolation::Linear)), points);
    EXPECT_EQ(endPoints(linePath(points, Interpolation::StepEnd)),
              (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 2}}));
    EXPECT_EQ(linePath({}, Interpolation::CatmullRom).elementCount(), 0);
    EXPECT_EQ(linePath({{3, 4}}, Interpolation::CatmullRom).elementCount(), 1);
    // Repeated points do not divide by zero.
    const QPainterPath repeated = linePath({{1, 1}, {1, 1}, {2, 2}}, Interpolation::CatmullRom);
    for (int i = 0; i < repeated.elementCount(); ++i)
        EXPECT_TRUE(std::isfinite(repeated.elementAt(i).x) && std::isfinite(repeated.elementAt(i).y));
}

TEST(ChartMath, AreaClosesDownToTheBaseline)
{
    const QPainterPath area = areaPath(linePath({{0, 10}, {10, 0}, {20, 10}}, Interpolation::Linear), 50);
    EXPECT_EQ(endPoints(area).front(), QPointF(0, 50));
    EXPECT_TRUE(area.contains(QPointF(10, 40)));
    EXPECT_FALSE(area.contains(QPointF(10, 51)));
    EXPECT_DOUBLE_EQ(area.boundingRect().bottom(), 50);
}

TEST(ChartMath, TrimmedPathKeepsTheAskedFractionOfTheLength)
{
    QPainterPath square; // clockwise from the top-left corner, 40 long
    square.addRect(0, 0, 10, 10);
    struct Case
    {
        double from, to;
        double length;
        QPointF first;
        QPointF last;
    };
    const Case cases[] = {
        {0, 0.25, 10, {0, 0}, {10, 0}},
        {0.125, 0.375, 10, {5, 0}, {10, 5}},
        {0.75, 1, 10, {0, 10}, {0, 0}},
        {-1, 2, 40, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const QPainterPath piece = trimmedPath(square, c.from, c.to);
        EXPECT_NEAR(piece.length(), c.length, 1e-9) << c.from;
        EXPECT_EQ(QPointF(piece.elementAt(0)), c.first) << c.from;
        EXPECT_EQ(piece.currentPosition(), c.last) << c.from;
    }
    EXPECT_TRUE(trimmedPath(square, 0.5, 0.5).isEmpty());
    EXPECT_TRUE(trimmedPath(square, 0.6, 0.2).isEmpty());
    EXPECT_TRUE(trimmedPath(QPainterPath(), 0, 1).isEmpty());

    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 50, 50);
    EXPECT_NEAR(trimmedPath(circle, 0, 0.5).length(), std::numbers::pi * 50, 0.05);
}

TEST(ChartMath, SectorsLeaveTheGapAndRoundTheirCorners)
{
    const QPointF c(60, 60);
    const QPainterPath quarter = sectorPath(c, 30, 60, 0, 90, 1, 4);
    EXPECT_TRUE(quarter.contains(onCircle(c, 45, 45)));
    EXPECT_FALSE(quarter.contains(onCircle(c, 45, 0.2)));  // inside the half-point gap at its start
    EXPECT_FALSE(quarter.contains(onCircle(c, 45, 89.8))); // and at its end
    EXPECT_FALSE(quarter.contains(onCircle(c, 25, 45)));   // the hole
    // A square corner would hold this point just inside the outer start corner; the rounding cuts it off.
    EXPECT_FALSE(quarter.contains(onCircle(c, 59.5, 1.5)));
    EXPECT_TRUE(sectorPath(c, 30, 60, 0, 90, 1, 0).contains(onCircle(c, 59.5, 1.5)));
    for (int i = 0; i < quarter.elementCount(); ++i) {
        const double r = QLineF(c, quarter.elementAt(i)).length();
        EXPECT_GE(r, 30 - 1e-6);
        EXPECT_LE(r, 60 + 1e-6);
    }
    // A sector narrower than the gap vanishes; a pie (no hole) still draws.
    EXPECT_TRUE(sectorPath(c, 30, 60, 0, 0.5, 2, 4).isEmpty());
    EXPECT_TRUE(sectorPath(c, 0, 60, 0, 120, 1, 4).contains(onCircle(c, 30, 60)));
    EXPECT_TRUE(sectorPath(c, 0, 60, 0, 360, 0, 0).contains(onCircle(c, 30, 200)));
}

TEST(ChartMath, SectorAnglesAreProportional)
{
    using Angles = std::vector<std::pair<double, double>>;
    EXPECT_EQ(sectorAngles({1, 1, 2}), (Angles{{0, 90}, {90, 180}, {180, 360}}));
    EXPECT_EQ(sectorAngles({0, 3, -1}), (Angles{{0, 0}, {0, 360}, {360, 360}}));
    EXPECT_EQ(sectorAngles({0, 0}), (Angles{{0, 0}, {0, 0}}));
    EXPECT_TRUE(sectorAngles({}).empty());
}
