// One year's snapshot from stored step days and workouts: sums, picks with their tie-breaks, streaks, the
// training clock and the yearly goal's reference date.
#include "app/insights/YearlyInsights.h"

#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::insights;
using test::at;
using test::day;

namespace {

// Builds yearly snapshots from records held in memory and checks the figures against sums small
// enough to do by hand. The first helper makes a workout with a new id, and snapshotOf turns its
// workouts into figures, joins them with the step records and calls buildSnapshot for one year.
// Its clock stands at 15 June 2025, so 2024 is a past year and 2025 the running one. A few tests
// skip the snapshot and call the training clock, the goal's reference date or the grouping by year
// directly.
WorkoutData workout(const QString& type, const QDateTime& start, double duration = 1800, double distance = 0)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = type;
    w.startDate = start;
    w.endDate = start.addSecs(static_cast<qint64>(duration));
    w.duration = duration;
    w.distance = distance;
    return w;
}

Snapshot snapshotOf(int year, QList<StepDailyRecord> records, QList<WorkoutData> workouts = {},
                    QList<int> workoutYears = {}, qint64 goal = 10000)
{
    SnapshotInputs inputs;
    inputs.year = year;
    inputs.stepRecords = std::move(records);
    // No year is handed over here, so the caller has to pass only workouts that belong to the year
    // asked for.
    inputs.workoutFigures = computeYearWorkoutFigures(workouts, DayCalendar::current());
    // The years with workouts travel apart from the workouts themselves, so a test can name 2022
    // without making a workout for it.
    inputs.workoutYears = std::move(workoutYears);
    inputs.stepGoal = goal;
    inputs.now = at(2025, 6, 15);
    return buildSnapshot(inputs, DayCalendar::current());
}

TEST(YearlyInsights, AnEmptyYearHasZeroSumsAndNoPicksButStillListsTheYearsOfOtherData)
{
    // The only record lies in 2025 while 2024 is asked for: its 5,000 steps stay out of the sums,
    // yet 2025 is listed. 2024 has no data and is not listed itself.
    const Snapshot s = snapshotOf(2024, {day(at(2025, 3, 1), 5000)}, {}, {2022});
    EXPECT_EQ(s.availableYears, (QList<int>{2025, 2022}));
    EXPECT_EQ(s.stepMetrics, StepMetrics{});
    EXPECT_FALSE(s.stepMetrics.bestDay);
    EXPECT_FALSE(s.engagingMetrics.mostActiveWeekday);
    EXPECT_FALSE(s.engagingMetrics.peakHour);
    EXPECT_FALSE(s.engagingMetrics.bestMonth);
    EXPECT_EQ(s.workoutMetrics.totalWorkouts, 0);
    EXPECT_FALSE(s.workoutMetrics.mostCommonType);
    EXPECT_TRUE(s.weekdayStepTotals.isEmpty());
    EXPECT_EQ(s.trainingClock.maxCount, 0);
    // The seven weekday rows exist even without workouts, so a reader may index by weekday without
    // a size check.
    EXPECT_EQ(s.trainingClock.counts.size(), 7u);
}

TEST(YearlyInsights, YearsComeFromDaysAndWorkoutsNewestFirstAndADayOfTheNextYearIsNotCounted)
{
    // The third record starts at midnight on 1 January 2025, the first moment outside 2024. The
    // year's end is therefore exclusive, and of 100, 200 and 400 steps only the 200 are summed.
    const Snapshot s =
        snapshotOf(2024, {day(at(2023, 5, 1), 100), day(at(2024, 5, 1), 200), day(at(2025, 1, 1, 0), 400)}, {}, {2022});
    EXPECT_EQ(s.availableYears, (QList<int>{2025, 2024, 2023, 2022}));
    EXPECT_EQ(s.stepMetrics.totalSteps, 200);
}

TEST(YearlyInsights, StepSumsAveragesBestDayAndTenThousandDays)
{
    QList<StepDailyRecord> records{day(at(2025, 1, 6), 10000), day(at(2025, 1, 7), 9999), day(at(2025, 1, 8), 12000),
                                   day(at(2025, 1, 9), 12000)};
    // Distance, calories and flights are each set on one record only, so the totals also show that
    // records without a value add nothing.
    records[0].distance = 7.5;
    records[1].calories = 300.5;
    records[2].flightsClimbed = 4;
    const Snapshot s = snapshotOf(2025, records);
    EXPECT_EQ(s.stepMetrics.totalSteps, 43999);
    EXPECT_DOUBLE_EQ(s.stepMetrics.totalDistance, 7.5);
    EXPECT_DOUBLE_EQ(s.stepMetrics.totalCalories, 300.5);
    EXPECT_EQ(s.stepMetrics.totalFlights, 4);
    // 43,999 / 4 is 10,999.75, and the fraction is dropped, not rounded. The divisor is the four
    // stored days, not the days of the year.
    EXPECT_EQ(s.stepMetrics.averageDailySteps, 10999) << "whole-number division by the stored days";
    EXPECT_EQ(s.stepMetrics.daysOver10K, 3) << "exactly 10,000 counts, 9,999 does not";
    ASSERT_TRUE(s.stepMetrics.bestDay);
    EXPECT_EQ(s.stepMetrics.bestDay->date, records[2].date) << "of two equal best days the first stored";
}

TEST(YearlyInsights, AllZeroDaysStillHaveABestDayAndABestMonthButNoActiveWeekday)
{
    // A best day or month needs only a record, even one of 0 steps, while the most active weekday
    // needs an average above zero.
    const Snapshot s = snapshotOf(2025, {day(at(2025, 2, 3), 0), day(at(2025, 2, 4), 0)});
    ASSERT_TRUE(s.stepMetrics.bestDay);
    EXPECT_EQ(s.stepMetrics.bestDay->steps, 0);
    EXPECT_FALSE(s.engagingMetrics.mostActiveWeekday);
    EXPECT_EQ(s.engagingMetrics.bestMonth, 2);
    EXPECT_EQ(s.engagingMetrics.bestMonthTotal, 0);
}

TEST(YearlyInsights, StreaksNeedConsecutiveCalendarDaysAtTheGoal)
{
    struct Case
    {
        const char* name;
        QList<StepDailyRecord> records;
        // The longest run of days in a row, as against the count of records that reach the goal,
        // which gaps do not affect.
        qint64 streak;
        qint64 achieved;
    };
    // The goal is snapshotOf's default of 10,000 and reaching it exactly counts. In the gap case 1
    // and 2 March make a run of 2 and 4 March starts again at 1, so the streak is 2 with 3
    // achieved. In the case of the doubled day, the second record of 2 March is no day later than
    // the first, so the run falls back to 1 after reaching 2, yet the record still counts as
    // achieved.
    const QList<Case> cases{
        {"a gap ends the run",
         {day(at(2025, 3, 1), 10000), day(at(2025, 3, 2), 11000), day(at(2025, 3, 4), 12000)},
         2,
         3},
        {"stored out of order",
         {day(at(2025, 3, 3), 10000), day(at(2025, 3, 1), 10000), day(at(2025, 3, 2), 10000)},
         3,
         3},
        {"a day below the goal",
         {day(at(2025, 3, 1), 10000), day(at(2025, 3, 2), 9999), day(at(2025, 3, 3), 10000)},
         1,
         2},
        {"a second record of a day restarts",
         {day(at(2025, 3, 1), 10000), day(at(2025, 3, 2, 8), 10000), day(at(2025, 3, 2, 20), 10000)},
         2,
         3},
        {"nothing reaches it", {day(at(2025, 3, 1), 5)}, 0, 0},
    };
    for (const auto& c : cases) {
        const Snapshot s = snapshotOf(2025, c.records);
        EXPECT_EQ(s.engagingMetrics.longestStreak, c.streak) << c.name;
        EXPECT_EQ(s.engagingMetrics.daysGoalAchieved, c.achieved) << c.name;
    }
}

TEST(YearlyInsights, WeekdayWeekendHourAndMonthFigures)
{
    // 2025-01-04 is a Saturday, 01-05 a Sunday, 01-06 a Monday.
    QList<StepDailyRecord> records{day(at(2025, 1, 4), 8000), day(at(2025, 1, 5), 6000), day(at(2025, 1, 6), 3000),
                                   day(at(2025, 2, 3), 9000)};
    // Hour 9 gets 500 + 2,500 and hour 17 gets 2,000 + 1,000, a deliberate tie at 3,000. The
    // fourth record has no hours at all.
    records[0].hourlySteps = {{9, 500}, {17, 2000}};
    records[1].hourlySteps = {{17, 1000}};
    records[2].hourlySteps = {{9, 2500}};
    const Snapshot s = snapshotOf(2025, records);
    // Weekend: (8,000 + 6,000) / 2 = 7,000. Weekdays: 3,000 and 9,000, both Mondays, give 6,000.
    EXPECT_EQ(s.engagingMetrics.weekendAvgSteps, 7000);
    EXPECT_EQ(s.engagingMetrics.weekdayAvgSteps, 6000);
    // Weekdays run from 1 for Sunday to 7 for Saturday. The pick goes by average: Saturday's 8,000
    // beats Monday's 6,000, although Monday has the larger total of 12,000.
    EXPECT_EQ(s.engagingMetrics.mostActiveWeekday, 7);
    EXPECT_EQ(s.engagingMetrics.mostActiveWeekdayAvg, 8000);
    EXPECT_EQ(s.engagingMetrics.peakHour, 9) << "3,000 at 9 against 3,000 at 17: the first hour met keeps it";
    // 3,000 / 2: the divisor is the days that have a figure for that hour, not the four stored
    // days.
    EXPECT_EQ(s.engagingMetrics.peakHourAvg, 1500);
    EXPECT_EQ(s.engagingMetrics.bestMonth, 1);
    EXPECT_EQ(s.engagingMetrics.bestMonthTotal, 17000);
    // Weekdays without a record get no key, so a reader must expect gaps in the map.
    EXPECT_EQ(s.weekdayStepTotals, (QMap<int, qint64>{{7, 8000}, {1, 6000}, {2, 12000}}));
}

TEST(YearlyInsights, RecordWorkoutsFollowTheirQualifyingRules)
{
    WorkoutData ride = workout("Cycling", at(2025, 4, 1, 6, 30), 3600, 30000);
    // Faster than the run's 5.5, so only the rule against cycling keeps the ride from the pace
    // record.
    ride.averagePace = 2.0;
    ride.activeEngery = 0;
    WorkoutData run = workout("Running", at(2025, 4, 2, 18, 0), 1800, 5000);
    run.averagePace = 5.5;
    run.activeEngery = 400;
    run.elevationGain = 0;
    run.maxHeartRate = 181;
    WorkoutData zeroPace = workout("Walking", at(2025, 4, 3, 23, 59), 7200, 0);
    zeroPace.averagePace = 0;
    zeroPace.elevationGain = 30;
    zeroPace.isIndoor = true;
    run.isIndoor = false;
    const Snapshot s = snapshotOf(2025, {}, {ride, run, zeroPace});
    const WorkoutMetrics& m = s.workoutMetrics;
    EXPECT_EQ(m.totalWorkouts, 3);
    EXPECT_EQ(m.longestWorkout->id, zeroPace.id);
    EXPECT_EQ(m.farthestWorkout->id, ride.id);
    EXPECT_EQ(m.mostCaloriesWorkout->id, run.id);
    EXPECT_EQ(m.fastestPaceWorkout->id, run.id) << "cycling and a pace of 0 never hold the pace record";
    EXPECT_EQ(m.earliestWorkout->id, ride.id);
    EXPECT_EQ(m.latestWorkout->id, zeroPace.id);
    EXPECT_EQ(m.mostElevationWorkout->id, zeroPace.id);
    EXPECT_EQ(m.maxHeartRateWorkout->id, run.id);
    // The lowest of 2.0, 5.5 and 0 is taken here without the record's rules, so the two pace
    // figures of one year may differ.
    EXPECT_EQ(s.workoutBreakdown.fastestPace, 0.0) << "the breakdown's best pace takes a stored 0";
    EXPECT_EQ(s.workoutBreakdown.indoorCount, 1);
    EXPECT_EQ(s.workoutBreakdown.outdoorCount, 1) << "a workout without the mark counts in neither";
    EXPECT_EQ(s.workoutBreakdown.weekdayCount + s.workoutBreakdown.weekendCount, 3);
    EXPECT_DOUBLE_EQ(s.workoutBreakdown.totalElevation, 30);
}

TEST(YearlyInsights, TypesCountUnderKnownNamesAndOtherwiseUnderOther)
{
    // Names match by exact case: "walking" joins "Zumba" under Other. That makes a tie of 2 to 2,
    // which Walking wins as the first in the list.
    const Snapshot s = snapshotOf(2025, {},
                                  {workout("Walking", at(2025, 5, 1)), workout("walking", at(2025, 5, 2)),
                                   workout("Walking", at(2025, 5, 3)), workout("Zumba", at(2025, 5, 4))});
    EXPECT_EQ(s.workoutMetrics.typeBreakdown,
              (QList<TypeCount>{{QStringLiteral("Walking"), 2}, {QStringLiteral("Other"), 2}}));
    EXPECT_EQ(s.workoutMetrics.mostCommonType, QStringLiteral("Walking"));
    EXPECT_EQ(s.workoutMetrics.mostCommonTypeCount, 2);
}

TEST(YearlyInsights, TheTrainingClockPlacesStartsByWeekdayAndHour)
{
    // 2025-05-03 is a Saturday, 05-04 a Sunday.
    const TrainingClock clock =
        computeTrainingClock({workout("Walking", at(2025, 5, 3, 23, 59)), workout("Walking", at(2025, 5, 4, 0, 0)),
                              workout("Walking", at(2025, 5, 11, 0, 30))},
                             DayCalendar::current());
    // Rows count from 0 for Sunday to 6 for Saturday, one less than the weekday numbers in the
    // engaging metrics.
    EXPECT_EQ(clock.counts[6][23], 1);
    // Two Sundays a week apart, at 0:00 and 0:30, share one cell, since minutes and dates are
    // dropped.
    EXPECT_EQ(clock.counts[0][0], 2);
    EXPECT_EQ(clock.maxCount, 2);
}

TEST(YearlyInsights, APastYearsGoalIsMeasuredToItsLastDayAndOtherYearsToNow)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = at(2025, 6, 15);
    // The reference is the start of 31 December, not its end.
    EXPECT_EQ(goalReferenceDate(2024, now, calendar), calendar.startOfDay(QDate(2024, 12, 31)));
    EXPECT_EQ(goalReferenceDate(2025, now, calendar), now);
    EXPECT_EQ(goalReferenceDate(2026, now, calendar), now);
    const Snapshot past = snapshotOf(2024, {day(at(2024, 2, 1), 5000)});
    EXPECT_EQ(past.yearlyGoalProgress.year, 2024);
    // Even so, a finished year has its whole goal due: the fraction is the full 1.0.
    EXPECT_DOUBLE_EQ(past.yearlyGoalProgress.onPaceFraction, 1.0);
}

TEST(YearlyInsights, GroupingByYearKeepsStoredOrderAndLeavesOutYearsWithoutDays)
{
    // Stored out of date order on purpose: 2 May 2024 comes before 1 January 2024 and must stay
    // first in its group. The 2025 record is dropped because that year is not asked for.
    const QList<StepDailyRecord> records{day(at(2024, 5, 2), 2), day(at(2025, 1, 1), 3), day(at(2024, 1, 1), 1)};
    const auto grouped = groupStepRecordsByYear(records, {2024, 2023}, DayCalendar::current());
    EXPECT_EQ(grouped.keys(), QList<int>{2024});
    EXPECT_EQ(grouped.value(2024).size(), 2);
    EXPECT_EQ(grouped.value(2024).first().stepCount, 2);
    EXPECT_TRUE(groupStepRecordsByYear(records, {}, DayCalendar::current()).isEmpty());
}

} // namespace
