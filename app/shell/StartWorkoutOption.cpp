/*
 * Maps each workout option to its text and to the activity type and location a workout is
 * configured with, all from one constant table. Going from text to option searches the rows; going
 * from option to text or configuration indexes the table directly, so the rows have to stand in
 * the order of the enum.
 */
#include "app/shell/StartWorkoutOption.h"

#include <array>

namespace vexlo {

namespace {

using health::WorkoutActivityType;
using health::WorkoutSessionLocationType;

struct OptionRow
{
    StartWorkoutOption option;
    // Plain Latin-1 text, so that the table can be built at compile time; a `QString` is made only
    // when asked for.
    const char* raw;
    WorkoutActivityType activity;
    WorkoutSessionLocationType location;
};

// Row n belongs to the enumerator with value n: `outdoorRun` is 2 and its row is the third. A new
// option needs its row at the same position and a larger array size; with too few rows the rest
// would be zero-filled, with a null `raw`.
constexpr std::array<OptionRow, 15> rows{{
    {StartWorkoutOption::outdoorWalk, "outdoorWalk", WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor},
    {StartWorkoutOption::indoorWalk, "indoorWalk", WorkoutActivityType::walking, WorkoutSessionLocationType::indoor},
    {StartWorkoutOption::outdoorRun, "outdoorRun", WorkoutActivityType::running, WorkoutSessionLocationType::outdoor},
    {StartWorkoutOption::indoorRun, "indoorRun", WorkoutActivityType::running, WorkoutSessionLocationType::indoor},
    {StartWorkoutOption::outdoorCycle, "outdoorCycle", WorkoutActivityType::cycling,
     WorkoutSessionLocationType::outdoor},
    {StartWorkoutOption::indoorCycle, "indoorCycle", WorkoutActivityType::cycling, WorkoutSessionLocationType::indoor},
    {StartWorkoutOption::hike, "hike", WorkoutActivityType::hiking, WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::functionalStrength, "functionalStrength", WorkoutActivityType::functionalStrengthTraining,
     WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::traditionalStrength, "traditionalStrength", WorkoutActivityType::traditionalStrengthTraining,
     WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::mixedCardio, "mixedCardio", WorkoutActivityType::mixedCardio,
     WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::soccer, "soccer", WorkoutActivityType::soccer, WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::elliptical, "elliptical", WorkoutActivityType::elliptical,
     WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::hiit, "hiit", WorkoutActivityType::highIntensityIntervalTraining,
     WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::jumpRope, "jumpRope", WorkoutActivityType::jumpRope, WorkoutSessionLocationType::unknown},
    {StartWorkoutOption::yoga, "yoga", WorkoutActivityType::yoga, WorkoutSessionLocationType::unknown},
}};

const OptionRow& rowOf(StartWorkoutOption option)
{
    // No range check: `option` has to be one of the declared enumerators, for instance one
    // returned by `startWorkoutOptionFromRawValue`.
    return rows[static_cast<std::size_t>(option)];
}

} // namespace

std::optional<StartWorkoutOption> startWorkoutOptionFromRawValue(const QString& raw)
{
    for (const auto& row : rows) {
        // Compares the whole text, case included: "indoorRun" gives `indoorRun`, while "indoorrun"
        // runs through all rows and gives none.
        if (raw == QLatin1String(row.raw))
            return row.option;
    }
    return std::nullopt;
}

QString rawValue(StartWorkoutOption option)
{
    return QString::fromLatin1(rowOf(option).raw);
}

health::WorkoutConfiguration workoutConfiguration(StartWorkoutOption option)
{
    const auto& row = rowOf(option);
    // Activity and location are passed on as the row has them, so `hike` gives hiking with an
    // unknown location rather than outdoor.
    return {row.activity, row.location};
}

} // namespace vexlo
