/*
 * Taps buttons of a small QML scene by object name and reads the tap counters on its root to see
 * which button took the click. Showing the first button moves the neighbour from x 100 to x 154
 * (44 wide plus 10 spacing), but only once the row is laid out again. The tap has to aim by that
 * new layout, or it could hit the neighbour, which still holds the old place.
 */
#include "app/shell/selftest/SelfTestHand.h"
#include "platform/core/QmlWarningLog.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vexlo;
using vexlo::test::QmlHarness;

namespace {

// Two buttons in a row, the first hidden: shown, it takes the place its neighbour held alone.
const QByteArray rowOfTwo = R"(
import QtQuick
Item {
    property int shownTaps: 0
    property int neighbourTaps: 0
    Row {
        objectName: "row"
        x: 100
        y: 100
        spacing: 10
        Rectangle {
            objectName: "shown"
            visible: false
            width: 44
            height: 44
            MouseArea { anchors.fill: parent; onClicked: parent.parent.parent.shownTaps++ }
        }
        Rectangle {
            objectName: "neighbour"
            width: 44
            height: 44
            MouseArea { anchors.fill: parent; onClicked: parent.parent.parent.neighbourTaps++ }
        }
    }
}
)";

} // namespace

TEST(SelfTestHand, ATapOnAButtonARowHasJustShownLandsOnItNotOnTheNeighbourItsPlaceWasGivenTo)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(rowOfTwo));
    harness.settle(100);
    QmlWarningLog* log = QmlWarningLog::current();
    ASSERT_NE(log, nullptr);
    SelfTestHand hand(*harness.window(), *log);
    hand.beginRoad(QStringLiteral("row"));
    // The second round shows the button again after it was hidden, so the tap has to land after a
    // repeated change of layout too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Shown and tapped in the same turn of the event loop, before a frame has placed it.
        harness.find(QStringLiteral("shown"))->setProperty("visible", true);
        ASSERT_TRUE(hand.tap(QStringLiteral("shown"))) << hand.problems().join(u'\n').toStdString();
        EXPECT_EQ(harness.root()->property("shownTaps").toInt(), round + 1);
        EXPECT_EQ(harness.root()->property("neighbourTaps").toInt(), 0);
        harness.find(QStringLiteral("shown"))->setProperty("visible", false);
        // Lets the row give the place back to the neighbour, so the next round starts from the
        // same layout as the first.
        harness.settle(50);
    }
    // With the first button hidden, the neighbour must be reachable in its old place again; this
    // is its first tap.
    ASSERT_TRUE(hand.tap(QStringLiteral("neighbour")));
    EXPECT_EQ(harness.root()->property("neighbourTaps").toInt(), 1);
}
