// The effort section in the harness: what it shows for each kind of record and state, how a drag rates and a
// release asks to save, the accessibility element and its steps, with grabs in light and dark, with and without glass.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/style/Colors.h"
#include "tests/support/QmlHarness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <vector>

// The tests load the section on a card, feed it records and flags through the host's properties,
// and work it with mouse, keys and accessibility actions. The section never stores a score here:
// it emits saveRequested or clearRequested, and the test answers, where it needs to, by setting a
// new record on the host. Until then the section goes on showing the old record after a release.
// Settling times matter, because the number rolls and key presses are written only after a rest.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// The version is shared by the whole process. Resetting it in a destructor also covers a failed
// ASSERT, which returns from the test early, so later tests do not run with the version set here.
struct VersionGuard
{
    ~VersionGuard() { SystemVersion::setMajorVersion(0); }
};

// The section on a card as the stats sheet holds it.
const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    property var effort
    property bool saving: false
    property bool denied: false
    readonly property Item section: section
    color: Colors.appBackground
    Rectangle {
        objectName: "card"
        x: 16; y: 60; width: parent.width - 32; height: section.height + 32
        radius: 20
        color: Colors.cardBackground
        EffortSection {
            id: section
            objectName: "section"
            x: 16; y: 16; width: parent.width - 32
            effort: host.effort
            isSavingEffort: host.saving
            effortWriteDenied: host.denied
        }
    }
})";

// Wrapped as a QVariant so that it can be set on the host's QML property. A record without scores
// still counts as a record and shows the section; only a missing value hides it.
QVariant effortOf(std::optional<int> score, std::optional<int> estimate, bool ours = false,
                  std::optional<QString> source = std::nullopt)
{
    return effortValue(WorkoutEffort{score, estimate, ours, std::move(source)});
}

/// The point on the scale where `score` sits, in window coordinates.
QPoint pointOfScore(QmlHarness& harness, double score)
{
    // Score 1 lies on the scale's left edge and 10 on its right, with nine equal steps between.
    // The score may be a fraction or lie outside the range: 10.5 gives a point half a step beyond
    // the right edge.
    const QRectF scale = harness.sceneRect(QStringLiteral("effortScale"));
    return QPointF(scale.left() + scale.width() * (score - 1) / 9, scale.center().y()).toPoint();
}

// A failed ASSERT leaves only this helper, not the test that called it. The test then goes on and
// is still marked as failed.
void doAction(QQuickItem* item, const QString& action)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(iface);
    ASSERT_TRUE(iface->actionInterface());
    iface->actionInterface()->doAction(action);
}

TEST(EffortSection, ShowsEachKindOfRecordAndState)
{
    struct Case
    {
        const char* name;
        QVariant effort;
        bool saving;
        bool denied;
        const char* value;
        const char* subtitle;
        bool clear;
        bool progress;
    };
    // Clearing is offered only for a rating of ours, so not for "otherApp". In "saving" the rating
    // is ours, but the progress indicator is shown and the clear button is not.
    const Case cases[] = {
        {"none", effortOf(std::nullopt, std::nullopt), false, false, "5", "Drag to rate this workout", false, false},
        {"estimate", effortOf(std::nullopt, 3), false, false, "3", "Estimated — drag to rate", false, false},
        {"ours", effortOf(8, 3, true), false, false, "8", "Hard", true, false},
        {"otherApp", effortOf(10, 6, false, QStringLiteral("Trainer")), false, false, "10", "All Out", false, false},
        {"saving", effortOf(6, 3, true), true, false, "6", "Moderate", false, true},
        {"denied", effortOf(std::nullopt, 2), false, true, "2", "Estimated — drag to rate", false, false},
    };
    // One version on either side of 26, where the thumb changes from the plain knob to glass. All
    // records are checked with both.
    for (const int version : {27, 25}) {
        // Declared inside the loop, so the version is reset after each pass and not just at the
        // end of the test.
        VersionGuard restore;
        SystemVersion::setMajorVersion(version);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QmlHarness harness({393, 300});
            ASSERT_TRUE(harness.loadSource(host, {{"effort", c.effort}, {"saving", c.saving}, {"denied", c.denied}}));
            // The thumb's place is measured below, so the scene gets time to come to rest first.
            harness.settle(450);
            EXPECT_TRUE(harness.isShown("section"));
            EXPECT_EQ(harness.text("effortTitle"), "Effort");
            EXPECT_EQ(harness.item("effortValue")->property("text").toString(), c.value);
            EXPECT_EQ(harness.item("effortSubtitle")->property("text").toString(), c.subtitle);
            EXPECT_EQ(harness.isShown("effortClear"), c.clear);
            EXPECT_EQ(harness.isShown("effortProgress"), c.progress);
            EXPECT_EQ(harness.isShown("effortDeniedCaption"), c.denied);
            EXPECT_DOUBLE_EQ(harness.item("effortScale")->opacity(), c.denied ? 0.5 : 1.0);
            // A write takes the scale's drag while it runs, but not the keyboard's focus; a denied scale takes
            // neither.
            EXPECT_EQ(harness.item("effortDragArea")->property("enabled").toBool(), !c.saving && !c.denied);
            EXPECT_EQ(harness.item("effortScale")->activeFocusOnTab(), !c.denied);
            EXPECT_EQ(harness.isShown("effortThumbGlass"), version >= 26);
            EXPECT_EQ(harness.isShown("effortThumbKnob"), version < 26);
            // The thumb's centre sits on the score's place along the track.
            const QRectF scale = harness.sceneRect("effortScale");
            // The thumb's centre, not its edge, marks the score. At 10 the centre is on the
            // scale's right edge, and half of the 26 wide thumb reaches 13 beyond it.
            const QRectF thumb = harness.sceneRect("effortThumb");
            const double score = QString::fromLatin1(c.value).toDouble();
            EXPECT_NEAR(thumb.center().x(), scale.left() + scale.width() * (score - 1) / 9, 0.5);
            EXPECT_DOUBLE_EQ(thumb.width(), 26);
            // The scale is as high as the thumb, although the track drawn in it is only 10 high.
            EXPECT_DOUBLE_EQ(scale.height(), 26);
            EXPECT_DOUBLE_EQ(harness.item("effortTrack")->height(), 10);
            if (c.denied) {
                EXPECT_EQ(harness.text("effortDeniedCaption"),
                          "Allow Vexlo to update Effort in Vexlo's health store to change this.");
            }
            // The name carries the case and the version, as in EffortSection_saving_v25, so the
            // twelve grabs do not overwrite each other.
            EXPECT_TRUE(harness.grabPngLightAndDark(
                QStringLiteral("EffortSection_%1_v%2").arg(QString::fromLatin1(c.name)).arg(version), 450));
        }
    }
}

TEST(EffortSection, WithoutARecordTheSectionIsAbsent)
{
    QmlHarness harness({393, 300});
    // No effort is passed, so the host's property stays undefined. That is no record at all,
    // unlike a record without scores.
    ASSERT_TRUE(harness.loadSource(host));
    harness.settle();
    EXPECT_FALSE(harness.isShown("section"));
    // A record arriving later shows it.
    harness.root()->setProperty("effort", effortOf(std::nullopt, 4));
    harness.settle();
    EXPECT_TRUE(harness.isShown("section"));
    // The card is the section's height plus 32, so more than 90 means that the section now takes
    // up room of its own.
    EXPECT_GT(harness.item("card")->height(), 90);
}

TEST(EffortSection, HeaderSymbolTakesTheBandColourInEitherAppearance)
{
    // The colour follows the shown score, whether it is a rating or an estimate. The last record
    // has neither, is shown as 5 and so is green.
    const std::pair<QVariant, const char*> cases[] = {
        {effortOf(2, std::nullopt, true), "teal"},       {effortOf(std::nullopt, 5), "green"},
        {effortOf(7, std::nullopt), "orange"},           {effortOf(9, std::nullopt), "red"},
        {effortOf(std::nullopt, std::nullopt), "green"},
    };
    // One scene serves all cases, so the symbol also has to change from one band's colour to the
    // next and not only start out right.
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(host));
    for (const auto& [effort, color] : cases) {
        harness.root()->setProperty("effort", effort);
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            harness.setScheme(scheme);
            harness.settle(300);
            // The expected colour is looked up by name for the scheme just set, so this test does
            // not repeat the palette's values.
            EXPECT_EQ(harness.item("effortSymbol")->property("color").value<QColor>(),
                      ui::Colors::value(QString::fromLatin1(color), scheme == Scheme::Dark))
                << color;
        }
    }
}

TEST(EffortSection, TheFirstScoreIsThereAtOnceWhetherShownWithTheSectionOrArrivingLater)
{
    // The two ways differ in when the number gets its first score: while the section is being
    // created, or in a section that was waiting without a record.
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "arriving later" : "with the section");
        QmlHarness harness({393, 300});
        ASSERT_TRUE(
            harness.loadSource(host, later ? QVariantMap{} : QVariantMap{{"effort", effortOf(6, std::nullopt, true)}}));
        // Kept short on purpose: after a longer wait a roll would have finished, and the checks
        // below would pass even if the number had rolled in.
        harness.settle(16);
        if (later) {
            // The scene comes to rest without a record first, so that the score's arrival is apart
            // from the loading.
            harness.settle(300);
            harness.root()->setProperty("effort", effortOf(6, std::nullopt, true));
            harness.settle(16);
        }
        auto* incoming = qobject_cast<QQuickItem*>(harness.findAll("rollingCurrent").first());
        auto* outgoing = qobject_cast<QQuickItem*>(harness.findAll("rollingPrevious").first());
        ASSERT_TRUE(incoming && outgoing);
        EXPECT_EQ(incoming->property("text").toString(), "6");
        // In place and whole from its first frame: nothing rolls in from nothing.
        EXPECT_DOUBLE_EQ(incoming->y(), 0);
        EXPECT_DOUBLE_EQ(incoming->opacity(), 1);
        EXPECT_DOUBLE_EQ(outgoing->opacity(), 0);
    }
}

TEST(EffortSection, TheNumberRollsToANewScore)
{
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(host, {{"effort", effortOf(4, std::nullopt, true)}}));
    // Long enough for any movement from loading to end, so the roll seen below belongs to the
    // change from 4 to 8.
    harness.settle(900);
    QQuickItem* value = harness.item("effortValue");
    const QList<QObject*> previous = harness.findAll("rollingPrevious");
    const QList<QObject*> current = harness.findAll("rollingCurrent");
    ASSERT_FALSE(previous.isEmpty());
    ASSERT_FALSE(current.isEmpty());
    auto* outgoing = qobject_cast<QQuickItem*>(previous.first());
    auto* incoming = qobject_cast<QQuickItem*>(current.first());
    // The two texts are looked up by name in the whole scene, so this makes sure that the one
    // found belongs to the effort number.
    ASSERT_TRUE(value->isAncestorOf(outgoing));
    EXPECT_DOUBLE_EQ(outgoing->opacity(), 0);

    harness.root()->setProperty("effort", effortOf(8, std::nullopt, true));
    // Read before any settling: both texts take their new values together with the property, and
    // only their movement takes time.
    EXPECT_EQ(outgoing->property("text").toString(), "4");
    EXPECT_EQ(incoming->property("text").toString(), "8");
    harness.settle(100);
    // Mid-roll the old number is leaving upwards and the new one rising into place.
    EXPECT_GT(outgoing->opacity(), 0);
    // y grows downwards, so a negative y is above the number's place and a positive one below it.
    EXPECT_LT(outgoing->y(), 0);
    EXPECT_GT(incoming->y(), 0);
    harness.settle(900);
    EXPECT_DOUBLE_EQ(outgoing->opacity(), 0);
    EXPECT_DOUBLE_EQ(incoming->y(), 0);
    EXPECT_DOUBLE_EQ(incoming->opacity(), 1);
}

// Keys move a score that is not yet written. It is written after a rest, at once on Return, or
// when the scale loses focus, and only if it differs from the rating.
TEST(EffortSection, TheKeysMoveTheThumbAsADragWouldAndWriteOnceTheyRest)
{
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(host, {{"effort", effortOf(std::nullopt, 4)}}));
    harness.settle(450);
    QQuickItem* section = harness.item("section");
    QSignalSpy saved(section, SIGNAL(saveRequested(int)));
    // Taken before the scale gets focus and any key is sent; without it the test stops here.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QQuickItem* scale = harness.item("effortScale");
    // Focus is given with the reason that a Tab press would have, since the keyboard's focus ring
    // is checked next.
    scale->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(30);
    EXPECT_TRUE(harness.showsFocusRing("effortScale"));

    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        const char* shown;
    };
    // The rows build on each other and cannot be reordered. From the estimate of 4, Right and Up
    // give 6 and Page Up adds three for 9. The next Page Up would reach 12 and stops at 10. Home
    // and Left stay at 1, and End then Page Down goes from 10 to 7.
    const Case cases[] = {
        {"right and up step one up", {Qt::Key_Right, Qt::Key_Up}, "6"},
        {"page up three up", {Qt::Key_PageUp}, "9"},
        {"past the top stays at 10", {Qt::Key_PageUp, Qt::Key_Right}, "10"},
        {"home", {Qt::Key_Home}, "1"},
        {"left at 1 stays", {Qt::Key_Left}, "1"},
        {"end then page down", {Qt::Key_End, Qt::Key_PageDown}, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(harness.window(), key);
        // This pause has to be shorter than the rest that triggers a write, and the 900 after the
        // loop longer. Otherwise the check for no saves would fail.
        harness.settle(100);
        EXPECT_EQ(harness.item("effortValue")->property("text").toString(), QString::fromLatin1(c.shown));
        EXPECT_EQ(saved.count(), 0) << "nothing is written while the keys move";
    }
    // Resting, the keys write the shown score once.
    harness.settle(900);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 7);
    // The test answers as the model would, storing 7 as our rating. The next keys count from there
    // and are compared with it.
    harness.root()->setProperty("effort", effortOf(7, 4, true));
    harness.settle(100);
    EXPECT_TRUE(harness.showsFocusRing(scale));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("EffortSection_keys"), 400));

    // Return writes at once; a key moving no further than the rating writes nothing.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    // Down goes from 7 to 6, and the save is checked without settling in between, so it cannot
    // come from the rest.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.at(1).at(0).toInt(), 6);
    harness.root()->setProperty("effort", effortOf(6, 4, true));
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Left);
    // Right and Left go from 6 to 7 and back to the stored 6, so there is nothing new to write
    // when Space is pressed.
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_EQ(saved.count(), 2);

    // While a write runs the keys move nothing, and the scale keeps the focus.
    harness.root()->setProperty("saving", true);
    harness.settle(30);
    QTest::keyClick(harness.window(), Qt::Key_End);
    // As long as the wait that brought the first write, so a save that was merely delayed would
    // show up too.
    harness.settle(900);
    EXPECT_EQ(harness.window()->activeFocusItem(), scale);
    EXPECT_EQ(saved.count(), 2);
    harness.root()->setProperty("saving", false);

    // Leaving with Tab writes what the keys moved to.
    QTest::keyClick(harness.window(), Qt::Key_Left);
    // Left has moved the score from the stored 6 to 5. The focus is taken away in code, and the
    // settling is shorter than the 100 after which keys alone had written nothing. The write must
    // therefore come from the loss of focus.
    scale->setFocus(false);
    harness.window()->contentItem()->forceActiveFocus();
    harness.settle(30);
    ASSERT_EQ(saved.count(), 3);
    EXPECT_EQ(saved.at(2).at(0).toInt(), 5);
}

TEST(EffortSection, ClearAsksTheModel)
{
    QmlHarness harness({393, 300});
    // The rating has to be ours, or there would be no clear button to tap.
    ASSERT_TRUE(harness.loadSource(host, {{"effort", effortOf(4, std::nullopt, true)}}));
    harness.settle();
    QSignalSpy cleared(harness.item("section"), SIGNAL(clearRequested()));
    EXPECT_TRUE(harness.tap("effortClear"));
    EXPECT_EQ(cleared.count(), 1);
    // From the keyboard: Tab reaches it before the scale, ringed, and Space or Return press it.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(30);
    ASSERT_EQ(harness.window()->activeFocusItem(), harness.item("effortClear"));
    EXPECT_TRUE(harness.showsFocusRing("effortClear"));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // One tap, one Space and one Return. The test does not answer the requests, so the rating
    // stays and the button remains there to be pressed again.
    EXPECT_EQ(cleared.count(), 3);
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_EQ(harness.window()->activeFocusItem(), harness.item("effortScale"));
}

TEST(EffortSection, DraggingRatesAndReleaseAsksToSave)
{
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(host, {{"effort", effortOf(std::nullopt, 4)}}));
    harness.settle(450);
    QQuickItem* section = harness.item("section");
    QSignalSpy saves(section, SIGNAL(saveRequested(int)));
    QQuickWindow* window = harness.window();

    // Press at the far left and slide past the start: 1 under the finger; then past the right end: 10.
    QTest::mousePress(window, Qt::LeftButton, {}, pointOfScore(harness, 1) + QPoint(1, 0));
    // The pointer goes 20 to the left of the scale, and the score has to stay at 1.
    QTest::mouseMove(window, pointOfScore(harness, 1) - QPoint(20, 0), 8);
    harness.settle(20);
    EXPECT_EQ(section->property("draggingEffortScore").toInt(), 1);
    EXPECT_EQ(harness.item("effortValue")->property("text").toString(), "1");
    EXPECT_EQ(harness.item("effortSubtitle")->property("text").toString(), "Easy");
    // Twelve moves lead from just above 1 to 10.5, half a step past the right edge, where the
    // score has to stop at 10.
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(window, pointOfScore(harness, 1 + 9.5 * i / 12), 8);
    harness.settle(450);
    EXPECT_EQ(section->property("draggingEffortScore").toInt(), 10);
    EXPECT_EQ(harness.item("effortSubtitle")->property("text").toString(), "All Out");
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("EffortSection_dragging"), 450));
    EXPECT_EQ(saves.count(), 0); // nothing is written until the drag ends
    QTest::mouseRelease(window, Qt::LeftButton, {}, pointOfScore(harness, 10.5));
    harness.settle();
    ASSERT_EQ(saves.count(), 1);
    EXPECT_EQ(saves.at(0).at(0).toInt(), 10);
    // The release drops the dragged score. The estimate of 4 returns because the test has not
    // stored the 10.
    EXPECT_FALSE(section->property("draggingEffortScore").isValid());
    // Back to the record until the model answers.
    EXPECT_EQ(harness.item("effortValue")->property("text").toString(), "4");

    // Releasing on the stored rating writes nothing.
    harness.root()->setProperty("effort", effortOf(7, 4, true));
    harness.settle();
    // A click is a press and a release at one point, so it rates without any movement. Here it
    // lands on the stored 7.
    QTest::mouseClick(window, Qt::LeftButton, {}, pointOfScore(harness, 7));
    harness.settle();
    EXPECT_EQ(saves.count(), 1);
    // A point between two scores goes to the nearer one: 3.2 is 2.2 steps from the left, rounded
    // to 2, which is score 3.
    QTest::mouseClick(window, Qt::LeftButton, {}, pointOfScore(harness, 3.2));
    harness.settle();
    ASSERT_EQ(saves.count(), 2);
    EXPECT_EQ(saves.at(1).at(0).toInt(), 3);

    // While saving, or once denied, the scale ignores touches.
    for (const char* flag : {"saving", "denied"}) {
        harness.root()->setProperty(flag, true);
        harness.settle();
        // The stored rating is 7, so a click on 9 would ask for a save if the scale took it.
        QTest::mouseClick(window, Qt::LeftButton, {}, pointOfScore(harness, 9));
        harness.settle();
        EXPECT_EQ(saves.count(), 2) << flag;
        EXPECT_FALSE(section->property("draggingEffortScore").isValid()) << flag;
        // Reset so that the denied state is tested on its own and not together with saving.
        harness.root()->setProperty(flag, false);
    }
}

TEST(EffortSection, OneAccessibleElementWithSteps)
{
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(host, {{"effort", effortOf(9, std::nullopt, true)}}));
    harness.settle();
    QQuickItem* scale = harness.item("effortScale");
    QSignalSpy saves(harness.item("section"), SIGNAL(saveRequested(int)));
    EXPECT_EQ(harness.accessibleName("effortScale"), "Effort");
    EXPECT_EQ(harness.accessibleRole("effortScale"), QAccessible::Slider);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(scale);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->text(QAccessible::Description), "9 of 10");
    EXPECT_EQ(iface->childCount(), 0); // track and thumb are hidden from accessibility

    struct Step
    {
        QVariant effort;
        QString action;
        int saved; // 0: nothing
    };
    // A step starts from the shown score, whether rating or estimate. At 10 or 1 a step outwards
    // asks for nothing. With neither score the section shows 5, so an increase asks for 6.
    const Step steps[] = {
        {effortOf(9, std::nullopt, true), QAccessibleActionInterface::increaseAction(), 10},
        {effortOf(10, std::nullopt, true), QAccessibleActionInterface::increaseAction(), 0},
        {effortOf(10, std::nullopt, true), QAccessibleActionInterface::decreaseAction(), 9},
        {effortOf(std::nullopt, 2), QAccessibleActionInterface::decreaseAction(), 1},
        {effortOf(std::nullopt, 1), QAccessibleActionInterface::decreaseAction(), 0},
        {effortOf(std::nullopt, std::nullopt), QAccessibleActionInterface::increaseAction(), 6},
    };
    for (const Step& step : steps) {
        harness.root()->setProperty("effort", step.effort);
        harness.settle();
        // Cleared after the new record has settled, so only requests made by the action are
        // counted.
        saves.clear();
        doAction(scale, step.action);
        harness.settle();
        if (step.saved == 0) {
            EXPECT_EQ(saves.count(), 0) << step.action.toStdString();
        } else {
            ASSERT_EQ(saves.count(), 1) << step.action.toStdString();
            EXPECT_EQ(saves.at(0).at(0).toInt(), step.saved);
        }
    }

    // While saving the action does nothing.
    harness.root()->setProperty("effort", effortOf(5, std::nullopt, true));
    harness.root()->setProperty("saving", true);
    harness.settle();
    saves.clear();
    // From 5 this would ask to save 6 if no write were running.
    doAction(scale, QAccessibleActionInterface::increaseAction());
    harness.settle();
    EXPECT_EQ(saves.count(), 0);
}

} // namespace
} // namespace vexlo::activity
