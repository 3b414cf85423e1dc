// Where the scene graph runs no shaders (the software renderer), surfaces fall back to tints instead of vanishing.
#include "platform/ui/ViewRenderer.h"
#include "tests/platform/ui/RenderSequence.h"
#include "tests/support/QmlHarness.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;

namespace {

// Before the first window exists.
const bool softwareRenderer = [] {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}();

} // namespace

TEST(SoftwareRenderer, SurfacesDrawTintsAndShadowsStillShow)
{
    ASSERT_TRUE(softwareRenderer);
    QmlHarness harness({300, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: "#0000ff"
    Item { id: scenery; anchors.fill: parent }
    Backdrop { id: sceneBackdrop; objectName: "backdrop"; sourceItem: scenery }
    MaterialSurface { objectName: "material"; x: 10; y: 10; width: 80; height: 80; backdrop: sceneBackdrop }
    GlassSurface { objectName: "glass"; x: 110; y: 10; width: 80; height: 80; cornerRadius: 20; backdrop: sceneBackdrop }
    Item {
        x: 210; y: 10; width: 60; height: 60
        SoftShadow { anchors.fill: parent; radius: 12; color: "black"; offsetY: 10 }
    }
}
)"));
    EXPECT_EQ(harness.window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    EXPECT_FALSE(harness.find(QStringLiteral("backdrop"))->property("ready").toBool());
    EXPECT_FALSE(harness.find(QStringLiteral("material"))->property("blurred").toBool());

    const QImage image = harness.grab();
    harness.grabPng();
    const qreal dpr = image.devicePixelRatio();
    auto at = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    const QColor blue = at(295, 195);
    for (const QPoint p : {QPoint(50, 50), QPoint(150, 50)}) {
        const QColor c = at(p.x(), p.y());
        EXPECT_GT(c.lightness(), blue.lightness() + 60) << p.x() << " shows nothing over the blue";
        EXPECT_GT(c.blue(), c.red()) << p.x() << " hides the blue completely";
    }
    EXPECT_LT(at(240, 75).lightness(), blue.lightness() - 20) << "no shadow below the shape";
    EXPECT_LT(at(150, 93).lightness(), blue.lightness() - 3) << "no shadow below the glass";
    EXPECT_EQ(at(150, 130), blue) << "the glass's shadow reaches too far";
}

TEST(SoftwareRenderer, ViewRendererDrawsWithoutShaders)
{
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nItem {}"));
    vexlo::ui::ViewRenderer renderer(harness.engine());
    const auto result = renderer.renderSource(R"(
import QtQuick
import Vexlo.UI
Item {
    ContinuousRectangle { x: 10; y: 10; width: 60; height: 40; radius: 12; fillColor: "#ed772f" }
}
)",
                                              QUrl(QStringLiteral("file:///inline/Software.qml")), QSizeF(100, 80), 2);
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    EXPECT_EQ(result.image.size(), QSize(200, 160));
    EXPECT_EQ(result.image.pixelColor(80, 60).rgb(), QColor(0xed, 0x77, 0x2f).rgb());
    EXPECT_EQ(result.image.pixelColor(190, 150).alpha(), 0) << "the background stays transparent";
}

TEST(SoftwareRenderer, ViewRendererDrawsAtTheViewsIdealSize)
{
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nItem {}"));
    vexlo::ui::ViewRenderer renderer(harness.engine());
    const auto result = renderer.renderSourceAtIdealSize(R"(
import QtQuick
Item {
    implicitWidth: 123
    implicitHeight: 45
    Rectangle { x: 10; y: 10; width: parent.width - 20; height: parent.height - 20; color: "#ed772f" }
}
)",
                                                         QUrl(QStringLiteral("file:///inline/Ideal.qml")), 2);
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    EXPECT_EQ(result.image.size(), QSize(246, 90));
    EXPECT_DOUBLE_EQ(result.image.devicePixelRatio(), 2.0);
    EXPECT_EQ(result.image.pixelColor(123, 45).rgb(), QColor(0xed, 0x77, 0x2f).rgb());
    for (const QPoint corner : {QPoint(0, 0), QPoint(245, 0), QPoint(0, 89), QPoint(245, 89)})
        EXPECT_EQ(result.image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
}

TEST(SoftwareRenderer, EachRenderShowsOnlyItsOwnView)
{
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nItem {}"));
    vexlo::ui::ViewRenderer renderer(harness.engine());
    vexlo::test::renderInSequence(renderer, vexlo::test::renderSteps());
}
