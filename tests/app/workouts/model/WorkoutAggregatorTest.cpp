/*
 * Checks how summary rows are reduced to totals for a period and how two such periods are
 * compared. A helper supplies rows with fixed defaults, and explicit calendar settings decide
 * which day a start time belongs to. The comparison test fills two summaries by hand, so it does
 * not depend on the summing code.
 */
#include "app/workouts/model/WorkoutAggregator.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

using namespace vexlo;
using namespace vexlo::test;
using namespace vexlo::WorkoutAggregator;

namespace {

// The zone, locale and first weekday are fixed so that day counts do not depend on the machine
// running the tests.
const CalendarSettings utcCalendar{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};

// The energy is the same 100 for each row, so the expected energy total is simply 100 times the
// row count.
WorkoutSummaryRow row(const QString& type, const QDateTime& start, double duration = 1800, double distance = 3000,
                      std::optional<double> elevation = std::nullopt)
{
    WorkoutSummaryRow r;
    r.workoutType = type;
    r.startDate = start;
    r.duration = duration;
    r.distance = distance;
    r.activeEnergy = 100;
    r.elevationGain = elevation;
    return r;
}

} // namespace

TEST(WorkoutAggregator, SummarizesTotalsDaysAndTheFiveLeadingKinds)
{
    const QDateTime start = utc(2024, 5, 1, 0);
    const QDateTime end = utc(2024, 6, 1, 0);
    const PeriodSummary empty = summarize({}, start, end, utcCalendar);
    EXPECT_EQ(empty.sessionCount, 0);
    EXPECT_EQ(empty.activeDays, 0);
    EXPECT_EQ(empty.elevationGain, 0);
    EXPECT_TRUE(empty.breakdown.isEmpty());
    EXPECT_EQ(empty.start, start);
    EXPECT_EQ(empty.end, end);

    QList<WorkoutSummaryRow> rows{
        row("Running", utc(2024, 5, 1, 23, 59), 1000, 5000, 20),
        row("Running", utc(2024, 5, 2, 0, 1), 1000),
        row("Running", utc(2024, 5, 2, 9), 1000),
        row("Cycling", utc(2024, 5, 3), 1500),
        row("Cycling", utc(2024, 5, 3, 18), 1500),
        row("Cycling", utc(2024, 5, 4), 0),
        row("running", utc(2024, 5, 5)),
        row("Yoga", utc(2024, 5, 6)),
        row("Hiking", utc(2024, 5, 7), 7200, 12000, 400.5),
        row("Swimming", utc(2024, 5, 8), 100),
        row("Walking", utc(2024, 4, 1)), // outside the bounds: still counted
    };
    // The days are 1 to 8 May plus 1 April, which makes 9. Missing elevations add nothing: 20 +
    // 400.5 = 420.5.
    const PeriodSummary summary = summarize(rows, start, end, utcCalendar);
    EXPECT_EQ(summary.sessionCount, 11);
    EXPECT_EQ(summary.activeDays, 9);
    EXPECT_DOUBLE_EQ(summary.elevationGain, 420.5);
    EXPECT_DOUBLE_EQ(summary.activeEnergy, 1100);
    // The rows hold seven kinds, since "running" and "Running" stay separate. The cut to five
    // drops "running", last among the equal 1800-second totals, and "Swimming", which has only 100
    // seconds.
    ASSERT_EQ(summary.breakdown.size(), 5);
    QStringList order;
    for (const auto& b : summary.breakdown)
        order << b.workoutType;
    // Equal counts: the longer total first; equal totals too: code-point order ("running" after "Yoga").
    EXPECT_EQ(order, (QStringList{"Cycling", "Running", "Hiking", "Walking", "Yoga"}));
    // Three sessions of 1000 seconds, with distances 5000 + 3000 + 3000 = 11000.
    EXPECT_EQ(summary.breakdown[1], (ActivityBreakdown{"Running", 3, 3000, 11000}));

    // Another time zone moves the late workout to the next day.
    const CalendarSettings tokyo{QTimeZone("Asia/Tokyo"), QLocale(), Qt::Sunday};
    // 23:59 and 00:01 UTC are 08:59 and 09:01 on the same Tokyo day, 2 May.
    EXPECT_EQ(summarize(rows.mid(0, 2), start, end, tokyo).activeDays, 1);
    EXPECT_EQ(summarize(rows.mid(0, 2), start, end, utcCalendar).activeDays, 2);
}

TEST(WorkoutAggregator, ComparesWithPercentOnlyOverAPositiveBaseline)
{
    PeriodSummary primary;
    primary.sessionCount = 3;
    primary.duration = 3600;
    primary.distance = 5000;
    primary.activeEnergy = 300;
    PeriodSummary baseline;
    baseline.sessionCount = 2;
    baseline.duration = 0;
    baseline.distance = 10000;
    baseline.activeEnergy = qQNaN();
    const PeriodComparison comparison = compare(primary, baseline);
    // The change is primary minus baseline, and the percentage is relative to the baseline: (3 -
    // 2) / 2 gives 50.
    EXPECT_EQ(comparison.sessions, (Delta{1, 50.0}));
    // A zero baseline still gives the absolute change, but no percentage, because there is nothing
    // to divide by.
    EXPECT_EQ(comparison.duration, (Delta{3600, std::nullopt}));
    EXPECT_EQ(comparison.distance, (Delta{-5000, -50.0}));
    // NaN is not greater than zero, so it gets no percentage either.
    EXPECT_FALSE(comparison.activeEnergy.percent);
    EXPECT_EQ(comparison.primary, primary);

    baseline.sessionCount = 0;
    EXPECT_EQ(compare(primary, baseline).sessions, (Delta{3, std::nullopt}));
}
