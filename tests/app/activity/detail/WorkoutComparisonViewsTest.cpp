// The comparison section and card in the harness: rows going up, down and level, their badges and bars, what each
// row says aloud, the section's absence with too little to compare and its live effort and units, with grabs.
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/style/Colors.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Loads the comparison section, and then its card alone, from inline QML into an offscreen-style
// harness and reads back the texts, colours and sizes of the items found by object name. The
// section tests feed a Fixture of workouts through the host's root properties, then change those
// properties or a setting and look again, so they also prove that the bindings stay live. The card
// test skips the averaging and hands over a finished row map. The plugin imports below pull
// statically linked QML modules into the test binary; without them the QML import lines could not
// resolve.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// Tests reach the section only through these root properties: harness.root()->setProperty()
// changes one and the binding passes it on. The settings property starts as null, so a test may
// leave it out. The card takes its height from the section plus 32, the 16 units of padding above
// and below.
const QByteArray sectionHost = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    property var workout
    property var previous: []
    property var scores: ({})
    property var effort
    property QtObject settings: null
    color: Colors.appBackground
    Rectangle {
        objectName: "card"
        x: 16; y: 40; width: parent.width - 32; height: section.height + 32
        radius: 20
        color: Colors.cardBackground
        WorkoutComparisonSection {
            id: section
            objectName: "section"
            x: 16; y: 16; width: parent.width - 32
            workout: host.workout
            previousWorkouts: host.previous
            previousEffortScores: host.scores
            effort: host.effort
            settings: host.settings
        }
    }
})";

// Each call makes a fresh id, which the effort scores are later keyed by, so two runs with equal
// numbers still count as different workouts. The false isIndoor is what puts "Outdoor" into the
// "Outdoor Run" of the subtitle.
WorkoutData run(double duration, double distance, double energy, std::optional<double> heartRate,
                std::optional<double> pace)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Running");
    w.duration = duration;
    w.distance = distance;
    w.activeEngery = energy;
    w.averageHeartRate = heartRate;
    w.averagePace = pace;
    w.isIndoor = false;
    return w;
}

struct Fixture
{
    // The first five previous runs average to round figures: 9000 s / 5 = 30 min, 25000 m / 5 = 5
    // km, 1550 / 5 = 310 kcal, 750 / 5 = 150 bpm and a pace of 5:00. The sixth is far off on
    // purpose of the check: if it were counted, the average distance would drop to 26000 / 6 =
    // 4333 m and the expected rows would fail.
    WorkoutData current = run(2100, 6000, 310, 150.4, 5.5);
    // Most recent first.
    QList<WorkoutData> previous = {run(1800, 5000, 320, 148, 5.0), run(1700, 4800, 300, 152, 5.1),
                                   run(1900, 5200, 310, 150, 4.9), run(1600, 4500, 290, 149, 5.0),
                                   run(2000, 5500, 330, 151, 5.0), run(1000, 1000, 100, 140, 6.0)};
    QVariantMap properties() const
    {
        // Only two of the previous runs have a score, 5 and 7, so the effort average is 6.0. The
        // current workout also has a score of 2 in the map, but its row must use the 8 from the
        // effort property: 8 - 6 = 2.0 higher.
        return {{"workout", workoutValue(current)},
                {"previous", workoutValues(previous)},
                {"scores", effortScoreValues({{previous[0].id, 5}, {previous[1].id, 7}, {current.id, 2}})},
                {"effort", effortValue(WorkoutEffort{8, 6, true, std::nullopt})}};
    }
};

// Object names repeat in every comparison row, so passing a row as inside narrows the search to
// that row's descendants. A null inside searches the whole scene. The results keep the order of
// findAll, which the callers rely on when they index rows and bars.
QList<QQuickItem*> items(QmlHarness& harness, const char* name, QQuickItem* inside = nullptr)
{
    QList<QQuickItem*> found;
    for (QObject* object : harness.findAll(QString::fromLatin1(name))) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && (!inside || inside->isAncestorOf(item)))
            found.append(item);
    }
    return found;
}

// Accepts null because value(0) on an empty list gives a null pointer; a missing item then reads
// as an empty string and fails the comparison instead of crashing.
QString textOf(QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}

TEST(WorkoutComparisonSection, RowsUpDownAndLevel)
{
    // The keys are reached through static calls and so are shared by the tests of this process. A
    // unit system written elsewhere would change the "km" and "/km" expected below, so start from
    // the defaults.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    SettingsManager settings;
    const Fixture fixture;
    QmlHarness harness({393, 560});
    QVariantMap properties = fixture.properties();
    // The section gets the manager as a property; this is the route by which the later switch to
    // imperial units reaches its rows.
    properties.insert("settings", QVariant::fromValue(&settings));
    ASSERT_TRUE(harness.loadSource(sectionHost, properties));
    harness.settle(150);

    EXPECT_EQ(harness.text("comparisonTitle"), "Comparison");
    EXPECT_EQ(harness.text("comparisonSubtitle"), "Average of your last 5 workouts (Outdoor Run)");
    EXPECT_EQ(harness.item("comparisonSymbol")->property("name").toString(), "chart.bar.xaxis");
    const QColor orange = ui::Colors::value(QStringLiteral("orange"), false);
    const QColor green = ui::Colors::value(QStringLiteral("green"), false);
    const QColor secondary = ui::Colors::value(QStringLiteral("secondary"), false);
    const QColor kind = workoutKindColor(WorkoutType::running, false);
    EXPECT_EQ(harness.item("comparisonSymbol")->property("color").value<QColor>(), kind);

    struct Row
    {
        const char* label;
        const char* average;
        const char* unit;
        const char* symbol;
        const char* delta; // "" when level
        QColor color;
        const char* spoken;
        // Stands last so that rows can leave it out. Only the effort row sets it, to 3: the two
        // scored workouts plus this one.
        qsizetype bars = 6; // five recent workouts and this one
    };
    // Up does not always mean green. A longer duration is 2100 / 1800 = 1.167, shown as 17% in
    // green; a pace of 5.5 against 5.0 is 0:30 per km slower and orange; a higher effort stays
    // neutral. Pace and effort give their difference in their own units, not in percent. An
    // average heart rate of 150.4 against 150 counts as level.
    const Row expected[] = {
        {"Duration", "30m", "", "arrow.up", "17%", green, "Duration, Average 30m, This workout 17% higher"},
        {"Distance", "5.00", "km", "arrow.up", "20%", green, "Distance, Average 5.00 km, This workout 20% higher"},
        {"Active Energy", "310", "kcal", "equal", "", secondary,
         "Active Energy, Average 310 kcal, This workout is about the same"},
        {"Average Pace", "5:00", "/km", "arrow.up", "0:30", orange,
         "Average Pace, Average 5:00 /km, This workout 0:30 higher"},
        {"Avg HR", "150", "bpm", "equal", "", secondary, "Avg HR, Average 150 bpm, This workout is about the same"},
        {"Effort", "6.0", "", "arrow.up", "2.0", secondary, "Effort, Average 6.0, This workout 2.0 higher", 3},
    };
    const QList<QQuickItem*> rows = items(harness, "comparisonRow");
    // Must stop the test on a mismatch, since the loop indexes expected by the row's position.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.label);
        QQuickItem* row = rows[i];
        EXPECT_EQ(QmlHarness::accessibleName(row), e.spoken);
        EXPECT_EQ(textOf(items(harness, "comparisonLabel", row).value(0)), e.label);
        EXPECT_EQ(textOf(items(harness, "comparisonAverage", row).value(0)), e.average);
        QQuickItem* unit = items(harness, "comparisonUnit", row).value(0);
        // An empty unit or delta must hide its item, not merely blank its text, so visibility is
        // compared first and the text only when the item shows.
        EXPECT_EQ(QmlHarness::isShown(unit), std::string_view(e.unit).size() > 0);
        if (QmlHarness::isShown(unit)) {
            EXPECT_EQ(textOf(unit), e.unit);
        }
        EXPECT_EQ(items(harness, "comparisonBadgeSymbol", row).value(0)->property("name").toString(), e.symbol);
        EXPECT_EQ(items(harness, "comparisonBadgeSymbol", row).value(0)->property("color").value<QColor>(), e.color);
        QQuickItem* delta = items(harness, "comparisonDelta", row).value(0);
        EXPECT_EQ(QmlHarness::isShown(delta), std::string_view(e.delta).size() > 0);
        if (QmlHarness::isShown(delta)) {
            EXPECT_EQ(textOf(delta), e.delta);
        }
        QColor faint = e.color;
        // Scales the colour's own alpha instead of setting it to 0.15, so the expectation also
        // holds for a colour that is already translucent. Comparing rgba() then compares eight-bit
        // channels and avoids floating-point noise.
        faint.setAlphaF(faint.alphaF() * 0.15f);
        EXPECT_EQ(items(harness, "comparisonBadge", row).value(0)->property("color").value<QColor>().rgba(),
                  faint.rgba());

        // Only the last bar (this workout) takes the kind's colour; all stand on the floor.
        const QList<QQuickItem*> bars = items(harness, "comparisonBar", row);
        ASSERT_EQ(bars.size(), e.bars);
        // Scene coordinates put the strip and its bars, which may have different parents, into one
        // system, so their bottom edges can be compared.
        const QRectF strip = QmlHarness::sceneRect(items(harness, "comparisonBars", row).value(0));
        EXPECT_DOUBLE_EQ(strip.height(), 28);
        for (qsizetype b = 0; b < bars.size(); ++b) {
            EXPECT_DOUBLE_EQ(bars[b]->width(), 6);
            EXPECT_NEAR(QmlHarness::sceneRect(bars[b]).bottom(), strip.bottom(), 0.01);
            EXPECT_LE(bars[b]->height(), 28);
            const QColor fill = bars[b]->property("fillColor").value<QColor>();
            if (b == bars.size() - 1) {
                EXPECT_EQ(fill, kind);
            } else {
                // rgb() ignores alpha, so the hue and the 0.3 fade are checked apart, the fade
                // with a small tolerance.
                EXPECT_EQ(fill.rgb(), secondary.rgb());
                EXPECT_NEAR(fill.alphaF(), secondary.alphaF() * 0.3, 0.01);
            }
        }
    }
    // The distance bars: 5.5, 4.5, 5.2, 4.8, 5.0 (oldest first), then 6.0 as the tallest.
    const QList<QQuickItem*> distanceBars = items(harness, "comparisonBar", rows[1]);
    // Bars scale against the largest value of their row, not against the average: 28 * 5.5 / 6 =
    // 25.67 for the oldest run, and the full 28 for today's 6 km.
    EXPECT_NEAR(distanceBars[0]->height(), 28 * 5.5 / 6, 0.01);
    EXPECT_NEAR(distanceBars[5]->height(), 28, 0.01);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("WorkoutComparisonSection_rows"), 150));

    // The badges and the accent follow the appearance.
    harness.setScheme(Scheme::Dark);
    harness.settle(50);
    // The row pointers from before are used again here, so switching the scheme has to recolour
    // the existing rows rather than rebuild them.
    EXPECT_EQ(items(harness, "comparisonBadgeSymbol", rows[0]).value(0)->property("color").value<QColor>(),
              ui::Colors::value(QStringLiteral("green"), true));
    EXPECT_EQ(items(harness, "comparisonBadgeSymbol", rows[2]).value(0)->property("color").value<QColor>(),
              ui::Colors::value(QStringLiteral("secondary"), true));
    EXPECT_EQ(harness.item("comparisonSymbol")->property("color").value<QColor>(),
              workoutKindColor(WorkoutType::running, true));
    harness.setScheme(Scheme::Light);

    // Rating the workout 4 turns the effort row down at once; units follow the setting.
    harness.root()->setProperty("effort", effortValue(WorkoutEffort{4, 6, true, std::nullopt}));
    Settings::unitSystem().write(UnitSystem::imperial);
    harness.settle(150);
    // The rows are looked up again because new model data may replace the delegates, which would
    // leave the earlier pointers dangling.
    const QList<QQuickItem*> after = items(harness, "comparisonRow");
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(QmlHarness::accessibleName(after[5]), "Effort, Average 6.0, This workout 2.0 lower");
    EXPECT_EQ(textOf(items(harness, "comparisonUnit", after[1]).value(0)), "miles");
    EXPECT_EQ(textOf(items(harness, "comparisonUnit", after[3]).value(0)), "/miles");
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("WorkoutComparisonSection_imperial"), 150));
    // Puts the shared setting back so that the metric default applies to whatever runs next.
    Settings::unitSystem().reset();

    // Without an effort record on screen the effort row goes.
    harness.root()->setProperty("effort", QVariant());
    harness.settle(50);
    EXPECT_EQ(items(harness, "comparisonRow").size(), 5);
}

TEST(WorkoutComparisonSection, TooLittleToCompareTakesNoRoom)
{
    const Fixture fixture;
    QVariantMap properties = fixture.properties();
    // One earlier workout is below the limit and two are enough. The test crosses that limit in a
    // live scene, so the section must also appear later, when history arrives after loading.
    properties.insert("previous", workoutValues(fixture.previous.mid(0, 1)));
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(sectionHost, properties));
    harness.settle();
    EXPECT_FALSE(harness.isShown("section"));
    // The zero height matters as well as the visibility: the host card sizes itself from
    // section.height, and a hidden item with a height would still leave a gap.
    EXPECT_DOUBLE_EQ(harness.item("section")->height(), 0);
    EXPECT_TRUE(items(harness, "comparisonRow").isEmpty());

    harness.root()->setProperty("previous", workoutValues(fixture.previous.mid(0, 2)));
    harness.settle();
    EXPECT_TRUE(harness.isShown("section"));
    EXPECT_GT(harness.item("section")->height(), 100);
    EXPECT_EQ(harness.text("comparisonSubtitle"), "Average of your last 2 workouts (Outdoor Run)");
}

// The card by itself: the floor of a bar and a header without rows.
TEST(WorkoutComparisonView, BarsNeverThinnerThanTwoPoints)
{
    const QByteArray source = R"qml(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    property real barHeight: 28
    property var rows: []
    color: Colors.cardBackground
    WorkoutComparisonView {
        objectName: "view"
        x: 16; y: 16; width: parent.width - 32
        title: "Comparison"
        subtitle: "Average of your last 2 workouts (Yoga)"
        color: Colors.purple
        barMaxHeight: host.barHeight
        rows: host.rows
    }
})qml";
    // The view gets ready-made texts and flags and works out nothing itself. barHeights are
    // fractions of barMaxHeight, and the arrow comes from isIncrease once isNegligible is false.
    const QVariantMap row{{"id", "activeEnergy"},
                          {"label", "Active Energy"},
                          {"averageValue", "75"},
                          {"unit", "kcal"},
                          {"delta", "99%"},
                          {"isIncrease", false},
                          {"isNegligible", false},
                          {"deltaColorName", "orange"},
                          {"barHeights", QVariantList{0.5, 1.0, 0.08}},
                          {"accessibilityLabel", "Active Energy, Average 75 kcal, This workout 99% lower"}};
    struct Case
    {
        double barHeight;
        double lowest;
    };
    // The last bar is 0.08 of the full height. At 28 that is 2.24 and stays as it is; at 20 it
    // would be 1.6, so the floor of 2 applies. The full-height bar beside it shows that the floor
    // leaves the others alone.
    for (const Case& c : {Case{28, 2.24}, Case{20, 2}}) {
        QmlHarness harness({393, 200});
        ASSERT_TRUE(harness.loadSource(source, {{"barHeight", c.barHeight}, {"rows", QVariantList{row}}}));
        harness.settle();
        const QList<QQuickItem*> bars = items(harness, "comparisonBar");
        ASSERT_EQ(bars.size(), 3);
        EXPECT_NEAR(bars[2]->height(), c.lowest, 0.001) << c.barHeight;
        EXPECT_NEAR(bars[1]->height(), c.barHeight, 0.001);
        EXPECT_EQ(items(harness, "comparisonBadgeSymbol").value(0)->property("name").toString(), "arrow.down");
    }

    QmlHarness empty({393, 200});
    // Loaded without properties, so rows keeps its empty default. Unlike the section, which hides
    // when there is too little to compare, the card alone still shows its header.
    ASSERT_TRUE(empty.loadSource(source));
    empty.settle();
    EXPECT_TRUE(empty.isShown("comparisonHeader"));
    EXPECT_TRUE(items(empty, "comparisonRow").isEmpty());
}

} // namespace
} // namespace vexlo::activity
