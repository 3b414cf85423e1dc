#pragma once
// Every health type the app writes and reads, in one access request: the data store's (steps, workouts, effort)
// and the live workout's (workouts, their routes, the live numbers). The composition root hands it to both, so
// that whichever asks first (the data store at the first run, the workout controller at a start) asks for all
// of them in one sheet, and a workout's route is never left without its write permission.
#include "platform/health/HealthTypes.h"

namespace vexlo::shell {

health::AccessRequest appHealthAccess();

} // namespace vexlo::shell
