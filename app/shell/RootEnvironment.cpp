#include "app/shell/RootEnvironment.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vexlo {

namespace {
std::optional<RootEnvironment>& installed()
{
    static std::optional<RootEnvironment> environment;
    return environment;
}
} // namespace

void RootEnvironment::install(const RootEnvironment& environment)
{
    installed() = environment;
}

const RootEnvironment& RootEnvironment::current()
{
    if (!installed())
        qFatal("RootEnvironment: the root view is loaded before the composition root installed its environment");
    return *installed();
}

} // namespace vexlo
