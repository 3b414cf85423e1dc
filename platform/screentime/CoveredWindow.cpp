/*
 * Holds the out-of-line destructor of the abstract window interface.
 */
#include "platform/screentime/CoveredWindow.h"

namespace vexlo::screentime {

CoveredWindow::~CoveredWindow() = default;

} // namespace vexlo::screentime
