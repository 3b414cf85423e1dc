/*
 * Checks the free calendar functions, the version text and the JSON form of stored lists. Most
 * calendar tests pass a CalendarSettings explicitly, so zone, locale and week start do not depend
 * on the machine; the fixture test instead leaves these arguments out and lets the stored setting
 * decide. Expected moments are written out by hand, with cases chosen around clock changes, month
 * and year borders and invalid input. The list tests check both directions, and that text which
 * cannot be read gives no list rather than a partial one.
 */
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/foundation/AppVersion.h"
#include "app/foundation/CalendarUtilities.h"
#include "app/foundation/StoredList.h"
#include "app/settings/SettingsCalendar.h"

#include <cmath>

using namespace vexlo;

namespace {

// The zone check is a non-fatal EXPECT because the fatal ASSERT macros return without a value and
// so cannot be used in a function that returns one.
CalendarSettings calendarIn(const char* zone, QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    const QTimeZone timeZone(zone);
    EXPECT_TRUE(timeZone.isValid()) << zone;
    return {timeZone, std::move(locale), Qt::Sunday};
}

} // namespace

TEST(CalendarUtilities, DaysInMonthStartEachDay)
{
    const CalendarSettings utc = calendarIn("UTC");
    EXPECT_EQ(daysInMonth(2, 2024, utc).size(), 29);
    EXPECT_EQ(daysInMonth(2, 2025, utc).size(), 28);
    // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is divisible by 400 and
    // is one.
    EXPECT_EQ(daysInMonth(2, 1900, utc).size(), 28);
    EXPECT_EQ(daysInMonth(2, 2000, utc).size(), 29);
    EXPECT_EQ(daysInMonth(12, 2025, utc).size(), 31);
    // Only the first pair names its type, since the element type of the list is deduced from it.
    // Year 0 is refused because QDate has no such year.
    for (const auto& [month, year] : {std::pair{0, 2025}, {13, 2025}, {-1, 2025}, {1, 0}})
        EXPECT_TRUE(daysInMonth(month, year, utc).isEmpty()) << month << '/' << year;

    // Each day starts at midnight on the local clock, also across the change to summer time.
    const CalendarSettings newYork = calendarIn("America/New_York");
    const QList<QDateTime> march = daysInMonth(3, 2025, newYork);
    ASSERT_EQ(march.size(), 31);
    for (int d = 0; d < 31; ++d) {
        // Converting first makes the date and time read on New York's clock, whatever zone the
        // returned moment carries.
        const QDateTime local = march[d].toTimeZone(newYork.timeZone);
        EXPECT_EQ(local.date(), QDate(2025, 3, d + 1));
        EXPECT_EQ(local.time(), QTime(0, 0));
    }
    // Index 8 is 9 March, when the clock jumps from 02:00 to 03:00, so the next midnight follows
    // after 23 hours, not 24.
    EXPECT_EQ(march[9].toSecsSinceEpoch() - march[8].toSecsSinceEpoch(), 23 * 3600);
}

TEST(CalendarUtilities, StartOfWeekByTheWeekStartSetting)
{
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone newYork("America/New_York");
    struct Case
    {
        QDateTime date;
        const char* weekStartsOn;
        QDateTime expected;
    };
    // The last case asks for 02:30 on 9 March, which New York's clock skips that day, so the
    // result is 03:30.
    const Case cases[] = {
        // Sunday 9 March 2025 at 10:15.
        {QDateTime({2025, 3, 9}, {10, 15}, utc), "Sunday", QDateTime({2025, 3, 9}, {10, 15}, utc)},
        {QDateTime({2025, 3, 9}, {10, 15}, utc), "Monday", QDateTime({2025, 3, 3}, {10, 15}, utc)},
        {QDateTime({2025, 3, 10}, {0, 0}, utc), "Monday", QDateTime({2025, 3, 10}, {0, 0}, utc)},
        {QDateTime({2025, 3, 15}, {23, 59}, utc), "Sunday", QDateTime({2025, 3, 9}, {23, 59}, utc)},
        {QDateTime({2025, 3, 15}, {23, 59}, utc), "Monday", QDateTime({2025, 3, 10}, {23, 59}, utc)},
        // Anything but exactly "Sunday" starts weeks on Monday.
        {QDateTime({2025, 3, 12}, {8, 0}, utc), "sunday", QDateTime({2025, 3, 10}, {8, 0}, utc)},
        {QDateTime({2025, 3, 12}, {8, 0}, utc), "", QDateTime({2025, 3, 10}, {8, 0}, utc)},
        {QDateTime({2025, 1, 1}, {12, 0}, utc), "Sunday", QDateTime({2024, 12, 29}, {12, 0}, utc)},
        // The time of day stays on the local clock across the change to summer time.
        {QDateTime({2025, 3, 12}, {10, 0}, newYork), "Sunday", QDateTime({2025, 3, 9}, {10, 0}, newYork)},
        {QDateTime({2025, 3, 16}, {2, 30}, newYork), "Sunday", QDateTime({2025, 3, 16}, {2, 30}, newYork)},
        {QDateTime({2025, 3, 15}, {2, 30}, newYork), "Sunday", QDateTime({2025, 3, 9}, {3, 30}, newYork)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + c.weekStartsOn);
        // The calendar's own first day stays Qt::Sunday in each case, so a Monday start can only
        // come from the string argument.
        const CalendarSettings calendar{c.date.timeZone(), QLocale(QLocale::English), Qt::Sunday};
        const QDateTime start = startOfWeek(c.date, QString::fromLatin1(c.weekStartsOn), calendar);
        EXPECT_EQ(start.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << start.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(startOfWeek(QDateTime(), u"Sunday").isValid());
}

// Leaves out the week start argument, so the stored setting decides. The Sunday stays put before
// anything is written, and moves back six days once "Monday" is stored; the labels must follow the
// same setting, which is why they are checked after the write.
TEST_F(SettingsFixture, StartOfWeekReadsTheSetting)
{
    const QDateTime sunday({2025, 3, 9}, {10, 0}, QTimeZone::utc());
    EXPECT_EQ(startOfWeek(sunday), sunday);
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    EXPECT_EQ(startOfWeek(sunday), QDateTime({2025, 3, 3}, {10, 0}, QTimeZone::utc()));
    EXPECT_EQ(weekRangeLabel(sunday), "March 3-9");
    EXPECT_EQ(weekRangeLabel(QDateTime({2025, 3, 2}, {10, 0}, QTimeZone::utc())), "Feb 24 - Mar 2");
}

TEST(CalendarUtilities, EndOfDayIsItsLastMillisecond)
{
    struct Case
    {
        const char* zone;
        QDateTime date;
        QDateTime expected;
    };
    const QTimeZone newYork("America/New_York");
    // The last case is a 23-hour day: midnight plus 24 hours would already be 01:00 on 10 March,
    // so the end has to be found from the calendar date.
    const Case cases[] = {
        {"UTC", QDateTime({2025, 3, 1}, {0, 0}, QTimeZone::utc()),
         QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc())},
        {"UTC", QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc()),
         QDateTime({2025, 3, 1}, {23, 59, 59, 999}, QTimeZone::utc())},
        // 03:00 UTC on 2 March is still 1 March in New York.
        {"America/New_York", QDateTime({2025, 3, 2}, {3, 0}, QTimeZone::utc()),
         QDateTime({2025, 3, 1}, {23, 59, 59, 999}, newYork)},
        {"America/New_York", QDateTime({2025, 3, 9}, {12, 0}, newYork),
         QDateTime({2025, 3, 9}, {23, 59, 59, 999}, newYork)},
    };
    for (const auto& c : cases) {
        const QDateTime end = endOfDay(c.date, calendarIn(c.zone));
        EXPECT_EQ(end.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << end.toString(Qt::ISODateWithMs).toStdString();
    }
    EXPECT_FALSE(endOfDay(QDateTime(), calendarIn("UTC")).isValid());
}

TEST(CalendarUtilities, WeekRangeLabels)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case
    {
        QDateTime date;
        const char* weekStartsOn;
        QLocale locale;
        const char* label;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A week inside one month shows the full month name once, while a week across two months shows
    // short names on both sides. The German case translates the month name but keeps the English
    // order of month before days.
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

TEST(CalendarUtilities, DayKeyFormatterUsesTheCalendarYear)
{
    // 30 December 2024 is a Monday in ISO week 1 of 2025, so a pattern using the week-based year
    // would print 2025 here.
    const QDateTime lateDecember({2024, 12, 30}, {12, 0}, QTimeZone::utc());
    EXPECT_EQ(dayKeyFormatter().string(lateDecember, calendarIn("UTC")), "2024-12-30");
    // 23:30 UTC is 08:30 the next morning in Tokyo, so the key must carry the zone's day.
    EXPECT_EQ(dayKeyFormatter().string(QDateTime({2025, 3, 7}, {23, 30}, QTimeZone::utc()), calendarIn("Asia/Tokyo")),
              "2025-03-08");
    // Comparing addresses shows that repeated calls hand out one shared formatter.
    EXPECT_EQ(&dayKeyFormatter(), &dayKeyFormatter());
}

TEST(AppVersion, VersionAndBuildWithFallbacks)
{
    struct Case
    {
        QVariantMap info;
        const char* text;
    };
    // In the last case the values are numbers, not strings; they are not converted, so both
    // fallbacks apply.
    const Case cases[] = {
        {{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")},
          {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}},
         "2.3 (41)"},
        {{}, "1.0 (1)"},
        {{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")}}, "2.3 (1)"},
        {{{QStringLiteral("CFBundleShortVersionString"), 2.3}, {QStringLiteral("CFBundleVersion"), qint64(41)}},
         "1.0 (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appVersionText(c.info), c.text);
    setMainBundleInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                       {QStringLiteral("CFBundleVersion"), QStringLiteral("7")}});
    EXPECT_EQ(appVersionText(), "1.4 (7)");
    // Clearing the info also keeps this test's version from reaching later tests in the same
    // process.
    setMainBundleInfo({});
    EXPECT_EQ(appVersionText(), "1.0 (1)");
}

TEST(StoredList, ListsRoundTripThroughJsonText)
{
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 8000}, {QStringLiteral("2025-03-01"), 12000}};
    const QString text = listToText(log);
    EXPECT_EQ(text, R"([{"date":"2025-01-10","goal":8000},{"date":"2025-03-01","goal":12000}])");
    EXPECT_EQ(textToList<GoalChangeEntry>(text), log);
    EXPECT_EQ(listToText(QList<QString>{QStringLiteral("a"), QStringLiteral("é\"")}),
              QString::fromUtf8(R"(["a","é\""])"));
    EXPECT_EQ(textToList<QString>(QString::fromUtf8(R"(["a","é\""])")),
              (QList<QString>{"a", QString::fromUtf8("é\"")}));
    EXPECT_EQ(listToText(QList<qint64>{}), "[]");
    // An empty array is a readable list with no elements, which differs from the nullopt given for
    // unreadable text.
    EXPECT_EQ(textToList<qint64>(u"[]"), QList<qint64>{});
    // 2.0 is accepted as an integer because it has no fractional part; 2.5 in the next test is
    // not.
    EXPECT_EQ(textToList<qint64>(u"[1, 2.0, 3]"), (QList<qint64>{1, 2, 3}));
}

TEST(StoredList, AnythingUnreadableGivesNoList)
{
    // One bad element discards the whole list: "[1, 2.5]" does not give a list holding just 1.
    for (const char* text : {"", "[", "{}", "null", "[1, 2.5]", "[\"1\"]", "[1,]", "not json"})
        EXPECT_EQ(textToList<qint64>(QString::fromUtf8(text)), std::nullopt) << text;
    // An entry without its goal is refused rather than given a default, and so is a plain number
    // where an object is expected.
    EXPECT_EQ(textToList<GoalChangeEntry>(u"[{\"date\":\"2025-01-10\"}]"), std::nullopt);
    EXPECT_EQ(textToList<GoalChangeEntry>(u"[5]"), std::nullopt);
    // A number JSON cannot carry makes the whole list unencodable.
    EXPECT_EQ(listToText(QList<double>{1.5, std::nan("")}), "[]");
    EXPECT_EQ(listToText(QList<double>{1.5, 2}), "[1.5,2]");
}
