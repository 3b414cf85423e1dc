// The year's workout figures as the workout database sums them against the same figures from the year's list:
// in UTC and across a zone's clock changes and year boundary, for an empty year, and after a change.
#include "app/insights/StoreInsightsWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vexlo;
using namespace vexlo::insights;

namespace {

// Builds a workout whose fields cycle with i, so that lists hold ties, zeros and missing optional
// values in many mixes. For i = 3 that gives Yoga, 3000 s, distance 0, energy 199.75, no pace,
// elevation 31.5, heart rates 153 and 123, and isIndoor false. i must not be negative, as it
// indexes the type table. Each call draws a new id, so two calls with the same arguments are two
// workouts.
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

// Runs each test once per zone name, on a database of its own in a temporary folder. Tests call
// seed() themselves, since the fixture starts with an empty repository.
class StoredWorkoutFiguresTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        zone_ = QTimeZone(GetParam());
        // A fatal failure here skips the test body, so a zone the system doesn't know is reported
        // as such and not as wrong figures.
        ASSERT_TRUE(zone_.isValid());
        // The pin outlives the test object, which is why TearDown has to lift it again; otherwise
        // the next test would start in this zone.
        Calendar::pinForTesting(CalendarSettings{zone_, QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
        repository_ = std::make_unique<WorkoutRepository>(dir_.path());
        ASSERT_TRUE(repository_->isOpen());
    }
    void TearDown() override { Calendar::pinForTesting(std::nullopt); }

    /// Workouts every 31 hours and 7 minutes through 2024, and some around both of its ends in the zone.
    QList<WorkoutData> seed()
    {
        QList<WorkoutData> list;
        // 300 steps from here end about 387 days later, in January 2025, so 2023 and 2025 get
        // workouts as well as 2024. Each step moves the local hour on by 7 hours and 7 minutes,
        // which spreads the starts over weekdays and hours.
        const QDateTime first = QDate(2023, 12, 30).startOfDay(zone_);
        for (int i = 0; i < 300; ++i)
            list.append(workoutAt(first.addSecs(qint64(i) * (31 * 3600 + 7 * 60)), i));
        // Just inside and just outside the local year, in hours that UTC puts in the other year.
        for (const QDateTime& edge :
             {QDateTime(QDate(2024, 1, 1), QTime(0, 0), zone_), QDateTime(QDate(2023, 12, 31), QTime(23, 59), zone_),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), zone_),
              QDateTime(QDate(2025, 1, 1), QTime(0, 30), zone_)})
            list.append(workoutAt(edge, int(list.size())));
        // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a list.
        EXPECT_TRUE(repository_->upsertBatch(list));
        return list;
    }

    // Declared before repository_ so that it is destroyed after it: the database is closed before
    // the folder is removed.
    QTemporaryDir dir_;
    QTimeZone zone_;
    std::unique_ptr<WorkoutRepository> repository_;
};

TEST_P(StoredWorkoutFiguresTest, TheDatabasesSumsAreTheListsFigures)
{
    seed();
    const DayCalendar calendar(zone_);
    // 2023 and 2025 hold only the few workouts that spill over the ends of 2024, so a workout put
    // on the wrong side of a boundary changes their figures too.
    for (int year : {2023, 2024, 2025}) {
        SCOPED_TRACE(year);
        const QList<WorkoutData> listed = repository_->workoutsInYear(year);
        ASSERT_FALSE(listed.isEmpty());
        const YearWorkoutFigures expected = computeYearWorkoutFigures(listed, calendar);
        const YearWorkoutFigures stored = storedYearWorkoutFigures(*repository_, year, calendar);
        // The parts are compared one by one first so that a failure names the part; the comparison
        // of the whole at the end covers the remaining fields, sums included.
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
    // Pins the empty result itself: the comparison above would also pass if both ways returned the
    // same wrong values.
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
    // Far above the 3600 s that seeded workouts reach at most, so this one has to take over the
    // record.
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
    // With the added workout gone the figures must equal the earlier ones exactly, including the
    // sums and the previous longest workout.
    EXPECT_EQ(afterOther, before);
}

/// The figures of one stretch from the repository that kept them and from a fresh connection that sums them; the
/// sums may differ in their last bit (added in another order), everything else is the same.
void expectSameAsSummedAfresh(WorkoutRepository& kept, const QString& dir, const QDateTime& from, const QDateTime& to,
                              const QTimeZone& zone)
{
    WorkoutRangeFigures held = kept.rangeFigures(from, to, zone);
    // A temporary repository on the same folder has no figures from earlier asks, so it has to sum
    // from the stored rows.
    WorkoutRangeFigures fresh = WorkoutRepository(dir).rangeFigures(from, to, zone);
    // Keeps the comparison from passing on two empty results. Being fatal, it ends only this
    // helper; the calling test goes on.
    ASSERT_GT(fresh.count, 0);
    for (auto sum : {&WorkoutRangeFigures::duration, &WorkoutRangeFigures::distance, &WorkoutRangeFigures::activeEnergy,
                     &WorkoutRangeFigures::elevationGain, &WorkoutRangeFigures::averageHeartRateSum}) {
        // The tolerance is relative for large sums and absolute below 1: a sum of 500000 may be
        // off by 0.0005, one of 0.2 by 1e-9.
        EXPECT_NEAR(held.*sum, fresh.*sum, 1e-9 * std::max(1.0, std::abs(fresh.*sum)));
        // Once a sum is within tolerance the fresh value replaces it in this local copy, so that
        // the comparison of the whole below can be exact.
        held.*sum = fresh.*sum;
    }
    EXPECT_EQ(held.kinds, fresh.kinds);
    EXPECT_EQ(held.startsByWeekdayHour, fresh.startsByWeekdayHour);
    EXPECT_EQ(held.longest, fresh.longest);
    EXPECT_EQ(held.earliestInDay, fresh.earliestInDay);
    EXPECT_EQ(held.latestInDay, fresh.latestInDay);
    EXPECT_EQ(held, fresh);
}

// Takes one long-lived repository through a chain of changes. After each, its figures must match a
// fresh connection's and the list's, and its count of sums tells whether it updated what it held
// or summed again. The steps build on each other's rows, so their order matters.
TEST_P(StoredWorkoutFiguresTest, KeptFiguresTakeInEachChangeAsASumFromScratchWould)
{
    QList<WorkoutData> seeded = seed();
    const DayCalendar calendar(zone_);
    const auto at = [&](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute), zone_);
    };
    // Figures of no convenient binary fraction, so that the order of the sums shows.
    const auto walk = [&](const QDateTime& start) {
        // Index 2 leaves the heart rates unset and isIndoor true; the lines below fill in the
        // former, and the latter stays.
        WorkoutData w = workoutAt(start, 2);
        w.workoutType = QStringLiteral("Walking");
        w.duration = 1500.3;
        w.distance = 1234.567;
        w.activeEngery = 101.3;
        w.averagePace = 8.1;
        w.elevationGain = 3.7;
        w.maxHeartRate = 120;
        w.averageHeartRate = 101.9;
        return w;
    };
    const WorkoutData plain = walk(at(6, 3, 10, 17));
    WorkoutData longest = walk(at(6, 4, 11, 0));
    // Longer than the seeded workouts, which end at 3600 s. The equalLongest copies share this
    // duration and differ in their start: two days later, two days earlier, or the same moment.
    longest.duration = 50000;
    WorkoutData newKinds[] = {walk(at(6, 5, 9, 0)), walk(at(6, 6, 9, 0))};
    newKinds[0].workoutType = QStringLiteral("Archery"); // before every stored kind
    newKinds[1].workoutType = QStringLiteral("Zumba");   // after them
    // The earliest minute of the year, on an earlier and a later day: of equal minutes the newer start holds it.
    const WorkoutData earliest = walk(at(7, 31, 0, 0));
    WorkoutData earlierSameMinute = walk(earliest.startDate.addDays(-3));
    WorkoutData laterSameMinute = walk(earliest.startDate.addDays(3));
    WorkoutData equalLongestNewer = walk(longest.startDate.addDays(2));
    equalLongestNewer.duration = longest.duration;
    WorkoutData equalLongestOlder = walk(longest.startDate.addDays(-2));
    equalLongestOlder.duration = longest.duration;
    WorkoutData equalLongestSameStart = walk(longest.startDate);
    equalLongestSameStart.duration = longest.duration;
    // Around each of the year's clock changes.
    QList<WorkoutData> clockChanges;
    // Berlin and Sydney have two changes in 2024, giving six workouts; UTC and Kolkata have none,
    // so there the step stores an empty batch, which must still succeed.
    for (const QTimeZone::OffsetData& change : zone_.transitions(at(1, 1, 0, 0), at(12, 31, 0, 0))) {
        // The last second before the change, the change itself and just under half an hour after
        // it. In Berlin on 31 March 2024 these are 01:59:59, 03:00:00 and 03:29:59 local time.
        for (const int seconds : {-1, 0, 1799})
            clockChanges.append(walk(change.atUtc.addSecs(seconds)));
    }
    QList<WorkoutData> many;
    // 40 starts five hours apart, from 1 to 9 September. The size is the point: the smaller
    // batches in the steps are taken in row by row, this one is expected to bring a new sum.
    for (int i = 0; i < 40; ++i)
        many.append(walk(at(9, 1, 7, 0).addSecs(3600LL * 5 * i)));
    const QDateTime yearEnd = QDate(2025, 1, 1).startOfDay(zone_);

    WorkoutRepository other(dir_.path());
    struct Step
    {
        const char* name;
        // Makes the change and returns whether it was stored. The lambdas capture the locals above
        // by reference, so they must run within this test.
        std::function<bool()> change;
        // Whether asking for the three years after the change has to sum at least one of them from
        // scratch.
        bool summedAgain;
        /// Two longest workouts start at the same moment from here on.
        bool tiesLongest = false;
    };
    // New rows and edits to rows that hold no record can be added to or taken from what is kept.
    // Deleting a record's holder can't, because the runner-up isn't known without reading the
    // rows.
    const QList<Step> steps = {
        {"a new workout that holds nothing", [&] { return repository_->upsert(plain); }, false},
        {"a new longest workout", [&] { return repository_->upsert(longest); }, false},
        {"kinds not seen in the year before",
         [&] {
             return repository_->upsertBatch({newKinds[0], newKinds[1]});
         },
         false},
        {"the year's earliest minute", [&] { return repository_->upsert(earliest); }, false},
        {"the same minute on an earlier day", [&] { return repository_->upsert(earlierSameMinute); }, false},
        {"the same minute on a later day", [&] { return repository_->upsert(laterSameMinute); }, false},
        {"an equal longest, newer", [&] { return repository_->upsert(equalLongestNewer); }, false},
        {"an equal longest, older", [&] { return repository_->upsert(equalLongestOlder); }, false},
        {"starts around the clock changes", [&] { return repository_->upsertBatch(clockChanges); }, false},
        {"an edited workout that holds nothing",
         [&] {
             // The copy keeps plain's id, so the upsert replaces the stored row: its old values
             // must leave the figures as the new ones come in. Resetting the heart rate also takes
             // the workout out of the average.
             WorkoutData edited = plain;
             edited.distance = 4321.123;
             edited.isIndoor = !plain.isIndoor.value_or(false);
             edited.averageHeartRate.reset();
             return repository_->upsert(edited);
         },
         false},
        {"the same workout stored again", [&] { return repository_->upsert(longest); }, false},
        {"samples of the longest",
         [&] {
             // Changes only data attached to the workout, not its duration or start, so the record
             // stays where it is and no new sum is expected.
             return repository_->updateHeartRateSamples(
                 QList<HeartRateSample>{{longest.startDate, 140}, {longest.startDate.addSecs(60), 150}},
                 equalLongestNewer.id);
         },
         false},
        {"its weather, place and coach feedback",
         [&] {
             // Joined with && so that a failure of any of the three writes fails the step.
             return repository_->setManualWeather({21.5, 0.4, longest.startDate}, longest.id) &&
                    repository_->saveLocation(52.5, 13.4, longest.id) &&
                    repository_->setFeedback({QStringLiteral("Steady."), {}, QStringLiteral("Rest.")},
                                             QStringLiteral("en"), longest.id);
         },
         false},
        {"a workout moved into the next year",
         [&] {
             WorkoutData moved = walk(at(7, 7, 7, 7));
             repository_->upsert(moved);
             // Asks while the workout is still in 2024, so that the kept figures have taken it in
             // before the move has to take it out again.
             expectSameAsSummedAfresh(*repository_, dir_.path(), calendar.startOfDay(QDate(2024, 1, 1)), yearEnd,
                                      zone_);
             // Same id, new start an hour into 2025: one write that takes a workout from one
             // year's figures and adds it to another's.
             moved.startDate = yearEnd.addSecs(3600);
             return repository_->upsert(moved);
         },
         false},
        {"a deleted workout that holds nothing", [&] { return repository_->deleteWorkout(seeded[100].id); }, false},
        {"the deleted holder of the earliest minute", [&] { return repository_->deleteWorkout(laterSameMinute.id); },
         true},
        {"the deleted longest",
         [&] {
             // Asks who holds the record instead of naming a workout, since several share the
             // longest duration by now.
             const WorkoutRangeFigures year =
                 repository_->rangeFigures(calendar.startOfDay(QDate(2024, 1, 1)), yearEnd, zone_);
             return year.longest && repository_->deleteWorkout(year.longest->id);
         },
         true},
        {"an equal longest at the same start", [&] { return repository_->upsert(equalLongestSameStart); }, true, true},
        {"many workouts at once", [&] { return repository_->upsertBatch(many); }, true},
        {"another connection's write", [&] { return other.deleteWorkout(seeded[150].id); }, true},
    };
    const QList<int> years = {2023, 2024, 2025};
    const auto askEveryYear = [&] {
        for (int year : years)
            storedYearWorkoutFigures(*repository_, year, calendar);
    };
    // Gives the repository figures for all three years to keep before the first change.
    askEveryYear();
    bool tiedLongest = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        askEveryYear();
        // Read after the years have been asked for, so that only sums caused by the change count.
        // The fresh connections used for comparison are other objects and don't add to it.
        const qint64 sums = repository_->summedFigureCount();
        ASSERT_TRUE(step.change());
        // Stays set once true, because both tied workouts remain stored through the later steps.
        tiedLongest = tiedLongest || step.tiesLongest;
        for (int year : years) {
            SCOPED_TRACE(year);
            expectSameAsSummedAfresh(*repository_, dir_.path(), calendar.startOfDay(QDate(year, 1, 1)),
                                     calendar.startOfDay(QDate(year + 1, 1, 1)), zone_);
            // The page's figures: the year's list walked from scratch.
            YearWorkoutFigures kept = storedYearWorkoutFigures(*repository_, year, calendar);
            const YearWorkoutFigures listed = computeYearWorkoutFigures(repository_->workoutsInYear(year), calendar);
            // The kept sums were built up in another order than the list's and may differ in their
            // last bits. Each is checked within a tolerance, then overwritten with the list's
            // value so that the final comparison is exact for everything else.
            EXPECT_NEAR(kept.metrics.totalDistance, listed.metrics.totalDistance, 1e-6);
            EXPECT_NEAR(kept.metrics.totalDuration, listed.metrics.totalDuration, 1e-6);
            EXPECT_NEAR(kept.metrics.totalCalories, listed.metrics.totalCalories, 1e-6);
            EXPECT_NEAR(kept.breakdown.totalElevation, listed.breakdown.totalElevation, 1e-6);
            // A missing average counts as 0, so one present on only one side shows up as a
            // difference.
            EXPECT_NEAR(kept.metrics.averageHeartRate.value_or(0), listed.metrics.averageHeartRate.value_or(0), 1e-9);
            kept.metrics.totalDistance = listed.metrics.totalDistance;
            kept.metrics.totalDuration = listed.metrics.totalDuration;
            kept.metrics.totalCalories = listed.metrics.totalCalories;
            kept.breakdown.totalElevation = listed.breakdown.totalElevation;
            kept.metrics.averageHeartRate = listed.metrics.averageHeartRate;
            // Of two longest workouts that started at the same moment either may hold the record.
            if (tiedLongest && kept.metrics.longestWorkout && listed.metrics.longestWorkout) {
                // Only the choice between the tied workouts is left open; the record's duration
                // and start must still agree.
                EXPECT_EQ(kept.metrics.longestWorkout->duration, listed.metrics.longestWorkout->duration);
                EXPECT_EQ(kept.metrics.longestWorkout->startDate, listed.metrics.longestWorkout->startDate);
                kept.metrics.longestWorkout = listed.metrics.longestWorkout;
            }
            EXPECT_EQ(kept, listed);
        }
        // A step the kept figures take in row by row needs no sum from scratch.
        EXPECT_EQ(repository_->summedFigureCount() > sums, step.summedAgain);
    }
}

TEST_P(StoredWorkoutFiguresTest, EmptyingTheDatabaseEmptiesTheKeptFigures)
{
    seed();
    const DayCalendar calendar(zone_);
    // Also makes the repository keep figures for 2024, so that there is something deleteAll has to
    // clear.
    ASSERT_GT(storedYearWorkoutFigures(*repository_, 2024, calendar).metrics.totalWorkouts, 0);
    ASSERT_TRUE(repository_->deleteAll());
    EXPECT_EQ(storedYearWorkoutFigures(*repository_, 2024, calendar), YearWorkoutFigures{});
}

// Berlin and Sydney change their clocks in opposite halves of the year, and Kolkata has a fixed
// half-hour offset: its 2024 begins at 18:30 UTC on 31 December 2023.
INSTANTIATE_TEST_SUITE_P(Zones, StoredWorkoutFiguresTest,
                         ::testing::Values("UTC", "Europe/Berlin", "Australia/Sydney", "Asia/Kolkata"));

} // namespace
