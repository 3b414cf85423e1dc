/*
 * Compares locale-dependent texts and week numbers with fixed expectations, mostly through tables
 * of cases run in a loop that prints the locale and input of a failing row. The date tests build
 * their moments in UTC and pass explicit calendar settings, so the locale and time zone of the
 * machine do not affect them. Separate tests move the zone to show that the calendar, not the
 * moment, decides which day is written. One test changes the default locale of the whole process
 * and has to restore it at its end.
 */
#include "platform/core/LocaleFormat.h"
#include "tests/support/TestPrinting.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Expected texts are what ICU 72 (CLDR 42) writes: it puts U+202F (narrow no-break space) before "AM" and between
// French digit groups, and U+2009 (thin space) around the dash of an interval.
using namespace vexlo;
using namespace vexlo::LocaleFormat;

namespace {

// Takes the first weekday from the locale (Sunday for en_US, Monday for de_DE), which the week
// number tests depend on. The zone is an IANA name or an offset such as "UTC+05:30"; with the
// default a moment from utc() keeps its own date.
CalendarSettings calendarFor(const char* locale, const char* zone = "UTC")
{
    const QLocale qlocale(QString::fromLatin1(locale));
    return {QTimeZone(zone), qlocale, qlocale.firstDayOfWeek()};
}

// Noon by default, so a date stays the same day in any zone less than twelve hours from UTC.
QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()};
}

// The expected texts hold characters outside ASCII, such as U+202F, which take several bytes in
// UTF-8. Reading them as Latin-1 would give one wrong character per byte; locale names and
// patterns are plain ASCII, so fromLatin1 is enough for those.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// A skeleton only says which fields are wanted; the locale picks their order and punctuation.
// "yMMMd" gives "Dec 26, 2025" in en_US and "26. Dez. 2025" in de_DE. The letter j stands for the
// locale's own hour cycle, so "jm" gives 4:05 PM or 16:05.
TEST(LocaleFormat, DateSkeletonPutsTheFieldsInTheLocalesOrder)
{
    struct Case
    {
        const char* locale;
        const char* skeleton;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"en_US", "EEEEMMMMd", "Friday, December 26"},
        {"en_GB", "EEEEMMMMd", "Friday, 26 December"},
        {"de_DE", "EEEEMMMMd", "Freitag, 26. Dezember"},
        {"fr_FR", "EEEEMMMMd", "vendredi 26 décembre"},
        {"en_US", "yMMMd", "Dec 26, 2025"},
        {"en_GB", "yMMMd", "26 Dec 2025"},
        {"de_DE", "yMMMd", "26. Dez. 2025"},
        {"fr_FR", "yMMMd", "26 déc. 2025"},
        {"de_DE", "yMd", "26.12.2025"},
        {"en_US", "MMMEd", "Fri, Dec 26"},
        {"de_DE", "MMMEd", "Fr., 26. Dez."},
        {"en_US", "jm", "4:05\u202fPM"},
        {"en_GB", "jm", "16:05"},
        {"de_DE", "jm", "16:05"},
        {"fr_FR", "jm", "16:05"},
    };
    for (const Case& c : cases) {
        // An afternoon time is needed here: in the morning the digits would not tell a 12-hour
        // clock from a 24-hour one.
        EXPECT_EQ(dateSkeleton(utc(2025, 12, 26, 16, 5), QString::fromLatin1(c.skeleton), calendarFor(c.locale)),
                  text(c.expected))
            << c.locale << " " << c.skeleton;
    }
}

TEST(LocaleFormat, DatesAreWrittenInTheCalendarsTimeZone)
{
    // 03:00 on Friday 26 December in UTC is still Thursday evening on the American west coast.
    const QDateTime moment = utc(2025, 12, 26, 3, 0);
    EXPECT_EQ(dateSkeleton(moment, u"EEEEMMMMd", calendarFor("en_US", "America/Los_Angeles")),
              text("Thursday, December 25"));
    // Los Angeles is eight hours behind UTC in December, so 03:00 becomes 19:00 on the day before.
    EXPECT_EQ(dateSkeleton(moment, u"jm", calendarFor("en_US", "America/Los_Angeles")), text("7:00\u202fPM"));
    // Berlin is one hour ahead in winter, so the date stays the same and only the hour moves.
    EXPECT_EQ(dateSkeleton(moment, u"jm", calendarFor("de_DE", "Europe/Berlin")), text("04:00"));
    // A zone known only by its offset.
    EXPECT_EQ(dateSkeleton(moment, u"jm", calendarFor("de_DE", "UTC+05:30")), text("08:30"));
}

TEST(LocaleFormat, ManyDatesWithOneFormatterReadAsOneByOne)
{
    // The moments lie where the zones disagree about the day: 23:00 UTC on 4 July is already 5
    // July in Berlin but still 4 July in Los Angeles. The invalid one sits in the middle to show
    // that it does not disturb those after it.
    const QList<QDateTime> moments{utc(2025, 12, 26, 3, 0), QDateTime(), utc(2025, 3, 30, 0, 30),
                                   utc(2025, 7, 4, 23, 0)};
    for (const char* zone : {"America/Los_Angeles", "Europe/Berlin", "UTC+05:30"}) {
        const CalendarSettings calendar = calendarFor("de_DE", zone);
        const QStringList texts = dateSkeletons(moments, u"EEEEMMMMd", calendar);
        // ASSERT, because the loop uses the same index in both lists.
        ASSERT_EQ(texts.size(), moments.size()) << zone;
        for (qsizetype i = 0; i < moments.size(); ++i)
            EXPECT_EQ(texts.at(i), dateSkeleton(moments.at(i), u"EEEEMMMMd", calendar)) << zone << " " << i;
        // An invalid moment keeps its place as an empty text, so callers can match results to
        // inputs by position.
        EXPECT_EQ(texts.at(1), QString()) << "an invalid moment";
    }
    // The same skeleton as in the loop but another locale: the text must follow the calendar
    // passed in, not one used earlier.
    EXPECT_EQ(dateSkeletons({utc(2025, 12, 26, 3, 0)}, u"EEEEMMMMd", calendarFor("en_US", "America/Los_Angeles")),
              QStringList{text("Thursday, December 25")});
    // No moments give no texts, and the calendar argument can be left out.
    EXPECT_TRUE(dateSkeletons({}, u"EEEEMMMMd").isEmpty());
}

// Unlike a skeleton, a pattern fixes the order and punctuation, and the locale only supplies the
// names. German therefore gets "Dez. 25" here, with the day last, where the skeleton test expects
// "26. Dez.". Text in single quotes is copied as it stands, so the letters of 'week of' are not
// read as fields.
TEST(LocaleFormat, DatePatternUsesTheLocalesNames)
{
    struct Case
    {
        const char* locale;
        const char* pattern;
        const char* expected;
    };
    // Thursday 25 December 2025.
    const std::vector<Case> cases{
        {"en_US", "EEEE, MMM d", "Thursday, Dec 25"}, {"en_US", "MMMM yyyy", "December 2025"},
        {"en_GB", "EEEE, MMM d", "Thursday, Dec 25"}, {"de_DE", "EEEE, MMM d", "Donnerstag, Dez. 25"},
        {"de_DE", "MMMM yyyy", "Dezember 2025"},      {"fr_FR", "EEEE, MMM d", "jeudi, déc. 25"},
        {"fr_FR", "MMMM yyyy", "décembre 2025"},      {"en_US", "'week of' MMM d", "week of Dec 25"},
    };
    EXPECT_EQ(datePattern(utc(2026, 12, 1), u"MMMM yyyy", calendarFor("en_US")), text("December 2026"));
    for (const Case& c : cases) {
        EXPECT_EQ(datePattern(utc(2025, 12, 25), QString::fromLatin1(c.pattern), calendarFor(c.locale)),
                  text(c.expected))
            << c.locale << " " << c.pattern;
    }
}

TEST(LocaleFormat, DateIntervalWritesTheSharedFieldsOnce)
{
    struct Case
    {
        const char* locale;
        QDate from;
        QDate to;
        DateStyle style;
        const char* expected;
    };
    // The pairs differ in what their ends share: 22 to 28 December has the month and year in
    // common, 30 November to 6 December only the year, and 28 December to 3 January neither. Using
    // 22 December for both ends must give a single date without a dash.
    const QDate dec22(2026, 12, 22), dec28(2026, 12, 28), nov30(2026, 11, 30), dec6(2026, 12, 6), jan3(2027, 1, 3);
    // How much is merged depends on locale and style as well. In the short style en_US repeats
    // both full dates, while de_DE writes "22.–28.12.2026" for the same days.
    const std::vector<Case> cases{
        {"en_US", dec22, dec28, DateStyle::mediumStyle, "Dec 22\u2009–\u200928, 2026"},
        {"en_US", nov30, dec6, DateStyle::mediumStyle, "Nov 30\u2009–\u2009Dec 6, 2026"},
        {"en_US", dec28, jan3, DateStyle::mediumStyle, "Dec 28, 2026\u2009–\u2009Jan 3, 2027"},
        {"en_US", dec22, dec22, DateStyle::mediumStyle, "Dec 22, 2026"},
        {"en_US", dec22, dec28, DateStyle::shortStyle, "12/22/2026\u2009–\u200912/28/2026"},
        {"en_US", dec22, dec28, DateStyle::longStyle, "December 22\u2009–\u200928, 2026"},
        {"en_US", dec22, dec28, DateStyle::fullStyle, "Tuesday, December 22\u2009–\u2009Monday, December 28, 2026"},
        {"en_GB", dec22, dec28, DateStyle::mediumStyle, "22–28 Dec 2026"},
        {"en_GB", nov30, dec6, DateStyle::mediumStyle, "30 Nov\u2009–\u20096 Dec 2026"},
        {"en_GB", dec28, jan3, DateStyle::mediumStyle, "28 Dec 2026\u2009–\u20093 Jan 2027"},
        {"de_DE", dec22, dec28, DateStyle::mediumStyle, "22.–28. Dez. 2026"},
        {"de_DE", nov30, dec6, DateStyle::mediumStyle, "30. Nov.\u2009–\u20096. Dez. 2026"},
        {"de_DE", dec28, jan3, DateStyle::mediumStyle, "28. Dez. 2026\u2009–\u20093. Jan. 2027"},
        {"de_DE", dec22, dec28, DateStyle::shortStyle, "22.–28.12.2026"},
        {"fr_FR", dec22, dec28, DateStyle::mediumStyle, "22–28 déc. 2026"},
        {"fr_FR", nov30, dec6, DateStyle::mediumStyle, "30 nov.\u2009–\u20096 déc. 2026"},
        {"fr_FR", dec28, jan3, DateStyle::mediumStyle, "28 déc. 2026\u2009–\u20093 janv. 2027"},
    };
    for (const Case& c : cases) {
        const QDateTime from(c.from, QTime(12, 0), QTimeZone::utc());
        const QDateTime to(c.to, QTime(12, 0), QTimeZone::utc());
        EXPECT_EQ(dateInterval(from, to, c.style, calendarFor(c.locale)), text(c.expected))
            << c.locale << " " << c.from.toString(Qt::ISODate).toStdString() << " "
            << c.to.toString(Qt::ISODate).toStdString();
    }
}

TEST(LocaleFormat, DateIntervalIsWrittenInTheCalendarsTimeZone)
{
    // Both ends at 03:00 UTC fall on the day before in Los Angeles.
    EXPECT_EQ(dateInterval(utc(2026, 12, 22, 3), utc(2026, 12, 28, 3), DateStyle::mediumStyle,
                           calendarFor("en_US", "America/Los_Angeles")),
              text("Dec 21\u2009–\u200927, 2026"));
}

TEST(LocaleFormat, IntegerGroupsDigitsAsTheLocaleDoes)
{
    struct Case
    {
        const char* locale;
        qint64 value;
        const char* expected;
    };
    // The last two rows are the ends of the qint64 range. The largest value has no exact double,
    // so a detour through double would change its last digits, and the smallest has no positive
    // counterpart in qint64, so its sign cannot simply be stripped by negation.
    const std::vector<Case> cases{
        {"en_US", 12345, "12,345"},
        {"en_GB", 12345, "12,345"},
        {"de_DE", 12345, "12.345"},
        {"fr_FR", 12345, "12\u202f345"},
        {"en_US", 950, "950"},
        {"en_US", 0, "0"},
        {"en_US", -1234567, "-1,234,567"},
        {"de_DE", -1234567, "-1.234.567"},
        {"en_US", std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {"en_US", std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(integer(c.value, QLocale(QString::fromLatin1(c.locale))), text(c.expected))
            << c.locale << " " << c.value;
}

TEST(LocaleFormat, NumbersFollowTheDefaultLocaleAsItChangesAndPastManyLocales)
{
    // A default-built QLocale copies the current default. It has to be taken before the first
    // setDefault(), because the default is shared by the whole process and later tests would
    // inherit the change.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(integer(12345), QStringLiteral("12,345"));
    EXPECT_EQ(decimal(1234.5, 1), QStringLiteral("1,234.5"));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The same call as before the switch must now answer in German, so a formatter made for the
    // earlier default must not be used again.
    EXPECT_EQ(integer(12345), QStringLiteral("12.345"));
    EXPECT_EQ(decimal(1234.5, 1), QStringLiteral("1.234,5"));
    // More locales and precisions than a thread keeps formatters for, then the first ones again.
    const char* const others[] = {"en_GB", "fr_FR", "it_IT", "es_ES", "nl_NL", "sv_SE", "pl_PL", "pt_BR", "ja_JP",
                                  "hi_IN", "ru_RU", "tr_TR", "da_DK", "fi_FI", "nb_NO", "cs_CZ", "ko_KR", "id_ID"};
    // Eighteen locales, each with two kinds of number. Only non-empty results are asked for, since
    // the loop is there to push earlier formatters out.
    for (const char* other : others) {
        const QLocale locale(QString::fromLatin1(other));
        EXPECT_FALSE(integer(7, locale).isEmpty()) << other;
        EXPECT_FALSE(decimal(7, 3, locale).isEmpty()) << other;
    }
    // The default is still de_DE, so this has to give the same text as before the loop.
    EXPECT_EQ(integer(12345), QStringLiteral("12.345"));
    // Same locale and value with two digit counts: a formatter kept for two digits must not serve
    // the call for three.
    EXPECT_EQ(decimal(2, 2, QLocale(QStringLiteral("en_US"))), QStringLiteral("2.00"));
    EXPECT_EQ(decimal(2, 3, QLocale(QStringLiteral("en_US"))), QStringLiteral("2.000"));
    // The checks above are all EXPECT, so a failing one still lets the test reach this line.
    QLocale::setDefault(before);
}

TEST(LocaleFormat, DecimalHasExactlyTheFractionDigitsAndRoundsHalfToEven)
{
    struct Case
    {
        const char* locale;
        double value;
        int digits;
        const char* expected;
    };
    // The ties are exact in binary, so the rounding rule alone decides them. 2.5 goes down to 2
    // and 3.5 up to 4, both even; 0.125 becomes 0.12 and 0.375 becomes 0.38. For -0.75 with one
    // digit the 7 is odd, so it becomes -0.8. Missing digits are filled up, as in 2.00.
    const std::vector<Case> cases{
        {"en_US", 1234.5, 1, "1,234.5"}, {"en_GB", 1234.5, 1, "1,234.5"},
        {"de_DE", 1234.5, 1, "1.234,5"}, {"fr_FR", 1234.5, 1, "1\u202f234,5"},
        {"en_US", 2.0, 2, "2.00"},       {"en_US", 3.14159, 0, "3"},
        {"en_US", 2.5, 0, "2"},          {"en_US", 3.5, 0, "4"},
        {"en_US", 0.125, 2, "0.12"},     {"en_US", 0.375, 2, "0.38"},
        {"de_DE", -0.75, 1, "-0,8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimal(c.value, c.digits, QLocale(QString::fromLatin1(c.locale))), text(c.expected))
            << c.locale << " " << c.value << " " << c.digits;
    }
}

TEST(LocaleFormat, CompactNumberShortensLargeValues)
{
    struct Case
    {
        const char* locale;
        double value;
        const char* expected;
    };
    // 4,380,000 is 4.38 million and is cut to two digits, 4.4M. Ties go to the even digit here
    // too: 12.5 thousand becomes 12K and 13.5 thousand becomes 14K. Values under a thousand stay
    // as they are. German has no short form for thousands, so "12.500" is the full number with a
    // grouping dot.
    const std::vector<Case> cases{
        {"en_US", 4380000, "4.4M"},
        {"en_US", 12500, "12K"},
        {"en_US", 13500, "14K"},
        {"en_US", 950, "950"},
        {"en_US", 1200000000, "1.2B"},
        {"en_GB", 4380000, "4.4M"},
        {"de_DE", 4380000, "4,4\u00a0Mio."},
        {"de_DE", 12500, "12.500"},
        {"fr_FR", 4380000, "4,4\u00a0M"},
        {"fr_FR", 12500, "12\u00a0k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compactNumber(c.value, QLocale(QString::fromLatin1(c.locale))), text(c.expected))
            << c.locale << " " << c.value;
}

// The number comes without its year. Under the US rule 31 December 2026 already counts as week 1,
// because its week also holds 1 January 2027; under the ISO rule the same day is in week 53.
TEST(LocaleFormat, WeekOfYearFollowsTheLocalesWeekRule)
{
    struct Case
    {
        const char* locale;
        QDateTime moment;
        int expected;
    };
    // 1 January 2026 is a Thursday. Sunday the 4th therefore opens week 2 in the US but still
    // closes week 1 under ISO, where week 2 starts on Monday the 5th. A year later 1 January is a
    // Friday, so the ISO week 53 runs on until Sunday 3 January.
    const std::vector<Case> cases{
        // The US: week 1 holds 1 January and weeks start on Sunday.
        {"en_US", utc(2026, 1, 1), 1},
        {"en_US", utc(2026, 1, 3), 1},
        {"en_US", utc(2026, 1, 4), 2},
        {"en_US", utc(2026, 12, 31), 1},
        {"en_US", utc(2027, 1, 1), 1},
        // ISO weeks: Monday first, week 1 holds the year's first Thursday; 2026 has 53 of them.
        {"de_DE", utc(2026, 1, 1), 1},
        {"de_DE", utc(2026, 1, 4), 1},
        {"de_DE", utc(2026, 1, 5), 2},
        {"de_DE", utc(2026, 12, 31), 53},
        {"de_DE", utc(2027, 1, 3), 53},
        {"de_DE", utc(2027, 1, 4), 1},
        {"en_GB", utc(2027, 1, 1), 53},
        {"fr_FR", utc(2027, 1, 1), 53},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekOfYear(c.moment, calendarFor(c.locale)), c.expected)
            << c.locale << " " << c.moment.toString(Qt::ISODate).toStdString();
    }
}

TEST(LocaleFormat, WeekOfYearIsCountedInTheCalendarsTimeZone)
{
    // Sunday 02:00 UTC is still Saturday evening in New York: the first week, not the second.
    EXPECT_EQ(weekOfYear(utc(2026, 1, 4, 2), calendarFor("en_US", "America/New_York")), 1);
    // The same moment read in UTC is already Sunday, the first day of the US week, so the count
    // moves on by one.
    EXPECT_EQ(weekOfYear(utc(2026, 1, 4, 2), calendarFor("en_US", "UTC")), 2);
}

TEST(LocaleFormat, RegionNameIsInTheLocalesLanguage)
{
    struct Case
    {
        const char* locale;
        const char* code;
        const char* expected;
    };
    // The language comes from the locale and the region from the code alone, so en_GB can name the
    // United States. Lower case is accepted. The result is empty for a well-formed code without a
    // region, such as "QQ", and for anything that is not exactly two letters.
    const std::vector<Case> cases{
        {"en_US", "DE", "Germany"},
        {"en_GB", "US", "United States"},
        {"de_DE", "DE", "Deutschland"},
        {"fr_FR", "DE", "Allemagne"},
        {"fr_FR", "GB", "Royaume-Uni"},
        {"en_US", "de", "Germany"},
        {"en_US", "QQ", ""},
        {"en_US", "D", ""},
        {"en_US", "DEU", ""},
        {"en_US", "", ""},
        {"en_US", "1A", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regionName(QString::fromLatin1(c.code), QLocale(QString::fromLatin1(c.locale))), text(c.expected))
            << c.locale << " " << c.code;
    }
}

TEST(LocaleFormat, RegionFlagIsTwoRegionalIndicators)
{
    // Each letter maps to U+1F1E6 plus its distance from A: D is 3 further, U+1F1E9, and E is 4
    // further, U+1F1EA. "AZ" covers both ends of that range.
    EXPECT_EQ(regionFlag(u"DE"), text("\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(regionFlag(u"US"), text("\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(regionFlag(u"AZ"), text("\U0001F1E6\U0001F1FF"));
    // Stricter than regionName(): lower case "de" has a name but gets no flag. The characters "@"
    // and "[" stand directly before A and after Z in ASCII, so they catch a range check that is
    // off by one.
    for (const char* notARegion : {"", "D", "DEU", "de", "D1", "@Z", "Z["})
        EXPECT_EQ(regionFlag(QString::fromLatin1(notARegion)), QString()) << notARegion;
}

TEST(LocaleFormat, FailuresGiveAnEmptyText)
{
    const CalendarSettings calendar = calendarFor("en_US");
    // A default-built QDateTime is invalid. The calendar is a good one, so the moment alone causes
    // the empty result.
    EXPECT_EQ(dateSkeleton(QDateTime(), u"yMMMd", calendar), QString());
    EXPECT_EQ(datePattern(QDateTime(), u"MMMM yyyy", calendar), QString());
    // One invalid end is enough to leave the whole interval empty, even when the other end is
    // valid.
    EXPECT_EQ(dateInterval(QDateTime(), utc(2026, 12, 28), DateStyle::mediumStyle, calendar), QString());
    // Weeks are counted from 1, so 0 cannot be mistaken for a real week.
    EXPECT_EQ(weekOfYear(QDateTime(), calendar), 0);
    // ICU refuses more fraction digits than it can write, and a negative count is no count at all.
    EXPECT_EQ(decimal(1.5, 1000, QLocale(QStringLiteral("en_US"))), QString());
    EXPECT_EQ(decimal(1.5, -1, QLocale(QStringLiteral("en_US"))), QString());
}
