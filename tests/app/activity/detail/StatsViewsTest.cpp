// The workout statistics views in the harness: the splits table, the zone bar, the stat card and the panel that
// holds them on the detail screen, with grabs in light and dark.
#include "app/activity/detail/SplitRows.h"
#include "app/activity/detail/SplitRowsModel.h"
#include "app/presentation/PresentationHelpers.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Colors.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// Loads QML sources held in strings into a harness window, feeds them fixed workout data through
// models, presenters and properties, then reads texts, colours and scene rectangles back by object
// name. The splits tests build their data with `splitsOf` and `rising`, which share one start time
// so that readings and splits overlap. The table and card tests mostly check a resting scene; the
// panel tests also send taps, keys and drags and watch how the owner's `detent` and its list of
// `edits` answer. After a change that animates or moves the layout, a test lets the harness settle
// before it measures. The panel tests share the process-wide system version, which `VersionGuard`
// puts back.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// Put in front of each QML source below. The raw strings open with a line break, so the first
// object starts on a line of its own after the imports.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\nimport Vexlo.Activity\n";
// A fixed moment in UTC keeps the dates independent of the machine's time zone. It has to stay
// above `run`: both are set up in the order they are written, and `run` already reads it through
// `splitsOf`.
const QDateTime start(QDate(2025, 6, 1), QTime(7, 0), QTimeZone::utc());

/// Splits one after the other, each {metres, seconds}; the last partial when `lastPartial`.
QList<WorkoutSplit> splitsOf(const QList<std::pair<double, double>>& parts, bool lastPartial)
{
    // Each split starts at the very moment the one before it ends, so no reading falls into a gap.
    // With {1000, 318} and {1000, 305} the first lasts from 7:00:00 to 7:05:18 and the second to
    // 7:10:23. Indices count from 1. Empty `parts` give an empty list.
    QList<WorkoutSplit> splits;
    QDateTime at = start;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        WorkoutSplit split;
        split.index = i + 1;
        split.distanceMeters = parts[i].first;
        split.duration = parts[i].second;
        // At most the last split is partial. With `lastPartial` false a short last split still
        // counts as a full one.
        split.isPartial = lastPartial && i == parts.size() - 1;
        split.startDate = at;
        // Moved on in milliseconds because a duration may be a fraction of a second: 0.1 s becomes
        // 100 ms, where whole seconds would leave the split without any length.
        at = at.addMSecs(qint64(parts[i].second * 1000));
        split.endDate = at;
        splits.append(split);
    }
    return splits;
}

/// A reading every 20 s from `from` to `to` seconds in, rising linearly between the two rates.
QList<HeartRateSample> rising(int from, int to, double fromBpm, double toBpm)
{
    // Both ends get a reading when the span is a multiple of 20: 0 to 1680 gives 85 readings, the
    // first at `fromBpm` and the last at `toBpm`. `to` has to lie after `from`, since equal ends
    // would divide zero by zero.
    QList<HeartRateSample> samples;
    for (int s = from; s <= to; s += 20)
        samples.append({start.addSecs(s), fromBpm + (toBpm - fromBpm) * (s - from) / double(to - from)});
    return samples;
}

// Five full kilometres and 430 m more, 1680 s together. The heart rates of the metric test run
// over the same 1680 s, so each of the six splits has readings. The fourth, at 331 s, is the
// slowest full one and sets the scale of the bars.
const QList<WorkoutSplit> run =
    splitsOf({{1000, 318}, {1000, 305}, {1000, 296}, {1000, 331}, {1000, 289}, {430, 141}}, true);

// `color` is pasted between quotes into the source, so it must be a plain colour name without
// quotes or backslashes. The other inputs are properties of the host that the test fills on
// loading. The column widths are left unset here, so the table shows its own. In a window 393 wide
// the two margins of 16 on each side leave the table 329.
QByteArray splitsHost(const QByteArray& color)
{
    return imports + R"(
Rectangle {
    id: host
    property SplitRowsModel model
    property string heading: "Splits"
    property string header
    property bool heartRate
    color: Colors.appBackground
    Rectangle {
        x: 16; y: 16; width: parent.width - 32; height: table.height + 32
        radius: 16
        color: Colors.cardBackground
        SplitsView {
            id: table
            objectName: "splits"
            x: 16; y: 16; width: parent.width - 32
            title: host.heading
            color: Colors.named(")" +
           color + R"(")
            paceHeader: host.header
            showHR: host.heartRate
            rows: host.model
        }
    }
})";
}

/// The items named `name` inside the rows, in row order.
QList<QQuickItem*> cells(QmlHarness& harness, const char* name)
{
    // Hidden cells are found as well, so a count says nothing about what is visible. An object of
    // that name that is not a visual item would enter the list as null.
    QList<QQuickItem*> found;
    for (QObject* object : harness.findAll(QString::fromLatin1(name)))
        found.append(qobject_cast<QQuickItem*>(object));
    return found;
}

// Measured in the scene, so a cell and its heading can be compared although they sit in different
// parents.
double right(QQuickItem* item)
{
    return QmlHarness::sceneRect(item).right();
}

// The table computed in C++ is also the source of the expected labels, heart rates and colours, so
// those checks cover the way from the row through the model to the cell. The literal texts, such
// as 5:05, check the computation itself.
TEST(SplitsView, AMetricRunWithHeartRates)
{
    const auto zones = HeartRateZones::defaultZones(190);
    const auto table = splitsTable("Running", run, UnitSystem::metric, rising(0, 1680, 128, 178), zones);
    ASSERT_TRUE(table);
    // Declared before the harness and so destroyed after it: the loaded scene is handed a bare
    // pointer to the model and must not outlive it.
    SplitRowsModel model;
    model.setRows(table->rows);

    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(splitsHost("systemPurple"), {{"model", QVariant::fromValue<QObject*>(&model)},
                                                                {"header", table->paceHeader},
                                                                {"heartRate", table->showHR}}));
    EXPECT_EQ(harness.text("splitsTitleText"), "Splits");
    EXPECT_EQ(harness.item("splitsTitleIcon")->property("name").toString(), "stopwatch");
    // The expected colour comes from the harness's own colour service, not from a written value,
    // so the test does not depend on the shade behind the name.
    EXPECT_EQ(harness.item("splitsTitleIcon")->property("color").value<QColor>(),
              harness.viewServices().colors.named("systemPurple"));
    EXPECT_EQ(harness.text("splitsPaceHeader"), "PACE /km");
    EXPECT_EQ(harness.text("splitsTimeHeader"), "TIME");
    EXPECT_EQ(harness.text("splitsHeartRateHeader"), "HR");
    EXPECT_TRUE(harness.isShown("splitsHeartRateHeader"));
    EXPECT_EQ(harness.accessibleName("splitsTitle"), "Splits");

    const auto distances = cells(harness, "splitDistance");
    const auto values = cells(harness, "splitValue");
    const auto elapsed = cells(harness, "splitElapsed");
    const auto rates = cells(harness, "splitHeartRate");
    const auto bars = cells(harness, "splitBar");
    const auto rows = cells(harness, "splitRow");
    ASSERT_EQ(rows.size(), 6);
    ASSERT_EQ(distances.size(), 6);
    EXPECT_EQ(distances[0]->property("text").toString(), "1 km");
    EXPECT_EQ(distances[5]->property("text").toString(), "0.43 km");
    // A full kilometre's pace is its own duration: 305 s reads 5:05.
    EXPECT_EQ(values[1]->property("text").toString(), "5:05");
    // Elapsed time adds up over the rows, unlike the pace beside it: 318 + 305 + 296 + 331 + 289 +
    // 141 = 1680 s, or 28:00.
    EXPECT_EQ(elapsed[5]->property("text").toString(), "28:00");
    // 5:18 is spoken twice because the pace and the elapsed time of the first kilometre are the
    // same 318 s. From the second row on the two differ.
    EXPECT_EQ(QmlHarness::accessibleName(rows[0]), table->rows[0].distanceLabel + ", 5:18, 5:18, " +
                                                       QString::number(*table->rows[0].avgHR) + " beats per minute");

    // The partial split's label is regular and subdued; its value keeps the normal look.
    const QColor primary = harness.viewServices().colors.label();
    const QColor secondary = harness.viewServices().colors.secondaryLabel();
    EXPECT_EQ(distances[0]->property("color").value<QColor>(), primary);
    EXPECT_EQ(distances[0]->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(distances[5]->property("color").value<QColor>(), secondary);
    EXPECT_EQ(distances[5]->property("font").value<QFont>().weight(), QFont::Normal);
    EXPECT_EQ(values[5]->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(values[5]->property("color").value<QColor>(), primary);
    EXPECT_EQ(elapsed[0]->property("color").value<QColor>(), secondary);

    // Heart rates in their zone's colour.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rates[i]->property("text").toString(), QString::number(*table->rows[i].avgHR)) << i;
        EXPECT_EQ(rates[i]->property("color").value<QColor>(), *table->rows[i].hrColor) << i;
    }
    // Guards against a single colour passing the loop above. The readings run from 128 to about
    // 137 in the first kilometre and from about 166 to 173 in the fifth, which must land in
    // different zones.
    EXPECT_NE(rates[0]->property("color").value<QColor>(), rates[4]->property("color").value<QColor>());

    // Columns: the widths the detail screen gives, right-aligned under their headings; bars take the rest.
    const QRectF view = harness.sceneRect("splits");
    for (int i = 0; i < 6; ++i) {
        // The left edge of the table is the left edge of the distance column, so the rows add no
        // inset of their own.
        EXPECT_EQ(QmlHarness::sceneRect(distances[i]).left(), view.left()) << i;
        EXPECT_EQ(QmlHarness::sceneRect(distances[i]).width(), 52) << i;
        EXPECT_EQ(QmlHarness::sceneRect(values[i]).width(), 66) << i;
        EXPECT_EQ(QmlHarness::sceneRect(elapsed[i]).width(), 56) << i;
        EXPECT_EQ(QmlHarness::sceneRect(rates[i]).width(), 44) << i;
        // The heart rate is the last column here and ends exactly at the table's trailing edge.
        // When it is closed, the time column takes that place, as the imperial test checks.
        EXPECT_EQ(right(rates[i]), view.right()) << i;
        EXPECT_EQ(right(values[i]), right(harness.item("splitsPaceHeader"))) << i;
        EXPECT_EQ(right(elapsed[i]), right(harness.item("splitsTimeHeader"))) << i;
        const QRectF bar = QmlHarness::sceneRect(bars[i]);
        EXPECT_EQ(bar.height(), 14) << i;
        // The bar has no width of its own to check: it begins where the distance column of 52 ends
        // and stops 8 points short of the value column.
        EXPECT_EQ(bar.left(), view.left() + 52) << i;
        EXPECT_EQ(bar.right() + 8, QmlHarness::sceneRect(values[i]).left()) << i;
        EXPECT_EQ(values[i]->property("horizontalAlignment").toInt(), Qt::AlignRight);
    }
    // The bar fills its row's share: the slowest full split (the fourth) fills it, the slower partial one too.
    const auto fillOf = [&](int i) {
        // Every row has a fill of the same name, so the search stays among the children of one
        // bar. A missing fill gives -1, which no share of a bar can match, so the checks below
        // fail instead of passing by chance.
        for (QQuickItem* child : bars[i]->childItems()) {
            if (child->objectName() == QLatin1String("zoneBarFill"))
                return child->width();
        }
        return -1.0;
    };
    const double barWidth = bars[0]->width();
    // A row's share is its pace divided by the slowest pace among the full splits, here 331 s a
    // kilometre. Slower rows therefore have longer bars.
    EXPECT_NEAR(fillOf(3), barWidth, 0.01);
    // 289 / 331 fills about 87 % of the bar.
    EXPECT_NEAR(fillOf(4), barWidth * 289.0 / 331.0, 0.01);
    // The partial split is measured by pace and not by time: 141 s over 0.43 km is about 327.9 s a
    // kilometre, a share of about 0.99. Its bare 141 s would fill well under half.
    EXPECT_NEAR(fillOf(5), barWidth * (141.0 / 0.43) / 331.0, 0.01); // the partial split: 5:27 a km
    EXPECT_TRUE(harness.grabPngLightAndDark("SplitsView_MetricWithHeartRate", 120));
}

TEST(SplitsView, ImperialWithoutHeartRateEndsAtTheTimeColumn)
{
    // Fed the way the detail screen feeds it: every input from its presenter.
    SplitsPresenter presenter;
    // 1609.344 m is one mile, so the first three splits are full miles and the last is a partial
    // one of 602 m.
    const auto imperialRun = splitsOf({{1609.344, 512}, {1609.344, 498}, {1609.344, 530}, {602, 190}}, true);
    // An empty list of readings closes the heart-rate column. The zones are missing too, but that
    // alone would not close it: further down one reading opens the column while the zones are
    // still absent.
    presenter.setInputs("Walking", imperialRun, UnitSystem::imperial, {}, std::nullopt);

    // The presenter is declared before the harness so that it outlives the scene bound to it.
    QmlHarness harness({393, 240});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: host
    property SplitsPresenter presenter
    color: Colors.appBackground
    Rectangle {
        x: 16; y: 16; width: parent.width - 32; height: table.height + 32
        radius: 16
        color: Colors.cardBackground
        visible: host.presenter.shown
        SplitsView {
            id: table
            objectName: "splits"
            x: 16; y: 16; width: parent.width - 32
            title: host.presenter.title
            color: Colors.named(host.presenter.colorName)
            paceHeader: host.presenter.paceHeader
            showHR: host.presenter.showHR
            rows: host.presenter.rows
            kmWidth: host.presenter.kmWidth
            paceWidth: host.presenter.paceWidth
            timeWidth: host.presenter.timeWidth
            hrWidth: host.presenter.hrWidth
        }
    }
})",
                                   {{"presenter", QVariant::fromValue<QObject*>(&presenter)}}));
    EXPECT_EQ(harness.text("splitsPaceHeader"), "PACE /mi");
    EXPECT_EQ(harness.item("splitsTitleIcon")->property("color").value<QColor>(),
              harness.viewServices().colors.named("systemBlue"));
    // The heading and the cells are checked apart, because a closed column has to vanish from
    // both.
    EXPECT_FALSE(harness.isShown("splitsHeartRateHeader"));
    const auto rates = cells(harness, "splitHeartRate");
    // The cells of the closed column still exist, one for each row. That is why the loop asks
    // whether they are shown instead of expecting an empty list.
    ASSERT_EQ(rates.size(), 4);
    for (QQuickItem* rate : rates)
        EXPECT_FALSE(QmlHarness::isShown(rate));
    const QRectF view = harness.sceneRect("splits");
    for (QQuickItem* time : cells(harness, "splitElapsed"))
        EXPECT_EQ(right(time), view.right());
    // Heading and cells must move together: a heading that kept room for the closed column would
    // stand 44 points to the left of its times.
    EXPECT_EQ(right(harness.item("splitsTimeHeader")), view.right());
    // 602 m / 1609.344 m is about 0.374, shown with two decimals.
    EXPECT_EQ(cells(harness, "splitDistance")[3]->property("text").toString(), "0.37 mi");
    // 1.60934 km a mile against a 1609.344 m split: the pace a hair under 8:32 is cut to 8:31.
    EXPECT_EQ(cells(harness, "splitValue")[0]->property("text").toString(), "8:31");
    EXPECT_TRUE(harness.grabPngLightAndDark("SplitsView_ImperialWithoutHeartRate", 120));

    // Readings arrive: the heart-rate column opens and the time column moves left of it.
    presenter.setInputs("Walking", imperialRun, UnitSystem::imperial, {{start.addSecs(100), 118}}, std::nullopt);
    // The scene is not loaded again; the new state has to arrive through the bindings to the
    // presenter. The positions are read after settling, when the layout has followed.
    harness.settle();
    EXPECT_TRUE(harness.isShown("splitsHeartRateHeader"));
    // 44 is the width of the heart-rate column, which now takes up the trailing edge.
    EXPECT_EQ(right(cells(harness, "splitElapsed")[0]), view.right() - 44);
    // The only reading lies 100 s in, inside the first mile of 512 s, so that split's average is
    // the reading itself.
    EXPECT_EQ(cells(harness, "splitHeartRate")[0]->property("text").toString(), "118");
    // The second mile starts at 512 s and has no reading. Its cell holds a single space instead of
    // an empty text or a zero.
    EXPECT_EQ(cells(harness, "splitHeartRate")[1]->property("text").toString(), " ");

    // A kind without splits hides the table.
    presenter.setInputs("Yoga", imperialRun, UnitSystem::imperial, {}, std::nullopt);
    // The splits are the same as before, so it is the kind of workout alone that empties the
    // table.
    harness.settle();
    // The table sets no `visible` of its own in this source. It disappears because the card around
    // it follows the presenter's `shown`, and a hidden parent hides its children.
    EXPECT_FALSE(harness.isShown("splits"));
}

TEST(SplitsView, ARideShowsSpeedAndBlankOrUncolouredHeartRates)
{
    // The splits end at 127, 249, 389, 508 and 590 s. The readings stop at 380 s, so the fourth
    // and the fifth split have none.
    const auto ride = splitsOf({{1000, 127}, {1000, 122}, {1000, 140}, {1000, 119}, {620, 82}}, true);
    // Readings cover the first three kilometres only; zones not loaded yet.
    const auto table = splitsTable("Cycling", ride, UnitSystem::metric, rising(0, 380, 120, 150), std::nullopt);
    ASSERT_TRUE(table);
    SplitRowsModel model;
    model.setRows(table->rows);

    QmlHarness harness({393, 260});
    ASSERT_TRUE(harness.loadSource(splitsHost("systemGreen"), {{"model", QVariant::fromValue<QObject*>(&model)},
                                                               {"header", table->paceHeader},
                                                               {"heartRate", table->showHR}}));
    EXPECT_EQ(harness.text("splitsPaceHeader"), "SPEED km/h");
    // 1000 m in 127 s is 7.874 m/s, or 28.35 km/h, shown with one decimal.
    EXPECT_EQ(cells(harness, "splitValue")[0]->property("text").toString(), "28.3");
    const auto rates = cells(harness, "splitHeartRate");
    ASSERT_EQ(rates.size(), 5);
    const QColor secondary = harness.viewServices().colors.secondaryLabel();
    EXPECT_EQ(rates[0]->property("color").value<QColor>(), secondary); // a rate without a zone colour
    // Missing zones take away the colour but not the number.
    EXPECT_FALSE(rates[0]->property("text").toString().trimmed().isEmpty());
    EXPECT_EQ(rates[4]->property("text").toString(), " "); // no reading: a blank cell of the column's width
    // The blank cell keeps its 44 points, so the time column stays in line with the rows that do
    // have a rate.
    EXPECT_EQ(QmlHarness::sceneRect(rates[4]).width(), 44);
    EXPECT_TRUE(QmlHarness::isShown(rates[4]));
    EXPECT_TRUE(harness.grabPngLightAndDark("SplitsView_CyclingSpeed", 120));
}

TEST(SplitsView, TheRowThatSumsUpTheRestReadsInFull)
{
    // The last rows of a workout with far more splits than the table lists.
    QList<std::pair<double, double>> parts(240, {1000.0, 300.0});
    // 241 splits in all, more than the list holds, with a partial one at the very end that the
    // summing row has to take in as well.
    parts.append({430, 141});
    const QList<WorkoutSplit> listed = summarisedSplits(splitsOf(parts, true));
    // The list is filled up to its limit exactly, with the summing row counted in.
    ASSERT_EQ(listed.size(), maximumListedSplits);
    const auto rows = splitRows(listed, "Running", UnitSystem::metric, {}, std::nullopt);
    SplitRowsModel model;
    // Only the last three rows go into the model, which keeps the picture small. The summing row
    // is therefore at index 2 in the checks below.
    model.setRows(rows.mid(rows.size() - 3));

    QmlHarness harness({393, 160});
    // The rows come straight from `splitRows` here, without a table around them, so the heading
    // and the heart-rate switch are given by hand.
    ASSERT_TRUE(harness.loadSource(
        splitsHost("systemPurple"),
        {{"model", QVariant::fromValue<QObject*>(&model)}, {"header", "PACE /km"}, {"heartRate", false}}));
    const auto distances = cells(harness, "splitDistance");
    ASSERT_EQ(distances.size(), 3);
    EXPECT_EQ(distances[2]->property("text").toString(), "200+ km");
    // The longest label has to fit into the fixed distance column of 52 points; a cut label would
    // hide the unit or the plus sign.
    EXPECT_FALSE(distances[2]->property("truncated").toBool()) << "the label fits its column";
    // The summing row's elapsed time reaches to the end of the workout: 240 × 300 + 141 = 72141 s.
    // Folding the splits together must not lose the time of those that are no longer listed.
    EXPECT_EQ(cells(harness, "splitElapsed")[2]->property("text").toString(), splitElapsedText(240 * 300.0 + 141));
    EXPECT_TRUE(harness.grabPngLightAndDark("SplitsView_SummedUpRest", 120));
}

TEST(SplitsView, NoRowsLeaveTheHeaderAloneAndNewRowsShowAtOnce)
{
    // The model starts without rows and is filled while the scene is up, so the same view passes
    // from empty to filled.
    SplitRowsModel model;
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(
        splitsHost("systemMint"),
        {{"model", QVariant::fromValue<QObject*>(&model)}, {"header", "PACE /km"}, {"heartRate", false}}));
    EXPECT_TRUE(cells(harness, "splitRow").isEmpty());
    EXPECT_TRUE(harness.isShown("splitsHeader"));
    // Kept before the rows arrive, as the height of the heading alone, to show afterwards that the
    // table grows with its rows.
    const double emptyHeight = harness.sceneRect("splits").height();

    // The first split covers a kilometre in 0.1 s, a pace that is zero in whole seconds. It must
    // still give a row and not be dropped.
    model.setRows(
        splitRows(splitsOf({{1000, 0.1}, {1000, 300}}, false), "Hiking", UnitSystem::metric, {}, std::nullopt));
    harness.settle();
    EXPECT_EQ(cells(harness, "splitRow").size(), 2);
    EXPECT_GT(harness.sceneRect("splits").height(), emptyHeight);
}

// --- zone bar

TEST(ZoneBar, FillsItsShareAndPutsTheLabelAfterIt)
{
    QmlHarness harness({393, 370});
    // The column is 265 wide in a card of 361 and leaves 80 points free on its right, where the
    // labels of long bars run out. The bars differ on purpose: shares inside the range, at zero,
    // beyond both ends and not a number, with and without a label, and with an open height or
    // width.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Rectangle {
        x: 16; y: 16; width: parent.width - 32; height: bars.height + 32
        radius: 16
        color: Colors.cardBackground
        Column {
            id: bars
            x: 16; y: 16; width: parent.width - 96
            spacing: 14
            ZoneBar { objectName: "zone1"; width: parent.width; color: "#0A84FF"; fraction: 0.08; durationLabel: "2:14" }
            ZoneBar { objectName: "zone2"; width: parent.width; color: "#2DD4C4"; fraction: 0.31; durationLabel: "8:40" }
            ZoneBar { objectName: "zone3"; width: parent.width; color: "#A0E024"; fraction: 0.46; durationLabel: "12:53" }
            ZoneBar { objectName: "zone4"; width: parent.width; color: "#FF9500"; fraction: 0.15; durationLabel: "4:12" }
            ZoneBar { objectName: "zone5"; width: parent.width; color: "#FF2D78"; fraction: 0; durationLabel: "0:00" }
            ZoneBar { objectName: "over"; width: parent.width; color: Colors.systemPurple; fraction: 1.6; durationLabel: "over" }
            ZoneBar { objectName: "negative"; width: parent.width; color: Colors.systemPurple; fraction: -0.4 }
            ZoneBar { objectName: "notANumber"; width: parent.width; color: Colors.systemPurple; fraction: NaN }
            ZoneBar { objectName: "plain"; width: parent.width; height: 30; color: Colors.systemGreen; fraction: 0.62 }
            // Positioners skip items without a width: the holder gives the open bar its row.
            Item {
                width: 1; height: 16
                ZoneBar { objectName: "open"; color: Colors.systemGreen; fraction: 0.5; durationLabel: "0:30" }
            }
        }
    }
})"));
    // The parts have the same names in every bar, so the search stays among the children of the
    // named one. It looks one level deep and gives null when the part is missing.
    const auto part = [&](const char* bar, const char* name) -> QQuickItem* {
        for (QQuickItem* child : harness.item(QString::fromLatin1(bar))->childItems()) {
            if (child->objectName() == QLatin1String(name))
                return child;
        }
        return nullptr;
    };
    struct Case
    {
        // The object name of the bar in the source above, also printed when a check fails.
        const char* bar;
        // The share that should be drawn, after limiting it to 0 to 1: 1.6 counts as 1, while -0.4
        // and NaN count as 0.
        double share;
        // Whether a label should show. This depends on the text being given and not on the share:
        // the fifth zone has an empty fill and still shows 0:00.
        bool label;
    };
    const Case cases[] = {{"zone1", 0.08, true},  {"zone2", 0.31, true},    {"zone3", 0.46, true},
                          {"zone4", 0.15, true},  {"zone5", 0, true},       {"over", 1, true},
                          {"negative", 0, false}, {"notANumber", 0, false}, {"plain", 0.62, false}};
    for (const Case& c : cases) {
        const QRectF bounds = harness.sceneRect(c.bar);
        const QRectF track = QmlHarness::sceneRect(part(c.bar, "zoneBarTrack"));
        const QRectF fill = QmlHarness::sceneRect(part(c.bar, "zoneBarFill"));
        EXPECT_EQ(track.width(), bounds.width()) << c.bar;
        // The track stays 8 points high and centred however high the bar is: the same holds for
        // the open height of 16 and for the given 30.
        EXPECT_EQ(track.height(), 8) << c.bar;
        EXPECT_EQ(track.center().y(), bounds.center().y()) << c.bar;
        // In the 265 wide column a share of 0.31 gives a fill of 82.15 points, so the comparison
        // allows for fractions.
        EXPECT_NEAR(fill.width(), bounds.width() * c.share, 0.001) << c.bar;
        EXPECT_EQ(fill.left(), bounds.left()) << c.bar;
        QQuickItem* label = part(c.bar, "zoneBarLabel");
        EXPECT_EQ(QmlHarness::isShown(label), c.label) << c.bar;
        if (c.label) {
            // The label follows the fill, not the track: at a share of 0.31 it starts 86.15 points
            // in, at a share of 0 just 4 points in.
            EXPECT_NEAR(QmlHarness::sceneRect(label).left(), fill.right() + 4, 0.001) << c.bar;
            EXPECT_NEAR(QmlHarness::sceneRect(label).center().y(), bounds.center().y(), 0.001) << c.bar;
        }
    }
    EXPECT_EQ(harness.sceneRect("zone1").height(), 16); // an open height
    EXPECT_EQ(harness.sceneRect("plain").height(), 30);
    EXPECT_EQ(harness.sceneRect("open").width(), 0); // an open width: no bar at all
    EXPECT_EQ(part("zone3", "zoneBarLabel")->property("text").toString(), "12:53");
    EXPECT_EQ(QmlHarness::accessibleName(part("zone3", "zoneBarLabel")), "12:53");
    EXPECT_EQ(part("zone3", "zoneBarLabel")->property("color").value<QColor>(),
              harness.viewServices().colors.secondaryLabel());
    // The label runs past the trailing edge rather than being pulled back.
    EXPECT_GT(QmlHarness::sceneRect(part("over", "zoneBarLabel")).right(), harness.sceneRect("over").right());
    // The track is the bar's colour at 15 %. A `QColor` keeps its channels as integers, so 0.15
    // does not come back exactly.
    EXPECT_NEAR(part("zone2", "zoneBarTrack")->property("fillColor").value<QColor>().alphaF(), 0.15, 0.001);

    // A new share moves the fill and the label; dropping the label hides it.
    harness.find("zone2")->setProperty("fraction", 0.9);
    // An invalid `QVariant` reaches QML as undefined, which has to count as no label, the same as
    // in the bars that never set one.
    harness.find("zone4")->setProperty("durationLabel", QVariant());
    harness.settle();
    EXPECT_NEAR(QmlHarness::sceneRect(part("zone2", "zoneBarFill")).width(), harness.sceneRect("zone2").width() * 0.9,
                0.001);
    EXPECT_NEAR(QmlHarness::sceneRect(part("zone2", "zoneBarLabel")).left(),
                QmlHarness::sceneRect(part("zone2", "zoneBarFill")).right() + 4, 0.001);
    EXPECT_FALSE(QmlHarness::isShown(part("zone4", "zoneBarLabel")));
    // Both changes are taken back before the pictures, so these show the bars as they were loaded.
    harness.find("zone2")->setProperty("fraction", 0.31);
    harness.find("zone4")->setProperty("durationLabel", "4:12");
    harness.settle();
    EXPECT_TRUE(QmlHarness::isShown(part("zone4", "zoneBarLabel")));
    EXPECT_TRUE(harness.grabPngLightAndDark("ZoneBar_Fractions", 120));
}

// --- stat card

QByteArray cardsSource()
{
    // Each tile is 28 higher than its card's implicit height, which leaves 14 points above and
    // below whatever the card holds. Two tiles of 175 with a gap of 10 and the margin of 16 end at
    // 376, inside the window of 393. The duration has an empty unit to cover a card without one.
    return imports + R"(
Rectangle {
    color: Colors.appBackground
    Grid {
        x: 16; y: 16
        columns: 2
        spacing: 10
        Repeater {
            model: [
                { name: "duration", title: "Duration", value: "42:17", unit: "", icon: "stopwatch", tint: "systemYellow" },
                { name: "distance", title: "Distance", value: "7.84", unit: "km", icon: "figure.run", tint: "systemPurple" },
                { name: "energy", title: "Active Energy", value: "512", unit: "kcal", icon: "flame.fill", tint: "systemOrange" },
                { name: "elevation", title: "Elevation Gain", value: "86", unit: "m", icon: "mountain.2.fill", tint: "systemGreen" }
            ]
            Rectangle {
                id: tile
                required property var modelData
                width: 175; height: card.implicitHeight + 28
                radius: 16
                color: Colors.cardBackground
                StatCard {
                    id: card
                    objectName: tile.modelData.name
                    x: 14; y: 14; width: parent.width - 28
                    title: tile.modelData.title
                    value: tile.modelData.value
                    unit: tile.modelData.unit
                    icon: tile.modelData.icon
                    color: Colors.named(tile.modelData.tint)
                }
            }
        }
    }
})";
}

// Searches the card level by level, since its parts may lie deeper than its direct children. The
// four cards share their part names, so the search starts at one card's root; of several matches
// the one nearest to the root wins. The card must exist, because the root's name is read at once.
// A part that is not found gives null.
QQuickItem* cardPart(QmlHarness& harness, const char* card, const char* name)
{
    QQuickItem* root = harness.item(QString::fromLatin1(card));
    QList<QQuickItem*> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        if (item->objectName() == QLatin1String(name))
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

TEST(StatCard, ShowsItsTextsAtTheLeadingEdge)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(cardsSource()));
    QQuickItem* distance = harness.item("distance");
    ASSERT_TRUE(distance);
    EXPECT_EQ(cardPart(harness, "distance", "statCardTitle")->property("text").toString(), "Distance");
    EXPECT_EQ(cardPart(harness, "distance", "statCardValue")->property("text").toString(), "7.84");
    EXPECT_EQ(cardPart(harness, "distance", "statCardUnit")->property("text").toString(), "km");
    EXPECT_EQ(cardPart(harness, "distance", "statCardIcon")->property("name").toString(), "figure.run");
    EXPECT_EQ(cardPart(harness, "distance", "statCardIcon")->property("color").value<QColor>(),
              harness.viewServices().colors.named("systemPurple"));
    EXPECT_EQ(harness.accessibleName("distance"), "Distance, 7.84 km");
    // Without a unit the spoken name ends at the value, with no space left behind.
    EXPECT_EQ(harness.accessibleName("duration"), "Duration, 42:17");

    const QFont valueFont = cardPart(harness, "distance", "statCardValue")->property("font").value<QFont>();
    const QFont unitFont = cardPart(harness, "distance", "statCardUnit")->property("font").value<QFont>();
    EXPECT_EQ(valueFont.weight(), QFont::Bold);
    EXPECT_GT(valueFont.pixelSize(), unitFont.pixelSize());
    EXPECT_EQ(cardPart(harness, "distance", "statCardUnit")->property("color").value<QColor>(),
              harness.viewServices().colors.secondaryLabel());
    EXPECT_EQ(cardPart(harness, "distance", "statCardTitle")->property("color").value<QColor>(),
              harness.viewServices().colors.secondaryLabel());

    // Symbol, title and value line up on the left; the unit follows the value 2 points on, on its baseline.
    const QRectF card = QmlHarness::sceneRect(distance);
    const QRectF icon = QmlHarness::sceneRect(cardPart(harness, "distance", "statCardIcon"));
    const QRectF title = QmlHarness::sceneRect(cardPart(harness, "distance", "statCardTitle"));
    // The items are kept beside their rectangles, because the implicit width and the baseline
    // offset can only be read from the item.
    QQuickItem* valueItem = cardPart(harness, "distance", "statCardValue");
    QQuickItem* unitItem = cardPart(harness, "distance", "statCardUnit");
    const QRectF value = QmlHarness::sceneRect(valueItem);
    const QRectF unit = QmlHarness::sceneRect(unitItem);
    EXPECT_EQ(icon.left(), card.left());
    EXPECT_EQ(title.left(), icon.right() + 2);
    EXPECT_EQ(value.left(), card.left());
    // Measured from the width of the value's text, so the unit stays next to the digits whatever
    // width the value's item is given.
    EXPECT_NEAR(unit.left(), value.left() + valueItem->implicitWidth() + 2, 0.001);
    // The two fonts differ in size, so equal tops would look wrong. Top plus baseline offset gives
    // the line each text stands on, and the two may differ by half a point.
    EXPECT_NEAR(unit.top() + unitItem->property("baselineOffset").toDouble(),
                value.top() + valueItem->property("baselineOffset").toDouble(), 0.5);
    EXPECT_GT(value.top(), title.bottom());
    EXPECT_EQ(card.width(), 175 - 28); // the width it is given
    EXPECT_NEAR(card.height(), distance->implicitHeight(), 0.001);
    // An empty unit leaves the value alone at the leading edge.
    EXPECT_EQ(QmlHarness::sceneRect(cardPart(harness, "duration", "statCardValue")).left(),
              harness.sceneRect("duration").left());
    EXPECT_TRUE(harness.grabPngLightAndDark("StatCard_Grid", 120));
}

TEST(StatCard, ANewValueRollsUpwardsAndOtherTextsDoNot)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(cardsSource()));
    QObject* card = harness.find("energy");
    QQuickItem* outgoing = cardPart(harness, "energy", "statCardOutgoingValue");
    QQuickItem* incoming = cardPart(harness, "energy", "statCardValue");
    // The first value is simply there: loading a card does not start a roll.
    EXPECT_FALSE(card->property("rolling").toBool());
    EXPECT_FALSE(QmlHarness::isShown(outgoing));

    card->setProperty("title", "Energy");
    card->setProperty("unit", "kJ");
    card->setProperty("icon", "bolt.fill");
    // Read straight after the changes, without settling, so a roll started by the title, unit or
    // symbol would still be running and be caught.
    EXPECT_FALSE(card->property("rolling").toBool());
    EXPECT_EQ(incoming->property("text").toString(), "512");

    // Taken while the card rests. Once the value changes, the incoming text is moved and its place
    // can no longer be read from it.
    const double resting = QmlHarness::sceneRect(incoming).top();
    card->setProperty("value", "513");
    // Setting the property runs its change handlers at once, so the start of the roll can be
    // examined before the scene settles.
    EXPECT_TRUE(card->property("rolling").toBool());
    // The value item takes the new text immediately and the old one passes to the outgoing item.
    // Whoever reads the value during the roll gets the new one.
    EXPECT_EQ(incoming->property("text").toString(), "513");
    EXPECT_EQ(outgoing->property("text").toString(), "512");
    // The new digits start below their place and come up; the old ones start in it.
    EXPECT_GT(QmlHarness::sceneRect(incoming).top(), resting);
    EXPECT_EQ(QmlHarness::sceneRect(outgoing).top(), resting);
    // Long enough for the roll to end. Afterwards the outgoing text has to be hidden and the new
    // one back at the resting height and fully opaque.
    harness.settle(600);
    EXPECT_FALSE(card->property("rolling").toBool());
    EXPECT_FALSE(QmlHarness::isShown(outgoing));
    EXPECT_EQ(QmlHarness::sceneRect(incoming).top(), resting);
    EXPECT_EQ(incoming->opacity(), 1);
    // The name combines the edited title and unit with the new value.
    EXPECT_EQ(harness.accessibleName("energy"), "Energy, 513 kJ");
}

// --- the panel

QByteArray panelSource()
{
    // The screen owns the state. `detent` goes into the panel as its selection; a change by the
    // user comes back through `onSelectionEdited`, which notes it in `edits` and writes `detent`.
    // Tests that set `detent` directly play the owner and leave `edits` alone. The bars' height
    // takes its own way: from `bars.height` through the inset reader to `toolbarInset`. The button
    // behind the panel counts its taps to show whether they get through.
    return imports + R"(
ContainerLayoutReader {
    id: screen
    property int detent: StatsPanelPresenter.Medium
    property var edits: []
    property int behindTaps: 0
    property bool leading: false
    Rectangle {
        anchors.fill: parent
        color: Colors.appBackground
    }
    Rectangle {
        id: bars
        objectName: "topBars"
        width: parent.width; height: 97
        color: Colors.cardBackground
        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 60
            text: "Morning Run"
            textStyle: Typography.Headline
        }
    }
    Rectangle {
        objectName: "behindButton"
        x: parent.width - 120; y: 120; width: 100; height: 44
        radius: 22
        color: Colors.systemBlue
        StyledText {
            anchors.centerIn: parent
            text: "Replay"
            color: "white"
            textStyle: Typography.Headline
        }
        TapHandler { onTapped: screen.behindTaps += 1 }
    }
    StatsToolbarInsetReader {
        id: reader
        objectName: "insetReader"
        measuredInset: bars.height
    }
    ActivityStatsPresentation {
        objectName: "presentation"
        isPresented: true
        usesLeadingPlacement: screen.leading
        selection: screen.detent
        toolbarInset: reader.inset
        onSelectionEdited: detent => {
            screen.edits = screen.edits.concat([detent])
            screen.detent = detent
        }
        content: Column {
            topPadding: 4
            leftPadding: 20
            rightPadding: 20
            spacing: 18
            StyledText {
                text: "Workout"
                textStyle: Typography.Title3
                weight: Font.Bold
            }
            Grid {
                columns: 2
                spacing: 12
                StatCard { width: 160; title: "Duration"; value: "28:00"; icon: "stopwatch"; color: Colors.systemYellow }
                StatCard { width: 160; title: "Distance"; value: "5.43"; unit: "km"; icon: "figure.run"; color: Colors.systemPurple }
            }
            ZoneBar { width: 300; color: Colors.systemPurple; fraction: 0.64; durationLabel: "17:55" }
        }
    }
})";
}

// The system version belongs to the whole process. Setting it back in a destructor also works when
// a failed ASSERT leaves the test early, so the next test does not inherit it.
struct VersionGuard
{
    ~VersionGuard() { SystemVersion::setMajorVersion(0); }
};

TEST(ActivityStatsPresentation, ABottomSheetThatRestsAtItsHeightsAndStaysUp)
{
    VersionGuard restore;
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.loadSource(panelSource()));
    harness.settle(450);
    // Looked up as a plain object, because its state is read through its `visible` property; the
    // geometry is taken from its background item instead.
    QObject* popup = harness.find("statsPanel");
    ASSERT_TRUE(popup);
    // A function and not a stored rectangle: the height changes throughout the test and has to be
    // measured anew each time.
    const auto panel = [&] { return harness.sceneRect("statsPanelBackground"); };
    EXPECT_TRUE(popup->property("visible").toBool());
    EXPECT_EQ(harness.find("insetReader")->property("inset").toDouble(), 97);

    // Half the window, across its full width, on the bottom edge, grabber shown.
    EXPECT_EQ(panel().height(), 426);
    // The bottom sheet is as wide as the window; the fixed width of 380 belongs to the side panel.
    EXPECT_EQ(panel().width(), 393);
    EXPECT_EQ(panel().y() + panel().height(), 852);
    EXPECT_TRUE(harness.isShown("statsPanelGrabber"));
    EXPECT_EQ(harness.accessibleName("statsPanelGrabber"), "Panel height");
    EXPECT_EQ(harness.accessibleRole("statsPanelGrabber"), QAccessible::Button);
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityStatsPresentation_BottomMedium", 120));

    // The screen behind keeps working while the panel is up.
    ASSERT_TRUE(harness.tap("behindButton"));
    EXPECT_EQ(harness.root()->property("behindTaps").toInt(), 1);

    // Escape does not close it.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // Gives a closing panel time to disappear, so the check cannot pass merely because the panel
    // is still on its way out.
    harness.settle(300);
    EXPECT_TRUE(popup->property("visible").toBool());

    // The owner's selection moves it.
    harness.root()->setProperty("detent", 0); // peek
    harness.settle(450);
    // The peek is a fixed 100 points and not a share of the window.
    EXPECT_EQ(panel().height(), 100);
    harness.root()->setProperty("detent", 2); // large
    harness.settle(450);
    // The large height stops 10 points short of the window: 852 - 10 = 842.
    EXPECT_EQ(panel().height(), 842);

    // A tap on the grabber asks for the next height, from the top back to the peek.
    ASSERT_TRUE(harness.tap("statsPanelGrabArea"));
    harness.settle(450);
    // One entry only: the two heights set by the owner just before are not reported back, the tap
    // is. Large is the last height on offer, so the next is the first, the peek.
    EXPECT_EQ(harness.root()->property("edits").toList(), (QVariantList{0}));
    EXPECT_EQ(panel().height(), 100);

    // A drag up from the peek to about 700 points rests at the large height; a drag far down stops at the peek.
    const QPoint grab(196, 852 - 100 + 8);
    // The press lands 8 points below the panel's upper edge, at y = 760, within the area that
    // takes the drag.
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, grab);
    // Twelve moves of 50 points each, because a drag is recognised from movement over several
    // events and not from a single jump.
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(harness.window(), grab - QPoint(0, 600 * i / 12), 16);
    // Has to be read before the release, while the drag is still under way.
    EXPECT_TRUE(harness.find("presentation")->property("dragging").toBool());
    // During the drag the height follows the pointer freely, 100 + 600 = 700, and does not jump
    // between the resting heights.
    EXPECT_NEAR(panel().height(), 700, 1);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, grab - QPoint(0, 600), 16);
    harness.settle(450);
    // 700 is 142 away from the large height and 274 from the medium one, so it rests at large. The
    // whole drag adds one entry, not one for each move.
    EXPECT_EQ(harness.root()->property("edits").toList(), (QVariantList{0, 2}));
    EXPECT_EQ(panel().height(), 842);

    // The large panel starts at y = 10, so the press is at y = 18. The drag of 830 ends at 848,
    // still inside the window.
    const QPoint top(196, 852 - 842 + 8);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, top);
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(harness.window(), top + QPoint(0, 830 * i / 12), 16);
    // Followed freely, the panel would be 842 - 830 = 12 points high; the lower limit holds it at
    // the peek.
    EXPECT_EQ(panel().height(), 100); // never dragged below the peek, so never away
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, top + QPoint(0, 830), 16);
    harness.settle(450);
    EXPECT_EQ(harness.root()->property("edits").toList(), (QVariantList{0, 2, 0}));
    EXPECT_TRUE(popup->property("visible").toBool());

    // Only the presenting screen closes it.
    harness.find("presentation")->setProperty("isPresented", false);
    // Leaves time for the closing animation, after which the panel counts as no longer visible.
    harness.settle(400);
    EXPECT_FALSE(popup->property("visible").toBool());
}

TEST(ActivityStatsPresentation, ASidePanelWhereTheSystemPlacesSheetsAtTheLeadingEdge)
{
    // Declared before the harness, so the scene is gone by the time the version is set back. The
    // panel reacts to a version change while it is up, as the end of this test shows.
    VersionGuard restore;
    // Set before the scene loads, so the panel opens under the version that knows the leading
    // placement.
    SystemVersion::setMajorVersion(27);
    QmlHarness harness({1024, 768});
    ASSERT_TRUE(harness.loadSource(panelSource()));
    // The source loads as a bottom sheet at the medium height, so the panel changes its form and
    // its height while it is open.
    harness.root()->setProperty("leading", true);
    harness.root()->setProperty("detent", 3); // tall leading
    harness.settle(450);
    QObject* popup = harness.find("statsPanel");
    ASSERT_TRUE(popup);
    const auto panel = [&] { return harness.sceneRect("statsPanelBackground"); };
    EXPECT_EQ(panel().width(), 380);
    EXPECT_EQ(panel().x(), 0);
    // Up to just under the top bars.
    EXPECT_EQ(panel().height(), 768 - 97);
    // The upper edge meets the lower edge of the bars: 768 - 671 = 97.
    EXPECT_EQ(panel().y(), 97);
    EXPECT_TRUE(harness.grabPngLightAndDark("ActivityStatsPresentation_SidePanelTall", 120));

    // Bars rebuilt with no height for a moment keep the measured one; a real new height moves the panel.
    QQuickItem* bars = harness.item("topBars");
    bars->setHeight(0);
    harness.settle(450);
    // The reader passes on its last positive height. Taking the 0 would let the panel jump up
    // behind the bars and back again.
    EXPECT_EQ(harness.find("insetReader")->property("inset").toDouble(), 97);
    EXPECT_EQ(panel().height(), 768 - 97);
    bars->setHeight(120);
    harness.settle(450);
    EXPECT_EQ(harness.find("insetReader")->property("inset").toDouble(), 120);
    EXPECT_EQ(panel().height(), 768 - 120);
    // Back to the first height, so that the steps below can count on 768 - 97 again.
    bars->setHeight(97);
    harness.settle(450);

    // The large height of the bottom sheet stands for the side panel's tallest.
    harness.root()->setProperty("detent", 2);
    harness.settle(450);
    // The owner's selection stays at large, but the side panel offers tall leading as its top and
    // shows that: 671 and not 758.
    EXPECT_EQ(panel().height(), 768 - 97);

    // On 26 leading placement does not exist: the bottom sheet, with large on top.
    SystemVersion::setMajorVersion(26);
    harness.settle(450);
    // The placement is still asked for. The version alone turns the panel into the sheet across
    // the whole window, and the selection, still large, is now offered itself: 768 - 10 = 758.
    EXPECT_EQ(panel().width(), 1024);
    EXPECT_EQ(panel().height(), 758);
    EXPECT_TRUE(harness.isShown("statsPanelGrabber"));
    EXPECT_EQ(harness.item("statsPanelBackground")->property("radius").toDouble(), 16);

    // Before 26 its corners follow the display's.
    SystemVersion::setMajorVersion(25);
    harness.settle(100);
    // Asked from the same helper the app uses, because the radius depends on the display the test
    // runs on.
    const double display = presentation::PresentationHelpers().cornerRadius();
    // A display that reports no positive radius would make the panel fall back to 32, and the
    // comparison below would then say nothing.
    EXPECT_GT(display, 0);
    EXPECT_EQ(harness.item("statsPanelBackground")->property("radius").toDouble(), display);
}

} // namespace
} // namespace vexlo::activity
