/*
 * Merges the health sync's types and the workout manager's with the request type's own | operator,
 * shared types before read types.
 */
#include "app/shell/services/AppHealthAccess.h"

#include "app/live-workout/manager/WorkoutManager.h"
#include "app/steps/HealthSync.h"

namespace vexlo::shell {

health::AccessRequest appHealthAccess()
{
    return health::AccessRequest{HealthSync::shareTypes(), HealthSync::readTypes()} |
           health::AccessRequest{WorkoutManager::sharedTypes(), WorkoutManager::readTypes()};
}

} // namespace vexlo::shell
