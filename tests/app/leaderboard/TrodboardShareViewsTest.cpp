// The leaderboard's share sheet under the QML harness, from where the screen opens it: laid out across the foot of
// the window each time, copied from the mouse and from the keyboard. The clipboard is the display's, so these run in
// a program of their own that holds it.
#include "tests/app/leaderboard/TrodboardViewSupport.h"
#include "tests/support/FocusWalk.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Opens the share sheet through the leaderboard's own actions menu, over a group board fed by the
// fake backend, and follows it until it is gone again. The fixture loads the same board for both
// tests. One taps its way through at two window sizes and measures the buttons, the other uses key
// presses and watches where the focus goes. Both end by copying, waiting for the expected text,
// waiting for the sheet to close and emptying the clipboard, so that no later copy can pass on
// text left by an earlier one.
Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

namespace {
// Must match the default group name and code in showGroup, "Sunday walkers" and "SW4K", since the
// fixture passes neither.
const QString shared =
    QStringLiteral("Join my Trodboard group \"Sunday walkers\" on Vexlo 👟\nhttps://vexlo.app/join/SW4K");

class ShareFixture : public ViewFixture
{
protected:
    /// The board of a group of seven, whose share the tests open.
    void loadGroupBoard(QmlHarness& harness)
    {
        // Opting in comes first: it scripts an empty group list, and showGroup then scripts the
        // same call with the group in it.
        optIn();
        showGroup(client, *manager, sampleBoard(me));
        ASSERT_TRUE(harness.load(screenUrl, properties()));
        // Seven is the number of rows sampleBoard builds, so the two change together.
        ASSERT_TRUE(
            harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    }
};

} // namespace

TEST_F(ShareFixture, ShareGroupOpensTheSheetWithItsActionsOneUnderTheOtherEachTime)
{
    QmlHarness harness;
    loadGroupBoard(harness);
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        harness.resize(size);
        // The second round reopens a sheet that has already been closed once, so a layout that is
        // right only the first time fails here.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << size.width() << " wide, opening " << round + 1);
            ASSERT_TRUE(harness.tap(QStringLiteral("actionsMenuButton")));
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("actionsMenu_share"); }));
            ASSERT_TRUE(harness.tap(QStringLiteral("actionsMenu_share")));
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("share_copy"); }, 1000));
            // Positions are read after this further wait, not at the moment the button first
            // counts as shown.
            harness.settle(300);
            const QRectF save = harness.sceneRect(QStringLiteral("share_save"));
            const QRectF copy = harness.sceneRect(QStringLiteral("share_copy"));
            const QRectF window(0, 0, size.width(), size.height());
            EXPECT_GT(save.width(), 300) << "a sheet across the window's foot, not a sliver at its corner";
            EXPECT_EQ(save.width(), copy.width());
            // Scene y grows downwards, so the upper button's bottom may touch the lower one's top
            // but not pass it.
            EXPECT_LE(save.bottom(), copy.top()) << "one under the other";
            EXPECT_TRUE(window.contains(save) && window.contains(copy));
            // In the 852 high window the upper button has to start below 426, in the 900 high one
            // below 450.
            EXPECT_GT(save.top(), size.height() / 2.0) << "at the window's foot";
            EXPECT_NEAR(save.center().x(), size.width() / 2.0, 1);
            // The picture's name varies with the width alone, so a second round would use the same
            // name again.
            if (round == 0) {
                EXPECT_TRUE(harness.grabPngLightAndDark(
                    QStringLiteral("Trodboard_shareGroup_%1").arg(size.width() == 393 ? "compact" : "regular"), 200));
            }
            ASSERT_TRUE(harness.tap(QStringLiteral("share_copy")));
            EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == shared; }));
            // The next round taps the menu button again, so the sheet has to be gone first.
            ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("share_copy"); }));
            QGuiApplication::clipboard()->clear();
        }
    }
}

TEST_F(ShareFixture, TheShareSheetsActionsTakeTabAndTheKeysThenGiveTheFocusBack)
{
    QmlHarness harness;
    loadGroupBoard(harness);
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The Tab reason makes this count as focus from the keyboard, which Qt Quick Controls treat
    // differently from focus by mouse.
    harness.item(QStringLiteral("actionsMenuButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("actionsMenu"); }));
    // Down to "Share group" and Return, as in every menu.
    for (int i = 0; i < 8 && !harness.item(QStringLiteral("actionsMenu_share"))->property("highlighted").toBool();
         ++i) {
        // Eight presses at most. If "Share group" is never highlighted, the loop still ends and
        // the wait for the sheet below fails the test.
        QTest::keyClick(harness.window(), Qt::Key_Down);
        harness.settle(20);
    }
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("share_copy"); }, 1000));
    harness.settle(300);
    // The keys start at the sheet's first action, with its ring; Tab goes on to the next and round again.
    EXPECT_EQ(harness.window()->activeFocusItem(), harness.item(QStringLiteral("share_save")));
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("share_save")));
    FocusWalkOptions options;
    // With focus starting on share_save, copy then save takes two steps and already proves the
    // wrap; four leave room for a second round.
    options.maxSteps = 4;
    const auto stops = walkFocus(harness, options);
    EXPECT_TRUE(reachedInOrder(stops, {QStringLiteral("share_copy"), QStringLiteral("share_save")}))
        << stopNames(stops).join(u' ').toStdString();
    for (const auto& stop : stops)
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_shareGroup_keys"), 100));
    // The walk may stop on either action, so Tab moves on until the copy button has the focus that
    // Space will act on.
    while (harness.window()->activeFocusItem() != harness.item(QStringLiteral("share_copy"))) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(20);
    }
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == shared; }));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("share_copy"); }));
    QGuiApplication::clipboard()->clear();
}
