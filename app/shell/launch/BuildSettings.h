#pragma once
// Values fixed when Vexlo is built (CMake cache settings of the same names, see app/shell/CMakeLists.txt).
#include "app/foundation/ProductWebDomain.h"
#include "platform/analytics/AnalyticsClient.h"

#include <QString>

namespace vexlo::BuildSettings {

/// VEXLO_SUPPORT_EMAIL: where the feedback quick action writes to.
QString supportMailAddress();
/// VEXLO_ANALYTICS_PROJECT_KEY and VEXLO_ANALYTICS_HOST: both empty unless set, and then nothing is sent.
analytics::AnalyticsConfiguration analyticsConfiguration();
/// The version shown to people ("1.0.0") and the build number.
QString shortVersion();
QString buildNumber();

} // namespace vexlo::BuildSettings
