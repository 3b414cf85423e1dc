#pragma once
// The geometry behind the chart items as plain functions: scale domains, "nice" axis marks, category bands,
// the centripetal Catmull-Rom curve, ring sectors and trimmed paths. Coordinates in points, y down.
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace vexlo::ui::chart {

/// A closed interval of values; `lower` == `upper` is a single value, which a scale cannot map.
struct Domain
{
    double lower = 0;
    double upper = 0;
    double span() const { return upper - lower; }
    bool operator==(const Domain&) const = default;
};

/// The axis step as the platform picks it: the smallest of 1, 2, 2.5 and 5 times a power of ten that cuts
/// `span` into at most `maxIntervals` intervals (so about four to six marks). 1 for a span that is not positive.
double niceStep(double span, int maxIntervals = 5);

/// The automatic value domain of a bar or line chart: from 0 (or the data's minimum when that is negative) to
/// the data's maximum rounded up to a whole `niceStep`; 0 ... 1 when there is no positive extent.
Domain niceZeroBasedDomain(double minValue, double maxValue, int maxIntervals = 5);

/// Automatic marks: the multiples of `niceStep(domain.span())` inside the domain, in ascending order.
std::vector<double> niceMarks(Domain domain, int maxIntervals = 5);

/// Marks at a stride: the multiples of `stride` inside the domain, ascending; none for a stride that is not
/// positive (or one that would give an unreasonable number of marks).
std::vector<double> strideMarks(Domain domain, double stride);

/// Maps a value domain linearly onto a range of positions (the range may run backwards, as a y axis does).
class LinearScale
{
public:
    LinearScale(Domain domain, double rangeStart, double rangeEnd);
    /// False for a single-value domain or an empty range: then nothing maps.
    bool isValid() const;
    std::optional<double> position(double value) const;
    std::optional<double> value(double position) const;

private:
    Domain domain_;
    double start_;
    double end_;
};

/// Equal bands side by side along `length`, one a category, each holding a bar narrower than its band.
class BandLayout
{
public:
    /// `spacing` is the fraction of each band left free around its bar (half on each side).
    BandLayout(int count, double length, double spacing = defaultSpacing);
    static constexpr double defaultSpacing = 0.25;

    int count() const { return count_; }
    double bandWidth() const;
    double center(int index) const;
    double barWidth() const;
    /// The band under `position` (0 at the start); none outside the bands or with no bands.
    std::optional<int> indexAt(double position) const;

private:
    int count_;
    double length_;
    double spacing_;
};

/// Keeps each text once, in the order first seen: the category domain of an x axis.
class CategoryOrder
{
public:
    /// The index of `text`, appending it when new.
    int add(const QString& text);
    std::optional<int> indexOf(const QString& text) const;
    const std::vector<QString>& texts() const { return texts_; }

private:
    std::vector<QString> texts_;
};

/// How a line runs from point to point.
enum class Interpolation { Linear, CatmullRom, StepEnd };

/// The path through `points` (already in position space): straight segments, a centripetal Catmull-Rom curve
/// (alpha 0.5, so it neither loops nor overshoots at uneven spacing) as cubic Bézier segments, or steps that
/// hold each value until the next point. Empty for no points; a single point gives a path of one move.
QPainterPath linePath(const std::vector<QPointF>& points, Interpolation interpolation);

/// `line` closed down to the horizontal `baseline`: the area under (or over) it.
QPainterPath areaPath(const QPainterPath& line, double baseline);

/// The piece of `path` from fraction `from` to fraction `to` of its length (both clamped to 0 ... 1), as a
/// polyline fine enough to stroke smoothly; empty when `to` <= `from`.
QPainterPath trimmedPath(const QPainterPath& path, double from, double to);

/// One sector of a ring around `center`: from `startAngle` to `endAngle` (degrees clockwise from the top),
/// between `innerRadius` and `outerRadius`. `gap` points are taken off along the ring between neighbours
/// (half at each end) and the corners are rounded with `cornerRadius` (clamped to fit). Empty when nothing
/// is left after the gap.
QPainterPath sectorPath(QPointF center, double innerRadius, double outerRadius, double startAngle, double endAngle,
                        double gap, double cornerRadius);

/// Start and end angles (degrees clockwise from the top) of sectors proportional to `values`; values that are
/// not positive get no extent. All zero with a sum that is not positive.
std::vector<std::pair<double, double>> sectorAngles(const std::vector<double>& values);

} // namespace vexlo::ui::chart
