// Path geometry of the shared shapes: the lines, notches, perforations and squares they draw.
#include "app/presentation/surfaces/ShapePaths.h"
#include "platform/ui/style/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vexlo::presentation;
using vexlo::ui::continuousRoundedRectPath;

namespace {

// Whether a path passes within `tolerance` of a point (on its outline, not its area).
bool passesNear(const QPainterPath& path, QPointF point, qreal tolerance = 0.05)
{
    // Curves are flattened to straight pieces at eight times the size and scaled back below, so
    // the error of the flattening shrinks by eight and stays small against the tolerance.
    for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(8, 8))) {
        // Each segment joins a point to the one before it; a polygon with a single point has none.
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1] / 8, polygon[i] / 8);
            const QPointF d = segment.p2() - segment.p1();
            const qreal len2 = QPointF::dotProduct(d, d);
            // Projects the point onto the segment and clamps to 0..1, so that the nearest spot
            // lies on the segment and not on its extension. A segment without length takes its
            // start, which avoids dividing by zero.
            const qreal t = len2 > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) / len2, 0.0, 1.0) : 0;
            if (QLineF(segment.pointAt(t), point).length() <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(DiagonalHatch, LinesStartOneHeightLeftAndStepSixPoints)
{
    const QList<QLineF> lines = diagonalHatchLines({60, 20});
    // Each line rises from (x, 20) to (x + 20, 0), with x from -20 in steps of 6 while it is below
    // 60. The last x is -20 + 13 * 6 = 58, so there are 14 lines. Starting at 0 instead would
    // leave the top left corner bare.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.first(), QLineF(-20, 20, 0, 0));
    EXPECT_EQ(lines.last(), QLineF(58, 20, 78, 0));
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_DOUBLE_EQ(lines[i].x1() - lines[i - 1].x1(), 6);
}

TEST(DiagonalHatch, FramesWithoutAreaDrawNothing)
{
    // Either side being zero is enough.
    EXPECT_TRUE(diagonalHatchLines({0, 20}).isEmpty());
    EXPECT_TRUE(diagonalHatchLines({60, 0}).isEmpty());
}

TEST(NotchedRectangle, CornersAreBittenOutByQuarterCircles)
{
    const QPainterPath path = notchedRectanglePath({0, 0, 100, 60}, 12, 0);
    // The outline begins on the top edge, just after the top left notch.
    EXPECT_EQ(path.elementAt(0).x, 12);
    EXPECT_EQ(path.elementAt(0).y, 0);
    EXPECT_TRUE(passesNear(path, {88, 0}));
    // The notch is a circle of 12 about the corner (100, 0), and its middle lies 12 / sqrt(2) =
    // 8.49 from both edges. An ordinary rounded corner would pass about (96.5, 3.5) instead, so
    // this tells the two apart.
    EXPECT_TRUE(passesNear(path, {100 - 12 / std::sqrt(2.0), 12 / std::sqrt(2.0)}, 0.02)); // about (91.5, 8.5)
    EXPECT_TRUE(passesNear(path, {100, 12}));
    // The notch is concave: the corner point itself is outside the shape, the middle inside.
    EXPECT_FALSE(path.contains(QPointF(99, 1)));
    EXPECT_FALSE(path.contains(QPointF(1, 59)));
    EXPECT_TRUE(path.contains(QPointF(50, 30)));
    // Notches only take away; nothing may stick out of the frame.
    EXPECT_TRUE(QRectF(0, 0, 100, 60).contains(path.boundingRect()));
}

TEST(NotchedRectangle, InsetShrinksFrameAndNotchButNeverBelowOnePoint)
{
    // Stroking a 2-point border inside: inset by 1, notch 11.
    const QPainterPath inset = notchedRectanglePath({0, 0, 100, 60}, 12, 1);
    // The frame's left edge moves to 1 and the notch shrinks to 12 - 1 = 11.
    EXPECT_EQ(inset.elementAt(0).x, 1 + 11);
    EXPECT_EQ(inset.elementAt(0).y, 1);
    EXPECT_TRUE(passesNear(inset, {99, 1 + 11}));

    // A radius of 0 is raised to 1, so the outline starts at x = 1.
    const QPainterPath zero = notchedRectanglePath({0, 0, 100, 60}, 0, 0);
    EXPECT_EQ(zero.elementAt(0).x, 1);
    EXPECT_TRUE(passesNear(zero, {100, 1}));
    // 4 - 10 would be negative; the notch is held at 1, inside a frame inset by 10.
    const QPainterPath deep = notchedRectanglePath({0, 0, 100, 60}, 4, 10);
    EXPECT_EQ(deep.elementAt(0).x, 10 + 1);
}

TEST(DashedLine, RunsThroughTheVerticalMiddle)
{
    const QPainterPath line = dashedLinePath({0, 0, 80, 1});
    // Asserted, because the elements are read by index below.
    ASSERT_EQ(line.elementCount(), 2);
    EXPECT_EQ(QPointF(line.elementAt(0)), QPointF(0, 0.5));
    EXPECT_EQ(QPointF(line.elementAt(1)), QPointF(80, 0.5));
    // Without height the middle is the top edge itself.
    EXPECT_EQ(dashedLinePath({0, 0, 80, 0}).elementAt(0).y, 0);
}

// Each hole takes a 12-point cell with its centre at 6, and only whole cells count: 11.9 has room
// for none. NaN must be turned away before it becomes a count, as converting it to an integer is
// undefined.
TEST(PerforatedEdge, HolesAreCentredAtTwelvePointPitch)
{
    struct Case
    {
        qreal width;
        QList<qreal> centres;
    };
    const QList<Case> cases{
        {12, {6}}, {11.9, {}}, {24, {6, 18}}, {0, {}}, {qQNaN(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(perforationCentres(c.width), c.centres) << c.width;

    const QList<qreal> wide = perforationCentres(300);
    // 300 / 12 = 25 holes, the last at 6 + 24 * 12 = 294.
    ASSERT_EQ(wide.size(), 25);
    EXPECT_EQ(wide.first(), 6);
    EXPECT_EQ(wide.last(), 294);
}

TEST(PerforatedEdge, BitesCutBelowTheEdgeAndTabsStandAbove)
{
    const QRectF frame(0, 0, 24, 20);
    const QPainterPath bites = perforatedEdgePath(frame, false);
    // The strip starts at the edge line, y = 4, and runs to the frame's bottom at 20. The bites
    // are half circles of radius 4 about (6, 4) and (18, 4), which leaves the line straight from x
    // = 10 to 14.
    EXPECT_EQ(bites.boundingRect(), QRectF(0, 4, 24, 16));
    EXPECT_FALSE(bites.contains(QPointF(6, 6))); // inside the first bite
    EXPECT_TRUE(bites.contains(QPointF(12, 6))); // the straight stretch between the holes
    EXPECT_TRUE(passesNear(bites, {6, 8}));      // the bite's lowest point
    EXPECT_TRUE(passesNear(bites, {18, 8}));

    const QPainterPath tabs = perforatedEdgePath(frame, true);
    // Tabs rise to y = -4, above the frame, so clipping to the frame would cut them off.
    EXPECT_NEAR(tabs.boundingRect().top(), -4, 1e-9);
    EXPECT_TRUE(tabs.contains(QPointF(6, -2)));
    EXPECT_FALSE(tabs.contains(QPointF(12, -2)));

    // Too narrow for a hole: the plain strip from the edge line down.
    EXPECT_EQ(perforatedEdgePath({0, 0, 11.9, 20}, false).boundingRect(), QRectF(0, 4, 11.9, 16));
}

TEST(Checkerboard, SquaresAlternateByRow)
{
    // The first row fills columns 0 and 2, the second only column 1. The square at x = 20 keeps
    // its full width and ends at 30, past the 25 of the area, so the drawing code has to clip.
    const QList<QRectF> squares = checkerboardSquares({25, 20});
    const QList<QRectF> expected{{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 10, 10, 10}};
    EXPECT_EQ(squares, expected);
    EXPECT_TRUE(checkerboardSquares({0, 0}).isEmpty());
}

/// The contrast ratio of two opaque colours, as the accessibility guidelines measure it.
double contrast(const QColor& a, const QColor& b)
{
    // Channels are made linear before they are weighted; the weights add up to 1, so white gives 1
    // and black 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The added 0.05 keeps the division below defined for black; white on black gives 1.05 / 0.05
    // = 21.
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// Light ink gets a dark pair of greys; dark ink, or none, a light pair. Both shades must work,
// since the ink crosses squares and ground alike. The closest for black ink is the 0.62 ground, at
// about 7.8.
TEST(Checkerboard, TheBackdropKeepsTheContrastOfThePicturesInk)
{
    struct Case
    {
        const char* name;
        QColor ink;
        double ground;
        double square;
    };
    const Case cases[] = {
        {"white ink of the light sticker", Qt::white, 0.2, 0.3},
        {"black ink of the dark sticker", Qt::black, 0.62, 0.8},
        {"no ink given", QColor(), 0.62, 0.8},
        {"light grey ink", QColor(0xe5, 0xe5, 0xea), 0.2, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ground, square] = checkerboardShades(c.ink);
        // The tolerance leaves room for a shade rounded to one of 255 steps.
        EXPECT_NEAR(ground.redF(), c.ground, 0.005);
        EXPECT_NEAR(square.redF(), c.square, 0.005);
        EXPECT_EQ(ground.red(), ground.blue());
        // An invalid colour stands for no ink, so there is no contrast to measure.
        if (c.ink.isValid()) {
            EXPECT_GE(contrast(c.ink, ground), 4.5);
            EXPECT_GE(contrast(c.ink, square), 4.5);
        }
    }
}

TEST(TrimmedPath, ThreeQuartersOfTheContinuousOutlineIsTheTopMiddle)
{
    const QRectF rect(0, 0, 200, 100);
    const QPainterPath path = continuousRoundedRectPath(rect, 20);
    // The outline starts at the middle of the right edge and runs clockwise on screen; the
    // fractions below depend on both.
    EXPECT_EQ(path.pointAtPercent(0), QPointF(200, 50));
    // A quarter of the way round a symmetric outline is the middle of the bottom edge; three quarters the top.
    const QPainterPath topHalf = trimmedPath(path, 0.75, 0.75 + 1e-6);
    // The span is a millionth wide because equal ends give an empty path, which has no first
    // element to read.
    ASSERT_FALSE(topHalf.isEmpty());
    EXPECT_NEAR(topHalf.elementAt(0).x, 100, 0.5);
    EXPECT_NEAR(topHalf.elementAt(0).y, 0, 0.01);
    // Continuous corners reach further along the edge than a circle of the same radius, and stay inside it.
    EXPECT_TRUE(rect.contains(path.boundingRect()));
    EXPECT_FALSE(path.contains(QPointF(2, 2)));
    EXPECT_TRUE(path.contains(QPointF(100, 1)));
}

TEST(TrimmedPath, KeepsTheRequestedFractionOfTheLength)
{
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    const QPainterPath part = trimmedPath(line, 0.25, 0.5);
    // From 25 to 50 on a line of 100.
    EXPECT_NEAR(part.length(), 25, 1e-9);
    EXPECT_EQ(part.pointAtPercent(0), QPointF(25, 0));
    EXPECT_TRUE(trimmedPath(line, 0.5, 0.5).isEmpty());
    // Fractions outside 0..1 are clamped, so -1 to 2 is the whole line.
    EXPECT_NEAR(trimmedPath(line, -1, 2).length(), 100, 1e-9);
}

TEST(TicketPerforatedDivider, BitesAHalfCircleIntoTheMiddleOfEachSideEdge)
{
    // The half circles have radius 6 about (300, 8) and (0, 8), so they meet the side edges at y =
    // 8 - 6 = 2 and 8 + 6 = 14.
    const QPainterPath path = ticketPerforatedDividerPath({0, 0, 300, 16}, 6);
    // Right notch from (300, 2) through (294, 8) to (300, 14); left from (0, 14) through (6, 8) to (0, 2).
    for (const QPointF point : {QPointF(300, 2), QPointF(294, 8), QPointF(300, 14), QPointF(0, 14), QPointF(6, 8),
                                QPointF(0, 2), QPointF(300, 0), QPointF(0, 16)})
        EXPECT_TRUE(passesNear(path, point, 0.02)) << point.x() << ", " << point.y();
    EXPECT_FALSE(path.contains(QPointF(298, 8))) << "the right notch is a hole";
    EXPECT_FALSE(path.contains(QPointF(2, 8))) << "the left notch is a hole";
    EXPECT_TRUE(path.contains(QPointF(150, 8))) << "the band between them is filled";
    // About 7.3 from the notch's centre, so just outside the hole: the corners stay filled.
    EXPECT_TRUE(path.contains(QPointF(298, 1)));
    EXPECT_TRUE(path.contains(QPointF(2, 15)));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 300, 16));

    // No radius: a plain rectangle.
    const QPainterPath plain = ticketPerforatedDividerPath({0, 0, 300, 16}, 0);
    // Points that a notch would have cut out.
    EXPECT_TRUE(plain.contains(QPointF(299, 8)));
    EXPECT_TRUE(plain.contains(QPointF(1, 8)));
}
