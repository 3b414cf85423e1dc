/*
 * Turns chart data, axis settings and the item's size into positioned shapes, and paints the
 * lines, rules and points among them. Changes to the data or an axis reach ChartItem::relayout,
 * which derives the domains, measures the axis labels, fixes the plot frame and then places
 * everything in it. Bars go to a list model as row changes; the rest is stored as shapes, and
 * layoutChanged makes ChartMarksLayer repaint from them. Position queries build their scales from
 * the stored domains and frame, so they agree with the last layout.
 */
#include "platform/ui/charts/ChartItem.h"

#include "platform/core/Log.h"
#include "platform/ui/style/Typography.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QJSEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QQmlEngine>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlo::ui {

namespace {

// Accepts a ChartAxisLabel, an object with text, bold and minimumWidth, or any other value as its
// string form. An error, undefined, null or empty text gives no label.
std::optional<ChartAxisLabel> labelFromJs(const QJSValue& result)
{
    if (result.isError()) {
        // A failing label function would otherwise leave the axis blank without a word.
        Log::line(u"Chart", QStringLiteral("axis label function failed: %1").arg(result.toString()));
        return std::nullopt;
    }
    if (result.isUndefined() || result.isNull())
        return std::nullopt;
    ChartAxisLabel label;
    if (const QVariant value = result.toVariant(); value.metaType() == QMetaType::fromType<ChartAxisLabel>()) {
        label = value.value<ChartAxisLabel>();
    } else if (result.isObject() && !result.isString()) {
        label.text = result.property(QStringLiteral("text")).toString();
        // A missing property converts to the text "undefined", so it is cleared here and the
        // object ends up without a label.
        if (result.property(QStringLiteral("text")).isUndefined())
            label.text.clear();
        label.bold = result.property(QStringLiteral("bold")).toBool();
        const QJSValue width = result.property(QStringLiteral("minimumWidth"));
        // A missing width would convert to NaN; 0 lets the measured text width decide.
        label.minimumWidth = width.isNumber() ? width.toNumber() : 0;
    } else {
        label.text = result.toString();
    }
    if (label.text.isEmpty())
        return std::nullopt;
    return label;
}

QString numberText(double value)
{
    // Whole values print as integers, so 1e12 reads 1000000000000 and not 1e+12. The size limit
    // keeps the cast in range and stops infinity, which equals its own floor.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 reads 0.3.
    return QString::number(value, 'g', 12);
}

} // namespace

// ChartAxis

ChartAxis::ChartAxis(QObject* parent) : QObject(parent) {}

void ChartAxis::setMarks(Marks marks)
{
    // Each emission makes the owning chart lay out again, so an equal value stays silent; the
    // other comparing setters of the axis do the same.
    if (marks_ != marks) {
        marks_ = marks;
        Q_EMIT changed();
    }
}

void ChartAxis::setStride(qreal stride)
{
    if (stride_ != stride) {
        stride_ = stride;
        Q_EMIT changed();
    }
}

void ChartAxis::setValues(const QVariantList& values)
{
    if (values_ != values) {
        values_ = values;
        Q_EMIT changed();
    }
}

void ChartAxis::setGridLines(bool on)
{
    if (gridLines_ != on) {
        gridLines_ = on;
        Q_EMIT changed();
    }
}

void ChartAxis::setTicks(bool on)
{
    if (ticks_ != on) {
        ticks_ = on;
        Q_EMIT changed();
    }
}

void ChartAxis::setVisible(bool visible)
{
    if (visible_ != visible) {
        visible_ = visible;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabel(const QJSValue& label)
{
    // A new function object each time a binding re-runs: always relayout.
    label_ = label;
    Q_EMIT changed();
}

void ChartAxis::setEdge(Edge edge)
{
    if (edge_ != edge) {
        edge_ = edge;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelAnchor(LabelAnchor anchor)
{
    if (anchor_ != anchor) {
        anchor_ = anchor;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelColor(const QColor& color)
{
    if (labelColor_ != color) {
        labelColor_ = color;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelProvider(LabelProvider provider)
{
    // Emits without comparing. Once set, the provider takes precedence over a QML label function.
    provider_ = std::move(provider);
    Q_EMIT changed();
}

// Asks the C++ provider, then the QML function, then falls back to a default text. The first one
// present has the last word: when it returns nothing, the mark stays unlabelled and no fallback is
// tried.
std::optional<ChartAxisLabel> ChartAxis::labelFor(const QVariant& value, const QVariant& jsValue) const
{
    if (provider_) {
        auto label = provider_(value);
        if (label && label->text.isEmpty())
            return std::nullopt;
        return label;
    }
    if (label_.isCallable()) {
        // The axes are made in C++ and reach the engine only through their chart.
        QJSEngine* engine = qjsEngine(this) ? qjsEngine(this) : parent() ? qjsEngine(parent()) : nullptr;
        // Without an engine the function is still called, but receives its argument as text.
        const QJSValue argument = engine ? engine->toScriptValue(jsValue) : QJSValue(jsValue.toString());
        return labelFromJs(QJSValue(label_).call({argument}));
    }
    const QString text = value.metaType().id() == QMetaType::QString ? value.toString()
                         : value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                                     : numberText(value.toDouble());
    if (text.isEmpty())
        return std::nullopt;
    return ChartAxisLabel{text};
}

// ChartBarModel

int ChartBarModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(bars_.size());
}

QVariant ChartBarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Bar& bar = bars_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RectRole:
        return bar.rect;
    case ColorRole:
        return bar.color;
    case GradientTopRole:
        // A bar without a gradient top reports its own colour, so a gradient between the two roles
        // comes out flat.
        return bar.gradientTop.isValid() ? bar.gradientTop : bar.color;
    case OpacityRole:
        return bar.opacity;
    case SelectedRole:
        return bar.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChartBarModel::roleNames() const
{
    // The name barOpacity stays clear of the opacity property that every QML Item already has.
    return {{RectRole, "rect"},
            {ColorRole, "color"},
            {GradientTopRole, "gradientTop"},
            {OpacityRole, "barOpacity"},
            {SelectedRole, "selected"}};
}

// Updates rows in place instead of resetting the model, so a view can keep its delegates. Rows
// match by position, not identity: going from 5 bars to 3 removes rows 3 and 4, then compares rows
// 0 to 2; going from 3 to 5 compares rows 0 to 2, then inserts 3 and 4.
void ChartBarModel::setBars(const std::vector<Bar>& bars)
{
    const int common = static_cast<int>(std::min(bars.size(), bars_.size()));
    if (bars.size() < bars_.size()) {
        beginRemoveRows({}, common, rowCount() - 1);
        bars_.resize(bars.size());
        endRemoveRows();
    }
    for (int i = 0; i < common; ++i) {
        const auto row = static_cast<std::size_t>(i);
        // Every completed layout passes through here, even one that moved no bar, so only rows
        // that differ are announced.
        if (!(bars_[row] == bars[row])) {
            bars_[row] = bars[row];
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    if (bars.size() > bars_.size()) {
        beginInsertRows({}, common, static_cast<int>(bars.size()) - 1);
        bars_.insert(bars_.end(), bars.begin() + common, bars.end());
        endInsertRows();
    }
}

// ChartItem

ChartItem::ChartItem(QQuickItem* parent)
    : QQuickItem(parent), xAxis_(new ChartAxis(this)), yAxis_(new ChartAxis(this)), barModel_(new ChartBarModel(this))
{
    // Any axis change lays out the whole chart, because label widths can move the plot frame and
    // with it every mark.
    connect(xAxis_, &ChartAxis::changed, this, &ChartItem::relayout);
    connect(yAxis_, &ChartAxis::changed, this, &ChartItem::relayout);
}

ChartItem::~ChartItem() = default;

void ChartItem::setXScale(XScale scale)
{
    if (xScale_ != scale) {
        xScale_ = scale;
        relayout();
    }
}

void ChartItem::setXDomain(const ChartDomain& domain)
{
    xDomain_ = domain;
    relayout();
}

void ChartItem::setYDomain(const ChartDomain& domain)
{
    yDomain_ = domain;
    relayout();
}

void ChartItem::setBars(const QList<ChartBar>& bars)
{
    // An equal list still causes a layout; the bar model then filters out the rows that stayed the
    // same.
    series_.bars = bars;
    relayout();
}

void ChartItem::setBarCornerRadius(qreal radius)
{
    if (barCornerRadius_ != radius) {
        barCornerRadius_ = radius;
        relayout();
    }
}

void ChartItem::setBarSpacing(qreal spacing)
{
    if (barSpacing_ != spacing) {
        barSpacing_ = spacing;
        relayout();
    }
}

void ChartItem::setSelectedX(const QVariant& x)
{
    // The selection is worked into the bars by layoutBars, so a new one needs a layout.
    selectedX_ = chart::unwrapped(x);
    relayout();
}

void ChartItem::setRules(const QList<ChartRule>& rules)
{
    series_.rules = rules;
    relayout();
}

void ChartItem::setLines(const QList<ChartLine>& lines)
{
    series_.lines = lines;
    relayout();
}

void ChartItem::setPoints(const QList<ChartPoint>& points)
{
    series_.points = points;
    relayout();
}

void ChartItem::setAnimatesChanges(bool on)
{
    // This flag plays no part in the geometry, so it only notifies.
    if (animatesChanges_ != on) {
        animatesChanges_ = on;
        Q_EMIT animatesChangesChanged();
    }
}

void ChartItem::setTextScale(qreal scale)
{
    if (!qFuzzyCompare(textScale_, scale)) {
        textScale_ = scale;
        relayout();
    }
}

QFont ChartItem::labelFont() const
{
    return Typography::scaledFont(Typography::Caption, textScale_);
}

QStringList ChartItem::categories() const
{
    const auto& texts = domains_.categories.texts();
    return QStringList(texts.begin(), texts.end());
}

void ChartItem::componentComplete()
{
    // The base call comes first, since relayout returns at once until the component is complete.
    // Properties set during creation therefore cost no layout, and the first real one happens
    // here.
    QQuickItem::componentComplete();
    relayout();
}

void ChartItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Shapes are kept in the item's own coordinates, so a mere move leaves them valid.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

std::optional<double> ChartItem::dayNumber(const QVariant& value)
{
    return chart::dayNumber(value);
}

chart::Scales ChartItem::scales() const
{
    // Built afresh on each call from the stored domains and plot size, so relayout must have set
    // both before it asks.
    return chart::Scales(scaleKind(), domains_, plot_.size(), barSpacing_);
}

// Pairs each mark value with its label and the width that label needs, before any plot frame
// exists. A value without a label stays in the list, so the layout still knows of the mark.
std::vector<chart::MeasuredMark> ChartItem::measuredMarks(const ChartAxis& axis, const std::vector<double>& values,
                                                          bool xAxis) const
{
    QFont boldFont = labelFont();
    boldFont.setWeight(QFont::Bold);
    const QFontMetricsF metrics(labelFont());
    const QFontMetricsF boldMetrics(boldFont);
    std::vector<chart::MeasuredMark> marks;
    marks.reserve(values.size());
    for (double v : values) {
        chart::MeasuredMark mark{v, std::nullopt, 0, 0};
        if (xAxis && xScale_ == Category) {
            // On a category axis the value is an index into the domain's texts and must lie within
            // them.
            const QString text = domains_.categories.texts()[static_cast<std::size_t>(v)];
            mark.label = axis.labelFor(text, text);
        } else if (xAxis && xScale_ == Day) {
            // A day axis hands its C++ labels a date and its QML ones the day key.
            const QDate day = QDate::fromJulianDay(static_cast<qint64>(std::floor(v + 0.5)));
            // The day is v rounded to the nearest whole Julian day: 2460000.9 gives 2460001, while
            // 2460000.4 gives 2460000.
            mark.label = axis.labelFor(day, day.toString(Qt::ISODate));
        } else {
            mark.label = axis.labelFor(v, v);
        }
        if (mark.label) {
            mark.textWidth = std::ceil((mark.label->bold ? boldMetrics : metrics).horizontalAdvance(mark.label->text));
            // A label takes at least its minimum width: with a minimum of 24, text 17 wide takes
            // 24 and text 30 wide takes 30.
            mark.labelWidth = std::max(mark.label->minimumWidth, mark.textWidth);
        }
        marks.push_back(mark);
    }
    return marks;
}

namespace {

chart::AxisMarksSpec marksSpecOf(const ChartAxis& axis)
{
    // The cast carries the axis's choice over by number, so both enums must give their kinds the
    // same values.
    return {static_cast<chart::AxisMarksSpec::Kind>(axis.marks()), axis.stride(), axis.values()};
}

} // namespace

// The order is fixed: domains give the mark values, these give the label widths, the widths give
// the frame, and the frame gives the scales that place the rest. It runs at once on each call, so
// several changes in a row cause several layouts. Label functions run inside it, so they must not
// set properties of the chart, which can start a nested layout.
void ChartItem::relayout()
{
    if (!isComponentComplete())
        return;
    const chart::XScaleKind kind = scaleKind();
    domains_ = chart::domainsOf(kind, series_, xDomain_, yDomain_);

    // The marks and their labels decide the room the axes take, and so the plot frame.
    const auto xMarks = xAxis_->isVisible()
                            ? measuredMarks(*xAxis_, chart::xMarkValues(kind, domains_, marksSpecOf(*xAxis_)), true)
                            : std::vector<chart::MeasuredMark>();
    const auto yMarks = yAxis_->isVisible()
                            ? measuredMarks(*yAxis_, chart::yMarkValues(domains_.y, marksSpecOf(*yAxis_)), false)
                            : std::vector<chart::MeasuredMark>();
    const qreal lineHeight = std::ceil(QFontMetricsF(labelFont()).height());
    // A hidden axis has an empty mark list here, so it asks for no tick room either.
    const bool xTicks = xAxis_->ticks() && !xMarks.empty();
    const bool yTicks = yAxis_->ticks() && !yMarks.empty();
    const qreal yLabelsWidth = chart::labelsWidth(yMarks);
    const bool leading = yAxis_->edge() == ChartAxis::Leading;
    plot_ =
        chart::plotFrame({size(), lineHeight, yLabelsWidth,
                          std::any_of(xMarks.begin(), xMarks.end(), [](const auto& m) { return m.label.has_value(); }),
                          xTicks, yTicks, leading});
    // When the axes leave no room, the position queries answer with nothing instead of values from
    // a collapsed frame.
    laidOut_ = !plot_.isEmpty();

    // Taken after plot_ is assigned; any earlier, the scales would carry the size of the previous
    // frame.
    const chart::Scales scales = this->scales();
    barModel_->setBars(chart::layoutBars(series_.bars, kind, scales, plot_, selectedX_));
    // An explicit anchor wins; the automatic one centres labels on a category axis only.
    const bool centered = xAxis_->labelAnchor() != ChartAxis::AutomaticAnchor
                              ? xAxis_->labelAnchor() == ChartAxis::Centered
                              : xScale_ == Category;
    xMarks_ = chart::layoutXMarks(xMarks, scales, plot_, width(), lineHeight, centered, xAxis_->gridLines(), xTicks);
    yMarks_ =
        chart::layoutYMarks(yMarks, scales, plot_, yLabelsWidth, lineHeight, leading, yAxis_->gridLines(), yTicks);
    ruleShapes_ = chart::layoutRules(series_.rules, scales, plot_);
    seriesShapes_ = chart::layoutLines(series_.lines, scales, plot_);
    pointShapes_ = chart::layoutPoints(series_.points, scales, plot_);
    // Sent once all shapes are stored, so its listeners see one consistent layout. The bar model's
    // own signals go out earlier, while the marks and other shapes are still those of the last
    // layout.
    Q_EMIT layoutChanged();
}

std::optional<QRectF> ChartItem::plotFrame() const
{
    if (!laidOut_)
        return std::nullopt;
    return plot_;
}

std::optional<QString> ChartItem::xValueAt(qreal x) const
{
    if (!laidOut_)
        return std::nullopt;
    // The scales know the plot's size but not its place, so x counts from the plot's left edge:
    // with a frame starting at 40, item position 60 is passed as 20.
    return scales().xValueAt(x);
}

std::optional<qreal> ChartItem::yPosition(double value) const
{
    if (!laidOut_)
        return std::nullopt;
    return scales().y(value);
}

QVariant ChartItem::proxyPlotFrame() const
{
    const auto frame = plotFrame();
    // An empty QVariant reaches QML as undefined, which stands in for the empty optional; the
    // other proxy methods do the same.
    return frame ? QVariant(*frame) : QVariant();
}

QVariant ChartItem::proxyXValueAt(qreal x) const
{
    const auto value = xValueAt(x);
    return value ? QVariant(*value) : QVariant();
}

QVariant ChartItem::proxyYPosition(double value) const
{
    const auto position = yPosition(value);
    return position ? QVariant(*position) : QVariant();
}

QVariant ChartItem::xPosition(const QVariant& value) const
{
    if (!laidOut_)
        return {};
    const auto pos = scales().x(value);
    // A value the scale cannot place gives the same empty result as a chart not yet laid out.
    return pos ? QVariant(*pos) : QVariant();
}

// ChartMarksLayer

ChartMarksLayer::ChartMarksLayer(QQuickItem* parent) : TexturePaintedItem(parent)
{
    setAntialiasing(true);
}

void ChartMarksLayer::setChart(ChartItem* chart)
{
    if (chart_ == chart)
        return;
    // Without this the old chart's layouts would go on repainting this layer.
    if (chart_)
        disconnect(chart_, nullptr, this, nullptr);
    chart_ = chart;
    if (chart_)
        connect(chart_, &ChartItem::layoutChanged, this, [this] { update(); });
    Q_EMIT chartChanged();
    update();
}

// Paints from back to front: all areas first, so that no fill covers another series' line, then
// the lines, the rules with their labels, and the points on top.
void ChartMarksLayer::paint(QPainter* painter)
{
    if (!chart_)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF plot = chart_->plotRect();
    for (const auto& series : chart_->seriesShapes()) {
        if (series.area.isEmpty())
            continue;
        // The gradient spans the plot's height, not the path's own, so a given height has the same
        // position in it for every series; the line gradient below does likewise.
        QLinearGradient fill(0, plot.top(), 0, plot.bottom());
        fill.setColorAt(0, series.areaTop);
        fill.setColorAt(1, series.areaBottom);
        painter->fillPath(series.area, fill);
    }
    for (const auto& series : chart_->seriesShapes()) {
        QBrush brush(series.color);
        if (!series.stops.isEmpty()) {
            QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
            // QGradient keeps one stop a position; a hard edge needs its second stop a hair further on.
            QGradientStops stops = series.stops;
            // Each stop is compared with the one already moved before it: 0.4, 0.4, 0.4 becomes
            // 0.4, 0.400001, 0.400002. The cap keeps positions within the 0 to 1 that QGradient
            // accepts.
            for (qsizetype i = 1; i < stops.size(); ++i)
                stops[i].first = std::min(1.0, std::max(stops[i].first, stops[i - 1].first + 1e-6));
            gradient.setStops(stops);
            brush = gradient;
        }
        QPen pen(brush, series.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(series.line, pen);
    }
    const QFont font = chart_->labelFont();
    for (const auto& rule : chart_->ruleShapes()) {
        QPen pen(rule.color, rule.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Dash lengths are divided by the line width, so a rule of zero width skips this and is
        // drawn solid.
        if (!rule.dash.isEmpty() && rule.lineWidth > 0) {
            QVector<qreal> pattern;
            for (qreal d : rule.dash)
                pattern.append(d / rule.lineWidth); // QPen counts dashes in line widths
            // A pattern needs pairs of dash and gap, so an odd one repeats its last entry: at line
            // width 2, dashes 4, 2, 6 become 2, 1, 3 and then 2, 1, 3, 3.
            if (pattern.size() % 2 == 1)
                pattern.append(pattern.back());
            pen.setDashPattern(pattern);
        }
        painter->setOpacity(rule.opacity);
        painter->setPen(pen);
        painter->drawLine(rule.line);
        if (!rule.label.isEmpty()) {
            painter->setFont(font);
            const QFontMetricsF metrics(font);
            const QPointF end = rule.line.p2();
            // The text ends at the rule's end point, with its baseline 3 above the line.
            painter->drawText(QPointF(end.x() - metrics.horizontalAdvance(rule.label), end.y() - 3), rule.label);
        }
        // The painter keeps its opacity, so without this the points would take on that of the last
        // rule.
        painter->setOpacity(1);
    }
    // A pen left from the rules would outline each point and make it larger than its diameter.
    painter->setPen(Qt::NoPen);
    for (const auto& point : chart_->pointShapes()) {
        painter->setBrush(point.color);
        painter->drawEllipse(point.center, point.diameter / 2, point.diameter / 2);
    }
}

} // namespace vexlo::ui
