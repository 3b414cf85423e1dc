/*
 * Turns macros set at build time into Qt strings. QStringLiteral takes only a string literal, so
 * each macro must expand to a quoted one, and changing a value takes a rebuild.
 */
#include "app/shell/launch/BuildSettings.h"

namespace vexlo::BuildSettings {

QString supportMailAddress()
{
    return QStringLiteral(VEXLO_SUPPORT_EMAIL);
}

analytics::AnalyticsConfiguration analyticsConfiguration()
{
    analytics::AnalyticsConfiguration configuration;
    configuration.projectKey = QStringLiteral(VEXLO_ANALYTICS_PROJECT_KEY);
    configuration.host = QStringLiteral(VEXLO_ANALYTICS_HOST);
    return configuration;
}

QString shortVersion()
{
    return QStringLiteral(VEXLO_VERSION);
}

QString buildNumber()
{
    return QStringLiteral(VEXLO_BUILD_NUMBER);
}

} // namespace vexlo::BuildSettings
