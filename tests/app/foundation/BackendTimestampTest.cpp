/*
 * Exercises reading and writing of backend timestamps against one fixed moment, kMoment, written
 * in several ISO-like forms. Accepted forms must yield the same instant whatever their offset,
 * text that is no full date and time must yield nothing, and written text must read back as the
 * moment it came from.
 */
#include "app/foundation/BackendTimestamp.h"
#include "tests/support/TestPrinting.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

const QDateTime kMoment(QDate(2026, 12, 31), QTime(18, 4, 5, 123), QTimeZone::utc());

TEST(BackendTimestamp, ReadsTheFormsTheBackendWrites)
{
    struct Case
    {
        const char* text;
        QDateTime expected;
    };
    // Offsets are subtracted: 16:34 at -0130 is 18:04 UTC. Digits past milliseconds are dropped,
    // and a lone .1 means 100 ms, 23 less than kMoment.
    const Case cases[] = {
        {"2026-12-31T18:04:05.123456+00:00", kMoment},
        {"2026-12-31 18:04:05.123+00", kMoment},
        {"2026-12-31T18:04:05.123Z", kMoment},
        {"2026-12-31T18:04:05.123", kMoment},
        {"2026-12-31T20:04:05.123+02:00", kMoment},
        {"2026-12-31T16:34:05.123-0130", kMoment},
        {"2026-12-31T18:04:05.1+00:00", kMoment.addMSecs(-23)},
        {"2026-12-31T18:04:05Z", kMoment.addMSecs(-123)},
    };
    for (const Case& c : cases) {
        const auto parsed = BackendTimestamp::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(BackendTimestamp, RefusesWhatIsNoMoment)
{
    for (const char* text :
         {"", "2026-12-31", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-12-31T25:00:00Z",
          "2026-12-31T18:04:05+24:00", "yesterday", "2026-12-31T18:04:05.123+00:00 trailing", "1798740245"})
        EXPECT_FALSE(BackendTimestamp::parse(QString::fromLatin1(text)).has_value()) << text;
}

TEST(BackendTimestamp, WritesUtcWithMillisecondsThatReadBack)
{
    const QDateTime local(QDate(2026, 7, 1), QTime(9, 30, 0, 5), QTimeZone(7200));
    EXPECT_EQ(BackendTimestamp::format(local), QStringLiteral("2026-07-01T07:30:00.005Z"));
    EXPECT_EQ(BackendTimestamp::parse(BackendTimestamp::format(local)), local);
}

} // namespace
