// A menu from the keyboard: Up and Down, Home and End move its highlight over the entries on show, Return, Enter
// and Space choose the highlighted one, and each opening starts without a highlight.
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using vexlo::test::QmlHarness;

namespace {

// Six entries, of which "c" is hidden and "d" disabled; the menu is shorter than its list, which scrolls.
const char* menuSource = R"(
import QtQuick
import Vexlo.UI

Item {
    id: root
    width: 400
    height: 400
    property var chosen: []
    property alias menu: menu
    MenuPopup {
        id: menu
        width: 200
        height: 150
        Flickable {
            objectName: "menuList"
            anchors.fill: parent
            clip: true
            contentHeight: column.implicitHeight
            Column {
                id: column
                width: parent.width
                Text { text: "Heading"; height: 30 }
                Repeater {
                    model: ["a", "b", "c", "d", "e", "f"]
                    delegate: MenuEntry {
                        required property string modelData
                        objectName: "entry_" + modelData
                        width: column.width
                        visible: modelData !== "c"
                        enabled: modelData !== "d"
                        onActivated: {
                            root.chosen = root.chosen.concat([modelData]);
                            menu.close();
                        }
                    }
                }
            }
        }
    }
}
)";

// Gives each test a freshly loaded menu in a window that holds the keyboard focus. A test calls
// open(), sends keys with press(), and reads the outcome from highlighted(), isOpen() and the
// root's chosen list.
class MenuKeys : public ::testing::Test
{
protected:
    // GoogleTest skips the test body when an ASSERT fails in here, so the tests can rely on menu
    // and focus being set.
    void SetUp() override
    {
        ASSERT_TRUE(harness.loadSource(menuSource));
        // The popup is reached through the root's alias property, as a plain QObject whose methods
        // and properties are used by name.
        menu = harness.root()->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        focus = std::make_unique<vexlo::test::DisplayFocus>(harness.window());
        ASSERT_TRUE(focus->hold());
    }

    void open()
    {
        // The list lives on the root and outlasts an opening, so without this a choice made in one
        // case would still be there in the next.
        harness.root()->setProperty("chosen", QVariantList{});
        QMetaObject::invokeMethod(menu, "open");
        // Opening takes test time, and keys sent before the menu is fully open could miss it.
        ASSERT_TRUE(harness.settleUntil([&] { return isOpen(); }));
    }
    void press(const std::vector<Qt::Key>& keys)
    {
        for (const Qt::Key key : keys) {
            QTest::keyClick(harness.window(), key);
            // Each key gets a moment to take effect before the next, since every move starts from
            // the highlight that the last one left.
            harness.settle(20);
        }
    }
    /// The entries that show the highlight, by name.
    QStringList highlighted() const
    {
        // All six entries are asked, the hidden and the disabled one too. A second highlight, or
        // one on an entry that cannot be chosen, then shows up as a difference in the list.
        QStringList names;
        for (const char* name : {"entry_a", "entry_b", "entry_c", "entry_d", "entry_e", "entry_f"}) {
            if (harness.item(QString::fromLatin1(name))->property("highlighted").toBool())
                names << QString::fromLatin1(name);
        }
        return names;
    }
    /// Fully open: shown, and neither fading in nor out.
    bool isOpen() const { return menu->property("opened").toBool(); }

    // Declared before focus on purpose: members are destroyed in reverse order, so the focus is
    // given up while the harness and its window still exist.
    QmlHarness harness{QSize(400, 400)};
    // Belongs to the loaded view, so the fixture does not delete it.
    QObject* menu = nullptr;
    // Starts empty and is filled in SetUp after the load. It stays a member so that the focus is
    // held until the test is over.
    std::unique_ptr<vexlo::test::DisplayFocus> focus;
};

TEST_F(MenuKeys, ArrowsHomeAndEndMoveTheHighlightOverTheEntriesOnShow)
{
    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        const char* highlighted;
    };
    // The order on show is a, b, e, f. Three times Down goes a, b, e, and End followed by two Ups
    // goes f, e, b. Nine times Down reaches f on the fourth press, and the other five must leave
    // it there and not wrap round to a.
    const Case cases[] = {
        {"down starts at the first", {Qt::Key_Down}, "entry_a"},
        {"up starts at the last", {Qt::Key_Up}, "entry_f"},
        {"down steps on", {Qt::Key_Down, Qt::Key_Down}, "entry_b"},
        {"a hidden and a disabled entry are passed over", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "entry_e"},
        {"back over them", {Qt::Key_End, Qt::Key_Up, Qt::Key_Up}, "entry_b"},
        {"down stops at the last", std::vector<Qt::Key>(9, Qt::Key_Down), "entry_f"},
        {"up stops at the first", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, "entry_a"},
        {"end", {Qt::Key_End}, "entry_f"},
        {"home", {Qt::Key_End, Qt::Key_Home}, "entry_a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        press(c.keys);
        // Comparing with a list of one name also rules out a second highlight.
        EXPECT_EQ(highlighted(), QStringList{QString::fromLatin1(c.highlighted)});
        EXPECT_TRUE(isOpen());
        // Closed and given time to fade out, so that the next case begins with a real opening and
        // no highlight.
        QMetaObject::invokeMethod(menu, "close");
        harness.settle(200);
    }
}

TEST_F(MenuKeys, ReturnEnterAndSpaceChooseTheHighlightedEntryAndNothingWithoutOne)
{
    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        // Empty when the keys must choose nothing; in that case the menu is also expected to stay
        // open.
        QStringList chosen;
    };
    // Up from no highlight goes to the last entry, which is why Space chooses f. In the last case
    // no arrow key comes first, so neither Return nor Space has an entry to act on.
    const Case cases[] = {
        {"return", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {"b"}},
        {"enter", {Qt::Key_Down, Qt::Key_Enter}, {"a"}},
        {"space", {Qt::Key_Up, Qt::Key_Space}, {"f"}},
        {"nothing highlighted", {Qt::Key_Return, Qt::Key_Space}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        press(c.keys);
        EXPECT_EQ(harness.root()->property("chosen").toStringList(), c.chosen);
        // An entry's handler closes the menu after noting the choice. The menu must therefore be
        // open exactly when nothing was chosen.
        EXPECT_EQ(isOpen(), c.chosen.isEmpty());
        QMetaObject::invokeMethod(menu, "close");
        harness.settle(200);
    }
}

TEST_F(MenuKeys, TheHighlightScrollsIntoViewAndAnOpeningStartsWithoutOne)
{
    open();
    auto* list = harness.item(QStringLiteral("menuList"));
    ASSERT_NE(list, nullptr);
    // Both rectangles are in scene coordinates, so the scroll position is included. contains() is
    // true only if the whole entry lies inside the list, not just a part of it.
    const auto inView = [&](const char* name) {
        const QRectF entry = harness.sceneRect(QString::fromLatin1(name));
        const QRectF view = harness.sceneRect(QStringLiteral("menuList"));
        return view.contains(entry);
    };
    // The last entry has to start outside the 150 point high menu, or the scrolling checks below
    // would pass without any scrolling.
    EXPECT_FALSE(inView("entry_f"));
    press({Qt::Key_End});
    EXPECT_GT(list->property("contentY").toReal(), 0);
    EXPECT_TRUE(inView("entry_f"));
    press({Qt::Key_Home});
    EXPECT_TRUE(inView("entry_a"));

    // The menu is closed with the highlight on entry_a, so there is something for the next opening
    // to forget.
    press({Qt::Key_Escape});
    ASSERT_TRUE(harness.settleUntil([&] { return !isOpen(); }));
    open();
    EXPECT_TRUE(highlighted().isEmpty());
    // If the old position were still remembered, Down would step on to entry_b.
    press({Qt::Key_Down});
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("entry_a")});
}

} // namespace
