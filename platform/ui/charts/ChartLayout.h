#pragma once
// The chart item's layout in three steps, each a plain function of its inputs:
// 1. domains: the x and y domains (and the categories) from the series and any fixed domains;
// 2. scales: the mapping between values and positions in a plot of a given size;
// 3. layout: the axis marks, the plot frame they leave, and the shapes of the bars, rules, lines and points.
// ChartItem runs them in that order and keeps what they give; nothing here needs a window or an engine.
#include "platform/ui/charts/ChartMath.h"
#include "platform/ui/charts/ChartSeries.h"

#include <QColor>
#include <QGradient>
#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace vexlo::ui::chart {

/// What the x axis holds: texts in bands, numbers, or days (placed as Julian day numbers).
enum class XScaleKind { Category, Integer, Day };

/// A value from QML as a plain QVariant: nested JS objects and arrays may arrive as QJSValues inside it.
QVariant unwrapped(const QVariant& value);
/// A number from a QML or C++ value; none for texts, null, undefined and what is not finite.
std::optional<double> numberOf(const QVariant& value);
/// A day axis's number for a date, QDateTime or day key text: its Julian day (with the time of day as a
/// fraction); other values as `numberOf`.
std::optional<double> dayNumber(const QVariant& value);
/// The number an x value has on a numeric scale.
std::optional<double> numericX(XScaleKind kind, const QVariant& value);
/// Whether two x values are the same place on the scale.
bool sameX(XScaleKind kind, const QVariant& a, const QVariant& b);

/// Everything a chart draws.
struct Series
{
    QList<ChartBar> bars;
    QList<ChartRule> rules;
    QList<ChartLine> lines;
    QList<ChartPoint> points;
};

// Step 1: domains.

struct Domains
{
    Domain x{0, 1};
    Domain y{0, 1};
    /// The categories in the order first seen (category scale only).
    CategoryOrder categories;
    /// Some mark has an x value on the scale.
    bool hasData = false;
};

/// The x domain: the categories (category scale), else the fixed domain when it is a real interval, else the
/// data's extent; bars widen either of the latter by half a band on each side so their ends stay inside.
/// The y domain: the fixed one when it is a real interval, else from 0 (or a negative minimum) to a nice
/// maximum over the bars, line points, points and horizontal rules.
Domains domainsOf(XScaleKind kind, const Series& series, const ChartDomain& fixedX, const ChartDomain& fixedY);

// Step 2: scales.

/// Values to positions in a plot of `plotSize`, measured from the plot's left and top edges.
class Scales
{
public:
    Scales(XScaleKind kind, const Domains& domains, QSizeF plotSize, double barSpacing);

    /// The x position of an x value: its band's centre, or its place on the numeric scale; none off the scale.
    std::optional<double> x(const QVariant& value) const;
    /// The x position of an axis mark value (a category index, or the scale's number).
    std::optional<double> xOfMark(double mark) const;
    std::optional<double> y(double value) const;
    /// The y position of zero, clamped into the y domain: where bars and areas stand.
    double baseline() const;
    /// A bar's width: its band's bar on a category scale, a unit less the spacing on a numeric one.
    double barWidth() const;
    /// The x value under a position as text: the category, or the nearest whole number (halves upwards);
    /// none outside the plot or without data.
    std::optional<QString> xValueAt(double position) const;
    const Domains& domains() const { return domains_; }

private:
    XScaleKind kind_;
    Domains domains_;
    QSizeF size_;
    double spacing_;
    BandLayout bands_;
    LinearScale x_;
    LinearScale y_;
};

// Step 3: layout.

/// How an axis places its marks.
struct AxisMarksSpec
{
    enum Kind { Automatic, Stride, Values };
    Kind kind = Automatic;
    double stride = 1;
    QVariantList values;
};

/// The x axis's mark values: category indexes (every `stride`th, or those named), or numbers inside the domain
/// (named, at a stride, or nice ones; only whole days on a day scale).
std::vector<double> xMarkValues(XScaleKind kind, const Domains& domains, const AxisMarksSpec& spec);
/// The y axis's mark values inside the y domain.
std::vector<double> yMarkValues(Domain y, const AxisMarksSpec& spec);

/// A mark value with its label and the label's measured widths.
struct MeasuredMark
{
    double value = 0;
    std::optional<ChartAxisLabel> label;
    qreal textWidth = 0;
    /// The text width, or the label's minimum width when wider.
    qreal labelWidth = 0;
};

/// The item's room as the marks leave it to the plot.
struct FrameInput
{
    QSizeF itemSize;
    qreal lineHeight = 0;
    /// The widest y label (0 for none); whether any x label shows.
    qreal yLabelsWidth = 0;
    bool xLabels = false;
    bool xTicks = false;
    bool yTicks = false;
    bool leadingYAxis = false;
};

inline constexpr qreal labelGap = 6;
inline constexpr qreal tickLength = 4;

/// The plot frame: the item less the y labels' column (with its gap and ticks) on the y axis's side, the x
/// labels' row below, and half a line above for the top y label.
QRectF plotFrame(const FrameInput& input);
/// The widest y label of the marks.
qreal labelsWidth(const std::vector<MeasuredMark>& marks);

/// The x marks in `plot`: marks off the plot are left out; a label is centred on its mark or starts just after
/// it, is moved in at either end of the item rather than cut off, and is dropped where it would run into the
/// previous shown label.
QList<ChartAxisMark> layoutXMarks(const std::vector<MeasuredMark>& marks, const Scales& scales, const QRectF& plot,
                                  qreal itemWidth, qreal lineHeight, bool centered, bool grid, bool ticks);
/// The y marks beside `plot`, their labels right-aligned before a leading axis or left-aligned after a
/// trailing one, in a column `labelsWidth` wide.
QList<ChartAxisMark> layoutYMarks(const std::vector<MeasuredMark>& marks, const Scales& scales, const QRectF& plot,
                                  qreal labelsWidth, qreal lineHeight, bool leading, bool grid, bool ticks);

/// A laid-out bar, in the chart item's coordinates.
struct BarShape
{
    QRectF rect; // empty where the bar has no place
    QColor color;
    QColor gradientTop; // invalid: a plain fill
    qreal opacity = 1;
    bool selected = false;
    bool operator==(const BarShape&) const = default;
};

struct RuleShape
{
    QLineF line;
    QColor color;
    qreal lineWidth = 1;
    QVector<qreal> dash; // on/off lengths in points; empty for solid
    qreal opacity = 1;
    QString label;
};

struct SeriesShape
{
    QPainterPath line;
    QPainterPath area; // empty without an area
    QColor color;
    QGradientStops stops; // by y position, 0 at the plot's top and 1 at its bottom; empty for `color`
    qreal lineWidth = 2;
    QColor areaTop;
    QColor areaBottom;
};

struct PointShape
{
    QPointF center;
    qreal diameter = 0;
    QColor color;
};

/// The soft vertical gradient the platform derives from one colour: a little lighter at the top.
QColor gradientTopOf(const QColor& color);

/// One shape a bar, in the bars' order; the bar on `selectedX` (invalid or null for none) is selected.
std::vector<BarShape> layoutBars(const QList<ChartBar>& bars, XScaleKind kind, const Scales& scales, const QRectF& plot,
                                 const QVariant& selectedX);
/// The rules that have a place on their scale, across the whole plot.
std::vector<RuleShape> layoutRules(const QList<ChartRule>& rules, const Scales& scales, const QRectF& plot);
/// The lines through the points that have a place, their gradient stops by height (top-down; two at one
/// height keep their order, for a hard edge) and their areas down to the baseline.
std::vector<SeriesShape> layoutLines(const QList<ChartLine>& lines, const Scales& scales, const QRectF& plot);
/// The points that have a place; the symbol's diameter from its area.
std::vector<PointShape> layoutPoints(const QList<ChartPoint>& points, const Scales& scales, const QRectF& plot);

} // namespace vexlo::ui::chart
