// The presentation stack and the appearance events: the last presentation is on top and alone takes input, a
// question from inside a sheet opens above it, Escape closes only the top one, and screens appear and disappear
// with tabs, covers, their loaders and the window.
#include "platform/ui/presentation/PresentationStack.h"
#include "tests/support/QmlHarness.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::PresentationStack;

namespace {

// Two tabs whose screens count their appearances, a sheet, a cover and an alert declared before both (as the
// root view declares its questions before the screens' sheets are made).
const QByteArray screens = R"(
import QtQuick
import QtQuick.Controls
import Vexlo.UI

Item {
    id: root
    property int tab: 0
    property var log: []
    property int baseTaps: 0
    property int sheetTaps: 0
    property int alertTaps: 0
    property bool loadsThird: false
    function note(text) { log = log.concat([text]) }

    Popup {
        id: alert
        objectName: "alert"
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        x: 100; y: 300; width: 200; height: 120
        contentItem: Rectangle {
            objectName: "alertContent"
            color: "steelblue"
            TapHandler { onTapped: root.alertTaps++ }
        }
    }

    Item {
        objectName: "base"
        anchors.fill: parent
        enabled: Presentation.frontmost
        TapHandler { onTapped: root.baseTaps++ }

        Item {
            objectName: "first"
            anchors.fill: parent
            visible: root.tab === 0
            ScreenAppearance.onAppeared: root.note("first appeared")
            ScreenAppearance.onDisappeared: root.note("first disappeared")
        }
        Item {
            objectName: "second"
            anchors.fill: parent
            visible: root.tab === 1
            ScreenAppearance.onAppeared: root.note("second appeared")
            ScreenAppearance.onDisappeared: root.note("second disappeared")
        }
        Loader {
            anchors.fill: parent
            active: root.loadsThird
            sourceComponent: Item {
                ScreenAppearance.onAppeared: root.note("third appeared")
                ScreenAppearance.onDisappeared: root.note("third disappeared")
            }
        }
    }

    Popup {
        id: sheet
        objectName: "sheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        y: 100; width: parent ? parent.width : 0; height: 500
        contentItem: Item {
            objectName: "sheetContent"
            property bool frontmost: Presentation.frontmost
            TapHandler { onTapped: root.sheetTaps++ }
            ScreenAppearance.onAppeared: root.note("sheet appeared")
            ScreenAppearance.onDisappeared: root.note("sheet disappeared")
        }
    }

    // A menu: not modal, it closes as an entry is chosen or on a press beside it.
    Popup {
        id: menu
        objectName: "menu"
        parent: Overlay.overlay
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        x: 100; y: 20; width: 200; height: 60
        contentItem: Rectangle {
            objectName: "menuEntry"
            color: "orange"
            TapHandler { onTapped: { root.note("entry chosen"); menu.close() } }
        }
    }

    Popup {
        id: cover
        objectName: "cover"
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        Presentation.covers: true
        width: parent ? parent.width : 0; height: parent ? parent.height : 0
        contentItem: Item {
            ScreenAppearance.onAppeared: root.note("cover appeared")
            ScreenAppearance.onDisappeared: root.note("cover disappeared")
        }
    }
}
)";

class PresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.loadSource(screens));
        harness.settle();
        clearLog();
    }

    QString log() const { return harness.root()->property("log").toStringList().join(QStringLiteral(", ")); }
    void clearLog() { harness.root()->setProperty("log", QStringList()); }
    void open(const char* popup) { QMetaObject::invokeMethod(harness.find(QLatin1String(popup)), "open"); }
    void close(const char* popup) { QMetaObject::invokeMethod(harness.find(QLatin1String(popup)), "close"); }
    PresentationStack* stack() { return PresentationStack::forWindow(harness.window()); }
    QString presented()
    {
        QStringList names;
        for (QObject* popup : stack()->presentations())
            names << popup->objectName();
        return names.join(QStringLiteral(", "));
    }

    QmlHarness harness;
};

} // namespace

TEST_F(PresentationTest, AScreenAppearsOnceWhenShownAndDisappearsWhenItsTabIsLeft)
{
    harness.root()->setProperty("tab", 1);
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("first disappeared, second appeared"));

    clearLog();
    harness.root()->setProperty("tab", 0);
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("second disappeared, first appeared"));

    // Away and back within one turn of the event loop is no appearance at all.
    clearLog();
    harness.root()->setProperty("tab", 1);
    harness.root()->setProperty("tab", 0);
    harness.settle();
    EXPECT_EQ(log(), QString());
}

TEST_F(PresentationTest, AScreenMadeByItsLoaderAppearsOnceAndDisappearsWhenReleased)
{
    harness.root()->setProperty("loadsThird", true);
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("third appeared"));

    clearLog();
    harness.root()->setProperty("loadsThird", false);
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("third disappeared"));
}

TEST_F(PresentationTest, ACoverHidesTheScreensBeneathItAndASheetDoesNot)
{
    open("sheet");
    harness.settle(400);
    EXPECT_EQ(log(), QStringLiteral("sheet appeared"));

    clearLog();
    open("cover");
    harness.settle(400);
    EXPECT_EQ(log(), QStringLiteral("first disappeared, sheet disappeared, cover appeared"));

    clearLog();
    close("cover");
    harness.settle(400);
    EXPECT_EQ(log(), QStringLiteral("cover disappeared, first appeared, sheet appeared"));
}

TEST_F(PresentationTest, TheWindowGoingAwayAndComingBackIsADisappearanceAndAnAppearance)
{
    harness.window()->hide();
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("first disappeared"));

    clearLog();
    harness.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    harness.settle();
    EXPECT_EQ(log(), QStringLiteral("first appeared"));
}

TEST_F(PresentationTest, AQuestionAskedFromASheetOpensAboveItAndAloneTakesInput)
{
    open("sheet");
    harness.settle(400);
    EXPECT_FALSE(harness.item(QStringLiteral("base"))->isEnabled()) << "the screens under a sheet take no input";
    EXPECT_TRUE(harness.item(QStringLiteral("sheetContent"))->property("frontmost").toBool());

    // The alert was declared first; presented last, it is on top.
    open("alert");
    harness.settle(400);
    EXPECT_EQ(presented(), QStringLiteral("sheet, alert"));
    EXPECT_FALSE(harness.item(QStringLiteral("sheetContent"))->property("frontmost").toBool());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      harness.sceneRect(QStringLiteral("alertContent")).center().toPoint());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 150)); // the sheet, beside the alert
    harness.settle();
    EXPECT_EQ(harness.root()->property("alertTaps").toInt(), 1);
    EXPECT_EQ(harness.root()->property("sheetTaps").toInt(), 0);

    // Escape closes the top presentation only, then the next.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(400);
    EXPECT_EQ(presented(), QStringLiteral("sheet"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(400);
    EXPECT_EQ(presented(), QString());
    EXPECT_TRUE(harness.item(QStringLiteral("base"))->isEnabled());
}

TEST_F(PresentationTest, ChoosingAMenuEntryOrPressingBesideTheMenuNeverActsOnTheScreenUnderIt)
{
    open("menu");
    harness.settle(300);
    EXPECT_FALSE(harness.item(QStringLiteral("base"))->isEnabled());
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry")));
    harness.settle(300);
    EXPECT_EQ(log(), QStringLiteral("entry chosen"));
    EXPECT_EQ(harness.root()->property("baseTaps").toInt(), 0) << "the entry's tap reached the screen below";

    open("menu");
    harness.settle(300);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 400));
    harness.settle(300);
    EXPECT_EQ(presented(), QString()) << "a press beside the menu closes it";
    EXPECT_EQ(harness.root()->property("baseTaps").toInt(), 0) << "and does nothing else";
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 400));
    harness.settle();
    EXPECT_EQ(harness.root()->property("baseTaps").toInt(), 1);
}

TEST_F(PresentationTest, ATapBesideASheetNeverReachesTheScreenUnderIt)
{
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 40));
    harness.settle();
    ASSERT_EQ(harness.root()->property("baseTaps").toInt(), 1) << "the screen takes taps while nothing is presented";

    open("sheet");
    harness.settle(400);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 40));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 300));
    harness.settle();
    EXPECT_EQ(harness.root()->property("baseTaps").toInt(), 1);
}
