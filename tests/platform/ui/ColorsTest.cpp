// Semantic colours: the standard light and dark values, aliases, and views that follow a switch.
#include "platform/ui/style/Colors.h"
#include "platform/ui/style/Appearance.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using vexlo::ui::Appearance;
using vexlo::ui::Colors;

// Looks colours up by name through the static function, with no Appearance object involved: false
// asks for the light value and true for the dark one.
TEST(Colors, StandardValuesInLightAndDark)
{
    struct Case
    {
        const char* name;
        QColor light;
        QColor dark;
    };
    // QColor compares its stored 16-bit channels, alpha included. A fraction of 0.102 is kept as
    // 6685 of 65535, while the 8-bit value 26 would be kept as 6682, so entries given as fractions
    // must stay fractions to compare equal.
    const Case cases[] = {
        {"label", QColor(0, 0, 0), QColor(255, 255, 255)},
        {"secondaryLabel", QColor(60, 60, 67, 153), QColor(235, 235, 245, 153)},
        {"systemBackground", QColor(255, 255, 255), QColor(0, 0, 0)},
        {"secondarySystemGroupedBackground", QColor(255, 255, 255), QColor(0x1c, 0x1c, 0x1e)},
        {"separator", QColor(60, 60, 67, 74), QColor(84, 84, 88, 153)},
        {"systemBlue", QColor(0x00, 0x7a, 0xff), QColor(0x0a, 0x84, 0xff)},
        {"systemRed", QColor(0xff, 0x3b, 0x30), QColor(0xff, 0x45, 0x3a)},
        {"systemGray6", QColor(0xf2, 0xf2, 0xf7), QColor(0x1c, 0x1c, 0x1e)},
        {"quaternarySystemFill", QColor(116, 116, 128, 20), QColor(118, 118, 128, 46)},
        {"accentOrange", QColor(237, 119, 47), QColor(237, 119, 47)},
        {"appBackground", QColor(0xf2, 0xf0, 0xef), QColor::fromRgbF(0.102f, 0.102f, 0.102f)},
        {"cardBackground", QColor(255, 255, 255), QColor::fromRgbF(0.15f, 0.15f, 0.15f)},
        // The toolkit's plain names and the app's other names for the same colours.
        {"blue", QColor(0x00, 0x7a, 0xff), QColor(0x0a, 0x84, 0xff)},
        {"secondary", QColor(60, 60, 67, 153), QColor(235, 235, 245, 153)},
        {"brandOrange", QColor(237, 119, 47), QColor(237, 119, 47)},
        {"screenBackgroundColor", QColor(0xf2, 0xf0, 0xef), QColor::fromRgbF(0.102f, 0.102f, 0.102f)},
        {"adaptiveSurfaceColor", QColor(255, 255, 255), QColor::fromRgbF(0.15f, 0.15f, 0.15f)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Colors::value(QString::fromLatin1(c.name), false), c.light) << c.name;
        EXPECT_EQ(Colors::value(QString::fromLatin1(c.name), true), c.dark) << c.name;
    }
    // An unknown name gives an invalid colour, which a caller can tell apart from black.
    EXPECT_FALSE(Colors::value(QStringLiteral("noSuchColour"), false).isValid());
}

TEST(Colors, EveryNameIsAPropertyThatFollowsTheAppearance)
{
    Appearance appearance(nullptr);
    Colors instance(appearance);
    auto* colors = &instance;
    // The mode is fixed before the spy exists, so this first setting is not counted.
    appearance.setMode(Appearance::Light);
    QSignalSpy changed(colors, &Colors::changed);
    appearance.setMode(Appearance::Dark);
    EXPECT_EQ(changed.count(), 1);
    // Setting the mode it already has must stay silent, so the count remains 1.
    appearance.setMode(Appearance::Dark);
    EXPECT_EQ(changed.count(), 1);

    const QStringList names = Colors::names();
    // A lower bound leaves room for new colours and keeps the loop below from passing on an empty
    // list.
    EXPECT_GE(names.size(), 50);
    for (const auto& name : names) {
        const QVariant value = colors->property(name.toLatin1().constData());
        ASSERT_TRUE(value.isValid()) << qPrintable(name) << " is no property";
        // The appearance is still dark from above, hence the dark value is expected.
        EXPECT_EQ(value.value<QColor>(), Colors::value(name, true)) << qPrintable(name);
    }
    EXPECT_EQ(Colors::withOpacity(QColor(237, 119, 47), 0.5).alpha(), 128);
    // Opacity scales the alpha a colour already has: 153 × 0.5 = 76.5, rounded to 77, where
    // replacing it would give 128.
    EXPECT_EQ(Colors::withOpacity(QColor(60, 60, 67, 153), 0.5).alpha(), 77);
}

TEST(Colors, ViewsSwitchWithTheAppearance)
{
    QmlHarness harness({100, 100}, Scheme::Light);
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.systemBackground
    Rectangle { x: 10; y: 10; width: 40; height: 40; color: Colors.systemBlue }
}
)"));
    // Grabs a new frame on each call and scales view coordinates to image pixels: at a ratio of 2,
    // (30, 30) reads pixel (60, 60).
    auto pixel = [&](int x, int y) {
        const QImage image = harness.grab();
        return QColor(image.pixel(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio())));
    };
    // The inner square covers 10 to 50, so (30, 30) hits it and (80, 80) hits the background.
    EXPECT_EQ(pixel(30, 30), QColor(0x00, 0x7a, 0xff));
    EXPECT_EQ(pixel(80, 80), QColor(255, 255, 255));
    // The scene is not loaded again, so the new colours can come only through the existing
    // bindings.
    harness.setScheme(Scheme::Dark);
    EXPECT_EQ(pixel(30, 30), QColor(0x0a, 0x84, 0xff));
    EXPECT_EQ(pixel(80, 80), QColor(0, 0, 0));
}
