#pragma once
// The home share images are made the way every share sheet makes them (app/presentation/ShareImageRendering.h).
#include "app/presentation/share/ShareImageRendering.h"

namespace vexlo::home {

using presentation::prepareBackgroundPhoto;
using HomeShareImageRenderer = presentation::ShareImageRenderer;
using presentation::ViewShareImageRenderer;

} // namespace vexlo::home
