#include "platform/ui/charts/ChartMath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::ui::chart {

namespace {

// Marks are computed in floating point; a mark this close to a domain end still counts as inside.
constexpr double markTolerance = 1e-9;
// More marks than this is a stride that makes no sense for the domain (a caller's mistake, not a chart).
constexpr int maxMarks = 10000;

double roundToStep(double value, double step)
{
    // Multiples of 0.1 etc. carry float noise; snap to the step's own decimals so labels read clean values.
    const double snapped = std::round(value / step) * step;
    const double scale = std::pow(10.0, std::max(0.0, -std::floor(std::log10(step)) + 2));
    return std::round(snapped * scale) / scale;
}

} // namespace

double niceStep(double span, int maxIntervals)
{
    if (!(span > 0) || !std::isfinite(span) || maxIntervals < 1)
        return 1;
    const double raw = span / maxIntervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double step = factor * power;
        if (span / step <= maxIntervals + markTolerance)
            return step;
    }
    return 10 * power;
}

Domain niceZeroBasedDomain(double minValue, double maxValue, int maxIntervals)
{
    const double lower = std::min(0.0, minValue);
    const double upper = std::max(0.0, maxValue);
    if (!(upper - lower > 0) || !std::isfinite(upper - lower))
        return {0, 1};
    const double step = niceStep(upper - lower, maxIntervals);
    return {lower < 0 ? std::floor(lower / step + markTolerance) * step : 0,
            upper > 0 ? std::ceil(upper / step - markTolerance) * step : 0};
}

std::vector<double> niceMarks(Domain domain, int maxIntervals)
{
    if (!(domain.span() >= 0) || !std::isfinite(domain.span()))
        return {};
    if (domain.span() == 0)
        return {domain.lower};
    return strideMarks(domain, niceStep(domain.span(), maxIntervals));
}

std::vector<double> strideMarks(Domain domain, double stride)
{
    if (!(stride > 0) || !(domain.span() >= 0) || !std::isfinite(domain.span()))
        return {};
    const double first = std::ceil(domain.lower / stride - markTolerance);
    const double last = std::floor(domain.upper / stride + markTolerance);
    if (last - first + 1 > maxMarks)
        return {};
    std::vector<double> marks;
    for (double i = first; i <= last; ++i)
        marks.push_back(roundToStep(i * stride, stride));
    return marks;
}

LinearScale::LinearScale(Domain domain, double rangeStart, double rangeEnd)
    : domain_(domain), start_(rangeStart), end_(rangeEnd)
{
}

bool LinearScale::isValid() const
{
    return domain_.span() != 0 && std::isfinite(domain_.span()) && start_ != end_;
}

std::optional<double> LinearScale::position(double value) const
{
    if (!isValid() || !std::isfinite(value))
        return std::nullopt;
    return start_ + (value - domain_.lower) / domain_.span() * (end_ - start_);
}

std::optional<double> LinearScale::value(double position) const
{
    if (!isValid() || !std::isfinite(position))
        return std::nullopt;
    return domain_.lower + (position - start_) / (end_ - start_) * domain_.span();
}

BandLayout::BandLayout(int count, double length, double spacing)
    : count_(std::max(0, count)), length_(std::max(0.0, length)), spacing_(std::clamp(spacing, 0.0, 1.0))
{
}

double BandLayout::bandWidth() const
{
    return count_ > 0 ? length_ / count_ : 0;
}

double BandLayout::center(int index) const
{
    return (index + 0.5) * bandWidth();
}

double BandLayout::barWidth() const
{
    return bandWidth() * (1 - spacing_);
}

std::optional<int> BandLayout::indexAt(double position) const
{
    if (count_ == 0 || length_ <= 0 || !(position >= 0) || position > length_)
        return std::nullopt;
    return std::min(count_ - 1, static_cast<int>(position / bandWidth()));
}

int CategoryOrder::add(const QString& text)
{
    if (auto index = indexOf(text))
        return *index;
    texts_.push_back(text);
    return static_cast<int>(texts_.size()) - 1;
}

std::optional<int> CategoryOrder::indexOf(const QString& text) const
{
    const auto it = std::find(texts_.begin(), texts_.end(), text);
    if (it == texts_.end())
        return std::nullopt;
    return static_cast<int>(it - texts_.begin());
}

QPainterPath linePath(const std::vector<QPointF>& points, Interpolation interpolation)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    const auto n = points.size();
    for (std::size_t i = 1; i < n; ++i) {
        const QPointF p1 = points[i - 1];
        const QPointF p2 = points[i];
        switch (interpolation) {
        case Interpolation::Linear:
            path.lineTo(p2);
            break;
        case Interpolation::StepEnd:
            path.lineTo(p2.x(), p1.y());
            path.lineTo(p2);
            break;
        case Interpolation::CatmullRom: {
            // Centripetal Catmull-Rom as a cubic Bézier (Yuksel et al.); the end points stand in for their
            // missing neighbours, which makes the first and last segments end straight on their points.
            const QPointF p0 = i >= 2 ? points[i - 2] : p1;
            const QPointF p3 = i + 1 < n ? points[i + 1] : p2;
            // With alpha 0.5, d^(2 alpha) is the plain distance and d^alpha its square root.
            const double d1sq = QLineF(p0, p1).length();
            const double d2sq = QLineF(p1, p2).length();
            const double d3sq = QLineF(p2, p3).length();
            const double d1 = std::sqrt(d1sq);
            const double d2 = std::sqrt(d2sq);
            const double d3 = std::sqrt(d3sq);
            if (d2 == 0)
                continue;
            QPointF c1 = p1;
            QPointF c2 = p2;
            if (d1 > 0)
                c1 = (d1sq * p2 - d2sq * p0 + (2 * d1sq + 3 * d1 * d2 + d2sq) * p1) / (3 * d1 * (d1 + d2));
            if (d3 > 0)
                c2 = (d3sq * p1 - d2sq * p3 + (2 * d3sq + 3 * d3 * d2 + d2sq) * p2) / (3 * d3 * (d3 + d2));
            path.cubicTo(c1, c2, p2);
            break;
        }
        }
    }
    return path;
}

QPainterPath areaPath(const QPainterPath& line, double baseline)
{
    QPainterPath area;
    if (line.elementCount() == 0)
        return area;
    const QPointF first = line.elementAt(0);
    const QPointF last = line.currentPosition();
    area.moveTo(first.x(), baseline);
    area.lineTo(first);
    area.connectPath(line);
    area.lineTo(last.x(), baseline);
    area.closeSubpath();
    return area;
}

namespace {

// The path as polylines, one a subpath, curves cut finely enough (about one point a segment) to look round.
std::vector<std::vector<QPointF>> flatten(const QPainterPath& path)
{
    std::vector<std::vector<QPointF>> lines;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || lines.empty()) {
            lines.push_back({QPointF(e)});
            continue;
        }
        if (e.isLineTo()) {
            lines.back().push_back(QPointF(e));
            continue;
        }
        if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF p0 = lines.back().back();
            const QPointF c1 = path.elementAt(i);
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            const double hull = QLineF(p0, c1).length() + QLineF(c1, c2).length() + QLineF(c2, p3).length();
            const int steps = std::clamp(static_cast<int>(std::ceil(hull)), 4, 256);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const double u = 1 - t;
                lines.back().push_back(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
            }
            i += 2;
        }
    }
    return lines;
}

} // namespace

QPainterPath trimmedPath(const QPainterPath& path, double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    QPainterPath out;
    if (!(to > from))
        return out;
    const auto lines = flatten(path);
    double total = 0;
    for (const auto& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i)
            total += QLineF(line[i - 1], line[i]).length();
    if (total <= 0)
        return out;
    const double start = from * total;
    const double end = to * total;
    double walked = 0;
    for (const auto& line : lines) {
        bool drawing = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const QLineF segment(line[i - 1], line[i]);
            const double length = segment.length();
            const double a = walked;
            const double b = walked + length;
            walked = b;
            if (b < start || a > end || length == 0)
                continue;
            const QPointF enter = segment.pointAt(std::max(0.0, (start - a) / length));
            const QPointF leave = segment.pointAt(std::min(1.0, (end - a) / length));
            if (!drawing) {
                out.moveTo(enter);
                drawing = true;
            }
            out.lineTo(leave);
        }
    }
    return out;
}

namespace {

constexpr double degree = std::numbers::pi / 180;

// The screen direction of an angle measured clockwise from the top (y down).
QPointF direction(double radians)
{
    return {std::sin(radians), -std::cos(radians)};
}

double angleOf(QPointF p)
{
    return std::atan2(p.x(), -p.y());
}

// Appends the circle arc around `center` from the path's current point's angle `from` to `to` (radians,
// clockwise from the top; `to` may be smaller to run counter-clockwise), in steps of about a point.
void arcAround(QPainterPath& path, QPointF center, double radius, double from, double to)
{
    const int steps = std::clamp(static_cast<int>(std::ceil(std::abs(to - from) * radius)), 2, 720);
    for (int s = 1; s <= steps; ++s)
        path.lineTo(center + radius * direction(from + (to - from) * s / steps));
}

// The short arc of a corner circle from `a` to `b`, both on it.
void cornerArc(QPainterPath& path, QPointF center, double radius, QPointF b)
{
    const double from = angleOf(path.currentPosition() - center);
    double to = angleOf(b - center);
    while (to - from > std::numbers::pi)
        to -= 2 * std::numbers::pi;
    while (to - from < -std::numbers::pi)
        to += 2 * std::numbers::pi;
    arcAround(path, center, radius, from, to);
}

struct Corner
{
    QPointF center; // of the rounding circle
    QPointF onEdge; // where it touches the sector's straight side
    QPointF onArc;  // where it touches the ring's arc
};

// The rounding of the corner between a straight side (the ray at `edgeAngle`, moved `offset` towards the
// inside along `inward`) and the circle of `radius` (outer when `outer`), with corner radius `c`.
std::optional<Corner> corner(QPointF origin, double edgeAngle, QPointF inward, double offset, double radius, double c,
                             bool outer)
{
    const QPointF along = direction(edgeAngle);
    const double centreDistance = outer ? radius - c : radius + c;
    const double sideDistance = offset + c;
    const double t2 = centreDistance * centreDistance - sideDistance * sideDistance;
    if (t2 <= 0 || centreDistance <= 0)
        return std::nullopt;
    const double t = std::sqrt(t2);
    Corner k;
    k.center = origin + t * along + sideDistance * inward;
    k.onEdge = origin + t * along + offset * inward;
    k.onArc = origin + (k.center - origin) * (radius / centreDistance);
    return k;
}

} // namespace

QPainterPath sectorPath(QPointF center, double innerRadius, double outerRadius, double startAngle, double endAngle,
                        double gap, double cornerRadius)
{
    innerRadius = std::max(0.0, innerRadius);
    const double a0 = startAngle * degree;
    const double a1 = endAngle * degree;
    const double offset = std::max(0.0, gap) / 2;
    if (!(outerRadius > innerRadius) || !(a1 > a0))
        return {};
    const QPointF in0(std::cos(a0), std::sin(a0));   // into the sector from its start side
    const QPointF in1(-std::cos(a1), -std::sin(a1)); // into the sector from its end side
    // Shrink the corners until all four fit between the sides; a sector too thin for square corners is dropped.
    double c = std::clamp(cornerRadius, 0.0, (outerRadius - innerRadius) / 2);
    for (int attempt = 0; attempt < 12; ++attempt, c = attempt == 11 ? 0 : c / 2) {
        const auto os = corner(center, a0, in0, offset, outerRadius, c, true);
        const auto oe = corner(center, a1, in1, offset, outerRadius, c, true);
        const bool hasInner = innerRadius > offset;
        const auto is = hasInner ? corner(center, a0, in0, offset, innerRadius, c, false) : std::nullopt;
        const auto ie = hasInner ? corner(center, a1, in1, offset, innerRadius, c, false) : std::nullopt;
        if (!os || !oe || (hasInner && (!is || !ie)))
            continue;
        double outerFrom = angleOf(os->onArc - center);
        double outerTo = angleOf(oe->onArc - center);
        while (outerTo < outerFrom)
            outerTo += 2 * std::numbers::pi;
        if (outerTo - outerFrom > a1 - a0 + 1e-9)
            continue; // the corners crossed over
        QPainterPath path;
        path.moveTo(os->onArc);
        arcAround(path, center, outerRadius, outerFrom, outerTo);
        if (c > 0)
            cornerArc(path, oe->center, c, oe->onEdge);
        if (hasInner) {
            double innerFrom = angleOf(ie->onArc - center);
            double innerTo = angleOf(is->onArc - center);
            while (innerFrom < innerTo)
                innerFrom += 2 * std::numbers::pi;
            if (innerFrom - innerTo > a1 - a0 + 1e-9)
                continue;
            path.lineTo(ie->onEdge);
            if (c > 0)
                cornerArc(path, ie->center, c, ie->onArc);
            arcAround(path, center, innerRadius, innerFrom, innerTo);
            if (c > 0)
                cornerArc(path, is->center, c, is->onEdge);
        } else {
            // No room for an inner arc: the two sides meet at the point where their offsets cross.
            const double half = (a1 - a0) / 2;
            if (half >= std::numbers::pi / 2 || std::sin(half) <= 0)
                path.lineTo(center);
            else
                path.lineTo(center + offset / std::sin(half) * direction(a0 + half));
        }
        path.lineTo(os->onEdge);
        if (c > 0)
            cornerArc(path, os->center, c, os->onArc);
        path.closeSubpath();
        return path;
    }
    return {};
}

std::vector<std::pair<double, double>> sectorAngles(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        if (v > 0 && std::isfinite(v))
            sum += v;
    std::vector<std::pair<double, double>> angles;
    double at = 0;
    for (double v : values) {
        const double extent = sum > 0 && v > 0 && std::isfinite(v) ? v / sum * 360 : 0;
        angles.emplace_back(at, at + extent);
        at += extent;
    }
    return angles;
}

} // namespace vexlo::ui::chart
