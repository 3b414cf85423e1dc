// The map settings sheet in the harness: its groups for each kind of route, the route colour and its reset, the
// replay length slider, the rotate toggle with its caption, the map style and the close button of both system
// looks, with grabs in light and dark.
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Appearance.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// Loads the map settings sheet into a QML harness, works it with taps and clicks, and checks what
// it shows, what reaches the stored settings and which signals it raises. The fixture clears the
// settings around a test, and its load helper opens the sheet and waits until it stands before
// anything is tapped. The host QML plays the part of the screen: it passes in workout, route and
// replay length, and hands an edited length back as the override. Settings or a system version
// that must shape the sheet from the start are set before load runs.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::activity;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// Holds a major system version for the length of a block. The destructor puts back the platform
// default, not the version that stood before, so nested scopes would not restore one another.
struct SystemVersionScope
{
    explicit SystemVersionScope(int version) { vexlo::SystemVersion::setMajorVersion(version); }
    ~SystemVersionScope() { vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion); }
};

// The host's workout, hasRoute and count are filled by name from load, so the names must match on
// both sides. `override` starts undefined, which leaves the default of 45 seconds in force; an
// edit writes it, and the binding carries the new length back into the sheet. The backdrop follows
// the appearance, so light and dark grabs differ behind the sheet too.
const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    property var workout
    property bool hasRoute
    property int count
    property var override
    property alias sheet: sheet
    color: Appearance.isDark ? "#1d2b22" : "#cfe3d2"
    MapSettingsSheet {
        id: sheet
        objectName: "sheetHost"
        anchors.fill: parent
        open: true
        workout: host.workout
        hasRoute: host.hasRoute
        routeCoordinateCount: host.count
        defaultPlaybackDuration: 45
        playbackDurationOverride: host.override
        onPlaybackDurationEdited: seconds => host.override = seconds
    }
})";

// The type text picks the route colour, so it has to stay the kind that hikeColor asks for; the
// colour checks compare the two.
QVariant hike()
{
    WorkoutData workout;
    workout.id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    workout.workoutType = QStringLiteral("Hiking");
    return workoutValue(workout);
}

class MapSettingsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Stored settings outlive a single test. Clearing before keeps out what others left behind,
    // and clearing after keeps a picked colour or map style from leaking into the next test.
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    // Reports failure through its result, so callers wrap it in ASSERT_TRUE and stop before they
    // touch items that never appeared.
    [[nodiscard]] bool load(QmlHarness& harness, bool hasRoute, int count)
    {
        if (!harness.loadSource(host, {{"workout", hike()}, {"hasRoute", hasRoute}, {"count", count}}))
            return false;
        if (!harness.settleUntil([&] { return harness.isShown("mapSettingsSheet"); }, 3000))
            return false;
        // The sheet rises for 320 ms: taps land where its controls rest, and a test ends only once it stands.
        QObject* popup = harness.find("mapSettingsPopup");
        // The null test comes first because the lambda dereferences the popup.
        if (!popup || !harness.settleUntil([&] { return popup->property("opened").toBool(); }, 5000))
            return false;
        harness.settle(100);
        return true;
    }

    // Takes the appearance from the harness itself, so the expected colour matches the look the
    // sheet is drawn in.
    static QColor hikeColor(const QmlHarness& harness)
    {
        return workoutKindColor(WorkoutType::hiking, harness.viewServices().appearance.isDark());
    }

    // As a member it exists before SetUp clears the keys and is destroyed only after TearDown has
    // cleared them again.
    SettingsManager settings;
};

// One point is enough for the colour card but not for the replay: the playback group and the
// rotate card stay away at a count of 1 and show at 240.
TEST_F(MapSettingsSheetTest, ShowsTheGroupsTheRouteAllows)
{
    const struct
    {
        bool hasRoute;
        int count;
        bool colorCard;
        bool replay;
        const char* grab;
    } cases[] = {
        {false, 0, false, false, "MapSettingsSheet_noRoute"},
        {true, 1, true, false, "MapSettingsSheet_onePoint"},
        {true, 240, true, true, "MapSettingsSheet_route"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grab);
        QmlHarness harness;
        ASSERT_TRUE(load(harness, c.hasRoute, c.count));
        EXPECT_EQ(harness.text("sheetTitle"), "Map Settings");
        EXPECT_TRUE(harness.isShown("mapStyleGroup"));
        EXPECT_EQ(harness.text("mapStyleTitle"), "Map Style");
        EXPECT_EQ(harness.text("mapStylePickerOption0Label"), "Standard");
        EXPECT_EQ(harness.text("mapStylePickerOption1Label"), "Satellite");
        EXPECT_EQ(harness.isShown("routeColorCard"), c.colorCard);
        EXPECT_EQ(harness.isShown("playbackGroup"), c.replay);
        EXPECT_EQ(harness.isShown("rotateCard"), c.replay);
        // No colour stored: no way back to it.
        EXPECT_FALSE(harness.isShown("useWorkoutColorButton"));
        EXPECT_TRUE(harness.grabPngLightAndDark(QString::fromLatin1(c.grab), 400));
    }
}

TEST_F(MapSettingsSheetTest, APickedColourIsStoredUntilTheWorkoutColourIsChosenAgain)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true, 240));
    // The same picker object is read again after the pick and after the reset, so the checks see
    // its colour follow the setting without a reload.
    QObject* picker = harness.find("routeColorPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->property("color").value<QColor>(), hikeColor(harness));
    EXPECT_EQ(harness.text("routeColorPickerLabel"), "Route Color");

    ASSERT_TRUE(harness.tap("routeColorPicker"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("routeColorPickerGrid"); }, 2000));
    harness.settle(250);
    EXPECT_TRUE(harness.grabPngLightAndDark("MapSettingsSheet_colorGrid", 400));
    QQuickItem* swatch = harness.item("routeColorPickerSwatch42");
    ASSERT_NE(swatch, nullptr);
    // Read before the tap, because the tap closes the grid the swatch belongs to.
    const QColor chosen = swatch->property("color").value<QColor>();
    ASSERT_TRUE(harness.tap("routeColorPickerSwatch42"));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("routeColorPickerGrid"); }, 2000));

    const auto stored = Settings::routeColorHex().read();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, toHex(chosen));
    // The stored form is six upper-case hex digits with no leading sign; the size check below
    // would fail on a seventh character.
    EXPECT_EQ(*stored, stored->toUpper());
    EXPECT_EQ(stored->size(), 6);
    EXPECT_EQ(picker->property("color").value<QColor>(), colorFromHex(*stored));
    EXPECT_TRUE(harness.isShown("useWorkoutColorButton"));
    EXPECT_EQ(harness.accessibleName("useWorkoutColorButton"), "Use Workout Color");
    EXPECT_TRUE(harness.grabPngLightAndDark("MapSettingsSheet_customColor", 400));

    ASSERT_TRUE(harness.tap("useWorkoutColorButton"));
    // The reset removes the value instead of storing the workout's colour, so a later workout of
    // another kind would not inherit this one's.
    EXPECT_EQ(Settings::routeColorHex().read(), std::nullopt);
    EXPECT_FALSE(harness.isShown("useWorkoutColorButton"));
    EXPECT_EQ(picker->property("color").value<QColor>(), hikeColor(harness));
}

// The button depends on a value being stored, the colour on that value being usable. An empty text
// meets the first condition only.
TEST_F(MapSettingsSheetTest, AStoredEmptyColourOffersTheResetButKeepsTheKindsColour)
{
    Settings::routeColorHex().write(QString());
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true, 240));
    EXPECT_TRUE(harness.isShown("useWorkoutColorButton"));
    EXPECT_EQ(harness.find("routeColorPicker")->property("color").value<QColor>(), hikeColor(harness));
}

// Twelve stops from 15 to 180 leave eleven steps. At 0.35 of the track the finger is 3.85 steps
// along, which picks step 4: 15 + 4 × 15 = 75 seconds. At 0.06 it is 0.66 steps along, which picks
// step 1, 30 seconds.
TEST_F(MapSettingsSheetTest, TheSliderStopsEveryFifteenSecondsAndShowsTheDefaultUntilMoved)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true, 240));
    EXPECT_EQ(harness.text("playbackDurationText"), "45s");
    QQuickItem* slider = harness.item("playbackSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->property("tint").value<QColor>(), hikeColor(harness));
    QObject* sheet = harness.find("sheetHost");
    // The signal is declared in QML and has no C++ member to point to, hence the text form of the
    // signature; a QML real arrives as a double.
    QSignalSpy edited(sheet, SIGNAL(playbackDurationEdited(double)));

    // Where the finger lands along the track (0 is the first stop's centre, 1 the last's) and the stop it picks.
    const struct
    {
        double along;
        int seconds;
    } cases[] = {{1.0, 180}, {0.0, 15}, {0.5, 105}, {0.06, 30}, {0.97, 180}, {0.35, 75}};
    const double knob = 28;
    const QRectF rect = QmlHarness::sceneRect(slider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The knob's centre travels from half a knob inside the left edge to half a knob inside
        // the right. On a slider 328 wide that leaves 300 of travel, so 0.5 lands 14 + 150 = 164
        // from the left edge.
        const QPoint at(qRound(rect.left() + knob / 2 + c.along * (rect.width() - knob)), qRound(rect.center().y()));
        const QString before = harness.text("playbackDurationText");
        // Clicks a point in the window, since the place along the track is what matters here. The
        // roll has to be checked straight after, before the 400 ms wait lets it finish.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, at);
        // A new length rolls in over the old one.
        if (before != QStringLiteral("%1s").arg(c.seconds)) {
            EXPECT_TRUE(harness.find("playbackDurationRoll")->property("rolling").toBool());
            EXPECT_EQ(harness.text("playbackDurationOutgoingText"), before);
        }
        harness.settle(400);
        EXPECT_EQ(harness.text("playbackDurationText"), QStringLiteral("%1s").arg(c.seconds));
    }
    // Without this the loop below would pass on an empty list. It checks every emitted length, not
    // just the last, so a value between two stops fails.
    ASSERT_FALSE(edited.isEmpty());
    for (const auto& call : edited)
        EXPECT_EQ(std::fmod(call.at(0).toDouble(), 15.0), 0.0);
    EXPECT_TRUE(harness.grabPngLightAndDark("MapSettingsSheet_moved", 400));
}

// The setting is on after a reset, so the first tap turns it off and the second brings back the
// starting state.
TEST_F(MapSettingsSheetTest, TheRotateToggleShowsTheNorthUpCaptionWhileOff)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true, 240));
    EXPECT_EQ(harness.text("rotateToggleLabel"), "Rotate Map with Route");
    EXPECT_FALSE(harness.isShown("northUpCaption"));

    ASSERT_TRUE(harness.tap("rotateToggle"));
    EXPECT_FALSE(Settings::followRouteHeading().read());
    EXPECT_TRUE(harness.isShown("northUpCaption"));
    EXPECT_EQ(harness.text("northUpCaption"), "The map stays north up during playback.");
    // Scrolled to the end, where the caption sits under the toggle.
    QObject* scroll = harness.find("mapSettingsScroll");
    ASSERT_NE(scroll, nullptr);
    // The furthest scroll offset is content minus viewport: 900 of content in a 600 high view
    // gives 300. Only the grab needs it.
    scroll->setProperty("contentY",
                        scroll->property("contentHeight").toDouble() - scroll->property("height").toDouble());
    EXPECT_TRUE(harness.grabPngLightAndDark("MapSettingsSheet_northUp", 400));

    ASSERT_TRUE(harness.tap("rotateToggle"));
    EXPECT_TRUE(Settings::followRouteHeading().read());
    EXPECT_FALSE(harness.isShown("northUpCaption"));
}

// Runs without a route, as the style can be chosen there too. Satellite goes first, so the tap on
// Standard has a different value to replace.
TEST_F(MapSettingsSheetTest, TheStylePickerStoresTheMapStyle)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, false, 0));
    ASSERT_TRUE(harness.tap("mapStylePickerOption1"));
    EXPECT_EQ(Settings::mapStyle().read(), MapStyleOption::satellite);
    EXPECT_EQ(harness.find("mapStylePicker")->property("currentIndex").toInt(), 1);
    ASSERT_TRUE(harness.tap("mapStylePickerOption0"));
    EXPECT_EQ(Settings::mapStyle().read(), MapStyleOption::standard);
}

TEST_F(MapSettingsSheetTest, ATapAboveTheSheetClosesItToo)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, true, 240));
    QObject* sheet = harness.find("sheetHost");
    QSignalSpy close(sheet, SIGNAL(closeRequested()));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(196, 120));
    harness.settle(300);
    // The sheet asks once and hides by itself, although its `open` flag is still true.
    EXPECT_EQ(close.count(), 1);
    EXPECT_FALSE(harness.isShown("mapSettingsSheet"));
    // Once the screen has cleared its flag, setting it again brings the sheet back.
    sheet->setProperty("open", false);
    // The flag has to pass through false first: writing true over true changes nothing and would
    // not bring the sheet back.
    sheet->setProperty("open", true);
    EXPECT_TRUE(harness.settleUntil([&] { return harness.isShown("mapSettingsSheet"); }, 2000));
    EXPECT_EQ(close.count(), 1);
}

TEST_F(MapSettingsSheetTest, TheCloseButtonOfEitherLookAsksToClose)
{
    const struct
    {
        int version;
        const char* button;
        const char* grab;
    } cases[] = {{26, "glassCloseButton", "MapSettingsSheet_glass"},
                 {25, "drawnCloseButton", "MapSettingsSheet_older"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Declared before the harness, so the version is set when the sheet is built and is put
        // back only after the harness is gone.
        SystemVersionScope version(c.version);
        QmlHarness harness;
        ASSERT_TRUE(load(harness, true, 240));
        QObject* sheet = harness.find("sheetHost");
        QSignalSpy close(sheet, SIGNAL(closeRequested()));
        EXPECT_EQ(harness.accessibleName(QString::fromLatin1(c.button)), "Close");
        // The separate title belongs to the older look alone; from 26 on it must not show.
        if (c.version < 26) {
            EXPECT_TRUE(harness.isShown("mapSettingsLegacyTitle"));
            EXPECT_EQ(harness.text("mapSettingsLegacyTitle"), "Map Settings");
        } else {
            EXPECT_FALSE(harness.isShown("mapSettingsLegacyTitle"));
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QString::fromLatin1(c.grab), 400));
        ASSERT_TRUE(harness.tap(QString::fromLatin1(c.button)));
        EXPECT_EQ(close.count(), 1);
        // The screen clears its flag: the sheet goes.
        sheet->setProperty("open", false);
        EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("mapSettingsSheet"); }, 2000));
    }
}

} // namespace
