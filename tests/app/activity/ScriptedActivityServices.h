/*
 * Answers the tab's service interfaces from std::function fields that are looked up at each call,
 * so a test can set or replace one at any point. The workout answers come from one yearly list:
 * the month counts sort it into local calendar months and the month lists filter the same list, so
 * both agree unless a test scripts the months separately. A request that carries a callback passes
 * it on to the script, which then decides when to call it. Without a script the callback runs
 * inside the call, except for a load, which drops it.
 */
#pragma once
// The Activity tab's workouts, workout starter and search models as a test scripts them: each call goes to the
// function a test set; one not set answers no workout, no model, no search and does nothing.
#include "app/activity/ActivityServices.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace vexlo::test {

class ScriptedActivityWorkouts final : public activity::ActivityWorkouts
{
public:
    /// The year's workouts, in any order: its month counts and, unless `onWorkoutsInMonth` is set, its months.
    std::function<QList<WorkoutData>(int)> onWorkoutsInYear;
    // Replaces the month lists only. The month counts still come from `onWorkoutsInYear`, so a
    // test that sets just this one sees workouts in a month whose counts are empty.
    std::function<QList<WorkoutData>(int, int)> onWorkoutsInMonth;
    std::function<QList<int>()> onAvailableYears;
    std::function<QList<qint64>()> onChangeStamp;
    std::function<void(std::function<void()>)> onLoadWorkouts;
    std::function<void(const QString&, ParseCompletion)> onParse;
    std::function<QStringList()> onDistinctWorkoutTypes;
    std::function<QList<WorkoutData>(const WorkoutSearchQuery&)> onSearch;
    std::function<bool()> onIsSearchAvailable;

    QList<QHash<QString, int>> monthKindCounts(int year) const override
    {
        // Twelve empty tables from the start, so the answer has an entry for a month without
        // workouts too, and January is index 0.
        QList<QHash<QString, int>> counts(12);
        for (const WorkoutData& workout : onWorkoutsInYear ? onWorkoutsInYear(year) : QList<WorkoutData>{}) {
            // The day is taken in the calendar's time zone, not in UTC. A start at 23:30 UTC on 30
            // June is 1 July in a zone two hours ahead, and is counted at index 6.
            const QDate day = workout.startDate.toTimeZone(Calendar::current().timeZone).date();
            // The script may return workouts of other years. Without this check a June 2024
            // workout would be counted in June 2025. A kind seen for the first time starts from
            // zero, as the table inserts it on access.
            if (day.year() == year)
                ++counts[day.month() - 1][workout.workoutType];
        }
        return counts;
    }
    QList<WorkoutData> workoutsInMonth(int year, int month) const override
    {
        if (onWorkoutsInMonth)
            return onWorkoutsInMonth(year, month);
        return monthOf(onWorkoutsInYear ? onWorkoutsInYear(year) : QList<WorkoutData>{}, year, month);
    }
    /// The workouts of `workouts` in that month, newest first (equal starts in their order), as the store's.
    static QList<WorkoutData> monthOf(const QList<WorkoutData>& workouts, int year, int month)
    {
        // Filters by local day as `monthKindCounts` does, so a list has as many workouts as its
        // month's counts add up to.
        QList<WorkoutData> kept;
        for (const WorkoutData& workout : workouts) {
            const QDate day = workout.startDate.toTimeZone(Calendar::current().timeZone).date();
            if (day.year() == year && day.month() == month)
                kept.append(workout);
        }
        // The sort has to be stable to keep equal starts in their order: A at 8:00, B at 9:00 and
        // C at 8:00 come out as B, A, C.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const WorkoutData& a, const WorkoutData& b) { return a.startDate > b.startDate; });
        return kept;
    }
    QList<int> availableYears() const override { return onAvailableYears ? onAvailableYears() : QList<int>{}; }
    QList<qint64> changeStamp() const override { return onChangeStamp ? onChangeStamp() : QList<qint64>{}; }
    void loadWorkouts(std::function<void()> done) override
    {
        // Without a script `done` is never called, so a test that waits for a load to end has to
        // set one.
        if (onLoadWorkouts)
            onLoadWorkouts(std::move(done));
    }
    void parse(const QString& text, ParseCompletion completion) override
    {
        // The unscripted answer arrives before `parse` returns, so a caller must be ready for its
        // completion at that point.
        if (onParse)
            onParse(text, std::move(completion));
        else
            completion(std::nullopt);
    }
    QStringList distinctWorkoutTypes() const override
    {
        return onDistinctWorkoutTypes ? onDistinctWorkoutTypes() : QStringList{};
    }
    // `onSearch` answers with every match; the pages are cut from it as the repository cuts them.
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const override
    {
        // With five matches, offset 4 and count 2 give the last one alone, and an offset past the
        // end gives an empty page.
        return onSearch ? onSearch(query).mid(offset, count) : QList<WorkoutData>{};
    }
    // The field is tested first because calling an empty std::function throws.
    bool isSearchAvailable() const override { return onIsSearchAvailable && onIsSearchAvailable(); }
};

class ScriptedWorkoutStarter final : public activity::WorkoutStarter
{
public:
    std::function<bool()> onHasWorkoutConfiguration;
    std::function<bool()> onIsMirrored;
    std::function<bool()> onWatchWorkoutActive;
    std::function<void(health::WorkoutConfiguration)> onSelectWorkout;
    std::function<void(int)> onSelectTab;

    bool hasWorkoutConfiguration() const override { return onHasWorkoutConfiguration && onHasWorkoutConfiguration(); }
    bool isMirrored() const override { return onIsMirrored && onIsMirrored(); }
    bool watchWorkoutActive() const override { return onWatchWorkoutActive && onWatchWorkoutActive(); }
    void selectWorkout(health::WorkoutConfiguration configuration) override
    {
        // A selection without a script leaves no trace, so a test that expects one has to record
        // it here.
        if (onSelectWorkout)
            onSelectWorkout(configuration);
    }
    void selectTab(int tab) override
    {
        if (onSelectTab)
            onSelectTab(tab);
    }
};

class ScriptedSearchModels final : public activity::SearchModelAvailability
{
public:
    std::function<void(std::function<void(bool)>)> onPrivateCloudModelAvailable;
    std::function<std::optional<QString>()> onSystemModelUnavailableReason;

    void privateCloudModelAvailable(std::function<void(bool)> answer) override
    {
        if (onPrivateCloudModelAvailable)
            onPrivateCloudModelAvailable(std::move(answer));
        else
            answer(false);
    }
    std::optional<QString> systemModelUnavailableReason() const override
    {
        if (onSystemModelUnavailableReason)
            return onSystemModelUnavailableReason();
        // Unset, this gives a reason rather than nullopt, in line with the false of
        // `privateCloudModelAvailable`. A test that wants no reason sets a function returning
        // nullopt.
        return QStringLiteral("no model");
    }
};

} // namespace vexlo::test
