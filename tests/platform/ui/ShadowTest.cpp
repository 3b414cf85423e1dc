// The soft shadow: the CPU blur it is made of, its item's room and change signals, and where it falls.
#include "platform/ui/surfaces/Blur.h"
#include "platform/ui/surfaces/ShadowCanvas.h"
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

namespace {

/// Three box passes each way with the plain rounded division, transparent beyond the edges.
QImage referenceBlur(QImage image, int r)
{
    const int window = 2 * r + 1;
    const auto pass = [&](const QImage& src, bool horizontal) {
        QImage dst(src.size(), src.format());
        for (int y = 0; y < src.height(); ++y) {
            for (int x = 0; x < src.width(); ++x) {
                int sums[4] = {0, 0, 0, 0};
                for (int k = -r; k <= r; ++k) {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;
                    if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
                        continue;
                    const QRgb c = src.pixel(sx, sy);
                    sums[0] += qRed(c), sums[1] += qGreen(c), sums[2] += qBlue(c), sums[3] += qAlpha(c);
                }
                for (int& sum : sums)
                    sum = (sum + window / 2) / window;
                dst.setPixel(x, y, qRgba(sums[0], sums[1], sums[2], sums[3]));
            }
        }
        return dst;
    };
    for (int i = 0; i < 3; ++i)
        image = pass(pass(image, true), false);
    return image;
}

} // namespace

TEST(Blur, MatchesThePlainBoxPassesPixelForPixel)
{
    // An opaque and a translucent colour, edges that touch the image's border, an odd size.
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            if (x < 9 || (x > 20 && y > 10))
                image.setPixel(x, y, x < 9 ? qRgba(255, 255, 255, 255) : qRgba(40, 10, 90, 128));
        }
    }
    // sigma 1, 3, 6: box half-widths 1, 3 and 6.
    for (const auto& [sigma, r] : {std::pair{1.0, 1}, std::pair{3.0, 3}, std::pair{6.0, 6}}) {
        QImage blurred = image;
        blurImage(blurred, sigma);
        const QImage expected = referenceBlur(image, r);
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += blurred.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "sigma " << sigma;
    }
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

TEST(ShadowCanvas, EqualLooksShareOneBlurredLayerAndAnyChangeMakesItsOwn)
{
    const QSizeF size(361, 110);
    const QColor grey(0, 0, 0, 26);
    const QImage first = ShadowCanvas::layer(size, 0.5, 16, 20, grey, 10);
    ASSERT_EQ(first.size(), QSize(181, 55));
    EXPECT_EQ(ShadowCanvas::layer(size, 0.5, 16, 20, grey, 10).cacheKey(), first.cacheKey()) << "blurred once";
    // The middle is the shape's colour, the corner outside the blur's reach is clear.
    EXPECT_NEAR(first.pixelColor(90, 27).alpha(), 26, 2);
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);

    struct Case
    {
        const char* what;
        QSizeF size;
        qreal scale;
        qreal radius;
        QColor color;
        qreal blur;
    };
    for (const Case& c : {Case{"size", {361, 120}, 0.5, 20, grey, 10}, Case{"scale", size, 1, 20, grey, 10},
                          Case{"radius", size, 0.5, 8, grey, 10}, Case{"colour", size, 0.5, 20, Qt::black, 10},
                          Case{"blur", size, 0.5, 20, grey, 4}}) {
        const QImage other = ShadowCanvas::layer(c.size, c.scale, 16, c.radius, c.color, c.blur);
        EXPECT_NE(other.cacheKey(), first.cacheKey()) << c.what;
        EXPECT_NE(other, first) << c.what;
    }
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

TEST(SoftShadow, AShadowHiddenAtFirstDrawsOnceItShows)
{
    QmlHarness harness({300, 240});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    Item {
        objectName: "holder"
        visible: false
        x: 100; y: 80; width: 80; height: 60
        SoftShadow { anchors.fill: parent; cornerRadius: 16; radius: 10; color: "black" }
    }
}
)"));
    const auto middle = [&] {
        const QImage image = harness.grab();
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(int(140 * dpr), int(110 * dpr)).lightness();
    };
    EXPECT_EQ(middle(), 255);
    harness.item(QStringLiteral("holder"))->setVisible(true);
    EXPECT_LT(middle(), 10);
}

TEST(SoftShadow, AFilledShapeIsDrawnSharpOverItsShadowInOneImage)
{
    QmlHarness harness({300, 240});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "white"
    Item {
        x: 100; y: 80; width: 80; height: 40
        SoftShadow {
            objectName: "shadow"
            anchors.fill: parent; cornerRadius: 20; radius: 12; offsetY: 4; color: "black"
            fillColor: "#ff0000"; borderWidth: 2; borderColor: "#0000ff"
        }
    }
}
)"));
    const QImage image = harness.grab();
    const qreal dpr = image.devicePixelRatio();
    auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    // The shape where it is, not where its shadow falls: its middle the fill, its edge the line.
    EXPECT_EQ(at(140.5, 100.5), QColor(255, 0, 0));
    EXPECT_EQ(at(140.5, 80.5), QColor(0, 0, 255));
    EXPECT_EQ(at(140.5, 119.5), QColor(0, 0, 255));
    // Sharp: a point outside the edge shows the shadow alone, dark and red-free.
    const QColor below = at(140.5, 121.5);
    EXPECT_LT(below.lightness(), 200);
    EXPECT_EQ(below.red(), below.blue());
    // The shadow falls below, more than above.
    EXPECT_LT(at(140.5, 128.5).lightness(), at(140.5, 72.5).lightness());
    // Drawn as it is, one image pixel a window pixel.
    auto* canvas = harness.item(QStringLiteral("shadow"))->findChild<QQuickItem*>(QStringLiteral("shadowCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QImage layer = ShadowCanvas::filledLayer(canvas->size(), dpr, canvas->property("spill").toReal(), 20,
                                                   Qt::black, 12, {QRectF(19, 15, 80, 40), Qt::red, Qt::blue, 2});
    EXPECT_EQ(layer.size(), (canvas->size() * dpr).toSize());
    harness.grabPng();
}
