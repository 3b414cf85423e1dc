// Materials and glass blur what lies behind them, follow it while they move, and pick their look by system version.
#include "platform/ui/Platform.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using vexlo::ui::Platform;

namespace {

// The surfaces are placed so that their surroundings are known: material and glass lie over the
// stripes, moving starts over the red square, and noBackdrop lies over the blue one with plain
// blue to its right. The 50 stripes, 8 points apart, fill the height of 400. The tests below use
// these coordinates as numbers, so moving anything here means changing them too.
const QByteArray scene = R"(
import QtQuick
import Vexlo.UI
Item {
    id: page
    property int version: 26
    Item {
        id: scenery
        anchors.fill: parent
        // Left half: 4-point black and white stripes; right half: plain red and plain blue.
        Repeater {
            model: 50
            Rectangle { required property int index; x: 0; y: index * 8; width: 200; height: 4; color: "black" }
        }
        Rectangle { x: 200; width: 200; height: 200; color: "#ff0000" }
        Rectangle { x: 200; y: 200; width: 200; height: 200; color: "#0000ff" }
    }
    Rectangle { z: -1; anchors.fill: parent; color: "white" }
    Backdrop { id: sceneBackdrop; sourceItem: scenery }
    MaterialSurface {
        objectName: "material"
        x: 40; y: 40; width: 100; height: 100
        thickness: MaterialSurface.UltraThin
        backdrop: sceneBackdrop
    }
    MaterialSurface {
        objectName: "moving"
        x: 250; y: 50; width: 100; height: 100
        thickness: MaterialSurface.UltraThin
        backdrop: sceneBackdrop
    }
    MaterialSurface {
        objectName: "noBackdrop"
        x: 250; y: 360; width: 100; height: 35
    }
    GlassSurface {
        objectName: "glass"
        x: 40; y: 160; width: 100; height: 30
        cornerRadius: 15
        backdrop: sceneBackdrop
    }
}
)";

// The limits start the wrong way round, so the first pixel sets both of them. For an area without
// pixels max - min stays at -255.
struct Spread
{
    int min = 255;
    int max = 0;
};

/// The range of grey values in a rectangle of the window (in points).
Spread spread(const QImage& image, QRect area)
{
    Spread s;
    const qreal dpr = image.devicePixelRatio();
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. QRect(10,
    // 40, 20, 100) covers x 10 to 29 and y 40 to 139.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(image.pixel(int(x * dpr), int(y * dpr)));
            s.min = std::min(s.min, grey);
            s.max = std::max(s.max, grey);
        }
    }
    return s;
}

// Takes a position in points, like the QML above, and scales it to the image's device pixels.
QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
}

} // namespace

TEST(Materials, BlurWhatLiesBehind)
{
    QmlHarness harness({400, 400});
    ASSERT_TRUE(harness.loadSource(scene));
    // Lets the view run a little before the picture is taken.
    harness.settle(100);
    const QImage image = harness.grab();
    harness.grabPng();

    // The first area lies left of the material, which begins at x 40, and shows the bare stripes.
    // The second keeps 20 points away from each edge of the material, so that its border does not
    // count.
    const Spread behind = spread(image, QRect(10, 40, 20, 100));
    const Spread under = spread(image, QRect(60, 60, 60, 60));
    // This is the control: it proves that the stripes are really drawn. Without it, an empty scene
    // would also pass the check for a smooth surface.
    EXPECT_GT(behind.max - behind.min, 200);
    EXPECT_LT(under.max - under.min, 60) << "stripes show through the material unblurred";

    // Over a plain colour the material keeps its hue.
    const QColor overRed = pixel(image, 300, 100);
    // The point is the middle of the surface called moving, which spans x 250 to 350 and y 50 to
    // 150 over the red square. A surface that hid the backdrop behind a neutral grey would have
    // red and blue about equal.
    EXPECT_GT(overRed.red(), overRed.blue() + 60);
    EXPECT_TRUE(harness.isShown(QStringLiteral("material")));
}

TEST(Materials, FollowTheirBackdropWhileMoving)
{
    QmlHarness harness({400, 400});
    ASSERT_TRUE(harness.loadSource(scene));
    auto* moving = harness.item(QStringLiteral("moving"));
    ASSERT_NE(moving, nullptr);
    QColor c = pixel(harness.grab(), 300, 100);
    EXPECT_GT(c.red(), c.blue() + 60) << "over the red half";

    // The surface now spans y 250 to 350, wholly over the blue square that begins at 200. Its
    // middle therefore moves from (300, 100) to (300, 300), where the next picture is read.
    moving->setY(250);
    harness.settle();
    c = pixel(harness.grab(), 300, 300);
    EXPECT_GT(c.blue(), c.red() + 60) << "moved over the blue half";
}

TEST(Materials, WithoutABackdropDrawATranslucentTint)
{
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({400, 400}, scheme);
        ASSERT_TRUE(harness.loadSource(scene));
        // noBackdrop is the one surface in the scene without a backdrop, so it has nothing to blur
        // and must say so.
        EXPECT_FALSE(harness.item(QStringLiteral("noBackdrop"))->property("blurred").toBool());
        const QImage image = harness.grab();
        // The first point is plain blue to the right of the surface, which ends at x 350, and the
        // second is the surface's middle. Pure blue has a lightness of about 127 out of 255, so
        // the light tint must come out above about 187 and the dark one below about 87.
        const QColor behind = pixel(image, 380, 375);
        const QColor c = pixel(image, 300, 375);
        // Over blue: the light material lightens it, the dark one darkens it, and some blue shows through.
        if (scheme == Scheme::Light)
            EXPECT_GT(c.lightness(), behind.lightness() + 60);
        else
            EXPECT_LT(c.lightness(), behind.lightness() - 40);
        // An opaque grey tint would make blue equal to red. The lead of 10 shows that the blue
        // behind still comes through.
        EXPECT_GT(c.blue(), c.red() + 10);
    }
}

TEST(Glass, SystemVersionPicksGlassOrItsFallback)
{
    struct Case
    {
        int version;
        bool glass;
    };
    // 25 and 26 are the two sides of the boundary; 18 and 27 show that the choice holds further
    // away from it.
    for (const Case c : {Case{26, true}, Case{27, true}, Case{25, false}, Case{18, false}}) {
        // The version is static state and not part of a harness. It is set before the view is
        // loaded, so the surface is created under the version being tested.
        vexlo::SystemVersion::setMajorVersion(c.version);
        QmlHarness harness({400, 400});
        ASSERT_TRUE(harness.loadSource(scene));
        auto* glass = harness.item(QStringLiteral("glass"));
        ASSERT_NE(glass, nullptr);
        EXPECT_EQ(glass->property("glass").toBool(), c.glass) << c.version;
        QQuickItem* effect = nullptr;
        QQuickItem* fallback = nullptr;
        // Effect and fallback are both looked for among the direct children of the surface, by
        // object name.
        for (auto* child : glass->childItems()) {
            if (child->objectName() == QLatin1String("glassEffect"))
                effect = child;
            if (child->objectName() == QLatin1String("glassFallback"))
                fallback = child;
        }
        // Both items must exist under each version. What changes with the version is which one is
        // shown, and the next two checks require exactly one of them.
        ASSERT_TRUE(effect && fallback);
        EXPECT_EQ(QmlHarness::isShown(effect), c.glass) << c.version;
        EXPECT_EQ(QmlHarness::isShown(fallback), !c.glass) << c.version;
        // Either way the surface covers the stripes with something smooth.
        const Spread under = spread(harness.grab(), QRect(60, 168, 60, 14));
        // The area covers x 60 to 119 and y 168 to 181, inside the glass and clear of its ends,
        // which are rounded with a radius of 15. Bare stripes there would give a spread near 255.
        EXPECT_LT(under.max - under.min, 80) << c.version;
    }
    // The version outlasts the harnesses, so the default is put back for the tests that run later
    // in this process.
    vexlo::SystemVersion::setMajorVersion(Platform::defaultSystemVersion);
}

TEST(Glass, AButtonRingsTheFocusTheKeyboardGivesAndNotAClicksFocus)
{
    QmlHarness harness({400, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI

Item {
    GlassButton { objectName: "first"; x: 10; y: 10; symbol: "xmark" }
    GlassButton { objectName: "second"; x: 80; y: 10; symbol: "plus" }
}
)"));
    // Only the active window gives an item the active focus.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The click comes first, so the button has the focus before any key was pressed. It must hold
    // the focus and still show no ring.
    ASSERT_TRUE(harness.tap(QStringLiteral("second")));
    EXPECT_TRUE(harness.item(QStringLiteral("second"))->hasActiveFocus());
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("second")));
    // second is the last button in the tab order, so Tab wraps round to first. That focus comes
    // from the keyboard and brings the ring with it.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    EXPECT_TRUE(harness.item(QStringLiteral("first"))->hasActiveFocus());
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("first")));
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("second")));
}

TEST(Glass, AButtonsSymbolAndTitleSitInItsMiddleWhateverItsSizeAndPadding)
{
    // The four buttons cover a fixed size without padding, a fixed size with the default padding,
    // a button that sizes itself, and a wide one with both symbol and title.
    const QByteArray source = R"(
import QtQuick
import Vexlo.UI

Item {
    width: 400
    height: 200
    GlassButton { objectName: "bare"; x: 10; y: 10; width: 44; height: 44; leftPadding: 0; rightPadding: 0; symbol: "xmark" }
    GlassButton { objectName: "padded"; x: 70; y: 10; width: 44; height: 44; symbol: "arrow.counterclockwise" }
    GlassButton { objectName: "natural"; x: 130; y: 10; symbol: "xmark" }
    GlassButton { objectName: "wide"; x: 10; y: 80; width: 300; symbol: "arrow.down"; text: "Jump to latest" }
}
)";
    // One version on each side of the boundary, so the label is checked on the glass and on its
    // fallback.
    for (const int version : {26, 25}) {
        SCOPED_TRACE(version);
        vexlo::SystemVersion::setMajorVersion(version);
        QmlHarness harness({400, 200});
        ASSERT_TRUE(harness.loadSource(source));
        for (const char* name : {"bare", "padded", "natural", "wide"}) {
            SCOPED_TRACE(name);
            QQuickItem* button = harness.item(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            // findChild searches all descendants, so the label may sit at any depth inside the
            // button.
            auto* label = button->findChild<QQuickItem*>(QStringLiteral("glassButtonLabel"));
            ASSERT_NE(label, nullptr);
            // Both rectangles are turned into scene coordinates, so their middles can be compared
            // however the label is nested. For padded the middle should be near (70 + 22, 10 + 22)
            // = (92, 32).
            const QRectF outer = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            const QRectF inner = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            // An empty label could lie exactly in the middle and pass the checks below while
            // showing nothing.
            EXPECT_GT(inner.width(), 0);
            EXPECT_NEAR(inner.center().x(), outer.center().x(), 0.5);
            EXPECT_NEAR(inner.center().y(), outer.center().y(), 0.5);
        }
    }
    vexlo::SystemVersion::setMajorVersion(Platform::defaultSystemVersion);
}
