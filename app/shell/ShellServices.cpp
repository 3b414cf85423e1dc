#include "app/shell/ShellServices.h"

namespace vexlo {

ShellServices& ShellServices::shared()
{
    return SharedInstance<ShellServices>::get("ShellServices");
}

} // namespace vexlo
