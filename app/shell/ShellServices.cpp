#include "app/shell/ShellServices.h"

namespace vexlo {

ShellServices& ShellServices::shared()
{
    static ShellServices* const instance = new ShellServices;
    return *instance;
}

} // namespace vexlo
