// The year's workout figures as the workout database sums them against the same figures from the year's list:
// in UTC and across a zone's clock changes and year boundary, for an empty year, and after a change.
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::insights;

namespace {

WorkoutData workoutAt(const QDateTime& start, int i)
{
    static const char* const types[] = {"Walking", "Running", "Cycling", "Yoga", "Dance", "Curling", "Hiking"};
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(types[i % 7]);
    w.startDate = start;
    w.duration = 1200 + i % 5 * 600; // ties among the records
    w.endDate = start.addSecs(qint64(w.duration));
    w.distance = i % 4 == 3 ? 0 : 1000 + i % 6 * 750.5;
    w.activeEngery = i % 9 == 0 ? 0 : 100 + i % 8 * 33.25;
    if (i % 3 != 0)
        w.averagePace = 4.25 + i % 7 * 0.5;
    if (i % 5 != 1)
        w.elevationGain = i % 6 * 10.5;
    if (i % 4 != 2) {
        w.maxHeartRate = 150 + i % 11;
        w.averageHeartRate = 120 + i % 13;
    }
    if (i % 5 != 4)
        w.isIndoor = i % 2 == 0;
    return w;
}

class StoredWorkoutFiguresTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        zone_ = QTimeZone(GetParam());
        ASSERT_TRUE(zone_.isValid());
        Calendar::pinForTesting(CalendarSettings{zone_, QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
        repository_ = std::make_unique<WorkoutRepository>(dir_.path());
        ASSERT_TRUE(repository_->isOpen());
    }
    void TearDown() override { Calendar::pinForTesting(std::nullopt); }

    /// Workouts every 31 hours and 7 minutes through 2024, and some around both of its ends in the zone.
    QList<WorkoutData> seed()
    {
        QList<WorkoutData> list;
        const QDateTime first = QDate(2023, 12, 30).startOfDay(zone_);
        for (int i = 0; i < 300; ++i)
            list.append(workoutAt(first.addSecs(qint64(i) * (31 * 3600 + 7 * 60)), i));
        // Just inside and just outside the local year, in hours that UTC puts in the other year.
        for (const QDateTime& edge :
             {QDateTime(QDate(2024, 1, 1), QTime(0, 0), zone_), QDateTime(QDate(2023, 12, 31), QTime(23, 59), zone_),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), zone_),
              QDateTime(QDate(2025, 1, 1), QTime(0, 30), zone_)})
            list.append(workoutAt(edge, int(list.size())));
        EXPECT_TRUE(repository_->upsertBatch(list));
        return list;
    }

    QTemporaryDir dir_;
    QTimeZone zone_;
    std::unique_ptr<WorkoutRepository> repository_;
};

TEST_P(StoredWorkoutFiguresTest, TheDatabasesSumsAreTheListsFigures)
{
    seed();
    const DayCalendar calendar(zone_);
    for (int year : {2023, 2024, 2025}) {
        SCOPED_TRACE(year);
        const QList<WorkoutData> listed = repository_->workoutsInYear(year);
        ASSERT_FALSE(listed.isEmpty());
        const YearWorkoutFigures expected = computeYearWorkoutFigures(listed, calendar);
        const YearWorkoutFigures stored = storedYearWorkoutFigures(*repository_, year, calendar);
        EXPECT_EQ(stored.metrics.totalWorkouts, listed.size());
        EXPECT_EQ(stored.metrics.typeBreakdown, expected.metrics.typeBreakdown);
        EXPECT_EQ(stored.metrics.earliestWorkout, expected.metrics.earliestWorkout);
        EXPECT_EQ(stored.metrics.latestWorkout, expected.metrics.latestWorkout);
        EXPECT_EQ(stored.metrics.longestWorkout, expected.metrics.longestWorkout);
        EXPECT_EQ(stored.breakdown, expected.breakdown);
        EXPECT_EQ(stored.clock, expected.clock);
        EXPECT_EQ(stored, expected);
    }
}

TEST_P(StoredWorkoutFiguresTest, AYearWithoutWorkoutsHasTheEmptyFigures)
{
    seed();
    const DayCalendar calendar(zone_);
    EXPECT_EQ(storedYearWorkoutFigures(*repository_, 2019, calendar), computeYearWorkoutFigures({}, calendar));
    EXPECT_EQ(storedYearWorkoutFigures(*repository_, 2019, calendar), YearWorkoutFigures{});
}

TEST_P(StoredWorkoutFiguresTest, AChangeIsSeenByTheNextAskWhoeverWroteIt)
{
    seed();
    const DayCalendar calendar(zone_);
    const YearWorkoutFigures before = storedYearWorkoutFigures(*repository_, 2024, calendar);
    // Asked again unchanged: the same figures.
    EXPECT_EQ(storedYearWorkoutFigures(*repository_, 2024, calendar), before);

    WorkoutData longest = workoutAt(QDateTime(QDate(2024, 7, 1), QTime(4, 1), zone_), 1);
    longest.duration = 99999;
    ASSERT_TRUE(repository_->upsert(longest));
    const YearWorkoutFigures afterOwn = storedYearWorkoutFigures(*repository_, 2024, calendar);
    EXPECT_EQ(afterOwn.metrics.totalWorkouts, before.metrics.totalWorkouts + 1);
    EXPECT_EQ(afterOwn.metrics.longestWorkout, longest);
    EXPECT_EQ(afterOwn, computeYearWorkoutFigures(repository_->workoutsInYear(2024), calendar));

    // Another connection to the same file, as the widget's process would write.
    WorkoutRepository other(dir_.path());
    ASSERT_TRUE(other.deleteWorkout(longest.id));
    const YearWorkoutFigures afterOther = storedYearWorkoutFigures(*repository_, 2024, calendar);
    EXPECT_EQ(afterOther, before);
}

INSTANTIATE_TEST_SUITE_P(Zones, StoredWorkoutFiguresTest,
                         ::testing::Values("UTC", "Europe/Berlin", "Australia/Sydney", "Asia/Kolkata"));

} // namespace
