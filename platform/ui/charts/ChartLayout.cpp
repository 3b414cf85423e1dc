/*
 * Turns chart data into plot geometry in three steps that must run in order. The domains are
 * gathered from the marks, then scales map domain values to pixels measured from the plot's
 * top-left corner, and the layout functions add the plot's offset to get item coordinates. The
 * plot frame comes between the first two steps: mark values depend only on the domains, their
 * measured labels decide how much room the axes take, and the plot that is left sizes the scales.
 * A value that cannot be read or placed travels as an empty optional, and each layout function
 * decides whether it is skipped or kept as an empty shape. Nothing here holds state between calls.
 */
#include "platform/ui/charts/ChartLayout.h"

#include <QDate>
#include <QDateTime>
#include <QJSValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlo::ui::chart {

// Values from QML may arrive wrapped in a QJSValue. The readers below switch on the held type, so
// they unwrap first; a JavaScript Date then shows up as a QDateTime.
QVariant unwrapped(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

namespace {

QString categoryOf(const QVariant& value)
{
    return unwrapped(value).toString();
}

// A mark on the edge of the domain counts as inside it.
constexpr double edgeSlack = 1e-9;

bool inside(double value, Domain domain)
{
    return value >= domain.lower - edgeSlack && value <= domain.upper + edgeSlack;
}

} // namespace

std::optional<double> numberOf(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    if (!v.isValid() || v.isNull() || v.metaType().id() == QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<double> dayNumber(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional<double>(double(v.toDate().toJulianDay())) : std::nullopt;
    case QMetaType::QDateTime: {
        // The conversion comes before the date is taken, so a moment counts towards the day it has
        // in local time. Noon gives 43,200,000 / 86,400,000 = 0.5, that is, the Julian day plus a
        // half.
        const QDateTime local = v.toDateTime().toLocalTime();
        if (!local.isValid())
            return std::nullopt;
        return double(local.date().toJulianDay()) + local.time().msecsSinceStartOfDay() / 86'400'000.0;
    }
    case QMetaType::QString: {
        // Only the exact day key form is read; any other text gives none.
        const QDate date = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? std::optional<double>(double(date.toJulianDay())) : std::nullopt;
    }
    default:
        // A plain number is taken as a Julian day already.
        return numberOf(v);
    }
}

std::optional<double> numericX(XScaleKind kind, const QVariant& value)
{
    return kind == XScaleKind::Day ? dayNumber(value) : numberOf(value);
}

// Numeric values must match exactly, so on a day axis a QDateTime at 18:00 (day + 0.75) does not
// equal the day key of the same date. Two unreadable values are not equal to each other.
bool sameX(XScaleKind kind, const QVariant& a, const QVariant& b)
{
    if (kind == XScaleKind::Category)
        return categoryOf(a) == categoryOf(b);
    const auto x = numericX(kind, a);
    const auto y = numericX(kind, b);
    return x && y && *x == *y;
}

// Step 1: domains.

Domains domainsOf(XScaleKind kind, const Series& series, const ChartDomain& fixedX, const ChartDomain& fixedY)
{
    Domains domains;
    double xMin = std::numeric_limits<double>::infinity();
    double xMax = -xMin;
    // Starting both ends at 0 keeps zero within the range handed to the automatic y domain: bars
    // of 40 and 90 give 0 to 90, not 40 to 90.
    double yMin = 0;
    double yMax = 0;
    // Records one x value. The order of the calls matters on a category scale, because a
    // category's index is its band: bars are seen first, then lines, then points. An unreadable
    // numeric x is passed over and does not set hasData.
    auto seeX = [&](const QVariant& x) {
        if (kind == XScaleKind::Category) {
            domains.categories.add(categoryOf(x));
            domains.hasData = true;
        } else if (const auto n = numericX(kind, x)) {
            xMin = std::min(xMin, *n);
            xMax = std::max(xMax, *n);
            domains.hasData = true;
        }
    };
    auto seeY = [&](double y) {
        // The running value stands first on purpose: std::min and std::max return their first
        // argument when the comparison is false, so a NaN leaves the range as it was.
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };
    for (const ChartBar& bar : series.bars) {
        seeX(bar.x);
        seeY(bar.y);
    }
    for (const ChartLine& line : series.lines) {
        for (const ChartLinePoint& point : line.points) {
            seeX(point.x);
            seeY(point.y);
        }
    }
    for (const ChartPoint& point : series.points) {
        seeX(point.x);
        seeY(point.y);
    }
    // Horizontal rules stretch the automatic y domain, so a goal of 10000 above bars of 4000 stays
    // in view. Vertical rules add nothing to the x domain.
    for (const ChartRule& rule : series.rules)
        if (!rule.vertical && std::isfinite(rule.y))
            seeY(rule.y);

    if (kind != XScaleKind::Category) {
        const bool hasBars = !series.bars.isEmpty();
        // Not a number where the fixed domain has no such end: every comparison with it is false.
        const double none = std::numeric_limits<double>::quiet_NaN();
        const double lo = fixedX.isSet() ? numericX(kind, fixedX.lower).value_or(none) : none;
        const double hi = fixedX.isSet() ? numericX(kind, fixedX.upper).value_or(none) : none;
        // Both fixed ends must be readable and in ascending order; otherwise the whole fixed
        // domain is ignored and the data decides. With bars, a fixed 1 to 31 becomes 0.5 to 31.5.
        if (hi > lo) {
            // A bar at either end of a fixed domain still has its whole band inside the plot.
            domains.x = hasBars ? Domain{lo - 0.5, hi + 0.5} : Domain{lo, hi};
        } else if (domains.hasData) {
            // The half unit on either side also rescues a single x value, which would otherwise
            // give a domain of no width. With neither a fixed domain nor data, domains.x keeps its
            // default.
            domains.x = hasBars || xMin == xMax ? Domain{xMin - 0.5, xMax + 0.5} : Domain{xMin, xMax};
        }
    }
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double lo = fixedY.isSet() ? numberOf(fixedY.lower).value_or(none) : none;
    const double hi = fixedY.isSet() ? numberOf(fixedY.upper).value_or(none) : none;
    // As on x, one usable end alone is not enough: the fixed y domain then gives way to the
    // automatic one.
    domains.y = hi > lo ? Domain{lo, hi} : niceZeroBasedDomain(yMin, yMax);
    return domains;
}

// Step 2: scales.

Scales::Scales(XScaleKind kind, const Domains& domains, QSizeF plotSize, double barSpacing)
    : kind_(kind), domains_(domains), size_(plotSize), spacing_(barSpacing),
      bands_(static_cast<int>(domains.categories.texts().size()), plotSize.width(), barSpacing),
      x_(domains.x, 0, plotSize.width()), y_(domains.y, plotSize.height(), 0)
{
}

std::optional<double> Scales::x(const QVariant& value) const
{
    if (kind_ == XScaleKind::Category) {
        const auto i = domains_.categories.indexOf(categoryOf(value));
        return i ? std::optional<double>(bands_.center(*i)) : std::nullopt;
    }
    const auto n = numericX(kind_, value);
    return n ? x_.position(*n) : std::nullopt;
}

// On a category scale the mark is a category index stored as a double, as xMarkValues produces it.
// The index is not checked here, so it must come from the same domains.
std::optional<double> Scales::xOfMark(double mark) const
{
    return kind_ == XScaleKind::Category ? std::optional<double>(bands_.center(static_cast<int>(mark)))
                                         : x_.position(mark);
}

std::optional<double> Scales::y(double value) const
{
    return y_.position(value);
}

// Where bars start and areas end: zero, or the domain end nearest to it. A domain of 5 to 10 has
// its baseline at the plot's bottom, one of -10 to -2 at its top.
double Scales::baseline() const
{
    return y_.position(std::clamp(0.0, domains_.y.lower, domains_.y.upper)).value_or(size_.height());
}

double Scales::barWidth() const
{
    if (kind_ == XScaleKind::Category)
        return bands_.barWidth();
    // Pixels for one x unit. Neither 0 nor 1 needs to lie in the domain, and on a day axis they
    // are far outside it, so this relies on position() answering beyond the domain. Ten units
    // across 300 pixels give 30, and with a spacing of 0.3 a bar 21 wide.
    const double unit = x_.position(1).value_or(0) - x_.position(0).value_or(0);
    return std::abs(unit) * (1 - spacing_);
}

std::optional<QString> Scales::xValueAt(double position) const
{
    // Written as a negation so that a NaN position is refused as well. Without data there is no
    // answer, even if a fixed domain would give the scale a value.
    if (!domains_.hasData || !(position >= 0) || position > size_.width())
        return std::nullopt;
    if (kind_ == XScaleKind::Category) {
        const auto index = bands_.indexAt(position);
        if (!index)
            return std::nullopt;
        return domains_.categories.texts()[static_cast<std::size_t>(*index)];
    }
    const auto value = x_.value(position);
    if (!value)
        return std::nullopt;
    // Nearest whole value, halves upwards: the left edge of a bar chart's domain (-0.5) is still its first bar.
    return QString::number(static_cast<qlonglong>(std::floor(*value + 0.5)));
}

// Step 3: layout.

std::vector<double> xMarkValues(XScaleKind kind, const Domains& domains, const AxisMarksSpec& spec)
{
    std::vector<double> values;
    if (kind == XScaleKind::Category) {
        if (spec.kind == AxisMarksSpec::Values) {
            for (const QVariant& v : spec.values)
                if (const auto i = domains.categories.indexOf(categoryOf(v)))
                    values.push_back(*i);
        } else {
            const int n = static_cast<int>(domains.categories.texts().size());
            // The stride is cut to a whole number and held at 1 or more, since 0 would keep the
            // loop below from ending: 2.9 steps by 2, 0.4 by 1.
            const int stride = spec.kind == AxisMarksSpec::Stride ? std::max(1, int(spec.stride)) : 1;
            for (int i = 0; i < n; i += stride)
                values.push_back(i);
        }
    } else if (spec.kind == AxisMarksSpec::Values) {
        for (const QVariant& v : spec.values)
            if (const auto n = numericX(kind, v); n && inside(*n, domains.x))
                values.push_back(*n);
    } else if (spec.kind == AxisMarksSpec::Stride) {
        values = strideMarks(domains.x, spec.stride);
    } else {
        values = niceMarks(domains.x);
        if (kind == XScaleKind::Day) // days fall on whole numbers
            std::erase_if(values, [](double v) { return v != std::floor(v); });
    }
    return values;
}

std::vector<double> yMarkValues(Domain y, const AxisMarksSpec& spec)
{
    std::vector<double> values;
    if (spec.kind == AxisMarksSpec::Values) {
        for (const QVariant& v : spec.values)
            if (const auto n = numberOf(v))
                values.push_back(*n);
    } else if (spec.kind == AxisMarksSpec::Stride) {
        values = strideMarks(y, spec.stride);
    } else {
        values = niceMarks(y);
    }
    // Applied to all three kinds of marks, as layoutYMarks has no range check of its own.
    std::erase_if(values, [y](double v) { return !inside(v, y); });
    return values;
}

// Takes the axes' room from the item and gives the plot the rest. An item too small for its labels
// gets a plot of zero width or height, for which the layout functions return no marks or, for
// bars, empty rectangles.
QRectF plotFrame(const FrameInput& input)
{
    const qreal side = (input.yLabelsWidth > 0 ? input.yLabelsWidth + labelGap : 0) + (input.yTicks ? tickLength : 0);
    const qreal bottom = (input.xLabels ? input.lineHeight + labelGap : 0) + (input.xTicks ? tickLength : 0);
    // The top label is centred on the plot's top edge; keep half a line free above it.
    const qreal top = input.yLabelsWidth > 0 ? std::ceil(input.lineHeight / 2) : 0;
    return QRectF(input.leadingYAxis ? side : 0, top, std::max(0.0, input.itemSize.width() - side),
                  std::max(0.0, input.itemSize.height() - top - bottom));
}

// Zero when no mark has a label; plotFrame then reserves neither the label column nor its gap.
qreal labelsWidth(const std::vector<MeasuredMark>& marks)
{
    qreal width = 0;
    for (const MeasuredMark& m : marks)
        if (m.label)
            width = std::max(width, m.labelWidth);
    return width;
}

// Marks are expected from left to right, because only the right edge of the last shown label is
// remembered. A mark whose label is dropped keeps its grid line and tick.
QList<ChartAxisMark> layoutXMarks(const std::vector<MeasuredMark>& marks, const Scales& scales, const QRectF& plot,
                                  qreal itemWidth, qreal lineHeight, bool centered, bool grid, bool ticks)
{
    QList<ChartAxisMark> out;
    if (plot.isEmpty())
        return out;
    qreal lastLabelRight = -std::numeric_limits<qreal>::infinity();
    for (const MeasuredMark& m : marks) {
        // The fallback of -1 lies outside the half pixel of tolerance below, so a mark without a
        // position is skipped by the same test.
        const double pos = scales.xOfMark(m.value).value_or(-1);
        if (pos < -0.5 || pos > plot.width() + 0.5)
            continue;
        const qreal x = plot.x() + pos;
        const qreal labelY = plot.bottom() + (ticks ? tickLength : 0) + labelGap / 2;
        qreal labelX = centered ? x - m.labelWidth / 2 : x + 2;
        // A text at either end is moved in rather than cut off (its wider frame may stick out).
        const qreal textLeft = centered ? x - m.textWidth / 2 : labelX;
        // The limits are those of the item, not the plot, so a label may reach under the y labels.
        // With x at 10, a frame 40 wide and a text 30 wide, the text would start at -5; the shift
        // of 5 puts it at 0 and the frame at -5.
        labelX += std::max(0.0, -textLeft) - std::max(0.0, textLeft + m.textWidth - itemWidth);
        // A label moved onto its neighbour is left out, as the platform drops labels that collide.
        const bool showLabel = m.label && labelX + (m.labelWidth - m.textWidth) / 2 >= lastLabelRight + 2;
        if (showLabel)
            lastLabelRight = labelX + m.labelWidth;
        ChartAxisMark mark;
        mark.position = x;
        mark.grid = grid;
        mark.tick = ticks;
        mark.hasLabel = showLabel;
        if (showLabel)
            mark.label = *m.label;
        mark.labelRect = QRectF(labelX, labelY, m.labelWidth, lineHeight);
        mark.align = centered ? Qt::AlignHCenter : Qt::AlignLeft;
        out.append(mark);
    }
    return out;
}

// All labels share one column as wide as the widest. The width must be the one given to plotFrame:
// on the leading side the gap, tick and column then add up to the room reserved there, and the
// column starts at 0.
QList<ChartAxisMark> layoutYMarks(const std::vector<MeasuredMark>& marks, const Scales& scales, const QRectF& plot,
                                  qreal labelsWidth, qreal lineHeight, bool leading, bool grid, bool ticks)
{
    QList<ChartAxisMark> out;
    if (plot.isEmpty())
        return out;
    for (const MeasuredMark& m : marks) {
        const auto pos = scales.y(m.value);
        if (!pos)
            continue;
        const qreal y = plot.y() + *pos;
        const qreal labelX = leading ? plot.left() - (ticks ? tickLength : 0) - labelGap - labelsWidth
                                     : plot.right() + (ticks ? tickLength : 0) + labelGap;
        ChartAxisMark mark;
        mark.position = y;
        mark.grid = grid;
        mark.tick = ticks;
        mark.hasLabel = m.label.has_value();
        if (m.label)
            mark.label = *m.label;
        mark.labelRect = QRectF(labelX, y - lineHeight / 2, labelsWidth, lineHeight);
        mark.align = leading ? Qt::AlignRight : Qt::AlignLeft;
        out.append(mark);
    }
    return out;
}

QColor gradientTopOf(const QColor& color)
{
    QColor top = color.toHsl();
    // A lightness of 0.5 becomes 0.62, while 0.95 stops at 1.0. Hue, saturation and alpha stay as
    // they are.
    top.setHslF(top.hslHueF(), top.hslSaturationF(), std::min(1.0, top.lightnessF() + 0.12), top.alphaF());
    return top.toRgb();
}

// Returns one shape for each bar, in the same order, even if the bar cannot be placed: its
// rectangle stays empty. Skipping it would shift the later bars onto other rows of the bar model.
std::vector<BarShape> layoutBars(const QList<ChartBar>& bars, XScaleKind kind, const Scales& scales, const QRectF& plot,
                                 const QVariant& selectedX)
{
    std::vector<BarShape> out;
    out.reserve(static_cast<std::size_t>(bars.size()));
    const double width = scales.barWidth();
    const double base = scales.baseline();
    // Without this test a null selection would read as an empty text on a category scale and match
    // a bar whose category is empty.
    const bool hasSelection = selectedX.isValid() && !selectedX.isNull();
    for (const ChartBar& bar : bars) {
        BarShape shape;
        const auto cx = scales.x(bar.x);
        const Domain y = scales.domains().y;
        // A bar beyond a fixed domain is cut at the plot's edge: with 0 to 100, a value of 150 is
        // drawn up to 100.
        const auto top = scales.y(std::clamp(bar.y, y.lower, y.upper));
        if (cx && top && !plot.isEmpty()) {
            // A bar below the baseline hangs down from it, so the ends are sorted to keep the
            // height from going negative: a baseline at 150 and a value at 180 give a rectangle
            // from 150 to 180.
            const double topY = std::min(*top, base);
            const double bottomY = std::max(*top, base);
            shape.rect = QRectF(plot.x() + *cx - width / 2, plot.y() + topY, width, bottomY - topY);
        }
        shape.color = bar.color;
        shape.gradientTop = bar.gradient ? gradientTopOf(bar.color) : QColor();
        shape.opacity = std::clamp(bar.opacity, 0.0, 1.0);
        shape.selected = hasSelection && sameX(kind, bar.x, selectedX);
        out.push_back(shape);
    }
    return out;
}

// Unlike bars, a rule that cannot be placed is left out, so the result may be shorter than the
// list and indices need not match.
std::vector<RuleShape> layoutRules(const QList<ChartRule>& rules, const Scales& scales, const QRectF& plot)
{
    std::vector<RuleShape> out;
    if (plot.isEmpty())
        return out;
    for (const ChartRule& rule : rules) {
        RuleShape shape;
        shape.color = rule.color;
        shape.lineWidth = rule.lineWidth;
        shape.opacity = rule.opacity;
        shape.label = rule.label;
        shape.dash = QVector<qreal>(rule.dash.begin(), rule.dash.end());
        if (rule.vertical) {
            const auto pos = scales.x(rule.x);
            if (!pos)
                continue;
            shape.line = QLineF(plot.x() + *pos, plot.top(), plot.x() + *pos, plot.bottom());
        } else {
            const auto pos = std::isfinite(rule.y) ? scales.y(rule.y) : std::nullopt;
            if (!pos)
                continue;
            shape.line = QLineF(plot.left(), plot.y() + *pos, plot.right(), plot.y() + *pos);
        }
        out.push_back(shape);
    }
    return out;
}

std::vector<SeriesShape> layoutLines(const QList<ChartLine>& lines, const Scales& scales, const QRectF& plot)
{
    std::vector<SeriesShape> out;
    if (plot.isEmpty())
        return out;
    for (const ChartLine& line : lines) {
        std::vector<QPointF> positions;
        positions.reserve(static_cast<std::size_t>(line.points.size()));
        for (const ChartLinePoint& point : line.points) {
            const auto x = scales.x(point.x);
            const auto y = scales.y(point.y);
            // A point that cannot be placed leaves no gap: its neighbours become adjacent in the
            // path.
            if (x && y)
                positions.emplace_back(plot.x() + *x, plot.y() + *y);
        }
        SeriesShape series;
        series.line = linePath(positions, line.interpolation);
        series.color = line.color;
        series.lineWidth = line.lineWidth;
        for (const ChartGradientStop& stop : line.stops) {
            if (const auto pos = scales.y(stop.value))
                series.stops.append(
                    {std::clamp(*pos / plot.height(), 0.0, 1.0), stop.color.isValid() ? stop.color : series.color});
        }
        // Stops come in ascending values, so from the bottom up; two at one value make a hard edge, and keep
        // their order once turned top-down.
        std::reverse(series.stops.begin(), series.stops.end());
        std::stable_sort(series.stops.begin(), series.stops.end(),
                         [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
        if (line.area) {
            series.area = areaPath(series.line, plot.y() + scales.baseline());
            // Colours fall back in a chain: the top to the line's colour, the bottom to the top's.
            // An area with neither is filled evenly in the line's colour.
            series.areaTop = line.areaTop.isValid() ? line.areaTop : series.color;
            series.areaBottom = line.areaBottom.isValid() ? line.areaBottom : series.areaTop;
        }
        out.push_back(series);
    }
    return out;
}

std::vector<PointShape> layoutPoints(const QList<ChartPoint>& points, const Scales& scales, const QRectF& plot)
{
    std::vector<PointShape> out;
    if (plot.isEmpty())
        return out;
    for (const ChartPoint& point : points) {
        const auto x = scales.x(point.x);
        const auto y = scales.y(point.y);
        if (!x || !y)
            continue;
        // The symbol size is an area, as the platform gives it.
        out.push_back({QPointF(plot.x() + *x, plot.y() + *y), std::sqrt(point.size), point.color});
    }
    return out;
}

} // namespace vexlo::ui::chart
