/*
 * Checks the text keys that stand for calendar days and months: how a moment or a date becomes a
 * key, and how a key is read back into a date or into the first moment of that day in a zone.
 * Moments and starts of days go through settings built for a named time zone, since one instant
 * can fall on different days. Expected keys are written out as literals, so they do not depend on
 * the code under test. The last test covers the JSON form of an entry that carries such a key
 * beside a goal.
 */
#include "app/foundation/DayKey.h"
#include "app/foundation/JsonCoding.h"
#include "app/settings/GoalChangeEntry.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Locale and first weekday are fixed, so only the zone differs between cases. An id that Qt cannot
// resolve gives an invalid QTimeZone; the check reports it with the id but does not stop the test.
CalendarSettings calendarIn(const char* zone)
{
    const QTimeZone timeZone(zone);
    EXPECT_TRUE(timeZone.isValid()) << zone;
    return {timeZone, QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
}

} // namespace

TEST(DayKey, NamesTheCalendarDayOfTheMomentInTheCalendarsZone)
{
    const QDateTime lateUtc({2025, 3, 7}, {23, 59}, QTimeZone::utc());
    struct Case
    {
        QDateTime moment;
        const char* zone;
        const char* key;
    };
    // At 23:59 UTC it is 08:59 on the 8th in Tokyo (UTC+9) but 15:59 on the 7th in Los Angeles
    // (UTC-8). For New York, 04:30 UTC is 23:30 on the 3rd at the winter offset of -5; the summer
    // offset of -4 would wrongly give the 4th.
    const Case cases[] = {
        {lateUtc, "UTC", "2025-03-07"},
        {lateUtc, "Asia/Tokyo", "2025-03-08"},
        {lateUtc, "America/Los_Angeles", "2025-03-07"},
        {QDateTime({2025, 3, 7}, {0, 0}, QTimeZone::utc()), "America/Los_Angeles", "2025-03-06"},
        {QDateTime({2025, 3, 7}, {0, 0}, QTimeZone::utc()), "Pacific/Kiritimati", "2025-03-07"},
        {QDateTime({2025, 1, 1}, {9, 0}, QTimeZone::utc()), "Pacific/Pago_Pago", "2024-12-31"},
        // The calendar year, not the week-based one: 30 December 2024 lies in week 1 of 2025.
        {QDateTime({2024, 12, 30}, {12, 0}, QTimeZone::utc()), "UTC", "2024-12-30"},
        {QDateTime({987, 6, 5}, {12, 0}, QTimeZone::utc()), "UTC", "0987-06-05"},
        {QDateTime({12345, 1, 2}, {12, 0}, QTimeZone::utc()), "UTC", "12345-01-02"},
        // Midnight did not exist in São Paulo on 4 November 2018: the day starts at 01:00.
        {QDateTime({2018, 11, 4}, {3, 30}, QTimeZone::utc()), "America/Sao_Paulo", "2018-11-04"},
        // The day clocks went back in New York: 25 hours, one key.
        {QDateTime({2024, 11, 4}, {4, 30}, QTimeZone::utc()), "America/New_York", "2024-11-03"},
        {QDateTime({2024, 11, 4}, {5, 0}, QTimeZone::utc()), "America/New_York", "2024-11-04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayKey(c.moment, calendarIn(c.zone)), c.key) << c.moment.toString(Qt::ISODate).toStdString();
}

TEST(DayKey, DayAndMonthKeysOfDatesArePadded)
{
    struct Case
    {
        QDate day;
        const char* dayKey;
        const char* monthKey;
    };
    // Years are padded to four digits but not cut to four: 987 becomes "0987", while 12345 keeps
    // all five.
    const Case cases[] = {
        {{2025, 3, 7}, "2025-03-07", "2025-03"},      {{2025, 12, 31}, "2025-12-31", "2025-12"},
        {{987, 1, 2}, "0987-01-02", "0987-01"},       {{1, 1, 1}, "0001-01-01", "0001-01"},
        {{12345, 10, 20}, "12345-10-20", "12345-10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayKey(c.day), c.dayKey);
        EXPECT_EQ(monthKey(c.day), c.monthKey);
    }
}

TEST(DayKey, KeysOrderLikeTheirDays)
{
    // Comparing neighbours is enough, as "less than" carries along the list. The year 999 needs
    // its padding: "0999" sorts before "2024", whereas "999" would sort after it. The order holds
    // for years of up to four digits; as text, "12345" comes before "2024".
    const QDate days[] = {{999, 12, 31}, {2024, 9, 30}, {2024, 10, 1}, {2024, 12, 31}, {2025, 1, 1}, {2025, 11, 9}};
    for (size_t i = 1; i < std::size(days); ++i)
        EXPECT_LT(dayKey(days[i - 1]), dayKey(days[i]));
}

TEST(DayKey, ParsesAKeyBackToTheStartOfItsDay)
{
    struct Case
    {
        const char* key;
        std::optional<QDate> day;
    };
    // A key is readable when exactly three non-empty pieces remain between the hyphens, each made
    // of ASCII digits with at most one plus sign in front, and together they name a real date. Of
    // the two huge years, the first overflows 64 bits and the second just fits but is no year
    // QDate accepts.
    const Case cases[] = {
        {"2025-03-07", QDate(2025, 3, 7)},
        {"2025-3-7", QDate(2025, 3, 7)},
        {"2025--03-07", QDate(2025, 3, 7)},
        {"-2025-03-07-", QDate(2025, 3, 7)}, // empty pieces at the ends are dropped too
        {"+2025-+03-07", QDate(2025, 3, 7)},
        {"0987-06-05", QDate(987, 6, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2025-03", std::nullopt},
        {"2025-03-07-01", std::nullopt},
        {"2025-0a-07", std::nullopt},
        {"2025-03-07T00", std::nullopt},
        {"2025- 3-07", std::nullopt},
        {"2025-++3-07", std::nullopt},
        {"2025-+-07", std::nullopt},
        {"", std::nullopt},
        {"---", std::nullopt},
        {"2025-02-29", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"2025-01-00", std::nullopt},
        {"99999999999999999999-01-01", std::nullopt},
        {"9223372036854775807-01-01", std::nullopt},
        {"2025-٠٣-07", std::nullopt}, // only ASCII digits
    };
    const CalendarSettings tokyo = calendarIn("Asia/Tokyo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(dayFromDayKey(key), c.day);
        const auto start = dateFromDayKey(key, tokyo);
        // Stops here on a mismatch, because the block below dereferences both optionals.
        ASSERT_EQ(start.has_value(), c.day.has_value());
        if (start) {
            EXPECT_EQ(*start, c.day->startOfDay(tokyo.timeZone));
            // Compared with the key of the date, not with the input: "2025-3-7" comes back in its
            // padded form "2025-03-07".
            EXPECT_EQ(dayKey(*start, tokyo), dayKey(*c.day));
        }
    }
}

TEST(DayKey, ParsingAKeyWhoseMidnightIsSkippedGivesTheFirstMomentOfThatDay)
{
    const CalendarSettings saoPaulo = calendarIn("America/Sao_Paulo");
    // Clocks jumped from 00:00 to 01:00, and 01:00 at UTC-2 is 03:00 UTC.
    const auto start = dateFromDayKey(u"2018-11-04", saoPaulo);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->toUTC(), QDateTime({2018, 11, 4}, {3, 0}, QTimeZone::utc()));
}

TEST(GoalChangeEntry, CodesExactlyTwoKeys)
{
    const GoalChangeEntry entry{QStringLiteral("2025-03-07"), 12000};
    // The exact text pins the member order when writing. Reading accepts either order, a whole
    // number written as 12000.0, and members it does not know.
    EXPECT_EQ(Json::encode(entry), QStringLiteral(R"({"date":"2025-03-07","goal":12000})"));
    EXPECT_EQ(Json::decode<GoalChangeEntry>(u"{\"goal\":12000,\"date\":\"2025-03-07\"}"), entry);
    EXPECT_EQ(Json::decode<GoalChangeEntry>(u"{\"goal\":12000.0,\"date\":\"2025-03-07\",\"extra\":1}"), entry);

    // A missing member, a wrong type, a fraction or broken JSON makes the whole entry unreadable;
    // no member falls back to a default. 1e300 is a whole number but fits no 64-bit integer.
    const char* unreadable[] = {
        R"({"date":"2025-03-07"})",
        R"({"goal":12000})",
        R"({"date":"2025-03-07","goal":"12000"})",
        R"({"date":"2025-03-07","goal":12000.5})",
        R"({"date":"2025-03-07","goal":null})",
        R"({"date":"2025-03-07","goal":1e300})",
        R"({"date":20250307,"goal":12000})",
        R"({"date":"2025-03-07","goal":true})",
        R"([{"date":"2025-03-07","goal":12000}])",
        R"({"date":"2025-03-07","goal":12000)",
        "",
    };
    for (const char* text : unreadable)
        EXPECT_EQ(Json::decode<GoalChangeEntry>(QString::fromUtf8(text)), std::nullopt) << text;
}
