#pragma once

#include <QElapsedTimer>

namespace vexlo::compose {

/// Where the time before the first frame goes (QT_LOGGING_RULES="vexlo.shell.startup.debug=true").
void trace(const QElapsedTimer& sinceStart, const char* step);

} // namespace vexlo::compose
