// The stats sheet's content in the harness: an outdoor run with heart rate and splits, an indoor ride and a
// strength workout with neither distance nor heart rate, on the glass systems and before them, in light and dark.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/HeartRateSection.h"
#include "app/activity/detail/HeartRateSectionPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Drives a real QML scene through a small host component that binds one ActivityStatsStack to
// plain properties, then reads the result back by object name. Builder functions supply workouts,
// splits and readings, each test hands them to a harness as initial properties, lets the scene
// settle, and compares texts, visibility and scene rectangles. Several tests repeat the whole pass
// for system versions 27 and 25. The version and the settings are process-wide state, so the
// fixture puts both back around each test. The host imports its QML modules by name, and the
// plugin imports here link in the static plugins that supply such modules.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// Fixed in UTC so that expected dates can be written out: the header test reads it back as
// Wednesday, June 4, 2025, 7:05 AM. The splits and readings count from it too, which keeps them
// inside the workout's time span.
const QDateTime start(QDate(2025, 6, 4), QTime(7, 5), QTimeZone::utc());

// Inputs a test leaves out stay undefined, null or empty, which is how the tests express a missing
// effort, device or heart rate. The two handlers record what the stack signals: concat assigns a
// new array to saved, so the order and number of requests stay readable from C++. The chat button
// starts as null and is handed over only by offerChat(), so one scene can be checked before and
// after the offer.
const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity
Rectangle {
    id: host
    property var workout
    property var stepCount
    property var splits: []
    property var samples: []
    property var zones
    property recordingDeviceValue device
    property var effort
    property Component chat: null
    property QtObject settings: null
    property var saved: []
    property int cleared: 0
    color: Platform.hasGlass ? Colors.secondarySystemBackground : Colors.systemBackground
    ActivityStatsStack {
        id: stack
        objectName: "stack"
        width: host.width
        workout: host.workout
        stepCount: host.stepCount
        splits: host.splits
        heartRateSamples: host.samples
        heartRateZones: host.zones
        recordingDevice: host.device
        effort: host.effort
        chatButton: host.chat
        settings: host.settings
        onEffortSaveRequested: score => host.saved = host.saved.concat([score])
        onEffortClearRequested: host.cleared += 1
    }
    Component {
        id: chatButton
        Rectangle { objectName: "chatButton"; implicitWidth: 44; implicitHeight: 44; radius: 22; color: Colors.systemPurple }
    }
    function offerChat() { host.chat = chatButton }
}
)";

struct VersionGuard
{
    // Runs even when an ASSERT leaves a test early. Without it, the 25 set by the last pass of a
    // version loop would carry over into tests that set no version themselves.
    ~VersionGuard() { SystemVersion::setMajorVersion(0); }
};

// Goes through every key in the settings list instead of naming the ones the tests touch, so a key
// added there is covered too.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

// The base case that other tests copy and alter. Each call makes a new id, so two calls describe
// two different workouts with the same figures.
WorkoutData outdoorRun()
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Running");
    w.startDate = start;
    w.endDate = start.addSecs(1841);
    // Equal to the gap between start and end; 1841 s is 30 min and 41 s, shown as "30m 41s".
    w.duration = 1841;
    // In metres: shown as 5.43 km, or as 3.37 miles after dividing by 1609.344.
    w.distance = 5430;
    w.activeEngery = 412.4;
    w.totalEngery = 486.9;
    // Average and maximum are shown from these two fields as 152 and 178. The generated readings
    // cannot exceed 169, so a shown maximum of 178 cannot have been taken from them.
    w.averageHeartRate = 152.3;
    w.maxHeartRate = 178;
    // Decimal minutes per kilometre, not minutes and seconds: 0.65 min is 39 s, so the card reads
    // 5:39.
    w.averagePace = 5.65;
    w.elevationGain = 38;
    w.isIndoor = false;
    // In Celsius. It is shown as 18°C, or as 65°F, since 18.4 × 1.8 + 32 = 65.12.
    w.temperature = 18.4;
    w.humidity = 62;
    return w;
}

// Five full kilometres and a 430 m remainder that add up to the run: 5 × 1000 + 430 = 5430 m, and
// 1676 + 165 = 1841 s. Change outdoorRun() and these figures together.
QVariantList runSplits()
{
    const double seconds[] = {338, 331, 342, 329, 336};
    QList<WorkoutSplit> splits;
    QDateTime at = start;
    for (int i = 0; i < 5; ++i) {
        // Each split starts where the one before ended, without gaps or overlaps. No heart rate is
        // given here, so the start and end times are what ties a split to the readings. The casts
        // to whole seconds lose nothing, because the listed values are whole.
        splits.append({i + 1, 1000, seconds[i], false, at, at.addSecs(qint64(seconds[i]))});
        at = at.addSecs(qint64(seconds[i]));
    }
    // The flag is true for this split alone, marking it as shorter than a full kilometre.
    splits.append({6, 430, 165, true, at, at.addSecs(165)});
    return splitValues(splits);
}

/// A reading every 15 s rising from a warm-up and settling in a tempo.
QList<HeartRateSampleValue> runSamples()
{
    QList<HeartRateSample> samples;
    for (int s = 0; s <= 1830; s += 15) {
        // Climbs from 0 to 1 over the first 420 s and is held at 1 after that. At 210 s it is 0.5,
        // giving 112 + 24 + 9 × sin(1.5), about 145; from 420 s on, the values swing around 160 by
        // at most 9. There is no randomness, so a second call returns equal readings and can serve
        // as the expected value.
        const double warm = std::min(1.0, s / 420.0);
        samples.append({start.addSecs(s), 112 + 48 * warm + 9 * std::sin(s / 140.0)});
    }
    return heartRateSampleValues(samples);
}

// Gives scene coordinates, not positions relative to a parent, so edges of items nested at
// different depths can be compared directly.
QRectF rectOf(QmlHarness& harness, const char* name)
{
    return harness.sceneRect(QString::fromLatin1(name));
}

// Collects the text of every shown item with this name, in the order findAll returns them. Hidden
// items are left out, so comparing with a full list also proves that nothing else is showing. No
// match gives an empty list.
QStringList textsOf(QmlHarness& harness, const char* name)
{
    QStringList texts;
    for (QObject* object : harness.findAll(QString::fromLatin1(name))) {
        if (QmlHarness::isShown(qobject_cast<QQuickItem*>(object)))
            texts.append(object->property("text").toString());
    }
    return texts;
}

/// Whether assistive technology skips `item`: read from its `Accessible` attached object, a private type.
bool accessibilityIgnored(QQuickItem* item)
{
    // The attached object is a QObject child of the item, so children() is searched and not the
    // visual child items. It is recognised by class name because its type cannot be named here. An
    // item without one has nothing marked as ignored and gives false.
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("ignored").toBool();
    }
    return false;
}

// Settings are reset before a test as well as after it, so a test does not depend on what ran
// earlier. TearDown runs while the manager still exists; the members are destroyed afterwards, and
// the version guard goes last because it is declared first.
class ActivityStatsStackViews : public ::testing::Test
{
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    VersionGuard restore;
    SettingsManager settings;
};

TEST_F(ActivityStatsStackViews, AnOutdoorRunWithHeartRateAndSplits)
{
    // The two values lie on either side of 26, the version from which the chat button is expected.
    // Each pass sets the version before it builds its own harness, so the scene's bindings are
    // first evaluated under it.
    for (int version : {27, 25}) {
        SCOPED_TRACE(version);
        SystemVersion::setMajorVersion(version);
        QmlHarness harness({393, 1180});
        const auto zones = HeartRateZones::defaultZones(190);
        ASSERT_TRUE(
            harness.loadSource(host, {{"workout", workoutValue(outdoorRun())},
                                      {"stepCount", 5873},
                                      {"splits", runSplits()},
                                      {"samples", QVariant::fromValue(runSamples())},
                                      {"zones", heartRateZonesValue(zones)},
                                      {"device", QVariant::fromValue(recordingDeviceValue(
                                                     WorkoutRecordingDevice{"Apple Watch Series 9", "applewatch"}))}}));
        harness.settle(200);
        // The readings reach the section typed, through the stack's `var` property.
        const auto* heartRate =
            harness.find(QStringLiteral("stack"))->property("heartRatePresenter").value<HeartRateSectionPresenter*>();
        // The conversion gives null if the property is missing or holds another type, so this has
        // to stop the test before the pointer is used.
        ASSERT_TRUE(heartRate);
        EXPECT_EQ(heartRate->heartRateSamples(), runSamples());

        // Header: place and name, the date line, the weather.
        EXPECT_EQ(harness.text("statsHeaderPlace"), "Outdoor");
        EXPECT_EQ(harness.text("statsHeaderName"), "Run");
        EXPECT_EQ(harness.accessibleName("statsHeaderTitle"), "Outdoor Run");
        // The escapes are a no-break space before the time and a narrow no-break space before AM.
        // They keep "at 7:05 AM" together when the date wraps; ordinary spaces would not compare
        // equal.
        EXPECT_EQ(harness.text("statsHeaderDate"), "Wednesday, June 4, 2025 at\u00a07:05\u202fAM");
        EXPECT_EQ(textsOf(harness, "weatherText"), (QStringList{"18°C", "62%"}));
        EXPECT_EQ(harness.item("statsHeaderSymbol")->property("name").toString(), "figure.run");
        EXPECT_EQ(rectOf(harness, "statsHeaderIcon").size(), QSizeF(56, 56));
        EXPECT_FALSE(harness.isShown("chatButton")) << "no chat button while none is offered";

        // The stack: padded by 24, sections 24 apart in order.
        const QRectF header = rectOf(harness, "statsHeader");
        const QRectF grid = rectOf(harness, "statsGrid");
        const QRectF heart = rectOf(harness, "heartRateSection");
        const QRectF splits = rectOf(harness, "splitsSection");
        const QRectF footer = rectOf(harness, "recordedByFooter");
        EXPECT_EQ(header.topLeft(), QPointF(24, 24));
        EXPECT_EQ(header.width(), 393 - 48);
        EXPECT_EQ(grid.top(), header.bottom() + 24);
        EXPECT_EQ(heart.top(), grid.bottom() + 24);
        EXPECT_EQ(splits.top(), heart.bottom() + 24);
        EXPECT_FALSE(harness.isShown("effortSection"));
        EXPECT_EQ(footer.top(), splits.bottom() + 24) << "the missing effort and comparison leave no gap";
        // Below the last section come the stack's own padding of 24 and a further 16.
        EXPECT_EQ(harness.root()->findChild<QQuickItem*>("stack")->height(), footer.bottom() + 24 + 16);

        // Grid: seven cards, two to a row.
        EXPECT_EQ(textsOf(harness, "statCardValue"),
                  (QStringList{"30m 41s", "5.43", "412", "487", "5:39", "38", "5,873"}));
        const QRectF duration = rectOf(harness, "statCard_duration");
        const QRectF distance = rectOf(harness, "statCard_distance");
        const QRectF active = rectOf(harness, "statCard_activeEnergy");
        // Two columns share what is left after the side padding and the gap between them: (393 −
        // 48 − 24) / 2 = 160.5.
        EXPECT_EQ(duration.width(), (393 - 48 - 24) / 2.0);
        EXPECT_EQ(distance.left(), duration.right() + 24);
        EXPECT_EQ(distance.top(), duration.top());
        EXPECT_EQ(active.left(), duration.left());
        EXPECT_EQ(active.top(), duration.bottom() + 24);
        // The seventh card falls alone on the fourth row, so it must line up with the left column.
        EXPECT_EQ(rectOf(harness, "statCard_steps").left(), duration.left());

        // Heart rate: figures, chart ticks every five minutes, five zone rows with their widths.
        EXPECT_EQ(textsOf(harness, "heartRateStatValue"), (QStringList{"152", "178"}));
        EXPECT_EQ(textsOf(harness, "heartRateStatLabel"), (QStringList{"Average", "Max"}));
        EXPECT_EQ(rectOf(harness, "heartRateChart").height(), 140);
        // The chart may leave out some labels, so each one is checked against the allowed marks
        // and not against a fixed list. The last reading is at 1830 s, or 30:30, which makes 30:00
        // the last five-minute mark.
        const QStringList ticks = textsOf(harness, "chartXLabel");
        ASSERT_FALSE(ticks.isEmpty());
        EXPECT_EQ(ticks.first(), "0:00");
        for (const QString& tick : ticks)
            EXPECT_TRUE(QStringList({"0:00", "5:00", "10:00", "15:00", "20:00", "25:00", "30:00"}).contains(tick))
                << tick.toStdString();
        const auto rows = harness.findAll("heartRateZoneRow");
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(textsOf(harness, "zoneLabel").first(), "Zone 1");
        for (QObject* label : harness.findAll("zoneLabel"))
            EXPECT_EQ(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(label)).width(), 64);
        for (QObject* range : harness.findAll("zoneRange")) {
            const QRectF r = QmlHarness::sceneRect(qobject_cast<QQuickItem*>(range));
            EXPECT_EQ(r.width(), 100);
            EXPECT_EQ(r.right(), 393 - 24);
        }
        for (QObject* bar : harness.findAll("zoneBar"))
            EXPECT_EQ(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(bar)).height(), 18);

        // Splits: six rows with heart rates; the footer names the watch.
        EXPECT_EQ(harness.findAll("splitRow").size(), 6);
        EXPECT_TRUE(harness.isShown("splitsHeartRateHeader"));
        EXPECT_EQ(harness.text("recordedByText"), "Recorded on Apple Watch Series 9");
        EXPECT_EQ(harness.item("recordedBySymbol")->property("name").toString(), "applewatch");
        const QRectF footerText = rectOf(harness, "recordedByText");
        // Symbol and text are centred as a pair: the midpoint between the symbol's left edge and
        // the text's right edge must be 196.5, give or take 1 for rounding.
        EXPECT_NEAR((rectOf(harness, "recordedBySymbol").left() + footerText.right()) / 2, 393 / 2.0, 1);

        // The name depends on the version, so the second pass does not overwrite the images of the
        // first.
        EXPECT_TRUE(harness.grabPngLightAndDark(
            version >= 26 ? "ActivityStatsStack_OutdoorRun" : "ActivityStatsStack_OutdoorRun_Older", 120));

        // A chat button is placed only where the system has the coach.
        QMetaObject::invokeMethod(harness.root(), "offerChat");
        harness.settle(100);
        EXPECT_EQ(harness.isShown("chatButton"), version >= 26);
        if (version >= 26) {
            EXPECT_EQ(rectOf(harness, "chatButton").right(), 393 - 24);
        }
    }
}

// Both days run in both languages: Wednesday the 29th is the long case in English, Donnerstag the
// 30th in German. The chat button is offered as well, since it takes width from the header
// wherever it is placed.
TEST_F(ActivityStatsStackViews, TheHeadersDateAndTimeFitAtTheLongestNamesInEnglishAndGerman)
{
    const std::pair<QLocale, const char*> locales[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "PM"},
                                                       {QLocale(QLocale::German, QLocale::Germany), "13:05"}};
    for (const auto& [locale, time] : locales) {
        for (const QDate day : {QDate(2027, 9, 29), QDate(2027, 9, 30)}) { // Wednesday, Donnerstag; September
            SCOPED_TRACE(locale.name().toStdString() + " " + day.toString(Qt::ISODate).toStdString());
            // Declared before the harness, so the zone and locale stay pinned until the scene has
            // been destroyed.
            test::PinnedZone pinned("UTC", locale);
            WorkoutData run = outdoorRun();
            run.startDate = QDateTime(day, QTime(13, 5), QTimeZone::utc());
            // The end has to move with the start, or the run would finish two years before it
            // began.
            run.endDate = run.startDate.addSecs(1841);
            QmlHarness harness({393, 1180});
            ASSERT_TRUE(harness.loadSource(host, {{"workout", workoutValue(run)}}));
            QMetaObject::invokeMethod(harness.root(), "offerChat");
            harness.settle(200);
            QQuickItem* date = harness.item("statsHeaderDate");
            ASSERT_NE(date, nullptr);
            const QString text = date->property("text").toString();
            // The text property holds the whole string even when the label cuts it off, so only
            // this flag shows whether the date fits. The check on the ending below covers the
            // formatting: PM for the 12-hour clock, 13:05 for the 24-hour one.
            EXPECT_FALSE(date->property("truncated").toBool()) << text.toStdString();
            EXPECT_LE(date->property("lineCount").toInt(), 2) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QString::fromLatin1(time))) << text.toStdString();
            EXPECT_TRUE(rectOf(harness, "statsHeader").contains(rectOf(harness, "statsHeaderDate")));
            if (day.day() == 30) {
                EXPECT_TRUE(
                    harness.grabPngLightAndDark(QStringLiteral("WorkoutStatsHeader_longDate_") + locale.name(), 100));
            }
        }
    }
}

TEST_F(ActivityStatsStackViews, SettingsChangesRedrawTheSheetAtOnce)
{
    QmlHarness harness({393, 900});
    // The scene gets a pointer to the fixture's manager. That is sound because the harness is
    // local to the test body and is gone before the fixture's members are destroyed.
    ASSERT_TRUE(harness.loadSource(host, {{"workout", workoutValue(outdoorRun())},
                                          {"splits", runSplits()},
                                          {"settings", QVariant::fromValue(&settings)}}));
    // Index 1 is the distance card, after duration. value() gives an empty string when the index
    // is out of range, so a missing card fails the comparison and does not crash the test.
    EXPECT_EQ(textsOf(harness, "statCardUnit").value(1), "km");
    EXPECT_EQ(harness.text("splitsPaceHeader"), "PACE /km");
    settings.setUnitSystem(QStringLiteral("imperial"));
    harness.settle(100);
    EXPECT_EQ(textsOf(harness, "statCardValue").value(1), "3.37");
    EXPECT_EQ(textsOf(harness, "statCardUnit").value(1), "miles");
    EXPECT_EQ(textsOf(harness, "weatherText").value(0), "65°F");
    EXPECT_EQ(harness.text("splitsPaceHeader"), "PACE /mi");
    // The units are still imperial here, so this shows that an explicit temperature unit wins over
    // the one the unit system implies. The later return to metric does not clear it; the reset in
    // TearDown does.
    settings.setTemperatureUnit(QStringLiteral("celsius"));
    harness.settle(100);
    EXPECT_EQ(textsOf(harness, "weatherText").value(0), "18°C");
    settings.setUnitSystem(QStringLiteral("metric"));
    harness.settle(300);
}

TEST_F(ActivityStatsStackViews, AnIndoorRideWithAnAverageHeartRateOnly)
{
    for (int version : {27, 25}) {
        SCOPED_TRACE(version);
        SystemVersion::setMajorVersion(version);
        WorkoutData ride;
        ride.id = QUuid::createUuid();
        ride.workoutType = QStringLiteral("Cycling");
        ride.startDate = start;
        ride.endDate = start.addSecs(2710);
        ride.duration = 2710;
        ride.distance = 18240;
        ride.activeEngery = 356;
        ride.totalEngery = 431;
        // No maximum is set, which is why a single figure is expected in the heart rate section.
        // Temperature and humidity are left out too, so the weather stays hidden.
        ride.averageHeartRate = 138;
        ride.averagePace = 2.4;
        ride.isIndoor = true;

        QmlHarness harness({393, 560});
        // A step count is passed on purpose: the missing steps card is then due to the kind of
        // workout and not to missing data.
        ASSERT_TRUE(harness.loadSource(host, {{"workout", workoutValue(ride)}, {"stepCount", 420}}));
        harness.settle(200);
        EXPECT_EQ(harness.text("statsHeaderPlace"), "Indoor");
        EXPECT_EQ(harness.text("statsHeaderName"), "Cycle");
        EXPECT_EQ(harness.item("statsHeaderSymbol")->property("name").toString(), "figure.indoor.cycle");
        EXPECT_FALSE(harness.isShown("statsHeaderWeather"));
        // Steps are never shown for a ride.
        EXPECT_EQ(textsOf(harness, "statCardTitle"),
                  (QStringList{"Duration", "Distance", "Active Energy", "Total Energy", "Average Pace"}));
        // An average alone: heading and figure, no chart, no zones.
        EXPECT_TRUE(harness.isShown("heartRateSection"));
        EXPECT_EQ(textsOf(harness, "heartRateStatValue"), (QStringList{"138"}));
        EXPECT_FALSE(harness.isShown("heartRateChart"));
        EXPECT_FALSE(harness.isShown("heartRateZones"));
        EXPECT_FALSE(harness.isShown("splitsSection"));
        EXPECT_FALSE(harness.isShown("recordedByFooter"));
        EXPECT_TRUE(harness.grabPngLightAndDark(
            version >= 26 ? "ActivityStatsStack_IndoorRide" : "ActivityStatsStack_IndoorRide_Older", 120));

        // A new average rolls in over the old one, which then goes.
        ride.averageHeartRate = 141;
        // The same ride object is converted again, so the id stays the same and only the average
        // differs.
        harness.root()->setProperty("workout", workoutValue(ride));
        // Short enough to catch the change halfway, while 138 and 141 are both on screen. The
        // longer wait further down lets it finish. The old figure has an object name of its own,
        // so the list of current values holds 141 alone.
        harness.settle(50);
        EXPECT_TRUE(harness.isShown("heartRateStatOutgoingValue"));
        EXPECT_EQ(harness.text("heartRateStatOutgoingValue"), "138");
        EXPECT_EQ(textsOf(harness, "heartRateStatValue"), (QStringList{"141"}));
        harness.settle(450);
        EXPECT_FALSE(harness.isShown("heartRateStatOutgoingValue"));
    }
}

TEST_F(ActivityStatsStackViews, AStrengthWorkoutWithoutDistanceOrHeartRate)
{
    for (int version : {27, 25}) {
        SCOPED_TRACE(version);
        SystemVersion::setMajorVersion(version);
        WorkoutData lift;
        lift.id = QUuid::createUuid();
        lift.workoutType = QStringLiteral("Traditional Strength Training");
        lift.startDate = start;
        lift.endDate = start.addSecs(3300);
        lift.duration = 3300;
        lift.activeEngery = 241;
        lift.totalEngery = 318;
        lift.isIndoor = true;

        QmlHarness harness({393, 420});
        ASSERT_TRUE(harness.loadSource(host, {{"workout", workoutValue(lift)},
                                              {"device", QVariant::fromValue(recordingDeviceValue(
                                                             WorkoutRecordingDevice{"iPhone 15 Pro", "iphone"}))}}));
        harness.settle(200);
        EXPECT_FALSE(harness.isShown("statsHeaderPlace")) << "the place is named only for some kinds";
        EXPECT_EQ(harness.accessibleName("statsHeaderTitle"), "Traditional Strength Training");

        // The distance cell keeps its place, invisible and silent; the energies stay on the second row.
        QQuickItem* distance = harness.item("statCard_distance");
        // The item must exist even though it cannot be seen, since the next lines read its opacity
        // and accessibility.
        ASSERT_TRUE(distance);
        EXPECT_EQ(distance->opacity(), 0);
        EXPECT_TRUE(accessibilityIgnored(distance));
        EXPECT_FALSE(accessibilityIgnored(harness.item("statCard_duration")));
        const QRectF duration = rectOf(harness, "statCard_duration");
        // If the distance cell were removed and not just made transparent, active energy would
        // move up beside duration and this would fail. The pace card is treated differently: it is
        // not created at all.
        EXPECT_EQ(rectOf(harness, "statCard_activeEnergy").top(), duration.bottom() + 24);
        EXPECT_EQ(rectOf(harness, "statCard_totalEnergy").left(), duration.right() + 24);
        EXPECT_EQ(harness.findAll("statCard_pace").size(), 0);

        EXPECT_FALSE(harness.isShown("heartRateSection"));
        EXPECT_FALSE(harness.isShown("splitsSection"));
        EXPECT_EQ(rectOf(harness, "recordedByFooter").top(), rectOf(harness, "statsGrid").bottom() + 24);
        EXPECT_EQ(harness.text("recordedByText"), "Recorded on iPhone 15 Pro");
        EXPECT_TRUE(harness.grabPngLightAndDark(
            version >= 26 ? "ActivityStatsStack_Strength" : "ActivityStatsStack_Strength_Older", 120));
    }
}

TEST_F(ActivityStatsStackViews, TheEffortSectionShowsWithAnEffortAndItsRequestsReachTheScreen)
{
    QmlHarness harness({393, 700});
    ASSERT_TRUE(harness.loadSource(host, {{"workout", workoutValue(outdoorRun())}}));
    EXPECT_FALSE(harness.isShown("effortSection"));
    WorkoutEffort effort;
    effort.score = 6;
    // Set after loading, so the section has to appear through a live binding and not only at
    // creation.
    harness.root()->setProperty("effort", effortValue(effort));
    harness.settle();
    EXPECT_TRUE(harness.item("effortSection")->isVisible());
    QObject* section = harness.find("effortSection");
    // Emits the section's signals directly, without going through its controls, so what is tested
    // is the forwarding from section to stack to host. The calls run synchronously on this thread,
    // so the results can be read without settling again. The exact list and the count of 1 also
    // show that each request arrives once.
    QMetaObject::invokeMethod(section, "saveRequested", Q_ARG(int, 7));
    QMetaObject::invokeMethod(section, "clearRequested");
    EXPECT_EQ(harness.root()->property("saved").toList(), (QVariantList{7}));
    EXPECT_EQ(harness.root()->property("cleared").toInt(), 1);
}

} // namespace
} // namespace vexlo::activity
