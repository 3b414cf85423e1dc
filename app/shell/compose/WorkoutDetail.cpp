/*
 * Builds the workout detail bundle on the heap; it refers into the arguments, which must outlive
 * it.
 */
#include "app/shell/compose/WorkoutDetail.h"

namespace vexlo::compose {

std::unique_ptr<WorkoutDetail> makeWorkoutDetail(PlatformServices& platform, HealthServices& health, Steps& steps,
                                                 Coach& coach)
{
    return std::make_unique<WorkoutDetail>(platform, health, steps, coach);
}

} // namespace vexlo::compose
