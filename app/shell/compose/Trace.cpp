/*
 * Logs startup steps with their elapsed milliseconds under a category whose default threshold,
 * warning, keeps these debug lines quiet until enabled.
 */
#include "app/shell/compose/Trace.h"

#include "platform/core/Log.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(startupTrace, "vexlo.shell.startup", QtWarningMsg)

namespace vexlo::compose {

void trace(const QElapsedTimer& sinceStart, const char* step)
{
    Log::debug(startupTrace(), u"Shell",
               QStringLiteral("%1 ms: %2").arg(sinceStart.elapsed()).arg(QLatin1String(step)));
}

} // namespace vexlo::compose
