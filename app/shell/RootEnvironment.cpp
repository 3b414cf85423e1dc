/*
 * Looks up the shared environment and ends the process when none exists, so callers need no null
 * check.
 */
#include "app/shell/RootEnvironment.h"

#include <QtGlobal>

namespace vexlo {

const RootEnvironment& RootEnvironment::current()
{
    const RootEnvironment* environment = SharedInstance<RootEnvironment>::find();
    if (!environment)
        qFatal("RootEnvironment: the root view is loaded before the composition root built its environment");
    return *environment;
}

} // namespace vexlo
