// The soft shadow: the CPU blur it is made of, its item's room and change signals, and where it falls.
#include "platform/ui/Blur.h"
#include "platform/ui/ShadowCanvas.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using namespace vexlo::ui;

TEST(Blur, BlurSpreadsButKeepsTheMass)
{
    QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 18; y < 23; ++y)
        for (int x = 18; x < 23; ++x)
            image.setPixelColor(x, y, Qt::white);
    auto mass = [](const QImage& img) {
        double sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                sum += qAlpha(img.pixel(x, y));
        return sum;
    };
    const double before = mass(image);
    blurImage(image, 3);
    EXPECT_NEAR(mass(image), before, before * 0.05);
    EXPECT_LT(qAlpha(image.pixel(20, 20)), 255);
    EXPECT_GT(qAlpha(image.pixel(26, 20)), 0);
    // Symmetric around the square's centre.
    EXPECT_EQ(qAlpha(image.pixel(14, 20)), qAlpha(image.pixel(26, 20)));
    EXPECT_EQ(qAlpha(image.pixel(20, 14)), qAlpha(image.pixel(20, 26)));
}

TEST(ShadowCanvas, RoomForTheBlurAndSignalsOnlyOnChange)
{
    ShadowCanvas canvas;
    QSignalSpy changed(&canvas, &ShadowCanvas::changed);
    struct Case
    {
        qreal blur;
        qreal spill;
    };
    for (const Case c : {Case{10, 16}, Case{12, 19}, Case{0, 1}, Case{-4, 1}, Case{1.5, 4}}) {
        canvas.setBlur(c.blur);
        EXPECT_EQ(canvas.spill(), c.spill) << c.blur;
    }
    EXPECT_EQ(changed.count(), 4) << "the first blur, 10, is the default";
    changed.clear();
    canvas.setRadius(0);
    canvas.setColor(QColor(0, 0, 0, 26));
    EXPECT_EQ(changed.count(), 0);
    canvas.setRadius(16);
    canvas.setColor(Qt::black);
    EXPECT_EQ(changed.count(), 2);
}

TEST(SoftShadow, FallsUnderTheShapeMovedByItsOffsetAndFadesWithinItsSpill)
{
    QmlHarness harness({300, 240});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    Item {
        x: 100; y: 80; width: 80; height: 60
        SoftShadow { anchors.fill: parent; cornerRadius: 16; radius: 10; offsetX: 6; offsetY: 12; color: "black" }
    }
}
)"));
    const QImage image = harness.grab();
    const qreal dpr = image.devicePixelRatio();
    auto lightness = [&](qreal x, qreal y) { return image.pixelColor(int(x * dpr), int(y * dpr)).lightness(); };
    // The shadow's shape: 106 ... 186 across, 92 ... 152 down.
    EXPECT_LT(lightness(146, 122), 10) << "the middle is fully covered";
    // Pixels the same distance either side of the middle (their centres half a pixel off the whole points).
    for (const qreal d : {30.5, 40.5, 46.5})
        EXPECT_NEAR(lightness(146 - d, 122), lightness(146 + d, 122), 4) << d;
    for (const qreal d : {18.5, 30.5, 36.5})
        EXPECT_NEAR(lightness(146, 122 - d), lightness(146, 122 + d), 4) << d;
    EXPECT_NEAR(lightness(186, 122), 128, 40) << "half covered on the edge";
    EXPECT_NEAR(lightness(146, 152), 128, 40) << "half covered on the edge";
    // Beyond three standard deviations nothing is left; the unshifted shape's far corner is clear as well.
    EXPECT_EQ(lightness(186 + 17, 122), 255);
    EXPECT_EQ(lightness(146, 152 + 17), 255);
    EXPECT_EQ(lightness(100 - 12, 80 - 5), 255);
    // Round corners: the corner point of the shape is lighter than the middle of its edges.
    EXPECT_GT(lightness(186, 152), lightness(186, 122) + 20);
    harness.grabPng();
}
