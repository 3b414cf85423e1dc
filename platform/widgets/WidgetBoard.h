#pragma once
// The desktop's widget board program: a window over the widget host, or one widget rendered for a script.
#include "platform/widgets/WidgetBoardModel.h"

#include <functional>

namespace vexlo::widgets {

/// Makes the widget kinds once the application object exists.
using KindsFactory = std::function<WidgetKinds()>;

/// Runs the board over the command line and returns the exit code: 0 done, 1 a widget or the window could not be
/// drawn, 2 the command line was not understood.
///   PROGRAM [--dark | --light]                           the board window
///   PROGRAM --render KIND FAMILY OUT.png [--config JSON] [--dark]   one widget's current entry to a picture
/// The executable imports the Vexlo.UI and Vexlo.WidgetBoard plugins and those of the kinds' views.
int runWidgetBoard(int argc, char** argv, const KindsFactory& makeKinds, LinkOpener& links);

} // namespace vexlo::widgets
