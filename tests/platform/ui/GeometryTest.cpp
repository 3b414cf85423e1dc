// The continuous rounded rectangle: where its sides end, how its corners curve, that it is symmetric, how the
// radius is clamped, and that the QML shape draws exactly the outline the painted items draw.
#include "platform/ui/style/Geometry.h"
#include "tests/support/QmlHarness.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using namespace vexlo::ui;

namespace {

constexpr qreal k = continuousCornerReach;

// The shortest distance from `point` to the outline of `path`, flattened finely.
qreal distanceToOutline(const QPainterPath& path, QPointF point)
{
    qreal best = std::numeric_limits<qreal>::infinity();
    for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(64, 64))) {
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1] / 64, polygon[i] / 64);
            const QPointF d = segment.p2() - segment.p1();
            const qreal len2 = QPointF::dotProduct(d, d);
            const qreal t = len2 > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) / len2, 0.0, 1.0) : 0;
            best = std::min(best, QLineF(segment.pointAt(t), point).length());
        }
    }
    return best;
}

QList<QPointF> lineEnds(const QPainterPath& path)
{
    QList<QPointF> ends;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isLineTo())
            ends.append(path.elementAt(i));
    }
    return ends;
}

} // namespace

TEST(ContinuousCorners, SidesRunStraightUntilTheSmoothCornersBegin)
{
    const QRectF rect(10, 20, 200, 100);
    const qreal r = 20;
    const QPainterPath path = continuousRoundedRectPath(rect, r);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(210, 70)) << "starts at the middle of the right edge";
    // Clockwise: each straight side ends `k` radii before the corner it runs into, then closes where it began.
    const QList<QPointF> expected{
        {210, 120 - k * r}, {10 + k * r, 120}, {10, 20 + k * r}, {210 - k * r, 20}, {210, 70}};
    const QList<QPointF> ends = lineEnds(path);
    ASSERT_EQ(ends.size(), expected.size());
    for (qsizetype i = 0; i < ends.size(); ++i) {
        EXPECT_NEAR(ends[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(ends[i].y(), expected[i].y(), 1e-9) << i;
    }
    // The corner eases in: past the run-in the top edge already leaves the straight line, which a circular
    // corner of this radius would still follow; the apex lies 0.2897 radii in from both sides.
    EXPECT_LT(distanceToOutline(path, {10 + 1.6 * r, 20}), 1e-3);
    EXPECT_GT(distanceToOutline(path, {10 + 1.0 * r, 20}), 0.05);
    EXPECT_LT(distanceToOutline(path, {10 + 0.28969 * r, 20 + 0.28969 * r}), 2e-3);
    EXPECT_TRUE(rect.contains(path.boundingRect()));
    EXPECT_TRUE(path.contains(rect.center()));
    EXPECT_FALSE(path.contains(QPointF(11, 21)));
}

TEST(ContinuousCorners, OutlineIsSymmetricAboutBothAxes)
{
    struct Case
    {
        QRectF rect;
        qreal radius;
    };
    const Case cases[] = {
        {{10, 20, 200, 100}, 20}, // smooth corners
        {{0, 0, 80, 50}, 22},     // circular corners: the smooth run-in does not fit
        {{5, 5, 120, 40}, 60},    // a capsule
        {{0, 0, 64, 64}, 32},     // a circle
        {{0, 0, 30, 90}, 0},      // square corners
    };
    for (const Case& c : cases) {
        const QPainterPath path = continuousRoundedRectPath(c.rect, c.radius);
        const QPointF centre = c.rect.center();
        for (int i = 0; i <= 200; ++i) {
            const QPointF p = path.pointAtPercent(i / 200.0);
            const QPointF mirroredX(2 * centre.x() - p.x(), p.y());
            const QPointF mirroredY(p.x(), 2 * centre.y() - p.y());
            EXPECT_LT(distanceToOutline(path, mirroredX), 0.01)
                << c.rect.width() << "x" << c.rect.height() << " r " << c.radius << " at " << p.x() << "," << p.y();
            EXPECT_LT(distanceToOutline(path, mirroredY), 0.01)
                << c.rect.width() << "x" << c.rect.height() << " r " << c.radius << " at " << p.x() << "," << p.y();
        }
    }
    // In a square the four corners are the same curve turned by quarter turns.
    const QPainterPath square = continuousRoundedRectPath({0, 0, 100, 100}, 25);
    for (int i = 0; i <= 200; ++i) {
        const QPointF p = square.pointAtPercent(i / 200.0);
        EXPECT_LT(distanceToOutline(square, QPointF(100 - p.y(), p.x())), 0.01) << p.x() << "," << p.y();
    }
}

TEST(ContinuousCorners, RadiusIsClampedToHalfTheShortSide)
{
    struct Case
    {
        qreal radius;
        qreal effective; // the radius the outline is drawn with
    };
    // 200 by 56: half the short side is 28, and smooth corners fit up to 28 / 1.52866 = 18.3.
    const Case cases[] = {
        {18, 18}, {28, 28}, {100, 28}, {1e9, 28}, {-5, 0}, {std::numeric_limits<qreal>::quiet_NaN(), 0},
    };
    const QRectF rect(0, 0, 200, 56);
    for (const Case& c : cases) {
        const QPainterPath path = continuousRoundedRectPath(rect, c.radius);
        const QPainterPath reference = continuousRoundedRectPath(rect, c.effective);
        EXPECT_EQ(lineEnds(path), lineEnds(reference)) << c.radius;
        EXPECT_EQ(path.boundingRect(), rect) << c.radius;
    }
    // At half the short side the ends are half circles: every sampled point of the left end is 28 from (28, 28).
    const QPainterPath capsule = continuousRoundedRectPath(rect, 100);
    for (int degrees = 90; degrees <= 270; degrees += 15) {
        const qreal a = qDegreesToRadians(qreal(degrees));
        const QPointF onCircle(28 + 28 * std::cos(a), 28 - 28 * std::sin(a));
        EXPECT_LT(distanceToOutline(capsule, onCircle), 0.01) << degrees;
    }
    // Between the two, circular corners of the radius asked for.
    const QPainterPath circular = continuousRoundedRectPath(rect, 22);
    EXPECT_LT(distanceToOutline(circular, {22 - 22 / std::sqrt(2.0), 22 - 22 / std::sqrt(2.0)}), 0.01);
    EXPECT_LT(distanceToOutline(circular, {22, 0}), 1e-6);
    // Square corners reach the corner point.
    EXPECT_LT(distanceToOutline(continuousRoundedRectPath(rect, 0), {0, 0}), 1e-9);
}

TEST(ContinuousCorners, ShapesWithoutAreaHaveNoOutline)
{
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    for (const QRectF& rect : {QRectF(0, 0, 0, 50), QRectF(0, 0, 50, -1), QRectF(0, 0, nan, 20)})
        EXPECT_TRUE(continuousRoundedRectPath(rect, 10).isEmpty()) << rect.width() << "x" << rect.height();
    // QML's PathSvg still gets a path it can parse.
    EXPECT_EQ(Geometry().continuousRectPath(0, 0, 0, 10, 4), "M 0 0");
}

TEST(ContinuousCorners, SvgDataHasEveryElementOfThePath)
{
    QPainterPath path;
    path.moveTo(1.5, 2);
    path.lineTo(10, 2);
    path.cubicTo(12, 2, 14.25, 4, 14.25, 6.125);
    path.closeSubpath();
    EXPECT_EQ(svgPathData(path), "M 1.5 2 L 10 2 C 12 2 14.25 4 14.25 6.125 L 1.5 2 Z");
    EXPECT_EQ(svgPathData(continuousRoundedRectPath({0, 0, 100, 50}, 0)),
              "M 100 25 L 100 50 L 0 50 L 0 0 L 100 0 L 100 25 Z");
    EXPECT_EQ(Geometry().continuousRectPath(0, 0, 100, 50, 20),
              svgPathData(continuousRoundedRectPath({0, 0, 100, 50}, 20)));
    EXPECT_TRUE(svgPathData(QPainterPath()).isEmpty());
}

TEST(ContinuousCorners, QmlShapeCoversWhatThePaintedPathCovers)
{
    // Radii that give smooth, circular and capsule corners.
    struct Shape
    {
        QRectF rect;
        qreal radius;
    };
    const Shape shapes[] = {{{20, 20, 200, 200}, 60}, {{240, 20, 140, 80}, 30}, {{240, 120, 140, 60}, 40}};
    QByteArray source = "import QtQuick\nimport Vexlo.UI\nRectangle {\n    color: \"white\"\n";
    for (const Shape& s : shapes) {
        source += QStringLiteral("    ContinuousRectangle { x: %1; y: %2; width: %3; height: %4; radius: %5; "
                                 "fillColor: \"black\" }\n")
                      .arg(s.rect.x())
                      .arg(s.rect.y())
                      .arg(s.rect.width())
                      .arg(s.rect.height())
                      .arg(s.radius)
                      .toUtf8();
    }
    source += "}\n";
    QmlHarness harness({400, 240});
    ASSERT_TRUE(harness.loadSource(source));
    const QImage drawn = harness.grab().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = drawn.devicePixelRatio();

    QImage painted(drawn.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        for (const Shape& s : shapes)
            p.fillPath(continuousRoundedRectPath(s.rect, s.radius), Qt::black);
    }
    // Antialiasing may differ by part of a pixel; a different curve leaves pixels that one draws and the other
    // leaves white.
    int disagreeing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int a = qGray(drawn.pixel(x, y));
            const int b = qGray(painted.pixel(x, y));
            disagreeing += (a < 64 && b > 191) || (a > 191 && b < 64);
        }
    }
    EXPECT_EQ(disagreeing, 0);
}

TEST(ContinuousCorners, LookInLightAndDark)
{
    QmlHarness harness({360, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.appBackground
    Row {
        x: 20; y: 20; spacing: 20
        ContinuousRectangle { width: 100; height: 100; radius: 30; fillColor: Colors.cardBackground }
        ContinuousRectangle { width: 100; height: 100; radius: 30; strokeColor: Colors.label; strokeWidth: 2 }
        Capsule { width: 80; height: 36; fillColor: Colors.accentOrange }
    }
    ContinuousRectangle {
        x: 20; y: 140; width: 320; height: 44; radius: 12
        strokeColor: Colors.secondary; strokeWidth: 1; dashPattern: [4, 3]
    }
}
)"));
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        harness.setScheme(scheme);
        EXPECT_FALSE(harness.grabPng().isEmpty());
    }
}
