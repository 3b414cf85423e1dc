#pragma once
// What a tap handler may ask of a drawn chart: the plot frame and the mapping between positions and values.
#include <QRectF>
#include <QString>

#include <optional>

namespace vexlo::ui {

/// Implemented by the chart item. Positions are in the chart item's own coordinates; the two value
/// lookups measure from the plot frame's left and top edges, as the chart lays its marks out.
class ChartProxy
{
public:
    virtual ~ChartProxy() = default;

    /// The rectangle the marks are drawn in (axes and labels outside it); none before the first layout.
    virtual std::optional<QRectF> plotFrame() const = 0;
    /// The x value at `x` points from the plot frame's left edge, as text: a category's text, or the decimal
    /// text of the nearest integer or day on a numeric axis; none outside the plot or on an empty chart.
    virtual std::optional<QString> xValueAt(qreal x) const = 0;
    /// The distance of the y value `value` from the plot frame's top edge; none when the y scale is empty.
    virtual std::optional<qreal> yPosition(double value) const = 0;
};

} // namespace vexlo::ui
