// The chart's layout steps as plain functions: domains from the series, the scales, the axis marks, the plot
// frame and the mark shapes; and the ChartMarks functions that QML writes marks with.
#include "platform/ui/charts/ChartLayout.h"
#include "platform/ui/charts/ChartSeries.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::ui::chart {
namespace {

// The x stays a QVariant so that one helper serves numbers, category texts and dates. Fields not
// set here keep the defaults of ChartBar.
ChartBar bar(const QVariant& x, double y)
{
    ChartBar b;
    b.x = x;
    b.y = y;
    return b;
}

ChartLine line(const QList<std::pair<QVariant, double>>& points)
{
    ChartLine l;
    for (const auto& [x, y] : points)
        l.points.append({x, y});
    return l;
}

ChartPoint point(const QVariant& x, double y)
{
    ChartPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// Day scales work in Julian day numbers, so the dates 2026-03-01 and 2026-03-11 lie exactly 10
// apart on the axis.
double julian(int y, int m, int d)
{
    return double(QDate(y, m, d).toJulianDay());
}

TEST(ChartDomains, XDomainFromTheSeriesOrTheFixedDomain)
{
    struct Case
    {
        const char* name;
        XScaleKind kind;
        Series series;
        ChartDomain fixed;
        Domain x;
        bool hasData;
    };
    // Without bars the domain runs from the lowest to the highest x, and a single x is widened by
    // half a unit each way: 4 gives 3.5 to 4.5. Bars add the same half to a fixed domain, so 0 to
    // 23 becomes -0.5 to 23.5. A fixed domain of no width, {5, 5}, is ignored and the bar at 6
    // decides. A valid one holds even when there is no data, but hasData stays false.
    const Case cases[] = {
        {"no data", XScaleKind::Integer, {}, {}, {0, 1}, false},
        // Bars keep half a band free at each end.
        {"bars", XScaleKind::Integer, {{bar(3, 1), bar(7, 2)}, {}, {}, {}}, {}, {2.5, 7.5}, true},
        {"a line runs edge to edge",
         XScaleKind::Integer,
         {{}, {}, {line({{0, 1}, {1800, 2}})}, {}},
         {},
         {0, 1800},
         true},
        {"one x only", XScaleKind::Integer, {{}, {}, {}, {point(4, 1)}}, {}, {3.5, 4.5}, true},
        {"fixed, without bars", XScaleKind::Integer, {{}, {}, {line({{5, 1}})}, {}}, {0, 23}, {0, 23}, true},
        {"fixed, with bars", XScaleKind::Integer, {{bar(6, 1)}, {}, {}, {}}, {0, 23}, {-0.5, 23.5}, true},
        {"fixed but empty", XScaleKind::Integer, {{bar(6, 1)}, {}, {}, {}}, {5, 5}, {5.5, 6.5}, true},
        {"no fixed empty chart", XScaleKind::Integer, {}, {0, 23}, {0, 23}, false},
        {"days as keys and dates",
         XScaleKind::Day,
         {{}, {}, {line({{QStringLiteral("2026-03-01"), 1}, {QDate(2026, 3, 11), 2}})}, {}},
         {},
         {julian(2026, 3, 1), julian(2026, 3, 11)},
         true},
        {"a text is no number", XScaleKind::Integer, {{bar(QStringLiteral("3"), 1)}, {}, {}, {}}, {}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        const Domains d = domainsOf(c.kind, c.series, c.fixed, {});
        EXPECT_EQ(d.x, c.x) << c.name;
        EXPECT_EQ(d.hasData, c.hasData) << c.name;
    }
}

TEST(ChartDomains, CategoriesInTheOrderFirstSeen)
{
    // The braces fill bars, rules, lines and points in that order, and categories are collected in
    // the same order. The line's "a" was already seen in the bars, so it adds nothing and "c"
    // comes third.
    const Series series{{bar(QStringLiteral("b"), 1), bar(QStringLiteral("a"), 2)},
                        {},
                        {line({{QStringLiteral("c"), 1}, {QStringLiteral("a"), 1}})},
                        {point(QStringLiteral("d"), 1)}};
    const Domains d = domainsOf(XScaleKind::Category, series, {0, 10}, {});
    EXPECT_EQ(d.categories.texts(), (std::vector<QString>{"b", "a", "c", "d"}));
    EXPECT_EQ(d.x, (Domain{0, 1})) << "a category axis has no fixed domain";
    EXPECT_TRUE(d.hasData);
}

TEST(ChartDomains, YDomainFromZeroToANiceMaximumUnlessFixed)
{
    ChartRule goal = ChartRule::atY(1000, Qt::green);
    ChartRule vertical = ChartRule::atX(4, Qt::gray);
    struct Case
    {
        const char* name;
        Series series;
        ChartDomain fixed;
        Domain y;
    };
    // The top is a whole number of nice steps: 1020 cut into at most five intervals takes a step
    // of 250, which ends at 1250. Data from -30 to 40 takes a step of 20, so the floor drops to
    // -40 while 40 already fits. Fixed limits that are inverted or not numeric fall back to this
    // automatic domain.
    const Case cases[] = {
        {"empty", {}, {}, {0, 1}},
        {"bars", {{bar(1, 1020)}, {}, {}, {}}, {}, {0, 1250}},
        // A goal rule above the data stays in sight; a vertical rule has no y.
        {"rule", {{bar(1, 400)}, {goal, vertical}, {}, {}}, {}, {0, 1000}},
        {"negative", {{bar(1, -30), bar(2, 40)}, {}, {}, {}}, {}, {-40, 40}},
        {"fixed", {{bar(1, 400)}, {}, {}, {}}, {80, 190}, {80, 190}},
        {"inverted fixed is ignored", {{bar(1, 400)}, {}, {}, {}}, {190, 80}, {0, 400}},
        {"fixed needs numbers", {{bar(1, 400)}, {}, {}, {}}, {QStringLiteral("a"), 10}, {0, 400}},
    };
    // The third argument is the fixed x domain and the fourth the fixed y domain; only the latter
    // is under test here.
    for (const Case& c : cases)
        EXPECT_EQ(domainsOf(XScaleKind::Integer, c.series, {}, c.fixed).y, c.y) << c.name;
}

TEST(ChartScales, CategoryBandsAndTheirValues)
{
    const Series series{{bar(QStringLiteral("a"), 1), bar(QStringLiteral("b"), 2)}, {}, {}, {}};
    const Domains d = domainsOf(XScaleKind::Category, series, {}, {0, 100});
    // Two categories share a width of 200, so each band is 100 wide with its centre at 50 or 150.
    // The last argument is the share of a band left free beside the bar: 100 * (1 - 0.25) = 75.
    const Scales s(XScaleKind::Category, d, {200, 100}, 0.25);
    EXPECT_EQ(s.x(QStringLiteral("a")), 50);
    EXPECT_EQ(s.x(QStringLiteral("b")), 150);
    EXPECT_FALSE(s.x(QStringLiteral("c")));
    // A mark is looked up by its number, which for categories is the index in first-seen order,
    // not the text: 1 is "b".
    EXPECT_EQ(s.xOfMark(1), 150);
    EXPECT_EQ(s.barWidth(), 75);
    // Positions count down from the top of the plot, so 25 of 100 sits at 100 - 25 = 75.
    EXPECT_EQ(s.y(25), 75);
    EXPECT_EQ(s.xValueAt(0), QStringLiteral("a"));
    EXPECT_EQ(s.xValueAt(199), QStringLiteral("b"));
    EXPECT_FALSE(s.xValueAt(-1));
    EXPECT_FALSE(s.xValueAt(201));
}

TEST(ChartScales, NumericPositionsBarWidthAndBaseline)
{
    Domains d;
    // A span of 24 over a width of 240 gives 10 per unit, so 0 lies at (0 + 0.5) * 10 = 5 and a
    // bar takes 7.5 of its band.
    d.x = {-0.5, 23.5};
    d.y = {-10, 30};
    d.hasData = true;
    const Scales s(XScaleKind::Integer, d, {240, 80}, 0.25);
    EXPECT_EQ(s.x(0), 5);
    EXPECT_EQ(s.x(QStringLiteral("0")), std::nullopt) << "a text is no number";
    EXPECT_EQ(s.barWidth(), 7.5);
    EXPECT_EQ(s.baseline(), 60) << "zero, a quarter up from the bottom";
    // Halves go up: the left edge of the bar domain is still the first bar.
    EXPECT_EQ(s.xValueAt(0), QStringLiteral("0"));
    // Position 10 is x = -0.5 + 10 / 10 = 0.5, exactly between two bars, and goes to the upper
    // one; 14.9 is x = 0.99.
    EXPECT_EQ(s.xValueAt(10), QStringLiteral("1"));
    EXPECT_EQ(s.xValueAt(14.9), QStringLiteral("1"));

    // Zero is now off the scale, so bars stand on the bottom edge. The expected 80 is the height
    // of the plot, not the domain's minimum, which happens to be the same number.
    d.y = {80, 190};
    EXPECT_EQ(Scales(XScaleKind::Integer, d, {240, 80}, 0.25).baseline(), 80) << "zero below the domain: its floor";
    d.hasData = false;
    EXPECT_FALSE(Scales(XScaleKind::Integer, d, {240, 80}, 0.25).xValueAt(10)) << "no x values without data";
}

TEST(ChartAxisMarks, MarkValuesByKind)
{
    const Series series{{bar(QStringLiteral("1"), 1), bar(QStringLiteral("2"), 1), bar(QStringLiteral("3"), 1),
                         bar(QStringLiteral("4"), 1), bar(QStringLiteral("5"), 1)},
                        {},
                        {},
                        {}};
    const Domains categories = domainsOf(XScaleKind::Category, series, {}, {});
    // For categories the mark values are indices from 0, so the text "1" has the mark 0. This is
    // also why naming "4" and "2" further down gives 3 and 1.
    EXPECT_EQ(xMarkValues(XScaleKind::Category, categories, {}), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(xMarkValues(XScaleKind::Category, categories, {AxisMarksSpec::Stride, 2, {}}),
              (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(xMarkValues(XScaleKind::Category, categories, {AxisMarksSpec::Values, 1, {"4", "9", "2"}}),
              (std::vector<double>{3, 1}))
        << "named categories in the order named, unknown ones left out";

    Domains hours;
    hours.x = {-0.5, 23.5};
    // Stride marks fall on whole multiples of the stride, not on steps from the domain's edge at
    // -0.5; the next one, 24, is already past 23.5.
    EXPECT_EQ(xMarkValues(XScaleKind::Integer, hours, {AxisMarksSpec::Stride, 6, {}}),
              (std::vector<double>{0, 6, 12, 18}));
    // 30 is outside the domain and "x" is no number, so both are dropped without affecting the
    // others.
    EXPECT_EQ(xMarkValues(XScaleKind::Integer, hours, {AxisMarksSpec::Values, 1, {0, 12, 30, "x"}}),
              (std::vector<double>{0, 12}));
    Domains days;
    // The span is only two days on purpose: the nice step for a span of 2 is 0.5, which would put
    // marks at half days if days were treated as plain numbers.
    days.x = {julian(2026, 1, 1), julian(2026, 1, 3)};
    for (double v : xMarkValues(XScaleKind::Day, days, {}))
        EXPECT_EQ(v, std::floor(v)) << "days fall on whole numbers";

    EXPECT_EQ(yMarkValues({0, 1250}, {}), (std::vector<double>{0, 250, 500, 750, 1000, 1250}));
    EXPECT_EQ(yMarkValues({80, 190}, {AxisMarksSpec::Values, 1, {50, 100, 150, 200}}), (std::vector<double>{100, 150}));
}

TEST(ChartAxisMarks, PlotFrameLeavesRoomForLabelsAndTicks)
{
    FrameInput input;
    input.itemSize = {300, 200};
    input.lineHeight = 15;
    EXPECT_EQ(plotFrame(input), QRectF(0, 0, 300, 200)) << "no labels: the whole item";
    // The labels' 30 plus a gap of 6 make the 36 taken from the width below. The x row takes the
    // line height of 15 plus the same gap, 21, and the 8 at the top is half a line rounded up.
    input.yLabelsWidth = 30;
    input.xLabels = true;
    // The y column on the trailing edge, the x row below, and half a line above for the top y label.
    EXPECT_EQ(plotFrame(input), QRectF(0, 8, 300 - 36, 200 - 8 - 21));
    input.leadingYAxis = true;
    input.xTicks = true;
    input.yTicks = true;
    // With the axis leading, the plot starts after the labels, the gap and a tick of 4: 30 + 6 + 4
    // = 40. The x row grows by its tick too, from 21 to 25.
    EXPECT_EQ(plotFrame(input), QRectF(40, 8, 260, 200 - 8 - 25));
    // The y column alone needs 40, more than the whole item. The layout functions in the tests
    // below take an empty plot as nothing to place.
    input.itemSize = {20, 20};
    EXPECT_TRUE(plotFrame(input).isEmpty()) << "too small: no plot";
}

TEST(ChartAxisMarks, XLabelsMoveInAtTheEndsAndCollidingOnesAreDropped)
{
    Domains d;
    d.x = {0, 100};
    d.hasData = true;
    const QRectF plot(0, 0, 100, 50);
    const Scales s(XScaleKind::Integer, d, plot.size(), 0.25);
    auto mark = [](double value, qreal width) {
        return MeasuredMark{value, ChartAxisLabel{QStringLiteral("x")}, width, width};
    };
    // Start-anchored labels: the one at 100 is moved in to end at the item's edge, onto its neighbour at 90.
    const QList<ChartAxisMark> start = layoutXMarks(
        {mark(0, 10), mark(50, 10), mark(90, 8), mark(100, 10), mark(120, 10)}, s, plot, 100, 15, false, true, false);
    // The mark at 120 lies beyond the domain of 0 to 100. This is an ASSERT because the lines
    // below index into the list.
    ASSERT_EQ(start.size(), 4) << "a mark off the plot is left out";
    EXPECT_EQ(start[0].labelRect, QRectF(2, plot.bottom() + labelGap / 2, 10, 15));
    EXPECT_EQ(start[0].align, int(Qt::AlignLeft));
    EXPECT_TRUE(start[2].hasLabel);
    // Start-anchored text begins 2 past its mark, so this label would run from 102 to 112. Pulled
    // back it covers 90 to 100, where the label of the mark at 90 already covers 92 to 100.
    EXPECT_EQ(start[3].labelRect.right(), 100);
    EXPECT_FALSE(start[3].hasLabel) << "it would cover the label at 90";
    EXPECT_EQ(start[3].position, 100) << "the grid line stays";

    // Centred labels: the first is moved right so its text starts at the edge.
    const QList<ChartAxisMark> centred = layoutXMarks({mark(0, 10)}, s, plot, 100, 15, true, false, true);
    ASSERT_EQ(centred.size(), 1);
    // Centred on 0, a text 10 wide would begin at -5, outside the item.
    EXPECT_EQ(centred[0].labelRect.left(), 0);
    EXPECT_EQ(centred[0].labelRect.top(), plot.bottom() + tickLength + labelGap / 2);
    EXPECT_EQ(centred[0].align, int(Qt::AlignHCenter));
    EXPECT_FALSE(centred[0].grid);
    EXPECT_TRUE(layoutXMarks({mark(0, 10)}, s, QRectF(), 100, 15, true, true, false).isEmpty());
}

TEST(ChartAxisMarks, YLabelsSitBesideThePlotOnTheAxisSide)
{
    Domains d;
    d.y = {0, 100};
    const QRectF plot(40, 8, 260, 100);
    const Scales s(XScaleKind::Integer, d, plot.size(), 0.25);
    const std::vector<MeasuredMark> marks{{0, ChartAxisLabel{QStringLiteral("0")}, 8, 8}, {50, std::nullopt, 0, 0}};
    const auto leading = layoutYMarks(marks, s, plot, 30, 14, true, true, true);
    ASSERT_EQ(leading.size(), 2);
    // Mark positions are in item coordinates: the plot's top of 8 plus its height of 100, since
    // the value 0 is at the bottom.
    EXPECT_EQ(leading[0].position, 108);
    // The rect spans the full label column of 30, not the text's own 8, so right alignment lines
    // the labels up against the axis. Its top is 108 - 14 / 2 = 101, centring the line on the
    // mark.
    EXPECT_EQ(leading[0].labelRect, QRectF(40 - tickLength - labelGap - 30, 101, 30, 14));
    EXPECT_EQ(leading[0].align, int(Qt::AlignRight));
    EXPECT_FALSE(leading[1].hasLabel);
    const auto trailing = layoutYMarks(marks, s, plot, 30, 14, false, true, false);
    EXPECT_EQ(trailing[0].labelRect.left(), plot.right() + labelGap);
    EXPECT_EQ(trailing[0].align, int(Qt::AlignLeft));
    // The last field of each measured mark counts, and only for marks that carry a label: the 40
    // belongs to a mark without one.
    EXPECT_EQ(labelsWidth({{0, ChartAxisLabel{"a"}, 8, 12}, {1, std::nullopt, 0, 40}}), 12);
}

TEST(ChartMarkLayout, BarsStandOnTheBaselineAndTheSelectedOneIsMarked)
{
    Series series;
    series.bars = {bar(1, 50), bar(2, -25), bar(3, 500), bar(QStringLiteral("x"), 10)};
    series.bars[0].opacity = 3;
    series.bars[1].gradient = true;
    // The numeric bars at 1 to 3 give the x domain 0.5 to 3.5, so a band is 100 wide. In y, 150
    // units over a height of 150 make one unit one point, with zero 100 below the plot's top.
    Domains d = domainsOf(XScaleKind::Integer, series, {}, {-50, 100});
    const QRectF plot(10, 10, 300, 150);
    const Scales s(XScaleKind::Integer, d, plot.size(), 0.25);
    const auto bars = layoutBars(series.bars, XScaleKind::Integer, s, plot, 2.0);
    // There is one entry for each bar, even for the one that cannot be placed, so results can be
    // matched to the input by index. Rules and points without a place are dropped instead.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].rect, QRectF(10 + 50 - 37.5, 10 + 50, 75, 50));
    EXPECT_EQ(bars[0].opacity, 1) << "clamped";
    EXPECT_EQ(bars[1].rect.top(), 10 + 100) << "a negative bar hangs from zero";
    EXPECT_EQ(bars[1].rect.height(), 25);
    EXPECT_TRUE(bars[1].gradientTop.isValid());
    EXPECT_FALSE(bars[0].gradientTop.isValid());
    EXPECT_EQ(bars[2].rect.top(), 10) << "clamped to the domain";
    EXPECT_TRUE(bars[3].rect.isNull()) << "no place on the scale";
    // The selection is the double 2.0 while the bar's x is the int 2: they are compared by value
    // on the scale, not by type.
    EXPECT_EQ((std::vector<bool>{bars[0].selected, bars[1].selected, bars[2].selected}),
              (std::vector<bool>{false, true, false}));
    // A QVariant holding nullptr is still a valid variant, so it has to be told apart from a real
    // x; it selects nothing.
    EXPECT_FALSE(layoutBars(series.bars, XScaleKind::Integer, s, plot, QVariant::fromValue(nullptr))[1].selected);
    EXPECT_TRUE(layoutBars(series.bars, XScaleKind::Integer, s, QRectF(), {})[0].rect.isNull());
}

TEST(ChartMarkLayout, RulesAcrossThePlotOrDownIt)
{
    Domains d;
    d.x = {0, 10};
    d.y = {0, 100};
    const QRectF plot(0, 10, 100, 100);
    const Scales s(XScaleKind::Integer, d, plot.size(), 0.25);
    ChartRule dashed = ChartRule::atY(25, Qt::green);
    dashed.dash = {6, 4};
    // "?" is no number and NAN has no position, so only the first two rules remain, in the order
    // given. The first lies at 10 + 100 - 25 = 85.
    const auto rules = layoutRules({dashed, ChartRule::atX(4, Qt::gray), ChartRule::atX(QStringLiteral("?"), Qt::gray),
                                    ChartRule::atY(NAN, Qt::gray)},
                                   s, plot);
    ASSERT_EQ(rules.size(), 2u) << "rules without a place are left out";
    EXPECT_EQ(rules[0].line, QLineF(0, 85, 100, 85));
    EXPECT_EQ(rules[0].dash, (QVector<qreal>{6, 4}));
    EXPECT_EQ(rules[1].line, QLineF(40, 10, 40, 110));
    EXPECT_TRUE(layoutRules({dashed}, s, QRectF()).empty());
}

TEST(ChartMarkLayout, LineStopsTopDownAndAreaColours)
{
    Domains d;
    d.x = {0, 10};
    d.y = {0, 100};
    const QRectF plot(0, 0, 100, 100);
    const Scales s(XScaleKind::Integer, d, plot.size(), 0.25);
    ChartLine zoned = line({{0, 20}, {5, 80}, {QStringLiteral("x"), 50}, {10, 40}});
    // Stops are given by y value from low to high, while the gradient runs from the top: value v
    // lands at (100 - v) / 100. The stop at 100 has no valid colour and comes out red like the one
    // before it.
    zoned.stops = {{0, Qt::blue}, {50, Qt::blue}, {50, Qt::red}, {100, QColor()}};
    ChartLine filled = line({{0, 20}, {10, 40}});
    filled.color = Qt::green;
    filled.area = true;
    const auto series = layoutLines({zoned, filled}, s, plot);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(QPointF(series[0].line.elementAt(0)), QPointF(0, 80));
    EXPECT_EQ(series[0].line.currentPosition(), QPointF(100, 60)) << "the point off the scale is skipped";
    ASSERT_EQ(series[0].stops.size(), 4);
    // Top-down; the two stops at 50 keep their order once turned, so red stays above blue.
    EXPECT_EQ(series[0].stops[0], QGradientStop(0, QColor(Qt::red)));
    EXPECT_EQ(series[0].stops[1], QGradientStop(0.5, QColor(Qt::red)));
    EXPECT_EQ(series[0].stops[2], QGradientStop(0.5, QColor(Qt::blue)));
    EXPECT_EQ(series[0].stops[3], QGradientStop(1, QColor(Qt::blue)));
    EXPECT_TRUE(series[0].area.isEmpty());
    // Neither area colour is set on this line, so the top falls back to the line's colour and the
    // bottom then to the top's.
    EXPECT_EQ(series[1].areaTop, QColor(Qt::green)) << "the line's colour";
    EXPECT_EQ(series[1].areaBottom, QColor(Qt::green)) << "the top colour";
    EXPECT_EQ(series[1].area.boundingRect().bottom(), 100);

    const auto points = layoutPoints({point(5, 50), point(QStringLiteral("x"), 1)}, s, plot);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].center, QPointF(50, 50));
    // No size is set on this point, so the expected number rests on defaults.
    EXPECT_NEAR(points[0].diameter, std::sqrt(30.0), 1e-12);
}

TEST(ChartMarks, MarksFromQmlObjects)
{
    const ChartMarks marks;
    const ChartBar b = marks.bar({{"x", "1"}, {"y", 4200}, {"color", "#34c759"}, {"opacity", 0.3}});
    // The text is kept as text, since "1" may be a category key; turning it into a number here
    // would lose that.
    EXPECT_EQ(b.x, QVariant("1"));
    EXPECT_EQ(b.y, 4200);
    EXPECT_EQ(b.color, QColor("#34c759"));
    EXPECT_EQ(b.opacity, 0.3);
    // The text "7" is not read as a number for y, so it is dropped just like the unknown colour
    // name.
    EXPECT_EQ(marks.bar({{"color", "no colour"}, {"y", "7"}}), ChartBar()) << "unreadable fields keep defaults";

    const ChartRule horizontal = marks.rule({{"y", 10000}, {"x", 3}, {"dash", QVariantList{6, 4}}});
    EXPECT_FALSE(horizontal.vertical) << "a y makes a horizontal rule";
    EXPECT_EQ(horizontal.dash, (QList<qreal>{6, 4}));
    const ChartRule vertical = marks.rule({{"x", "2026-05-04"}, {"label", "today"}});
    EXPECT_TRUE(vertical.vertical);
    EXPECT_EQ(vertical.x, QVariant("2026-05-04"));
    EXPECT_EQ(vertical.label, "today");
    // A rule that is not finite is what layoutRules leaves out, so an empty object from QML draws
    // nothing.
    EXPECT_FALSE(std::isfinite(marks.rule({}).y)) << "no place without x or y";

    const ChartLine l = marks.line({{"points", QVariantList{QVariantMap{{"x", 0}, {"y", 1}}}},
                                    {"stops", QVariantList{QVariantMap{{"value", 80}}}},
                                    {"color", QColor(Qt::blue)},
                                    {"interpolation", 2},
                                    {"area", true}});
    EXPECT_EQ(l.points, (QList<ChartLinePoint>{{0, 1}}));
    EXPECT_EQ(l.stops, (QList<ChartGradientStop>{{80, QColor(Qt::blue)}})) << "a stop without colour: the line's";
    EXPECT_EQ(l.interpolation, Interpolation::StepEnd);
    EXPECT_TRUE(l.area);
    // The area colour is left unset here, and layoutLines fills it in from the line's colour.
    EXPECT_FALSE(l.areaTop.isValid());
    // A number that matches no interpolation falls back to CatmullRom.
    EXPECT_EQ(marks.line({{"interpolation", 9}}).interpolation, Interpolation::CatmullRom);

    EXPECT_EQ(marks.point({{"x", 4}, {"size", 40}}).size, 40);
    EXPECT_EQ(marks.domain(0, 23), (ChartDomain{0, 23}));
    EXPECT_FALSE(ChartDomain().isSet());
}

} // namespace
} // namespace vexlo::ui::chart
