// Reading the model's date texts: the accepted forms and their order, days in the user's zone, ranges in either
// order, and days whose midnight a daylight-saving change skips.
#include "app/coach/tools/ChatToolDate.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Time parts left out are zero. Expected days are local midnights written in UTC: 1 May 00:00 in
// Berlin, at +2, is utc(2026, 4, 30, 22).
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

TEST(ChatToolDate, ReadsDaysThenInternetDateTimes)
{
    test::PinnedZone berlin("Europe/Berlin");
    struct Case
    {
        const char* text;
        // What parseDate should give: the moment itself. std::nullopt means the text is refused.
        std::optional<QDateTime> date;
        // What day() should give: the start of the local day that holds that moment.
        std::optional<QDateTime> day;
    };
    // 23:30 at -07:00 is 06:30 UTC on 2 May, 08:30 in Berlin, so its day starts at 22:00 UTC on 1
    // May and not on the date that the text shows. A date-time without an offset is refused, and
    // 30 February is not rolled over into March.
    const Case cases[] = {
        // Berlin is two hours ahead of UTC in May.
        {"  2026-05-01 \n", utc(2026, 4, 30, 22), utc(2026, 4, 30, 22)},
        {"2026-05-01T23:30:00-07:00", utc(2026, 5, 2, 6, 30), utc(2026, 5, 1, 22)},
        {"2026-05-01T07:30:00Z", utc(2026, 5, 1, 7, 30), utc(2026, 4, 30, 22)},
        {"2026-05-01T07:30:00.250Z", utc(2026, 5, 1, 7, 30, 0, 250), utc(2026, 4, 30, 22)},
        {"2026-05-01T07:30:00+02:00", utc(2026, 5, 1, 5, 30), utc(2026, 4, 30, 22)},
        {"2026-05-01T07:30:00", std::nullopt, std::nullopt},
        {"May 1", std::nullopt, std::nullopt},
        {"yesterday", std::nullopt, std::nullopt},
        {"2026-02-30", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ChatToolDate::parseDate(QString::fromUtf8(c.text));
        // Must be an ASSERT: it makes sure that the expected value is there before it is
        // dereferenced below.
        ASSERT_EQ(date.has_value(), c.date.has_value());
        if (date) {
            EXPECT_EQ(*date, *c.date) << date->toString(Qt::ISODateWithMs).toStdString();
        }
        const auto day = ChatToolDate::day(QString::fromUtf8(c.text));
        ASSERT_EQ(day.has_value(), c.day.has_value());
        if (day) {
            EXPECT_EQ(*day, *c.day) << day->toUTC().toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(ChatToolDate, RangesIncludeTheirLastDayInEitherOrder)
{
    test::PinnedZone berlin("Europe/Berlin");
    const auto forward = ChatToolDate::range(QStringLiteral("2026-05-01"), QStringLiteral("2026-05-07"));
    const auto backward = ChatToolDate::range(QStringLiteral("2026-05-07"), QStringLiteral("2026-05-01"));
    ASSERT_TRUE(forward && backward);
    EXPECT_EQ(*forward, *backward);
    EXPECT_EQ(forward->start, utc(2026, 4, 30, 22));
    // endInclusive is the start of the last day, 7 May 00:00 in Berlin, while end is the start of
    // the day after it, so that 7 May itself lies within the range.
    EXPECT_EQ(forward->endInclusive, utc(2026, 5, 6, 22));
    EXPECT_EQ(forward->end, utc(2026, 5, 7, 22));

    const auto oneDay = ChatToolDate::range(QStringLiteral("2026-05-01"), QStringLiteral("2026-05-01"));
    ASSERT_TRUE(oneDay);
    EXPECT_EQ(oneDay->start, oneDay->endInclusive);
    EXPECT_EQ(oneDay->start.secsTo(oneDay->end), 24 * 3600);

    // One unreadable end refuses the whole range, whichever side it is on.
    EXPECT_FALSE(ChatToolDate::range(QStringLiteral("2026-05-01"), QStringLiteral("next week")));
    EXPECT_FALSE(ChatToolDate::range(QStringLiteral("soon"), QStringLiteral("2026-05-01")));
}

TEST(ChatToolDate, TheNextDayIsACalendarDayAcrossClockChanges)
{
    test::PinnedZone berlin("Europe/Berlin");
    const auto day = ChatToolDate::day(QStringLiteral("2026-03-29"));
    const auto next = ChatToolDate::dayAfter(QStringLiteral("2026-03-29"));
    ASSERT_TRUE(day && next);
    // Berlin skips an hour on this day: it runs from 23:00 UTC on 28 March to 22:00 UTC on 29
    // March. Adding 24 hours would give 01:00 on 30 March.
    EXPECT_EQ(*next, utc(2026, 3, 29, 22)) << "midnight of 30 March, summer time";
    EXPECT_EQ(day->secsTo(*next), 23 * 3600);
    EXPECT_FALSE(ChatToolDate::dayAfter(QStringLiteral("29 March")));
}

TEST(ChatToolDate, ADayWhoseMidnightIsSkippedStartsAtItsFirstMoment)
{
    struct Case
    {
        const char* zone;
        const char* day;
        QDateTime start;
        const char* dayBefore;
        // The skipped hour does not shorten the day before: in Santiago 5 September runs from
        // 04:00 UTC to 04:00 UTC on the 6th, a full 24 hours.
        qint64 hoursOfDayBefore;
    };
    const Case cases[] = {
        // Santiago moves from 00:00 to 01:00 on 6 September 2026; Beirut does so on 29 March 2026.
        {"America/Santiago", "2026-09-06", utc(2026, 9, 6, 4), "2026-09-05", 24},
        {"Asia/Beirut", "2026-03-29", utc(2026, 3, 28, 22), "2026-03-28", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        test::PinnedZone zone(c.zone);
        const auto start = ChatToolDate::day(QString::fromLatin1(c.day));
        ASSERT_TRUE(start);
        EXPECT_EQ(*start, c.start);
        // The first moment of such a day is 01:00 on the local clock, as 00:00 does not exist
        // there.
        EXPECT_EQ(start->toTimeZone(QTimeZone(c.zone)).time(), QTime(1, 0));
        const auto after = ChatToolDate::dayAfter(QString::fromLatin1(c.dayBefore));
        ASSERT_TRUE(after) << "the day before still has a next day";
        EXPECT_EQ(*after, c.start);
        const auto range = ChatToolDate::range(QString::fromLatin1(c.dayBefore), QString::fromLatin1(c.dayBefore));
        ASSERT_TRUE(range);
        EXPECT_EQ(range->start.secsTo(range->end), c.hoursOfDayBefore * 3600);
        EXPECT_EQ(range->end, c.start);
    }
}
