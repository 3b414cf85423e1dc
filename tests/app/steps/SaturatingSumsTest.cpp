// Stored step counts and goals may hold any qint64: sums over them stop at the limits instead of wrapping round.
#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"
#include "app/steps/RecordCaches.h"
#include "app/steps/StepQueries.h"
#include "app/steps/StepStreak.h"
#include "app/steps/StreakSummary.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vexlo;
using test::at;
using test::day;

namespace {

// The two limits are not mirror images: least is -2^63 while most is 2^63 - 1, so negating least
// does not fit in a qint64.
constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();

// Days relative to 2025-03-20 (a Thursday), with their steps.
QList<StepDailyRecord> days(const std::vector<std::pair<int, qint64>>& offsetsAndSteps)
{
    QList<StepDailyRecord> records;
    // Offset 0 is 20 March at nine o'clock and -7 is 13 March, also a Thursday. The records keep
    // the order of the list.
    for (const auto& [offset, steps] : offsetsAndSteps)
        records.append(
            day(QDateTime(QDate(2025, 3, 20).addDays(offset), QTime(9, 0), Calendar::current().timeZone), steps));
    return records;
}

// Every day of March 2025 with the same steps, plus `extra` records.
QList<StepDailyRecord> march(qint64 stepsPerDay, const QList<StepDailyRecord>& extra = {})
{
    // The extra records go in front of the 31 ordinary ones, so a date that appears in both ends
    // up with two records.
    QList<StepDailyRecord> records = extra;
    for (int d = 1; d <= 31; ++d)
        records.append(day(at(2025, 3, d, 9), stepsPerDay));
    return records;
}

} // namespace

TEST(SaturatingMath, StopsAtTheLimits)
{
    struct Case
    {
        qint64 a;
        qint64 b;
        qint64 sum;
        qint64 difference;
        qint64 product;
    };
    // Results that fit are exact, such as least + most = -1 or most * -1 = -most. least * -1 and 0
    // - least would both be 2^63, one more than fits, and stop at most.
    const Case cases[] = {
        {-5, 3, -2, -8, -15},
        {most, 1, most, most - 1, most},
        {most, most, most, 0, most},
        {most, -1, most - 1, most, -most},
        {least, -1, least, least + 1, most},
        {least, 1, least + 1, least, least},
        {least, most, -1, least, least},
        {0, least, least, most, 0},
        {least, least, least, 0, most},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(saturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }

    // 2^63 is the first double above the range, and casting it directly would be undefined, so it
    // becomes most. -2^63 is exactly least and fits. NaN becomes 0, and fractions are cut towards
    // zero: -2.9 gives -2.
    const std::pair<double, qint64> conversions[] = {
        {9223372036854775808.0, most},
        {1e300, most},
        {std::numeric_limits<double>::infinity(), most},
        {-9223372036854775808.0, least},
        {-1e300, least},
        {-std::numeric_limits<double>::infinity(), least},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {2.9, 2},
        {-2.9, -2},
    };
    for (const auto& [value, expected] : conversions)
        EXPECT_EQ(saturatingFromDouble(value), expected) << value;
}

TEST(SaturatingSums, GoalAchievedPeriodsNearTheLimit)
{
    const DayCalendar calendar = DayCalendar::current();
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        QList<StepSettings::GoalChange> log;
        qint64 currentGoal;
        bool monthAchieved;
        bool weekAchieved; // the week of Monday 2025-03-10
    };
    // A period is met when its steps reach the sum of its daily goals. Wrapping would go wrong
    // both ways: two days at the limit would add up to -2 and miss, while two days at least would
    // cancel to 0 and leave 31 * 10000, just enough for March. A log entry dated 0001-01-01 covers
    // all the days here, so its goal is used ahead of the current one unless it is below 1.
    const Case cases[] = {
        {"days at the limit meet an ordinary goal", march(most), {}, 10000, true, true},
        {"two days at the limit in a week of goal 1",
         {day(at(2025, 3, 10), most), day(at(2025, 3, 11), most)},
         {{"0001-01-01", 1}},
         1,
         true,
         true},
        // Seven or 31 goals of 2^62 would wrap round to a negative sum that any steps meet.
        {"ordinary days miss logged goals of 2^62",
         march(20000),
         {{"0001-01-01", qint64(1) << 62}},
         10000,
         false,
         false},
        {"ordinary days miss a current goal of 2^62", march(20000), {}, qint64(1) << 62, false, false},
        {"ordinary days miss goals at the limit", march(20000), {{"0001-01-01", most}}, most, false, false},
        {"days at the limit meet goals at the limit", march(most), {{"0001-01-01", most}}, most, true, true},
        {"negative garbage cannot wrap round into a met goal",
         march(10000, {day(at(2025, 3, 10), least), day(at(2025, 3, 11), least)}),
         {},
         10000,
         false,
         false},
        {"a garbage goal below 1 falls back to the current goal",
         march(10000),
         {{"0001-01-01", least}},
         10000,
         true,
         true},
    };
    for (const Case& c : cases) {
        const RecordCaches caches =
            RecordCaches::build(c.records, c.log, c.currentGoal, QStringLiteral("Monday"), calendar);
        // Months are looked up by year and month, weeks by the date of their first day, which is a
        // Monday because of the week start passed to build.
        EXPECT_EQ(caches.monthsWithGoalAchieved.contains(QStringLiteral("2025-03")), c.monthAchieved) << c.name;
        EXPECT_EQ(caches.weeksWithGoalAchieved.contains(QStringLiteral("2025-03-10")), c.weekAchieved) << c.name;
    }
}

TEST(SaturatingSums, AveragesNearTheLimit)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = at(2025, 3, 20, 12);
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        std::optional<qint64> daily;
        std::optional<qint64> weekly;
        std::optional<qint64> monthly;
    };
    // In the first row the sum stops at most and is then divided by six days, five weeks or two
    // months. The month of now is not averaged, so the March days count only for days and weeks.
    // In the second row the two negative days are skipped: 110 / 4 = 27 in whole numbers for days
    // and for weeks, as the week of 17 February drops out, and 80 / 2 = 40 for months.
    const Case cases[] = {
        // Weeks of 10 March (two days at the limit), 3 March, 17 February, 3 February and 13 January; months
        // February (one day at the limit) and January.
        {"days at the limit", days({{-7, most}, {-8, most}, {-14, 1}, {-30, 1}, {-40, most}, {-60, 5}}), most / 6,
         most / 5, most / 2},
        {"negative garbage is no walked day",
         days({{-7, least}, {-8, 10}, {-14, 20}, {-30, least}, {-40, 30}, {-60, 50}}), (10 + 20 + 30 + 50) / 4,
         (10 + 20 + 30 + 50) / 4, (30 + 50) / 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepQueries::averageDailySteps(c.records, now, calendar), c.daily) << c.name;
        EXPECT_EQ(StepQueries::averageWeeklySteps(c.records, now, QStringLiteral("Monday"), calendar), c.weekly)
            << c.name;
        EXPECT_EQ(StepQueries::averageMonthlySteps(c.records, now, calendar), c.monthly) << c.name;
    }
}

TEST(SaturatingSums, StreaksNearTheLimit)
{
    const QDateTime now = at(2025, 3, 20, 18);
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        qint64 goal;
        int length;
        double average;
        qint64 totalSteps;
    };
    // Two days at the limit have a total that stops at most, so their average is half of what each
    // day holds. With the goal at the limit, a day one step short breaks the streak. A today that
    // has not reached the goal does not end the current streak, so the fourth and fifth rows still
    // count yesterday.
    const Case cases[] = {
        {"a day at the limit", days({{0, most}}), 10000, 1, static_cast<double>(most), most},
        {"two days at the limit", days({{0, most}, {-1, most}}), 10000, 2, static_cast<double>(most) / 2, most},
        {"the goal at the limit", days({{0, most}, {-1, most - 1}}), most, 1, static_cast<double>(most), most},
        {"negative garbage reaches no goal", days({{0, least}, {-1, 20000}, {-2, least}}), 10000, 1, 20000, 20000},
        {"a garbage goal below 1 falls back to 10000", days({{0, 9999}, {-1, 10000}}), least, 1, 10000, 10000},
    };
    for (const Case& c : cases) {
        const StepStreak::Rules rules{{}, {}, c.goal};
        const StepStreak::Current current = StepStreak::currentStreak(c.records, now, rules);
        EXPECT_EQ(current.length, c.length) << c.name;
        EXPECT_DOUBLE_EQ(current.averageSteps, c.average) << c.name;
        // Each row holds a single run of days, so the longest streak must agree with the current
        // one in length and average.
        const StepStreak::Longest longest = StepStreak::longestStreak(c.records, rules);
        EXPECT_EQ(longest.length, c.length) << c.name;
        EXPECT_DOUBLE_EQ(longest.averageSteps, c.average) << c.name;
        const StreakSummary summary = StreakSummary::load(c.records, now, rules);
        EXPECT_EQ(summary.totalSteps(), c.totalSteps) << c.name;
    }
}

TEST(SaturatingSums, MessageNumbersNearTheLimit)
{
    // The expected numbers are formatted with the default locale, so the test does not depend on
    // the machine's digit grouping.
    const QLocale locale;
    struct Case
    {
        const char* name;
        EncouragingMessageKey key;
        qint64 steps;
        qint64 goal;
        QString text;
    };
    // In the first two rows the difference between most and least is far beyond the range and
    // stops at most. The third fits and must come out exactly, as most - 10000.
    const Case cases[] = {
        {"steps left from negative garbage", EncouragingMessageKey::dailyOnlyStepsLeft, least, most,
         QStringLiteral("Only %1 steps left! 💯").arg(locale.toString(most))},
        {"extra steps over a garbage goal", EncouragingMessageKey::dailyMindBlowingExtra, most, least,
         QStringLiteral("Mind-blowing! %1 extra steps! 🧠").arg(locale.toString(most))},
        {"extra steps at the limit", EncouragingMessageKey::dailyMindBlowingExtra, most, 10000,
         QStringLiteral("Mind-blowing! %1 extra steps! 🧠").arg(locale.toString(most - 10000))},
    };
    for (const Case& c : cases) {
        StepDailyRecord record = day(at(2025, 3, 20), c.steps);
        // Sets the key by hand so that the row decides which message is shown, whatever the steps
        // would suggest. The goal is not part of the record and is passed in when the text is
        // made.
        record.messageKey = c.key;
        EXPECT_EQ(record.messageText(c.goal), c.text) << c.name;
    }
}
