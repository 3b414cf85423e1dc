// Mouse wheels and touchpads over stacked popups: the popup on top scrolls, also over a modal one (a sheet opened
// from a cover), and what a modal popup covers does not.
#include "tests/support/QmlHarness.h"
#include "tests/support/WheelEvents.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::test::ScrollDevice;

namespace {

// The window's own list, a full-window cover, a smaller sheet over it and a menu that leaves the rest in use,
// each with a list that scrolls.
const QByteArray scene = R"(
import QtQuick
import QtQuick.Controls

Item {
    id: root
    component Scroll: Flickable {
        anchors.fill: parent
        contentHeight: 3000
        boundsBehavior: Flickable.StopAtBounds
        Rectangle { width: parent.width; height: 3000; color: "gray" }
    }
    function show(names) {
        for (const name of names)
            ({ cover: cover, sheet: sheet, menu: menu, modelessSheet: modelessSheet })[name].open()
    }

    Scroll { objectName: "contentScroll" }
    Popup {
        id: cover
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        contentItem: Scroll { objectName: "coverScroll" }
    }
    Popup {
        id: modelessSheet
        parent: Overlay.overlay
        modal: false
        x: 40; y: 200; width: 300; height: 300
        padding: 0
        contentItem: Scroll { objectName: "modelessSheetScroll" }
    }
    Popup {
        id: sheet
        parent: Overlay.overlay
        modal: true
        dim: true
        x: 40; y: 200; width: 300; height: 300
        padding: 0
        contentItem: Scroll { objectName: "sheetScroll" }
    }
    Popup {
        id: menu
        parent: Overlay.overlay
        modal: false
        x: 60; y: 220; width: 120; height: 120
        padding: 0
        contentItem: Scroll { objectName: "menuScroll" }
    }
}
)";

struct WheelCase
{
    const char* name;
    QStringList shown;   ///< popups opened, in this order
    QPointF at;          ///< where the scroll happens, in the window
    QStringList scrolls; ///< the lists that move (all others stay)
};

void PrintTo(const WheelCase& wheelCase, std::ostream* out)
{
    *out << wheelCase.name;
}

const QStringList allLists{"contentScroll", "coverScroll", "modelessSheetScroll", "sheetScroll", "menuScroll"};

class PopupWheelTest : public ::testing::TestWithParam<std::tuple<WheelCase, ScrollDevice>>
{
};

TEST_P(PopupWheelTest, ScrollsOnlyWhatTakesInputThere)
{
    const auto& [wheelCase, device] = GetParam();
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(scene));
    QMetaObject::invokeMethod(harness.root(), "show", Q_ARG(QVariant, QVariant(wheelCase.shown)));
    harness.settle(300);

    vexlo::test::scrollAt(harness.window(), wheelCase.at, device, device == ScrollDevice::Wheel ? 3 : 120);
    harness.settle(600);

    for (const QString& list : allLists) {
        const qreal contentY = harness.find(list)->property("contentY").toReal();
        if (wheelCase.scrolls.contains(list))
            EXPECT_GT(contentY, 20) << list.toStdString() << " did not scroll: " << contentY;
        else
            EXPECT_EQ(contentY, 0) << list.toStdString() << " scrolled";
    }
}

const WheelCase cases[] = {
    {"TheWindowsList", {}, {200, 400}, {"contentScroll"}},
    {"ASheetOverTheWindow", {"sheet"}, {200, 400}, {"sheetScroll"}},
    {"NotTheWindowBesideAModalSheet", {"sheet"}, {200, 700}, {}},
    {"ACover", {"cover"}, {200, 400}, {"coverScroll"}},
    {"ASheetOpenedFromACover", {"cover", "sheet"}, {200, 400}, {"sheetScroll"}},
    {"NotTheCoverBesideASheetOpenedFromIt", {"cover", "sheet"}, {200, 700}, {}},
    {"AMenuOverASheetOverACover", {"cover", "sheet", "menu"}, {120, 280}, {"menuScroll"}},
    {"TheSheetBesideAMenuOverIt", {"cover", "sheet", "menu"}, {300, 450}, {"sheetScroll"}},
    {"AMenuOverTheWindow", {"menu"}, {120, 280}, {"menuScroll"}},
    {"TheWindowBesideAMenu", {"menu"}, {300, 700}, {"contentScroll"}},
    {"AModelessSheetOverACover", {"cover", "modelessSheet"}, {200, 400}, {"modelessSheetScroll"}},
    {"TheCoverBesideAModelessSheet", {"cover", "modelessSheet"}, {200, 700}, {"coverScroll"}},
};

INSTANTIATE_TEST_SUITE_P(Popups, PopupWheelTest,
                         ::testing::Combine(::testing::ValuesIn(cases),
                                            ::testing::Values(ScrollDevice::Wheel, ScrollDevice::Touchpad)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    vexlo::test::deviceName(std::get<1>(info.param));
                         });

} // namespace
