// The months, year groups, day rows and month tables of the history screen, on a pinned calendar.
#include "app/history/HistoryCalendarData.h"
#include "app/history/HistoryPresenter.h"

#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

namespace vexlo::history {
namespace {

using test::at;
using test::day;

// Reads the current calendar at each call, so inside a test that pins another zone it would return
// that zone.
CalendarSettings utc()
{
    return Calendar::current();
}

// Each call gets a fresh id, so two workouts of the same type on one day remain separate entries.
WorkoutData workout(const QString& type, const QDateTime& start)
{
    WorkoutData data;
    data.id = QUuid::createUuid();
    data.workoutType = type;
    data.startDate = start;
    data.endDate = start.addSecs(1800);
    return data;
}

TEST(HistoryMonths, WithoutRecordsOnlyTheCurrentMonthIsAvailable)
{
    // The current month needs no record to be listed.
    EXPECT_EQ(availableMonths({}, at(2025, 6, 18), utc()), (QList<QDate>{QDate(2025, 6, 1)}));
}

TEST(HistoryMonths, MonthsAreSortedOnceEachAndLeaveOutRecordsAfterToday)
{
    // The records are out of order on purpose. The two March days must give one month, and 2 July
    // lies after today and must not add its own.
    const QList<StepDailyRecord> records{day(at(2025, 3, 4), 10), day(at(2024, 11, 30), 20), day(at(2025, 3, 20), 30),
                                         day(at(2025, 7, 2), 40), day(at(2025, 6, 18, 23, 59), 50)};
    EXPECT_EQ(availableMonths(records, at(2025, 6, 18, 8), utc()),
              (QList<QDate>{QDate(2024, 11, 1), QDate(2025, 3, 1), QDate(2025, 6, 1)}));
}

TEST(HistoryMonths, YearGroupsAndYearsAreNewestFirstAndMonthsOfAYearOldestFirst)
{
    const QList<QDate> months{QDate(2024, 1, 1), QDate(2024, 12, 1), QDate(2025, 2, 1), QDate(2025, 5, 1)};
    const QList<YearGroup> groups = yearGroups(months);
    ASSERT_EQ(groups.size(), 2);
    // A group holds its months newest first, while monthsInYear() below returns the same months
    // oldest first. Code that swaps one for the other would reverse the order.
    EXPECT_EQ(groups[0], (YearGroup{2025, {QDate(2025, 5, 1), QDate(2025, 2, 1)}}));
    EXPECT_EQ(groups[1], (YearGroup{2024, {QDate(2024, 12, 1), QDate(2024, 1, 1)}}));
    EXPECT_EQ(availableYears(months), (QList<int>{2025, 2024}));
    EXPECT_EQ(monthsInYear(months, 2024), (QList<QDate>{QDate(2024, 1, 1), QDate(2024, 12, 1)}));
    EXPECT_TRUE(monthsInYear(months, 2023).isEmpty());
}

TEST(HistoryMonths, RecordsOfAMonthAreNewestFirstAndNotAfterToday)
{
    // The step counts only serve as labels. Of the five, 2 falls in May and 4 is after today,
    // which leaves the 17th, 9th and 2nd as 3, 5, 1.
    const QList<StepDailyRecord> records{day(at(2025, 6, 2), 1), day(at(2025, 5, 31), 2), day(at(2025, 6, 17), 3),
                                         day(at(2025, 6, 19), 4), day(at(2025, 6, 9), 5)};
    QList<qint64> steps;
    for (const StepDailyRecord& record : recordsInMonth(records, QDate(2025, 6, 1), at(2025, 6, 18), utc()))
        steps.append(record.stepCount);
    EXPECT_EQ(steps, (QList<qint64>{3, 5, 1}));
    EXPECT_TRUE(recordsInMonth(records, QDate(2025, 4, 1), at(2025, 6, 18), utc()).isEmpty());
}

TEST(HistoryMonths, TheRecordOfADayIsTheFirstInTheStoresOrder)
{
    // Two records on one day: here the first in the list wins, whereas the month tables take the
    // later one. The lookup and the tables can therefore show different totals for such a day.
    const QList<StepDailyRecord> records{day(at(2025, 6, 2, 9), 100), day(at(2025, 6, 2, 20), 200)};
    // Stops the test when there is no record, since the next line dereferences the result.
    ASSERT_TRUE(recordOnDay(records, QDate(2025, 6, 2), utc()).has_value());
    EXPECT_EQ(recordOnDay(records, QDate(2025, 6, 2), utc())->stepCount, 100);
    EXPECT_FALSE(recordOnDay(records, QDate(2025, 6, 3), utc()).has_value());
}

TEST(HistoryTables, ProgressIsCappedAtOneUsesTheGoalOfTheDayAndTheLaterRecordOfADayWins)
{
    // The goal is 5000 from 10 June on. No entry covers the days before that, so they use the goal
    // passed in, 8000.
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-06-10"), 5000}};
    const QList<StepDailyRecord> records{
        day(at(2025, 6, 3), 4000),   // before the change: the current goal, 8000
        day(at(2025, 6, 12), 2500),  // after it: 5000
        day(at(2025, 6, 14), 12000), // above the goal
        day(at(2025, 6, 15), 0),        day(at(2025, 6, 20), 1000),
        day(at(2025, 6, 20, 18), 4000), // the later record of the 20th
        day(at(2025, 7, 1), 9000),      // another month
    };
    const QMap<int, double> progress = dayProgresses(QDate(2025, 6, 1), records, log, 8000, utc());
    // The 3rd gives 4000 / 8000 and the 12th 2500 / 5000, both 0.5. The 14th would be 2.4 and is
    // capped. The 20th is 4000 / 5000 = 0.8: the later record replaces the earlier one, as a sum
    // of 5000 would give 1.0. The 15th keeps its key with 0.0, while days without a record have no
    // key.
    EXPECT_EQ(progress, (QMap<int, double>{{3, 0.5}, {12, 0.5}, {14, 1.0}, {15, 0.0}, {20, 0.8}}));
    // Step counts are not capped: the 14th keeps its 12000.
    EXPECT_EQ(dayStepCounts(QDate(2025, 6, 1), records, utc()),
              (QMap<int, qint64>{{3, 4000}, {12, 2500}, {14, 12000}, {15, 0}, {20, 4000}}));
    EXPECT_EQ(dayGoals(QDate(2025, 6, 1), records, log, 8000, utc()),
              (QMap<int, qint64>{{3, 8000}, {12, 5000}, {14, 5000}, {15, 5000}, {20, 5000}}));
}

TEST(HistoryTables, RestDaysAreTheMonthsOwnKeys)
{
    // The set has no order, so the day numbers must be sorted for the result. 30 February does not
    // exist and the last key is no date; both are skipped without an error.
    const QSet<QString> keys{QStringLiteral("2025-02-07"), QStringLiteral("2025-02-28"), QStringLiteral("2025-03-01"),
                             QStringLiteral("2025-02-30"), QStringLiteral("junk")};
    EXPECT_EQ(restDays(QDate(2025, 2, 1), keys), (QList<int>{7, 28}));
    EXPECT_EQ(restDays(QDate(2025, 3, 1), keys), (QList<int>{1}));
    EXPECT_TRUE(restDays(QDate(2025, 4, 1), keys).isEmpty());
}

TEST(HistoryTables, WorkoutTypesAreDistinctPerDayInTheOrderOfTheirFirstStart)
{
    // By start time the 5th runs Walking at 7 and 9, Cycling at 12, Running at 18 and Walking at
    // 20. Keeping the first of each type gives Walking, Cycling, Running, so the workouts must be
    // ordered by start before repeats are dropped.
    const QList<WorkoutData> workouts{
        workout(QStringLiteral("Running"), at(2025, 6, 5, 18)), workout(QStringLiteral("Walking"), at(2025, 6, 5, 7)),
        workout(QStringLiteral("Cycling"), at(2025, 6, 5, 12)), workout(QStringLiteral("Walking"), at(2025, 6, 5, 20)),
        workout(QStringLiteral("Walking"), at(2025, 6, 5, 9)),  workout(QStringLiteral("Yoga"), at(2025, 6, 9, 7))};
    const QMap<int, QStringList> types = dayWorkoutTypes(QDate(2025, 6, 1), workouts, utc());
    EXPECT_EQ(types.value(5), (QStringList{"Walking", "Cycling", "Running"}));
    EXPECT_EQ(types.value(9), (QStringList{"Yoga"}));
    // Days without workouts get no entry at all, not an empty list.
    EXPECT_EQ(types.size(), 2);
}

TEST(HistoryTables, AWorkoutAtMidnightOnTheFirstCountsInItsOwnMonthOnly)
{
    // The repository's query includes both ends: the month's end must not take the next month's first instant.
    const QList<WorkoutData> workouts{workout(QStringLiteral("Running"), at(2025, 7, 1, 0, 0)),
                                      workout(QStringLiteral("Walking"), at(2025, 6, 30, 23, 59))};
    const QMap<int, QStringList> june = dayWorkoutTypes(QDate(2025, 6, 1), workouts, utc());
    const QMap<int, QStringList> july = dayWorkoutTypes(QDate(2025, 7, 1), workouts, utc());
    // The walk starts at 23:59 and ends at 00:29 on 1 July, yet it belongs to 30 June alone: the
    // start decides the day.
    EXPECT_EQ(june, (QMap<int, QStringList>{{30, {"Walking"}}}));
    EXPECT_EQ(july, (QMap<int, QStringList>{{1, {"Running"}}}));
}

TEST(HistoryTables, MonthRangesAreHalfOpenInTheCalendarsZone)
{
    // Must come before Calendar::current() is read, because the range takes its zone from there.
    test::PinnedZone zone("Europe/Berlin");
    // The 14th stands for its whole month: the range runs from the first of that month to the
    // first of the next, which is itself excluded.
    const auto [start, next] = monthRange(QDate(2025, 3, 14), Calendar::current());
    EXPECT_EQ(start, QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone("Europe/Berlin")));
    EXPECT_EQ(next, QDateTime(QDate(2025, 4, 1), QTime(0, 0), QTimeZone("Europe/Berlin")));
    // That day has only 23 hours, so the month lasts 2,674,800 seconds. Adding 31 fixed days to
    // the start would miss the next midnight by an hour.
    EXPECT_EQ(start.secsTo(next), 31 * 86400 - 3600); // the clocks go forward on the 30th
}

TEST(HistoryMonths, TheMonthOfAMomentFollowsTheZoneAcrossMonthAndYearBoundariesInEitherOrder)
{
    CalendarSettings berlin = utc();
    berlin.timeZone = QTimeZone("Europe/Berlin");
    // Midnight in Berlin is 23:00 UTC on 31 December, so the year changes an hour earlier than in
    // UTC.
    const QDateTime newYear = QDate(2025, 1, 1).startOfDay(berlin.timeZone);
    // Moments in order and out of it, each against the month a fresh conversion gives.
    const QList<QDateTime> moments{newYear.addSecs(-1),      newYear,
                                   newYear.addSecs(3600),    newYear.addSecs(-3600),
                                   newYear.addDays(31),      newYear.addDays(30),
                                   at(2024, 12, 31, 23, 30), at(2025, 1, 31, 23, 30)};
    // One object answers all the moments, so nothing it keeps from one call may spoil the next,
    // even when the moments jump back across a boundary.
    MonthOfMoment monthOf(berlin);
    for (const QDateTime& moment : moments)
        EXPECT_EQ(monthOf(moment), monthStart(moment.toTimeZone(berlin.timeZone).date()))
            << moment.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(monthOf(newYear.addSecs(-1)), QDate(2024, 12, 1));
    EXPECT_EQ(monthOf(at(2024, 12, 31, 23, 30)), QDate(2025, 1, 1)) << "23:30 UTC is past midnight in Berlin";
    // An invalid moment gives an invalid date and no month.
    EXPECT_FALSE(monthOf(QDateTime()).isValid());
    EXPECT_EQ(monthOf(newYear), QDate(2025, 1, 1)) << "an invalid moment leaves the next one right";
}

TEST(HistoryTables, WeekRowsFollowTheWeekStart)
{
    // The expected rows are the blanks before the 1st plus the days of the month, divided by 7 and
    // rounded up. March 2025 from Monday has 5 + 31 = 36 cells, so 6 rows; February 2015 from
    // Sunday has 0 + 28, so exactly 4.
    struct Case
    {
        QDate month;
        const char* weekStartsOn;
        int rows;
    };
    const Case cases[] = {
        {QDate(2015, 2, 1), "Sunday", 4},  // 28 days from a Sunday
        {QDate(2015, 2, 1), "Monday", 5},  // the same February from Monday: 6 blanks first
        {QDate(2025, 3, 1), "Sunday", 6},  // 31 days from a Saturday
        {QDate(2025, 3, 1), "Monday", 6},  // 5 blanks and 31 days
        {QDate(2025, 6, 1), "Monday", 6},  // a Sunday first: 6 blanks
        {QDate(2025, 9, 1), "Monday", 5},  // a Monday first: no blank
        {QDate(2025, 9, 1), "Tuesday", 5}, // any other value is Monday
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekRows(c.month, QString::fromLatin1(c.weekStartsOn)), c.rows)
            << c.month.toString(Qt::ISODate).toStdString() << " " << c.weekStartsOn;
}

TEST(HistoryRules, ModesAndControlsFollowTheSystemVersionAndWidth)
{
    using W = WidthClass;
    // At 27 a stored choice of list is overridden; at 26 and 25 the chosen mode stands.
    EXPECT_EQ(effectiveViewMode(27, HistoryViewMode::list), HistoryViewMode::calendar);
    EXPECT_EQ(effectiveViewMode(26, HistoryViewMode::list), HistoryViewMode::list);
    EXPECT_EQ(effectiveViewMode(25, HistoryViewMode::calendar), HistoryViewMode::calendar);
    EXPECT_TRUE(usesNavigationToolbar(26));
    EXPECT_FALSE(usesNavigationToolbar(25));

    struct Case
    {
        int version;
        // Empty when the width class is not known, which is a case of its own and not the same as
        // compact.
        std::optional<WidthClass> width;
        qsizetype years;
        bool months, yearsMenu, modeMenu;
    };
    // At 26 the width decides: compact shows the months menu, regular the years menu if there are
    // at least two years, and no width neither of them. At 27 the years menu depends only on the
    // number of years, and the months and mode menus are gone.
    const Case cases[] = {
        {26, W::compact, 2, true, false, true},   {26, W::regular, 2, false, true, true},
        {26, W::regular, 1, false, false, true},  {26, std::nullopt, 3, false, false, true},
        {27, W::compact, 2, false, true, false},  {27, std::nullopt, 2, false, true, false},
        {27, W::regular, 1, false, false, false}, {25, W::compact, 4, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showsMonthsMenu(c.version, c.width), c.months) << c.version;
        EXPECT_EQ(showsYearsMenu(c.version, c.width, c.years), c.yearsMenu) << c.version << " " << c.years;
        EXPECT_EQ(showsViewModeMenu(c.version), c.modeMenu) << c.version;
    }
    // Chips need both the calendar mode and a choice of at least two years, so three years in list
    // mode still show none.
    EXPECT_TRUE(showsYearChips(HistoryViewMode::calendar, 2));
    EXPECT_FALSE(showsYearChips(HistoryViewMode::calendar, 1));
    EXPECT_FALSE(showsYearChips(HistoryViewMode::list, 3));
    // The symbol is taken from the other mode, so the control shows what it would switch to, not
    // what is on screen.
    EXPECT_EQ(modeSymbol(otherMode(HistoryViewMode::calendar)), "list.bullet");
    EXPECT_EQ(modeSymbol(otherMode(HistoryViewMode::list)), "calendar");
}

TEST(HistoryRules, TitlesAndMonthTexts)
{
    // Calendar mode titles by the year and ignores the month; list mode does the opposite, which
    // is why the 2024 below has no effect on "March 2025".
    EXPECT_EQ(title(HistoryViewMode::calendar, 2025, QDate(2025, 3, 1)), "2025");
    // A year of five digits must come out without a group separator, which number formatting by
    // locale could add.
    EXPECT_EQ(title(HistoryViewMode::calendar, 12025, QDate(2025, 3, 1)), "12025");
    EXPECT_EQ(title(HistoryViewMode::list, 2024, QDate(2025, 3, 1)), "March 2025");
    EXPECT_EQ(monthChipText(QDate(2025, 9, 1)), "Sep");
    EXPECT_EQ(monthMenuText(QDate(2025, 9, 1)), "September");
    // Passed in explicitly, so the month name must follow this locale and not the current
    // calendar's.
    const CalendarSettings german{QTimeZone::utc(), QLocale(QLocale::German, QLocale::Germany), Qt::Monday};
    EXPECT_EQ(title(HistoryViewMode::list, 2025, QDate(2025, 3, 1), german), QString::fromUtf8("März 2025"));
}

} // namespace
} // namespace vexlo::history
