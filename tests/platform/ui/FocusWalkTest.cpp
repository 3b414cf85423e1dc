// Walking a view with Tab: order, rings and scrolling into view, as the keyboard tests of every screen read them.
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <gtest/gtest.h>

using vexlo::test::DisplayFocus;
using vexlo::test::FocusWalkOptions;
using vexlo::test::QmlHarness;

namespace {

// Four ringed buttons down a list taller than its view, then one that takes the focus without a ring or a scroll.
const QByteArray list = R"(
import QtQuick
import Vexlo.UI

Item {
    Flickable {
        objectName: "list"
        width: 200; height: 200
        contentHeight: 700
        clip: true
        Column {
            spacing: 20
            Repeater {
                model: 4
                PlainButton {
                    required property int index
                    objectName: "button" + index
                    width: 200; height: 80
                }
            }
            Item { objectName: "bare"; width: 200; height: 80; activeFocusOnTab: true }
        }
    }
}
)";

} // namespace

// The walk starts with the list at its top. Each button is 80 high with 20 between, so they begin
// at 0, 100, 200 and 300 and the bare item at 400, while the view shows 200 at a time.
TEST(FocusWalk, ReadsTheOrderTheRingsAndWhetherTheListScrolledToEachControl)
{
    QmlHarness harness({200, 400});
    ASSERT_TRUE(harness.loadSource(list));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    EXPECT_FALSE(vexlo::test::isInView(harness.item(QStringLiteral("button3")))) << "below the view before the walk";
    const auto stops = vexlo::test::walkFocus(harness);
    // Asserted rather than expected, because the checks below index stops up to 4.
    ASSERT_EQ(vexlo::test::stopNames(stops),
              (QStringList{QStringLiteral("button0"), QStringLiteral("button1"), QStringLiteral("button2"),
                           QStringLiteral("button3"), QStringLiteral("bare")}));
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_TRUE(stops.at(i).ringShown) << i;
        EXPECT_TRUE(stops.at(i).inView) << i << ": the ring scrolls its control into view";
    }
    EXPECT_FALSE(stops.at(4).ringShown);
    // Button3 fits whole while the list is scrolled by 180 to 300, the bare item (400 to 480) only
    // from 280. This holds only if the ring scrolls no further than it must, so bringing button3
    // to the top would break it.
    EXPECT_FALSE(stops.at(4).inView) << "nothing scrolled the ringless control into view";
    // The names need not be neighbours: button2 and button3 lie between these two. Only their
    // order counts, so the swapped pair fails.
    EXPECT_TRUE(vexlo::test::reachedInOrder(stops, {QStringLiteral("button1"), QStringLiteral("bare")}));
    EXPECT_FALSE(vexlo::test::reachedInOrder(stops, {QStringLiteral("bare"), QStringLiteral("button1")}));
}

TEST(FocusWalk, StopsWhereAskedAndWalksBackwards)
{
    QmlHarness harness({200, 400});
    ASSERT_TRUE(harness.loadSource(list));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    FocusWalkOptions untilSecond;
    untilSecond.stopWhen = [](const vexlo::test::FocusStop& stop) { return stop.name == QLatin1String("button1"); };
    // The stop that ends the walk is counted too: button0, then button1.
    EXPECT_EQ(vexlo::test::walkFocus(harness, untilSecond).size(), 2);

    // Goes on from button1, where the walk above left the focus, so one step back lands on
    // button0. The order of the two walks matters.
    FocusWalkOptions back;
    back.backwards = true;
    back.maxSteps = 1;
    const auto stops = vexlo::test::walkFocus(harness, back);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.first().name, QStringLiteral("button0"));
}
