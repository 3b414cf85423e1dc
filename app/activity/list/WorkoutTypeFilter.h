#pragma once
// The workout-kind choices of the Activity list: everything, or one kind by its stored name.
#include "app/foundation/RawTextEnum.h"

#include <QCoreApplication>
#include <QString>

#include <array>

namespace vexlo::activity {

/// Raw values repeat the stored workout type names character for character; "Strength", "Other" and unknown
/// kinds have no case and are listed only under `all`.
enum class WorkoutTypeFilter {
    all,
    running,
    walking,
    cycling,
    swimming,
    hiking,
    hiit,
    traditionalStrengthTraining,
    yoga,
    pilates,
    elliptical,
    rowing,
    dance,
    badminton,
    cooldown,
    coreTraining,
    functionalStrengthTraining,
    jumpRope,
    mixedCardio,
    pickleball,
    soccer,
    surfing,
    tableTennis
};

/// Whether a workout of the stored kind `workoutType` is kept: `all` keeps every one, another case only the
/// exact, case-sensitive name.
bool matches(WorkoutTypeFilter filter, const QString& workoutType);

} // namespace vexlo::activity

namespace vexlo {

template <> struct EnumInfo<activity::WorkoutTypeFilter>
{
    using WorkoutTypeFilter = activity::WorkoutTypeFilter;
    static constexpr const char* context = "WorkoutTypeFilter";
    static constexpr std::array<EnumCase<WorkoutTypeFilter>, 23> cases{{
        //: Filter for all workout types
        {WorkoutTypeFilter::all, "All Activities", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "All Activities")},
        //: Running workout type
        {WorkoutTypeFilter::running, "Running", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Running")},
        //: Walking workout type
        {WorkoutTypeFilter::walking, "Walking", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Walking")},
        //: Cycling workout type
        {WorkoutTypeFilter::cycling, "Cycling", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Cycling")},
        //: Swimming workout type
        {WorkoutTypeFilter::swimming, "Swimming", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Swimming")},
        //: Hiking workout type
        {WorkoutTypeFilter::hiking, "Hiking", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Hiking")},
        //: HIIT workout type
        {WorkoutTypeFilter::hiit, "HIIT", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "HIIT")},
        //: Traditional strength training workout type
        {WorkoutTypeFilter::traditionalStrengthTraining, "Traditional Strength Training",
         QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Traditional Strength Training")},
        //: Yoga workout type
        {WorkoutTypeFilter::yoga, "Yoga", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Yoga")},
        //: Pilates workout type
        {WorkoutTypeFilter::pilates, "Pilates", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Pilates")},
        //: Elliptical workout type
        {WorkoutTypeFilter::elliptical, "Elliptical", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Elliptical")},
        //: Rowing workout type
        {WorkoutTypeFilter::rowing, "Rowing", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Rowing")},
        //: Dance workout type
        {WorkoutTypeFilter::dance, "Dance", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Dance")},
        //: Badminton workout type
        {WorkoutTypeFilter::badminton, "Badminton", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Badminton")},
        //: Cooldown workout type
        {WorkoutTypeFilter::cooldown, "Cooldown", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Cooldown")},
        //: Core training workout type
        {WorkoutTypeFilter::coreTraining, "Core Training", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Core Training")},
        //: Functional strength training workout type
        {WorkoutTypeFilter::functionalStrengthTraining, "Functional Strength Training",
         QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Functional Strength Training")},
        //: Jump rope workout type
        {WorkoutTypeFilter::jumpRope, "Jump Rope", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Jump Rope")},
        //: Mixed cardio workout type
        {WorkoutTypeFilter::mixedCardio, "Mixed Cardio", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Mixed Cardio")},
        //: Pickleball workout type
        {WorkoutTypeFilter::pickleball, "Pickleball", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Pickleball")},
        //: Soccer workout type
        {WorkoutTypeFilter::soccer, "Soccer", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Soccer")},
        //: Surfing workout type
        {WorkoutTypeFilter::surfing, "Surfing", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Surfing")},
        //: Table tennis workout type
        {WorkoutTypeFilter::tableTennis, "Table Tennis", QT_TRANSLATE_NOOP("WorkoutTypeFilter", "Table Tennis")},
    }};
};

} // namespace vexlo
