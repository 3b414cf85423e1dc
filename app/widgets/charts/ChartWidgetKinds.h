#pragma once
// The chart and calendar widget kinds: the month calendar, the hourly, weekly and monthly step charts, the
// workout calendar and highlights, the yearly step calendar and the yearly goal.
#include "app/widgets/charts/ChartWidgetSources.h"
#include "platform/widgets/WidgetTimeline.h"

#include <memory>
#include <vector>

namespace vexlo::widgets {

/// One kind each; they read `sources` at each timeline, which must outlive them.
std::vector<std::unique_ptr<WidgetKind>> makeChartWidgetKinds(const charts::ChartWidgetSources& sources);

} // namespace vexlo::widgets
