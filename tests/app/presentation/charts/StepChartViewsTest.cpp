// The step charts and the yearly goal insight in the harness: what they draw, how taps reach the caller, and how
// they look in light and dark.
#include "app/foundation/HexColor.h"
#include "app/presentation/charts/HourlyStepsChartModel.h"
#include "app/presentation/charts/StepChartModel.h"
#include "app/presentation/charts/YearlyGoalInsightPresenter.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/steps/YearlyGoalProgress.h"
#include "platform/core/Log.h"
#include "platform/ui/charts/ChartItem.h"
#include "tests/support/QmlHarness.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Loads small inline QML scenes into a harness, feeds them records through root properties, and
// compares the C++ chart models, the drawn bars and the label items with each other. Taps are real
// mouse clicks whose window coordinates are worked out from the chart's plot frame, so a scene has
// to settle before a test reads or clicks it. Edits travel from the view's signal to a root
// property and back through a binding, as they would with a real caller. Settings, the log sink
// and the logging filter are shared by the whole process, so scope objects put them back around
// the tests that change them. The plugin import makes the presentation QML types available to the
// test binary.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::presentation;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// Goes in front of the inline scenes, so a scene's own text starts directly with its root item.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\n";

// The time zone is fixed to UTC so the calendar day does not depend on the machine. The default of
// 9:00 matters in the selection tests: a date that comes back from a chart is compared with this
// exact time, not just with its day.
QDateTime on(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

StepDailyRecord record(const QDateTime& date, qint64 steps)
{
    StepDailyRecord r = StepDailyRecord::make(date);
    r.stepCount = steps;
    return r;
}

// A month of walking: most days around the goal, a few far below.
QList<StepDailyRecord> march()
{
    // The remainder spreads the days without randomness between 3,500 and 12,999 steps, so
    // expected values can be worked out by hand. Day 5 gives 17,855 % 9,500 = 8,355, hence 11,855
    // steps; day 20 gives 4,920, hence 8,420.
    QList<StepDailyRecord> records;
    for (int d = 1; d <= 31; ++d)
        records.append(record(on(2025, 3, d), 3500 + (d * 3571) % 9500));
    return records;
}

// The days are strings because the monthly chart uses them as category names: a bar is looked up
// by "12", not by the number 12.
QVariantList oneToThirtyOne()
{
    QVariantList days;
    for (int d = 1; d <= 31; ++d)
        days.append(QString::number(d));
    return days;
}

// The expected colours come from the classic preset, so they match the views only while that
// preset is in force. The tests that compare them reset the theme setting first.
QColor inProgress()
{
    return colorFromHex(inProgressColorHex(ColorThemePreset::classic));
}

QColor completed()
{
    return colorFromHex(completedColorHex(ColorThemePreset::classic));
}

// Gives null when the item is missing or is not a chart. Callers assert on the result before they
// use it.
ui::ChartItem* chartOf(QmlHarness& harness, const QString& name)
{
    return dynamic_cast<ui::ChartItem*>(harness.item(name));
}

/// The visible, non-empty label texts of one axis, in mark order.
QStringList shownLabels(QmlHarness& harness, const QString& name, QList<bool>* bold = nullptr)
{
    // When `bold` is given it is filled in step with the texts, so both lists share their indexes.
    // It is appended to and not cleared, so a caller that reuses a list has to empty it first.
    QStringList texts;
    for (QObject* object : harness.findAll(name)) {
        auto* label = qobject_cast<QQuickItem*>(object);
        const QString text = label->property("text").toString();
        // Skipping before either list grows keeps texts and bold flags aligned.
        if (!label->isVisible() || text.isEmpty())
            continue;
        texts.append(text);
        if (bold)
            bold->append(label->property("font").value<QFont>().bold());
    }
    return texts;
}

/// Where a tap `above` points over the top of the bar of `x` lands, in window coordinates.
QPoint overBar(ui::ChartItem* chart, const QVariant& x, qint64 steps, qreal above)
{
    // The plot frame is an optional that is dereferenced here, as is the y position below, so the
    // chart must have been laid out: settle the harness before calling.
    const QRectF frame = *chart->plotFrame();
    // Both positions are relative to the plot frame, so its origin is added. Scene y grows
    // downwards, so subtracting `above` moves the point up; a negative value such as -10 lands ten
    // points inside the bar.
    const QPointF local(frame.x() + chart->xPosition(x).toDouble(),
                        frame.y() + *chart->yPosition(static_cast<double>(steps)) - above);
    return chart->mapToScene(local).toPoint();
}

void click(QmlHarness& harness, QPoint at)
{
    // The click is given in window coordinates, which is why callers map chart points to the scene
    // first.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, at);
    // Lets the event and the bindings it triggers run, so the caller can read the new state
    // straight away.
    harness.settle(30);
}

/// Counts the selection haptics through the debug log of the desktop's haptics.
class HapticCount
{
public:
    // The haptic message is logged at debug level, so its category has to be switched on or
    // nothing would reach the sink. The sink captures `this`, so the object must stay where it is
    // while the sink is installed.
    HapticCount()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true"));
        Log::setSinkForTesting([this](const QString& line) {
            if (line.contains(QStringLiteral("haptic selection"))) {
                // The count is raised before the callback runs, so a callback already sees the
                // current haptic included.
                ++count;
                // The callback is optional, and calling an empty std::function would throw.
                if (onHaptic)
                    onHaptic();
            }
        });
    }
    ~HapticCount()
    {
        // Removes the sink before the object it points to is gone, then drops the filter rules so
        // later tests do not log debug lines.
        Log::setSinkForTesting({});
        QLoggingCategory::setFilterRules(QString());
    }
    int count = 0;
    std::function<void()> onHaptic;
};

// Resets the settings the charts depend on, both on entry and on exit, so a test neither inherits
// values from an earlier one nor leaves its own behind. Declare it before writing any setting,
// otherwise the reset wipes what was written.
class SettingsScope
{
public:
    SettingsScope() { reset(); }
    ~SettingsScope() { reset(); }
    static void reset()
    {
        Settings::goalChangeLog().reset();
        Settings::stepGoal().reset();
        Settings::colorThemePreset().reset();
    }
};

// A card of the home screen around a chart, so the grabs show the chart as the app does.
const QByteArray card = R"(
    Rectangle {
        id: cardBackground
        x: 16; y: 16; width: parent.width - 32; height: parent.height - 32
        radius: 20
        color: Colors.cardBackground
        StyledText {
            x: 18; y: 14
            text: root.title
            textStyle: Typography.Headline
        }
        StyledText {
            anchors.right: parent.right; anchors.rightMargin: 18; y: 16
            text: root.subtitle
            textStyle: Typography.Subheadline
            color: Colors.secondaryLabel
        }
    }
)";

} // namespace

TEST(MonthlyStepsChartView, BarsLabelsSelectionAndSelectBarTaps)
{
    SettingsScope settings;
    QmlHarness harness({393, 300});
    // The scene plays the caller: the view reports an edited date, the handler stores it in
    // `root.selection`, and the binding hands it back. The highlight therefore changes only after
    // that round trip.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property string title: "March"
    property string subtitle: "Daily steps"
    property var records
    property var days
    property var selection
)" + card + R"(
    MonthlyStepsChartView {
        objectName: "chartView"
        x: 30; y: 56; width: parent.width - 60; height: parent.height - 90
        stepRecords: root.records
        allDays: root.days
        chartDateSelection: root.selection
        onChartDateSelectionEdited: date => root.selection = date
    }
})",
                                   {{"records", QVariant::fromValue(march())},
                                    {"days", oneToThirtyOne()},
                                    {"selection", QVariant(on(2025, 3, 12, 18))}}));
    auto* model = qobject_cast<StepChartModel*>(harness.find("chartView")->property("model").value<QObject*>());
    ui::ChartItem* chart = chartOf(harness, "monthlyChart");
    ASSERT_TRUE(model && chart);
    harness.settle(400);

    ASSERT_EQ(model->count(), 31);
    EXPECT_EQ(chart->barModel()->rowCount(), 31);
    EXPECT_EQ(chart->categories().size(), 31);
    // The selection is 18:00 on the 12th while the record is at 9:00, so this holds only if the
    // two are matched by day and not by time.
    EXPECT_EQ(model->selectedBarIdText(), "12");
    EXPECT_EQ(chart->selectedX().toString(), "12");
    // The drawn bars carry the model's colour and opacity.
    for (int i = 0; i < 31; ++i) {
        // Drawn bars and model rows share the same order, so row i is day i + 1 in both.
        const QModelIndex index = chart->barModel()->index(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(index.data(ui::ChartBarModel::ColorRole).value<QColor>(),
                  model->data(model->index(i), StepChartModel::ColorRole).value<QColor>());
        // Row 11 is the 12th, the selected day; the others fade to 0.3.
        EXPECT_DOUBLE_EQ(index.data(ui::ChartBarModel::OpacityRole).toDouble(), i == 11 ? 1.0 : 0.3);
        EXPECT_EQ(index.data(ui::ChartBarModel::SelectedRole).toBool(), i == 11);
    }
    // Row 4 is the 5th with 11,855 steps, which puts it on the completed side of 10,000.
    EXPECT_EQ(model->data(model->index(4), StepChartModel::ColorRole).value<QColor>(),
              march().at(4).stepCount >= 10000 ? completed() : inProgress());

    QList<bool> bold;
    EXPECT_EQ(shownLabels(harness, "chartXLabel", &bold), (QStringList{"1", "5", "10", "15", "20", "25", "30"}));
    // The selected 12th has no label of its own on this axis, so nothing is bold even though a bar
    // is selected.
    EXPECT_EQ(bold, (QList<bool>{false, false, false, false, false, false, false}));
    for (const QString& label : shownLabels(harness, "chartYLabel"))
        EXPECT_TRUE(label == "0" || label.endsWith('K')) << label.toStdString();
    EXPECT_TRUE(harness.grabPngLightAndDark("MonthlyStepsChartView", 400));

    // SelectBar: a tap on a bar asks for its day, the caller's binding brings it back; a second tap clears it.
    click(harness, overBar(chart, "20", march().at(19).stepCount, -10));
    // The reported date is the record's own 9:00 timestamp, not midnight of the tapped day.
    EXPECT_EQ(harness.root()->property("selection").toDateTime(), on(2025, 3, 20));
    EXPECT_EQ(model->selectedBarIdText(), "20");
    // The helper appends, so the flags of the first reading have to go before the second.
    bold.clear();
    shownLabels(harness, "chartXLabel", &bold);
    // The fifth label is "20", the day just tapped.
    EXPECT_EQ(bold, (QList<bool>{false, false, false, false, true, false, false}));
    click(harness, overBar(chart, "20", march().at(19).stepCount, -10));
    EXPECT_FALSE(harness.root()->property("selection").toDateTime().isValid());
    EXPECT_EQ(model->selectedBarIdText(), "");
    // Bar 0 stood at 0.3 while another day was selected; with no selection it is back at full
    // opacity.
    EXPECT_EQ(chart->barModel()->index(0).data(ui::ChartBarModel::OpacityRole).toDouble(), 1.0);
}

TEST(MonthlyStepsChartView, PickDayReportsTapsWithAHaptic)
{
    SettingsScope settings;
    HapticCount haptics;
    QmlHarness harness({393, 300});
    QList<StepDailyRecord> records = march();
    records[6].stepCount = 0; // the 7th: no steps, no tap target
    // Here the picked date also returns through a binding, `pickedDate`, while two counters keep
    // picks and background taps apart so that a tap cannot be mistaken for the other kind.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property var records
    property var days
    property var picked
    property int picks: 0
    property int backgroundTaps: 0
    MonthlyStepsChartView {
        objectName: "chartView"
        anchors.fill: parent
        anchors.margins: 20
        stepRecords: root.records
        allDays: root.days
        interaction: StepsChartInteraction {
            mode: StepsChartInteraction.PickDay
            pickedDate: root.picked
            onSelectDate: date => { root.picked = date; root.picks += 1 }
            onBackgroundTap: root.backgroundTaps += 1
        }
    }
})",
                                   {{"records", QVariant::fromValue(records)}, {"days", oneToThirtyOne()}}));
    auto* model = qobject_cast<StepChartModel*>(harness.find("chartView")->property("model").value<QObject*>());
    ui::ChartItem* chart = chartOf(harness, "monthlyChart");
    ASSERT_TRUE(model && chart);
    harness.settle(400);

    // Five points above the bar of the 3rd still counts as a hit, while the tap ten points above
    // it further down does not: the tolerance lies between the two.
    click(harness, overBar(chart, "3", records.at(2).stepCount, 5));
    EXPECT_EQ(harness.root()->property("picks").toInt(), 1);
    EXPECT_EQ(harness.root()->property("picked").toDateTime(), on(2025, 3, 3));
    EXPECT_EQ(model->selectedBarIdText(), "3"); // the picked date is highlighted
    // A miss above a bar goes to the background handler and does not pick the day of that column.
    click(harness, overBar(chart, "3", records.at(2).stepCount, 10));
    EXPECT_EQ(harness.root()->property("backgroundTaps").toInt(), 1);
    // The tap is exactly on the baseline of the day without steps. The tolerance that helps other
    // bars does not apply, so it is a background tap.
    click(harness, overBar(chart, "7", 0, 0));
    EXPECT_EQ(harness.root()->property("backgroundTaps").toInt(), 2);
    EXPECT_EQ(harness.root()->property("picks").toInt(), 1);
    // One pick plus two background taps: both kinds give one haptic per tap.
    EXPECT_EQ(haptics.count, 3);
}

TEST(WeeklyStepsChartView, GoalChangesColourEachDayAndTapsSelect)
{
    SettingsScope settings;
    Settings::stepGoal().write(10000);
    // Two goals within the shown week: 10,000 up to the 11th and 7,000 from the 12th on. The later
    // goal must not recolour the earlier days.
    Settings::goalChangeLog().write({{"2025-01-01", 10000}, {"2025-03-12", 7000}});
    const QList<StepDailyRecord> week{record(on(2025, 3, 9), 11200),  record(on(2025, 3, 10), 8400),
                                      record(on(2025, 3, 11), 10350), record(on(2025, 3, 12), 7600),
                                      record(on(2025, 3, 13), 6100),  record(on(2025, 3, 14), 9800),
                                      record(on(2025, 3, 15), 2300)};
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property string title: "This week"
    property string subtitle: "Goal 10,000 → 7,000"
    property var records
    property var selection
)" + card + R"(
    WeeklyStepsChartView {
        objectName: "chartView"
        x: 30; y: 56; width: parent.width - 60; height: parent.height - 90
        stepRecords: root.records
        chartDateSelection: root.selection
        onChartDateSelectionEdited: date => root.selection = date
    }
})",
                                   {{"records", QVariant::fromValue(week)}}));
    auto* model = qobject_cast<StepChartModel*>(harness.find("chartView")->property("model").value<QObject*>());
    ui::ChartItem* chart = chartOf(harness, "weeklyChart");
    ASSERT_TRUE(model && chart);
    harness.settle(400);

    ASSERT_EQ(chart->barModel()->rowCount(), 7);
    // Each day is judged by the goal of its own date. The 10th misses 10,000 with 8,400, while the
    // 12th reaches 7,000 with 7,600, so the change counts from its first day. The 14th passes with
    // 9,800, which would have failed before the change.
    const QList<QColor> expected{completed(),  inProgress(), completed(), completed(),
                                 inProgress(), completed(),  inProgress()};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(chart->barModel()->index(i).data(ui::ChartBarModel::ColorRole).value<QColor>(), expected.at(i)) << i;
    EXPECT_EQ(shownLabels(harness, "chartXLabel"), (QStringList{"9", "10", "11", "12", "13", "14", "15"}));
    EXPECT_TRUE(harness.grabPngLightAndDark("WeeklyStepsChartView", 400));

    click(harness, overBar(chart, "3", week.at(3).stepCount, 40)); // SelectBar does not check the height
    EXPECT_EQ(harness.root()->property("selection").toDateTime(), on(2025, 3, 12));
    // Weekly bars are keyed by their position from zero, so "3" is the fourth bar, the 12th. The
    // axis labels show the day of the month instead.
    EXPECT_EQ(chart->selectedX().toString(), "3");
    QList<bool> bold;
    shownLabels(harness, "chartXLabel", &bold);
    EXPECT_EQ(bold, (QList<bool>{false, false, false, true, false, false, false}));
    harness.settle(400);
    EXPECT_FALSE(harness.grabPng("WeeklyStepsChartView_selected").isEmpty());

    // Without a height the chart takes all the height offered; with one, at most that, centred.
    QObject* view = harness.find("chartView");
    // The view's own height is the reference, since the chart is placed inside it.
    EXPECT_EQ(chart->height(), view->property("height").toReal());
    view->setProperty("chartHeight", 100);
    harness.settle(30);
    EXPECT_EQ(chart->height(), 100);
    // The space left over is split evenly: in a view 210 high, a chart of 100 would stand at y 55.
    EXPECT_EQ(chart->y(), (view->property("height").toReal() - 100) / 2);
}

TEST(HourlyStepsChartView, HourBarsAndTheTapToOpenTarget)
{
    SettingsScope settings;
    HapticCount haptics;
    QList<HourlyStepData> hours;
    // Steps for the hours 0 to 23, one entry per hour.
    const qint64 profile[] = {0,    0,   0,   0,   0,   0,    320,  1450, 2100, 640, 380, 520,
                              1820, 900, 410, 360, 700, 2450, 1600, 850,  420,  180, 60,  0};
    qint64 total = 0;
    for (int h = 0; h < 24; ++h) {
        // Hours without steps are left out of the list. That leaves 17 entries, hours 6 to 22, so
        // row 0 of the bar model is 6:00 and not midnight.
        if (profile[h] > 0)
            hours.append({h, profile[h]});
        total += profile[h];
    }
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(
        imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property string title: "Today"
    property string subtitle: "Steps by hour"
    property var hours
    property real total
    property date day
    property int opened: 0
    property int hapticsAtOpen: -1
    property bool tappable: true
)" + card + R"(
    HourlyStepsChartView {
        objectName: "chartView"
        x: 30; y: 56; width: parent.width - 60; height: parent.height - 90
        hourlySteps: root.hours
        totalSteps: root.total
        date: root.day
        tapAction: root.tappable ? function() { root.opened += 1 } : null
    }
})",
        {{"hours", QVariant::fromValue(hours)}, {"total", double(total)}, {"day", on(2025, 3, 10, 12)}}));
    auto* model = qobject_cast<HourlyStepsChartModel*>(harness.find("chartView")->property("model").value<QObject*>());
    ui::ChartItem* chart = chartOf(harness, "hourlyChart");
    ASSERT_TRUE(model && chart);
    harness.settle(400);

    EXPECT_EQ(chart->barModel()->rowCount(), hours.size());
    EXPECT_EQ(total, 15160);
    // One colour serves the whole chart, chosen by the day's total of 15,160 against the goal. No
    // single hour comes near 10,000, so the bars are not judged one by one.
    EXPECT_EQ(model->barColor(), completed());
    EXPECT_EQ(chart->barModel()->index(0).data(ui::ChartBarModel::ColorRole).value<QColor>(), completed());
    // The axis covers the full day: 0:00 is labelled although the data starts at hour 6.
    EXPECT_EQ(shownLabels(harness, "chartXLabel"), (QStringList{"0:00", "6:00", "12:00", "18:00"}));
    EXPECT_TRUE(harness.grabPngLightAndDark("HourlyStepsChartView", 400));

    // A tap anywhere in the chart, empty plot space too, gives the haptic and opens.
    const QRectF frame = *chart->plotFrame();
    // Four points in from the top left corner is the midnight end of the plot, where no bar
    // stands.
    click(harness, chart->mapToScene(frame.topLeft() + QPointF(4, 4)).toPoint());
    EXPECT_EQ(harness.root()->property("opened").toInt(), 1);
    EXPECT_EQ(haptics.count, 1);

    // Without an action nothing reacts.
    harness.root()->setProperty("tappable", false);
    // The binding has to turn `tapAction` into null before the next click.
    harness.settle(30);
    click(harness, chart->mapToScene(frame.center()).toPoint());
    EXPECT_EQ(harness.root()->property("opened").toInt(), 1);
    EXPECT_EQ(haptics.count, 1);

    // One step short of the goal: the in-progress colour.
    harness.root()->setProperty("total", 9999.0);
    harness.settle(30);
    EXPECT_EQ(chart->barModel()->index(0).data(ui::ChartBarModel::ColorRole).value<QColor>(), inProgress());

    // An empty day draws the axes and no bars.
    harness.root()->setProperty("hours", QVariant::fromValue(QList<HourlyStepData>{}));
    harness.settle(400);
    EXPECT_EQ(chart->barModel()->rowCount(), 0);
    EXPECT_FALSE(shownLabels(harness, "chartYLabel").isEmpty());
}

TEST(TapToOpenModifier, HapticBeforeTheActionAndNoHitAreaWithoutOne)
{
    HapticCount haptics;
    QmlHarness harness({200, 200});
    // The MouseArea lies underneath and counts the taps that the modifier lets through. The red
    // square covers just a corner of the frame, which leaves the rest transparent.
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property var order: []
    property int below: 0
    property bool withAction: true
    MouseArea { anchors.fill: parent; onClicked: root.below += 1 }
    TapToOpenModifier {
        objectName: "target"
        x: 50; y: 50; width: 100; height: 100
        action: root.withAction ? function() { root.order = root.order.concat(["action"]) } : null
        Rectangle { x: 0; y: 0; width: 20; height: 20; color: "red" }
    }
})"));
    // The sink runs on the thread that logs, here the GUI thread, at the moment of the haptic.
    QStringList orderAtHaptic{"none yet"};
    // Takes a snapshot of the action list at the moment of the haptic; reading it after the click
    // could not show which came first.
    haptics.onHaptic = [&] { orderAtHaptic = harness.root()->property("order").toStringList(); };

    // Transparent space inside the frame counts.
    click(harness, QPoint(140, 140));
    EXPECT_EQ(harness.root()->property("order").toStringList(), QStringList{"action"});
    EXPECT_EQ(haptics.count, 1);
    EXPECT_EQ(orderAtHaptic, QStringList{}); // the haptic came before the action
    // With an action the modifier keeps the tap, so the area below does not see it.
    EXPECT_EQ(harness.root()->property("below").toInt(), 0);

    harness.root()->setProperty("withAction", false);
    harness.settle(30);
    click(harness, QPoint(140, 140));
    EXPECT_EQ(haptics.count, 1);
    EXPECT_EQ(harness.root()->property("below").toInt(), 1); // the tap went through
}

TEST(YearlyGoalInsightView, ReachedAndOpenYears)
{
    Settings::colorThemePreset().reset();
    const DayCalendar utc(QTimeZone::utc());
    QList<StepDailyRecord> records;
    // January 1 plus 99 days is April 10, the date passed as today, so the records run up to and
    // include today: 100 days and 1,200,000 steps.
    for (int d = 0; d < 100; ++d)
        records.append(record(on(2025, 1, 1).addDays(d), 12000));
    // The same records are measured against two goals. 1,200,000 steps are about 33 percent of
    // 3,650,000 but lie past 1,000,000.
    const YearlyGoalProgress open = computeYearlyGoalProgress(records, 3650000, on(2025, 4, 10), utc);
    const YearlyGoalProgress reached = computeYearlyGoalProgress(records, 1000000, on(2025, 4, 10), utc);
    ASSERT_FALSE(open.isReached);
    ASSERT_TRUE(reached.isReached);

    QmlHarness harness({393, 190});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property var progress
    Rectangle {
        x: 16; y: 16; width: parent.width - 32; height: insight.implicitHeight + 64
        radius: 20
        color: Colors.cardBackground
        StyledText { x: 18; y: 14; text: "Yearly goal"; textStyle: Typography.Headline }
        YearlyGoalInsightView {
            id: insight
            objectName: "insight"
            x: 18; y: 48; width: parent.width - 36
            progress: root.progress
            enableAnimation: false
        }
    }
})",
                                   {{"progress", QVariant::fromValue(open)}}));
    harness.settle(100);
    // 2,450,000 steps are missing and 265 days remain after today, which makes 9,245.3 a day. It
    // is rounded up, since 9,245 a day would fall short.
    EXPECT_EQ(harness.text("firstTileValue"), "9,246");
    EXPECT_EQ(harness.text("firstTileLabel"), "steps/day to finish");
    // The average so far carried over the year: 12,000 x 365 = 4,380,000, shown as 4.4M.
    EXPECT_EQ(harness.text("secondTileValue"), "4.4M");
    EXPECT_EQ(harness.text("secondTileLabel"), "projected total");
    EXPECT_TRUE(harness.isShown("yearlyGoalMarker"));
    const QRectF bar = harness.sceneRect("yearlyGoalBar");
    EXPECT_NEAR(harness.sceneRect("yearlyGoalFill").width(), bar.width() * open.fraction, 0.01);
    // The marker's left edge sits one point left of the on-pace position.
    EXPECT_NEAR(harness.sceneRect("yearlyGoalMarker").x() - bar.x(), bar.width() * open.onPaceFraction - 1, 0.01);
    EXPECT_EQ(harness.sceneRect("yearlyGoalMarker").height(), 10);
    EXPECT_TRUE(harness.grabPngLightAndDark("YearlyGoalInsightView_open", 400));

    harness.root()->setProperty("progress", QVariant::fromValue(reached));
    harness.settle(100);
    EXPECT_EQ(harness.text("firstTileValue"), "+200,000");
    EXPECT_EQ(harness.text("firstTileLabel"), "steps past goal");
    EXPECT_EQ(harness.text("secondTileValue"), "84"); // 12,000 a day reach 1,000,000 on day 84
    EXPECT_EQ(harness.text("secondTileLabel"), "days to reach it");
    EXPECT_FALSE(harness.isShown("yearlyGoalMarker"));
    // Without animation the fill jumps to its full, clamped width.
    EXPECT_NEAR(harness.sceneRect("yearlyGoalFill").width(), bar.width(), 0.01);
    EXPECT_TRUE(harness.grabPngLightAndDark("YearlyGoalInsightView_reached", 400));

    // With animation the new numbers count in and the fill grows; both end at the new values.
    QObject* insight = harness.find("insight");
    // Animation must be on before the progress changes, otherwise the fill would jump to its new
    // width at once.
    insight->setProperty("enableAnimation", true);
    harness.root()->setProperty("progress", QVariant::fromValue(open));
    harness.settle(30);
    // The view goes from the reached year back to the open one, so the fill runs from full width
    // towards about 33 percent. Shortly after the change it must be strictly between both ends;
    // the half point margins rule out a fill that has not started or has already arrived.
    EXPECT_LT(harness.sceneRect("yearlyGoalFill").width(), bar.width() - 0.5);
    EXPECT_GT(harness.sceneRect("yearlyGoalFill").width(), bar.width() * open.fraction + 0.5);
    // Long enough for the animation to finish, so the exact end values can be checked.
    harness.settle(1200);
    EXPECT_EQ(harness.text("firstTileValue"), "9,246");
    EXPECT_DOUBLE_EQ(harness.item("firstTileValue")->opacity(), 1);
    EXPECT_NEAR(harness.sceneRect("yearlyGoalFill").width(), bar.width() * open.fraction, 0.01);
}

TEST(MonthlyStepsChartView, WithoutRecordsEveryDayIsAnEmptyBarAndTapsMiss)
{
    SettingsScope settings;
    HapticCount haptics;
    QmlHarness harness({393, 260});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property var days
    property int backgroundTaps: 0
    MonthlyStepsChartView {
        objectName: "chartView"
        anchors.fill: parent
        anchors.margins: 20
        allDays: root.days
        interaction: StepsChartInteraction {
            mode: StepsChartInteraction.PickDay
            onBackgroundTap: root.backgroundTaps += 1
        }
    }
})",
                                   {{"days", oneToThirtyOne()}}));
    // `stepRecords` is left unset, so the 31 bars checked below can come only from `allDays`.
    ui::ChartItem* chart = chartOf(harness, "monthlyChart");
    ASSERT_TRUE(chart);
    harness.settle(100);
    EXPECT_EQ(chart->barModel()->rowCount(), 31);
    // With empty bars, the middle of the plot is no day's target, so the tap goes to the
    // background and still gives its haptic.
    click(harness, chart->mapToScene(chart->plotFrame()->center()).toPoint());
    EXPECT_EQ(harness.root()->property("backgroundTaps").toInt(), 1);
    EXPECT_EQ(haptics.count, 1);
}

TEST(StepChartViews, YLabelsNeverRepeatAtAnyRange)
{
    SettingsScope settings;
    // The maxima reach from well below one thousand to tens of thousands. Small ranges are the
    // delicate ones: with labels in whole thousands, closely spaced marks could round to the same
    // text.
    for (const qint64 tallest : {qint64(180), qint64(640), qint64(1450), qint64(6551), qint64(12500), qint64(48000)}) {
        SCOPED_TRACE(tallest);
        QList<StepDailyRecord> month;
        // The steps rise evenly and day 12 is exactly `tallest`, so the integer division does not
        // lower the maximum.
        for (int d = 1; d <= 12; ++d)
            month.append(record(on(2025, 3, d), tallest * d / 12));
        QmlHarness harness({393, 260});
        ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: root
    color: Colors.appBackground
    property var records
    property var week
    property var days
    Column {
        anchors.fill: parent
        MonthlyStepsChartView { width: parent.width; height: 130; stepRecords: root.records; allDays: root.days }
        WeeklyStepsChartView { width: parent.width; height: 130; stepRecords: root.week }
    }
})",
                                       {{"records", QVariant::fromValue(month)},
                                        {"week", QVariant::fromValue(month.mid(5))},
                                        {"days", oneToThirtyOne()}}));
        // The marks are read from the charts after layout, so the scene has to settle first.
        harness.settle(100);
        for (const char* name : {"monthlyChart", "weeklyChart"}) {
            ui::ChartItem* chart = chartOf(harness, QString::fromLatin1(name));
            ASSERT_TRUE(chart) << name;
            QStringList labels;
            for (const ui::ChartAxisMark& mark : chart->yMarks())
                labels.append(mark.label.text);
            ASSERT_GE(labels.size(), 2) << name;
            // A set drops duplicates, so equal sizes mean that no label text occurs twice.
            EXPECT_EQ(labels.size(), QSet<QString>(labels.begin(), labels.end()).size())
                << name << ": " << labels.join(' ').toStdString();
            EXPECT_EQ(labels.first(), "0") << name;
            // The top mark stands at or above the tallest bar.
            EXPECT_TRUE(labels.last().endsWith('K')) << name;
            // Cuts off the K and turns the rest back into steps: for 6,551 the top label has to be
            // at least 7K. A text such as "1.5" does not parse as an integer and gives 0, so a
            // fractional label fails here too.
            EXPECT_GE(labels.last().chopped(1).toLongLong() * 1000, tallest) << name;
        }
    }
}
