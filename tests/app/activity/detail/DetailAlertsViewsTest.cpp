// The detail screen's alerts in the harness: the delete confirmation, the effort error of every kind with its
// buttons, and the failed deletion, with grabs in light and dark.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "platform/ui/Platform.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Each test loads one alert into a small QML scene made by host(), sets the property that opens it
// and waits for the card before reading its texts and buttons. It then taps a button and counts
// the signals that come back. The delete confirmation opens by a boolean, the effort alert by an
// error value, and the deletion failure by its message text. In the last two the test also does
// the owner's part: it resets that property and expects the card to go.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::activity;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The argument is spliced between two raw strings as a bare QML type name, so "EffortErrorAlert"
// yields `EffortErrorAlert { id: alert ... }`. It has to be a type from one of the modules
// imported here. The tests reach the alert by the object name "alertHost", whichever type was put
// in.
QByteArray host(const QByteArray& alert)
{
    return R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    color: Colors.appBackground
    property alias alert: alert
    StyledText { x: 24; y: 120; text: "Morning Run"; textStyle: Typography.LargeTitle; weight: Font.Bold }
    )" + alert +
           R"( {
        id: alert
        objectName: "alertHost"
        anchors.fill: parent
    }
})";
}

// The result follows the order of the candidates, not the order on the screen, so expected lists
// must be written in that order. A name that finds no item is left out just like a hidden button.
QStringList buttonNames(QmlHarness& harness, const QStringList& candidates)
{
    QStringList shown;
    for (const QString& name : candidates) {
        if (harness.find(name) && harness.isShown(name))
            shown << harness.accessibleName(name);
    }
    return shown;
}

TEST(WorkoutDeleteConfirmation, AsksBeforeDeletingAndReportsTheChoice)
{
    // Each row names the button to tap and how often each signal has to fire. The zero matters as
    // much as the one: confirming must not also report a cancel.
    const struct
    {
        const char* button;
        int confirmed;
        int cancelled;
    } cases[] = {{"deleteConfirmButton", 1, 0}, {"deleteCancelButton", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new harness for each case starts again from a closed alert, so the second button is
        // not tapped in one that was already answered.
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource(host("WorkoutDeleteConfirmation")));
        QObject* alert = harness.find("alertHost");
        EXPECT_FALSE(harness.isShown("deleteConfirmationCard"));
        alert->setProperty("open", true);
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("deleteConfirmationCard"); }, 2000));
        EXPECT_EQ(harness.text("deleteConfirmationTitle"), "Delete Workout?");
        EXPECT_EQ(harness.text("deleteConfirmationMessage"),
                  "This will remove the workout from Vexlo and from Vexlo's health store.");
        EXPECT_EQ(harness.accessibleName("deleteConfirmButton"), "Delete");
        EXPECT_EQ(harness.accessibleName("deleteCancelButton"), "Cancel");
        // Side by side, the cancelling button leads.
        EXPECT_LT(harness.sceneRect("deleteCancelButton").left(), harness.sceneRect("deleteConfirmButton").left());
        // Both cases show the same card, so it is grabbed in the first one only.
        if (c.confirmed) {
            EXPECT_TRUE(harness.grabPngLightAndDark("DetailAlerts_deleteConfirmation", 300));
        }

        // The spies start after the card is open, so they count what the tap causes. The alert is
        // known here only as a QObject, so its signals are named by string and looked up at run
        // time.
        QSignalSpy confirmed(alert, SIGNAL(confirmed()));
        QSignalSpy cancelled(alert, SIGNAL(cancelled()));
        ASSERT_TRUE(harness.tap(QString::fromLatin1(c.button)));
        EXPECT_EQ(confirmed.count(), c.confirmed);
        EXPECT_EQ(cancelled.count(), c.cancelled);
    }
}

TEST(EffortErrorAlert, OffersOpenHealthOnlyWhenWritingWasRefused)
{
    // buttonNames() keeps this order, which is why the first case below expects "Open Health"
    // before "OK".
    const QStringList buttons{"effortOpenHealthButton", "effortOkButton"};
    const struct
    {
        WorkoutEffortError error;
        QString message;
        QStringList shown;
        // A null name means that the case is checked without a grab.
        const char* grab;
    } cases[] = {
        {WorkoutEffortError::notPermitted(),
         "Vexlo needs permission to update Effort in Vexlo's health store.",
         {"Open Health", "OK"},
         "DetailAlerts_effortNotPermitted"},
        {WorkoutEffortError::ownedByOtherSource("Strava"),
         "This workout's Effort was set in Strava. Change it there.",
         {"OK"},
         "DetailAlerts_effortOtherSource"},
        {WorkoutEffortError::healthKit("The store is locked."), "The store is locked.", {"OK"}, nullptr},
        {WorkoutEffortError::unsupported(), "Effort ratings need system version 18 or later.", {"OK"}, nullptr},
        {WorkoutEffortError::workoutUnavailable(),
         "This workout is no longer in Vexlo's health store.",
         {"OK"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource(host("EffortErrorAlert")));
        QObject* alert = harness.find("alertHost");
        EXPECT_FALSE(harness.isShown("effortErrorAlertCard"));
        // The C++ error travels as a QVariant because it is set on a QML property. The same
        // conversion of nullopt gives the "no error" value used at the end of the loop.
        alert->setProperty("error", QVariant::fromValue(effortErrorValue(c.error)));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("effortErrorAlertCard"); }, 2000));
        EXPECT_EQ(harness.text("effortErrorAlertTitle"), "Couldn't Save Effort");
        EXPECT_EQ(harness.text("effortErrorAlertMessage"), c.message);
        EXPECT_EQ(buttonNames(harness, buttons), c.shown);
        if (c.grab) {
            EXPECT_TRUE(harness.grabPngLightAndDark(QString::fromLatin1(c.grab), 300));
        }

        // Every button closes the alert; only "Open Health" also asks for the access screen.
        for (const QString& name : buttons) {
            // Four of the five errors show no "Open Health" button, so its turn is skipped there.
            if (!harness.find(name) || !harness.isShown(name))
                continue;
            SCOPED_TRACE(name.toStdString());
            // New spies for each button count from zero. The error stays set between taps, so one
            // case can try both buttons in turn.
            QSignalSpy open(alert, SIGNAL(openHealthRequested()));
            QSignalSpy closed(alert, SIGNAL(closed()));
            ASSERT_TRUE(harness.tap(name));
            EXPECT_EQ(closed.count(), 1);
            EXPECT_EQ(open.count(), name == "effortOpenHealthButton" ? 1 : 0);
        }
        // The tap only reports that the alert wants to close; the card is expected to go once the
        // error is taken away.
        alert->setProperty("error", QVariant::fromValue(effortErrorValue(std::nullopt)));
        EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("effortErrorAlertCard"); }, 2000));
    }
}

TEST(DeletionFailureAlert, SaysWhyTheWorkoutWasKept)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(host("DeletionFailureAlert")));
    QObject* alert = harness.find("alertHost");
    EXPECT_FALSE(harness.isShown("deletionFailureAlertCard"));
    // The text is both the message and the switch: setting it opens the card, and clearing it
    // below hides the card again.
    alert->setProperty("text", "Vexlo's health store didn't allow Vexlo to delete this workout.");
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("deletionFailureAlertCard"); }, 2000));
    EXPECT_EQ(harness.text("deletionFailureAlertTitle"), "Couldn't Delete Workout");
    EXPECT_EQ(harness.text("deletionFailureAlertMessage"),
              "Vexlo's health store didn't allow Vexlo to delete this workout.");
    EXPECT_EQ(harness.accessibleName("deletionFailureOkButton"), "OK");
    EXPECT_TRUE(harness.grabPngLightAndDark("DetailAlerts_deletionFailure", 300));

    QSignalSpy closed(alert, SIGNAL(closed()));
    ASSERT_TRUE(harness.tap("deletionFailureOkButton"));
    EXPECT_EQ(closed.count(), 1);
    alert->setProperty("text", QString());
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("deletionFailureAlertCard"); }, 2000));
}

} // namespace
