/*
 * Turns a start option into the activity type and location that its workout records, by using the
 * option's numeric value as the index into a fixed table.
 */
#include "app/shell/links/StartWorkoutOption.h"

#include <array>

namespace vexlo {

namespace {

using health::WorkoutActivityType;
using health::WorkoutSessionLocationType;

// Walking, running and cycling have an outdoor row followed by an indoor one; the other activities
// have a single row with an unknown location.
struct OptionRow
{
    WorkoutActivityType activity;
    WorkoutSessionLocationType location;
};

// In the order of the options.
constexpr std::array<OptionRow, 15> rows{{
    {WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor},
    {WorkoutActivityType::walking, WorkoutSessionLocationType::indoor},
    {WorkoutActivityType::running, WorkoutSessionLocationType::outdoor},
    {WorkoutActivityType::running, WorkoutSessionLocationType::indoor},
    {WorkoutActivityType::cycling, WorkoutSessionLocationType::outdoor},
    {WorkoutActivityType::cycling, WorkoutSessionLocationType::indoor},
    {WorkoutActivityType::hiking, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::functionalStrengthTraining, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::traditionalStrengthTraining, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::mixedCardio, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::soccer, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::elliptical, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::highIntensityIntervalTraining, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::jumpRope, WorkoutSessionLocationType::unknown},
    {WorkoutActivityType::yoga, WorkoutSessionLocationType::unknown},
}};

} // namespace

health::WorkoutConfiguration workoutConfiguration(StartWorkoutOption option)
{
    // The index is not checked, so the option's value must lie between 0 and 14; value 3, for
    // example, gives indoor running. An option inserted in the middle of the enum needs its row at
    // the same place, or the later options get their neighbours' rows.
    const auto& row = rows[static_cast<std::size_t>(option)];
    return {row.activity, row.location};
}

} // namespace vexlo
