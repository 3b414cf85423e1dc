// The shield screen for configurations other than the step shield's: what it draws when fields are left
// unset and the second button; and the shield kept over the window it covers, whose Close closes that window.
#include "platform/screentime/ShieldScreen.h"
#include "platform/screentime/ShieldHost.h"
#include "platform/screentime/ShieldOverWindow.h"
#include "platform/ui/ViewServices.h"
#include "tests/support/QmlHarness.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Refers to the statically linked plugin by name. Without it the linker could leave the plugin
// out, and the QML module would not be found at run time.
Q_IMPORT_QML_PLUGIN(Vexlo_ScreenTimePlugin)

using namespace vexlo::screentime;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

const QUrl shieldView(QStringLiteral("qrc:/qt/qml/Vexlo/ScreenTime/ShieldView.qml"));

// Leaves the icon, the subtitle, the background and the primary button's colour unset, which is
// what the first test looks at.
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
    // Set before the spy is created, so the count starts at 0. The equal configuration that
    // follows must emit nothing, which keeps the view from being updated for no change.
    screen.setConfiguration(twoButtons());
    QSignalSpy changed(&screen, &ShieldScreen::configurationChanged);
    screen.setConfiguration(twoButtons());
    EXPECT_EQ(changed.count(), 0);

    QmlHarness harness;
    // The view works on this screen through a plain pointer. The screen is declared before the
    // harness and so outlives it.
    ASSERT_TRUE(harness.load(shieldView, {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}}));
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldIcon")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("shieldSubtitle")));
    EXPECT_EQ(harness.text(QStringLiteral("shieldTitle")), QStringLiteral("Restricted"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("shieldSecondaryButton")), QStringLiteral("Ask for More Time"));
    // The configuration names no colour for the button, so this is the default of the light
    // scheme; the dark one is checked further down.
    EXPECT_EQ(screen.primaryButtonColor(), QColor(0, 122, 255));
    EXPECT_EQ(screen.backdropColor(), QColor(255, 255, 255));

    const QRectF primary = harness.sceneRect(QStringLiteral("shieldPrimaryButton"));
    const QRectF secondary = harness.sceneRect(QStringLiteral("shieldSecondaryButton"));
    EXPECT_LE(primary.bottom(), secondary.top());
    // Both buttons have to fit: the second lies below the first and still inside the 393 by 852
    // scene.
    EXPECT_TRUE(QRectF(0, 0, 393, 852).contains(secondary));

    QSignalSpy second(&screen, &ShieldScreen::secondaryButtonPressed);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, secondary.center().toPoint());
    EXPECT_EQ(second.count(), 1);

    // Nothing here calls setDark on the screen, so the change of scheme has to reach it through
    // the loaded view.
    harness.setScheme(Scheme::Dark);
    EXPECT_EQ(screen.primaryButtonColor(), QColor(10, 132, 255));
    EXPECT_EQ(screen.titleColor(), QColor(255, 255, 255));
    EXPECT_FALSE(harness.grabPng(QStringLiteral("shield-two-buttons")).isEmpty());
}

TEST(ShieldScreen, TheBlurStyleVeilsTheBackgroundColour)
{
    // No view is loaded: the backdrop is worked out by the screen itself, from the colour, the
    // blur style and the scheme.
    ShieldScreen screen;
    ShieldConfiguration configuration;
    configuration.backgroundColor = DynamicColor::fixed(QColor(0, 0, 255));
    screen.setConfiguration(configuration);
    EXPECT_EQ(screen.backdropColor(), QColor(0, 0, 255));

    configuration.backgroundBlurStyle = BlurStyle::SystemThinMaterial;
    screen.setConfiguration(configuration);
    const QColor veiled = screen.backdropColor();
    // The blue underneath has no red at all, so the red comes from the style's tint mixed over it.
    // The mix is opaque again, with an alpha of 255.
    EXPECT_GT(veiled.red(), 100);
    EXPECT_EQ(veiled.alpha(), 255);
    // The style and the blue stay the same; the dark tint alone makes the result darker.
    screen.setDark(true);
    EXPECT_LT(screen.backdropColor().lightness(), veiled.lightness());
}

/// The covered window as the shield sees it, moved, shown and hidden by the test.
class FakeCoveredWindow final : public CoveredWindow
{
public:
    quint32 window() const override { return 0; }
    QRect geometry() const override { return geometry_; }
    bool isShown() const override { return shown_; }
    bool hasFocus() const override { return false; }
    // Counts the request and does nothing else, so this window behaves like one that does not
    // close when asked.
    void requestClose() override { ++closeRequests; }
    void minimize() override { ++minimized; }
    void focus(quint32 other) override { focusedTo.append(other); }
    bool isViewable(quint32) const override { return true; }

    void move(const QRect& geometry)
    {
        // Stored before the signal goes out, because a directly connected slot runs at once and
        // reads geometry() back. The same order holds in setShown.
        geometry_ = geometry;
        Q_EMIT geometryChanged();
    }
    void setShown(bool shown)
    {
        shown_ = shown;
        Q_EMIT shownChanged();
    }

    int closeRequests = 0;
    int minimized = 0;
    QList<quint32> focusedTo;

private:
    // The shield is expected at exactly this place before any move, so the first check of the
    // geometry test depends on these numbers.
    QRect geometry_{50, 60, 500, 400};
    bool shown_ = true;
};

class ShieldOverWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.setConfiguration(twoButtons());
        shield = createShieldWindow(engine, screen);
        ASSERT_NE(shield, nullptr);
        // The shield is modal: it takes the keyboard focus of the display as it shows, so in this test's turn.
        focus = std::make_unique<vexlo::test::DisplayFocus>(shield.get());
        ASSERT_TRUE(focus->takeTurn());
        // Comes after the turn has been taken. The shield then has to be exposed before the test
        // holds the focus and sends clicks.
        over = std::make_unique<ShieldOverWindow>(*shield, covered);
        // The screen just reports that its button was pressed. This connection makes the press a
        // request to close the covered window.
        QObject::connect(&screen, &ShieldScreen::primaryButtonPressed, over.get(), &ShieldOverWindow::closeCovered);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shield.get()));
        ASSERT_TRUE(focus->hold());
    }
    void TearDown() override
    {
        // Works on the shield and the covered window, so it goes while both still exist. The focus
        // turn is given back after that.
        over.reset();
        focus.reset();
    }
    QPoint centreOf(const QString& objectName) const
    {
        auto* item = shield->rootObject()->findChild<QQuickItem*>(objectName);
        // An item that is not found gives the point 0, 0. The click then misses the button and the
        // test's expectation fails, instead of a null pointer being followed.
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }

    const vexlo::ui::ViewServices viewServices{nullptr};
    ShieldScreen screen;
    // Declared before the shield, which uses it: a QML engine must outlive the views made with it.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> shield;
    FakeCoveredWindow covered;
    std::unique_ptr<ShieldOverWindow> over;
    std::unique_ptr<vexlo::test::DisplayFocus> focus;
};

TEST_F(ShieldOverWindowTest, ThePrimaryButtonAsksTheCoveredWindowToCloseAndNeverClosesTheShield)
{
    QTest::mouseClick(shield.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("shieldPrimaryButton")));
    // The press went through the signal connected in SetUp to closeCovered and from there to the
    // window, which stays.
    EXPECT_EQ(covered.closeRequests, 1);
    EXPECT_TRUE(shield->isVisible()) << "the window is still there, so is its shield";
    // A window that stays is minimised once the grace is over; its shield goes out of sight with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return covered.minimized == 1; }, 3000));
    EXPECT_TRUE(shield->isVisible());

    // The window manager's close of the shield (a key, a menu) is a close of the covered window.
    shield->close();
    // The shield turned down its own close event and passed it on, so the count rises while the
    // shield stays visible.
    EXPECT_EQ(covered.closeRequests, 2);
    EXPECT_TRUE(shield->isVisible());
    // The second request has started a new grace period. Going out of sight within it must cancel
    // the minimising, so the test waits 200 milliseconds beyond its end before it looks.
    covered.setShown(false);
    QTest::qWait(int(ShieldOverWindow::closeGrace.count()) + 200);
    EXPECT_EQ(covered.minimized, 1) << "a window that went out of sight is not minimised again";

    // The keyboard presses the focused button: Return on the primary one.
    covered.setShown(true);
    // A key goes to the item with the focus in the active window, so the shield has to be active
    // before Return is sent.
    shield->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shield.get()));
    QTest::keyClick(shield.get(), Qt::Key_Return);
    EXPECT_EQ(covered.closeRequests, 3);
}

TEST_F(ShieldOverWindowTest, TheShieldLiesOnTheWindowAndFollowsIt)
{
    EXPECT_EQ(shield->geometry(), QRect(50, 60, 500, 400));
    covered.move(QRect(300, 200, 640, 480));
    // The window system applies a new geometry in its own time, so the test polls for it instead
    // of comparing at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shield->geometry() == QRect(300, 200, 640, 480); }, 2000));
    // Moved away by something else (a drag of the shield itself): back over the window.
    shield->setGeometry(0, 0, 640, 480);
    // The covered window has not moved and sends no signal here. The shield must notice the change
    // of its own geometry and go back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shield->geometry() == QRect(300, 200, 640, 480); }, 2000));

    covered.setShown(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shield->isVisible(); }, 2000)) << "out of sight with its window";
    // Moved while hidden: when it is shown again, the shield has to appear at the new place and
    // not where it was last seen.
    covered.move(QRect(10, 20, 400, 300));
    covered.setShown(true);
    EXPECT_TRUE(shield->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shield->geometry() == QRect(10, 20, 400, 300); }, 2000));

    // Emitted from outside, as the fake never has the focus itself. The shield answers by passing
    // on its own window id, once, so the two do not hand the focus back and forth.
    Q_EMIT covered.focused();
    ASSERT_EQ(covered.focusedTo.size(), 1) << "the keyboard that reached the window goes to the shield";
    EXPECT_EQ(covered.focusedTo.first(), quint32(shield->winId()));

    QSignalSpy finished(over.get(), &ShieldOverWindow::finished);
    // The shield announces that it is finished through a signal and leaves it to its owner to act
    // on it.
    Q_EMIT covered.gone();
    EXPECT_EQ(finished.count(), 1) << "the window went: the shield's work is done";
}
