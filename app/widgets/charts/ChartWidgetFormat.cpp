/*
 * Gives QML views axis captions, the pace marker's offset and a grid cell's outline, none of which
 * depend on stored state. The captions and the offset are handed to shared chart functions; the
 * outline is built here.
 */
#include "app/widgets/charts/ChartWidgetFormat.h"

#include "app/steps/YearlyGoalProgress.h"
#include "app/widgets/charts/StepChartWidgets.h"
#include "app/widgets/charts/WeeklyStepChart.h"
#include "app/widgets/charts/YearlyGoalWidget.h"
#include "app/widgets/charts/YearlyStepCalendar.h"
#include "platform/ui/style/Geometry.h"

#include <QPainterPath>

#include <algorithm>

namespace vexlo::widgets::charts {

QString ChartWidgetFormat::stepAxisLabel(double value) const
{
    return charts::stepAxisLabel(value);
}

QString ChartWidgetFormat::compactStepAxisLabel(double value) const
{
    return charts::compactStepAxisLabel(value).value_or(QString());
}

double ChartWidgetFormat::markerOffset(double width, double onPaceFraction) const
{
    // The offset function takes a whole progress, of which only the pace fraction is filled in
    // here.
    YearlyGoalProgress progress;
    progress.onPaceFraction = onPaceFraction;
    return yearlyGoalMarkerOffset(progress, width);
}

QString ChartWidgetFormat::cellPath(double w, double h, double radius, double largeRadius,
                                    const QVariantList& largeCorners) const
{
    const auto has = [&](GridCorner corner) { return largeCorners.contains(static_cast<int>(corner)); };
    // No radius may exceed half the shorter side, or neighbouring curves would overlap: in a 10 by
    // 8 cell a radius of 6 becomes 4.
    const double limit = std::min(w, h) / 2;
    const auto r = [&](GridCorner corner) { return std::clamp(has(corner) ? largeRadius : radius, 0.0, limit); };
    const double tl = r(GridCorner::topLeft);
    const double tr = r(GridCorner::topRight);
    const double br = r(GridCorner::bottomRight);
    const double bl = r(GridCorner::bottomLeft);
    QPainterPath path;
    // Runs clockwise from the top edge, each curve using the square corner as its control point.
    path.moveTo(tl, 0);
    path.lineTo(w - tr, 0);
    path.quadTo(w, 0, w, tr);
    path.lineTo(w, h - br);
    path.quadTo(w, h, w - br, h);
    path.lineTo(bl, h);
    path.quadTo(0, h, 0, h - bl);
    path.lineTo(0, tl);
    path.quadTo(0, 0, tl, 0);
    path.closeSubpath();
    return ui::svgPathData(path);
}

} // namespace vexlo::widgets::charts
