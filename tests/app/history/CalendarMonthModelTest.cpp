// A month of the history's calendar: blanks before day 1 by the week start, whole weeks of positions, weekday
// letters, the reach of a selection, what a tap selects, the cells' data and identity, and which rows a change
// redraws.
#include "app/history/CalendarMonthModel.h"
#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include "tests/app/steps/DataTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::history {
namespace {

// Settings are read through static accessors such as Settings::weekStartsOn(), so a value written
// by one test would still be there for the next. Going through allKeys() covers a newly registered
// key without a change here.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

// Reads the day the way a view would, through the role. A blank position has no valid date time
// behind it, so the returned date is invalid, and tests use that to tell blanks from days.
QDate dayAt(const CalendarMonthModel& model, int row)
{
    return model.data(model.index(row), CalendarMonthModel::DateRole).toDateTime().date();
}

// value<>() yields a default-made struct when the variant holds another type, so a wrong role
// shows up as empty figures in the comparison that follows and not as an error here.
CalendarDayCellValues valuesAt(const CalendarMonthModel& model, int row)
{
    return model.data(model.index(row), CalendarMonthModel::ValuesRole).value<CalendarDayCellValues>();
}

// The blanks are the distance from the week's first day to the 1st. With Qt's numbering, Monday 1
// to Sunday 7, that is the weekday modulo 7 for a Sunday start and the weekday minus 1 for a
// Monday start. 1 July 2025 is a Tuesday, 2, so it has 2 blanks from Sunday and 1 from Monday.
TEST(CalendarMonth, LeadingBlanksForEveryFirstWeekdayUnderBothWeekStarts)
{
    struct Case
    {
        QDate first;
        int sundayStart;
        int mondayStart;
    };
    // 2025's months that begin on each weekday, Sunday to Saturday.
    const Case cases[] = {
        {QDate(2025, 6, 1), 0, 6}, {QDate(2025, 9, 1), 1, 0}, {QDate(2025, 7, 1), 2, 1}, {QDate(2025, 1, 1), 3, 2},
        {QDate(2025, 5, 1), 4, 3}, {QDate(2025, 8, 1), 5, 4}, {QDate(2025, 2, 1), 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(leadingBlankCount(c.first, u"Sunday"), c.sundayStart);
        EXPECT_EQ(leadingBlankCount(c.first, u"Monday"), c.mondayStart);
        // One rule: every value but exactly "Sunday" starts the week on Monday.
        EXPECT_EQ(leadingBlankCount(c.first, u"sunday"), c.mondayStart);
        // A real weekday name gets no special treatment: Saturday counts from Monday just as the
        // empty string below does.
        EXPECT_EQ(leadingBlankCount(c.first, u"Saturday"), c.mondayStart);
        EXPECT_EQ(leadingBlankCount(c.first, u""), c.mondayStart);
    }
}

TEST(CalendarMonth, PositionsAreWholeWeeksForEveryMonthLength)
{
    // The number of positions is blanks plus days, rounded up to a multiple of 7. March 2025 from
    // Sunday is 6 + 31 = 37, which takes 42. November 2025 from Monday is 5 + 30 = 35, which is
    // already whole, while its sixth blank from Sunday makes 36 and adds a full row.
    struct Case
    {
        QDate first;
        const char* weekStart;
        int blanks;
        int positions;
    };
    const Case cases[] = {
        {QDate(2026, 2, 1), "Sunday", 0, 28}, // 28 days from a Sunday: four rows exactly
        {QDate(2026, 2, 1), "Monday", 6, 35},  {QDate(2024, 2, 1), "Sunday", 4, 35}, // 29 days
        {QDate(2025, 3, 1), "Sunday", 6, 42}, // 31 days from a Saturday: six rows
        {QDate(2025, 3, 1), "Monday", 5, 42},  {QDate(2025, 11, 1), "Sunday", 6, 42}, // 30 days from a Saturday
        {QDate(2025, 11, 1), "Monday", 5, 35}, {QDate(2025, 6, 1), "Sunday", 0, 35},  // 30 days from a Sunday
        {QDate(2025, 12, 1), "Monday", 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.toString(Qt::ISODate).toStdString() << " " << c.weekStart);
        const QString weekStart = QString::fromLatin1(c.weekStart);
        // The empty tables, a today years after all the cases and the missing selection leave only
        // the layout to be checked.
        const QList<CalendarDayInput> cells =
            calendarMonthCells(c.first, {}, QDate(2030, 1, 1), {}, SelectionGranularity::daily, weekStart);
        // This has to be an ASSERT: the checks below index into the list with at(), which must not
        // go past its end.
        ASSERT_EQ(cells.size(), c.positions);
        // The count is also computed on its own from blanks and days, so it has to agree with the
        // length of the list that was really built.
        EXPECT_EQ(gridPositionCount(c.blanks, c.first.daysInMonth()), c.positions);
        for (int i = 0; i < c.blanks; ++i)
            EXPECT_FALSE(cells.at(i).date.isValid()) << "leading blank " << i;
        EXPECT_EQ(cells.at(c.blanks).date, c.first);
        // Position of the month's last day. For March 2025 from Sunday that is 6 + 31 - 1 = 36,
        // leaving positions 37 to 41 as trailing blanks.
        const int last = c.blanks + c.first.daysInMonth() - 1;
        EXPECT_EQ(cells.at(last).date, c.first.addDays(c.first.daysInMonth() - 1));
        for (int i = last + 1; i < cells.size(); ++i)
            EXPECT_FALSE(cells.at(i).date.isValid()) << "trailing blank " << i;
        // The first day lands in the weekday column of the header.
        EXPECT_EQ(DayCalendar::weekStartDay(c.first, weekStart).addDays(c.blanks), c.first);
    }
}

// The letters are a separate list from the cells, so both must apply the same week start rule;
// otherwise each letter would stand over the wrong weekday.
TEST(CalendarMonth, WeekdayLettersFollowTheSameWeekStart)
{
    EXPECT_EQ(weekdaySymbols(u"Sunday"), (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_EQ(weekdaySymbols(u"Monday"), (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
    // An unknown value starts the grid on Monday, so the letters do too.
    EXPECT_EQ(weekdaySymbols(u"Someday"), weekdaySymbols(u"Monday"));
    // The letters come from the locale's day names: Montag, Dienstag, Mittwoch, Donnerstag,
    // Freitag, Samstag, Sonntag.
    EXPECT_EQ(weekdaySymbols(u"Monday", QLocale(QLocale::German, QLocale::Germany)),
              (QStringList{"M", "D", "M", "D", "F", "S", "S"}));
}

TEST(CalendarMonth, SelectionReachesTheDayTheWeekOrTheMonth)
{
    // The week of this day runs from 9 to 15 March when it starts on Sunday and from 10 to 16
    // March when it starts on Monday. The 9th and the 16th therefore change sides between the two
    // settings.
    const QDate wednesday(2025, 3, 12);
    struct Case
    {
        QDate day;
        SelectionGranularity granularity;
        const char* weekStart;
        bool selected;
    };
    const Case cases[] = {
        {wednesday, SelectionGranularity::daily, "Sunday", true},
        {QDate(2025, 3, 13), SelectionGranularity::daily, "Sunday", false},
        {QDate(2025, 3, 9), SelectionGranularity::weekly, "Sunday", true},   // the Sunday that starts its week
        {QDate(2025, 3, 15), SelectionGranularity::weekly, "Sunday", true},  // its Saturday
        {QDate(2025, 3, 16), SelectionGranularity::weekly, "Sunday", false}, // next week
        {QDate(2025, 3, 9), SelectionGranularity::weekly, "Monday", false},  // the week before, from Monday
        {QDate(2025, 3, 10), SelectionGranularity::weekly, "Monday", true},
        {QDate(2025, 3, 16), SelectionGranularity::weekly, "Monday", true},
        {QDate(2025, 3, 1), SelectionGranularity::monthly, "Sunday", true},
        {QDate(2025, 3, 31), SelectionGranularity::monthly, "Sunday", true},
        {QDate(2024, 3, 12), SelectionGranularity::monthly, "Sunday", false}, // the same month a year before
        {QDate(2025, 4, 1), SelectionGranularity::monthly, "Sunday", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.toString(Qt::ISODate).toStdString() << " "
                                        << static_cast<int>(c.granularity) << " " << c.weekStart);
        EXPECT_EQ(isSelectedDay(c.day, wednesday, c.granularity, QString::fromLatin1(c.weekStart)), c.selected);
    }
    // An invalid date on either side is never selected, even at the widest reach. The first call
    // is a grid without a selection, the second a blank position.
    EXPECT_FALSE(isSelectedDay(wednesday, QDate(), SelectionGranularity::monthly, u"Sunday"));
    EXPECT_FALSE(isSelectedDay(QDate(), wednesday, SelectionGranularity::monthly, u"Sunday"));
    // The names are matched exactly, case included, and a name that is not known falls back to
    // daily.
    EXPECT_EQ(selectionGranularityFrom(u"weekly"), SelectionGranularity::weekly);
    EXPECT_EQ(selectionGranularityFrom(u"monthly"), SelectionGranularity::monthly);
    EXPECT_EQ(selectionGranularityFrom(u"Weekly"), SelectionGranularity::daily);
}

// The result has three outcomes. A valid date is the new selection, an invalid QDate means the
// selection is cleared, and nullopt means the tap is ignored. Callers must keep the last two
// apart, or a tap on a blank would wipe the selection.
TEST(CalendarMonth, TapSelectsClearsOrIgnores)
{
    const QDate today(2025, 3, 20);
    const QDate past(2025, 3, 12);
    using G = SelectionGranularity;
    EXPECT_EQ(selectionAfterTap(past, today, QDate(), G::daily), past);
    EXPECT_EQ(selectionAfterTap(past, today, past, G::daily), QDate()) << "a second tap clears a day";
    EXPECT_EQ(selectionAfterTap(past, today, QDate(2025, 3, 2), G::daily), past) << "another day moves it";
    // Only a daily selection toggles. Under weekly and monthly the same day comes back, so the
    // caller still gets a date for the tap.
    EXPECT_EQ(selectionAfterTap(past, today, past, G::weekly), past) << "a week stays selected";
    EXPECT_EQ(selectionAfterTap(past, today, past, G::monthly), past);
    // Today itself is allowed; the limit is strictly after today, as the next check shows.
    EXPECT_EQ(selectionAfterTap(today, today, QDate(), G::daily), today);
    EXPECT_EQ(selectionAfterTap(today.addDays(1), today, QDate(), G::daily), std::nullopt) << "tomorrow";
    EXPECT_EQ(selectionAfterTap(QDate(), today, QDate(), G::daily), std::nullopt) << "a blank position";
}

TEST(CalendarMonth, TablesReadAsQmlHandsThemIn)
{
    // Keys arrive as text, as JavaScript object keys do. Only whole numbers from 1 to 31 are kept,
    // so "0", "32", "x" and "2.5" are dropped without harming the other entries.
    const QVariantMap progresses{{"7", 0.5}, {"31", 1.0}, {"0", 1.0}, {"32", 1.0}, {"x", 1.0}, {"2.5", 1.0}};
    const QHash<int, double> table = dayDoubleTable(progresses);
    EXPECT_EQ(table, (QHash<int, double>{{7, 0.5}, {31, 1.0}}));
    // Counts may arrive as doubles and become integers. A negative count is raised to 0 and its
    // day stays in the table. A QVariantHash is read just like a QVariantMap.
    EXPECT_EQ(dayIntegerTable(QVariantHash{{"3", 4321.0}, {"4", -1}}), (QHash<int, qint64>{{3, 4321}, {4, 0}}));
    EXPECT_EQ(dayTextListTable(QVariantMap{{"5", QVariantList{"Walking", "Yoga"}}}),
              (QHash<int, QStringList>{{5, {"Walking", "Yoga"}}}));
    // A list of days may mix integers, doubles and numeric text. Each is turned into a day number
    // first, and then 40 and -2 fall out of the range.
    EXPECT_EQ(daySet(QVariantList{1, 15.0, "20", 40, -2}), (QSet<int>{1, 15, 20}));
    // An unset property or a value of the wrong kind gives an empty table, so a binding that is
    // not ready yet simply shows no figures.
    EXPECT_TRUE(daySet(QVariant()).isEmpty());
    EXPECT_TRUE(dayDoubleTable(QVariant(3)).isEmpty());
}

TEST(CalendarMonth, CellsCarryTheirDaysData)
{
    // The days are chosen to overlap. Day 3 is both a workout day and has known kinds, day 6 is
    // only a workout day, day 4 is both a rest day and the selected one, and day 5 is in no table.
    CalendarMonthData data;
    data.stepCounts = {{3, 12000}, {4, 300}};
    data.dayProgresses = {{3, 1.0}, {4, 0.03}};
    data.dayGoals = {{3, 9000}, {4, 10000}};
    data.restDays = {4, 31};
    data.dayWorkoutTypes = {{3, {"Running", "Yoga"}}};
    data.workoutDays = {3, 6};
    const QDate first(2025, 3, 1); // a Saturday
    const QList<CalendarDayInput> cells =
        calendarMonthCells(first, data, QDate(2025, 3, 20), QDate(2025, 3, 4), SelectionGranularity::daily, u"Sunday");
    // The 1st stands after six blanks, so a day is at 6 + day - 1; day 3 is at position 8.
    const auto cell = [&](int day) { return cells.at(6 + day - 1); };
    EXPECT_EQ(cell(3).stepCount, 12000);
    EXPECT_EQ(cell(3).progress, 1.0);
    EXPECT_EQ(cell(3).goal, 9000);
    EXPECT_EQ(cell(5).goal, 0) << "a day without a figure has no goal";
    EXPECT_EQ(cell(3).workoutTypes, (QStringList{"Running", "Yoga"})) << "known kinds win over the day list";
    EXPECT_EQ(cell(6).workoutTypes, QStringList{"Other"}) << "a workout day without kinds draws one symbol";
    EXPECT_TRUE(cell(4).isRestDay);
    EXPECT_TRUE(cell(4).isSelected);
    EXPECT_FALSE(cell(3).isSelected);
    EXPECT_EQ(cell(5).stepCount, 0) << "a day in none of the tables";
    EXPECT_EQ(cell(5).progress, 0.0);
    EXPECT_TRUE(cell(5).workoutTypes.isEmpty());
    EXPECT_FALSE(cell(20).isFuture) << "today";
    EXPECT_TRUE(cell(21).isFuture);
    // The 31st lies after today, and its rest day mark is kept all the same.
    EXPECT_TRUE(cell(31).isRestDay);
    // Position 0 is a blank, which must not pick up a mark from the tables.
    EXPECT_FALSE(cells.at(0).isRestDay);
}

// The members are made before SetUp runs and outlive the models, which are locals of the test
// bodies. A model may therefore hold the settings pointer for its whole life.
class CalendarMonthModelTest : public ::testing::Test
{
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    // Fixes today at 2 January 2026, a Friday. The expected positions and the future days in the
    // tests below rest on this date.
    test::PinnedClock clock{test::at(2026, 1, 2, 9)};
    SettingsManager settings;
};

TEST_F(CalendarMonthModelTest, LastDaysOfDecemberKeepTheirCalendarYear)
{
    // 29 to 31 December 2025 lie in the first week of 2026 by week-based years.
    CalendarMonthModel december;
    december.setSettings(&settings);
    // Checks the model's signals and indexes against the rules of QAbstractItemModel during each
    // change that follows, and aborts the test on a breach.
    QAbstractItemModelTester tester(&december, QAbstractItemModelTester::FailureReportingMode::Fatal);
    december.setMonth(Calendar::startOfDay(QDate(2025, 12, 1)));
    // 1 December 2025 is a Monday, so from Sunday there is one blank: 1 + 31 = 32, rounded up to
    // 35.
    ASSERT_EQ(december.rowCount(), 35);
    const int blanks = leadingBlankCount(QDate(2025, 12, 1), u"Sunday");
    for (int day = 29; day <= 31; ++day) {
        // With one blank, 29 December is at 1 + 29 - 1 = 29.
        const QModelIndex index = december.index(blanks + day - 1);
        // The identity is the ISO date, so a week-based year in its format would turn these three
        // days into 2026.
        EXPECT_EQ(december.data(index, CalendarMonthModel::IdentityRole).toString(),
                  QStringLiteral("2025-12-%1").arg(day));
        EXPECT_EQ(valuesAt(december, index.row()).dayNumberText, QString::number(day));
    }
    EXPECT_EQ(december.yearText(), "2025");
    EXPECT_EQ(december.monthTitle(), "December");
    // Blanks have no date to be named by, so their identity is made from the position. That keeps
    // each one distinct.
    EXPECT_EQ(december.data(december.index(0), CalendarMonthModel::IdentityRole).toString(), "blank-0");

    // A week selected on 31 December reaches into January's grid, and January's 1st to 3rd are 2026's.
    CalendarMonthModel january;
    january.setSettings(&settings);
    january.setMonth(Calendar::startOfDay(QDate(2026, 1, 1)));
    january.setCalendarViewMode("weekly");
    // The time of day is not midnight on purpose, since only the date may count. From Sunday, the
    // week of this Wednesday runs from 28 December to 3 January.
    january.setSelectedDate(QDateTime(QDate(2025, 12, 31), QTime(10, 0), QTimeZone::utc()));
    const int janBlanks = leadingBlankCount(QDate(2026, 1, 1), u"Sunday");
    EXPECT_EQ(janBlanks, 4);
    // All 31 days are checked, so a comparison by week number or weekday alone, which could select
    // a later day too, would fail.
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(valuesAt(january, janBlanks + day - 1).isSelected, day <= 3) << day;
    EXPECT_EQ(january.data(january.index(janBlanks), CalendarMonthModel::IdentityRole).toString(), "2026-01-01");
}

TEST_F(CalendarMonthModelTest, NewSelectionRedrawsOnlyTheCellsThatChanged)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMonth(Calendar::startOfDay(QDate(2025, 3, 15))); // any day of the month shows the month
    ASSERT_EQ(model.rowCount(), 42);
    EXPECT_EQ(model.firstOfMonth(), QDate(2025, 3, 1));

    // The spies are made after the first layout, so they count only what the later changes cause.
    // A reset makes a view rebuild its cells, which a new selection must not do.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSelectedDate(QDate(2025, 3, 12));
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    // dataChanged carries the first and the last changed index as its first two arguments. The
    // 12th is at 6 + 12 - 1 = 17, and both ends name that single row.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 6 + 11);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 6 + 11);

    changed.clear();
    model.setSelectedDate(QDate(2025, 3, 14));
    // The 12th and the 14th are rows 17 and 19. Row 18 between them did not change, so they cannot
    // share one range.
    ASSERT_EQ(changed.count(), 2) << "the old and the new day, apart";

    changed.clear();
    model.setCalendarViewMode("weekly"); // 9 to 15 March
    // The week covers rows 14 to 20, and row 19 was selected before. Neighbouring changed rows are
    // joined into one range, which gives 14 to 18 and then 20 alone.
    ASSERT_EQ(changed.count(), 2) << "9 to 13 and 15 join, 14 stays";
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 6 + 8);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 6 + 12);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 6 + 14);

    changed.clear();
    model.setStepCounts(QVariantMap{{"2", 900}});
    ASSERT_EQ(changed.count(), 1);
    // The 2nd is at row 7. Counts below a thousand are shown in full.
    EXPECT_EQ(valuesAt(model, 6 + 1).stepCountText, "900");

    model.setStepCounts(QVariantMap{{"2", 8569}});
    EXPECT_EQ(valuesAt(model, 6 + 1).stepCountText, "9K") << "no goal handed in yet";
    changed.clear();
    model.setDayGoals(QVariantMap{{"2", 9000}});
    ASSERT_EQ(changed.count(), 1);
    // With a goal of 9,000 the text is cut to 8.5K, while 9K would read as a goal reached. A new
    // goal therefore has to redraw the cell even though the step count is the same.
    EXPECT_EQ(valuesAt(model, 6 + 1).stepCountText, "8.5K");

    changed.clear();
    // The model was set from the 15th before and gets the 1st now. Months are compared by their
    // first day, so nothing is laid out again.
    model.setMonth(Calendar::startOfDay(QDate(2025, 3, 1)));
    EXPECT_EQ(changed.count(), 0) << "the same month";
    EXPECT_EQ(reset.count(), 0);
    // Another month can have another number of rows, which a reset announces. April 2025 starts on
    // a Tuesday: 2 + 30 = 32, so 35 positions.
    model.setMonth(Calendar::startOfDay(QDate(2025, 4, 1)));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 35);
}

TEST_F(CalendarMonthModelTest, LaysOutOnceWhenMadeFromQmlAndSkipsUnchangedTables)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The QML engine calls classBegin before it sets an object's properties and componentComplete
    // after them. The test plays the engine's part; a model made without these calls lays itself
    // out as soon as the month is set, as in the tests above.
    model.classBegin();
    model.setMonth(Calendar::startOfDay(QDate(2025, 3, 1)));
    model.setStepCounts(QVariantMap{{"3", 4000}});
    model.setRestDays(QVariantList{4});
    EXPECT_EQ(model.rowCount(), 0) << "nothing is laid out while the bindings are set";
    model.componentComplete();
    // One reset stands for all three setters, where each would otherwise cause work of its own.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model.rowCount(), 42);
    EXPECT_EQ(valuesAt(model, 6 + 2).stepCountText, "4K");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The values are compared after they are read into tables, so 4000 against 4000.0 and 4
    // against "4" are equal. Without this, each evaluation of a QML binding, which makes a new
    // object, would redraw the cells.
    model.setStepCounts(QVariantMap{{"3", 4000.0}}); // a fresh copy of the same table
    model.setRestDays(QVariantList{"4"});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(CalendarMonthModelTest, TapAsksForTheTappedDayOrClearsOrIgnores)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    model.setMonth(Calendar::startOfDay(QDate(2026, 1, 1))); // today is 2 January 2026, a Friday; four blanks
    QSignalSpy tapped(&model, &CalendarMonthModel::dayTapped);

    model.tap(0);     // a blank
    model.tap(4 + 2); // 3 January: tomorrow
    // A position beyond the last row is ignored like a blank, so a caller need not check the range
    // first.
    model.tap(99);
    EXPECT_EQ(tapped.count(), 0);

    model.tap(4); // 1 January
    ASSERT_EQ(tapped.count(), 1);
    // The day is handed out as midnight in UTC, which keeps the calendar date the same whatever
    // the local time zone.
    EXPECT_EQ(tapped.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));

    // A tap only asks. The date becomes the selection when the receiver hands it back, as here,
    // and the second tap on the same day relies on that.
    model.setSelectedDate(tapped.at(0).at(0));
    model.tap(4);
    ASSERT_EQ(tapped.count(), 2);
    // Clearing is sent as an invalid date time in the same signal, so a receiver can store the
    // value without a special case.
    EXPECT_FALSE(tapped.at(1).at(0).toDateTime().isValid()) << "a second tap clears the day";

    model.setCalendarViewMode("monthly");
    model.tap(4 + 1); // today
    ASSERT_EQ(tapped.count(), 3);
    EXPECT_EQ(tapped.at(2).at(0).toDateTime().date(), QDate(2026, 1, 2));
}

TEST(CalendarMonth, TheKeysMoveOverTheMonthsDaysUpToToday)
{
    // December 2025 from Sunday: one blank before the 1st (a Monday); today is the 17th.
    QList<QDate> cells{QDate()};
    for (int day = 1; day <= 31; ++day)
        cells.append(QDate(2025, 12, day));
    // Fills the last week, so that the keys also have trailing blanks they must not land on: 1 +
    // 31 = 32, padded to 35.
    while (cells.size() < 35)
        cells.append(QDate());
    const QDate today(2025, 12, 17);
    const auto at = [](int day) { return day; }; // the position of the day, after the one blank
    struct Case
    {
        const char* name;
        int from;
        Qt::Key key;
        int expected;
    };
    // A move that would leave the month or pass today keeps the position; down from the 12th would
    // be the 19th, after the 17th. The result -1 is for keys the grid does not handle, which
    // leaves them to the screen.
    const Case cases[] = {
        {"right", at(5), Qt::Key_Right, at(6)},
        {"left", at(5), Qt::Key_Left, at(4)},
        {"down a week", at(5), Qt::Key_Down, at(12)},
        {"up a week", at(12), Qt::Key_Up, at(5)},
        {"left from the first stays", at(1), Qt::Key_Left, at(1)},
        {"up out of the month stays", at(3), Qt::Key_Up, at(3)},
        {"right into tomorrow stays", at(17), Qt::Key_Right, at(17)},
        {"down past today stays", at(12), Qt::Key_Down, at(12)},
        {"home", at(12), Qt::Key_Home, at(1)},
        {"end is today", at(3), Qt::Key_End, at(17)},
        {"from none, the first", -1, Qt::Key_Right, at(1)},
        {"page down is the screen's", at(5), Qt::Key_PageDown, -1},
        {"tab is Tab's", at(5), Qt::Key_Tab, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarKeyPosition(cells, c.from, c.key, today), c.expected) << c.name;
    // On 30 November every day of December is still to come, so even Home, a key the grid handles,
    // finds no position.
    EXPECT_EQ(calendarKeyPosition(cells, -1, Qt::Key_Home, QDate(2025, 11, 30)), -1) << "a month to come has no day";
}

TEST_F(CalendarMonthModelTest, TheKeysStartOnTheSelectedDayAndPickDaysAsTapsDo)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    model.setMonth(Calendar::startOfDay(QDate(2026, 1, 1))); // today is 2 January 2026, a Friday; four blanks
    QSignalSpy tapped(&model, &CalendarMonthModel::dayTapped);
    QSignalSpy moved(&model, &CalendarMonthModel::keyPositionChanged);

    EXPECT_EQ(model.keyPosition(), -1);
    model.enterKeys();
    // Without a selected day in the month the keys start on today, the 2nd, at row 5.
    EXPECT_EQ(model.keyPosition(), 4 + 1) << "today, without a selection in the month";
    model.leaveKeys();
    model.setSelectedDate(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()));
    model.enterKeys();
    EXPECT_EQ(model.keyPosition(), 4) << "the selected day";
    EXPECT_EQ(tapped.count(), 0) << "taking the focus selects nothing";

    // An arrow key both moves and picks: the new day goes out through the same signal as a tap.
    EXPECT_TRUE(model.keyPressed(Qt::Key_Right));
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).toDateTime().date(), QDate(2026, 1, 2));
    model.setSelectedDate(tapped.at(0).at(0));
    // The key counts as handled although the position does not move. Returning false would pass it
    // on to whatever else listens for arrows.
    EXPECT_TRUE(model.keyPressed(Qt::Key_Right)) << "tomorrow: the keys stay";
    EXPECT_EQ(model.keyPosition(), 4 + 1);
    EXPECT_EQ(tapped.count(), 1) << "the day selected already is not tapped again";
    EXPECT_TRUE(model.keyPressed(Qt::Key_Space));
    ASSERT_EQ(tapped.count(), 2);
    EXPECT_FALSE(tapped.at(1).at(0).toDateTime().isValid()) << "Space taps: the day's selection is cleared";
    // False leaves the key to others, matching the -1 that the key table gives for paging.
    EXPECT_FALSE(model.keyPressed(Qt::Key_PageUp));
    model.leaveKeys();
    EXPECT_EQ(model.keyPosition(), -1);
    // The positions checked above run -1, 5, 4, 5, -1, which takes at least four changes.
    EXPECT_GE(moved.count(), 4);

    // In a month before today every day is reached; a month to come has no day for the keys.
    CalendarMonthModel november;
    november.setSettings(&settings);
    november.setMonth(Calendar::startOfDay(QDate(2025, 11, 1)));
    // Neither today nor a selected day lies in November, so the keys start on the 1st.
    november.enterKeys();
    EXPECT_EQ(dayAt(november, november.keyPosition()), QDate(2025, 11, 1));
    // The whole month is past, so End reaches its last day and does not stop at a today.
    EXPECT_TRUE(november.keyPressed(Qt::Key_End));
    EXPECT_EQ(dayAt(november, november.keyPosition()), QDate(2025, 11, 30));
    CalendarMonthModel february;
    february.setSettings(&settings);
    february.setMonth(Calendar::startOfDay(QDate(2026, 2, 1)));
    // All of February 2026 lies after today, so taking the focus leaves the keys without a
    // position.
    february.enterKeys();
    EXPECT_EQ(february.keyPosition(), -1);
}

TEST_F(CalendarMonthModelTest, WeekStartSettingLaysTheMonthOutAgain)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    model.setMonth(Calendar::startOfDay(QDate(2026, 2, 1))); // a Sunday
    // The shortest grid there is: 28 days from a Sunday need no blanks at all.
    EXPECT_EQ(model.rowCount(), 28);
    EXPECT_EQ(model.weekCount(), 4);
    EXPECT_EQ(model.weekdaySymbols().constFirst(), "S");
    EXPECT_EQ(dayAt(model, 0), QDate(2026, 2, 1));

    QSignalSpy layout(&model, &CalendarMonthModel::weekLayoutChanged);
    // No setter of the model is called. The change has to reach it through the settings object it
    // was given.
    Settings::weekStartsOn().write("Monday");
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(model.weekStartsOn(), "Monday");
    // From Monday the same month has six blanks: 6 + 28 = 34, so 35 positions, and the 1st moves
    // from row 0 to row 6.
    EXPECT_EQ(model.rowCount(), 35);
    EXPECT_EQ(model.weekdaySymbols(), (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
    EXPECT_FALSE(dayAt(model, 0).isValid());
    EXPECT_EQ(dayAt(model, 6), QDate(2026, 2, 1));
}

TEST_F(CalendarMonthModelTest, ThemeChangeRecoloursTheDays)
{
    CalendarMonthModel model;
    model.setSettings(&settings);
    model.setMonth(Calendar::startOfDay(QDate(2025, 12, 1)));
    model.setDayProgresses(QVariantMap{{"1", 1.0}});
    const int first = leadingBlankCount(QDate(2025, 12, 1), u"Sunday");
    // A progress of 1.0 counts as completed, and under the default theme that colour is this
    // green.
    EXPECT_EQ(valuesAt(model, first).stepCountColor, QColor(0x34, 0xC7, 0x59));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The custom colour counts only under the custom preset, so both settings are written before
    // the colour is read.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customCompletedColorHex().write("123456");
    EXPECT_EQ(valuesAt(model, first).stepCountColor, QColor(0x12, 0x34, 0x56));
    // Two settings are written and each may redraw, so the test asks for at least one signal and
    // not for an exact number.
    EXPECT_GE(changed.count(), 1);
}

} // namespace
} // namespace vexlo::history
