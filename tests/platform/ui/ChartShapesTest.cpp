// Sector rings, trimmed strokes and gauges as drawn: where the colour lands and where it does not.
#include "platform/ui/charts/ChartShapes.h"
#include "tests/support/QmlHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using vexlo::ui::SectorRing;
using vexlo::ui::TrimmedStroke;

namespace {

// Takes a point in scene units and scales it by the image's device pixel ratio, since a grab on a
// dense screen holds more pixels than units: at ratio 2 the point (90, 45.5) reads pixel (180,
// 91). The casts truncate, so the pixel read is the one that contains the point.
QColor pixelAt(const QImage& image, QPointF p)
{
    return image.pixelColor(int(p.x() * image.devicePixelRatio()), int(p.y() * image.devicePixelRatio()));
}

// The scene point at `radius` from the item's centre, `degrees` clockwise from the top of the screen (whatever
// the item's own rotation).
QPointF polar(const QQuickItem* item, double radius, double degrees)
{
    // Angles start at the top and y grows downwards, hence sine for x and minus cosine for y:
    // radius 45 at 90 degrees is the offset (45, 0), straight to the right.
    const double a = degrees * std::numbers::pi / 180;
    // Only the centre goes through mapToScene. The offset is added afterwards in scene axes, so a
    // rotated item does not turn it.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) +
           QPointF(radius * std::sin(a), -radius * std::cos(a));
}

// Sums the differences of the three channels and leaves alpha out. The default of 12 is for the
// whole sum, so 5 + 4 + 4 already fails.
bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(ChartShapes, SectorRingDrawsProportionalSectorsWithGaps)
{
    QmlHarness harness({300, 160});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    SectorRing {
        objectName: "ring"
        x: 20; y: 20; width: 120; height: 120
        innerRadiusRatio: 0.5; angularGap: 4; cornerRadius: 4
        sectors: [{value: 2, color: "#ff0000"}, {value: 1, color: "#00ff00"}, {value: 0, color: "#000000"},
                  {value: 1, color: "#0000ff"}]
    }
    SectorRing {
        objectName: "single"
        x: 160; y: 20; width: 120; height: 120
        innerRadiusRatio: 0.5; angularGap: 1
        sectors: [{value: 5, color: "#ff0000"}]
    }
}
)"));
    auto* ring = qobject_cast<SectorRing*>(harness.item(QStringLiteral("ring")));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->sectorShapes().size(), 3u) << "the zero sector is left out";
    const QImage image = harness.grab();
    // Half the ring red (0 to 180 degrees), a quarter green, a quarter blue.
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 45, 90)), Qt::red));
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 45, 225)), Qt::green));
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 45, 315)), Qt::blue));
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 20, 90)), Qt::white)) << "the hole";
    // The gap is narrow, so the pixel may carry some of its neighbours' colour. A tolerance of 60
    // allows for that and still rejects a closed gap, because pure red or green is 510 away from
    // white.
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 45, 180)), Qt::white, 60)) << "the gap between red and green";
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 45, 0)), Qt::white, 60)) << "the gap at the top";
    // One sector is a whole ring, with no gap against itself.
    auto* single = harness.item(QStringLiteral("single"));
    // The single sector both starts and ends at 0 degrees, so a seam would show here.
    EXPECT_TRUE(near(pixelAt(image, polar(single, 45, 0)), Qt::red));
    EXPECT_TRUE(near(pixelAt(image, polar(single, 20, 0)), Qt::white));
}

// The ends of a stroke are fractions of its outline's length. The ring is 100 wide with an inset
// of 4, so its line is centred on radius 46, where the probes below look.
TEST(ChartShapes, TrimmedStrokesDrawOnlyTheirPiece)
{
    QmlHarness harness({300, 160});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    TrimmedStroke {
        objectName: "ring"
        x: 20; y: 20; width: 100; height: 100
        rotation: -90; inset: 4; lineWidth: 8; color: "#ff0000"
        from: 0; to: 0.25
    }
    TrimmedStroke {
        objectName: "card"
        x: 150; y: 20; width: 120; height: 120
        outline: TrimmedStroke.RoundedRectangle; cornerRadius: 28; inset: 2; lineWidth: 4; color: "#0000ff"
        from: 0.75; to: 1
    }
}
)"));
    auto* ring = qobject_cast<TrimmedStroke*>(harness.item(QStringLiteral("ring")));
    ASSERT_NE(ring, nullptr);
    // Compares lengths, not angles, which also holds the trimming to the outline's real length;
    // half a unit is left for the approximation of curves.
    EXPECT_NEAR(ring->trimmed().length(), ring->outlinePath().length() / 4, 0.5);
    const QImage image = harness.grab();
    // Rotated to start at the top: the first quarter runs from 12 to 3 o'clock.
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 46, 45)), Qt::red));
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 46, 135)), Qt::white));
    EXPECT_TRUE(near(pixelAt(image, polar(ring, 46, 300)), Qt::white));
    // The card outline's last quarter: from the top's middle round the top-right corner down the right edge.
    auto* card = harness.item(QStringLiteral("card"));
    // With an inset of 2 the outline's edges lie at 2 and 118. A quarter of this square outline
    // reaches from one side's middle to the next, here from (60, 2) to (118, 60), so the first two
    // probes are on the piece and the last two are on the same edges just beyond its ends.
    EXPECT_TRUE(near(pixelAt(image, card->mapToScene(QPointF(90, 2))), Qt::blue));
    EXPECT_TRUE(near(pixelAt(image, card->mapToScene(QPointF(118, 50))), Qt::blue));
    EXPECT_TRUE(near(pixelAt(image, card->mapToScene(QPointF(30, 2))), Qt::white));
    EXPECT_TRUE(near(pixelAt(image, card->mapToScene(QPointF(118, 90))), Qt::white));

    // With both ends at 0 the piece has to be empty, not the whole closed outline.
    ring->setTo(0);
    EXPECT_TRUE(ring->trimmed().isEmpty());
}

// The root's alias lets the test change the linear gauge's value after loading, so the later
// checks also show that fraction and fill follow a change.
TEST(ChartShapes, GaugesFillTheirShareOfTheRange)
{
    QmlHarness harness({300, 100});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item {
    property alias linearValue: linear.value
    LinearGauge { id: linear; objectName: "linear"; x: 10; y: 10; width: 200; value: 0.5; tint: "#ff0000" }
    CircularGauge { objectName: "circular"; x: 220; y: 10; value: 30; maximumValue: 40; tint: "#ff0000" }
}
)"));
    EXPECT_EQ(harness.item(QStringLiteral("linear"))->property("fraction").toReal(), 0.5);
    // Half of the gauge's width of 200. The circular gauge's stroke has the same object name, so
    // this relies on the lookup by name giving the linear gauge's fill.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("gaugeFill")).width(), 100);
    harness.root()->setProperty("linearValue", 1.4);
    EXPECT_EQ(harness.item(QStringLiteral("linear"))->property("fraction").toReal(), 1) << "clamped";
    harness.root()->setProperty("linearValue", -1);
    // Below the range the fill is hidden altogether, not kept as a sliver or given a negative
    // width.
    EXPECT_FALSE(harness.isShown(QStringLiteral("gaugeFill")));
    auto* circular = harness.item(QStringLiteral("circular"));
    // The share is taken of the gauge's own maximum: 30 of 40.
    EXPECT_EQ(circular->property("fraction").toReal(), 0.75);
    QQuickItem* fill = nullptr;
    // The name alone does not tell the two fills apart, so the type does: the circular gauge's is
    // a TrimmedStroke. If none is found, fill stays null and the assertion below ends the test
    // before it is used.
    for (QObject* o : harness.findAll(QStringLiteral("gaugeFill")))
        if (qobject_cast<TrimmedStroke*>(o))
            fill = qobject_cast<QQuickItem*>(o);
    ASSERT_NE(fill, nullptr);
    // The circular gauge shows its share by moving the stroke's end, so the end has to equal the
    // fraction.
    EXPECT_EQ(fill->property("to").toReal(), 0.75);
}

// Renders the shapes together in both appearances and checks only that an image comes out; a wrong
// colour or position does not fail here.
TEST(ChartShapes, Gallery)
{
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 300}, scheme);
        // The two strokes show a progress of 0.6 that starts at the top's middle, which is 0.75
        // along the path. The first runs from 0.75 to min(1.35, 1) = 1 and covers 0.25; the second
        // runs from 0 to 0.35 and covers the rest.
        ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    Row {
        x: 20; y: 20; spacing: 24
        SectorRing {
            width: 120; height: 120
            innerRadiusRatio: 0.5; angularGap: 1; cornerRadius: 4
            sectors: [{value: 42, color: Colors.systemOrange}, {value: 23, color: Colors.systemBlue},
                      {value: 12, color: Colors.systemGreen}, {value: 8, color: Colors.systemPurple},
                      {value: 5, color: Colors.systemPink}]
        }
        Column {
            spacing: 16
            CircularGauge { value: 0.62; tint: Colors.systemGreen }
            LinearGauge { width: 180; value: 0.62; tint: Colors.systemOrange; transform: Scale { yScale: 0.9 } }
        }
    }
    Item {
        x: 20; y: 160; width: 353; height: 120
        Rectangle { anchors.fill: parent; radius: 28; color: Colors.secondarySystemBackground }
        // The progress outline as two pieces: from the top's middle past the path's end.
        TrimmedStroke {
            anchors.fill: parent; outline: TrimmedStroke.RoundedRectangle; cornerRadius: 28; inset: 2
            lineWidth: 4; color: Colors.systemOrange; from: 0.75; to: Math.min(0.6 + 0.75, 1)
        }
        TrimmedStroke {
            anchors.fill: parent; outline: TrimmedStroke.RoundedRectangle; cornerRadius: 28; inset: 2
            lineWidth: 4; color: Colors.systemOrange; from: 0; to: Math.min(Math.max(0.6 - 0.25, 0), 0.75)
        }
    }
}
)"));
        EXPECT_FALSE(harness.grabPng(QStringLiteral("chart-shapes")).isEmpty());
    }
}
