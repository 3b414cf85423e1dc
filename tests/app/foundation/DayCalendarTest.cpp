/*
 * Checks day, week and month arithmetic done on a zone's local clock rather than in fixed 24-hour
 * steps. Most tests run a table of cases: each builds a DayCalendar for the case's zone, applies
 * one operation and compares the resulting instant with one written out by hand. The zones and
 * dates are picked so that clocks jump, midnight is missing or the local day differs from the UTC
 * day. Invalid input must come out as an invalid moment or as no moment at all. The week labels,
 * day keys and the calendar currently in force are covered at the end.
 */
#include "app/foundation/DayCalendar.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vexlo;

namespace {

// Fixed here because month names in labels depend on the locale, and the machine's own locale
// would make the expected texts vary.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Qt gives an invalid zone for an id it cannot find, so a machine without that zone's data is
// reported here by name. The check is an EXPECT because a function returning a value cannot use
// ASSERT.
QTimeZone zoneNamed(const char* name)
{
    const QTimeZone zone(name);
    EXPECT_TRUE(zone.isValid()) << name;
    return zone;
}

CalendarSettings calendarIn(const char* zone, QLocale locale = english)
{
    return {zoneNamed(zone), std::move(locale), Qt::Sunday};
}

/// A moment on the clocks of `zone`; `QDateTime` alone would give an invalid moment in a gap.
QDateTime at(const char* zone, QDate day, QTime time)
{
    return QDateTime(day, time, zoneNamed(zone));
}

// Gives failure messages a readable form; an invalid QDateTime would otherwise print as an empty
// string.
std::string shown(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(Qt::ISODateWithMs).toStdString() : "invalid";
}

// Keeps a missing moment ("none") apart from one that is present but invalid.
std::string shown(const std::optional<QDateTime>& moment)
{
    return moment ? shown(*moment) : "none";
}

} // namespace

TEST(DayCalendar, DaysRunFromOneStartToTheNextOnTheLocalClock)
{
    struct Case
    {
        const char* zone;
        QDate day;
        // Real hours from the start of the day to the start of the next, not hours on the clock
        // face.
        qint64 hours;
        QTime start;
    };
    // Berlin skips an hour on 30 March, leaving 23, and repeats one on 26 October, making 25. São
    // Paulo's day also has 23 hours, but the missing one is the first.
    const Case cases[] = {
        {"Europe/Berlin", {2025, 3, 30}, 23, {0, 0}},
        {"Europe/Berlin", {2025, 10, 26}, 25, {0, 0}},
        {"Europe/Berlin", {2025, 6, 1}, 24, {0, 0}},
        {"America/New_York", {2025, 3, 9}, 23, {0, 0}},
        // Midnight did not exist in São Paulo on 4 November 2018: the day starts at 01:00.
        {"America/Sao_Paulo", {2018, 11, 4}, 23, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString());
        const DayCalendar calendar(zoneNamed(c.zone));
        const QDateTime start = calendar.startOfDay(c.day);
        const QDateTime noon(c.day, QTime(12, 0), calendar.zone());
        EXPECT_EQ(start.toTimeZone(calendar.zone()).time(), c.start);
        // The start found from a date and the one found from a moment within that date must be the
        // same instant.
        EXPECT_EQ(calendar.startOfDay(noon), start);
        // The exclusive end is the next day's start, so the difference is the true length of the
        // day: 23 * 3600 = 82800 seconds for Berlin on 30 March.
        EXPECT_EQ(start.secsTo(calendar.endOfDayExclusive(noon)), c.hours * 3600);
        // The inclusive end lies one millisecond before the exclusive one, which keeps both on the
        // same definition of where a day stops.
        EXPECT_EQ(calendar.endOfDay(noon), calendar.endOfDayExclusive(noon).addMSecs(-1));
        EXPECT_EQ(calendar.dayOf(start), c.day);
        EXPECT_EQ(calendar.dayOf(calendar.endOfDay(noon)), c.day);
        // Late in the evening UTC is already the next day in the east; the calendar day is the local one.
        EXPECT_EQ(calendar.dayOf(QDateTime(c.day, QTime(23, 30), calendar.zone())), c.day);
        EXPECT_TRUE(calendar.isSameDay(start, calendar.endOfDay(noon)));
        // The exclusive end already belongs to the following day, so code testing whether a moment
        // falls within a day must compare with less-than.
        EXPECT_FALSE(calendar.isSameDay(start, calendar.endOfDayExclusive(noon)));
        // The hour is read from the clock, not counted from the start: on 30 March in Berlin noon
        // comes only 11 hours after midnight.
        EXPECT_EQ(calendar.hourOf(noon), 12);
    }
}

TEST(DayCalendar, EndOfDayIsItsLastMillisecond)
{
    struct Case
    {
        const char* zone;
        QDateTime moment;
        QDateTime expected;
    };
    // The moment's own zone does not decide the day; the calendar's does. The invalid moment in
    // the last case must stay invalid.
    const Case cases[] = {
        {"UTC", QDateTime({2025, 3, 1}, {0, 0}, QTimeZone::utc()),
         QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc())},
        {"UTC", QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc()),
         QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc())},
        // 03:00 UTC on 2 March is still 1 March in New York.
        {"America/New_York", QDateTime({2025, 3, 2}, {3, 0}, QTimeZone::utc()),
         at("America/New_York", {2025, 3, 1}, {23, 59, 59, 999})},
        {"America/New_York", at("America/New_York", {2025, 3, 9}, {12, 0}),
         at("America/New_York", {2025, 3, 9}, {23, 59, 59, 999})},
        {"UTC", QDateTime(), QDateTime()},
    };
    for (const auto& c : cases) {
        const QDateTime end = DayCalendar(zoneNamed(c.zone)).endOfDay(c.moment);
        // Validity is compared on its own because a millisecond count does not say whether the
        // moment behind it was valid.
        EXPECT_EQ(end.isValid(), c.expected.isValid()) << shown(c.moment);
        EXPECT_EQ(end.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << shown(end);
    }
}

// A time the clock skips is read with the offset in force before the jump. 02:30 in New York on 9
// March, taken at UTC-5, is 07:30 UTC, which the clock then shows as 03:30. The time therefore
// moves forward by the length of the gap, and does not snap to its end.
TEST(DayCalendar, WallClockTimesInAGapLandJustAfterIt)
{
    struct Case
    {
        const char* zone;
        QDate day;
        QTime time;
        // An empty value means the day or the time is itself invalid, so there is no moment to
        // give; a time in a gap still has one.
        std::optional<QDateTime> expected;
    };
    const QDate springForward(2025, 3, 9); // New York: 02:00 became 03:00
    const QDate fallBack(2025, 11, 2);     // New York: 02:00 became 01:00
    // Expected moments are in UTC so they do not rely on how a local time in a gap is resolved.
    // 02:00 and 03:00 both give 07:00 UTC, since the gap begins at the instant it ends. In the
    // last case QDate turns 30 February into an invalid date.
    const Case cases[] = {
        {"America/New_York", springForward, {1, 59}, QDateTime(springForward, {6, 59}, QTimeZone::utc())},
        {"America/New_York", springForward, {2, 0}, QDateTime(springForward, {7, 0}, QTimeZone::utc())},
        {"America/New_York", springForward, {2, 30}, QDateTime(springForward, {7, 30}, QTimeZone::utc())},
        {"America/New_York", springForward, {3, 0}, QDateTime(springForward, {7, 0}, QTimeZone::utc())},
        {"America/New_York", springForward, {10, 0}, QDateTime(springForward, {14, 0}, QTimeZone::utc())},
        // A time the clocks show twice is one of its two moments.
        {"America/New_York", fallBack, {0, 30}, QDateTime(fallBack, {4, 30}, QTimeZone::utc())},
        {"America/New_York", fallBack, {3, 0}, QDateTime(fallBack, {8, 0}, QTimeZone::utc())},
        {"Europe/Berlin", {2025, 3, 30}, {2, 15}, QDateTime({2025, 3, 30}, {1, 15}, QTimeZone::utc())},
        {"UTC", {2025, 3, 9}, {2, 30}, QDateTime({2025, 3, 9}, {2, 30}, QTimeZone::utc())},
        {"UTC", QDate(), {2, 30}, std::nullopt},
        {"UTC", {2025, 3, 9}, QTime(), std::nullopt},
        {"UTC", {2025, 2, 30}, {2, 30}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto moment = DayCalendar(zoneNamed(c.zone)).wallClock(c.day, c.time);
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString() + " " +
                     c.time.toString().toStdString() + ": " + shown(moment));
        // Has to be fatal: the lines below dereference the expected value whenever a moment came
        // back, and that is only allowed once both are known to be present.
        ASSERT_EQ(moment.has_value(), c.expected.has_value());
        if (moment) {
            EXPECT_EQ(moment->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch());
        }
    }
    // 01:30 came twice that night: either moment shows it.
    const auto twice = DayCalendar(zoneNamed("America/New_York")).wallClock(fallBack, {1, 30});
    // 01:30 is 05:30 UTC before the clocks go back and 06:30 UTC after. Only the clock reading is
    // checked, so the choice between the two stays open.
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->toTimeZone(zoneNamed("America/New_York")).time(), QTime(1, 30));
}

// Adding days, months or years changes the date and keeps the time on the clock, so the real time
// passed may differ from whole days. From 1 November 10:00 back to 25 October 10:00 in Berlin is
// 169 hours, not 168, because the repeated hour lies between them.
TEST(DayCalendar, MovingToAnotherDayKeepsTheWallClock)
{
    using Move = std::function<QDateTime(const DayCalendar&, const QDateTime&)>;
    struct Case
    {
        const char* what;
        const char* zone;
        QDateTime moment;
        // Holding the operation as a function lets one table cover days, months, years and a jump
        // to a given date.
        Move move;
        QDateTime expected;
    };
    const Move dayAfter = [](const DayCalendar& c, const QDateTime& m) { return c.addDays(m, 1); };
    const Move weekBefore = [](const DayCalendar& c, const QDateTime& m) { return c.addDays(m, -7); };
    const Move threeMonthsBefore = [](const DayCalendar& c, const QDateTime& m) { return c.addMonths(m, -3); };
    const Move yearBefore = [](const DayCalendar& c, const QDateTime& m) { return c.addYears(m, -1); };
    // withDay returns an optional; turning an empty one into an invalid QDateTime lets these cases
    // share the comparison used for the other moves.
    const Move toMarch9 = [](const DayCalendar& c, const QDateTime& m) {
        return c.withDay(m, {2025, 3, 9}).value_or(QDateTime());
    };
    // Clamping shows in the month and year cases: 31 May less three months would be 31 February
    // and becomes 28 February, and 29 February 2024 less a year becomes 28 February 2023. In the
    // Tokyo case 23:30 UTC on 7 March is already 08:30 on the 8th, so a day later is the 9th.
    const Case cases[] = {
        {"10:00 the day before the change is 10:00 the day after", "Europe/Berlin",
         at("Europe/Berlin", {2025, 3, 29}, {10, 0}), dayAfter, at("Europe/Berlin", {2025, 3, 30}, {10, 0})},
        {"across the change back", "Europe/Berlin", at("Europe/Berlin", {2025, 11, 1}, {10, 0}), weekBefore,
         at("Europe/Berlin", {2025, 10, 25}, {10, 0})},
        {"into the gap lands just after it", "America/New_York", at("America/New_York", {2025, 3, 8}, {2, 30}),
         dayAfter, at("America/New_York", {2025, 3, 9}, {3, 30})},
        {"withDay into the gap", "America/New_York", at("America/New_York", {2025, 3, 15}, {2, 30}), toMarch9,
         at("America/New_York", {2025, 3, 9}, {3, 30})},
        {"the day is the zone's, not UTC's", "Asia/Tokyo", QDateTime({2025, 3, 7}, {23, 30}, QTimeZone::utc()),
         dayAfter, at("Asia/Tokyo", {2025, 3, 9}, {8, 30})},
        {"months clamp to the month's last day", "UTC", QDateTime({2025, 5, 31}, {8, 0}, QTimeZone::utc()),
         threeMonthsBefore, QDateTime({2025, 2, 28}, {8, 0}, QTimeZone::utc())},
        {"a leap day a year back", "UTC", QDateTime({2024, 2, 29}, {8, 0}, QTimeZone::utc()), yearBefore,
         QDateTime({2023, 2, 28}, {8, 0}, QTimeZone::utc())},
        {"an invalid moment stays invalid", "UTC", QDateTime(), dayAfter, QDateTime()},
        {"withDay of an invalid moment", "UTC", QDateTime(), toMarch9, QDateTime()},
    };
    for (const auto& c : cases) {
        const QDateTime moved = c.move(DayCalendar(zoneNamed(c.zone)), c.moment);
        EXPECT_EQ(moved.isValid(), c.expected.isValid()) << c.what;
        EXPECT_EQ(moved.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.what << ": " << shown(moved);
    }
}

TEST(DayCalendar, WeekStartsOnSundayOrMonday)
{
    struct Case
    {
        QDate day;
        const char* weekStartsOn;
        QDate expected;
    };
    // The first two cases give the same Sunday both settings: it opens its own week under "Sunday"
    // and closes the week of 3 March under "Monday". The last case steps back over the new year.
    const Case cases[] = {
        {{2025, 3, 9}, "Sunday", {2025, 3, 9}},   // a Sunday stays
        {{2025, 3, 9}, "Monday", {2025, 3, 3}},   // a Sunday belongs to the Monday six days before
        {{2025, 3, 10}, "Monday", {2025, 3, 10}}, // a Monday stays
        {{2025, 3, 15}, "Sunday", {2025, 3, 9}},  // a Saturday
        {{2025, 3, 15}, "Monday", {2025, 3, 10}},
        // Anything but exactly "Sunday" starts weeks on Monday.
        {{2025, 3, 12}, "anything", {2025, 3, 10}},
        {{2025, 3, 12}, "sunday", {2025, 3, 10}},
        {{2025, 3, 12}, "", {2025, 3, 10}},
        {{2025, 1, 1}, "Sunday", {2024, 12, 29}},
    };
    for (const Case& c : cases) {
        // Works on plain dates and is static, so neither a zone nor a clock change can affect the
        // result.
        EXPECT_EQ(DayCalendar::weekStartDay(c.day, QString::fromLatin1(c.weekStartsOn)), c.expected)
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.weekStartsOn;
    }
    // Starts from Sunday 9 March and walks one week. This numbering differs from QDate::dayOfWeek,
    // where Monday is 1 and Sunday 7, so the two must not be mixed.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(DayCalendar::weekday(QDate(2025, 3, 9).addDays(d)), d + 1) << "1 is Sunday, 7 Saturday";
}

TEST(DayCalendar, StartOfWeekKeepsTheTimeOfDay)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case
    {
        const char* zone;
        QDateTime date;
        const char* weekStartsOn;
        QDateTime expected;
    };
    // Tokyo shows why the zone's day comes first: 23:00 UTC on Saturday 8 March is 08:00 on Sunday
    // the 9th there, so the moment is its own week start. Counted by the UTC day, the week would
    // start on 2 March.
    const Case cases[] = {
        // Sunday 9 March 2025 at 10:15.
        {"UTC", QDateTime({2025, 3, 9}, {10, 15}, utc), "Sunday", QDateTime({2025, 3, 9}, {10, 15}, utc)},
        {"UTC", QDateTime({2025, 3, 9}, {10, 15}, utc), "Monday", QDateTime({2025, 3, 3}, {10, 15}, utc)},
        {"UTC", QDateTime({2025, 3, 10}, {0, 0}, utc), "Monday", QDateTime({2025, 3, 10}, {0, 0}, utc)},
        {"UTC", QDateTime({2025, 3, 15}, {23, 59}, utc), "Sunday", QDateTime({2025, 3, 9}, {23, 59}, utc)},
        {"UTC", QDateTime({2025, 3, 15}, {23, 59}, utc), "Monday", QDateTime({2025, 3, 10}, {23, 59}, utc)},
        {"UTC", QDateTime({2025, 3, 12}, {8, 0}, utc), "sunday", QDateTime({2025, 3, 10}, {8, 0}, utc)},
        {"UTC", QDateTime({2025, 1, 1}, {12, 0}, utc), "Sunday", QDateTime({2024, 12, 29}, {12, 0}, utc)},
        // The time of day stays on the local clock across the change to summer time.
        {"America/New_York", at("America/New_York", {2025, 3, 12}, {10, 0}), "Sunday",
         at("America/New_York", {2025, 3, 9}, {10, 0})},
        {"America/New_York", at("America/New_York", {2025, 3, 16}, {2, 30}), "Sunday",
         at("America/New_York", {2025, 3, 16}, {2, 30})},
        {"America/New_York", at("America/New_York", {2025, 3, 15}, {2, 30}), "Sunday",
         at("America/New_York", {2025, 3, 9}, {3, 30})},
        {"Europe/Berlin", at("Europe/Berlin", {2025, 4, 2}, {15, 30}), "Monday",
         at("Europe/Berlin", {2025, 3, 31}, {15, 30})},
        // The week is the one of the zone's calendar day.
        {"Asia/Tokyo", QDateTime({2025, 3, 8}, {23, 0}, utc), "Sunday", at("Asia/Tokyo", {2025, 3, 9}, {8, 0})},
        {"UTC", QDateTime(), "Sunday", QDateTime()},
    };
    // The zone comes from the case rather than from its date, because some dates are given in UTC
    // and belong to another day in the calendar's zone.
    for (const auto& c : cases) {
        const QDateTime start = DayCalendar(zoneNamed(c.zone)).startOfWeek(c.date, QString::fromLatin1(c.weekStartsOn));
        EXPECT_EQ(start.isValid(), c.expected.isValid()) << shown(c.date);
        EXPECT_EQ(start.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << c.zone << " " << shown(c.date) << " " << c.weekStartsOn << ": " << shown(start);
    }
}

TEST(DayCalendar, DaysInMonthStartEachDay)
{
    struct Case
    {
        int month;
        int year;
        qsizetype days;
    };
    // A month outside 1 to 12 gives an empty list, as does year 0, which QDate does not have. 1900
    // has 28 days in February and 2000 has 29, by the rule for century years.
    const Case cases[] = {
        {2, 2024, 29}, {2, 2025, 28}, {2, 1900, 28}, {2, 2000, 29}, {12, 2025, 31},
        {4, 2025, 30}, {0, 2025, 0},  {13, 2025, 0}, {-1, 2025, 0}, {1, 0, 0},
    };
    const DayCalendar utc(QTimeZone::utc());
    for (const auto& c : cases)
        EXPECT_EQ(utc.daysInMonth(c.month, c.year).size(), c.days) << c.month << '/' << c.year;

    // Each day starts at midnight on the local clock, also across the change to summer time.
    const DayCalendar newYork(zoneNamed("America/New_York"));
    const QList<QDateTime> march = newYork.daysInMonth(3, 2025);
    // Fatal, because the loop and the last check index into the list and would run past the end of
    // a shorter one.
    ASSERT_EQ(march.size(), 31);
    for (int d = 0; d < 31; ++d) {
        const QDateTime local = march[d].toTimeZone(newYork.zone());
        EXPECT_EQ(local.date(), QDate(2025, 3, d + 1));
        EXPECT_EQ(local.time(), QTime(0, 0));
    }
    // March 9 is at index 8; it loses the hour from 02:00 to 03:00, so the following midnight
    // comes 23 hours later.
    EXPECT_EQ(march[9].toSecsSinceEpoch() - march[8].toSecsSinceEpoch(), 23 * 3600);
}

TEST(DayCalendar, WeekRangeLabels)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case
    {
        QDateTime date;
        const char* weekStartsOn;
        QLocale locale;
        const char* label;
    };
    // The label depends on the month of the week's first and last day, not on the date passed in:
    // 1 February 2023 falls in a week starting 29 January, so both months appear in short form.
    const Case cases[] = {
        {QDateTime({2025, 1, 8}, {12, 0}, utc), "Sunday", english, "January 5-11"},
        {QDateTime({2023, 2, 1}, {12, 0}, utc), "Sunday", english, "Jan 29 - Feb 4"},
        {QDateTime({2025, 1, 1}, {12, 0}, utc), "Sunday", english, "Dec 29 - Jan 4"},
        {QDateTime({2025, 6, 1}, {12, 0}, utc), "Monday", english, "May 26 - Jun 1"},
        {QDateTime({2025, 6, 2}, {12, 0}, utc), "Monday", english, "June 2-8"},
        {QDateTime({2025, 1, 8}, {12, 0}, utc), "Sunday", QLocale(QLocale::German, QLocale::Germany), "Januar 5-11"},
    };
    for (const auto& c : cases) {
        const CalendarSettings calendar{utc, c.locale, Qt::Sunday};
        EXPECT_EQ(weekRangeLabel(c.date, QString::fromLatin1(c.weekStartsOn), calendar), QString::fromUtf8(c.label));
    }
}

TEST(DayCalendar, DayKeyFormatterUsesTheCalendarYear)
{
    // ISO week 1 of 2025 starts on this day, so the key shows 2024 only if the year is the
    // calendar year.
    const QDateTime lateDecember({2024, 12, 30}, {12, 0}, QTimeZone::utc());
    EXPECT_EQ(dayKeyFormatter().string(lateDecember, calendarIn("UTC")), "2024-12-30");
    EXPECT_EQ(dayKeyFormatter().string(QDateTime({2025, 3, 7}, {23, 30}, QTimeZone::utc()), calendarIn("Asia/Tokyo")),
              "2025-03-08");
    // Both calls must return the same object, not just equal ones.
    EXPECT_EQ(&dayKeyFormatter(), &dayKeyFormatter());
}

// A DayCalendar copies the zone when current() is called. Pinning another zone afterwards leaves
// the existing object on Berlin, and only a new call to current() sees UTC, so a calendar kept for
// long does not follow a change of zone.
TEST(DayCalendar, CurrentTakesTheZoneInForce)
{
    Calendar::pinForTesting(calendarIn("Europe/Berlin"));
    const DayCalendar berlin = DayCalendar::current();
    // This second pin also means that Berlin is no longer in force when the test ends.
    Calendar::pinForTesting(CalendarSettings{QTimeZone::utc(), english, Qt::Sunday});
    EXPECT_EQ(berlin.zone(), zoneNamed("Europe/Berlin")) << "taken once, when made";
    EXPECT_EQ(DayCalendar::current().zone(), QTimeZone::utc());
}
