// The shared view-test harness: loading, finding, reading, geometry, light/dark and screenshots.
#include "tests/support/QmlHarness.h"

#include <QFileInfo>
#include <QQuickItem>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

const QByteArray card = R"(
import QtQuick
import Vexlo.UI

Rectangle {
    id: root
    required property string title
    color: Appearance.isDark ? "#000000" : "#ffffff"

    Text {
        objectName: "title"
        x: 20; y: 30
        text: root.title
        Accessible.role: Accessible.StaticText
        Accessible.name: "Title: " + root.title
    }
    Text { objectName: "plainText"; y: 60; text: "Plain" }
    Text { objectName: "roleOnly"; y: 80; text: "Role only"; Accessible.role: Accessible.StaticText }
    Rectangle { objectName: "button"; y: 100; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: "Close" }
    Item {
        x: 80; y: 150
        Rectangle { objectName: "swatch"; x: 20; y: 50; width: 50; height: 40; color: "#ff0000" }
    }
    Item {
        visible: false
        Text { objectName: "hiddenChild"; text: "hidden" }
    }
    Item {
        opacity: 0
        Text { objectName: "transparentChild"; text: "transparent" }
    }
    Repeater {
        model: 3
        Text { objectName: "row"; y: 300 + index * 20; required property int index; text: "Row " + index }
    }
    QtObject { objectName: "nonVisual"; property string text: "data" }
}
)";

} // namespace

TEST(QmlHarness, FindsItemsAndReadsWhatTheyShow)
{
    QmlHarness harness({200, 400});
    ASSERT_TRUE(harness.loadSource(card, {{QStringLiteral("title"), QStringLiteral("Hello")}}));

    EXPECT_EQ(harness.text(QStringLiteral("title")), QStringLiteral("Hello"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("title")), QStringLiteral("Title: Hello"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("title")), QAccessible::StaticText);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("plainText")), QStringLiteral("Plain"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("roleOnly")), QStringLiteral("Role only"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("swatch")), QString());
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("swatch")), QAccessible::NoRole);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("button")), QStringLiteral("Close"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("button")), QAccessible::Button);
    EXPECT_EQ(harness.text(QStringLiteral("nonVisual")), QStringLiteral("data"));
    EXPECT_EQ(harness.findAll(QStringLiteral("row")).size(), 3);
    EXPECT_EQ(harness.find(QStringLiteral("missing")), nullptr);
    EXPECT_NONFATAL_FAILURE(harness.text(QStringLiteral("missing")), "no object named missing");

    EXPECT_TRUE(harness.isShown(QStringLiteral("title")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("hiddenChild")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("transparentChild")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("missing")));

    EXPECT_EQ(harness.sceneRect(QStringLiteral("swatch")), QRectF(100, 200, 50, 40));
    EXPECT_EQ(harness.root()->size(), QSizeF(200, 400));
}

TEST(QmlHarness, GrabsWhatIsRenderedInLightAndDark)
{
    QmlHarness harness({200, 400}, Scheme::Light);
    ASSERT_TRUE(harness.loadSource(card, {{QStringLiteral("title"), QStringLiteral("Grab")}}));

    QImage light = harness.grab();
    ASSERT_FALSE(light.isNull());
    const qreal dpr = light.devicePixelRatio();
    auto pixel = [dpr](const QImage& image, int x, int y) {
        return image.pixelColor(int(x * dpr), int(y * dpr)).rgb() & 0xffffff;
    };
    EXPECT_EQ(pixel(light, 125, 220), 0xff0000u);
    EXPECT_EQ(pixel(light, 150, 10), 0xffffffu);

    const QString lightPath = harness.grabPng();
    EXPECT_TRUE(lightPath.endsWith(QStringLiteral("/QmlHarness_GrabsWhatIsRenderedInLightAndDark-light.png")));
    EXPECT_TRUE(QFileInfo::exists(lightPath));

    harness.setScheme(Scheme::Dark);
    const QImage dark = harness.grab();
    EXPECT_EQ(pixel(dark, 150, 10), 0x000000u);
    EXPECT_EQ(pixel(dark, 125, 220), 0xff0000u);
    const QString darkPath = harness.grabPng(QStringLiteral("harness card"));
    EXPECT_TRUE(darkPath.endsWith(QStringLiteral("/harness_card-dark.png")));
    EXPECT_TRUE(QFileInfo::exists(darkPath));
}

TEST(QmlHarness, LoadErrorsFailWithTheQmlErrorText)
{
    {
        QmlHarness harness;
        EXPECT_NONFATAL_FAILURE((void)harness.loadSource("import QtQuick\nItem { notAProperty: 1 }"), "notAProperty");
        EXPECT_EQ(harness.root(), nullptr);
    }
    {
        QmlHarness harness;
        EXPECT_NONFATAL_FAILURE((void)harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Nothing/Missing.qml"))),
                                "Missing.qml");
    }
    {
        QmlHarness harness;
        EXPECT_NONFATAL_FAILURE((void)harness.loadSource("import QtQuick\nItem { required property int count }"),
                                "count");
    }
}

TEST(QmlHarness, BindingWarningsFailTheTestUnlessAllowed)
{
    const QByteArray broken = "import QtQuick\nItem { property int n: undefinedThing.value }";
    EXPECT_NONFATAL_FAILURE(
        {
            QmlHarness harness;
            ASSERT_TRUE(harness.loadSource(broken));
        },
        "undefinedThing");

    QmlHarness allowed;
    allowed.allowWarnings();
    ASSERT_TRUE(allowed.loadSource(broken));
    ASSERT_EQ(allowed.warnings().size(), 1);
    EXPECT_TRUE(allowed.warnings().first().contains(QStringLiteral("undefinedThing")));
}
