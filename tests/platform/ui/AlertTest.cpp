// The platform's alert: which buttons share a row and in what order, which one Return and Escape press, and
// that buttons with the longest texts wrap or stack without ever overlapping.
#include "platform/ui/presentation/AlertLayout.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::AlertLayout;

namespace {

// Builds a button in the map form the alert takes. The preferred key is left out unless it is
// true, so the cases also cover buttons that do not have it.
QVariantMap button(const char* text, AlertLayout::Role role = AlertLayout::Default, bool preferred = false)
{
    QVariantMap entry{{QStringLiteral("text"), QString::fromUtf8(text)}, {QStringLiteral("role"), role}};
    if (preferred)
        entry.insert(QStringLiteral("preferred"), true);
    return entry;
}

// Makes an order easy to compare and to read in a failure: the indexes 1 and 0 become "1,0", and
// an empty list becomes an empty text.
QString joined(const QList<int>& indexes)
{
    QStringList texts;
    for (const int index : indexes)
        texts << QString::number(index);
    return texts.join(u',');
}

TEST(AlertLayout, OrderEmphasisAndKeys)
{
    const QVariantList deleteOrCancel{button("Delete", AlertLayout::Destructive),
                                      button("Cancel", AlertLayout::Cancel)};
    const QVariantList allowOrRefuse{button("Allow", AlertLayout::Default, true),
                                     button("Don't Allow", AlertLayout::Cancel)};
    const QVariantList okOnly{button("OK")};
    const QVariantList three{button("Cancel", AlertLayout::Cancel), button("One"),
                             button("Two", AlertLayout::Default, true)};
    const QVariantList twoPlain{button("One"), button("Two")};
    // The expected numbers are indexes into the listed buttons, not positions on screen; -1 stands
    // for no button.
    struct Case
    {
        const char* name;
        QVariantList buttons;
        bool sideBySide;
        const char* order;
        int emphasized;
        int returnKey;
        int escapeKey;
    };
    // With Delete and Cancel, nothing is preferred, so Cancel is bold and Return presses nothing:
    // a destructive button is not reached by Return. With Allow preferred, index 0 is bold and
    // takes Return, while Escape goes to the cancelling button at index 1. The order depends on
    // the layout, the bold button and the keys do not.
    const Case cases[] = {
        {"the cancelling button leads a shared row", deleteOrCancel, true, "1,0", 1, -1, 1},
        {"and ends a stack", deleteOrCancel, false, "0,1", 1, -1, 1},
        {"the preferred button is bold and takes Return", allowOrRefuse, true, "1,0", 0, 0, 1},
        {"one button takes both keys", okOnly, false, "0", -1, 0, 0},
        {"a stack keeps the listed order, cancel last", three, false, "1,2,0", 2, 2, 0},
        {"without cancel or preference no key presses a button", twoPlain, true, "0,1", -1, -1, -1},
        {"nothing to lay out", {}, false, "", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(AlertLayout::order(c.buttons, c.sideBySide)), QString::fromLatin1(c.order));
        EXPECT_EQ(AlertLayout::emphasized(c.buttons), c.emphasized);
        EXPECT_EQ(AlertLayout::returnButton(c.buttons), c.returnKey);
        EXPECT_EQ(AlertLayout::escapeButton(c.buttons), c.escapeKey);
    }
}

TEST(AlertLayout, TwoButtonsShareARowOnlyWhenBothLabelsFitOnOneLine)
{
    // A 270-point card leaves each of two buttons 135, less 8 on each side.
    EXPECT_TRUE(AlertLayout::sideBySide(2, 119, 270));
    EXPECT_FALSE(AlertLayout::sideBySide(2, 119.5, 270));
    EXPECT_FALSE(AlertLayout::sideBySide(2, 40, 270, true)) << "stacked on request";
    // One button or three never share a row, however short their labels are.
    EXPECT_FALSE(AlertLayout::sideBySide(1, 40, 270));
    EXPECT_FALSE(AlertLayout::sideBySide(3, 40, 270));
}

// The host for most alert tests. Its root properties are set by each test when loading, and
// pressed starts at -1 so that no press can be told from a press of the first button. The alert's
// name and contentName are the source of the names probeCard and probeMessage that the tests look
// up.
const QByteArray alertHost = R"(
import QtQuick
import Vexlo.UI

Item {
    id: root
    property var buttons: []
    property int pressed: -1
    property bool escapeAnswers: true
    SystemAlert {
        name: "probe"
        contentName: "probeLayer"
        shown: true
        title: "Allow “Vexlo” to also use your location when it is in the background?"
        message: "Your route keeps recording while Vexlo is not on screen during a workout."
        buttons: root.buttons
        escapeAnswers: root.escapeAnswers
        onButtonClicked: index => root.pressed = index
    }
}
)";

/// The alert's buttons in the order shown, by their objectNames.
QList<QQuickItem*> buttonsOf(QmlHarness& harness, const QStringList& names)
{
    // The list follows the given names, one entry for each, so index 0 is b0 wherever that button
    // is drawn. Callers check the entries for null before using them.
    QList<QQuickItem*> items;
    for (const QString& name : names)
        items << harness.item(name);
    return items;
}

TEST(SystemAlert, ButtonsWithTheLongestTextsStackWrapAndNeverOverlap)
{
    struct Case
    {
        const char* name;
        QVariantList buttons;
        bool sideBySide;
    };
    // Adds the name by which the test finds the button's item; it takes no part in the layout.
    const auto named = [](QVariantMap entry, const char* name) {
        entry.insert(QStringLiteral("name"), QString::fromLatin1(name));
        return entry;
    };
    const Case cases[] = {
        {"location while using",
         {named(button("Allow While Using App", AlertLayout::Default, true), "b0"),
          named(button("Don't Allow", AlertLayout::Cancel), "b1")},
         false},
        {"location always",
         {named(button("Change to Always Allow", AlertLayout::Default, true), "b0"),
          named(button("Keep Only While Using", AlertLayout::Cancel), "b1")},
         false},
        {"a label longer than a row",
         {named(button("Save this workout and its route to every connected service", AlertLayout::Default, true), "b0"),
          named(button("Cancel", AlertLayout::Cancel), "b1")},
         false},
        {"short labels share a row",
         {named(button("Allow", AlertLayout::Default, true), "b0"),
          named(button("Don't Allow", AlertLayout::Cancel), "b1")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource(alertHost, {{QStringLiteral("buttons"), c.buttons}}));
        // Positions are read only after the alert has had time to come up and settle.
        harness.settle(300);
        const QList<QQuickItem*> items = buttonsOf(harness, {QStringLiteral("b0"), QStringLiteral("b1")});
        ASSERT_TRUE(items[0] && items[1]);
        const QRectF first = QmlHarness::sceneRect(items[0]);
        const QRectF second = QmlHarness::sceneRect(items[1]);
        // Buttons may touch. They count as overlapping when the shared area is more than half a
        // point both wide and high, which leaves room for rounding.
        EXPECT_FALSE(first.intersected(second).isValid() && first.intersected(second).width() > 0.5 &&
                     first.intersected(second).height() > 0.5)
            << "the buttons overlap";
        const QRectF card = harness.sceneRect(QStringLiteral("probeCard"));
        EXPECT_TRUE(card.adjusted(-0.5, -0.5, 0.5, 0.5).contains(first));
        EXPECT_TRUE(card.adjusted(-0.5, -0.5, 0.5, 0.5).contains(second));
        // Of the two buttons the higher one counts, so the message must end above both of them in
        // a row as well as in a stack.
        EXPECT_LT(harness.sceneRect(QStringLiteral("probeMessage")).bottom(),
                  std::min(first.top(), second.top()) + 0.5);
        if (c.sideBySide) {
            EXPECT_NEAR(first.top(), second.top(), 0.5);
            // b0 is the preferred button and b1 the cancelling one, so in a row the second item
            // must lie to the left of the first.
            EXPECT_LT(second.right(), first.left() + 0.5) << "the refusal leads the row";
        } else {
            EXPECT_LT(first.bottom(), second.top() + 0.5) << "the preferred button heads the stack";
        }
        // Every label is whole inside its button: wrapped, never cut.
        for (QQuickItem* item : items) {
            for (QQuickItem* child : item->childItems()) {
                // The label is recognised by its class name, since QQuickText is not part of Qt's
                // public headers. Other children, such as backgrounds, are skipped.
                if (!child->inherits("QQuickText"))
                    continue;
                EXPECT_FALSE(child->property("truncated").toBool());
                // The width is held against the label's own box, the height against the whole
                // button: a wrapped label must make its button grow, not spill over it.
                EXPECT_LE(child->property("contentWidth").toReal(), child->width() + 0.5);
                EXPECT_LE(child->property("contentHeight").toReal(), item->height());
            }
        }
    }
}

// Allow is at index 0 and Don't Allow at index 1. With escapeAnswers off, Escape must leave
// pressed at -1, while Return must answer in both rounds.
TEST(SystemAlert, ReturnAndEscapePressTheirButtonsUnlessTheQuestionWantsAnAnswer)
{
    const QVariantList buttons{button("Allow", AlertLayout::Default, true), button("Don't Allow", AlertLayout::Cancel)};
    for (const bool escapeAnswers : {true, false}) {
        SCOPED_TRACE(escapeAnswers);
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource(
            alertHost, {{QStringLiteral("buttons"), buttons}, {QStringLiteral("escapeAnswers"), escapeAnswers}}));
        harness.settle(300);
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle();
        EXPECT_EQ(harness.root()->property("pressed").toInt(), escapeAnswers ? 1 : -1);
        // The host just records a press and keeps shown at true, so the same alert can be asked
        // for Return after Escape.
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle();
        EXPECT_EQ(harness.root()->property("pressed").toInt(), 0);
    }
}

// Here the buttons are written in QML, so the roles come from the enum as QML sees it, and Keep
// has no role at all and has to count as an ordinary button.
TEST(SystemAlert, RolesGivenInQmlCancelWithEscapeAndDrawTheDestructiveButtonRed)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI

Item {
    id: root
    property int pressed: -1
    SystemAlert {
        name: "probe"
        shown: true
        title: "Delete Workout?"
        buttons: [
            { text: "Delete", role: AlertLayout.Destructive, name: "delete" },
            { text: "Keep", name: "keep" },
            { text: "Cancel", role: AlertLayout.Cancel, name: "cancel" }
        ]
        onButtonClicked: index => root.pressed = index
    }
}
)"));
    harness.settle(300);
    // Takes the colour of the first text found at any depth below the button; a button without one
    // gives an invalid colour.
    const auto labelColor = [&harness](const char* name) {
        for (QQuickItem* child : harness.item(QString::fromLatin1(name))->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickText"))
                return child->property("color").value<QColor>();
        }
        return QColor();
    };
    // The colours are compared with each other and not with fixed values, so the check holds in
    // light and dark alike: Delete differs from Keep, and Cancel looks like Keep.
    EXPECT_NE(labelColor("delete"), labelColor("keep"));
    EXPECT_EQ(labelColor("keep"), labelColor("cancel"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle();
    // Cancel is third in the list, so Escape reports index 2.
    EXPECT_EQ(harness.root()->property("pressed").toInt(), 2);
}

// Allow is preferred and would take Return by itself, as the test of the keys shows. Once Tab has
// put the ring on a button, Return must press that one instead, here the refusal at index 1.
TEST(SystemAlert, TabMovesOverTheButtonsInTheirRowAndReturnPressesTheOneRinged)
{
    const auto named = [](QVariantMap entry, const char* name) {
        entry.insert(QStringLiteral("name"), QString::fromLatin1(name));
        return entry;
    };
    const QVariantList buttons{named(button("Allow", AlertLayout::Default, true), "allow"),
                               named(button("Don't Allow", AlertLayout::Cancel), "refuse")};
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(alertHost, {{QStringLiteral("buttons"), buttons}}));
    harness.settle(300);
    vexlo::test::DisplayFocus focus(harness.window());
    // The window must hold the focus before keys are sent, or the ring checks would say nothing
    // about the alert.
    ASSERT_TRUE(focus.hold());
    // The refusal leads the row, so Tab reaches it first.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(20);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("refuse")));
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("allow")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle();
    EXPECT_EQ(harness.root()->property("pressed").toInt(), 1);
}

// Uses the labels of the "location always" case above, so the pictures show the stacked layout,
// once in light and once in dark.
TEST(SystemAlert, TheLocationQuestionsLookRight)
{
    QmlHarness harness;
    const QVariantList buttons{button("Change to Always Allow", AlertLayout::Default, true),
                               button("Keep Only While Using", AlertLayout::Cancel)};
    ASSERT_TRUE(harness.loadSource(alertHost, {{QStringLiteral("buttons"), buttons}}));
    harness.settle(300);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SystemAlert_locationAlways"), 100));
}

} // namespace
