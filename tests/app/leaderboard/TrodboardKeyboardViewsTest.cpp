// The leaderboard screens from the keyboard and the wheel, opened where the app opens them: a Tab walk over each
// (the board, its menus and calendar, the manage-group screen, the join screen, the invite sheet, the date picker,
// the world figures and the group alerts) reaches every control in reading order, ringed and scrolled into view;
// Space and Return press the focused one; the arrows move through the calendars' days; every list scrolls with the
// wheel and the touchpad.
#include "tests/app/leaderboard/TrodboardViewSupport.h"
#include "tests/support/FocusWalk.h"

#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

namespace {

/// The stops' names with repeats folded ("dayButton" once for a run of days), for order checks.
QStringList folded(const QList<FocusStop>& stops)
{
    // Each name is compared with the last one kept, so a run next to itself folds into one entry,
    // while a name that comes back later is listed again: a, b, b, a gives a, b, a.
    QStringList names;
    for (const QString& name : stopNames(stops)) {
        if (names.isEmpty() || names.last() != name)
            names << name;
    }
    return names;
}

/// Every stop showed its ring and lay in view when it had the focus.
void expectRingedAndInView(const QList<FocusStop>& stops)
{
    // An empty walk would pass the loop below without a single check, so it fails here first. The
    // ASSERT leaves this helper and not the test that called it.
    ASSERT_FALSE(stops.isEmpty());
    for (const auto& stop : stops) {
        EXPECT_FALSE(stop.name.isEmpty()) << "a control without a name took the focus";
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString() << " shows no focus ring";
        EXPECT_TRUE(stop.inView) << stop.name.toStdString() << " was not scrolled into view";
    }
}

/// A walk of at most `count` keys.
FocusWalkOptions steps(int count)
{
    // The other options keep their defaults. The bound matters for walks that stay inside a sheet
    // or an alert, where a handful of keys has to be enough to come round.
    FocusWalkOptions options;
    options.maxSteps = count;
    return options;
}

/// Presses Tab until `name` has the focus; false after `steps` keys.
bool tabTo(QmlHarness& harness, const QString& name, int steps = 60)
{
    // The focus is looked at before a key is sent, so a control that already has the focus is left
    // alone and costs no Tab. The tests lean on this after a walk that ended on the wanted
    // control.
    for (int i = 0; i < steps; ++i) {
        if (const QQuickItem* focused = harness.window()->activeFocusItem(); focused && focused->objectName() == name)
            return true;
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        // The focus change and the scrolling it starts get a moment to take effect before the next
        // look.
        harness.settle(40);
    }
    return false;
}

QString focusedName(const QmlHarness& harness)
{
    // With nothing focused this gives an empty string, so a comparison with a control's name fails
    // with a readable message instead of following a null pointer.
    const QQuickItem* focused = harness.window()->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

/// Turns the mouse wheel `notches` over the middle of `flickable`, or swipes the touchpad as far (a gesture of a
/// few pixel steps); the Flickable's content position once it has settled.
qreal wheel(QmlHarness& harness, QQuickItem* flickable, int notches, bool touchpad = false)
{
    // Flickable reads the speed of the turns from their times.
    static ulong stamp = 0;
    // The event goes to the window at this scene point, so the Flickable gets it through the
    // normal delivery by position; it has to lie on screen with nothing above it that takes the
    // wheel.
    const QPointF at = QmlHarness::sceneRect(flickable).center();
    QQuickWindow* window = harness.window();
    const auto send = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase, ulong step) {
        // The stamp is static and just grows, also across harnesses, so later events are never
        // older than earlier ones. A step of 1000 ms sets a new gesture apart, while 16 ms joins
        // the updates of one swipe.
        stamp += step;
        // A touchpad's scroll comes from the system, in phases.
        QWheelEvent event(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false,
                          phase == Qt::NoScrollPhase ? Qt::MouseEventNotSynthesized
                                                     : Qt::MouseEventSynthesizedBySystem);
        // The constructor takes no time, so it is set by hand. Without it the turns would carry no
        // spacing from which a speed could be read.
        event.setTimestamp(stamp);
        QGuiApplication::sendEvent(window, &event);
    };
    if (touchpad) {
        // One notch on the touchpad is eight updates of -12 pixels, 96 pixels in total, framed by
        // a begin and an end phase. A negative y moves the content on, so positive notches raise
        // contentY.
        send({}, {}, Qt::ScrollBegin, 1000);
        for (int i = 0; i < 8; ++i)
            send({0, -12 * notches}, {0, -24 * notches}, Qt::ScrollUpdate, 16);
        send({}, {}, Qt::ScrollEnd, 16);
    } else {
        // A mouse wheel has no phases and no pixel distance, just the angle: 120 units a notch, so
        // -3 notches send +360 and scroll back towards the top.
        send({}, {0, -120 * notches}, Qt::NoScrollPhase, 1000);
    }
    // The wait is long because the position is read straight afterwards, and a list still gliding
    // would give a value from the middle of its movement.
    harness.settle(1500);
    return flickable->property("contentY").toReal();
}

/// The wheel and the touchpad each move the list down from its top, and the wheel brings it back up.
void expectWheelScrolls(QmlHarness& harness, const QString& name)
{
    // The list's name is added to failures from this helper, since several tests call it with
    // different lists.
    SCOPED_TRACE(name.toStdString());
    auto* list = harness.item(name);
    ASSERT_TRUE(list);
    // The content has to exceed the height by more than 100 pixels, otherwise the list could hit
    // its end and the comparisons below would measure the bounds instead of the scrolling.
    ASSERT_GT(list->property("contentHeight").toReal(), list->height() + 100) << "the list holds more than it shows";
    // The starting position is read and not taken to be zero, and the later checks are relative to
    // it. The caller therefore has to leave the list near its top.
    const qreal top = list->property("contentY").toReal();
    EXPECT_GT(wheel(harness, list, 1), top + 20) << "the mouse wheel";
    const qreal down = wheel(harness, list, 1);
    // Two notches went down and three come back, so the result has to be smaller than the lowest
    // position reached, whatever distance the list gives to a notch.
    EXPECT_LT(wheel(harness, list, -3), down) << "back up";
    // The touchpad check starts from the same place as the wheel check. Setting the position
    // directly avoids depending on how far the three notches brought the list back.
    list->setProperty("contentY", top);
    harness.settle(100);
    EXPECT_GT(wheel(harness, list, 1, true), top + 20) << "the touchpad";
}

/// The names in the walk's order, turned round to start at `first` (a walk starts wherever the focus was).
QStringList from(const QList<FocusStop>& stops, const QString& first)
{
    QStringList names = stopNames(stops);
    const qsizetype at = names.indexOf(first);
    // Position 0 needs no turning, and -1, when the name is missing, leaves the list as it is so
    // that the caller's comparison fails and shows the real order. For example b, c, a from "a"
    // becomes a, b, c.
    if (at > 0)
        names = names.mid(at) + names.mid(0, at);
    return names;
}

// Adds to the view fixture the common start of the board tests. The helpers return void, as the
// ASSERT macros need, so the harness and the focus belong to the test and come in by reference.
class KeyboardFixture : public ViewFixture
{
protected:
    /// The board screen, loaded with the sample rows and its controls bar, the display's focus held.
    void loadBoard(QmlHarness& harness, DisplayFocus& focus)
    {
        ASSERT_TRUE(harness.load(screenUrl, properties()));
        // Both conditions are needed: the button shows that the controls bar is built, and the
        // finished load means that no arriving rows will move the layout during a walk.
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("rankModeButton") && !manager->isLoading(); }));
        // The focus is taken after the screen has loaded and before the first key, since key
        // events reach a control through the window's active focus item.
        ASSERT_TRUE(focus.hold());
        harness.settle(100);
    }
    /// As `loadBoard`, the user on the world board of the sample rows.
    void loadSampleBoard(QmlHarness& harness, DisplayFocus& focus)
    {
        // Membership and the board's answer are set up before the screen loads, because loadBoard
        // waits for the manager to finish its first load.
        optIn();
        client.script("get_trodboard", QJsonValue(sampleBoard(me)));
        loadBoard(harness, focus);
    }
};

// The full walk of the board while it shows today, compared unfolded and in order. The next day's
// button is missing on purpose: it takes Tab once an earlier day is shown.
const QStringList boardOrder{"closeButton",    "titleMenuButton",   "actionsMenuButton", "periodMenuButton",
                             "calendarButton", "previousDayButton", "dateButton",        "rankModeButton"};

} // namespace

// Runs the same keys on a narrow and on a wide window. Each pass builds its own screen, but the
// manager is shared, so a pass puts the rank mode back to steps and the day back to today before
// it ends.
TEST_F(KeyboardFixture, TheBoardsControlsTakeTabInReadingOrderRingedAndPressedByTheKeys)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    client.scriptJson("get_trodboard_month_winners", "[]");
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        QmlHarness harness(size);
        DisplayFocus focus(harness.window());
        loadBoard(harness, focus);
        const auto stops = walkFocus(harness);
        EXPECT_EQ(stopNames(stops), boardOrder) << "the next day waits: today is shown";
        expectRingedAndInView(stops);
        // The picture has one fixed name for both sizes, so just the narrow pass takes it.
        if (size.width() == 393) {
            ASSERT_TRUE(tabTo(harness, QStringLiteral("periodMenuButton")));
            EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_periodRing"), 50));
        }

        // Each menu button: Return or Space opens its menu, whose keys choose; the keys come back to the button.
        struct Menu
        {
            const char* button;
            const char* menu;
            Qt::Key key;
        };
        // The three keys that press a button are spread over the menus: Return, Space, and Enter,
        // which Qt reports as a key of its own for the number pad.
        for (const Menu& m : {Menu{"titleMenuButton", "boardMenu", Qt::Key_Return},
                              Menu{"actionsMenuButton", "actionsMenu", Qt::Key_Space},
                              Menu{"periodMenuButton", "periodMenu", Qt::Key_Return},
                              Menu{"rankModeButton", "rankMenu", Qt::Key_Enter}}) {
            SCOPED_TRACE(m.button);
            ASSERT_TRUE(tabTo(harness, QString::fromLatin1(m.button)));
            QTest::keyClick(harness.window(), m.key);
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QString::fromLatin1(m.menu)); }));
            // Escape closes the menu without a choice, so the board's state is the same for the
            // next menu in the list.
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QString::fromLatin1(m.menu)); }));
            // The focus is read once the menu has gone. A menu that dropped the focus would leave
            // a keyboard user with no place to go on from.
            EXPECT_EQ(focusedName(harness), QString::fromLatin1(m.button)) << "the keys went back to the button";
            EXPECT_TRUE(harness.showsFocusRing(QString::fromLatin1(m.button)));
        }
        // The rank mode from the keys: Down, Down, Return.
        ASSERT_TRUE(tabTo(harness, QStringLiteral("rankModeButton")));
        // The same button as in the loop, but now an entry is chosen, which shows that the arrows
        // and Return work inside the menu and reach the model.
        QTest::keyClick(harness.window(), Qt::Key_Return);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("rankMenu"); }));
        QTest::keyClick(harness.window(), Qt::Key_Down);
        QTest::keyClick(harness.window(), Qt::Key_Down);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        // The mode alone is not enough: the change starts a new load, and the next step must not
        // begin while that load is still running.
        ASSERT_TRUE(harness.settleUntil([&] { return model(harness)->rankIsDistance() && !manager->isLoading(); }));
        // Back to steps through the model, without keys. Left on distance, the shared manager
        // would carry the mode into the second window size.
        ASSERT_TRUE(model(harness)->chooseRankMode(false));
        ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));

        // Space on the previous day steps back a day; the next day then takes Tab too.
        const QString day = QStringLiteral("Mar 8");
        ASSERT_TRUE(tabTo(harness, QStringLiteral("previousDayButton")));
        QTest::keyClick(harness.window(), Qt::Key_Space);
        // Today is March 9 in these tests, so one day back reads "Mar 8". The wait includes the
        // load which that day starts.
        ASSERT_TRUE(harness.settleUntil([&] { return harness.text("shortDate") == day && !manager->isLoading(); }));
        // This is the counterpart of the first walk, where the button was no stop: with an earlier
        // day shown there is a next day to go to.
        EXPECT_TRUE(tabTo(harness, QStringLiteral("nextDayButton")));
        EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("nextDayButton")));
        QTest::keyClick(harness.window(), Qt::Key_Return);
        // Leaving "Mar 8" is the proof of the step forward; the label that today carries is not
        // compared.
        EXPECT_TRUE(harness.settleUntil([&] { return harness.text("shortDate") != day; }));
        ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    }
}

// The calendar opens inside the board, so its stops have to appear in the middle of the board's
// own walk, and the days have to answer to the arrows as well as to Tab.
TEST_F(KeyboardFixture, TheWinnersCalendarTakesTabAndItsDaysTheArrows)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    client.scriptJson("get_trodboard_month_winners", "[]");
    QmlHarness harness;
    DisplayFocus focus(harness.window());
    loadBoard(harness, focus);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("calendarButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // March has 31 days, so 31 shown day buttons mean the whole month is built, including the days
    // that are still to come.
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("dayButton")).size() == 31; }));
    // The spinners go once the month's winners have answered. Walking earlier would test a
    // calendar that is still changing.
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("daySpinner")).isEmpty(); }));
    // The walk lists the stops after the one it starts on, so starting on the close button puts
    // that button last in the expected order.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("closeButton")));
    const auto stops = walkFocus(harness, steps(40));
    // Above the period: the previous month (the next one waits: this month is shown), then the days up to today.
    EXPECT_EQ(folded(stops), (QStringList{"titleMenuButton", "actionsMenuButton", "previousMonthButton", "dayButton",
                                          "periodMenuButton", "calendarButton", "previousDayButton", "dateButton",
                                          "rankModeButton", "closeButton"}));
    // Folding hid the number of days, so the unfolded names are counted here. All 31 days are on
    // show, yet 9 of them take the focus.
    EXPECT_EQ(stopNames(stops).count(QStringLiteral("dayButton")), 9) << "the 1st to the 9th, not the days to come";
    expectRingedAndInView(stops);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_calendarDay"), 50));

    // The arrows: a day, a week; Return picks the day with the focus.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("dayButton")));
    // A lambda, because the focused item has to be looked up anew after each key. The accessible
    // name tells the days apart, as they share one object name.
    const auto accessible = [&] { return QmlHarness::accessibleName(harness.window()->activeFocusItem()); };
    EXPECT_EQ(accessible(), QStringLiteral("Saturday, March 1"));
    // Down moves a week, from the 1st to the 8th, and Right then moves a day, to the 9th.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(40);
    EXPECT_EQ(accessible(), QStringLiteral("Saturday, March 8"));
    QTest::keyClick(harness.window(), Qt::Key_Right);
    harness.settle(40);
    EXPECT_EQ(accessible(), QStringLiteral("Sunday, March 9"));
    // The 9th is today, so Right has nowhere to go and the focus has to stay where it is instead
    // of leaving the calendar.
    QTest::keyClick(harness.window(), Qt::Key_Right);
    harness.settle(40);
    EXPECT_EQ(accessible(), QStringLiteral("Sunday, March 9")) << "the 10th is still to come";
    // Up takes the 9th to the 2nd and Left takes that to the 1st, so both backward keys are
    // covered by one check.
    QTest::keyClick(harness.window(), Qt::Key_Up);
    QTest::keyClick(harness.window(), Qt::Key_Left);
    harness.settle(40);
    EXPECT_EQ(accessible(), QStringLiteral("Saturday, March 1"));
    // Two days on from the 1st is the 3rd, a day other than the one shown, so Return has a visible
    // effect on the date label.
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Right);
    harness.settle(40);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.text("shortDate") == QStringLiteral("Mar 3"); }));
    // Choosing a day reloads the board under the calendar. If the day buttons were rebuilt without
    // care for the focus, it would be lost at this point.
    EXPECT_EQ(accessible(), QStringLiteral("Monday, March 3")) << "the day keeps the keys once chosen";
    EXPECT_TRUE(harness.showsFocusRing(harness.window()->activeFocusItem()));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // Space on the previous month.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("previousMonthButton")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(harness.settleUntil([&] { return harness.text("monthTitle") == QStringLiteral("February 2025"); }));
}

// The picker is a sheet above the board: a day is picked with the keys, Done closes it and the
// board then shows that day. A second opening covers the month button and Escape.
TEST_F(KeyboardFixture, TheDatePickerTakesTabItsDaysTheArrowsAndDoneTheKeys)
{
    QmlHarness harness;
    DisplayFocus focus(harness.window());
    loadSampleBoard(harness, focus);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("dateButton")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("pickerGrid"); }));
    // The grid already counts as shown while the sheet may still be moving, and the walk checks
    // that the stops lie in view.
    harness.settle(400);
    const auto stops = walkFocus(harness, steps(20));
    // The board's buttons are missing from the list, so Tab stays within the sheet while it is
    // open. The joined names are printed on failure because the folded list hides the repeats.
    EXPECT_EQ(folded(stops), (QStringList{"datePickerDone", "pickerPreviousMonth", "pickerDay"}))
        << stopNames(stops).join(u' ').toStdString();
    // The same rule as in the winners calendar: the 1st to the 9th take the focus and the later
    // days do not.
    EXPECT_EQ(stopNames(stops).count(QStringLiteral("pickerDay")), 9);
    expectRingedAndInView(stops);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("pickerDay")));
    // From the 1st, Right gives the 2nd and Down the 9th; Up then returns to the 2nd, which is the
    // day chosen below.
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(40);
    EXPECT_EQ(QmlHarness::accessibleName(harness.window()->activeFocusItem()), QStringLiteral("Sunday, March 9"));
    QTest::keyClick(harness.window(), Qt::Key_Up);
    harness.settle(40);
    EXPECT_EQ(QmlHarness::accessibleName(harness.window()->activeFocusItem()), QStringLiteral("Sunday, March 2"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_datePickerDay"), 50));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(40);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("datePickerDone")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("pickerGrid"); }));
    // The label is read after the sheet has closed, so this checks the day that the board took
    // over and not the picker's own selection.
    EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Mar 2"));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // Opened again (the previous month of the picker first).
    ASSERT_TRUE(tabTo(harness, QStringLiteral("dateButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("pickerGrid"); }));
    ASSERT_TRUE(tabTo(harness, QStringLiteral("pickerPreviousMonth")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(
        harness.settleUntil([&] { return harness.text("pickerMonthTitle") == QStringLiteral("February 2025"); }));
    // Escape is the other way out of the sheet, tried here from another month than the one it
    // opened with.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("pickerGrid"); }));
}

// A group of thirteen on a screen too small to show them together: Tab has to bring each Remove
// button into view, and the alerts have to give the focus back.
TEST_F(KeyboardFixture, TheManageGroupScreenTakesTabDownItsMembersAndScrollsToEach)
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"))}));
    // The manager loads its group list before the screen opens, since the screen is given nothing
    // but the group's id.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    // The signed-in user is the admin and comes first. The twelve other members are what makes the
    // list long enough to scroll.
    QJsonArray members{QJsonObject{{"user_id", me.toString(QUuid::WithoutBraces)},
                                   {"display_name", "Me"},
                                   {"is_admin", true},
                                   {"joined_at", "2025-03-01T08:00:00Z"}}};
    for (int i = 0; i < 12; ++i) {
        members.append(QJsonObject{{"user_id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                   {"display_name", QStringLiteral("Walker %1").arg(i + 1)},
                                   {"is_admin", false},
                                   {"joined_at", "2025-03-02T08:00:00Z"}});
    }
    client.script("list_trodboard_group_members", QJsonValue(members));
    QmlHarness harness;
    QVariantMap props = properties();
    props.insert(QStringLiteral("groupId"), uuidText(group));
    ASSERT_TRUE(harness.load(manageUrl, props));
    // Thirteen rows are the user and twelve walkers. The walk has to wait for them, since they
    // supply most of its stops.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("memberRow").size() == 13; }));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    const auto stops = walkFocus(harness);
    EXPECT_EQ(folded(stops), (QStringList{"manageDoneButton", "renameButton", "copyCodeButton", "shareLinkButton",
                                          "removeMemberButton", "deleteGroupButton"}));
    // Twelve buttons for thirteen rows: the user's own row offers no Remove.
    EXPECT_EQ(stopNames(stops).count(QStringLiteral("removeMemberButton")), 12);
    expectRingedAndInView(stops);
    // Stops 0 to 3 are Done, Rename, Copy and Share, so index 4 is the first Remove button. Its
    // accessible name has to say whom it removes, as the object names are the same.
    EXPECT_EQ(QmlHarness::accessibleName(stops.at(4).item), QStringLiteral("Remove Walker 1"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_manageDelete"), 50));

    // Return on a member's Remove asks; Escape answers Cancel.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("removeMemberButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("removeMemberAlertCard"); }));
    // The walk ended at the foot of the screen, so Tab came round to the first member again. The
    // question has to name that member.
    EXPECT_EQ(harness.text("removeMemberAlertMessage"), QStringLiteral("Remove Walker 1 from the group?"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("removeMemberAlertCard"); }));
    // Space on Rename opens its alert on the name; Escape closes it and gives the keys back.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("renameButton")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("renameGroupAlertCard"); }));
    // The alert puts the focus in its text field by itself, so the name can be typed without a
    // Tab.
    EXPECT_EQ(focusedName(harness), QStringLiteral("renameGroupAlertField"));
    // Starting in the field, the walk meets Cancel and Confirm first and the field last. Four keys
    // are one more than the three stops need.
    const auto alertStops = walkFocus(harness, steps(4));
    EXPECT_EQ(stopNames(alertStops),
              (QStringList{"renameGroupAlertCancel", "renameGroupAlertConfirm", "renameGroupAlertField"}));
    expectRingedAndInView(alertStops);
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("renameGroupAlertCard"); }));
    EXPECT_EQ(focusedName(harness), QStringLiteral("renameButton"));

    // The focus is moved to the first stop of the screen before the wheel is tried, away from the
    // controls that the alerts were opened from.
    harness.item(QStringLiteral("manageDoneButton"))->forceActiveFocus();
    expectWheelScrolls(harness, QStringLiteral("manageScroll"));
}

// The screen changes its main button along the way: signed out it offers to sign in, and signed in
// it offers to join. Both states are walked.
TEST_F(KeyboardFixture, TheJoinScreensButtonsTakeTabAndTheKeys)
{
    client.session.reset();
    // The signed-out screen has figures of its own, so their answer is scripted along with
    // dropping the session.
    client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("signInButton"); }));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    auto stops = walkFocus(harness);
    // The walk may start on any of the three controls, so its result is turned to begin at the
    // close button before the order is compared.
    EXPECT_EQ(from(stops, QStringLiteral("closeButton")),
              (QStringList{"closeButton", "actionsMenuButton", "signInButton"}));
    expectRingedAndInView(stops);
    // Return signs in (the test's account always can), and the join button takes the keys.
    ASSERT_TRUE(tabTo(harness, QStringLiteral("signInButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("joinButton"); }));
    // One press has to give one request to sign in.
    EXPECT_EQ(account.signInRequests, 1);
    stops = walkFocus(harness);
    EXPECT_EQ(from(stops, QStringLiteral("closeButton")),
              (QStringList{"closeButton", "actionsMenuButton", "joinButton"}));
    expectRingedAndInView(stops);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_joinButton"), 50));
    // Joining sets off more calls than the membership itself, so the groups, the board, the streak
    // and the upload have their answers ready before the button is pressed.
    client.scriptJson("trodboard_members", "[]");
    client.script("user_daily_stats", QJsonValue());
    client.scriptJson("list_my_trodboard_groups", "[]");
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(tabTo(harness, QStringLiteral("joinButton")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    // The check is that the press reached the backend through the manager; what the screen shows
    // afterwards is not looked at.
    EXPECT_TRUE(harness.settleUntil([&] { return client.count("trodboard_members") > 0; }));
}

// An invite code handed to the screen at its start opens the sheet over the board. The code is
// looked up first, hence the scripted preview of the group.
TEST_F(KeyboardFixture, TheInviteSheetsButtonsTakeTabAndTheKeys)
{
    optIn();
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_group_preview",
                      R"([{"id":"7e3f0a9c-1b2d-4e5f-8a9b-0c1d2e3f4a5b","name":"Sunday Walks",
                           "member_count":12,"admin_first_name":"Kenji"}])");
    QmlHarness harness;
    QVariantMap props = properties();
    props.insert(QStringLiteral("pendingInviteCode"), QStringLiteral("PK7Q"));
    ASSERT_TRUE(harness.load(screenUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("groupInviteSheet"); }));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The sheet gets time to settle before the walk checks whether its buttons lie in view.
    harness.settle(400);
    const auto stops = walkFocus(harness, steps(6));
    // Two stops and nothing of the board behind: with six keys allowed, a leak out of the sheet
    // would show up as further names.
    EXPECT_EQ(stopNames(stops), (QStringList{"inviteJoinButton", "inviteCancelButton"}));
    expectRingedAndInView(stops);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardKeys_inviteCancel"), 50));
    ASSERT_TRUE(tabTo(harness, QStringLiteral("inviteCancelButton")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    // Cancel has to clear the preview in the shared invites object, and not merely hide the sheet.
    EXPECT_TRUE(harness.settleUntil([&] { return !invites->preview(); }));
}

// The figures open from the actions menu. The window is just 700 high so that twelve countries
// overflow the list and the wheel has something to move.
TEST_F(KeyboardFixture, TheWorldFiguresTakeTabAndTheirListTheWheel)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    client.script("get_top_countries", QJsonValue(twelveCountries()));
    QmlHarness harness({393, 700});
    DisplayFocus focus(harness.window());
    loadBoard(harness, focus);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("actionsMenuButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("actionsMenu_worldStats"); }));
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // Twelve rows mean that the figures have arrived; before that the list would be too short for
    // the wheel check.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("countryRow").size() == 12; }));
    harness.settle(400);
    const auto stops = walkFocus(harness, steps(6));
    const QStringList names = from(stops, QStringLiteral("metricMenuButton"));
    ASSERT_EQ(names.size(), 2) << names.join(u' ').toStdString();
    // The close button is matched by the end of its name, so a prefix given by the sheet makes no
    // difference here.
    EXPECT_TRUE(names.at(1).endsWith(QLatin1String("CloseButton"))) << names.at(1).toStdString();
    expectRingedAndInView(stops);
    ASSERT_TRUE(tabTo(harness, QStringLiteral("metricMenuButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("metricDistance"); }));
    // This Escape must close the menu alone. The sheet under it stays open, as the wheel check
    // that follows needs its list.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("metricDistance"); }));
    expectWheelScrolls(harness, QStringLiteral("worldStatsScroll"));
    // Escape closes the sheet, and the keys come back to the board.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // The rows are searched for without asking whether they are shown, so the sheet's content has
    // to be gone altogether.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("countryRow").isEmpty(); }));
}

// The first round cancels and the second creates a group, so the alert is also shown to work when
// it is opened a second time.
TEST_F(KeyboardFixture, TheGroupAlertsTakeTabAndReturnConfirms)
{
    QmlHarness harness;
    DisplayFocus focus(harness.window());
    loadSampleBoard(harness, focus);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The alert is opened through the model and not from the menu, so the focus is first put
        // where the menu would leave it. That is the control it has to return to.
        ASSERT_TRUE(tabTo(harness, QStringLiteral("actionsMenuButton")));
        model(harness)->requestCreateGroup();
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("createGroupAlertCard"); }));
        EXPECT_EQ(focusedName(harness), QStringLiteral("createGroupAlertField"));
        const auto stops = walkFocus(harness, steps(4));
        EXPECT_EQ(stopNames(stops),
                  (QStringList{"createGroupAlertCancel", "createGroupAlertConfirm", "createGroupAlertField"}));
        expectRingedAndInView(stops);
        if (round == 0) {
            // Cancel from the keys gives them back to the actions button.
            ASSERT_TRUE(tabTo(harness, QStringLiteral("createGroupAlertCancel")));
            QTest::keyClick(harness.window(), Qt::Key_Space);
            ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("createGroupAlertCard"); }));
            EXPECT_EQ(focusedName(harness), QStringLiteral("actionsMenuButton"));
            continue;
        }
        // The walk ended on the field, so no Tab is sent here; the line states where the typing
        // has to go.
        ASSERT_TRUE(tabTo(harness, QStringLiteral("createGroupAlertField")));
        // A std::string is used because a loop over the bare literal would also visit its closing
        // zero and send a fifth key.
        for (const char key : std::string("Park"))
            QTest::keyClick(harness.window(), key);
        // Both answers have to be ready before Return: creating the group gives its id and code,
        // and the group list is then read again.
        client.script(
            "create_trodboard_group",
            QJsonValue(QJsonArray{QJsonObject{{"id", other.toString(QUuid::WithoutBraces)}, {"invite_code", "PK4R"}}}));
        client.script("list_my_trodboard_groups",
                      QJsonValue(QJsonArray{groupRow(other, QStringLiteral("Park"), QStringLiteral("PK4R"))}));
        // Return is pressed in the text field itself, so it has to act as Confirm without the
        // focus on that button.
        QTest::keyClick(harness.window(), Qt::Key_Return);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("groupCreatedAlertCard"); }));
        EXPECT_EQ(client.requestsNamed("create_trodboard_group").first().params(), (QJsonObject{{"p_name", "Park"}}));
        // The created group's alert: Return presses its preferred "OK".
        QTest::keyClick(harness.window(), Qt::Key_Return);
        EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("groupCreatedAlertCard"); }));
    }
}

// A full page of 100 rows makes the board much taller than the window. The user stands at 114,
// outside the page, so the own row is answered as well.
TEST_F(KeyboardFixture, TheBoardScrollsWithTheWheelAndToTheControlTabReaches)
{
    optIn();
    QJsonArray page;
    for (int i = 0; i < 100; ++i)
        page.append(boardRow(i + 1, QUuid::createUuid(), 30000 - 97 * i));
    client.script("get_trodboard", QJsonValue(page));
    client.script("get_trodboard_own_row", QJsonValue(QJsonArray{boardRow(114, me, 7650, "Liam")}));
    {
        // The inner block ends the screen and its hold on the focus before the rest of the fixture
        // is taken down.
        QmlHarness harness;
        DisplayFocus focus(harness.window());
        loadBoard(harness, focus);
        expectWheelScrolls(harness, QStringLiteral("boardScroll"));
        // Tab from the foot of the list brings the period row back into view.
        auto* list = harness.item(QStringLiteral("boardScroll"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        harness.settle(100);
        // The button has to be out of view first, or the check after the Tab walk would pass
        // without anything having scrolled.
        ASSERT_FALSE(isInView(harness.item(QStringLiteral("periodMenuButton"))));
        ASSERT_TRUE(tabTo(harness, QStringLiteral("periodMenuButton")));
        EXPECT_TRUE(isInView(harness.item(QStringLiteral("periodMenuButton"))));
    }
}

// At a height of 480 the join page no longer fits, which gives the wheel check the overflow of
// more than 100 pixels it asks for.
TEST_F(KeyboardFixture, TheJoinScreenScrollsWithTheWheel)
{
    client.session.reset();
    client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    QmlHarness harness({393, 480});
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("signInButton"); }));
    expectWheelScrolls(harness, QStringLiteral("joinScroll"));
}
