// The home tab's small views in the harness: the step comparison, the mode pickers in their popovers, and the
// insight section and line with their tap rules.
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Colors.h"
#include "platform/widgets/WidgetCenter.h"
#include "tests/app/home/ScriptedHomeServices.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

// Loads small QML snippets into a test window, drives them through properties, taps and raw mouse
// clicks, and reads the result back from items found by objectName. In the snippets with a mode,
// the root item plays the owner: it holds the mode, receives the picks and decides whether the
// mode changes. The helpers turn the live item tree into plain values such as bar counts, row
// titles and checkmark opacities, so that one comparison covers a whole list. Changes take effect
// through bindings and transitions, so the tests settle the harness before they read positions or
// the popover state. Widget reloads are counted by a real widget center behind scripted services.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using vexlo::widgets::WidgetCenter;

namespace {

// Put in front of a snippet to make a complete QML document. The snippets use types from these
// modules without importing anything themselves.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\nimport Vexlo.Home\n";

/// Home services whose widget reloads go to `center`.
std::unique_ptr<vexlo::test::ScriptedHomeServices> reloadingInto(WidgetCenter& center)
{
    // The callback holds `center` by reference, so the center has to outlive the services. The
    // tests declare the center first, which destroys it last.
    auto services = std::make_unique<vexlo::test::ScriptedHomeServices>();
    services->onReloadWidgetTimelines = [&center] { center.reloadAllTimelines(); };
    return services;
}

// The fill colours expected without a theme preset: the first while the steps are below the
// average, the second once they reach it.
const QColor classicInProgress(0xED, 0x77, 0x2F);
const QColor classicCompleted(0x34, 0xC7, 0x59);

// How many of the bars under `parentName` are drawn in `color`.
int barsIn(QmlHarness& harness, const QString& parentName, const QColor& color)
{
    QQuickItem* row = harness.item(parentName);
    // -1 keeps a missing row apart from a row in which no bar has the colour, which gives 0.
    if (!row)
        return -1;
    int count = 0;
    // Looks at direct visual children and filters by name, so another item in the row is not
    // counted as a bar. The colour has to match exactly.
    for (QQuickItem* bar : row->childItems()) {
        if (bar->objectName() == QLatin1String("comparisonBar") && bar->property("color").value<QColor>() == color)
            ++count;
    }
    return count;
}

int barCount(QQuickItem* row)
{
    int count = 0;
    // The comparison adds 1 for a bar and 0 for anything else, so a row without bars gives 0.
    for (QQuickItem* bar : row->childItems())
        count += bar->objectName() == QLatin1String("comparisonBar");
    return count;
}

bool popoverOpen(QmlHarness& harness)
{
    // A popover that cannot be found counts as closed. The check for a closed popover therefore
    // passes in both cases, while the check for an open one needs the object to exist.
    QObject* popover = harness.find(QStringLiteral("insightPopover"));
    return popover && popover->property("opened").toBool();
}

QStringList pickerTitles(QmlHarness& harness)
{
    QStringList titles;
    // The titles keep the order in which the harness finds them, and the tests compare that order
    // with the rows from top to bottom.
    for (QObject* title : harness.findAll(QStringLiteral("modePickerTitle")))
        titles.append(title->property("text").toString());
    return titles;
}

QList<double> checkmarks(QmlHarness& harness)
{
    QList<double> opacities;
    // Reads opacity and not visibility, because an unselected row keeps its checkmark in the
    // layout and only makes it transparent. The list has one entry per row, so {0, 1, 0} means
    // that the second of three is selected.
    for (QObject* check : harness.findAll(QStringLiteral("modePickerCheckmark")))
        opacities.append(check->property("opacity").toDouble());
    return opacities;
}

} // namespace

// Four copies of the view cover the sides of the rule: below the average, exactly on it, one step
// short of it, and a view with neither bars nor an average.
TEST(AverageStepComparisonView, BarsColoursAndSummary)
{
    QmlHarness harness({393, 260});
    // Animation is off in all four views, so the bars and texts can be checked right after
    // loading. Three of them leave `totalBars` alone and so show the default number of bars.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Column {
        y: 16; width: parent.width; spacing: 22
        AverageStepComparisonView {
            id: behind; objectName: "behind"; anchors.horizontalCenter: parent.horizontalCenter
            currentSteps: 6000; averageSteps: 8000; enableAnimation: false
        }
        AverageStepComparisonView {
            objectName: "even"; anchors.horizontalCenter: parent.horizontalCenter
            currentSteps: 8000; averageSteps: 8000; enableAnimation: false
        }
        AverageStepComparisonView {
            objectName: "sapphire"; anchors.horizontalCenter: parent.horizontalCenter
            currentSteps: 7999; averageSteps: 8000; colorThemePreset: "sapphire"; enableAnimation: false
        }
        AverageStepComparisonView {
            objectName: "noBars"; anchors.horizontalCenter: parent.horizontalCenter
            currentSteps: 100; averageSteps: 0; totalBars: 0; enableAnimation: false
        }
    }
})"));
    // The four views use the same names for their inner items, so a name alone is ambiguous. This
    // climbs from each match through its QObject parents until it meets the wanted view, and gives
    // null when no match lies inside that view.
    auto part = [&](const char* view, const char* name) {
        for (QObject* found : harness.findAll(QString::fromLatin1(name))) {
            for (QObject* p = found; p; p = p->parent()) {
                if (p->objectName() == QLatin1String(view))
                    return qobject_cast<QQuickItem*>(found);
            }
        }
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* behindBars = part("behind", "comparisonBars");
    ASSERT_TRUE(behindBars);
    // `barsIn` searches by name, so the row gets a name of its own first. From here on `part` no
    // longer finds it as "comparisonBars", which is why the pointer is kept for the later checks.
    behindBars->setObjectName(QStringLiteral("behindBars"));
    EXPECT_EQ(barCount(behindBars), 20);
    // 6,000 of 8,000 steps is 0.75, and 0.75 of 20 bars is 15.
    EXPECT_EQ(barsIn(harness, QStringLiteral("behindBars"), classicInProgress), 15);
    EXPECT_EQ(part("behind", "comparisonText")->property("text").toString(),
              QStringLiteral("2,000 behind 8,000 average"));
    EXPECT_EQ(part("behind", "comparisonArrow")->property("name").toString(), QStringLiteral("arrow.down.right"));
    EXPECT_EQ(part("behind", "comparisonText")->property("color").value<QColor>(), classicInProgress);

    part("even", "comparisonBars")->setObjectName(QStringLiteral("evenBars"));
    // Reaching the average exactly is already the completed side: all 20 bars are filled in the
    // completed colour, and the text says "0 ahead" instead of "0 behind".
    EXPECT_EQ(barsIn(harness, QStringLiteral("evenBars"), classicCompleted), 20);
    EXPECT_EQ(part("even", "comparisonText")->property("text").toString(), QStringLiteral("0 ahead of 8,000 average"));
    EXPECT_EQ(part("even", "comparisonArrow")->property("name").toString(), QStringLiteral("arrow.up.right"));

    part("sapphire", "comparisonBars")->setObjectName(QStringLiteral("sapphireBars"));
    // 7,999 / 8,000 of 20 bars is 19.9975, and 19 are expected. The share is rounded down, so the
    // last bar stays empty until the average is really reached. The colour is the one the preset
    // gives for progress.
    EXPECT_EQ(barsIn(harness, QStringLiteral("sapphireBars"), QColor(0x2E, 0x5B, 0xB6)), 19);

    // No bars: an empty row, and the summary still reads (an average of 0 counts as ahead).
    EXPECT_EQ(barCount(part("noBars", "comparisonBars")), 0);
    EXPECT_EQ(part("noBars", "comparisonText")->property("text").toString(), QStringLiteral("100 ahead of 0 average"));
    EXPECT_TRUE(QmlHarness::isShown(part("noBars", "comparisonSummary")));

    // The empty bars are the secondary colour at 0.3, whatever the side.
    const QColor secondary = harness.viewServices().colors.secondaryLabel();
    // Index 19 is the last of the 20 bars, and it is empty because 15 are filled. This relies on
    // the bars being the first children of their row, in order.
    const QColor empty = behindBars->childItems().at(19)->property("color").value<QColor>();
    // `rgb()` leaves the alpha out, so the base colour is compared here and the fading separately
    // below, with a small tolerance for colour rounding.
    EXPECT_EQ(empty.rgb(), secondary.rgb());
    EXPECT_NEAR(empty.alphaF(), secondary.alphaF() * 0.3, 0.01);

    // New steps move the fill.
    harness.find(QStringLiteral("behind"))->setProperty("currentSteps", 2000);
    harness.settle();
    // 2,000 / 8,000 of 20 bars is 5. The bars are looked up again in the same row, which shows
    // that the view updates without being rebuilt.
    EXPECT_EQ(barsIn(harness, QStringLiteral("behindBars"), classicInProgress), 5);
    // Puts the first value back, so the pictures show the view with 15 filled bars.
    harness.find(QStringLiteral("behind"))->setProperty("currentSteps", 6000);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AverageStepComparisonView"), 450));
}

// The list reports a pick and leaves its selection to whoever owns the mode. A version that moved
// the checkmark on its own would show a mode that the owner may have refused.
TEST(CalendarModePickerList, ReportsTapsAndLeavesTheCheckmarkToItsOwner)
{
    QmlHarness harness({393, 300});
    // The host records each pick but writes it back to `mode` only while `follow` is true. That
    // lets one snippet play an owner who ignores a pick and, later, one who accepts it.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: host
    color: Colors.appBackground
    property string mode: "daily"
    property var picks: []
    property bool follow: false
    CalendarModePickerList {
        objectName: "list"; x: 20; y: 20
        selection: host.mode
        onChosen: mode => {
            host.picks = host.picks.concat([mode])
            if (host.follow)
                host.mode = mode
        }
    }
})"));
    // The snippet gives no width, so 200 is the width the list chooses for itself.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("list")).width(), 200);
    EXPECT_EQ(pickerTitles(harness), (QStringList{"Day", "Week", "Month"}));
    EXPECT_EQ(checkmarks(harness), (QList<double>{1, 0, 0}));
    // The labels stay aligned: the hidden checkmarks keep their room.
    const auto titles = harness.findAll(QStringLiteral("modePickerTitle"));
    // Row 0 is checked and row 1 is not. Equal left edges show that a hidden checkmark takes the
    // same room as a visible one.
    EXPECT_EQ(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(titles[0])).x(),
              QmlHarness::sceneRect(qobject_cast<QQuickItem*>(titles[1])).x());

    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_weekly")));
    // The signal carries the stored mode name, "weekly", and not the title "Week" that the row
    // displays.
    EXPECT_EQ(harness.root()->property("picks").toStringList(), QStringList{"weekly"});
    EXPECT_EQ(checkmarks(harness), (QList<double>{1, 0, 0})); // the owner did not change the selection
    // From now on the host accepts picks, so the next tap moves the checkmark through the owner's
    // binding.
    harness.root()->setProperty("follow", true);
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_monthly")));
    EXPECT_EQ(checkmarks(harness), (QList<double>{0, 0, 1}));
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_monthly"))); // the selected row reports too
    EXPECT_EQ(harness.root()->property("picks").toStringList(), (QStringList{"weekly", "monthly", "monthly"}));
    // Only one mode can be selected at a time, and the role tells assistive technology so.
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("modePickerRow_monthly")), QAccessible::RadioButton);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("CalendarModePickerList"), 450));
}

TEST(CalendarModePickerList, StaysAPopoverOnACompactWindow)
{
    QmlHarness harness({393, 500});
    // The button sits at y 360 in a window 500 high, which leaves 360 above it and 104 below. Its
    // centre is at x 40 + 45 = 85, close to the left edge, so the sideways placement is tested
    // too.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Rectangle {
        id: button; objectName: "button"; x: 40; y: 360; width: 90; height: 36; radius: 18; color: Colors.systemFill
        ModePopover {
            objectName: "insightPopover"; anchorItem: button
            contentItem: CalendarModePickerList { selection: "weekly" }
        }
    }
})"));
    auto* popover = harness.find(QStringLiteral("insightPopover"));
    ASSERT_TRUE(popover);
    // The popover is held as a plain QObject, so its QML method is called by name.
    QMetaObject::invokeMethod(popover, "open");
    harness.settle(300);
    EXPECT_TRUE(popoverOpen(harness));
    // A small panel pointing at the button from above, inside the window: no sheet, no cover.
    QQuickItem* week = harness.item(QStringLiteral("modePickerRow_weekly"));
    ASSERT_TRUE(week);
    const QRectF button = harness.sceneRect(QStringLiteral("button"));
    const QRectF row = QmlHarness::sceneRect(week);
    EXPECT_LT(row.bottom(), button.top());
    // A panel 200 wide centred on x 85 would start at -15. It has to be pushed right to keep a
    // margin of 8 from the window's edge.
    EXPECT_GE(row.left(), 8);
    // The arrow points down at the button and may overlap it by up to one unit.
    EXPECT_LE(harness.sceneRect(QStringLiteral("popoverArrow")).bottom(), button.top() + 1);
    // The arrow stays over the middle of the button even though the panel was shifted. It must not
    // simply sit in the middle of the panel.
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("popoverArrow")).center().x(), button.center().x(), 1);
    EXPECT_EQ(popover->property("width").toDouble(), 200);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("CalendarModePickerList_Popover"), 450));

    // With no room above, it opens below, its arrow on top, still inside the window.
    QMetaObject::invokeMethod(popover, "close");
    harness.settle(300);
    // The button moves while the popover is closed, so the next opening has to choose its side
    // afresh. With only 24 above the button, the panel must go below it.
    harness.item(QStringLiteral("button"))->setPosition({290, 24});
    QMetaObject::invokeMethod(popover, "open");
    harness.settle(300);
    const QRectF moved = harness.sceneRect(QStringLiteral("button"));
    EXPECT_GT(QmlHarness::sceneRect(harness.item(QStringLiteral("modePickerRow_daily"))).top(), moved.bottom());
    EXPECT_GE(harness.sceneRect(QStringLiteral("popoverArrow")).top(), moved.bottom() - 1);
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("popoverArrow")).center().x(), moved.center().x(), 1);
    // The button's centre is now at x 290 + 45 = 335. A panel 200 wide centred there would reach
    // 435, so it has to shift left to end at or before 385.
    EXPECT_LE(QmlHarness::sceneRect(harness.item(QStringLiteral("modePickerRow_daily"))).right(), 393 - 8);
    EXPECT_FALSE(harness.grabPng(QStringLiteral("CalendarModePickerList_PopoverBelow")).isEmpty());
}

namespace {

// The host starts in a mode for which this section has no content. A plain rectangle stands in for
// the yearly view, so the section is tested without the real one. Its `enableAnimation` starts as
// true, so reading false later proves that the section passed its own value on. Its implicit
// height of 40 is the section height expected in that mode.
const QByteArray sectionHost = R"(
Rectangle {
    id: host
    color: Colors.appBackground
    property string mode: "motivationalMessage"
    property var comparison: ({ currentSteps: 6000, averageSteps: 8000 })
    property var picks: []
    property HomeServices services: null
    HomeInsightSection {
        objectName: "section"; x: 16; y: 420; width: parent.width - 32
        mode: host.mode
        services: host.services
        comparison: host.comparison
        yearlyProgress: ({ fraction: 0.42 })
        enableAnimation: false
        yearlyGoalView: Rectangle {
            objectName: "yearlyStandIn"
            property var progress
            property bool enableAnimation: true
            implicitWidth: 240; implicitHeight: 40; radius: 8; color: Colors.systemFill
        }
        onModePicked: mode => { host.picks = host.picks.concat([mode]); host.mode = mode }
    }
})";

} // namespace

// Walks one section through its modes and checks that its height follows the content and is 0 when
// there is nothing to show, so an empty insight leaves no gap and catches no taps.
TEST(HomeInsightSection, ContentAndTapRulesByMode)
{
    QmlHarness harness({393, 560});
    ASSERT_TRUE(harness.loadSource(imports + sectionHost));
    QQuickItem* section = harness.item(QStringLiteral("section"));
    ASSERT_TRUE(section);
    // The default mode shows nothing, and its place takes no tap.
    EXPECT_EQ(section->height(), 0);
    // The click goes to the middle of the window at the section's own y. A raw click is used
    // because an item of height 0 offers no area to tap.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 420));
    harness.settle();
    EXPECT_FALSE(popoverOpen(harness));

    harness.root()->setProperty("mode", QStringLiteral("stepComparison"));
    harness.settle();
    EXPECT_GT(section->height(), 20);
    EXPECT_TRUE(harness.isShown(QStringLiteral("insightComparison")));

    // No average: nothing shows.
    harness.root()->setProperty("comparison", QVariant::fromValue(nullptr));
    // The mode is still the comparison here. Without data to compare, the mode alone is not enough
    // to take up room.
    harness.settle();
    EXPECT_EQ(section->height(), 0);
    EXPECT_FALSE(harness.isShown(QStringLiteral("insightComparison")));

    // The yearly goal fills the slot with its progress.
    harness.root()->setProperty("mode", QStringLiteral("yearlyGoal"));
    // The comparison is still null at this point, so the yearly goal is shown to need no average.
    harness.settle();
    QQuickItem* yearly = harness.item(QStringLiteral("yearlyStandIn"));
    ASSERT_TRUE(yearly);
    // The fraction arrives as the host set it, passed through the section into the slotted view.
    EXPECT_DOUBLE_EQ(yearly->property("progress").toMap().value(QStringLiteral("fraction")).toDouble(), 0.42);
    EXPECT_FALSE(yearly->property("enableAnimation").toBool());
    EXPECT_EQ(section->height(), 40);
}

// Follows one section through opening, closing and picking. The steps build on each other: each
// one expects the popover to be as the step before left it.
TEST(HomeInsightSection, PickerOpensOnTapAndAPickReloadsTheWidgets)
{
    QmlHarness harness({393, 560});
    // Declared before the services, because their reload callback refers to it.
    WidgetCenter widgetCenter;
    const auto services = reloadingInto(widgetCenter);
    ASSERT_TRUE(harness.loadSource(imports + sectionHost,
                                   {{QStringLiteral("services"), QVariant::fromValue<QObject*>(services.get())}}));
    harness.root()->setProperty("mode", QStringLiteral("stepComparison"));
    harness.settle();
    ASSERT_TRUE(harness.tap(QStringLiteral("section")));
    harness.settle(300);
    ASSERT_TRUE(popoverOpen(harness));
    // The section's own flag has to agree with the popover at each step. If the two drifted apart,
    // the next tap would act on the wrong state.
    EXPECT_TRUE(harness.find(QStringLiteral("section"))->property("showPicker").toBool());
    // There is no "Message" entry here: the section shows no message. The line under the step
    // count offers it as a fourth choice.
    EXPECT_EQ(pickerTitles(harness), (QStringList{"Off", "Average", "Yearly Goal"}));
    EXPECT_EQ(checkmarks(harness), (QList<double>{0, 1, 0}));
    EXPECT_EQ(harness.sceneRect(QStringLiteral("insightPicker")).width(), 220);
    EXPECT_LT(harness.sceneRect(QStringLiteral("insightPicker")).bottom(),
              harness.sceneRect(QStringLiteral("section")).top());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("HomeInsightSection_Picker"), 450));

    // A second tap on the section closes the popover; so does a press anywhere else.
    ASSERT_TRUE(harness.tap(QStringLiteral("section")));
    // The tap lands outside the panel and on the section at once. If the press closed the popover
    // and the tap then toggled it, it would be open again, so the state is read after settling.
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
    EXPECT_FALSE(harness.find(QStringLiteral("section"))->property("showPicker").toBool());
    ASSERT_TRUE(harness.tap(QStringLiteral("section")));
    harness.settle(300);
    ASSERT_TRUE(popoverOpen(harness));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 60));
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
    // The flag must also be reset when the popover closes by itself. The tap that follows has to
    // open it at the first try.
    EXPECT_FALSE(harness.find(QStringLiteral("section"))->property("showPicker").toBool());
    ASSERT_TRUE(harness.tap(QStringLiteral("section")));
    harness.settle(300);
    ASSERT_TRUE(popoverOpen(harness));

    // Picking the current mode closes the popover, keeps the mode and still reloads the widgets, once.
    const int before = widgetCenter.reloadRequestCount();
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_stepComparison")));
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
    EXPECT_FALSE(harness.find(QStringLiteral("section"))->property("showPicker").toBool());
    // A single entry: opening and dismissing the picker earlier reported no pick.
    EXPECT_EQ(harness.root()->property("picks").toStringList(), QStringList{"stepComparison"});
    EXPECT_EQ(widgetCenter.reloadRequestCount(), before + 1);

    // Off removes the insight and its tap at once.
    ASSERT_TRUE(harness.tap(QStringLiteral("section")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_off")));
    harness.settle(300);
    // The section only reports the pick. The host's handler wrote it into `mode`, and the section
    // then collapsed through its binding.
    EXPECT_EQ(harness.root()->property("mode").toString(), QStringLiteral("off"));
    EXPECT_EQ(widgetCenter.reloadRequestCount(), before + 2);
    EXPECT_EQ(harness.item(QStringLiteral("section"))->height(), 0);
    // The same spot as the section's top edge, which must no longer open the picker.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 420));
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
}

namespace {

// The line gets a message and a comparison from the start, so changing the mode alone decides
// which one appears. No height is set, so the line keeps the height it asks for.
const QByteArray lineHost = R"(
Rectangle {
    id: host
    color: Colors.cardBackground
    property string mode: "motivationalMessage"
    property var picks: []
    property HomeServices services: null
    StepCountInsightLine {
        objectName: "line"; y: 380; width: parent.width
        mode: host.mode
        services: host.services
        comparison: ({ currentSteps: 9100, averageSteps: 8000 })
        message: "You're on a roll, keep it going!"
        enableAnimation: false
        onModePicked: mode => { host.picks = host.picks.concat([mode]); host.mode = mode }
    }
})";

/// The line as the card places it: as tall as it asks, in the middle of the space under the figures.
const QByteArray placedLineHost = R"(
Rectangle {
    id: host
    color: Colors.cardBackground
    property string mode: "motivationalMessage"
    property HomeServices services: null
    StepCountInsightLine {
        objectName: "line"; width: parent.width
        height: implicitHeight
        y: 200 + Math.max(0, (host.height - 200 - implicitHeight) / 2)
        mode: host.mode
        services: host.services
        comparison: ({ currentSteps: 9100, averageSteps: 8000 })
        message: "You're on a roll, keep it going!"
        enableAnimation: false
    }
})";

} // namespace

TEST(StepCountInsightLine, MessageReflowsWithTheWidth)
{
    QmlHarness harness({320, 520});
    ASSERT_TRUE(harness.loadSource(imports + lineHost));
    // Pairs of window width and expected text size. The first two sizes are a twentieth of the
    // width: 320 / 20 = 16 and 400 / 20 = 20. For 600 that would be 30, but 24 is expected, so the
    // growth stops by then.
    const std::pair<int, double> cases[] = {{320, 16}, {400, 20}, {600, 24}};
    for (const auto& [width, size] : cases) {
        harness.resize({width, 520});
        harness.settle(400);
        // Looked up in each round, so the check does not depend on the item surviving a resize.
        QQuickItem* message = harness.item(QStringLiteral("insightMessage"));
        ASSERT_TRUE(message);
        EXPECT_TRUE(QmlHarness::isShown(message));
        EXPECT_EQ(message->property("text").toString(), QStringLiteral("You're on a roll, keep it going!"));
        EXPECT_DOUBLE_EQ(message->property("fixedSize").toDouble(), size) << width;
    }
    harness.resize({393, 520});
    harness.settle(400);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("StepCountInsightLine_Message"), 450));
}

TEST(StepCountInsightLine, ItsHeightFollowsEachChangeOfMessageModeAndWidth)
{
    // The card changes the line's message, mode and width as its day and size change; the height follows each,
    // with no binding loop. The message is first shown after it was laid out unseen, as on a card whose mode is
    // read late.
    QmlHarness harness({393, 520});
    // Starting in the comparison mode means the message exists but is hidden when the first
    // changes arrive.
    ASSERT_TRUE(
        harness.loadSource(imports + placedLineHost, {{QStringLiteral("mode"), QStringLiteral("stepComparison")}}));
    QQuickItem* line = harness.item(QStringLiteral("line"));
    ASSERT_TRUE(line);
    const QString longMessage =
        QStringLiteral("Every step you take today counts towards the goal, so keep going until the ring is full!");
    // The order matters. The first two steps change the text and the width while the message is
    // hidden, and the third shows it, so a height measured before them would be wrong. Two mode
    // changes then switch back and forth, and the last three alter the text and width while the
    // message is visible.
    const std::function<void()> changes[] = {
        [&] { line->setProperty("message", longMessage); },
        [&] {
            harness.resize({320, 520});
        },
        [&] { harness.root()->setProperty("mode", QStringLiteral("motivationalMessage")); },
        [&] { harness.root()->setProperty("mode", QStringLiteral("stepComparison")); },
        [&] { harness.root()->setProperty("mode", QStringLiteral("motivationalMessage")); },
        [&] { line->setProperty("message", QStringLiteral("Short.")); },
        [&] {
            harness.resize({600, 520});
        },
        [&] { line->setProperty("message", longMessage); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // Adds the step's index to a failure, since the steps share the same checks.
        SCOPED_TRACE(i);
        changes[i]();
        harness.settle(50);
        EXPECT_GT(line->height(), 0);
        // The two modes used here show either the message or the comparison, so whichever is
        // visible is the one that must set the height.
        const QQuickItem* shown = harness.isShown(QStringLiteral("insightMessage"))
                                      ? harness.item(QStringLiteral("insightMessage"))
                                      : harness.item(QStringLiteral("insightComparison"));
        ASSERT_TRUE(shown);
        EXPECT_DOUBLE_EQ(line->height(), shown->height());
    }
    // QML reports a binding loop as a warning and carries on, so the heights alone could look
    // right. The empty list rules the loop out.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

// Opens the picker first from the message and then from the comparison, and ends with Off, where
// there is nothing left to tap.
TEST(StepCountInsightLine, EveryModeButOffOpensThePickerOfAllFour)
{
    QmlHarness harness({393, 520});
    WidgetCenter widgetCenter;
    const auto services = reloadingInto(widgetCenter);
    ASSERT_TRUE(harness.loadSource(imports + lineHost,
                                   {{QStringLiteral("services"), QVariant::fromValue<QObject*>(services.get())}}));
    ASSERT_TRUE(harness.tap(QStringLiteral("insightMessage")));
    harness.settle(300);
    ASSERT_TRUE(popoverOpen(harness));
    EXPECT_EQ(pickerTitles(harness), (QStringList{"Off", "Message", "Average", "Yearly Goal"}));
    // Message is the second entry and the current mode, so only the second checkmark is opaque.
    EXPECT_EQ(checkmarks(harness), (QList<double>{0, 1, 0, 0}));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("StepCountInsightLine_Picker"), 450));

    const int before = widgetCenter.reloadRequestCount();
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_stepComparison")));
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
    EXPECT_EQ(widgetCenter.reloadRequestCount(), before + 1);
    // The host accepted the pick, so the comparison replaces the message in the same line.
    EXPECT_FALSE(harness.isShown(QStringLiteral("insightMessage")));
    ASSERT_TRUE(harness.isShown(QStringLiteral("insightComparison")));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("StepCountInsightLine_Comparison"), 450));

    // Off: the line is empty and its place opens nothing.
    ASSERT_TRUE(harness.tap(QStringLiteral("insightComparison")));
    // The earlier pick closed the picker, so it has to be opened again from the content now on
    // show.
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_off")));
    harness.settle(300);
    EXPECT_EQ(widgetCenter.reloadRequestCount(), before + 2);
    EXPECT_EQ(harness.item(QStringLiteral("line"))->height(), 0);
    // One unit below the line's top at y 380, where a line with any content would take the click.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 381));
    harness.settle(300);
    EXPECT_FALSE(popoverOpen(harness));
    // Two picks in the order they were made. The click on the empty place added none.
    EXPECT_EQ(harness.root()->property("picks").toStringList(), (QStringList{"stepComparison", "off"}));
}
