/*
 * Reduces a year's step records and workouts to the totals, averages, records and streaks shown
 * for that year. buildSnapshot ties it together: one pass over the step records collects the
 * years, the chosen year's records and its weekday sums, and the step helpers then work from
 * those. Workout figures reach it already computed. They can be built by computeYearWorkoutFigures
 * from a list of workouts, or by yearWorkoutFiguresFrom from totals that are already aggregated.
 * Days are resolved through the DayCalendar passed in, so a record's year, month and weekday
 * follow that calendar, and no state is kept between calls.
 */
#include "app/insights/YearlyInsights.h"

#include <QSet>

#include <algorithm>

namespace vexlo::insights {

namespace {

// Per-weekday and weekend/weekday step sums of one year, filled by buildSnapshot in its single
// pass and read by computeEngagingMetrics, so the records need not be walked again for them.
struct WeekdaySums
{
    // Keyed by weekday number, 1 to 7 with 1 and 7 as the weekend. A weekday without a record has
    // no key at all, rather than a 0.
    QMap<int, qint64> sums;
    // Number of records per weekday, the divisor for that weekday's average.
    QMap<int, qint64> counts;
    qint64 weekendSum = 0;
    qint64 weekendCount = 0;
    qint64 weekdaySum = 0;
    qint64 weekdayCount = 0;
};

bool isWeekend(int weekday)
{
    return weekday == 1 || weekday == 7;
}

// The weekday sums must come from the same records as the list passed in, or the averages would
// describe different data than the streak, peak hour and best month.
EngagingMetrics computeEngagingMetrics(const QList<StepDailyRecord>& records, const DayCalendar& calendar,
                                       const WeekdaySums& weekdays, qint64 goal)
{
    EngagingMetrics metrics;
    for (const auto& record : records) {
        if (record.stepCount >= goal)
            ++metrics.daysGoalAchieved;
    }

    // A streak only makes sense in date order and the input order is not relied on, so a sorted
    // copy is walked and the caller's list stays untouched.
    QList<StepDailyRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date < b.date; });
    qint64 run = 0;
    std::optional<QDate> previous;
    for (const auto& record : sorted) {
        const QDate day = calendar.dayOf(record.date);
        const bool reaches = record.stepCount >= goal;
        // The run grows only when this record falls on the day right after the previous one; a gap
        // in the dates starts it afresh. With a goal of 8000 and consecutive days of 9000, 8500,
        // 3000 and 10000 steps, the run goes 1, 2, 0, 1 and the longest streak is 2.
        if (previous && previous->daysTo(day) == 1)
            run = reaches ? run + 1 : 0;
        else
            run = reaches ? 1 : 0;
        metrics.longestStreak = std::max(metrics.longestStreak, run);
        previous = day;
    }

    // Averages are compared as fractions but stored as whole steps, rounded down. Because the
    // start is 0 and the comparison is strict, a year with no steps leaves the weekday at its
    // default, and on a tie the lower weekday number stays.
    double best = 0;
    for (auto it = weekdays.sums.cbegin(); it != weekdays.sums.cend(); ++it) {
        const qint64 count = std::max<qint64>(weekdays.counts.value(it.key(), 1), 1);
        const double average = static_cast<double>(it.value()) / static_cast<double>(count);
        if (average > best) {
            best = average;
            metrics.mostActiveWeekday = it.key();
            metrics.mostActiveWeekdayAvg = it.value() / count;
        }
    }

    std::array<qint64, 24> hourTotals{};
    std::array<qint64, 24> hourEntries{};
    bool anyHour = false;
    for (const auto& record : records) {
        for (const auto& entry : record.hourlySteps) {
            // The hour indexes a 24-element array, so entries outside 0 to 23 must be dropped
            // before the write.
            if (entry.hour < 0 || entry.hour > 23)
                continue;
            hourTotals[entry.hour] += entry.steps;
            ++hourEntries[entry.hour];
            anyHour = true;
        }
    }
    // With at least one valid entry the loop is sure to find a peak, so the index below cannot
    // stay -1.
    if (anyHour) {
        int peak = -1;
        for (int hour = 0; hour < 24; ++hour) {
            if (hourEntries[hour] == 0)
                continue;
            // The peak is chosen by total steps, not by average, and the earlier hour wins a tie.
            // If hour 8 has entries of 300 and 500 and hour 18 a single one of 700, hour 8 wins
            // with 800 and its average is 400.
            if (peak < 0 || hourTotals[hour] > hourTotals[peak])
                peak = hour;
        }
        metrics.peakHour = peak;
        metrics.peakHourAvg = hourTotals[peak] / std::max<qint64>(hourEntries[peak], 1);
    }

    // Thirteen slots let the month number 1 to 12 index directly. Slot 0 is never read.
    std::array<qint64, 13> monthTotals{};
    std::array<bool, 13> monthSeen{};
    for (const auto& record : records) {
        const int month = calendar.dayOf(record.date).month();
        monthTotals[month] += record.stepCount;
        monthSeen[month] = true;
    }
    for (int month = 1; month <= 12; ++month) {
        // The first month with a record is taken even if its total is 0; later months need a
        // strictly larger total, so the earlier month keeps a tie.
        if (monthSeen[month] && (!metrics.bestMonth || monthTotals[month] > metrics.bestMonthTotal)) {
            metrics.bestMonth = month;
            metrics.bestMonthTotal = monthTotals[month];
        }
    }

    metrics.weekendAvgSteps = weekdays.weekendCount > 0 ? weekdays.weekendSum / weekdays.weekendCount : 0;
    metrics.weekdayAvgSteps = weekdays.weekdayCount > 0 ? weekdays.weekdaySum / weekdays.weekdayCount : 0;
    return metrics;
}

// Minutes since midnight in the calendar's zone, so 06:10 gives 370. Seconds are dropped, which
// makes two starts within the same minute equal.
int minuteOfDay(const QDateTime& moment, const DayCalendar& calendar)
{
    const QTime time = moment.toTimeZone(calendar.zone()).time();
    return time.hour() * 60 + time.minute();
}

/// Keeps the first qualifying workout and replaces it only by a strictly better one.
template <typename Better>
void consider(std::optional<WorkoutData>& best, const WorkoutData& workout, bool qualifies, Better better)
{
    // The comparison runs only when this workout qualifies, and the stored best has qualified
    // before. That is why the callers' lambdas can dereference optional fields without checking
    // them again.
    if (!qualifies)
        return;
    if (!best || better(workout, *best))
        best = workout;
}

} // namespace

StepMetrics computeStepMetrics(const QList<StepDailyRecord>& records)
{
    StepMetrics metrics;
    for (const auto& record : records) {
        metrics.totalSteps += record.stepCount;
        metrics.totalDistance += record.distance;
        metrics.totalCalories += record.calories;
        metrics.totalFlights += record.flightsClimbed;
        if (record.stepCount >= 10000)
            ++metrics.daysOver10K;
        // The strict comparison keeps the first of several equal days, in the order of the list.
        if (!metrics.bestDay || record.stepCount > metrics.bestDay->steps)
            metrics.bestDay = BestDay{record.stepCount, record.date};
    }
    // The divisor is the number of records, not the days of the year: 30 records totalling 300000
    // steps average 10000.
    metrics.averageDailySteps = records.isEmpty() ? 0 : metrics.totalSteps / records.size();
    return metrics;
}

WorkoutMetrics computeWorkoutMetrics(const QList<WorkoutData>& workouts, const DayCalendar& calendar)
{
    WorkoutMetrics metrics;
    metrics.totalWorkouts = workouts.size();
    QList<QString> order;
    QHash<QString, qint64> counts;
    double heartRateSum = 0;
    int heartRateCount = 0;
    const auto& known = knownWorkoutTypeNames();
    for (const auto& workout : workouts) {
        metrics.totalDuration += workout.duration;
        metrics.totalDistance += workout.distance;
        metrics.totalCalories += workout.activeEngery;
        consider(metrics.longestWorkout, workout, true,
                 [](const WorkoutData& a, const WorkoutData& b) { return a.duration > b.duration; });
        consider(metrics.farthestWorkout, workout, workout.distance > 0,
                 [](const WorkoutData& a, const WorkoutData& b) { return a.distance > b.distance; });
        consider(metrics.mostCaloriesWorkout, workout, workout.activeEngery > 0,
                 [](const WorkoutData& a, const WorkoutData& b) { return a.activeEngery > b.activeEngery; });
        // A lower pace is the faster one, hence the reversed comparison. Zero must be excluded
        // here, since it would beat every real pace.
        consider(metrics.fastestPaceWorkout, workout,
                 workout.workoutType != QLatin1String("Cycling") && workout.averagePace && *workout.averagePace > 0,
                 [](const WorkoutData& a, const WorkoutData& b) { return *a.averagePace < *b.averagePace; });
        // Compares the time of day and ignores the date. A start at 00:30 counts as minute 30, so
        // it competes for the earliest workout, not for the latest of the evening before.
        consider(metrics.earliestWorkout, workout, true, [&](const WorkoutData& a, const WorkoutData& b) {
            return minuteOfDay(a.startDate, calendar) < minuteOfDay(b.startDate, calendar);
        });
        consider(metrics.latestWorkout, workout, true, [&](const WorkoutData& a, const WorkoutData& b) {
            return minuteOfDay(a.startDate, calendar) > minuteOfDay(b.startDate, calendar);
        });
        consider(metrics.mostElevationWorkout, workout, workout.elevationGain && *workout.elevationGain > 0,
                 [](const WorkoutData& a, const WorkoutData& b) { return *a.elevationGain > *b.elevationGain; });
        consider(metrics.maxHeartRateWorkout, workout, workout.maxHeartRate && *workout.maxHeartRate > 0,
                 [](const WorkoutData& a, const WorkoutData& b) { return *a.maxHeartRate > *b.maxHeartRate; });
        // Types outside the known names are counted together as "Other", so several unknown types
        // form one entry in the breakdown.
        const QString name = known.contains(workout.workoutType) ? workout.workoutType : QStringLiteral("Other");
        if (!counts.contains(name))
            order.append(name);
        ++counts[name];
        if (workout.averageHeartRate) {
            heartRateSum += *workout.averageHeartRate;
            ++heartRateCount;
        }
    }
    // Names in the order first met, so equal counts read the same on every load.
    for (const auto& name : order)
        metrics.typeBreakdown.append(TypeCount{name, counts.value(name)});
    // The sort has to be stable to keep that order. Running 3, Yoga 5, Walking 3, met in this
    // order, become Yoga, Running, Walking.
    std::stable_sort(metrics.typeBreakdown.begin(), metrics.typeBreakdown.end(),
                     [](const TypeCount& a, const TypeCount& b) { return a.count > b.count; });
    if (!metrics.typeBreakdown.isEmpty()) {
        metrics.mostCommonType = metrics.typeBreakdown.first().type;
        metrics.mostCommonTypeCount = metrics.typeBreakdown.first().count;
    }
    // Each workout with a heart rate weighs the same, whatever its duration. Without one the
    // average stays at its default.
    if (heartRateCount > 0)
        metrics.averageHeartRate = heartRateSum / heartRateCount;
    return metrics;
}

WorkoutBreakdown computeWorkoutBreakdown(const QList<WorkoutData>& workouts, const DayCalendar& calendar)
{
    WorkoutBreakdown breakdown;
    for (const auto& workout : workouts) {
        // The flag has three states; a workout where it is unset counts as neither, so indoor and
        // outdoor together can be fewer than all workouts.
        if (workout.isIndoor)
            ++(*workout.isIndoor ? breakdown.indoorCount : breakdown.outdoorCount);
        if (isWeekend(DayCalendar::weekday(calendar.dayOf(workout.startDate))))
            ++breakdown.weekendCount;
        else
            ++breakdown.weekdayCount;
        if (workout.workoutType != QLatin1String("Cycling") && workout.averagePace &&
            (!breakdown.fastestPace || *workout.averagePace < *breakdown.fastestPace))
            breakdown.fastestPace = *workout.averagePace;
        if (workout.elevationGain)
            breakdown.totalElevation += *workout.elevationGain;
    }
    return breakdown;
}

TrainingClock computeTrainingClock(const QList<WorkoutData>& workouts, const DayCalendar& calendar)
{
    TrainingClock clock;
    for (const auto& workout : workouts) {
        // Rows are the weekday number minus 1, so weekday 1 is row 0 and weekday 7 is row 6.
        // Values outside the grid are skipped to keep the array access in range.
        const int row = DayCalendar::weekday(calendar.dayOf(workout.startDate)) - 1;
        const int hour = calendar.hourOf(workout.startDate);
        if (row < 0 || row > 6 || hour < 0 || hour > 23)
            continue;
        // The busiest cell is tracked while counting, so no second pass over the grid is needed.
        const qint64 value = ++clock.counts[row][hour];
        clock.maxCount = std::max(clock.maxCount, value);
    }
    return clock;
}

YearWorkoutFigures computeYearWorkoutFigures(const QList<WorkoutData>& workouts, const DayCalendar& calendar)
{
    return {computeWorkoutMetrics(workouts, calendar), computeWorkoutBreakdown(workouts, calendar),
            computeTrainingClock(workouts, calendar)};
}

// Fills the same structure as computeYearWorkoutFigures without seeing single workouts. A change
// to the rules for type names, ordering or weekends has to be made on both paths to keep them in
// agreement.
YearWorkoutFigures yearWorkoutFiguresFrom(const WorkoutRangeFigures& figures)
{
    YearWorkoutFigures year;
    WorkoutMetrics& metrics = year.metrics;
    metrics.totalWorkouts = figures.count;
    metrics.totalDuration = figures.duration;
    metrics.totalDistance = figures.distance;
    metrics.totalCalories = figures.activeEnergy;
    metrics.longestWorkout = figures.longest;
    metrics.farthestWorkout = figures.farthest;
    metrics.mostCaloriesWorkout = figures.mostCalories;
    metrics.fastestPaceWorkout = figures.fastestPaceWorkout;
    metrics.earliestWorkout = figures.earliestInDay;
    metrics.latestWorkout = figures.latestInDay;
    metrics.mostElevationWorkout = figures.mostElevation;
    metrics.maxHeartRateWorkout = figures.highestMaxHeartRate;

    struct Kind
    {
        QString name;
        qint64 count = 0;
        QDateTime newestStart;
    };
    QList<Kind> kinds;
    const auto& known = knownWorkoutTypeNames();
    for (const auto& stored : figures.kinds) {
        // Folding unknown types into "Other" can make several stored kinds share one name, so they
        // are merged. Two unknown kinds with counts 3 and 2 become one entry of 5 that carries the
        // later of their newest starts.
        const QString name = known.contains(stored.type) ? stored.type : QStringLiteral("Other");
        auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& kind) { return kind.name == name; });
        if (it == kinds.end()) {
            kinds.append({name, stored.count, stored.newestStart});
        } else {
            it->count += stored.count;
            it->newestStart = std::max(it->newestStart, stored.newestStart);
        }
    }
    // A list walked newest first meets first the kind whose newest workout is newest.
    std::sort(kinds.begin(), kinds.end(), [](const Kind& a, const Kind& b) {
        return a.count != b.count ? a.count > b.count : a.newestStart > b.newestStart;
    });
    for (const auto& kind : kinds)
        metrics.typeBreakdown.append(TypeCount{kind.name, kind.count});
    if (!metrics.typeBreakdown.isEmpty()) {
        metrics.mostCommonType = metrics.typeBreakdown.first().type;
        metrics.mostCommonTypeCount = metrics.typeBreakdown.first().count;
    }
    if (figures.averageHeartRateCount > 0)
        metrics.averageHeartRate = figures.averageHeartRateSum / double(figures.averageHeartRateCount);

    WorkoutBreakdown& breakdown = year.breakdown;
    breakdown.indoorCount = figures.indoorCount;
    breakdown.outdoorCount = figures.outdoorCount;
    breakdown.fastestPace = figures.fastestPace;
    breakdown.totalElevation = figures.elevationGain;
    // The grid also supplies the weekend and weekday counts, so they need no figures of their own.
    // Adding 1 turns the row back into the weekday number: row 6 is weekday 7 and goes to the
    // weekend.
    for (size_t row = 0; row < 7; ++row) {
        for (size_t hour = 0; hour < 24; ++hour) {
            const qint64 count = figures.startsByWeekdayHour[row][hour];
            year.clock.counts[row][hour] = count;
            year.clock.maxCount = std::max(year.clock.maxCount, count);
            (isWeekend(int(row) + 1) ? breakdown.weekendCount : breakdown.weekdayCount) += count;
        }
    }
    return year;
}

// A past year is judged from its last day: for 2023 seen in 2025 this is the start of 31 December
// 2023. The current year, a later one, or a year that yields no valid date uses the present
// moment.
QDateTime goalReferenceDate(int year, const QDateTime& now, const DayCalendar& calendar)
{
    if (year < calendar.dayOf(now).year()) {
        const QDate last(year, 12, 31);
        if (last.isValid())
            return calendar.startOfDay(last);
    }
    return now;
}

// Records keep their input order within each year. A requested year without records gets no key,
// so callers must not expect an entry for each year they asked for.
QMap<int, QList<StepDailyRecord>> groupStepRecordsByYear(const QList<StepDailyRecord>& records, const QList<int>& years,
                                                         const DayCalendar& calendar)
{
    const QSet<int> wanted(years.cbegin(), years.cend());
    QMap<int, QList<StepDailyRecord>> grouped;
    for (const auto& record : records) {
        const int year = calendar.dayOf(record.date).year();
        if (wanted.contains(year))
            grouped[year].append(record);
    }
    return grouped;
}

Snapshot buildSnapshot(const SnapshotInputs& inputs, const DayCalendar& calendar)
{
    Snapshot snapshot;
    QSet<int> years;
    QList<StepDailyRecord> ofYear;
    ofYear.reserve(366);
    WeekdaySums weekdays;
    for (const auto& record : inputs.stepRecords) {
        const QDate day = calendar.dayOf(record.date);
        // The year is noted before the filter below, so years other than the selected one still
        // appear among the available years.
        years.insert(day.year());
        if (day.year() != inputs.year)
            continue;
        ofYear.append(record);
        const int weekday = DayCalendar::weekday(day);
        weekdays.sums[weekday] += record.stepCount;
        weekdays.counts[weekday] += 1;
        if (isWeekend(weekday)) {
            weekdays.weekendSum += record.stepCount;
            ++weekdays.weekendCount;
        } else {
            weekdays.weekdaySum += record.stepCount;
            ++weekdays.weekdayCount;
        }
    }
    // The set merges years with steps and years with workouts without duplicates; they are then
    // listed newest first.
    for (int year : inputs.workoutYears)
        years.insert(year);
    snapshot.availableYears = QList<int>(years.cbegin(), years.cend());
    std::sort(snapshot.availableYears.begin(), snapshot.availableYears.end(), std::greater<>());

    snapshot.engagingMetrics = computeEngagingMetrics(ofYear, calendar, weekdays, inputs.stepGoal);
    snapshot.yearlyGoalProgress = computeYearlyGoalProgress(
        ofYear, inputs.yearlyStepGoal, goalReferenceDate(inputs.year, inputs.now, calendar), calendar);
    snapshot.stepMetrics = computeStepMetrics(ofYear);
    snapshot.workoutMetrics = inputs.workoutFigures.metrics;
    snapshot.workoutBreakdown = inputs.workoutFigures.breakdown;
    snapshot.trainingClock = inputs.workoutFigures.clock;
    snapshot.weekdayStepTotals = weekdays.sums;
    return snapshot;
}

} // namespace vexlo::insights
