// Every chart widget kind drawn in every family it offers, from a timeline over a few months of step days and
// workouts: what the views show, grabbed light and dark.
#include "app/settings/Settings.h"
#include "app/steps/RecordCoding.h"
#include "app/widgets/charts/ChartWidgetEntries.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "platform/core/LocaleFormat.h"
#include "platform/ui/charts/ChartSeries.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Builds the chart widget kinds over two in-memory data sources, asks them for timelines at a
// fixed moment and loads the resulting entries into their QML views. SetUp resets the settings,
// fills the sources and then makes the kinds; the tests reach a kind by name and mostly go through
// load(), which joins timeline, size and view. The kinds read sources and settings when a timeline
// is asked for, so a test changes either one first and then asks again. The plugin imports link
// the static QML modules in; without them the views' types could not be found at run time.
Q_IMPORT_QML_PLUGIN(Vexlo_Widgets_ChartsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::widgets;
using test::at;
using test::QmlHarness;

namespace {

// Hands out whatever the test put in days and counts the calls, so a test can prove that something
// was drawn without touching the store.
class FakeStepDays : public charts::StepDaySource
{
public:
    QList<StepDailyRecord> stepDays() const override
    {
        ++reads;
        return days;
    }
    QList<StepDailyRecord> days;
    // Mutable because stepDays() is const in the interface yet has to count its calls.
    mutable int reads = 0;
};

// Holds its workouts oldest first, since last() serves as the most recent one. Only highlight
// questions are logged in asked; summary queries are not.
class FakeWorkouts : public charts::WidgetWorkoutSource
{
public:
    QList<WorkoutSummaryRow> workoutSummaries(const QDateTime& from, const QDateTime& to) override
    {
        QList<WorkoutSummaryRow> rows;
        for (const WorkoutData& w : workouts) {
            // The range is half open: a workout starting exactly at from is in, one starting
            // exactly at to is out, so adjoining ranges never share a workout.
            if (w.startDate >= from && w.startDate < to)
                rows.append({w.id, w.workoutType, w.startDate, w.duration, w.distance, w.activeEngery, {}, {}, {}});
        }
        return rows;
    }
    std::optional<WorkoutData> highlightWorkout(charts::WorkoutHighlight highlight) override
    {
        // Logged before the empty check, so a question that finds no workout is recorded too. The
        // answer is the same for any highlight; tests of the choice look at asked, not at the
        // workout returned.
        asked.append(highlight);
        if (workouts.isEmpty())
            return std::nullopt;
        return workouts.last();
    }
    QList<WorkoutData> workouts;
    QList<charts::WorkoutHighlight> asked;
};

class ChartWidgetViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a single test, and some tests here write the week start, the theme or
        // the yearly goal. The reset must come before the rest days are written, or it would wipe
        // them.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        // 1 January has no workout. 25 December is also the day of the workout with i = 3 below,
        // so the data holds a day that is both.
        Settings::restDays().write({"2027-01-01", "2026-12-25"});
        // 155 days in a row, ending today. Counts run from 2,500 to at most 13,499 and depend only
        // on the date: Saturday 2 January gives 2 * 1777 + 6 * 913 = 9,032, plus 2,500 makes
        // 11,532.
        for (QDate d(2026, 8, 1); d <= QDate(2027, 1, 2); d = d.addDays(1)) {
            StepDailyRecord record =
                test::day(at(d.year(), d.month(), d.day(), 20), 2500 + (d.day() * 1777 + d.dayOfWeek() * 913) % 11000);
            record.distance = static_cast<double>(record.stepCount) * 0.00075;
            // Eight hours, 7 to 14, all before now_ at 15:00. The hourly chart test counts on
            // exactly eight bars.
            for (int hour = 7; hour <= 14; ++hour)
                record.hourlySteps.append({hour, (hour * 311 + d.day() * 97) % 1500});
            steps_.days.append(record);
        }
        const QStringList kinds{"Running", "Walking", "Cycling", "Yoga", "Hiking"};
        for (int i = 0; i < 40; ++i) {
            WorkoutData w;
            w.id = QUuid::createUuid();
            w.workoutType = kinds.at(i % kinds.size());
            // The offsets go 0, -2, -6, -8, -12 and so on, so gaps alternate between two and four
            // days and no day has two workouts. The last, i = 39, falls 116 days back.
            w.startDate = at(2027, 1, 2, 7).addDays(-i * 3 + (i % 2));
            w.duration = 1800 + i * 60;
            w.distance = 5200 + i * 100;
            w.activeEngery = 320;
            w.averagePace = 5.9;
            // The loop runs from newest to oldest, so prepending leaves the list oldest first and
            // the workout with i = 0, today's run, at last().
            workouts_.workouts.prepend(w);
        }
        kinds_ = makeChartWidgetKinds(sources_);
    }

    // The pointer stays owned by kinds_. Callers dereference it at once, so the name must be one
    // that makeChartWidgetKinds() really produces.
    WidgetKind* kind(const QString& name)
    {
        for (const auto& kind : kinds_) {
            if (kind->kind() == name)
                return kind.get();
        }
        return nullptr;
    }

    /// Loads the kind's view at the family's size with the first entry of its timeline.
    bool load(QmlHarness& harness, WidgetKind& kind, WidgetFamily family)
    {
        // Asked at now_ rather than at the real time, which keeps dates, today's outline and bar
        // counts the same on any day the tests run.
        const Timeline timeline = kind.timeline(kind.defaultConfiguration(), family, now_);
        if (timeline.entries.isEmpty())
            return false;
        // Resized here so that a harness made without a size can be used for any family.
        harness.resize(familySize(family));
        return harness.load(kind.view(),
                            {{"family", familyName(family)}, {"entry", timeline.entries.first().properties}});
    }

    // A Saturday afternoon, one hour after the last recorded hour and on the last recorded day.
    const QDateTime now_ = at(2027, 1, 2, 15);
    FakeStepDays steps_;
    FakeWorkouts workouts_;
    // Refers to the two sources above, so it is declared after them. Members are destroyed in
    // reverse order, which means the kinds go first, while what they read still exists.
    charts::ChartWidgetSources sources_{settingsSuite(), steps_, workouts_};
    std::vector<std::unique_ptr<WidgetKind>> kinds_;
};

} // namespace

TEST_F(ChartWidgetViewsTest, EveryKindDrawsInEveryFamilyLightAndDark)
{
    // Pins the number of kinds, so that a missing one fails here instead of quietly shortening the
    // loops.
    ASSERT_EQ(kinds_.size(), 8u);
    for (const auto& kind : kinds_) {
        for (const WidgetFamily family : kind->families()) {
            // A new harness for each family keeps the warnings checked below tied to one kind at
            // one size.
            QmlHarness harness(familySize(family));
            ASSERT_TRUE(load(harness, *kind, family)) << kind->kind().toStdString();
            harness.settle(400);
            EXPECT_TRUE(harness.grabPngLightAndDark(kind->kind() + u'_' + familyName(family), 100));
            EXPECT_TRUE(harness.warnings().isEmpty()) << kind->kind().toStdString();
        }
    }
}

TEST_F(ChartWidgetViewsTest, TheMonthCalendarOutlinesToday)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, *kind("MonthlyStepCalendarWidget"), WidgetFamily::Small));
    EXPECT_EQ(harness.text("calendarMonth"), "Jan");
    EXPECT_EQ(harness.text("calendarYear"), "2027");
    // The grid has six weeks of seven cells, and each cell carries an outline item whether or not
    // it is today. Today is told apart by opacity alone, so the loop counts those above 0.
    const QList<QObject*> outlines = harness.findAll("todayOutline");
    ASSERT_EQ(outlines.size(), 42);
    int shown = 0;
    for (QObject* outline : outlines)
        shown += outline->property("opacity").toDouble() > 0 ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // Square cells, all inside the widget.
    const QRectF cell = harness.sceneRect(QStringLiteral("calendarCell"));
    EXPECT_DOUBLE_EQ(cell.width(), cell.height());
    EXPECT_LE(harness.sceneRect(QStringLiteral("calendarGrid")).bottom(), 170);
}

TEST_F(ChartWidgetViewsTest, WithoutItsHeaderTheCalendarStartsAtTheTop)
{
    // CalendarView.qml is loaded directly here instead of through the kind's own view, so the
    // entry's properties are passed as its calendar property.
    const Timeline timeline = kind("MonthlyStepCalendarWidget")->timeline({}, WidgetFamily::Small, now_);
    QmlHarness harness({140, 140});
    ASSERT_TRUE(harness.load(QUrl("qrc:/qt/qml/Vexlo/Widgets/Charts/CalendarView.qml"),
                             {{"calendar", timeline.entries.first().properties}, {"showHeader", false}}));
    EXPECT_FALSE(harness.isShown(QStringLiteral("calendarHeader")));
    EXPECT_DOUBLE_EQ(harness.sceneRect(QStringLiteral("calendarGrid")).top(), 0);
    EXPECT_LE(harness.sceneRect(QStringLiteral("calendarGrid")).bottom(), 140);
}

TEST_F(ChartWidgetViewsTest, TheWorkoutCalendarDrawsASymbolForEachWorkoutDayAndADotForEachRestingOne)
{
    // Weeks from Monday: the Sunday after today, a Saturday, has not come.
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    const Timeline timeline = kind("WorkoutCalendarWidget")->timeline({}, WidgetFamily::Medium, now_);
    ASSERT_FALSE(timeline.entries.isEmpty());
    int workouts = 0;
    int dots = 0;
    int empty = 0;
    // Counts the cells in the timeline's data first; the view loaded further down must then show
    // the same numbers.
    for (const QVariant& cell : timeline.entries.first().properties.value("cells").toList()) {
        switch (cell.toMap().value("kind").value<charts::WorkoutCalendarCells::Kind>()) {
        case charts::WorkoutCalendarCells::Workout:
            ++workouts;
            break;
        case charts::WorkoutCalendarCells::Dot:
            ++dots;
            break;
        case charts::WorkoutCalendarCells::Empty:
            ++empty;
            break;
        }
    }
    // Forty workouts every three days or so, fewer than the grid's weeks hold.
    EXPECT_EQ(workouts + dots + empty, 7 * 16);
    // With Sunday the only empty cell, today is the 111th of 112, so workouts up to 110 days back
    // fit. That is i = 0 to 37, or 38 of the forty.
    EXPECT_GT(workouts, 30);
    EXPECT_GT(dots, 0);
    EXPECT_EQ(empty, 1);

    QmlHarness harness;
    ASSERT_TRUE(load(harness, *kind("WorkoutCalendarWidget"), WidgetFamily::Medium));
    // Counts only visible items, since a cell may hold a symbol or dot that is hidden. An item's
    // visible property is also false when a parent is hidden.
    const auto shown = [&harness](const char* name) {
        int count = 0;
        for (QObject* item : harness.findAll(QString::fromLatin1(name)))
            count += item->property("visible").toBool() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown("workoutSymbol"), workouts);
    EXPECT_EQ(shown("restDot"), dots);
}

TEST_F(ChartWidgetViewsTest, TheStepChartsShowTheirHeaders)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, *kind("MonthlyStepChartWidget"), WidgetFamily::Medium));
    EXPECT_EQ(harness.text("headerDate"), "Jan 2027");
    EXPECT_EQ(harness.text("headerUnit"), "km");
    EXPECT_EQ(harness.text("headerStepsUnit"), "steps");
    // One bar for each day of January, although only two days have come.
    EXPECT_EQ(harness.findAll("chartBar").size(), 31);

    QmlHarness hourly;
    ASSERT_TRUE(load(hourly, *kind("HourlyStepChartWidget"), WidgetFamily::Medium));
    EXPECT_EQ(hourly.text("headerDate"), "Sat, Jan 2");
    EXPECT_EQ(hourly.text("headerSteps"), LocaleFormat::integer(steps_.days.last().stepCount));
    // Today met its goal (11,532 steps), and the hours still draw in the theme's in-progress colour.
    ASSERT_GE(steps_.days.last().stepCount, Settings::stepGoal().read());
    QList<ui::ChartBar> bars;
    // An object found under this name may have no bars property; its value is then invalid and is
    // passed over.
    for (QObject* chart : hourly.findAll(QStringLiteral("hourlyChart")))
        if (const QVariant value = chart->property("bars"); value.isValid())
            bars = value.value<QList<ui::ChartBar>>();
    ASSERT_EQ(bars.size(), 8);
    for (const ui::ChartBar& bar : bars)
        EXPECT_EQ(bar.color, QColor("#ED772F")) << bar.x.toInt();
    hourly.grabPngLightAndDark(QStringLiteral("HourlyStepChartWidget_medium"), 100);
}

TEST_F(ChartWidgetViewsTest, TheHighlightsOpenTheWorkoutAndShowAnEmptyState)
{
    WidgetKind& highlights = *kind("WorkoutHighlightsWidget");
    const Timeline timeline = highlights.timeline(highlights.defaultConfiguration(), WidgetFamily::Small, now_);
    ASSERT_EQ(timeline.entries.size(), 1);
    // Only the identifier is upper-cased, not the rest of the link. The workout is the newest one,
    // today's.
    EXPECT_EQ(timeline.entries.first().url.toString(),
              "vexlo://open?screen=WORKOUT_DETAIL&workoutId=" +
                  workouts_.workouts.last().id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(timeline.policy, ReloadPolicy::After);
    EXPECT_EQ(timeline.reloadAfter, at(2027, 1, 3, 0));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, highlights, WidgetFamily::Small));
    EXPECT_EQ(harness.text("highlightTitle"), "Recent Workout");
    EXPECT_EQ(harness.findAll("metric").size(), 4);

    // The kind is not rebuilt: its next timeline finds the list empty, so the source answers with
    // no workout.
    workouts_.workouts.clear();
    QmlHarness empty;
    ASSERT_TRUE(load(empty, highlights, WidgetFamily::Small));
    EXPECT_EQ(empty.text("emptyHeading"), "No workouts yet");
    EXPECT_EQ(empty.text("emptyMessage"), "Start a workout to see highlights here");
    EXPECT_TRUE(highlights.timeline({}, WidgetFamily::Small, now_).entries.first().url.isEmpty());
    empty.grabPngLightAndDark(QStringLiteral("WorkoutHighlightsWidget_empty"), 100);
}

TEST_F(ChartWidgetViewsTest, ReloadsAtTheNextHourOrMidnight)
{
    // 15:20 rounds up to 16:00 for the hourly chart, while the weekly one waits for midnight, here
    // one minute away and on the next date.
    const Timeline hourly = kind("HourlyStepChartWidget")->timeline({}, WidgetFamily::Medium, at(2027, 1, 2, 15, 20));
    EXPECT_EQ(hourly.reloadAfter, at(2027, 1, 2, 16, 0));
    const Timeline weekly = kind("WeeklyStepChartWidget")->timeline({}, WidgetFamily::Small, at(2027, 1, 2, 23, 59));
    EXPECT_EQ(weekly.reloadAfter, at(2027, 1, 3, 0, 0));
    // The two timelines above may have read the sources, so the counts start again from nothing
    // before the placeholders are made.
    steps_.reads = 0;
    workouts_.asked.clear();
    for (const auto& kind : kinds_) {
        for (const WidgetFamily family : kind->families()) {
            // The gallery's sample needs no store.
            EXPECT_FALSE(kind->placeholder(family).properties.isEmpty()) << kind->kind().toStdString();
        }
    }
    EXPECT_EQ(steps_.reads, 0);
    EXPECT_TRUE(workouts_.asked.isEmpty());
}

TEST_F(ChartWidgetViewsTest, TheHighlightComesFromTheConfiguration)
{
    WidgetKind& highlights = *kind("WorkoutHighlightsWidget");
    // The returned timelines are not needed; the log in asked is the evidence. An unknown name
    // falls back to the recent highlight, the same as the default configuration.
    highlights.timeline({{"highlight", "fastestPace"}}, WidgetFamily::Small, now_);
    highlights.timeline({{"highlight", "no such highlight"}}, WidgetFamily::Small, now_);
    highlights.timeline(highlights.defaultConfiguration(), WidgetFamily::Small, now_);
    EXPECT_EQ(workouts_.asked,
              (QList<charts::WorkoutHighlight>{charts::WorkoutHighlight::fastestPace, charts::WorkoutHighlight::recent,
                                               charts::WorkoutHighlight::recent}));
}

TEST_F(ChartWidgetViewsTest, AKindThatTakesAConfigurationLetsTheBoardEditIt)
{
    for (const auto& kind : kinds_) {
        // Both key lists are sorted, so the order in which a kind lists its parameters does not
        // matter. A kind without any compares two empty lists.
        QStringList editable;
        for (const ConfigurationParameter& parameter : kind->configurationParameters())
            editable << parameter.key;
        QStringList configured = kind->defaultConfiguration().keys();
        editable.sort();
        configured.sort();
        EXPECT_EQ(editable, configured) << kind->kind().toStdString();
    }
    const QList<ConfigurationParameter> parameters = kind("WorkoutHighlightsWidget")->configurationParameters();
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_EQ(parameters.first().title, "Highlight");
    QStringList titles;
    for (const ConfigurationChoice& choice : parameters.first().choices) {
        titles << choice.title;
        // The stored value must parse back to a highlight, or picking that choice would fall back
        // to the recent one.
        EXPECT_TRUE(charts::workoutHighlightFromName(choice.value.toString())) << choice.value.toString().toStdString();
    }
    EXPECT_EQ(titles,
              (QStringList{"Recent Workout", "Longest Workout", "Longest Distance", "Fastest Pace", "Most Calories"}));
}

TEST_F(ChartWidgetViewsTest, StoredStepDaysReadWhatTheAppStores)
{
    QList<StepDailyRecord> days{test::day(at(2027, 1, 1), 4000), test::day(at(2027, 1, 2), 9000)};
    // Written under the key and in the encoding that StoredStepDays reads, so the comparison
    // covers the whole round trip.
    settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(days));
    const charts::StoredStepDays stored(settingsSuite());
    EXPECT_EQ(stored.stepDays(), days);
    // A theme change shows at the next timeline: each one reads the settings afresh.
    charts::ChartWidgetSources sources{settingsSuite(), stored, workouts_};
    const auto kinds = makeChartWidgetKinds(sources);
    // Taken by position, so the name is checked on the next line before anything relies on it.
    WidgetKind& weekly = *kinds.at(2);
    ASSERT_EQ(weekly.kind(), "WeeklyStepChartWidget");
    const QVariantMap before = weekly.timeline({}, WidgetFamily::Small, now_).entries.first().properties;
    // 4,000 and 9,000 steps on Friday and Saturday, which share a week whether it begins on Sunday
    // or Monday.
    EXPECT_EQ(before.value("totalText").toString(), "13,000");
    Settings::colorThemePreset().write(ColorThemePreset::ruby);
    const QVariantMap after = weekly.timeline({}, WidgetFamily::Small, now_).entries.first().properties;
    EXPECT_NE(before.value("theme"), after.value("theme"));
}

TEST_F(ChartWidgetViewsTest, TheYearlyWidgetsShowStreakFooterAndGoal)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness, *kind("YearlyStepCalendarWidget"), WidgetFamily::Large));
    EXPECT_EQ(harness.text("yearText"), "2027");
    // 54 weeks of seven cells. 2027 starts on a Friday and needs fewer, but a leap year starting
    // on the last day of a week needs 6 + 366 = 372 cells, more than 53 weeks hold.
    EXPECT_EQ(harness.findAll("yearCell").size(), 378);
    EXPECT_TRUE(harness.text("averageText").startsWith("Avg: "));

    // Written before the load, because the timeline takes the goal from the settings when it is
    // made. The year so far holds 8,842 + 11,532 = 20,374 steps.
    Settings::yearlyStepGoal().write(500000);
    QmlHarness goal;
    ASSERT_TRUE(load(goal, *kind("YearlyGoalWidget"), WidgetFamily::Medium));
    EXPECT_EQ(goal.text("goalHeader"), "2027 Step Goal");
    EXPECT_EQ(goal.findAll("statTile").size(), 2);
    // More than one marker may exist in the view, but exactly one may be shown.
    int markers = 0;
    for (QObject* marker : goal.findAll(QStringLiteral("paceMarker")))
        markers += QmlHarness::isShown(qobject_cast<QQuickItem*>(marker)) ? 1 : 0;
    EXPECT_EQ(markers, 1);
}
