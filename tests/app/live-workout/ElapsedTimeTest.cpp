// The workout clock's text and the schedule of its redraws.
#include "app/live-workout/metrics/ElapsedTimeFormatter.h"
#include "app/live-workout/metrics/MetricsTimelineSchedule.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

namespace vexlo {
namespace {

TEST(ElapsedTimeFormatter, MinutesAndSecondsWithTheHoursCountedIn)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Minutes are never carried into hours, so 3725 s is 62 * 60 + 5 and reads 62:05, and the
    // minutes grow to three or four digits when needed. Fractions are cut, not rounded, so 59.9
    // stays 00:59, and a negative time shows as zero.
    const Case cases[] = {
        {0, "00:00"},    {5, "00:05"},    {59.9, "00:59"},  {65, "01:05"}, {3600, "60:00"},
        {3725, "62:05"}, {5999, "99:59"}, {6000, "100:00"}, {-3, "00:00"}, {86399, "1439:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedTimeFormatter::string(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(ElapsedTimeFormatter, OnlyANumberHasAText)
{
    EXPECT_EQ(ElapsedTimeFormatter::string(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(ElapsedTimeFormatter::string(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(ElapsedTimeFormatter::string(QVariant(65)), QStringLiteral("01:05"));
    EXPECT_EQ(ElapsedTimeFormatter::string(QVariant(65.5)), QStringLiteral("01:05"));
    // Only numeric variants count. QVariant could convert the string "65" to a number, but the
    // formatter goes by the type held and gives no text.
    EXPECT_EQ(ElapsedTimeFormatter::string(QVariant(QStringLiteral("65"))), std::nullopt);
    EXPECT_EQ(ElapsedTimeFormatter::string(QVariant()), std::nullopt);
    ElapsedTimeFormatter formatter;
    // format() returns a plain string, so a value without a text becomes an empty one instead of
    // nullopt.
    EXPECT_EQ(formatter.format(QVariant(QStringLiteral("soon"))), QString());
}

// The quarter second keeps whole seconds of the workout apart from whole seconds of the wall
// clock: entries must fall on 09:00:03.250, not on 09:00:03.
const QDateTime start(QDate(2027, 1, 1), QTime(9, 0, 0, 250), QTimeZone::utc());

// Pulls entries one at a time and stops at the requested count or at the first empty result. The
// limit is needed because a running schedule keeps on yielding; a shorter list means that the
// sequence ended by itself.
QList<QDateTime> firstEntries(const MetricsTimelineSchedule& schedule, const QDateTime& from,
                              MetricsTimelineSchedule::Mode mode, int count)
{
    QList<QDateTime> entries;
    auto sequence = schedule.entries(from, mode);
    for (int i = 0; i < count; ++i) {
        const auto next = sequence.next();
        if (!next)
            break;
        entries.append(*next);
    }
    return entries;
}

TEST(MetricsTimelineSchedule, APausedScheduleYieldsNothingInEitherMode)
{
    const MetricsTimelineSchedule paused{start, true};
    for (const auto mode : {MetricsTimelineSchedule::Mode::normal, MetricsTimelineSchedule::Mode::lowFrequency})
        EXPECT_TRUE(firstEntries(paused, start.addSecs(10), mode, 5).isEmpty());
}

TEST(MetricsTimelineSchedule, LowFrequencyEntriesFallOnWholeSecondsOfTheWorkout)
{
    const MetricsTimelineSchedule schedule{start, false};
    // The request comes 3.45 s into the workout and the first entry is at 3 s: the schedule steps
    // back to the last whole second, so there is an entry for the current moment at once.
    const auto entries = firstEntries(schedule, start.addMSecs(3450), MetricsTimelineSchedule::Mode::lowFrequency, 4);
    EXPECT_EQ(entries, (QList<QDateTime>{start.addSecs(3), start.addSecs(4), start.addSecs(5), start.addSecs(6)}));
}

TEST(MetricsTimelineSchedule, TheFullRateIsThirtyEntriesASecond)
{
    EXPECT_DOUBLE_EQ(MetricsTimelineSchedule::interval(MetricsTimelineSchedule::Mode::normal), 1.0 / 30.0);
    const MetricsTimelineSchedule schedule{start, false};
    // Thirty intervals need 31 entries, so the last one lies exactly one second after the first.
    const auto entries = firstEntries(schedule, start, MetricsTimelineSchedule::Mode::normal, 31);
    ASSERT_EQ(entries.size(), 31);
    EXPECT_EQ(entries.first(), start);
    EXPECT_EQ(entries.last(), start.addSecs(1));
    // A thirtieth of a second is 33.33 ms, so steps in whole milliseconds alternate between 33 and
    // 34. Thirty steps of 33 would reach only 990 ms; twenty of 33 and ten of 34 make the full
    // 1000, so the rounding must not add up.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const qint64 step = entries[i - 1].msecsTo(entries[i]);
        EXPECT_TRUE(step == 33 || step == 34) << i << ": " << step;
    }
}

TEST(MetricsTimelineSchedule, AMomentBeforeTheStartBeginsAtTheStart)
{
    const MetricsTimelineSchedule schedule{start, false};
    // Five seconds early would be a negative workout time; the entries are held to the start
    // instead of beginning at -5 s.
    const auto entries = firstEntries(schedule, start.addSecs(-5), MetricsTimelineSchedule::Mode::lowFrequency, 2);
    EXPECT_EQ(entries, (QList<QDateTime>{start, start.addSecs(1)}));
}

} // namespace
} // namespace vexlo
