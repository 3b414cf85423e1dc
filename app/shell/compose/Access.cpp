/*
 * Builds the permission prompt and the health access settings, then installs the prompt on the
 * platform's notification centre and location authorization.
 */
#include "app/shell/compose/Access.h"

namespace vexlo::compose {

std::unique_ptr<AccessPrompts> makeAccessPrompts(PlatformServices& platform, const health::AccessRequest& healthTypes)
{
    auto access = std::make_unique<AccessPrompts>(healthTypes);
    access->permissionPrompt.install(platform.notificationCenter, platform.locationAuthorization);
    return access;
}

} // namespace vexlo::compose
