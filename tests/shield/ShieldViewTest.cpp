// The shield screen as the host draws it from the extension's answer: texts, button, layout, light and dark.
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/ShieldScreen.h"
#include "shield/ShieldConfigurationExtension.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically linked plugin is dropped by the linker unless something refers to it. This
// reference keeps it in the test program, so that the engine can find the module; it has to stand
// outside any namespace.
Q_IMPORT_QML_PLUGIN(Vexlo_ScreenTimePlugin)

using namespace vexlo;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

const QUrl shieldView(QStringLiteral("qrc:/qt/qml/Vexlo/ScreenTime/ShieldView.qml"));

// The extension that reads these values runs in this same process, so nothing is synchronised to
// disk here, unlike in the host's test.
void writeProgress(qint64 current, qint64 goal)
{
    DefaultsSuite* suite = DefaultsSuite::named(QString::fromLatin1(shield::appGroupSuiteName));
    ASSERT_NE(suite, nullptr);
    suite->setValue(QString::fromLatin1(shield::currentStepsKey), current);
    suite->setValue(QString::fromLatin1(shield::stepGoalKey), goal);
}

/// The centre of a rectangle's colour in the grabbed window.
QColor colourAt(const QImage& image, QPointF point)
{
    // Points are given in logical units while the image holds physical pixels. At a ratio of 2,
    // the point (20, 20) reads the pixel (40, 40). The point must lie inside the window, or the
    // colour returned is invalid.
    const double scale = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

} // namespace

// With 3700 of 10000 steps the subtitle must say 6300 left and 37%. The test goes from the texts
// to accessibility, then the layout, and last the painted pixels in both schemes.
TEST(ShieldView, ShowsTheStepsLeftForTheBlockedApp)
{
    writeProgress(3700, 10000);
    shield::ShieldConfigurationExtension extension;
    // The view gets a plain pointer to this object, so it is declared before the harness: locals
    // are destroyed in reverse order, and the window goes first.
    screentime::ShieldScreen screen;
    screen.setConfiguration(extension.configuration(screentime::Application{QStringLiteral("Instagram")}));

    QmlHarness harness;
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));

    EXPECT_EQ(harness.text(QStringLiteral("shieldTitle")), QStringLiteral("Keep Moving!"));
    EXPECT_EQ(harness.text(QStringLiteral("shieldSubtitle")),
              QStringLiteral("6300 steps to unlock Instagram - 37% there!"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("shieldPrimaryButton")), QStringLiteral("Close"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("shieldPrimaryButton")), QAccessible::Button);
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("shieldTitle")), QAccessible::Heading);
    EXPECT_TRUE(harness.isShown(QStringLiteral("shieldIcon")));
    // The extension's configuration offers no second button, so its item must stay hidden.
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldSecondaryButton")));

    // The harness is made without a size, and these are the dimensions its window is expected to
    // have. The limits below are worked out from them.
    const QRectF window(0, 0, 393, 852);
    const QRectF icon = harness.sceneRect(QStringLiteral("shieldIcon"));
    const QRectF title = harness.sceneRect(QStringLiteral("shieldTitle"));
    const QRectF subtitle = harness.sceneRect(QStringLiteral("shieldSubtitle"));
    const QRectF button = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
    EXPECT_EQ(icon.size(), QSizeF(80, 80));
    EXPECT_NEAR(icon.center().x(), window.center().x(), 0.5);
    EXPECT_LE(icon.bottom() + 16, title.top());
    EXPECT_LE(title.bottom(), subtitle.top());
    EXPECT_NEAR(title.center().x(), window.center().x(), 0.5);
    EXPECT_NEAR(subtitle.center().x(), window.center().x(), 0.5);
    // The message sits in the upper middle, the button across the bottom, all inside the window.
    EXPECT_GT(icon.top(), window.height() * 0.2);
    // In a window 852 high, the icon has to start below 170.4 and the subtitle has to end above
    // 511.2.
    EXPECT_LT(subtitle.bottom(), window.height() * 0.6);
    EXPECT_TRUE(window.contains(button));
    // This puts the button's top below 722 of 852, and the next check makes it at least 333 of 393
    // wide.
    EXPECT_GT(button.top(), window.height() - 130);
    EXPECT_GE(button.width(), window.width() - 60);
    EXPECT_GE(button.height(), 48);
    EXPECT_NEAR(button.center().x(), window.center().x(), 0.5);

    const QImage light = harness.grab();
    // The sample is taken 40% of the width to the right of the centre, a tenth of the width from
    // the edge, so that the label in the middle does not cover the background. The colour is the
    // #FF9400 of the printed configuration.
    EXPECT_EQ(colourAt(light, button.center() + QPointF(button.width() * 0.4, 0)), QColor(255, 148, 0));
    EXPECT_EQ(colourAt(light, QPointF(20, 20)), QColor(255, 255, 255));
    EXPECT_FALSE(harness.grabPng(QStringLiteral("shield-view")).isEmpty());

    // The scheme changes while the view is on show and no configuration is set again, so the
    // screen and its colours must follow by themselves.
    harness.setScheme(Scheme::Dark);
    EXPECT_TRUE(screen.dark());
    const QImage dark = harness.grab();
    // A limit is used in place of an exact colour, so the dark background may be any near-black on
    // a scale up to 255.
    EXPECT_LT(colourAt(dark, QPointF(20, 20)).lightness(), 40);
    // The button keeps its colour in both schemes.
    EXPECT_EQ(colourAt(dark, button.center() + QPointF(button.width() * 0.4, 0)), QColor(255, 148, 0));
    EXPECT_FALSE(harness.grabPng(QStringLiteral("shield-view")).isEmpty());
}

// The count is past the goal here: 8000 - 9000 would be -1000, and the text must show 0 instead of
// a negative number. No category is given, so the sentence ends without a name.
TEST(ShieldView, TheCloseButtonReportsThePress)
{
    writeProgress(9000, 8000);
    shield::ShieldConfigurationExtension extension;
    screentime::ShieldScreen screen;
    screen.setConfiguration(extension.configuration(screentime::WebDomain{QStringLiteral("news.example")}));

    QmlHarness harness;
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
    EXPECT_EQ(harness.text(QStringLiteral("shieldSubtitle")), QStringLiteral("Almost there! Just 0 more steps!"));

    // A spy records only what is emitted after its creation, so it has to exist before the click.
    QSignalSpy pressed(&screen, &screentime::ShieldScreen::primaryButtonPressed);
    const QRectF button = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_EQ(pressed.count(), 1);
    // A tap beside the button does nothing.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(int(button.center().x()), int(button.top()) - 40));
    // The count is a running total, so 1 means that the second click, 40 above the button's top
    // edge, added nothing.
    EXPECT_EQ(pressed.count(), 1);
}

TEST(ShieldView, ALongNameWrapsWithinTheScreen)
{
    writeProgress(100, 10000);
    shield::ShieldConfigurationExtension extension;
    screentime::ShieldScreen screen;
    // The application has no name, so the long category name is what should reach the subtitle.
    screen.setConfiguration(
        extension.configuration(screentime::Application{},
                                screentime::ActivityCategory{QStringLiteral("Social Networking and Entertainment")}));

    // This window is narrower and lower than the default, which leaves the text less room to wrap
    // into.
    QmlHarness harness({375, 667});
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
    const QRectF subtitle = harness.sceneRect(QStringLiteral("shieldSubtitle"));
    const QRectF button = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
    EXPECT_GE(subtitle.left(), 16);
    // With 16 kept free on both sides, the subtitle can be at most 343 wide. A long name therefore
    // has to take more lines, and the next check keeps those lines at least 24 clear of the
    // button.
    EXPECT_LE(subtitle.right(), 375 - 16);
    EXPECT_LT(subtitle.bottom() + 24, button.top());
    EXPECT_FALSE(harness.grabPng(QStringLiteral("shield-view-small")).isEmpty());
}

TEST(ShieldView, ItsLayoutFitsTheWindowItCovers)
{
    writeProgress(3700, 10000);
    shield::ShieldConfigurationExtension extension;
    // One screen serves all three windows. It lives outside the loop because each harness is
    // destroyed at the end of its round and must not outlast the object it shows.
    screentime::ShieldScreen screen;
    screen.setConfiguration(extension.configuration(screentime::Application{QStringLiteral("Calculator")}));
    struct Case
    {
        QSize size;
        bool icon;
        const char* name;
    };
    // A small dialog, the phone's own size, and a maximised window of a wide screen.
    const Case cases[] = {{{302, 225}, false, "shield-over-small-window"},
                          {{393, 852}, true, "shield-over-phone-window"},
                          {{1280, 1000}, true, "shield-over-wide-window"}};
    for (const Case& c : cases) {
        // The case's name is added to every failure message in this round. A failed load ends the
        // whole test, so later sizes are then not tried.
        SCOPED_TRACE(c.name);
        QmlHarness harness(c.size);
        ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
        const QRectF window(QPointF(0, 0), QSizeF(c.size));
        const QRectF title = harness.sceneRect(QStringLiteral("shieldTitle"));
        const QRectF subtitle = harness.sceneRect(QStringLiteral("shieldSubtitle"));
        const QRectF button = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
        EXPECT_EQ(harness.isShown(QStringLiteral("shieldIcon")), c.icon) << "the icon gives way first";
        // The icon's position matters only where it is shown; in the 302 x 225 window it must be
        // hidden.
        if (c.icon) {
            EXPECT_LE(harness.sceneRect(QStringLiteral("shieldIcon")).bottom(), title.top());
        }
        EXPECT_GE(title.top(), 0);
        EXPECT_LE(title.bottom(), subtitle.top());
        EXPECT_LT(subtitle.bottom(), button.top()) << "the texts never run under the button";
        EXPECT_TRUE(window.contains(button));
        EXPECT_NEAR(button.center().x(), window.center().x(), 0.5);
        // Only the 1280 window really tests this limit, since a button inside the other two is
        // already narrower than 480.
        EXPECT_LE(button.width(), 480) << "a readable width on a wide window";
        EXPECT_LE(subtitle.width(), 480);
        EXPECT_TRUE(harness.grabPngLightAndDark(QString::fromLatin1(c.name), 0));
    }
}

TEST(ShieldView, TheKeyboardPressesTheButtons)
{
    writeProgress(100, 10000);
    screentime::ShieldScreen screen;
    // The configuration is built by hand because the extension's own answer shows no second
    // button, and Tab needs one to move to.
    screentime::ShieldConfiguration configuration;
    configuration.title =
        screentime::ShieldConfiguration::Label{QStringLiteral("Restricted"), screentime::DynamicColor::label()};
    configuration.primaryButtonLabel =
        screentime::ShieldConfiguration::Label{QStringLiteral("Close"), screentime::DynamicColor::white()};
    configuration.secondaryButtonLabel =
        screentime::ShieldConfiguration::Label{QStringLiteral("Ask for More Time"), screentime::DynamicColor::label()};
    screen.setConfiguration(configuration);
    QmlHarness harness;
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
    // Key presses reach the view only while its window has the focus. If the focus cannot be had,
    // the test stops here and does not go on to report misleading counts.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QSignalSpy primary(&screen, &screentime::ShieldScreen::primaryButtonPressed);
    QSignalSpy secondary(&screen, &screentime::ShieldScreen::secondaryButtonPressed);
    // No Tab or click comes before this key, so it shows where the focus starts.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(primary.count(), 1) << "the primary button has the focus at first";
    // Space must work as Return does. The counts are never reset, so the second press makes 2.
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_EQ(primary.count(), 2);
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(secondary.count(), 1) << "Tab moves to the second button";
    // An unchanged 2 proves that Return went to the second button alone and did not press both.
    EXPECT_EQ(primary.count(), 2);
    EXPECT_TRUE(harness.isShown(QStringLiteral("shieldSecondaryFocusRing"))) << "which shows where the keyboard is";
    // The ring has to leave the first button as it appears on the second, so that only one is
    // marked.
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldPrimaryFocusRing")));
}
