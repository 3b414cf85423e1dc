// The reminders access question and the reminder sheet as the root view shows them, in the harness.
#include "platform/core/Clock.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/reminders/ReminderAccessQuestion.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/reminders/ReminderStore.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TestPrinting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Runs the reminder access question and the reminder sheet against a working store in a temporary
// directory, and checks what a person would see and tap. The fixture builds a notification center,
// the question, the store and the sheet's details object; the question and the details are
// installed rather than passed to the QML, so build and teardown order matters. Most tests load
// the same small root scene, act through the C++ objects or a tap on a named item, then compare
// the texts on screen with the state in C++. Answers from the store come through callbacks, so a
// test waits on the event loop before it reads them.
Q_IMPORT_QML_PLUGIN(Vexlo_RemindersPlugin)

using namespace vexlo;
using namespace vexlo::reminders;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// Both sheets are part of the scene from the start, so the isShown checks in the tests tell
// whether a sheet is visible, not whether it has been created.
const QByteArray root = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Reminders
Rectangle {
    color: Colors.appBackground
    StyledText { x: 20; y: 80; text: "Coach"; textStyle: Typography.LargeTitle }
    ReminderSheet {}
    ReminderAccessSheet {}
}
)";

// Member order carries weight here: the directory comes first and so outlives what keeps files in
// it, and the question comes before the store that holds its address.
class ReminderViewsTest : public ::testing::Test
{
protected:
    // Each object needs the one before it: the store is given pointers to the center and the
    // question, and the details take a reference to the store. A directory that could not be
    // created ends the setup before any path in it is used.
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        center = std::make_unique<notifications::DesktopNotificationCenter>(
            notifications::DesktopNotificationCenter::Options{directory.filePath(QStringLiteral("n.sqlite3")), false});
        store = std::make_unique<ReminderStore>(
            ReminderStore::Options{directory.filePath(QStringLiteral("platform/reminders.sqlite3")),
                                   directory.filePath(QStringLiteral("platform/reminders-authorization")),
                                   QStringLiteral("Vexlo"), center.get(), &question});
        details = std::make_unique<ReminderDetails>(*store);
        // The root scene is loaded from plain source with no object handed to it, so the sheet
        // depends on this call to find the details.
        details->install();
    }
    // Takes the objects down in the reverse of their build order. Resetting an empty pointer does
    // nothing, so this also holds when the setup stopped early.
    void TearDown() override
    {
        details.reset();
        store.reset(); // before the question it asks in
        center.reset();
        // `question` dies with the fixture, so the earlier instance is put back; otherwise the
        // installed pointer would point at a destroyed object in the next test.
        ui::QmlInstance<AccessQuestion, ReminderAccessSingleton>::install(previousQuestion);
    }

    // Turns the store's callback into a plain return value by running the event loop until the
    // save has answered. If no answer comes in time, the failure is recorded and the identifier is
    // returned empty, which is why a caller may check for that.
    QString saveWalk(std::optional<QString> notes)
    {
        // The status stays at full access after the helper returns, so a test that wants a refusal
        // has to change it after saving.
        store->setAuthorizationStatus(AuthorizationStatus::fullAccess);
        Reminder reminder;
        reminder.title = QStringLiteral("Walk 2.7 km at 13:16 pace");
        reminder.notes = std::move(notes);
        // The sheet test expects this date back as "Wednesday, January 6, 2027 at 6:45 PM", so the
        // two have to change together.
        reminder.dueDateComponents = DueDateComponents{2027, 1, 6, 18, 45};
        QString identifier;
        bool done = false;
        store->save(reminder, [&](QString id, std::optional<ReminderError>) {
            identifier = id;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
        return identifier;
    }

    QTemporaryDir directory;
    std::unique_ptr<notifications::DesktopNotificationCenter> center;
    AccessQuestion question{ReminderStore::allowText(), ReminderStore::denyText()};
    // The initializer installs the fixture's question as a side effect and keeps what was there
    // before. It runs ahead of SetUp, so the question is already in place when the store is built.
    AccessQuestion* previousQuestion = ui::QmlInstance<AccessQuestion, ReminderAccessSingleton>::install(&question);
    std::unique_ptr<ReminderStore> store;
    std::unique_ptr<ReminderDetails> details;
};

} // namespace

// Runs four rounds, light and dark with Allow and Don't Allow each, and follows the answer from
// the tapped button to the callback and the stored status.
TEST_F(ReminderViewsTest, TheQuestionAsksAndTheAnswerIsStored)
{
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        for (const bool allow : {true, false}) {
            // The round before left the status at full access or denied; the question has to be
            // open again for the sheet to appear.
            store->setAuthorizationStatus(AuthorizationStatus::notDetermined);
            QmlHarness harness({393, 852}, scheme);
            ASSERT_TRUE(harness.loadSource(root));
            EXPECT_FALSE(harness.isShown(QStringLiteral("reminderAccessSheet")));

            // An empty value means that no answer has come, which a plain bool could not tell
            // apart from a refusal.
            std::optional<bool> granted;
            store->requestFullAccessToReminders([&](bool g, std::optional<ReminderError>) { granted = g; });
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("reminderAccessSheet")); }));
            EXPECT_EQ(harness.text(QStringLiteral("reminderAccessTitle")),
                      QStringLiteral("\u201CVexlo\u201D Would Like Full Access to Your Reminders"));
            EXPECT_FALSE(harness.text(QStringLiteral("reminderAccessMessage")).isEmpty());
            EXPECT_EQ(harness.accessibleName(QStringLiteral("reminderAccessAllow")),
                      QStringLiteral("Allow Full Access"));
            EXPECT_EQ(harness.accessibleName(QStringLiteral("reminderAccessDeny")), QStringLiteral("Don't Allow"));
            EXPECT_EQ(harness.accessibleRole(QStringLiteral("reminderAccessCard")), QAccessible::AlertMessage);
            // Positions are compared next, so the layout has to be at rest. The extra 1 in the
            // first comparison lets the two buttons touch: with Allow ending at 500 and Deny
            // starting at 500, 500 < 501 still holds.
            harness.settle();
            // The texts fit the card above the buttons, and the suggested button comes first.
            EXPECT_LT(harness.sceneRect(QStringLiteral("reminderAccessAllow")).bottom(),
                      harness.sceneRect(QStringLiteral("reminderAccessDeny")).top() + 1);
            EXPECT_LE(harness.sceneRect(QStringLiteral("reminderAccessDeny")).bottom(),
                      harness.sceneRect(QStringLiteral("reminderAccessCard")).bottom());
            EXPECT_LT(harness.sceneRect(QStringLiteral("reminderAccessMessage")).bottom(),
                      harness.sceneRect(QStringLiteral("reminderAccessAllow")).top());
            // The sheet looks the same whichever button is tapped later, so one of the two rounds
            // is enough for the picture.
            if (allow)
                harness.grabPng(QStringLiteral("ReminderAccessSheet"));
            // Showing the question must not answer it; the callback has to wait for the tap.
            EXPECT_FALSE(granted.has_value());

            ASSERT_TRUE(
                harness.tap(allow ? QStringLiteral("reminderAccessAllow") : QStringLiteral("reminderAccessDeny")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
            EXPECT_EQ(*granted, allow);
            EXPECT_EQ(store->authorizationStatus(),
                      allow ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied);
            harness.settle(200); // the alert fades out
            EXPECT_FALSE(harness.isShown(QStringLiteral("reminderAccessSheet")));
        }
    }
}

TEST_F(ReminderViewsTest, TheSheetShowsTheReminderAndDoneClosesIt)
{
    const QString identifier =
        saveWalk(QStringLiteral("Hold an easy effort you can talk through.\nWarm up for five minutes first.\n\n"
                                "From your Outdoor Walk on Jan 3: 2.70 km · 35:48 · 13:16/km"));
    ASSERT_FALSE(identifier.isEmpty());
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(root));
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheet")));

    details->show(identifier);
    // Two waits are needed: loaded() tells that the store has answered, and the settling gives the
    // sheet time to arrive on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->loaded(); }));
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("reminderSheet")));
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetTitle")), QStringLiteral("Walk 2.7 km at 13:16 pace"));
    EXPECT_TRUE(harness.text(QStringLiteral("reminderSheetNotes")).startsWith(QStringLiteral("Hold an easy effort")));
    // The hour 18 is written as 6 PM, and the space before PM is the narrow no-break space U+202F;
    // an ordinary space would fail the comparison.
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetDateValue")),
              QStringLiteral("Wednesday, January 6, 2027 at 6:45\u202FPM"));
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetList")), QStringLiteral("Reminders"));
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetListRowValue")), QStringLiteral("Reminders"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("reminderSheetDate")),
              QStringLiteral("Date, Wednesday, January 6, 2027 at 6:45\u202FPM"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("reminderSheetListRow")), QStringLiteral("List, Reminders"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheetMessage")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("reminderSheetPanel")),
              QStringLiteral("Reminder, Walk 2.7 km at 13:16 pace"));
    // The panel holds everything it shows.
    EXPECT_LE(harness.sceneRect(QStringLiteral("reminderSheetDelete")).bottom(),
              harness.sceneRect(QStringLiteral("reminderSheetPanel")).bottom());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ReminderSheet"), 100));

    ASSERT_TRUE(harness.tap(QStringLiteral("reminderSheetDone")));
    // The state in C++ changes with the tap itself, while the sheet on screen needs the settling
    // below before it counts as hidden.
    EXPECT_FALSE(details->isShown());
    harness.settle(500);
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheet")));
    // Done only closes.
    std::optional<bool> stillThere;
    // Asks the store instead of the sheet, since a closed sheet says nothing about whether the
    // reminder was kept.
    store->reminder(identifier,
                    [&](std::optional<StoredReminder> r, std::optional<ReminderError>) { stillThere = r.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stillThere.has_value(); }));
    EXPECT_TRUE(*stillThere);
}

// Follows one reminder through deletion and then opens its old identifier again, which covers both
// the signal and the sheet's state for a missing reminder.
TEST_F(ReminderViewsTest, DeleteRemovesTheReminderAndClosesTheSheet)
{
    const QString identifier = saveWalk(std::nullopt);
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(root));
    details->show(identifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->loaded(); }));
    harness.settle(500);
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheetNotes"))) << "no notes, no empty line";
    harness.grabPng(QStringLiteral("ReminderSheet_withoutNotes"));

    // The spy has to listen before the tap, or a deletion reported at once would be missed.
    QSignalSpy deleted(details.get(), &ReminderDetails::reminderDeleted);
    ASSERT_TRUE(harness.tap(QStringLiteral("reminderSheetDelete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.count() == 1; }));
    EXPECT_EQ(deleted.at(0).at(0).toString(), identifier);
    EXPECT_FALSE(details->isShown());

    // Opened again, it says the reminder is gone and offers nothing to delete.
    details->show(identifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->loaded(); }));
    harness.settle(500);
    // A missing reminder still ends in loaded(), so waiting for that alone does not show that
    // there is something to display; found() makes the difference.
    EXPECT_FALSE(details->found());
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetMessage")),
              QStringLiteral("This reminder is no longer in your reminders."));
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetList")), QStringLiteral("Reminder"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheetDelete")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("reminderSheetCard")));
    harness.grabPng(QStringLiteral("ReminderSheet_missing"));
}

TEST(ReminderDueDateText, WritesTheDayAndTheTimeWhenThereIsOne)
{
    struct Case
    {
        DueDateComponents due;
        QString text;
    };
    // The cases cover the three shapes of a due date: hour and minute, an hour alone, which is
    // written as a full hour (8 becomes 8:00), and a bare day, which gets no time at all.
    const Case cases[] = {
        {{2027, 1, 6, 18, 45}, QStringLiteral("Wednesday, January 6, 2027 at 6:45\u202FPM")},
        {{2027, 1, 6, 8, std::nullopt}, QStringLiteral("Wednesday, January 6, 2027 at 8:00\u202FAM")},
        {{2027, 12, 31}, QStringLiteral("Friday, December 31, 2027")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReminderDetails::dueDateText(c.due), c.text);
}

// A failed delete must leave the sheet open with the reminder's card and add a message, unlike a
// missing reminder, where the card is hidden.
TEST_F(ReminderViewsTest, ARefusedDeleteStaysOnTheSheetWithItsSentence)
{
    const QString identifier = saveWalk(std::nullopt);
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(root));
    details->show(identifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->loaded(); }));
    harness.settle(500);

    // Access is taken away in the settings while the sheet is up.
    store->setAuthorizationStatus(AuthorizationStatus::denied);
    QSignalSpy deleted(details.get(), &ReminderDetails::reminderDeleted);
    ASSERT_TRUE(harness.tap(QStringLiteral("reminderSheetDelete")));
    // The refusal arrives as a message on the details object, so the test waits for that text and
    // then lets the scene take it over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->message().isEmpty(); }));
    harness.settle();
    EXPECT_EQ(harness.text(QStringLiteral("reminderSheetMessage")),
              QStringLiteral("The reminder couldn't be deleted. Try again later."));
    EXPECT_TRUE(details->isShown());
    EXPECT_TRUE(harness.isShown(QStringLiteral("reminderSheetCard")));
    EXPECT_EQ(deleted.count(), 0);
}

// Checks the details object alone, without a scene: an answer counts if it belongs to the latest
// show() and the sheet has not been closed since.
TEST_F(ReminderViewsTest, OnlyTheNewestOpeningIsShown)
{
    const QString identifier = saveWalk(std::nullopt);
    // This identifier exists, so if its answer were taken for the second opening, found() would be
    // true below.
    details->show(identifier);
    details->show(QStringLiteral("NO-SUCH-REMINDER"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->loaded(); }));
    // The first answer came before the newest and was dropped.
    EXPECT_FALSE(details->found());
    EXPECT_EQ(details->identifier(), QStringLiteral("NO-SUCH-REMINDER"));

    details->show(identifier);
    details->close();
    // Events are run before and after synchronize(), so that a late answer has had its chance to
    // arrive. The reminder exists, so accepting that answer would show as found() being true.
    QCoreApplication::processEvents();
    store->synchronize();
    QCoreApplication::processEvents();
    EXPECT_FALSE(details->isShown());
    EXPECT_FALSE(details->found()) << "an answer that comes after closing is dropped";
}
