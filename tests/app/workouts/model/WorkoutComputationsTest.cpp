// Splits and the fitness trend: pure computations over samples and summary rows.
#include "app/workouts/model/WorkoutFitnessTrend.h"
#include "app/workouts/model/WorkoutSplits.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

#include <cmath>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// All sample times below are offsets in seconds from this instant, which lets expected split dates
// be written as plain offsets.
const QDateTime t0 = utc(2024, 5, 1, 7, 0);

// The end is not checked against the start, so a case can build a sample that runs backwards on
// purpose.
DistanceSample sample(qint64 fromSecond, qint64 toSecond, double meters)
{
    return {t0.addSecs(fromSecond), t0.addSecs(toSecond), meters};
}

/// One sample a minute at `metresPerMinute`.
QList<DistanceSample> steady(int minutes, double metresPerMinute)
{
    // Each sample starts where the one before it ends, so the series has no pause and its total is
    // `minutes * metresPerMinute`.
    QList<DistanceSample> samples;
    for (int m = 0; m < minutes; ++m)
        samples.append(sample(m * 60, (m + 1) * 60, metresPerMinute));
    return samples;
}

} // namespace

TEST(WorkoutSplits, FullAndPartialSplitsByDistance)
{
    // `full` counts the complete splits. An empty `partialMeters` means that the list must not end
    // in a partial split.
    const struct
    {
        const char* name;
        QList<DistanceSample> samples;
        double length;
        int full;
        std::optional<double> partialMeters;
    } cases[] = {
        {"zero length", steady(10, 200), 0, 0, std::nullopt},
        {"negative length", steady(10, 200), -1000, 0, std::nullopt},
        {"not a number", steady(10, 200), qQNaN(), 0, std::nullopt},
        {"no distance (indoor)", {sample(0, 600, 0), sample(600, 1200, 0)}, 1000, 0, std::nullopt},
        {"no samples", {}, 1000, 0, std::nullopt},
        {"40 m remainder", {sample(0, 600, 1040)}, 1000, 1, std::nullopt},
        {"51 m remainder", {sample(0, 600, 1051)}, 1000, 1, 51},
        {"exactly 2 km", {sample(0, 300, 1000), sample(300, 600, 1000)}, 1000, 2, std::nullopt},
        {"imperial", steady(30, 200), 1609.344, 3, 6000 - 3 * 1609.344},
        {"one tiny sample", {sample(0, 1, 3)}, 1000, 0, std::nullopt},
        {"zero-length sample", {sample(0, 0, 1500)}, 1000, 1, 500},
        {"end before start ignored", {sample(0, 600, 1500), sample(900, 800, 5000)}, 1000, 1, 500},
        {"NaN metres ignored", {sample(0, 600, 1500), sample(600, 700, qQNaN())}, 1000, 1, 500},
    };
    // At a length of 1000 m, a remainder of 40 m is dropped while one of 51 m becomes a partial
    // split. In the imperial case 30 minutes at 200 m give 6000 m, three miles use 4828.032 m, and
    // 1171.968 m remain. Unusable lengths give no splits at all, whereas a single unusable sample
    // is skipped and the rest still count.
    for (const auto& c : cases) {
        const QList<WorkoutSplit> splits = computeSplits(c.samples, c.length);
        const qsizetype full = std::count_if(splits.begin(), splits.end(), [](const auto& s) { return !s.isPartial; });
        EXPECT_EQ(full, c.full) << c.name;
        const bool hasPartial = !splits.isEmpty() && splits.last().isPartial;
        EXPECT_EQ(hasPartial, c.partialMeters.has_value()) << c.name;
        // The mismatch check above does not stop the test, so this condition keeps an unexpected
        // partial split from dereferencing an empty optional.
        if (hasPartial && c.partialMeters) {
            EXPECT_NEAR(splits.last().distanceMeters, *c.partialMeters, 1e-6) << c.name;
        }
        // Split numbers start at 1 and have no gaps. The finiteness checks matter for the
        // zero-length sample, where 1500 m take no time and a plain division would give infinity.
        for (qsizetype i = 0; i < splits.size(); ++i) {
            EXPECT_EQ(splits[i].index, i + 1) << c.name;
            EXPECT_TRUE(std::isfinite(splits[i].duration)) << c.name;
            EXPECT_TRUE(std::isfinite(splits[i].paceMinutesPerKilometer())) << c.name;
            EXPECT_TRUE(std::isfinite(splits[i].speedMetersPerSecond())) << c.name;
        }
    }
}

TEST(WorkoutSplits, OneSampleHoldsSeveralBoundariesAndPausesAreNotCounted)
{
    // Boundaries inside a sample are placed by assuming constant speed. 2500 m in 600 seconds
    // reach 1000 m after 240 seconds and 2000 m after 480, which leaves 500 m in 120 seconds. Each
    // split starts exactly where the previous one ended.
    const auto splits = computeSplits({sample(0, 600, 2500)}, 1000);
    ASSERT_EQ(splits.size(), 3);
    EXPECT_DOUBLE_EQ(splits[0].duration, 240);
    EXPECT_DOUBLE_EQ(splits[1].duration, 240);
    EXPECT_TRUE(splits[2].isPartial);
    EXPECT_DOUBLE_EQ(splits[2].distanceMeters, 500);
    EXPECT_DOUBLE_EQ(splits[2].duration, 120);
    EXPECT_EQ(splits[0].endDate, t0.addSecs(240));
    EXPECT_EQ(splits[1].startDate, t0.addSecs(240));
    EXPECT_EQ(splits[2].endDate, t0.addSecs(600));

    // 600 m, a 10-minute pause, then 600 m: the split across the pause spans it but does not count it.
    const QList<DistanceSample> paused{sample(0, 180, 600), sample(780, 960, 600)};
    // The first sample gives 600 m in 180 seconds, and the missing 400 m take 120 of the second
    // sample's 180 seconds. The duration is therefore 300 seconds although the dates lie 900
    // seconds apart. The last 200 m form the partial split.
    const auto across = computeSplits(paused, 1000);
    ASSERT_EQ(across.size(), 2);
    EXPECT_DOUBLE_EQ(across[0].duration, 180 + 120);
    EXPECT_EQ(across[0].startDate, t0);
    EXPECT_EQ(across[0].endDate, t0.addSecs(780 + 120));
    EXPECT_TRUE(across[1].isPartial);

    // The samples may arrive in any order: a reversed list must give the same splits as the sorted
    // one.
    QList<DistanceSample> shuffled = steady(25, 180);
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(computeSplits(shuffled, 1000), computeSplits(steady(25, 180), 1000));

    // The second boundary falls exactly on the end of the last sample, so the split has to close
    // at that instant.
    const auto exact = computeSplits({sample(0, 300, 1000), sample(300, 600, 1000)}, 1000);
    EXPECT_EQ(exact[1].endDate, t0.addSecs(600));
}

TEST(WorkoutSplits, PaceAndSpeedNeverDivideByZero)
{
    WorkoutSplit split;
    split.distanceMeters = 1000;
    split.duration = 300;
    // 300 seconds are 5 minutes for one kilometre, and 1000 m in 300 seconds are about 3.333 m/s.
    EXPECT_DOUBLE_EQ(split.paceMinutesPerKilometer(), 5.0);
    EXPECT_NEAR(split.speedMetersPerSecond(), 3.333, 1e-3);
    // A zero in either field makes both pace and speed 0, so callers get a finite number to show
    // and have to treat 0 as "no value".
    split.duration = 0;
    EXPECT_EQ(split.speedMetersPerSecond(), 0);
    EXPECT_EQ(split.paceMinutesPerKilometer(), 0);
    split.duration = 300;
    split.distanceMeters = 0;
    EXPECT_EQ(split.paceMinutesPerKilometer(), 0);
    EXPECT_EQ(split.speedMetersPerSecond(), 0);
}

// Fitness trend ----------------------------------------------------------------------------------------------

namespace {

const CalendarSettings sundayCalendar{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};

// By default a row has both a heart rate and a pace, which makes it qualify for the trend. Passing
// `std::nullopt` or NaN for one of them makes a row that is counted but does not qualify.
WorkoutSummaryRow row(const QString& type, const QDateTime& start, std::optional<double> heart = 140,
                      std::optional<double> pace = 6, double distance = 5000)
{
    // The counter runs on across all tests of the process, so identifiers are unique but depend on
    // which tests ran before. No expectation may rely on their values.
    static int n = 0;
    WorkoutSummaryRow r;
    r.id = uuidNumber(++n);
    r.workoutType = type;
    r.startDate = start;
    r.duration = 1800;
    r.distance = distance;
    r.averageHeartRate = heart;
    r.averagePace = pace;
    return r;
}

} // namespace

TEST(WorkoutFitnessTrend, CadenceAndBucketsFollowTheCalendar)
{
    using namespace WorkoutFitnessTrend;
    const QDateTime start = utc(2024, 5, 1, 0); // a Wednesday
    // Twelve weeks, or 84 days, is the longest range still shown by week; one more day switches to
    // months. An invalid end date falls back to weekly.
    EXPECT_EQ(cadence(start, start.addDays(84), sundayCalendar), Cadence::weekly);
    EXPECT_EQ(cadence(start, start.addDays(85), sundayCalendar), Cadence::monthly);
    EXPECT_EQ(cadence(start, QDateTime(), sundayCalendar), Cadence::weekly);

    // Buckets are whole calendar weeks, so they reach beyond the requested range on both sides. 1
    // to 15 May touches the weeks starting on 28 April, 5 May and 12 May, the last of which ends
    // on 19 May.
    const auto weeks = bucketIntervals(start, start.addDays(14), Cadence::weekly, sundayCalendar);
    ASSERT_EQ(weeks.size(), 3);
    EXPECT_EQ(weeks[0].first, utc(2024, 4, 28, 0)); // the Sunday before
    EXPECT_EQ(weeks[2].second, utc(2024, 5, 19, 0));
    const CalendarSettings monday{QTimeZone::utc(), QLocale(), Qt::Monday};
    // The first weekday comes from the calendar settings, so the same Wednesday now belongs to a
    // week starting on 29 April.
    EXPECT_EQ(bucketIntervals(start, start.addDays(1), Cadence::weekly, monday)[0].first, utc(2024, 4, 29, 0));

    // The range covers 116 months, but the list stops at 60, counted from the start, so the latest
    // months are the ones left out.
    const auto months = bucketIntervals(start, utc(2034, 1, 1, 0), Cadence::monthly, sundayCalendar);
    EXPECT_EQ(months.size(), 60);
    EXPECT_EQ(months[0].first, utc(2024, 5, 1, 0));
    EXPECT_EQ(months[1].first, utc(2024, 6, 1, 0));
    EXPECT_TRUE(bucketIntervals(QDateTime(), start, Cadence::weekly, sundayCalendar).isEmpty());
}

TEST(WorkoutFitnessTrend, SeriesNeedThreePopulatedBucketsAndKindsAreOrdered)
{
    using namespace WorkoutFitnessTrend;
    // Starting on the first day of a week makes 42 days exactly six buckets, with no extra one at
    // either end.
    const QDateTime start = utc(2024, 5, 5, 0); // a Sunday
    const QDateTime end = start.addDays(42);
    QList<WorkoutSummaryRow> rows;
    // Running: qualifying sessions in weeks 1, 2 and 4 (three weeks).
    for (int week : {0, 1, 3})
        rows << row("Running", start.addDays(week * 7 + 1), 150 + week, 5.5);
    rows << row("Running", start.addDays(2), std::nullopt, 5.0); // counts but does not qualify
    rows << row("Running", start.addDays(3), 140, qQNaN());      // not a number: does not qualify
    // Cycling: 5 rows, in two weeks only.
    for (int i = 0; i < 5; ++i)
        rows << row("Cycling", start.addDays(i < 3 ? 1 : 8), 130, 2.0);
    // Strength: never qualifies.
    for (int i = 0; i < 2; ++i)
        rows << row("Strength", start.addDays(i), 110, std::nullopt, 0);

    const Result result = compute(rows, start, end, sundayCalendar);
    EXPECT_EQ(result.cadence, Cadence::weekly);
    EXPECT_EQ(result.start, start);
    // Running qualifies with only three sessions because they fall in three different weeks.
    // Cycling has five qualifying sessions in two weeks and so gets no series.
    ASSERT_EQ(result.series.size(), 1);
    const TypeSeries& running = result.series[0];
    EXPECT_EQ(running.workoutType, QStringLiteral("Running"));
    EXPECT_EQ(running.qualifyingSessions, 3);
    ASSERT_EQ(running.buckets.size(), 6);
    // Weeks without sessions stay in the list with a count of 0 and no mean, which keeps bucket
    // positions aligned with the calendar.
    EXPECT_EQ(running.buckets[2].sessionCount, 0);
    EXPECT_FALSE(running.buckets[2].meanHeartRate);
    // The row for week offset 3 was given a heart rate of 150 + 3.
    EXPECT_EQ(running.buckets[3].meanHeartRate, 153.0);
    // Rows that do not qualify stay out of the means. Had the row without a heart rate been
    // included, its pace of 5.0 would have pulled this to 5.25.
    EXPECT_EQ(running.buckets[0].meanPace, 5.5);

    // After the kind, a shortfall holds the qualifying sessions, the populated buckets and the
    // number of all rows. The last figure decides the order.
    ASSERT_EQ(result.shortfalls.size(), 2);
    // Cycling and Running both have 5 rows, but Running is a series; Cycling (5) comes before Strength (2).
    EXPECT_EQ(result.shortfalls[0], (Shortfall{"Cycling", 5, 2, 5}));
    EXPECT_EQ(result.shortfalls[1], (Shortfall{"Strength", 0, 0, 2}));

    const Result empty = compute({}, start, end, sundayCalendar);
    EXPECT_TRUE(empty.series.isEmpty());
    EXPECT_TRUE(empty.shortfalls.isEmpty());
    EXPECT_EQ(empty.end, end);
}

TEST(WorkoutFitnessTrend, EqualTotalsGoByNameAndLaterMonthsFallOutside)
{
    using namespace WorkoutFitnessTrend;
    const QDateTime start = utc(2020, 1, 1, 0);
    QList<WorkoutSummaryRow> rows;
    for (int i = 0; i < 5; ++i) {
        rows << row("Running", start.addDays(i));
        rows << row("Cycling", start.addDays(i));
    }
    for (int i = 0; i < 6; ++i)
        rows << row("Walking", start.addMonths(i * 13)); // the last ones are after the 60th month
    // Walking falls in months 0, 13, 26, 39, 52 and 65. The 60 buckets cover months 0 to 59, so
    // the sixth session lies outside them.
    const Result result = compute(rows, start, utc(2027, 1, 1, 0), sundayCalendar);
    EXPECT_EQ(result.cadence, Cadence::monthly);
    QStringList order;
    for (const auto& s : result.series)
        order << s.workoutType;
    for (const auto& s : result.shortfalls)
        order << s.workoutType;
    // Series are listed first, then shortfalls. Cycling and Running have five rows each, all in
    // January 2020, so both fall short with one bucket, and their equal totals are settled by
    // name.
    EXPECT_EQ(order, (QStringList{"Walking", "Cycling", "Running"}));
    ASSERT_EQ(result.series.size(), 1);
    // The session count includes the walk after the last bucket, so it is one higher than the sum
    // over the buckets below.
    EXPECT_EQ(result.series[0].qualifyingSessions, 6);
    EXPECT_EQ(result.series[0].buckets.size(), 60);
    qint64 inBuckets = 0;
    for (const auto& b : result.series[0].buckets)
        inBuckets += b.sessionCount;
    EXPECT_EQ(inBuckets, 5);
}
