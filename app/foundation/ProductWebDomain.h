#pragma once
// The product's web domain, fixed when Vexlo is built (the CMake cache setting VEXLO_PRODUCT_WEB_DOMAIN).
#include <QString>

namespace vexlo::BuildSettings {

/// The web domain whose /join/CODE links open the app, in lower case; the share images show it too.
QString productWebDomain();

} // namespace vexlo::BuildSettings
