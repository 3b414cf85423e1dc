// Shapes draw where they should; springs settle, overshoot only when underdamped; Presence adds and removes content.
#include "platform/ui/style/Motion.h"
#include "tests/support/QmlHarness.h"

#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::Motion;

namespace {

QColor pixel(const QImage& image, qreal x, qreal y)
{
    return image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
}

} // namespace

TEST(Shapes, ContinuousCornersCapsulesAndDashes)
{
    QmlHarness harness({300, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    ContinuousRectangle { x: 10; y: 10; width: 100; height: 80; radius: 20; fillColor: "#ff0000" }
    Capsule { x: 130; y: 10; width: 120; height: 40; fillColor: "#00ff00" }
    ContinuousRectangle {
        x: 10; y: 110; width: 200; height: 60; radius: 10
        strokeColor: "#0000ff"; strokeWidth: 2; dashPattern: [8, 8]
    }
}
)"));
    const QImage image = harness.grab();
    harness.grabPng();
    EXPECT_EQ(pixel(image, 60, 50), QColor(0xff, 0, 0));
    EXPECT_EQ(pixel(image, 11, 11), QColor(255, 255, 255)) << "the corner is cut";
    EXPECT_EQ(pixel(image, 60, 11), QColor(0xff, 0, 0)) << "the top edge is straight in the middle";
    // A continuous corner is tighter than a circular one near the apex but starts earlier along the side:
    // 20 * 1.28 = 25.6 points from the corner the side is still straight, 24 points from it already curved.
    EXPECT_EQ(pixel(image, 10 + 27, 10.5), QColor(0xff, 0, 0));
    EXPECT_EQ(pixel(image, 10 + 3, 10 + 3), QColor(255, 255, 255));

    EXPECT_EQ(pixel(image, 190, 30), QColor(0, 0xff, 0));
    EXPECT_EQ(pixel(image, 131, 11), QColor(255, 255, 255)) << "capsule ends are round";
    EXPECT_EQ(pixel(image, 131, 30), QColor(0, 0xff, 0)) << "round ends reach the sides at mid-height";

    // The dashed top edge alternates between stroke and gap.
    int dashes = 0;
    int gaps = 0;
    for (int x = 30; x < 190; ++x) {
        const QColor c = pixel(image, x, 111);
        dashes += c.blue() > 200 && c.red() < 80;
        gaps += c == QColor(255, 255, 255);
    }
    EXPECT_GT(dashes, 50);
    EXPECT_GT(gaps, 50);
}

TEST(Motion, SpringsSettleAndOvershootOnlyWhenUnderdamped)
{
    struct Case
    {
        double response;
        double damping;
        bool overshoots;
    };
    for (const Case c : {Case{0.5, 1.0, false}, Case{0.5, 0.85, true}, Case{0.3, 0.7, true}, Case{0.55, 1.2, false}}) {
        const int duration = Motion::springDuration(c.response, c.damping);
        EXPECT_GT(duration, c.response * 1000 * 0.8) << c.response << "/" << c.damping;
        EXPECT_LT(duration, 4000) << c.response << "/" << c.damping;
        EXPECT_NEAR(Motion::springValue(c.response, c.damping, duration / 1000.0), 1.0, 0.0011);
        double peak = 0;
        for (int ms = 0; ms <= duration; ms += 5)
            peak = std::max(peak, Motion::springValue(c.response, c.damping, ms / 1000.0));
        EXPECT_EQ(peak > 1.001, c.overshoots) << c.response << "/" << c.damping << " peak " << peak;

        const QEasingCurve curve = Motion::springEasing(c.response, c.damping);
        EXPECT_NEAR(curve.valueForProgress(0), 0.0, 1e-6);
        EXPECT_NEAR(curve.valueForProgress(1), 1.0, 1e-6);
        EXPECT_NEAR(curve.valueForProgress(0.3), Motion::springValue(c.response, c.damping, 0.3 * duration / 1000.0),
                    0.02);
    }
    // A faster response settles sooner; bounce converts to damping.
    EXPECT_LT(Motion::springDuration(0.3, 1), Motion::springDuration(0.6, 1));
    EXPECT_DOUBLE_EQ(Motion::dampingForBounce(0), 1.0);
    EXPECT_DOUBLE_EQ(Motion::dampingForBounce(0.3), 0.7);
    // Nonsense input still gives a finite animation.
    EXPECT_GT(Motion::springDuration(0, 0), 0);
    EXPECT_LT(Motion::springDuration(std::nan(""), 1), 60000);
    const QVariantList list = Motion::springCurve(0.5, 0.85);
    ASSERT_GE(list.size(), 6);
    EXPECT_EQ(list.size() % 6, 0);
    EXPECT_LE(list.size(), 60) << "Qt 6.4's spline easing corrupts memory beyond ten segments";
    EXPECT_DOUBLE_EQ(list.at(list.size() - 2).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(list.last().toDouble(), 1.0);
}

TEST(Presence, AddsAndRemovesItsContentWithEachTransition)
{
    QmlHarness harness({200, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item {
    Repeater {
        model: [Presence.Opacity, Presence.Move, Presence.Scale, Presence.Push]
        Presence {
            required property int modelData
            objectName: "presence" + modelData
            width: 100; height: 100
            kind: modelData
            shown: false
            Rectangle { objectName: "content" + parent.parent.modelData; anchors.fill: parent; color: "red" }
        }
    }
}
)"));
    for (int kind = 0; kind < 4; ++kind) {
        auto* presence = harness.item(QStringLiteral("presence%1").arg(kind));
        ASSERT_NE(presence, nullptr) << kind;
        EXPECT_FALSE(presence->property("present").toBool()) << kind;
        EXPECT_FALSE(harness.isShown(QStringLiteral("content%1").arg(kind))) << kind;

        presence->setProperty("shown", true);
        EXPECT_TRUE(presence->property("present").toBool()) << kind;
        EXPECT_TRUE(harness.settleUntil(
            [&] {
                return harness.sceneRect(QStringLiteral("content%1").arg(kind)).topLeft() == QPointF(0, 0) &&
                       harness.item(QStringLiteral("presenceContent"))->opacity() >= 0;
            },
            3000));
        // A spring has no fixed duration: run it until it comes to rest.
        EXPECT_TRUE(harness.settleUntil(
            [&] {
                return harness.isShown(QStringLiteral("content%1").arg(kind)) &&
                       harness.sceneRect(QStringLiteral("content%1").arg(kind)) == QRectF(0, 0, 100, 100);
            },
            Motion(nullptr).defaultSpringDuration() + 3000))
            << kind;

        presence->setProperty("shown", false);
        EXPECT_TRUE(presence->property("present").toBool()) << kind << " leaves with an animation";
        EXPECT_TRUE(harness.settleUntil([&] { return !presence->property("present").toBool(); }, 3000)) << kind;
        EXPECT_FALSE(harness.isShown(QStringLiteral("content%1").arg(kind))) << kind;
    }
}
