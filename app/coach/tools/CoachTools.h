#pragma once
// The coach's toolbox over the person's own data and reminders, as a chat and the composition root use it.

#include "app/coach/tools/CoachToolDependencies.h"
#include "app/coach/tools/CoachToolbox.h"

#include <memory>

namespace vexlo {

/// The five data tools, the two reminder tools and the reminder operations over `dependencies`.
std::shared_ptr<CoachToolbox> makeCoachToolbox(CoachToolDependencies dependencies = {});

} // namespace vexlo
