// What the chart and calendar widgets show, worked out without a view: grids, bars and their colours, texts and
// the entries' data, over tables of the cases that tell a right widget from a wrong one.
#include "app/settings/Settings.h"
#include "app/widgets/charts/ChartWidgetSettings.h"
#include "app/widgets/charts/MonthCalendar.h"
#include "app/widgets/charts/StepChartWidgets.h"
#include "app/widgets/charts/WeeklyStepChart.h"
#include "app/widgets/charts/WorkoutCalendar.h"
#include "app/widgets/charts/WorkoutHighlights.h"
#include "app/widgets/charts/YearlyGoalWidget.h"
#include "app/widgets/charts/YearlyStepCalendar.h"
#include "app/workouts/model/WorkoutType.h"

#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::widgets::charts;
using test::at;
using test::day;

namespace {

// Fixed colours that the tests below compare fills and status colours against. The first is the
// in-progress colour and the second the completed one. They equal what the settings yield once
// every key is reset, which the last test checks.
const ThemeColors theme{"#ED772F", "#34C759", "#5AC8FA"};

// Sets nothing but the theme, so tests built on it lean on the other defaults: a goal of 10000
// steps and weeks starting on Sunday. Changing those defaults changes the numbers expected below.
ChartWidgetSettings plainSettings()
{
    ChartWidgetSettings settings;
    settings.theme = theme;
    return settings;
}

} // namespace

TEST(MonthCalendarGrid, LeadingBlanksAndCellCountFollowTheWeekStart)
{
    struct Case
    {
        QDateTime date;
        const char* weekStartsOn;
        // The count of empty cells before day 1. The cell count is this plus the days of the
        // month, rounded up to whole weeks: 6 + 28 = 34 gives 35, and 5 + 31 = 36 gives 42.
        int leading;
        int cells;
    } cases[] = {
        {at(2026, 2, 10), "Sunday", 0, 28}, // 28 days from a Sunday: no blanks
        {at(2026, 2, 10), "Monday", 6, 35}, // the same February a day to the left wraps to 6
        {at(2026, 8, 20), "Sunday", 6, 42}, // 31 days from a Saturday: 37 used cells
        {at(2026, 8, 20), "Monday", 5, 42}, {at(2026, 8, 20), "Tuesday", 5, 42}, // any other text counts as Monday
        {at(2027, 1, 2), "Sunday", 5, 42},
    };
    for (const Case& c : cases) {
        const MonthCalendarGrid grid = MonthCalendarGrid::make(c.date, QString::fromLatin1(c.weekStartsOn));
        EXPECT_EQ(grid.leadingBlanks, c.leading) << c.date.toString().toStdString() << " " << c.weekStartsOn;
        EXPECT_EQ(grid.cellCount, c.cells) << c.date.toString().toStdString() << " " << c.weekStartsOn;
        EXPECT_EQ(grid.dateAt(c.leading), grid.allDates.first());
        // The cells on both sides of the month must give no date. With no leading blanks this asks
        // for index -1, and the next check then asks for 28, one past the grid, so the lookup has
        // to bear indexes outside it.
        EXPECT_FALSE(grid.dateAt(c.leading - 1));
        EXPECT_FALSE(grid.dateAt(c.leading + int(grid.allDates.size())));
    }
}

TEST(MonthCalendarGrid, DayFillsFollowProgressAndRestDays)
{
    // Day 4 is past its goal and also a rest day, and the rest fill wins. Day 3 at 1.7 looks just
    // like day 2 at 1.0. Day 5 has an entry of zero and day 7 has none, yet both get the same
    // grey.
    const QMap<int, double> progress{{1, 0.5}, {2, 1.0}, {3, 1.7}, {4, 1.2}, {5, 0}};
    const QSet<int> rest{4, 6};
    struct Case
    {
        int day;
        Fill fill;
    } cases[] = {
        {1, theme.inProgressFill(0.5)},       {2, theme.completedFill()},           {3, theme.completedFill()},
        {4, theme.restDayFill(0.4)},          {5, Fill::system("systemGray", 0.1)}, {6, theme.restDayFill(0.4)},
        {7, Fill::system("systemGray", 0.1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monthDayFill(c.day, progress, rest, theme), c.fill) << c.day;
}

TEST(MonthCalendarGrid, OnlyTodaysCellIsOutlined)
{
    const MonthCalendarGrid january = MonthCalendarGrid::make(at(2027, 1, 2), u"Sunday");
    const QList<MonthCalendarCell> cells = monthCalendarCells(january, {}, {}, theme, at(2027, 1, 2, 9));
    // An assertion that stops the test, because the checks after it index into the list and
    // QList::at needs a valid index.
    ASSERT_EQ(cells.size(), 42);
    QList<int> outlined;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells.at(i).isToday)
            outlined.append(i);
    }
    EXPECT_EQ(outlined, QList<int>{6}); // 1 January 2027 is a Friday: five blanks, day 2 at index 6
    EXPECT_EQ(cells.at(0).day, 0);
    EXPECT_TRUE(cells.at(0).fill.isClear());

    // Today is 2 January and the grid shows December, which also has a day 2. Comparing day
    // numbers alone would outline it, so the whole date has to match.
    const MonthCalendarGrid december = MonthCalendarGrid::make(at(2026, 12, 2), u"Sunday");
    for (const MonthCalendarCell& cell : monthCalendarCells(december, {}, {}, theme, at(2027, 1, 2)))
        EXPECT_FALSE(cell.isToday);
}

TEST(MonthCalendarGrid, MonthProgressKeepsOnlyTheMonthsOwnDays)
{
    ChartWidgetSettings settings = plainSettings();
    // The new goal holds from the 10th on; earlier days fall back to the default of 10000. So 2000
    // steps on the 2nd give 0.2, while 2500 on the 12th give 2500 / 5000 = 0.5.
    settings.goalChangeLog = {{"2027-01-10", 5000}};
    settings.restDays = {"2027-01-03", "2026-12-03"};
    const QList<StepDailyRecord> records{day(at(2026, 12, 1), 10000), day(at(2027, 1, 1), 2500),
                                         day(at(2027, 1, 1), 15000), day(at(2027, 1, 2), 2000),
                                         day(at(2027, 1, 12), 2500)};
    const MonthProgress progress = monthProgress(records, settings, at(2027, 1, 20));
    // Day 1 has two records, and the result does not rest on the first, which would give 0.25. The
    // second alone makes 1.5, so the value is capped at 1.0 here, unlike the yearly entry, which
    // keeps values above 1.
    const QMap<int, double> expected{{1, 1.0}, {2, 0.2}, {12, 0.5}};
    EXPECT_EQ(progress.dayProgresses, expected);
    EXPECT_EQ(progress.restDays, QSet<int>{3});
}

TEST(MonthlyStepChart, OtherMonthsDoNotCountOnTheirDayOfTheMonth)
{
    ChartWidgetSettings settings = plainSettings();
    // One record shares the day number but not the month, another shares day and month but not the
    // year. Both must stay out of the points and out of the header's total.
    const QList<StepDailyRecord> records{day(at(2026, 12, 15), 9000), day(at(2027, 1, 15), 3000),
                                         day(at(2026, 1, 20), 7000)};
    const QList<ChartDataPoint> points = monthlyChartData(records, settings, at(2027, 1, 20));
    ASSERT_EQ(points.size(), 31);
    // Points are indexed from zero, so index 14 is the 15th and index 19 the 20th.
    EXPECT_EQ(points.at(14).steps, 3000);
    EXPECT_EQ(points.at(19).steps, 0);
    const StepChartHeader header = monthlyChartHeader(records, UnitSystem::metric, at(2027, 1, 20));
    EXPECT_EQ(header.stepsText, "3,000");
}

TEST(MonthlyStepChart, AMonthWithoutRecordsIsAllGreyAndZero)
{
    // The chart has a point for each day of the month, even with no records and with most of the
    // month still to come on the 3rd. The goal of 10000 is the default.
    const QList<ChartDataPoint> points = monthlyChartData({}, plainSettings(), at(2027, 2, 3));
    ASSERT_EQ(points.size(), 28);
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points.at(i).day, QString::number(i + 1));
        EXPECT_EQ(points.at(i).steps, 0);
        EXPECT_EQ(points.at(i).goal, 10000);
        EXPECT_EQ(monthlyBarFill(points.at(i), theme), Fill::system("systemGray", 0.2));
    }
    const StepChartHeader header = monthlyChartHeader({}, UnitSystem::metric, at(2027, 2, 3));
    EXPECT_EQ(header.distanceText, "0.00");
    EXPECT_EQ(header.stepsText, "0");
    EXPECT_EQ(header.unitText, "km");
    EXPECT_EQ(header.dateText, "Feb 2027");
}

// A rest day is blue whatever its steps, even at 12000 of 10000. Otherwise zero steps are grey,
// reaching the goal exactly counts as completed, and one step less is still in progress.
TEST(MonthlyStepChart, BarColoursComparePerDay)
{
    struct Case
    {
        qint64 steps;
        qint64 goal;
        bool rest;
        Fill fill;
    } cases[] = {
        {10000, 10000, false, theme.completedFill()},       {9999, 10000, false, theme.inProgressFill()},
        {0, 10000, false, Fill::system("systemGray", 0.2)}, {12000, 10000, true, Fill::system("systemBlue", 0.4)},
        {0, 10000, true, Fill::system("systemBlue", 0.4)},
    };
    for (const Case& c : cases) {
        const ChartDataPoint point{"5", at(2027, 1, 5), c.steps, c.goal, c.rest};
        EXPECT_EQ(monthlyBarFill(point, theme), c.fill) << c.steps << " " << c.rest;
    }
}

TEST(MonthlyStepChart, RestDaysAndGoalsComeFromTheSettings)
{
    ChartWidgetSettings settings = plainSettings();
    settings.restDays = {"2027-01-04"};
    // A goal change takes effect on its own date: the 9th, at index 8, still has the default of
    // 10000, and the 10th, at index 9, already has 6000.
    settings.goalChangeLog = {{"2027-01-10", 6000}};
    const QList<ChartDataPoint> points = monthlyChartData({}, settings, at(2027, 1, 20));
    EXPECT_TRUE(points.at(3).isRestDay);
    EXPECT_FALSE(points.at(4).isRestDay);
    EXPECT_EQ(points.at(8).goal, 10000);
    EXPECT_EQ(points.at(9).goal, 6000);
}

TEST(StepChartHeader, ImperialUnitsAndTheHourlyDate)
{
    StepDailyRecord record = day(at(2027, 1, 2), 12345);
    // The record's distance is in kilometres: 10 / 1.609344 is 6.21 miles, and the metric header
    // shows the same value unconverted with two decimals.
    record.distance = 10;
    const StepChartHeader imperial = hourlyChartHeader(record, UnitSystem::imperial, at(2027, 1, 2));
    EXPECT_EQ(imperial.distanceText, "6.21");
    EXPECT_EQ(imperial.unitText, "miles");
    EXPECT_EQ(imperial.stepsText, "12,345");
    EXPECT_EQ(imperial.dateText, "Sat, Jan 2");
    EXPECT_EQ(hourlyChartHeader(record, UnitSystem::metric, at(2027, 1, 2)).distanceText, "10.00");
}

TEST(StepChartAxes, LabelsOfDaysAndSteps)
{
    // Labels appear on day 1 and on the multiples of five. An empty optional means no label at
    // all, as for day 29, which would crowd the 30.
    const QList<std::pair<int, std::optional<QString>>> days{
        {1, "1"}, {2, std::nullopt}, {4, std::nullopt}, {5, "5"}, {10, "10"}, {29, std::nullopt}, {30, "30"}};
    for (const auto& [value, label] : days)
        EXPECT_EQ(monthDayAxisLabel(value), label) << value;
    // Thousands are shortened from 1000 on, with a decimal only where it says something: 2500 is
    // 2.5K but 12000 is 12K.
    const QList<std::pair<double, QString>> steps{{0, "0"}, {999, "999"}, {1000, "1K"}, {2500, "2.5K"}, {12000, "12K"}};
    for (const auto& [value, label] : steps)
        EXPECT_EQ(stepAxisLabel(value), label) << value;
    // The compact form cuts off instead of rounding, so 1999 is 1K and 8500 is 8K. A value that is
    // not whole, such as 2.5, gets no label.
    const QList<std::pair<double, std::optional<QString>>> compact{{999, "999"}, {1000, "1K"},   {1999, "1K"},
                                                                   {8500, "8K"}, {12000, "12K"}, {2.5, std::nullopt}};
    for (const auto& [value, label] : compact)
        EXPECT_EQ(compactStepAxisLabel(value), label) << value;
}

TEST(WeeklyStepChart, BarFillsFirstMatchWins)
{
    // The rows pin the order of the checks: future comes before anything else, then the rest day,
    // even with the goal passed, then no steps. The third row has goal 0, where 0 >= 0 would pass
    // for completed if the goal were compared first. The flag beside the fill is false for both
    // greys and true for the theme's fills.
    struct Case
    {
        qint64 steps;
        qint64 goal;
        bool future;
        bool rest;
        WeeklyBarFill fill;
    } cases[] = {
        {5000, 8000, true, false, {Fill::system("systemGray", 0.2), false}},
        {9000, 8000, false, true, {theme.restDayFill(0.4), true}},
        {0, 0, false, false, {Fill::system("systemGray", 0.3), false}},
        {8000, 8000, false, false, {theme.completedFill(), true}},
        {7999, 8000, false, false, {theme.inProgressFill(), true}},
    };
    for (const Case& c : cases) {
        WeekDayStepData day;
        day.steps = c.steps;
        day.goal = c.goal;
        day.isFuture = c.future;
        day.isRestDay = c.rest;
        EXPECT_EQ(weeklyBarFill(day, theme), c.fill) << c.steps << " " << c.goal;
    }
}

TEST(WeeklyStepChart, TheWeekTakesEachDaysOwnGoalAndSkipsTheFuture)
{
    ChartWidgetSettings settings = plainSettings();
    settings.stepGoal = 9000;
    // Each day takes the latest change on or before it. The same 6500 steps therefore complete 29
    // December, with a goal of 6000, but not the 31st, with 8000.
    settings.goalChangeLog = {{"2026-12-01", 6000}, {"2026-12-30", 8000}};
    settings.restDays = {"2026-12-28"};
    // Saturday 2 January 2027: a week from Sunday ends today; from Monday it runs to Sunday the 3rd.
    const QList<StepDailyRecord> records{day(at(2026, 12, 27), 7000), day(at(2026, 12, 29), 6500),
                                         day(at(2026, 12, 31), 6500), day(at(2027, 1, 2), 500),
                                         day(at(2027, 1, 2), 999)};
    const WeeklyStepChartData sunday = weeklyStepChartData(records, settings, at(2027, 1, 2, 15));
    ASSERT_EQ(sunday.days.size(), 7);
    EXPECT_EQ(sunday.days.first().date.date(), QDate(2026, 12, 27));
    EXPECT_EQ(sunday.days.at(2).goal, 6000);
    EXPECT_EQ(sunday.days.at(4).goal, 8000);
    EXPECT_EQ(weeklyBarFill(sunday.days.at(2), theme).fill, theme.completedFill());
    EXPECT_EQ(weeklyBarFill(sunday.days.at(4), theme).fill, theme.inProgressFill());
    EXPECT_TRUE(sunday.days.at(1).isRestDay);
    EXPECT_TRUE(sunday.days.at(6).isToday);
    EXPECT_EQ(sunday.days.at(6).steps, 500); // the first record of the day
    // The total is 20500. The second record of 2 January, 999 steps, is left out here too, so the
    // total agrees with the bars.
    EXPECT_EQ(sunday.totalSteps, 7000 + 6500 + 6500 + 500);
    // The week as a whole reports the goal from the settings, not the last entry of the change
    // log, which is 8000.
    EXPECT_EQ(sunday.stepGoal, 9000);

    // Moving the week start shifts the window by a day: 27 December and its 7000 steps drop out,
    // leaving 13500, and Sunday 3 January comes in as a day still to come.
    settings.weekStartsOn = "Monday";
    const WeeklyStepChartData monday = weeklyStepChartData(records, settings, at(2027, 1, 2, 15));
    EXPECT_EQ(monday.days.first().date.date(), QDate(2026, 12, 28));
    EXPECT_TRUE(monday.days.at(6).isFuture);
    EXPECT_EQ(monday.totalSteps, 6500 + 6500 + 500);
    // Index 5 of a week from Monday is Saturday, which is today, so its label is the bold one.
    const WeekdayLabel today = weekdayAxisLabel(monday.days.at(5).date, at(2027, 1, 2));
    EXPECT_EQ(today.text, "S");
    EXPECT_TRUE(today.bold);
    EXPECT_FALSE(weekdayAxisLabel(monday.days.at(0).date, at(2027, 1, 2)).bold);
}

TEST(WorkoutCalendar, TheLongestTypeOfADayWinsAndTiesGoByName)
{
    // Builds a summary row from minutes, since the row itself holds its duration in seconds.
    const auto row = [](const char* type, const QDateTime& start, double minutes) {
        WorkoutSummaryRow r;
        r.workoutType = QString::fromLatin1(type);
        r.startDate = start;
        r.duration = minutes * 60;
        return r;
    };
    // Durations are added up per type and day before they are compared. On 31 December two walks
    // of 20 and 11 minutes make 31 and beat a run of 30. On 1 January both types have 30, and the
    // name first in the alphabet wins.
    const QMap<QDateTime, QString> activities =
        dayActivities({row("Walking", at(2027, 1, 1, 8), 30), row("Running", at(2027, 1, 1, 18), 30),
                       row("Running", at(2026, 12, 31, 7), 30), row("Walking", at(2026, 12, 31, 9), 20),
                       row("Walking", at(2026, 12, 31, 19), 11), row("Yoga", at(2026, 12, 30, 7), 10)});
    // The keys are midnights, not the workouts' start times. Whoever looks up a day has to use its
    // midnight.
    const QMap<QDateTime, QString> expected{
        {at(2027, 1, 1, 0), "Running"}, {at(2026, 12, 31, 0), "Walking"}, {at(2026, 12, 30, 0), "Yoga"}};
    EXPECT_EQ(activities, expected);
    EXPECT_TRUE(dayActivities({}).isEmpty());
}

TEST(WorkoutCalendar, GridDaysOfEverySize)
{
    const QDateTime now = at(2027, 1, 2, 15); // a Saturday
    const QList<QDateTime> sunday = weekAlignedDays(now, u"Sunday");
    // Sixteen weeks of seven days. The last week starts on 27 December, and 15 weeks or 105 days
    // before that is 13 September.
    ASSERT_EQ(sunday.size(), 112);
    EXPECT_EQ(sunday.first(), at(2026, 9, 13, 0));
    EXPECT_EQ(sunday.last(), at(2027, 1, 2, 0));
    const QList<QDateTime> monday = weekAlignedDays(now, u"Monday");
    EXPECT_EQ(monday.first().date().dayOfWeek(), Qt::Monday);
    // The list is always filled to the end of the week, so with weeks from Monday it runs one day
    // past today. The cells have to deal with such days themselves.
    EXPECT_EQ(monday.last(), at(2027, 1, 3, 0));

    const QList<QDateTime> large = recentDays(256, now);
    ASSERT_EQ(large.size(), 256);
    EXPECT_EQ(large.last(), at(2027, 1, 2, 0));
    // Today is counted among the 256 days, so the first lies 255 days back.
    EXPECT_EQ(large.first(), at(2027, 1, 2, 0).addDays(-255));
    EXPECT_TRUE(recentDays(0, now).isEmpty());
}

TEST(WorkoutCalendar, CellsShowTypesDotsAndNothingForDaysToCome)
{
    const QDateTime now = at(2027, 1, 2, 15);
    const QList<QDateTime> days = weekAlignedDays(now, u"Monday");
    const QMap<QDateTime, QString> activities{{at(2027, 1, 1, 0), "Running"}, {at(2026, 12, 28, 0), "Kayaking"}};
    const QList<WorkoutCalendarCell> cells =
        workoutCalendarCells(WorkoutCalendarGridSize::medium, days, activities, now);
    ASSERT_EQ(cells.size(), 7 * 16);
    // The medium grid is stored row by row, with weekdays as rows and weeks as columns, while the
    // days come in date order. Friday 1 January is day 15 * 7 + 4 = 109 but cell 4 * 16 + 15 = 79.
    const auto cell = [&](int row, int column) { return cells.at(row * 16 + column); };
    // The last column is this week from Monday the 28th: Friday ran, Sunday has not come.
    EXPECT_EQ(cell(4, 15), (WorkoutCalendarCell{WorkoutCalendarCell::Kind::workout, "figure.run", "systemPurple"}));
    // Kayaking is not resolved to a type of its own here, so it takes the symbol and colour of the
    // type for other workouts instead of leaving the cell bare.
    EXPECT_EQ(cell(0, 15).symbol, symbolName(WorkoutType::other, false));
    EXPECT_EQ(cell(0, 15).color, colorName(WorkoutType::other));
    // Today without a workout is a dot like any past day; only the day after it is empty.
    EXPECT_EQ(cell(5, 15).kind, WorkoutCalendarCell::Kind::dot);
    EXPECT_EQ(cell(6, 15).kind, WorkoutCalendarCell::Kind::empty);
    EXPECT_EQ(cell(0, 0).kind, WorkoutCalendarCell::Kind::dot);

    const QList<WorkoutCalendarCell> large = workoutCalendarCells(WorkoutCalendarGridSize::large, recentDays(256, now),
                                                                  {{at(2027, 1, 2, 0), "Walking"}}, now);
    // Today is the last of the recent days and lands in the last cell.
    EXPECT_EQ(large.last().symbol, "figure.walk");
    const QList<WorkoutCalendarCell> extra =
        workoutCalendarCells(WorkoutCalendarGridSize::extraLarge, recentDays(432, now), {}, now);
    EXPECT_EQ(extra.size(), 432);
    // Recent days end today, so none lies ahead, and without workouts every cell is a dot.
    EXPECT_EQ(std::count_if(extra.cbegin(), extra.cend(),
                            [](const auto& c) { return c.kind == WorkoutCalendarCell::Kind::dot; }),
              432);
}

TEST(WorkoutHighlights, DisplayDataOfAWorkout)
{
    WorkoutData run;
    run.id = QUuid(QStringLiteral("{6b1e3d2a-0c4f-4b8e-9a51-2f7d3c9e8a10}"));
    run.workoutType = "Running";
    run.startDate = at(2027, 1, 1, 7, 5);
    // 3900 seconds, shown as 1h 5m. The distance on the next line is in metres: 12345 reads 12.3
    // km with one decimal, and 7.67 mi with two further down.
    run.duration = 3900;
    run.distance = 12345;
    run.activeEngery = 0;
    // The calories shown are this total, rounded to 640, although the active value is zero. When
    // the total is zero as well, the text becomes two dashes.
    run.totalEngery = 640.4;
    run.averagePace = 5.5;
    run.isIndoor = true;
    const WorkoutHighlightsDisplayData metric =
        highlightDisplayData(WorkoutHighlight::longestDistance, run, UnitSystem::metric);
    // The id is written in capitals and without braces, unlike QUuid's own toString(), and the
    // link carries it in the same form.
    EXPECT_EQ(metric.id, "6B1E3D2A-0C4F-4B8E-9A51-2F7D3C9E8A10");
    EXPECT_EQ(metric.highlightTitle, "Longest Distance");
    EXPECT_EQ(metric.workoutName, "Indoor Run");
    EXPECT_EQ(metric.distanceText, "12.3");
    EXPECT_EQ(metric.distanceUnit, "km");
    EXPECT_EQ(metric.caloriesText, "640");
    EXPECT_EQ(metric.durationText, "1h 5m");
    EXPECT_EQ(metric.paceText, QString("5m 30s"));
    EXPECT_EQ(metric.dateText, "Jan 1");
    // The time has a narrow no-break space before AM, so an ordinary space would not compare
    // equal. The escape takes exactly four hex digits, which keeps the A of AM out of it.
    EXPECT_EQ(metric.timeText, QString::fromUtf8("7:05\u202FAM"));
    EXPECT_EQ(metric.accentColor, "systemPurple");
    EXPECT_EQ(highlightTapLink(metric).toString(),
              "vexlo://open?screen=WORKOUT_DETAIL&workoutId=6B1E3D2A-0C4F-4B8E-9A51-2F7D3C9E8A10");

    // Both fields are optional. Without the indoor flag the name has no prefix, and without a pace
    // there is no pace text at all rather than a placeholder.
    run.isIndoor.reset();
    run.averagePace.reset();
    run.totalEngery = 0;
    run.workoutType = "Yoga";
    const WorkoutHighlightsDisplayData imperial =
        highlightDisplayData(WorkoutHighlight::recent, run, UnitSystem::imperial);
    EXPECT_EQ(imperial.workoutName, "Yoga");
    EXPECT_EQ(imperial.distanceText, "7.67");
    EXPECT_EQ(imperial.distanceUnit, "mi");
    EXPECT_EQ(imperial.caloriesText, "--");
    EXPECT_FALSE(imperial.paceText);
    // The accent may be a hex colour as well as a system colour name such as the one above, so
    // readers of this field have to take both.
    EXPECT_EQ(imperial.accentColor, "#ED772F");
}

TEST(WorkoutHighlights, LinesMetricsAndTheEmptyState)
{
    WorkoutHighlightsDisplayData data;
    data.hasWorkout = true;
    data.dateText = "Dec 30";
    data.timeText = "6:10 PM";
    data.distanceText = "5.20";
    data.distanceUnit = "km";
    data.caloriesText = "--";
    data.durationText = "32m";
    const QDateTime now = at(2027, 1, 2, 15);
    // The line shows the time for a workout of today and the date for an older one. With no date
    // to compare, it falls back to the time.
    data.workoutDate = at(2027, 1, 2, 9);
    EXPECT_EQ(highlightWhenLine(data, now), "6:10 PM");
    data.workoutDate = at(2026, 12, 30, 18);
    EXPECT_EQ(highlightWhenLine(data, now), "Dec 30");
    data.workoutDate.reset();
    EXPECT_EQ(highlightWhenLine(data, now), "6:10 PM");
    EXPECT_EQ(highlightDateLine(data), QString::fromUtf8("Dec 30 \u2022 6:10 PM"));

    QList<CompactMetric> metrics = highlightMetrics(data);
    ASSERT_EQ(metrics.size(), 3);
    EXPECT_EQ(metrics.at(0).value, "5.20 km");
    // Missing calories stay as bare dashes, without the kcal that follows a real number.
    EXPECT_EQ(metrics.at(2).value, "--");
    // With an empty unit the distance must not end in a space. The pace set below adds a fourth
    // metric, placed last so the others keep their positions.
    data.distanceUnit.clear();
    data.caloriesText = "410";
    data.paceText = "6m 2s";
    metrics = highlightMetrics(data);
    ASSERT_EQ(metrics.size(), 4);
    EXPECT_EQ(metrics.at(0).value, "5.20");
    EXPECT_EQ(metrics.at(2).value, "410 kcal");
    EXPECT_EQ(metrics.at(3).label, "Avg Pace");

    // With no workout the title still names the chosen highlight, the date line turns into a hint,
    // and the link is empty because there is nothing to open.
    const WorkoutHighlightsDisplayData empty = emptyHighlightDisplayData(WorkoutHighlight::fastestPace);
    EXPECT_EQ(empty.highlightTitle, "Fastest Pace");
    EXPECT_EQ(empty.workoutName, "No workouts yet");
    EXPECT_EQ(highlightDateLine(empty), "Start a workout to see highlights here");
    EXPECT_EQ(empty.accentColor, "systemOrange");
    EXPECT_TRUE(highlightTapLink(empty).isEmpty());

    // Parts that are zero are dropped: 3600 seconds is 1h, not 1h 0m, and 1530 is 25 * 60 + 30.
    const QList<std::pair<double, QString>> durations{{45, "45s"}, {1530, "25m 30s"}, {3600, "1h"}, {3900, "1h 5m"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(abbreviatedDuration(seconds), text) << seconds;
    // Each highlight must survive the way to its name and back; a name that is unknown gives no
    // value rather than some default.
    for (const WorkoutHighlight h : allWorkoutHighlights())
        EXPECT_EQ(workoutHighlightFromName(workoutHighlightName(h)), h);
    EXPECT_FALSE(workoutHighlightFromName(u"fastest"));
}

TEST(YearlyStepCalendar, CellColourAndRestDays)
{
    // Progress sets the strength of the in-progress fill, but not below 0.2, so 0.05 can still be
    // seen. Zero and negative values are grey, and from 1.0 on the fill is the completed one.
    const QList<std::pair<double, Fill>> cases{
        {1.0, theme.completedFill()},     {1.2, theme.completedFill()},         {0.05, theme.inProgressFill(0.2)},
        {0.6, theme.inProgressFill(0.6)}, {0, Fill::system("systemGray", 0.1)}, {-1, Fill::system("systemGray", 0.1)}};
    for (const auto& [progress, fill] : cases)
        EXPECT_EQ(cellColor(progress, theme), fill) << progress;
    YearlyStepCalendarWidgetEntry entry;
    entry.dayProgresses.insert(QDate(2027, 1, 1), 1.2);
    entry.restDays.insert(QDate(2027, 1, 1));
    // The day is at 1.2 of its goal, but being a rest day decides first.
    EXPECT_EQ(yearDayFill(entry, QDate(2027, 1, 1), theme), theme.restDayFill(0.4));
    EXPECT_EQ(yearDayFill(entry, QDate(2027, 1, 2), theme), Fill::system("systemGray", 0.1));
}

TEST(YearlyStepCalendar, ALeapYearFills366Of378Cells)
{
    YearlyStepCalendarWidgetEntry entry;
    const QList<Fill> leap = yearGridLargeCells(entry, 18, 21, theme, at(2028, 3, 1));
    ASSERT_EQ(leap.size(), 378);
    // 18 * 21 is 378 cells, so 378 - 366 leaves 12 clear ones, and a common year leaves 13. The
    // year comes from the date passed in, as the entry is empty.
    EXPECT_EQ(std::count_if(leap.cbegin(), leap.cend(), [](const Fill& f) { return f.isClear(); }), 12);
    const QList<Fill> common = yearGridLargeCells(entry, 18, 21, theme, at(2027, 3, 1));
    EXPECT_EQ(std::count_if(common.cbegin(), common.cend(), [](const Fill& f) { return f.isClear(); }), 13);
}

TEST(YearlyStepCalendar, EarlyJanuaryStillLoadsSixteenWeeks)
{
    // The window starts at 1 January or 120 days back, whichever is earlier. On 2 January that is
    // 4 September, which covers the 112 days of the medium grid; by August the start of the year
    // is the earlier one.
    EXPECT_EQ(calendarWindowStart(2027, at(2027, 1, 2)), at(2026, 9, 4, 0));
    EXPECT_EQ(calendarWindowStart(2027, at(2027, 8, 2)), at(2027, 1, 1, 0));

    ChartWidgetSettings settings = plainSettings();
    // Just the first of these is kept: the second lies before the window, and the third is not a
    // date and is skipped.
    settings.restDays = {"2026-12-24", "2026-01-05", "not a day"};
    const QList<StepDailyRecord> records{day(at(2026, 12, 20), 12000), day(at(2027, 1, 1), 5000),
                                         day(at(2027, 1, 2), 15000), day(at(2026, 6, 1), 9000)};
    const YearlyStepCalendarWidgetEntry entry = yearlyStepCalendarEntry(records, settings, 3, at(2027, 1, 2));
    // 12000 of 10000 steps stays at 1.2; this entry does not cap the progress, the fill does the
    // limiting.
    EXPECT_DOUBLE_EQ(entry.dayProgresses.value(QDate(2026, 12, 20)), 1.2);
    EXPECT_DOUBLE_EQ(entry.dayProgresses.value(QDate(2027, 1, 2)), 1.5);
    EXPECT_FALSE(entry.dayProgresses.contains(QDate(2026, 6, 1)));
    // The figures cover 2027 alone, though the window reaches back into 2026. 20 December met its
    // goal but is not counted, and the average is (5000 + 15000) / 2 = 10000. The streak further
    // down is just the 3 passed in.
    EXPECT_EQ(entry.daysReached, 1);
    EXPECT_EQ(entry.averageSteps, 10000);
    EXPECT_EQ(entry.restDays, QSet<QDate>{QDate(2026, 12, 24)});
    EXPECT_EQ(entry.streakCount, 3);

    const QList<ActivityGridCell> cells = activityGridMediumCells(entry, 7, 16, theme, at(2027, 1, 2), u"Sunday");
    ASSERT_EQ(cells.size(), 112);
    EXPECT_EQ(cells.at(6 * 16 + 15).fill, theme.completedFill());  // Saturday the 2nd, bottom right
    EXPECT_EQ(cells.at(4 * 16 + 14).fill, theme.restDayFill(0.4)); // Thursday 24 December
}

TEST(YearlyStepCalendar, MondayWeeksLeaveTheRestOfThisWeekClear)
{
    YearlyStepCalendarWidgetEntry entry;
    const QList<QDate> days = activityGridDays(7, 16, at(2027, 1, 2), u"Monday");
    ASSERT_EQ(days.size(), 112);
    EXPECT_EQ(days.first().dayOfWeek(), Qt::Monday);
    EXPECT_EQ(days.last(), QDate(2027, 1, 3));
    const QList<ActivityGridCell> cells = activityGridMediumCells(entry, 7, 16, theme, at(2027, 1, 2), u"Monday");
    // Today has no progress and is grey, while Sunday the 3rd, still to come, is clear. The two
    // must differ so that a day ahead does not look like a missed one.
    EXPECT_EQ(cells.at(5 * 16 + 15).fill, Fill::system("systemGray", 0.1));
    EXPECT_TRUE(cells.at(6 * 16 + 15).fill.isClear());
    // The four outer cells of the 7 by 16 grid, at 0, 15, 96 and 111, each name the corner they
    // sit in; inner cells name none.
    EXPECT_EQ(cells.at(0).corners, QList<GridCorner>{GridCorner::topLeft});
    EXPECT_EQ(cells.at(15).corners, QList<GridCorner>{GridCorner::topRight});
    EXPECT_EQ(cells.at(6 * 16).corners, QList<GridCorner>{GridCorner::bottomLeft});
    EXPECT_EQ(cells.at(111).corners, QList<GridCorner>{GridCorner::bottomRight});
    EXPECT_TRUE(cells.at(17).corners.isEmpty());
    // In a single row the first cell is at the top and the bottom at once, so it holds two
    // corners.
    const QList<ActivityGridCell> oneRow = activityGridMediumCells(entry, 1, 3, theme, at(2027, 1, 2), u"Monday");
    EXPECT_EQ(oneRow.at(0).corners, (QList<GridCorner>{GridCorner::topLeft, GridCorner::bottomLeft}));
}

TEST(YearlyStepCalendar, FooterTexts)
{
    EXPECT_EQ(streakText(0), "");
    EXPECT_EQ(streakText(12), "12 day streak");
    EXPECT_EQ(daysReachedText(42), "42 days goal reached");
    EXPECT_EQ(daysReachedText(1), "1 day goal reached");
    EXPECT_EQ(averageStepsText(8214), "Avg: 8,214");
    // The year is written without a thousands separator, unlike the step average above.
    EXPECT_EQ(yearText(at(12027, 1, 1)), "12027");
}

TEST(YearlyGoalWidget, StatusTextsSymbolsAndColours)
{
    struct Case
    {
        bool reached;
        bool onTrack;
        // Positive when ahead of pace, negative when behind. The texts print it without the sign,
        // and zero has wording of its own. Once the goal is reached, neither this nor the on-track
        // flag matters, as the first row shows.
        qint64 days;
        // Appears in the long text alone; without it, the long text is the same as the short one.
        std::optional<QDateTime> reachedDate;
        const char* longText;
        const char* shortText;
        const char* symbol;
        QString color;
    } cases[] = {
        {true, false, 3, std::nullopt, "Goal reached", "Goal reached", "checkmark.seal.fill", theme.completed},
        {true, true, 3, at(2027, 10, 3), "Goal reached on Oct 3", "Goal reached", "checkmark.seal.fill",
         theme.completed},
        {false, true, 0, std::nullopt, "On track", "On track", "checkmark.circle.fill", theme.completed},
        {false, true, 4, std::nullopt, "On track, 4 days ahead", "4 days ahead", "checkmark.circle.fill",
         theme.completed},
        {false, false, 0, std::nullopt, "Slightly behind pace", "Behind pace", "exclamationmark.triangle.fill",
         theme.inProgress},
        {false, false, -4, std::nullopt, "4 days behind pace", "4 days behind", "exclamationmark.triangle.fill",
         theme.inProgress},
        // One day takes the singular.
        {false, true, 1, std::nullopt, "On track, 1 day ahead", "1 day ahead", "checkmark.circle.fill",
         theme.completed},
        {false, false, -1, std::nullopt, "1 day behind pace", "1 day behind", "exclamationmark.triangle.fill",
         theme.inProgress},
    };
    for (const Case& c : cases) {
        YearlyGoalProgress progress;
        progress.isReached = c.reached;
        progress.isOnTrack = c.onTrack;
        progress.daysAheadOrBehind = c.days;
        progress.reachedDate = c.reachedDate;
        EXPECT_EQ(yearlyGoalLongStatus(progress), c.longText);
        EXPECT_EQ(yearlyGoalShortStatus(progress), c.shortText);
        EXPECT_EQ(yearlyGoalStatusSymbol(progress), c.symbol);
        EXPECT_EQ(yearlyGoalStatusColor(progress, theme), c.color);
    }
}

TEST(YearlyGoalWidget, TheBarAndItsMarkerStayInside)
{
    YearlyGoalProgress progress;
    // The filled part is held between 0 and 1, so a year past its goal does not draw beyond the
    // bar.
    const QList<std::pair<double, double>> fractions{{1.4, 1}, {-0.2, 0}, {0.37, 0.37}};
    for (const auto& [fraction, filled] : fractions) {
        progress.fraction = fraction;
        EXPECT_DOUBLE_EQ(yearlyGoalBarFraction(progress), filled) << fraction;
    }
    // On a bar of 200 the offset is pace * 200 - 1.5, held between 0 and 197, which fits a marker
    // 3 wide centred on the pace. So 0.5 gives 98.5, and 0.999 would give 198.3 but stops at 197.
    const QList<std::pair<double, double>> markers{{0.001, 0}, {0.999, 197}, {1.2, 197}, {0.5, 98.5}};
    for (const auto& [pace, offset] : markers) {
        progress.onPaceFraction = pace;
        EXPECT_DOUBLE_EQ(yearlyGoalMarkerOffset(progress, 200), offset) << pace;
    }
}

TEST(YearlyGoalWidget, HeaderSubtitlesAndTiles)
{
    YearlyGoalProgress progress;
    progress.year = 2027;
    progress.goal = 3650000;
    progress.stepsThisYear = 1234567;
    progress.stepsPerDayNeeded = 9876;
    progress.projectedTotal = 4120000;
    EXPECT_EQ(yearlyGoalHeader(progress), "2027 Step Goal");
    EXPECT_EQ(yearlyGoalStepsText(progress), "1,234,567");
    // The short form of 3,650,000 is 3.6M, not 3.7M.
    EXPECT_EQ(yearlyGoalCompactSubtitle(progress), "of 3.6M");
    EXPECT_EQ(yearlyGoalSubtitle(progress), "of 3,650,000 steps");
    EXPECT_EQ(yearlyGoalStatTiles(progress),
              (QList<StatTile>{{"9,876", "steps/day to finish"}, {"4.1M", "projected total"}}));
    progress.isReached = true;
    progress.stepsThisYear = 3700000;
    // Reaching the goal swaps both tiles: 3,700,000 - 3,650,000 is 50,000 past it, and the days
    // stay a dash as long as no date is known.
    EXPECT_EQ(yearlyGoalStatTiles(progress),
              (QList<StatTile>{{"+50,000", "steps past goal"}, {"-", "days to reach it"}}));
    progress.reachedDate = at(2027, 2, 3);
    // 1 January counts as day 1, so 3 February is 31 + 3 = 34.
    EXPECT_EQ(daysToReachGoal(progress), "34");
}

TEST(ChartWidgetSettings, ReadsTheSuiteAndTheCustomTheme)
{
    // The settings are shared, so values stored earlier would show up in the defaults checked
    // here. The second reset keeps this test's own values from reaching others, and it runs even
    // after a failed EXPECT, which does not end the test.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customInProgressColorHex().write("#ff8800");
    // Custom colours are brought to one form: a missing hash is added, three digits are doubled to
    // six, and letters become capitals. The third colour has no custom value here and stays the
    // default.
    Settings::customCompletedColorHex().write("0F0");
    Settings::weekStartsOn().write("Monday");
    Settings::unitSystem().write(UnitSystem::imperial);
    const ChartWidgetSettings settings = ChartWidgetSettings::read(settingsSuite());
    EXPECT_EQ(settings.theme, (ThemeColors{"#FF8800", "#00FF00", "#5AC8FA"}));
    EXPECT_EQ(settings.weekStartsOn, "Monday");
    EXPECT_EQ(settings.unitSystem, UnitSystem::imperial);
    EXPECT_EQ(settings.stepGoal, 10000);
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    EXPECT_EQ(ChartWidgetSettings::read(settingsSuite()).theme, (ThemeColors{"#ED772F", "#34C759", "#5AC8FA"}));
}
