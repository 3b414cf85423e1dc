// The shield screen for configurations other than the step shield's: what it draws when fields are left
// unset, the second button, and the host window closing on the primary button.
#include "platform/screentime/ShieldScreen.h"
#include "platform/screentime/ShieldHost.h"
#include "platform/ui/ViewServices.h"
#include "tests/support/QmlHarness.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_ScreenTimePlugin)

using namespace vexlo::screentime;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

const QUrl shieldView(QStringLiteral("qrc:/qt/qml/Vexlo/ScreenTime/ShieldView.qml"));

ShieldConfiguration twoButtons()
{
    ShieldConfiguration configuration;
    configuration.title = ShieldConfiguration::Label{QStringLiteral("Restricted"), DynamicColor::label()};
    configuration.primaryButtonLabel = ShieldConfiguration::Label{QStringLiteral("OK"), DynamicColor::white()};
    configuration.secondaryButtonLabel =
        ShieldConfiguration::Label{QStringLiteral("Ask for More Time"), DynamicColor::fixed(QColor(255, 59, 48))};
    return configuration;
}

} // namespace

TEST(ShieldScreen, UnsetFieldsAreLeftOutOrDrawnInThePlatformsOwnColours)
{
    ShieldScreen screen;
    screen.setConfiguration(twoButtons());
    QSignalSpy changed(&screen, &ShieldScreen::configurationChanged);
    screen.setConfiguration(twoButtons());
    EXPECT_EQ(changed.count(), 0);

    QmlHarness harness;
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldIcon")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldSubtitle")));
    EXPECT_EQ(harness.text(QStringLiteral("shieldTitle")), QStringLiteral("Restricted"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("shieldSecondaryButton")), QStringLiteral("Ask for More Time"));
    EXPECT_EQ(screen.primaryButtonColor(), QColor(0, 122, 255));
    EXPECT_EQ(screen.backdropColor(), QColor(255, 255, 255));

    const QRectF primary = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
    const QRectF secondary = harness.sceneRect(QStringLiteral("shieldSecondaryButton"));
    EXPECT_LE(primary.bottom(), secondary.top());
    EXPECT_TRUE(QRectF(0, 0, 393, 852).contains(secondary));

    QSignalSpy second(&screen, &ShieldScreen::secondaryButtonPressed);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, secondary.center().toPoint());
    EXPECT_EQ(second.count(), 1);

    harness.setScheme(Scheme::Dark);
    EXPECT_EQ(screen.primaryButtonColor(), QColor(10, 132, 255));
    EXPECT_EQ(screen.titleColor(), QColor(255, 255, 255));
    EXPECT_FALSE(harness.grabPng(QStringLiteral("shield-two-buttons")).isEmpty());
}

TEST(ShieldScreen, TheBlurStyleVeilsTheBackgroundColour)
{
    ShieldScreen screen;
    ShieldConfiguration configuration;
    configuration.backgroundColor = DynamicColor::fixed(QColor(0, 0, 255));
    screen.setConfiguration(configuration);
    EXPECT_EQ(screen.backdropColor(), QColor(0, 0, 255));

    configuration.backgroundBlurStyle = BlurStyle::SystemThinMaterial;
    screen.setConfiguration(configuration);
    const QColor veiled = screen.backdropColor();
    EXPECT_GT(veiled.red(), 100);
    EXPECT_EQ(veiled.alpha(), 255);
    screen.setDark(true);
    EXPECT_LT(screen.backdropColor().lightness(), veiled.lightness());
}

TEST(ShieldHostWindow, ClosesWhenThePrimaryButtonIsPressed)
{
    ShieldScreen screen;
    screen.setConfiguration(twoButtons());
    const vexlo::ui::ViewServices viewServices;
    QQmlEngine engine;
    const auto window = createShieldWindow(engine, screen);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(393, 852));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    auto* button = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("shieldPrimaryButton"));
    ASSERT_NE(button, nullptr);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
}
