/*
 * Pins the settings enums in three ways: their raw texts, their display names and the date
 * arithmetic of the baseline window. A template helper compares the cases of an enum with a list
 * of raw texts and converts each one in both directions, so order and spelling are both fixed. The
 * display names and the window starts run from tables of input and expected result. None of these
 * tests uses the settings fixture; the calendar a window needs is built by hand, with its zone,
 * locale and first weekday given.
 */
#include "app/settings/SettingsEnums.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Builds the calendar from a zone name with US English and a Sunday start fixed, so the rows of a
// table vary in their zone alone and the machine's own locale and zone play no part.
CalendarSettings calendarIn(const char* zone)
{
    return {QTimeZone(zone), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
}

// The list must hold the raw texts in the order of allCases, so adding, dropping or reordering a
// case fails here until the list is changed with it. Pass texts with at least one character, since
// the loop reads the first one.
template <typename E> void expectCases(const QList<QString>& raws)
{
    const QList<E> cases = allCases<E>();
    // A fatal check: with unequal sizes the loop below would index past the end of raws. It leaves
    // this helper but not the calling test, which goes on with its next enum.
    ASSERT_EQ(cases.size(), raws.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), raws[i]);
        EXPECT_EQ(fromRawValue<E>(raws[i]), cases[i]);
        // Exact and case-sensitive: the same word capitalised, or with a space, builds nothing.
        QString capitalised = raws[i];
        // For example "thirtyDays" becomes "ThirtyDays", which names no case.
        capitalised[0] = capitalised[0].toUpper();
        EXPECT_EQ(fromRawValue<E>(capitalised), std::nullopt) << capitalised.toStdString();
        EXPECT_EQ(fromRawValue<E>(raws[i] + u' '), std::nullopt);
    }
    EXPECT_EQ(fromRawValue<E>(u""), std::nullopt);
}

} // namespace

TEST(SettingsEnums, CasesInOrderWithTheirRawTexts)
{
    expectCases<TrodboardPeriod>({"day", "monthToDate"});
    expectCases<TrodboardRankMode>({"steps", "distance"});
    expectCases<StepCountMode>({"total", "average"});
    expectCases<MapStyleOption>({"standard", "satellite"});
    expectCases<CalendarViewMode>({"daily", "weekly", "monthly"});
    expectCases<HistoryViewMode>({"list", "calendar"});
    expectCases<HomeInsightMode>({"off", "motivationalMessage", "stepComparison", "yearlyGoal"});
    expectCases<AverageBaselineWindow>({"thirtyDays", "threeMonths", "oneYear", "allTime"});
    expectCases<SortOption>({"newest", "oldest", "mostVoted"});
}

// A label is not derived from the raw text: raw "daily" shows as "Day" and raw "stepComparison" as
// "Average". Wording can therefore change here without touching what is stored.
TEST(SettingsEnums, DisplayNames)
{
    const std::pair<QString, QString> names[] = {
        {displayName(MapStyleOption::standard), "Standard"},
        {displayName(MapStyleOption::satellite), "Satellite"},
        {displayName(CalendarViewMode::daily), "Day"},
        {displayName(CalendarViewMode::weekly), "Week"},
        {displayName(CalendarViewMode::monthly), "Month"},
        {displayName(HistoryViewMode::list), "List"},
        {displayName(HistoryViewMode::calendar), "Calendar"},
        {displayName(HomeInsightMode::off), "Off"},
        {displayName(HomeInsightMode::motivationalMessage), "Message"},
        {displayName(HomeInsightMode::stepComparison), "Average"},
        {displayName(HomeInsightMode::yearlyGoal), "Yearly Goal"},
        {displayName(AverageBaselineWindow::thirtyDays), "Last 30 days"},
        {displayName(AverageBaselineWindow::threeMonths), "Last 3 months"},
        {displayName(AverageBaselineWindow::oneYear), "Last year"},
        {displayName(AverageBaselineWindow::allTime), "All time"},
        {displayName(SortOption::newest), "Newest"},
        {displayName(SortOption::oldest), "Oldest"},
        {displayName(SortOption::mostVoted), "Most Voted"},
    };
    for (const auto& [actual, expected] : names)
        EXPECT_EQ(actual, expected);
}

TEST(SettingsEnums, BaselineWindowStartKeepsTheTimeOfDay)
{
    struct Case
    {
        // Names the zone that calendarIn builds, and has to be the zone in which from is written;
        // otherwise the kept wall-clock time would be another one.
        const char* zone;
        AverageBaselineWindow window;
        QDateTime from; // wall-clock time in the zone
        // Empty where the window has no start: for allTime, and for any window counted from an
        // invalid time.
        std::optional<QDateTime> expected;
    };
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone newYork("America/New_York");
    // Zone lookup depends on the time zone data at hand. Without New York the summer time rows
    // would compare invalid times, so the test stops here.
    ASSERT_TRUE(newYork.isValid());
    const Case cases[] = {
        {"UTC", AverageBaselineWindow::thirtyDays, QDateTime({2025, 3, 31}, {14, 0}, utc),
         QDateTime({2025, 3, 1}, {14, 0}, utc)},
        {"UTC", AverageBaselineWindow::oneYear, QDateTime({2025, 3, 31}, {14, 0}, utc),
         QDateTime({2024, 3, 31}, {14, 0}, utc)},
        // A day the earlier month lacks becomes its last day.
        {"UTC", AverageBaselineWindow::threeMonths, QDateTime({2025, 5, 31}, {9, 15}, utc),
         QDateTime({2025, 2, 28}, {9, 15}, utc)},
        {"UTC", AverageBaselineWindow::oneYear, QDateTime({2024, 2, 29}, {8, 0}, utc),
         QDateTime({2023, 2, 28}, {8, 0}, utc)},
        // Across a change to summer time the wall clock is kept, not a count of 24-hour days.
        {"America/New_York", AverageBaselineWindow::thirtyDays, QDateTime({2025, 3, 31}, {14, 0}, newYork),
         QDateTime({2025, 3, 1}, {14, 0}, newYork)},
        // 02:30 does not exist on 9 March 2025 in New York; it lands just after the gap.
        {"America/New_York", AverageBaselineWindow::thirtyDays, QDateTime({2025, 4, 8}, {2, 30}, newYork),
         QDateTime({2025, 3, 9}, {3, 30}, newYork)},
        {"UTC", AverageBaselineWindow::allTime, QDateTime({2025, 3, 31}, {14, 0}, utc), std::nullopt},
        {"UTC", AverageBaselineWindow::thirtyDays, QDateTime(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + rawValue(c.window).toStdString() + " " +
                     c.from.toString(Qt::ISODate).toStdString());
        // Worked example: 31 March 14:00 in New York less thirty days is 1 March 14:00, which is
        // 719 real hours earlier, because the clocks went forward on 9 March. Going back 720 hours
        // would give 13:00.
        const auto start = startDate(c.window, c.from, calendarIn(c.zone));
        // Fatal, so that a start found below guarantees an expected value to dereference.
        ASSERT_EQ(start.has_value(), c.expected.has_value());
        if (start) {
            // Compared as instants, so a result one hour off around the change to summer time
            // fails even though its date is right.
            EXPECT_EQ(start->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch())
                << start->toString(Qt::ISODate).toStdString();
        }
    }
}
