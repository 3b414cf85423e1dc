// The figure rules of the dashboard and the two step cards, from fixed inputs: the calendar of the test main
// (UTC, en_US, weeks from Sunday) and a clock given in each case.
#include "app/home/cards/StackedCardPresenter.h"
#include "app/home/cards/StepCountDisplayPresenter.h"
#include "app/home/dashboard/HomeDashboardPresenter.h"
#include "app/home/dashboard/HomeInsightPresenter.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// A UTC time on the full hour. The noon default keeps a record well away from both ends of its
// day, so cases about day boundaries pass an hour of their own.
QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// A stored day with the given figures; distance is in km. The message key is the same for every
// record, so the lines of two records differ through their figures and the goal, not through the
// key.
StepDailyRecord rec(const QDateTime& date, qint64 steps, double km = 0, double kcal = 0, qint64 flights = 0)
{
    StepDailyRecord record = StepDailyRecord::make(date);
    record.stepCount = steps;
    record.distance = km;
    record.calories = kcal;
    record.flightsClimbed = flights;
    record.messageKey = EncouragingMessageKey::dailyJourneyStarts;
    return record;
}

/// Wednesday 17 December 2025, 18:00; its week runs from Sunday the 14th to Saturday the 20th.
const QDateTime wednesday = at(2025, 12, 17, 18);

// Inputs for one mode, with the clock fixed at Wednesday 18:00 whatever day is selected. The live
// store figures (12345 steps, 8.5 km, 432.4 kcal, 7 flights) match no record in these tests, so an
// expected 12,345 shows that the store was used and any other number that records were. The
// selected record starts out with no figures, and no chart day is set.
HomeInputs inputs(CalendarViewMode mode, const QDateTime& selected, StepCountMode countMode = StepCountMode::total)
{
    HomeInputs in;
    in.selectedDate = selected;
    in.now = wednesday;
    in.calendar = Calendar::current();
    in.mode = mode;
    in.countMode = countMode;
    in.store = StoreFigures{12345, 8.5, 432.4, 7, QStringLiteral("Live message")};
    in.selectedRecord = StepDailyRecord::make(selected);
    in.periodRecords = {in.selectedRecord};
    in.averages = BaselineAverages{6000, 42000, 180000};
    return in;
}

// Weekly inputs whose period holds exactly the given days. The same list also becomes
// stepDailyRecords, where the record of a chart day is looked up; it is copied from periodRecords
// because stored has been moved from by then.
HomeInputs week(StepCountMode countMode, QList<StepDailyRecord> stored, const QDateTime& selected = wednesday)
{
    HomeInputs in = inputs(CalendarViewMode::weekly, selected, countMode);
    in.periodRecords = std::move(stored);
    in.stepDailyRecords = in.periodRecords;
    return in;
}

} // namespace

TEST(HomeFiguresTest, PeriodTotalsCountStoredDaysUpToToday)
{
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        qint64 sum, average;
        double distanceAverage;
    };
    // The cut is made by calendar day and not by the instant: with now at 18:00 on the 17th, a
    // record of 23:00 that day stays and one of 00:00 on the 18th goes. The divisor is the number
    // of records left, so (0 + 6000 + 3000) / 3 = 3000 and 30001 / 3 = 10000. An empty list gives
    // 0 and must not divide by zero.
    const Case cases[] = {
        {"no records", {}, 0, 0, 0},
        {"truncated toward zero",
         {rec(at(2025, 12, 8), 10000), rec(at(2025, 12, 9), 10000), rec(at(2025, 12, 10), 10001)},
         30001,
         10000,
         0},
        {"a stored day of 0 steps counts",
         {rec(at(2025, 12, 14), 0), rec(at(2025, 12, 15), 6000, 3), rec(wednesday.addSecs(-3600 * 17), 3000, 1.5)},
         9000,
         3000,
         1.5},
        {"today counts, even later today than now", {rec(at(2025, 12, 17, 23), 5000, 2)}, 5000, 5000, 2},
        {"days after today are dropped",
         {rec(at(2025, 12, 16), 4000, 4), rec(at(2025, 12, 18, 0), 90000, 9)},
         4000,
         4000,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate steps: the filter drops later days, and the totals then divide by whatever
        // is left. Summing unfiltered records would let days after today into the average.
        const PeriodTotals t = HomeFigurePresenter::totals(
            HomeFigurePresenter::recordsUpToToday(c.records, wednesday, Calendar::current()));
        EXPECT_EQ(t.stepSum, c.sum);
        EXPECT_EQ(t.stepAverage, c.average);
        EXPECT_DOUBLE_EQ(t.distanceAverage, c.distanceAverage);
    }
}

TEST(HomeFiguresTest, DashboardTilesAndTitle)
{
    const QDateTime monday = at(2025, 12, 15, 9);
    struct Case
    {
        const char* name;
        HomeInputs in;
        const char *steps, *stepsUnit, *distance, *distanceUnit, *calories, *caloriesUnit, *flights;
        bool flightsAvailable;
        const char* title;
    };
    // An averaged week with Monday as the chart day, for which no record is stored. The dashboard
    // then shows the live values without "/day", although the mode is average.
    HomeInputs chartWithoutRecord = week(StepCountMode::average, {rec(at(2025, 12, 14), 2000, 1, 80)});
    chartWithoutRecord.chartDate = monday;
    HomeInputs chartWithRecord =
        week(StepCountMode::average, {rec(at(2025, 12, 14), 2000, 1, 80), rec(monday, 4321, 3.2, 150.6, 3)});
    // The record has 3 flights, yet the tile is expected to read 0 and unavailable: outside the
    // daily mode flights are not shown, even for a single chart day.
    chartWithRecord.chartDate = monday;
    HomeInputs imperialDay = inputs(CalendarViewMode::daily, wednesday);
    // 10 km / 1.609344 = 6.2137, shown as 6.21 miles. The averaged week below reaches the same
    // number from two days of 10 km, (10 + 10) / 2, so the conversion and the average are checked
    // together.
    imperialDay.store.distance = 10;
    imperialDay.unitSystem = UnitSystem::imperial;
    HomeInputs imperialAverage = week(StepCountMode::average, {rec(at(2025, 12, 14), 100, 10), rec(monday, 100, 10)});
    imperialAverage.unitSystem = UnitSystem::imperial;
    HomeInputs monthly = inputs(CalendarViewMode::monthly, wednesday);

    // In the running week the record of the 19th lies after today and is dropped; the others give
    // (0 + 6000 + 3000) / 3 = 3000 steps, 4.5 / 3 = 1.5 km and 450 / 3 = 150 kcal. Steps are cut
    // to a whole number, while calories are rounded: 150.6 reads 151. A week that crosses into
    // another month has short month names in its title.
    const Case cases[] = {
        {"a day shows the store's live values", inputs(CalendarViewMode::daily, wednesday), "12,345", "", "8.50", "km",
         "432", "", "7", true, "Wednesday, December 17"},
        {"a chart day without a record shows the live values, not zeros", chartWithoutRecord, "12,345", "", "8.50",
         "km", "432", "", "0", false, "Monday, December 15"},
        {"a chart day shows its record without /day", chartWithRecord, "4,321", "", "3.20", "km", "151", "", "0", false,
         "Monday, December 15"},
        {"a week wholly after today averages to 0",
         week(StepCountMode::average, {rec(at(2025, 12, 29), 8000, 5, 300), rec(at(2025, 12, 30), 9000, 6, 400)},
              at(2025, 12, 29)),
         "0", "/day", "0.00", "km/day", "0", "/day", "0", false, "Dec 28 - Jan 3"},
        {"the running week divides by its stored days up to today",
         week(StepCountMode::average,
              {rec(at(2025, 12, 14), 0, 0, 0), rec(monday, 6000, 3, 300), rec(at(2025, 12, 17, 8), 3000, 1.5, 150),
               rec(at(2025, 12, 19), 99999, 50, 5000)}),
         "3,000", "/day", "1.50", "km/day", "150", "/day", "0", false, "December 14-20"},
        {"step averages are truncated",
         week(StepCountMode::average,
              {rec(at(2025, 12, 7), 10000), rec(at(2025, 12, 8), 10000), rec(at(2025, 12, 9), 10001)},
              at(2025, 12, 10)),
         "10,000", "/day", "0.00", "km/day", "0", "/day", "0", false, "December 7-13"},
        {"10 km in miles", imperialDay, "12,345", "", "6.21", "miles", "432", "", "7", true, "Wednesday, December 17"},
        {"10 km a day in miles per day", imperialAverage, "100", "/day", "6.21", "miles/day", "0", "/day", "0", false,
         "December 14-20"},
        {"a week in total", week(StepCountMode::total, {rec(monday, 1)}), "12,345", "", "8.50", "km", "432", "", "0",
         false, "December 14-20"},
        {"a month", monthly, "12,345", "", "8.50", "km", "432", "", "0", false, "December 2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HomeDashboard d = HomeDashboard::compute(c.in);
        EXPECT_EQ(d.stepsText, QString::fromUtf8(c.steps));
        EXPECT_EQ(d.stepsUnit, QString::fromUtf8(c.stepsUnit));
        EXPECT_EQ(d.distanceText, QString::fromUtf8(c.distance));
        EXPECT_EQ(d.distanceUnit, QString::fromUtf8(c.distanceUnit));
        EXPECT_EQ(d.caloriesText, QString::fromUtf8(c.calories));
        EXPECT_EQ(d.caloriesUnit, QString::fromUtf8(c.caloriesUnit));
        EXPECT_EQ(d.flightsText, QString::fromUtf8(c.flights));
        EXPECT_EQ(d.flightsAvailable, c.flightsAvailable);
        EXPECT_EQ(d.periodTitle, QString::fromUtf8(c.title));
    }
}

TEST(HomeFiguresTest, DashboardMessageFollowsTheChartDayRecord)
{
    const QDateTime monday = at(2025, 12, 15, 9);
    // Monday has a record from the start, but without a chart day the live message is shown.
    HomeInputs in = week(StepCountMode::total, {rec(monday, 4321)});
    in.stepGoal = 8000;
    EXPECT_EQ(HomeDashboard::compute(in).message, QStringLiteral("Live message"));
    // The chart day is given as 20:00 while the record is from 09:00; they match because the day
    // is compared and not the time.
    in.chartDate = at(2025, 12, 15, 20);
    const QString recordLine = in.stepDailyRecords.first().messageText(8000);
    ASSERT_FALSE(recordLine.isEmpty());
    EXPECT_EQ(HomeDashboard::compute(in).message, recordLine) << "the record's line against the step goal";
    in.chartDate = at(2025, 12, 16);
    EXPECT_EQ(HomeDashboard::compute(in).message, QStringLiteral("Live message")) << "no record on the chart day";
}

// The figures handed to sharing describe the whole selected period, even while a chart day changes
// what the screen shows. The dashboard and the front card must hand over the same ones.
TEST(HomeFiguresTest, ShareValuesCoverThePeriodWhateverTheChartDay)
{
    struct Expected
    {
        home::HomeSharePeriod::Kind kind;
        QDateTime start, end;
        qint64 steps;
        double km;
        std::optional<qint64> flights;
    };
    const QList<StepDailyRecord> stored = {rec(at(2025, 12, 14), 3000, 2, 100), rec(at(2025, 12, 15), 5000, 4, 200)};
    // Shared distance stays in km although the unit system is imperial; the unit system travels
    // along as a field of its own. The averages are (3000 + 5000) / 2 = 4000 steps and (2 + 4) / 2
    // = 3 km.
    HomeInputs averagedWeek = week(StepCountMode::average, stored);
    averagedWeek.unitSystem = UnitSystem::imperial;
    HomeInputs chartInAverageWeek = averagedWeek;
    // With a chart day set, the share of this averaged week takes the live totals, 12345 steps and
    // 8.5 km, instead of the average 4000.
    chartInAverageWeek.chartDate = at(2025, 12, 15);
    HomeInputs chartInMonth = inputs(CalendarViewMode::monthly, wednesday, StepCountMode::average);
    chartInMonth.chartDate = at(2025, 12, 3);
    HomeInputs sundayWeek = week(StepCountMode::total, stored, at(2025, 12, 21, 12));
    HomeInputs mondayWeek = sundayWeek;
    // The selected 21 December is a Sunday. It opens the week of the 21st to the 27th when weeks
    // start on Sunday, and closes the week of the 15th to the 21st when they start on Monday.
    mondayWeek.weekStartsOn = QStringLiteral("Monday");

    struct Case
    {
        const char* name;
        HomeInputs in;
        Expected expected;
    };
    // The bounds of a week keep the selected date's time of day, so a selection at 18:00 gives a
    // start and an end at 18:00. A day and a month pass the selected date as both bounds. Flights
    // are empty outside the daily mode, which differs from a day with 0 flights.
    const Case cases[] = {
        {"a day, with its flights",
         inputs(CalendarViewMode::daily, wednesday),
         {home::HomeSharePeriod::Kind::daily, wednesday, wednesday, 12345, 8.5, 7}},
        {"an averaged week, distance in km",
         averagedWeek,
         {home::HomeSharePeriod::Kind::weekly, at(2025, 12, 14, 18), at(2025, 12, 20, 18), 4000, 3, std::nullopt}},
        {"a chart day in an averaged week: the week's live totals",
         chartInAverageWeek,
         {home::HomeSharePeriod::Kind::weekly, at(2025, 12, 14, 18), at(2025, 12, 20, 18), 12345, 8.5, std::nullopt}},
        {"a chart day in a month: the month",
         chartInMonth,
         {home::HomeSharePeriod::Kind::monthly, wednesday, wednesday, 12345, 8.5, std::nullopt}},
        {"a week from Sunday",
         sundayWeek,
         {home::HomeSharePeriod::Kind::weekly, at(2025, 12, 21), at(2025, 12, 27), 12345, 8.5, std::nullopt}},
        {"a week from Monday",
         mondayWeek,
         {home::HomeSharePeriod::Kind::weekly, at(2025, 12, 15), at(2025, 12, 21), 12345, 8.5, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The braced list holds its own copies of both shares for the length of the loop, so the
        // references stay valid after the computed objects are gone.
        for (const home::HomeShareFigures& share :
             {HomeDashboard::compute(c.in).share, StepCountDisplay::compute(c.in).share}) {
            EXPECT_EQ(share.period.kind, c.expected.kind);
            EXPECT_EQ(share.period.date, c.expected.start);
            EXPECT_EQ(share.period.end, c.expected.end);
            EXPECT_EQ(share.stepCount, c.expected.steps);
            EXPECT_DOUBLE_EQ(share.distanceKm, c.expected.km);
            EXPECT_EQ(share.flightsClimbed, c.expected.flights);
            EXPECT_EQ(share.countMode, c.in.countMode);
            EXPECT_EQ(share.unitSystem, c.in.unitSystem);
        }
    }
    // These accessors turn the enums into plain integers and the optional flights into a QVariant,
    // which is invalid when there are none.
    const home::HomeShareFigures share = HomeDashboard::compute(averagedWeek).share;
    EXPECT_EQ(share.periodKind(), int(home::HomeSharePeriod::Kind::weekly));
    EXPECT_EQ(share.countModeValue(), int(StepCountMode::average));
    EXPECT_EQ(share.unitSystemValue(), int(UnitSystem::imperial));
    EXPECT_FALSE(share.flights().isValid());
    EXPECT_EQ(HomeDashboard::compute(inputs(CalendarViewMode::daily, wednesday)).share.flights(), QVariant(qint64(7)));
}

TEST(HomeFiguresTest, FrontCardFiguresAndLabels)
{
    const QDateTime tuesday = at(2025, 12, 16, 20);
    struct Case
    {
        const char* name;
        HomeInputs in;
        qint64 steps;
        const char *stepsLabel, *distance, *distanceUnit, *calories, *caloriesLabel, *flights, *heading, *subtitle;
    };
    // The third day of the week, as in the card's own example.
    HomeInputs thirdDay =
        week(StepCountMode::average,
             {rec(at(2025, 12, 14), 3000), rec(at(2025, 12, 15), 5000), rec(at(2025, 12, 16), 4001)}, tuesday);
    // Today has to move along with the selection, to Tuesday 20:00. The three days then give 12001
    // / 3 = 4000, cut to a whole number.
    thirdDay.now = tuesday;
    HomeInputs chartWithoutRecord = week(StepCountMode::average, {rec(at(2025, 12, 14), 3000)});
    chartWithoutRecord.chartDate = at(2025, 12, 15);
    HomeInputs imperial = inputs(CalendarViewMode::daily, wednesday);
    imperial.store.distance = 1.0;
    imperial.unitSystem = UnitSystem::imperial;
    HomeInputs weekFromMonday = week(StepCountMode::total, {});
    weekFromMonday.weekStartsOn = QStringLiteral("Monday");
    // 28 December 2025 is in week 1 of 2026 in the US calendar, and in week 52 when weeks start on Monday.
    HomeInputs yearTurn = week(StepCountMode::total, {}, at(2025, 12, 28));
    yearTurn.weekStartsOn = QStringLiteral("Monday");

    // A chart day without a record changes the names on the card but not its figures, which stay
    // the live ones of the period. An average over no remaining record keeps its "/day" labels and
    // shows 0. One km is 0.6214 miles, shown as 0.62.
    const Case cases[] = {
        {"the third day of a week averages its three days", thirdDay, 4000, "steps/day", "0.00", "km/day", "0",
         "calories/day", "0", "Week 51", "December 14-20"},
        {"an average over no kept record is 0",
         week(StepCountMode::average, {rec(at(2025, 12, 30), 5000, 3, 100)}, at(2025, 12, 29)), 0, "steps/day", "0.00",
         "km/day", "0", "calories/day", "0", "Week 1", "Dec 28 - Jan 3"},
        {"a chart day without a record: the period's figures, the chart day's names", chartWithoutRecord, 12345,
         "steps", "8.50", "km", "432", "calories", "0", "Monday", "December 15"},
        {"a day", inputs(CalendarViewMode::daily, wednesday), 12345, "steps", "8.50", "km", "432", "calories", "7",
         "Wednesday", "December 17"},
        {"1.00 km in miles", imperial, 12345, "steps", "0.62", "miles", "432", "calories", "7", "Wednesday",
         "December 17"},
        {"a month: the year over the month's name", inputs(CalendarViewMode::monthly, wednesday), 12345, "steps",
         "8.50", "km", "432", "calories", "0", "2025", "December"},
        {"the week range follows the week start setting", weekFromMonday, 12345, "steps", "8.50", "km", "432",
         "calories", "0", "Week 51", "December 15-21"},
        {"the week number follows the calendar, not the week start setting", yearTurn, 12345, "steps", "8.50", "km",
         "432", "calories", "0", "Week 1", "December 22-28"},
    };
    // The card puts its names on two lines: weekday over date, week number over range, or year
    // over month. Heading and subtitle are therefore checked apart, where the dashboard has one
    // title.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepCountDisplay v = StepCountDisplay::compute(c.in);
        EXPECT_EQ(v.stepCount, c.steps);
        EXPECT_EQ(v.stepsLabel, QString::fromUtf8(c.stepsLabel));
        EXPECT_EQ(v.distanceText, QString::fromUtf8(c.distance));
        EXPECT_EQ(v.distanceUnit, QString::fromUtf8(c.distanceUnit));
        EXPECT_EQ(v.caloriesText, QString::fromUtf8(c.calories));
        EXPECT_EQ(v.caloriesLabel, QString::fromUtf8(c.caloriesLabel));
        EXPECT_EQ(v.flightsText, QString::fromUtf8(c.flights));
        EXPECT_EQ(v.flightsLabel, c.in.mode == CalendarViewMode::daily && QByteArray(c.flights) == "1"
                                      ? QStringLiteral("flight climbed")
                                      : QStringLiteral("flights climbed"));
        EXPECT_EQ(v.heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(v.subtitle, QString::fromUtf8(c.subtitle));
    }
}

TEST(HomeFiguresTest, LabelsAfterACountTakeItsForm)
{
    struct Case
    {
        qint64 steps;
        double flights;
        bool perDay;
        const char* stepsLabel;
        const char* flightsLabel;
    };
    // Flights are rounded before the form is chosen, so 0.6 and 1.4 both count as one flight, and
    // 0 takes the plural. A per-day label reads "steps/day" even after 1.
    const Case cases[] = {
        {1, 1, false, "step", "flight climbed"},       {0, 0, false, "steps", "flights climbed"},
        {2, 2, false, "steps", "flights climbed"},     {1106, 0.6, false, "steps", "flight climbed"},
        {1, 1.4, true, "steps/day", "flight climbed"}, {12000, 13, true, "steps/day", "flights climbed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(HomeFigurePresenter::stepsLabel(c.perDay, c.steps), QString::fromUtf8(c.stepsLabel));
        EXPECT_EQ(HomeFigurePresenter::flightsLabel(c.flights), QString::fromUtf8(c.flightsLabel));
    }
    // The card a day of one step and one flight shows.
    HomeInputs day = inputs(CalendarViewMode::daily, wednesday);
    day.store.stepCount = 1;
    day.store.flightsClimbed = 1;
    const StepCountDisplay v = StepCountDisplay::compute(day);
    // Text and label are joined with a space, as they are read together, to show that both follow
    // the same count.
    EXPECT_EQ(v.stepsText + u' ' + v.stepsLabel, QStringLiteral("1 step"));
    EXPECT_EQ(v.flightsText + u' ' + v.flightsLabel, QStringLiteral("1 flight climbed"));
}

TEST(HomeFiguresTest, FrontCardGoalAndProgress)
{
    // The goal rose from 10000 to 12000 on Tuesday 16 December; the goal setting is now 9000.
    const QList<GoalChangeEntry> log = {{QStringLiteral("2025-12-01"), 10000}, {QStringLiteral("2025-12-16"), 12000}};
    struct Case
    {
        const char* name;
        CalendarViewMode mode;
        StepCountMode countMode;
        std::optional<QDateTime> chartDate;
        qint64 goal;
    };
    // The week of the 14th to the 20th has two days before the change and five from it on: 20000 +
    // 60000 = 80000. December has 15 and 16 such days: 150000 + 192000 = 342000. An averaged week
    // compares a per-day figure, so it takes the single goal of 9000 from the setting, unless a
    // chart day brings in the goal logged for that day.
    const Case cases[] = {
        {"a day: the goal in force that day", CalendarViewMode::daily, StepCountMode::total, std::nullopt, 12000},
        {"a week in total: the seven days' goals", CalendarViewMode::weekly, StepCountMode::total, std::nullopt,
         2 * 10000 + 5 * 12000},
        {"a week in average: the goal setting", CalendarViewMode::weekly, StepCountMode::average, std::nullopt, 9000},
        {"a month: its 31 days' goals", CalendarViewMode::monthly, StepCountMode::total, std::nullopt,
         15 * 10000 + 16 * 12000},
        {"a chart day: its own goal", CalendarViewMode::weekly, StepCountMode::average, at(2025, 12, 15), 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeInputs in = inputs(c.mode, wednesday, c.countMode);
        in.goalLog = log;
        in.stepGoal = 9000;
        in.chartDate = c.chartDate;
        const StepCountDisplay v = StepCountDisplay::compute(in);
        EXPECT_EQ(v.goal, c.goal);
        // The expected progress is built from the card's own step count, so this checks that the
        // card divides by the goal it reports. For the daily case that is 12345 / 12000, already
        // above 1.
        EXPECT_DOUBLE_EQ(v.progress, static_cast<double>(v.stepCount) / static_cast<double>(c.goal));
    }
    // Neither a goal log nor a goal is given here, so the default of 10000 applies: 25000 / 10000
    // = 2.5.
    HomeInputs overGoal = inputs(CalendarViewMode::daily, wednesday);
    overGoal.store.stepCount = 25000;
    EXPECT_DOUBLE_EQ(StepCountDisplay::compute(overGoal).progress, 2.5) << "progress may pass 1";
}

TEST(HomeFiguresTest, RestDayConcernsTheSelectedDayOrToday)
{
    struct Case
    {
        const char* name;
        CalendarViewMode mode;
        QDateTime selected;
        QSet<QString> restDays;
        bool expected;
    };
    // In the weekly and monthly modes the day asked about is today, the 17th, and not the selected
    // 15th. The week therefore counts as resting through the mark on the 17th, while the month
    // with the 15th marked does not.
    const Case cases[] = {
        {"a past day marked", CalendarViewMode::daily, at(2025, 12, 15), {QStringLiteral("2025-12-15")}, true},
        {"a past day not marked", CalendarViewMode::daily, at(2025, 12, 15), {QStringLiteral("2025-12-17")}, false},
        {"a week concerns today", CalendarViewMode::weekly, at(2025, 12, 15), {QStringLiteral("2025-12-17")}, true},
        {"a month ignores the selected day",
         CalendarViewMode::monthly,
         at(2025, 12, 15),
         {QStringLiteral("2025-12-15")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeInputs in = inputs(c.mode, c.selected);
        in.restDays = c.restDays;
        EXPECT_EQ(StepCountDisplay::compute(in).isRestDay, c.expected);
        // Default figures will do, since the rest day is decided from the inputs alone.
        EXPECT_EQ(StackedCard::compute(in, StackedFigures{}).isRestDay, c.expected);
    }
}

// Pairs a step count with the average it is held against. The pair uses totals even in the average
// mode, because the baselines are averages of whole weeks and months; a per-day figure against
// 42000 would compare different things.
TEST(HomeFiguresTest, ComparisonPairByMode)
{
    struct Case
    {
        const char* name;
        CalendarViewMode mode;
        StepCountMode countMode;
        std::optional<QDateTime> chartDate;
        BaselineAverages averages;
        std::optional<StepComparison> dashboard, card;
    };
    const BaselineAverages all{6000, 42000, 180000};
    const Case cases[] = {
        {"a day against the daily average", CalendarViewMode::daily, StepCountMode::total, std::nullopt, all,
         StepComparison{12345, 6000}, StepComparison{12345, 6000}},
        {"a chart day against the daily average", CalendarViewMode::daily, StepCountMode::total, at(2025, 12, 15), all,
         StepComparison{4321, 6000}, StepComparison{4321, 6000}},
        {"an averaged week: the week's total against the average week", CalendarViewMode::weekly,
         StepCountMode::average, std::nullopt, all, StepComparison{12345, 42000}, StepComparison{12345, 42000}},
        {"a chart day in a week: still the week's total", CalendarViewMode::weekly, StepCountMode::total,
         at(2025, 12, 15), all, StepComparison{12345, 42000}, StepComparison{12345, 42000}},
        {"a month against the average month", CalendarViewMode::monthly, StepCountMode::total, std::nullopt, all,
         StepComparison{12345, 180000}, StepComparison{12345, 180000}},
        {"no average, no comparison", CalendarViewMode::weekly, StepCountMode::total, std::nullopt,
         BaselineAverages{6000, std::nullopt, 180000}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeInputs in = inputs(c.mode, wednesday, c.countMode);
        // All cases get this record, but it replaces the live 12345 in just one of them, the daily
        // mode with the 15th as chart day. The record is from 07:00 and the chart date from noon,
        // so the match is again by day.
        in.stepDailyRecords = {rec(at(2025, 12, 15, 7), 4321)};
        in.chartDate = c.chartDate;
        // Each mode has a baseline of its own. Without the weekly one a week has no pair at all,
        // though the daily and monthly averages are still there.
        in.averages = c.averages;
        EXPECT_EQ(HomeDashboard::compute(in).comparison, c.dashboard);
        EXPECT_EQ(StepCountDisplay::compute(in).comparison, c.card);
    }
}

TEST(HomeFiguresTest, InsightContentByMode)
{
    using Content = HomeInsightPresenter::Content;
    struct Case
    {
        HomeInsightMode mode;
        const char* message;
        bool hasComparison;
        Content dashboard, card;
    };
    // The dashboard's insight slot stays empty in the message mode, where the card shows the
    // message if there is one. The comparison needs a pair to show; the yearly goal needs neither
    // a message nor a pair.
    const Case cases[] = {
        {HomeInsightMode::off, "Keep going", true, Content::none, Content::none},
        {HomeInsightMode::motivationalMessage, "Keep going", true, Content::none, Content::message},
        {HomeInsightMode::motivationalMessage, "", true, Content::none, Content::none},
        {HomeInsightMode::stepComparison, "Keep going", true, Content::stepComparison, Content::stepComparison},
        {HomeInsightMode::stepComparison, "Keep going", false, Content::none, Content::none},
        {HomeInsightMode::yearlyGoal, "", false, Content::yearlyGoal, Content::yearlyGoal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " '" << c.message << "' " << c.hasComparison);
        EXPECT_EQ(HomeInsightPresenter::dashboardContent(c.mode, c.hasComparison), c.dashboard);
        EXPECT_EQ(HomeInsightPresenter::cardContent(c.mode, QString::fromUtf8(c.message), c.hasComparison), c.card);
    }

    // Through the presenters' own values: no average for a week hides the comparison.
    HomeInputs in = inputs(CalendarViewMode::weekly, wednesday);
    in.insightMode = HomeInsightMode::stepComparison;
    EXPECT_EQ(StepCountDisplay::compute(in).insightContent, Content::stepComparison);
    // The insight mode still asks for the comparison; with the weekly average gone, the pair and
    // with it the content disappear.
    in.averages.weekly.reset();
    EXPECT_EQ(StepCountDisplay::compute(in).insightContent, Content::none);
    EXPECT_EQ(HomeDashboard::compute(in).insightContent, Content::none);
}

TEST(HomeFiguresTest, MessageFontSizeFollowsTheCardWidth)
{
    // The size is the width divided by 20, held within 16 to 24: 330 gives 16.5, 600 would give 30
    // and is lowered to 24, and 0 is raised to 16.
    const std::pair<double, double> cases[] = {{320, 16}, {400, 20}, {600, 24}, {0, 16}, {480, 24}, {330, 16.5}};
    for (const auto& [width, size] : cases)
        EXPECT_DOUBLE_EQ(HomeInsightPresenter::messageFontSize(width), size) << width;
    // Comparisons with NaN are false, so a plain clamp could pass it on as the font size. The
    // lower limit is expected instead.
    EXPECT_DOUBLE_EQ(HomeInsightPresenter::messageFontSize(std::numeric_limits<double>::quiet_NaN()), 16);
}

// Covers the two steps of the stacked card: refresh gathers the figures from the records in the
// inputs, and compute turns them into texts and a share. The live store's 12345 appears in no
// expectation, so a card that fell back on the store would fail here.
TEST(HomeFiguresTest, StackedCardRefreshWorksFromItsOwnRecords)
{
    struct Case
    {
        const char* name;
        HomeInputs in;
        qint64 steps;
        const char *stepsText, *stepsLabel, *distance, *calories, *flights;
        qint64 shareSteps;
        std::optional<qint64> shareFlights;
    };
    const QList<StepDailyRecord> pastWeek = [] {
        QList<StepDailyRecord> days;
        for (int d = 7; d <= 13; ++d)
            days.append(rec(at(2025, 12, d), 10000, 5, 200));
        return days;
    }();
    // The 19th lies after today, which leaves the 14th and the 15th: 8000 steps, 5 km and 300 kcal
    // in total, or 4000, 2.5 and 150 as an average.
    const QList<StepDailyRecord> runningWeek = {
        rec(at(2025, 12, 14), 3000, 2, 100), rec(at(2025, 12, 15), 5000, 3, 200), rec(at(2025, 12, 19), 7000, 4, 300)};
    HomeInputs storedDay = inputs(CalendarViewMode::daily, at(2025, 12, 15));
    // The daily mode reads selectedRecord, so this record alone supplies the day's figures. 4.321
    // km reads 4.32 and 210.6 kcal reads 211.
    storedDay.selectedRecord = rec(at(2025, 12, 15), 6543, 4.321, 210.6, 4);
    HomeInputs chartInWeek = week(StepCountMode::total, runningWeek);
    // The chart day changes the shown steps to 5000, while the share keeps the week's 8000.
    chartInWeek.chartDate = at(2025, 12, 15);

    // A day without a record shares 0 flights, whereas a week shares no flight value at all; the
    // optional keeps the two apart.
    const Case cases[] = {
        {"a week past today sums the days up to today", week(StepCountMode::total, runningWeek), 8000, "8,000", "steps",
         "5.00", "300", "0", 8000, std::nullopt},
        {"... and averages them", week(StepCountMode::average, runningWeek), 4000, "4,000", "steps/day", "2.50", "150",
         "0", 4000, std::nullopt},
        {"a week in the future has nothing", week(StepCountMode::total, {}, at(2025, 12, 24)), 0, "0", "steps", "0.00",
         "0", "0", 0, std::nullopt},
        {"seven stored days of 70000 average 10000", week(StepCountMode::average, pastWeek, at(2025, 12, 10)), 10000,
         "10,000", "steps/day", "5.00", "200", "0", 10000, std::nullopt},
        {"an averaged week without a stored day", week(StepCountMode::average, {}, at(2025, 12, 10)), 0, "0",
         "steps/day", "0.00", "0", "0", 0, std::nullopt},
        {"a day without a record", inputs(CalendarViewMode::daily, at(2025, 12, 15)), 0, "0", "steps", "0.00", "0", "0",
         0, 0},
        {"a stored day, with its flights", storedDay, 6543, "6,543", "steps", "4.32", "211", "4", 6543, 4},
        {"a chart day in a week: its record, no flights; the share keeps the week", chartInWeek, 5000, "5,000", "steps",
         "3.00", "200", "0", 8000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No message function is passed, so refresh has to manage without one in every mode tried
        // here.
        const StackedFigures f = StackedFigures::refresh(c.in, {});
        EXPECT_EQ(f.stepCount, c.steps);
        const StackedCard card = StackedCard::compute(c.in, f);
        EXPECT_EQ(card.stepsText, QString::fromUtf8(c.stepsText));
        EXPECT_EQ(card.stepsLabel, QString::fromUtf8(c.stepsLabel));
        EXPECT_EQ(card.distanceText, QString::fromUtf8(c.distance));
        EXPECT_EQ(card.caloriesText, QString::fromUtf8(c.calories));
        EXPECT_EQ(card.flightsText, QString::fromUtf8(c.flights));
        EXPECT_EQ(card.share.stepCount, c.shareSteps);
        EXPECT_EQ(card.share.flightsClimbed, c.shareFlights);
    }
}

// Records each call for a period message, to prove which mode, date and steps the card asks with
// and that a single day does not ask at all.
TEST(HomeFiguresTest, StackedCardAsksForThePeriodMessageWithTheShownSteps)
{
    struct Asked
    {
        CalendarViewMode mode;
        QDateTime date;
        qint64 steps;
    };
    std::vector<Asked> asked;
    const StackedFigures::PeriodMessage periodMessage = [&](CalendarViewMode mode, const QDateTime& date,
                                                            qint64 steps) {
        asked.push_back({mode, date, steps});
        return QStringLiteral("period line");
    };
    const QList<StepDailyRecord> stored = {rec(at(2025, 12, 14), 3000), rec(at(2025, 12, 15), 5000)};

    EXPECT_EQ(StackedFigures::refresh(week(StepCountMode::average, stored), periodMessage).message,
              QStringLiteral("period line"));
    // The size is asserted first, because reading asked[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, CalendarViewMode::weekly);
    EXPECT_EQ(asked[0].date, wednesday);
    EXPECT_EQ(asked[0].steps, 4000) << "the per-day average that is shown";

    HomeInputs month = inputs(CalendarViewMode::monthly, wednesday);
    // The month's records are replaced by the two stored days. In the total mode the message is
    // asked for with their sum, 3000 + 5000, and not with an average.
    month.periodRecords = stored;
    StackedFigures::refresh(month, periodMessage);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].mode, CalendarViewMode::monthly);
    EXPECT_EQ(asked[1].steps, 8000);

    HomeInputs day = inputs(CalendarViewMode::daily, at(2025, 12, 15));
    day.selectedRecord = stored[1];
    EXPECT_EQ(StackedFigures::refresh(day, periodMessage).message, stored[1].messageText(day.stepGoal));
    EXPECT_EQ(asked.size(), 2u) << "a day's line is its record's";
}

TEST(HomeFiguresTest, StackedCardGoalKeepsThePeriodWithAChartDay)
{
    // The log starts on the 16th; the days before its first entry count with 10000.
    const QList<GoalChangeEntry> log = {{QStringLiteral("2025-12-16"), 12000}};
    HomeInputs in = week(StepCountMode::total, {rec(at(2025, 12, 15), 5000)});
    in.goalLog = log;
    in.chartDate = at(2025, 12, 15);
    const StackedFigures f = StackedFigures::refresh(in, {});
    const StackedCard weekCard = StackedCard::compute(in, f);
    // In a week the chart day does not narrow the goal: the card keeps 20000 + 60000 = 80000, and
    // 5000 / 80000 is a progress of 0.0625.
    EXPECT_EQ(weekCard.goal, 2 * 10000 + 5 * 12000);
    EXPECT_DOUBLE_EQ(weekCard.progress, 5000.0 / 80000.0);

    HomeInputs day = inputs(CalendarViewMode::daily, at(2025, 12, 18));
    day.goalLog = log;
    day.chartDate = at(2025, 12, 15);
    EXPECT_EQ(StackedCard::compute(day, StackedFigures{}).goal, 10000) << "the chart day's goal in the daily mode";
    // Without the chart day, the selected 18th decides, and the goal logged on the 16th is in
    // force by then.
    day.chartDate.reset();
    EXPECT_EQ(StackedCard::compute(day, StackedFigures{}).goal, 12000);
    day.mode = CalendarViewMode::weekly;
    day.countMode = StepCountMode::average;
    day.stepGoal = 7000;
    // An averaged week ignores the log and takes the goal setting, here 7000.
    EXPECT_EQ(StackedCard::compute(day, StackedFigures{}).goal, 7000);
}

TEST(HomeFiguresTest, TextsFollowTheCalendarsLocaleAndZone)
{
    // 23:30 UTC on Thursday 25 December is already Friday the 26th in Berlin.
    HomeInputs in = inputs(CalendarViewMode::daily, at(2025, 12, 25, 23));
    // The helper makes full hours, so the half hour is added here. Berlin is one hour ahead of UTC
    // in winter, which makes this 00:30 on the 26th.
    in.selectedDate = in.selectedDate.addSecs(30 * 60);
    in.now = in.selectedDate;
    in.calendar = CalendarSettings{QTimeZone("Europe/Berlin"), QLocale(QLocale::German, QLocale::Germany), Qt::Monday};
    // The mark is on the Berlin date; a key taken from the UTC date would be the 25th and miss it.
    in.restDays = {QStringLiteral("2025-12-26")};
    const HomeDashboard d = HomeDashboard::compute(in);
    EXPECT_EQ(d.periodTitle, QStringLiteral("Freitag, 26. Dezember"));
    // The separators come from the calendar's locale too: German groups thousands with a point and
    // writes decimals with a comma.
    EXPECT_EQ(d.stepsText, QStringLiteral("12.345"));
    EXPECT_EQ(d.distanceText, QStringLiteral("8,50"));
    const StepCountDisplay v = StepCountDisplay::compute(in);
    EXPECT_EQ(v.heading, QStringLiteral("Freitag"));
    EXPECT_EQ(v.subtitle, QStringLiteral("26. Dezember"));
    EXPECT_TRUE(v.isRestDay) << "the day key is taken in the calendar's zone";

    in.mode = CalendarViewMode::monthly;
    EXPECT_EQ(HomeDashboard::compute(in).periodTitle, QStringLiteral("Dezember 2025"));
    // Today is the 26th in Berlin: 22:00 UTC on the 26th is still today there, 23:00 UTC is the 27th.
    const QList<StepDailyRecord> kept = HomeFigurePresenter::recordsUpToToday(
        {rec(at(2025, 12, 26, 22), 100), rec(at(2025, 12, 26, 23), 200)}, in.now, in.calendar);
    // Asserted before first() is called, which must not be done on an empty list.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().stepCount, 100);
}
