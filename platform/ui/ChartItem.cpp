/*
 * Turns chart data and axis settings into positioned shapes. Setters store a value and call
 * relayout, which goes from domains through axis marks and the plot frame to scales and shapes,
 * then emits layoutChanged. Bars leave through a list model whose rows survive from one layout to
 * the next, while ChartMarksLayer repaints areas, lines, rules and points on that signal. Position
 * queries answer from the same stored domains and plot frame, and give nothing until a layout has
 * found room for a plot.
 */
#include "platform/ui/ChartItem.h"

#include "platform/core/Log.h"
#include "platform/ui/Typography.h"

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

// Accepts what a QML label function may return: a ChartAxisLabel, a plain object with text, bold
// and minimumWidth, or a simple value such as 5, which becomes "5". Undefined, null and empty text
// all mean that the mark has no label.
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
        // toString turns a missing property into the word "undefined", which would otherwise
        // appear on the axis.
        if (result.property(QStringLiteral("text")).isUndefined())
            label.text.clear();
        label.bold = result.property(QStringLiteral("bold")).toBool();
        const QJSValue width = result.property(QStringLiteral("minimumWidth"));
        // A missing or non-numeric width becomes 0, so the text's own width decides.
        label.minimumWidth = width.isNumber() ? width.toNumber() : 0;
    } else {
        label.text = result.toString();
    }
    if (label.text.isEmpty())
        return std::nullopt;
    return label;
}

// Whole numbers are written without a decimal part or exponent: 1500000 gives "1500000". Others
// get up to 12 significant digits, which hides binary rounding, so 0.1 + 0.2 gives "0.3".
QString numberText(double value)
{
    // The size limit keeps the cast within the range of qlonglong, and infinity, which equals its
    // own floor, out of it.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 12);
}

} // namespace

// ChartAxis

ChartAxis::ChartAxis(QObject* parent) : QObject(parent) {}

// Like most setters of the axis, it signals only a real change; the chart answers each signal with
// a full relayout.
void ChartAxis::setMarks(Marks marks)
{
    if (m_marks != marks) {
        m_marks = marks;
        Q_EMIT changed();
    }
}

void ChartAxis::setStride(qreal stride)
{
    if (m_stride != stride) {
        m_stride = stride;
        Q_EMIT changed();
    }
}

void ChartAxis::setValues(const QVariantList& values)
{
    if (m_values != values) {
        m_values = values;
        Q_EMIT changed();
    }
}

void ChartAxis::setGridLines(bool on)
{
    if (m_gridLines != on) {
        m_gridLines = on;
        Q_EMIT changed();
    }
}

void ChartAxis::setTicks(bool on)
{
    if (m_ticks != on) {
        m_ticks = on;
        Q_EMIT changed();
    }
}

void ChartAxis::setVisible(bool visible)
{
    if (m_visible != visible) {
        m_visible = visible;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabel(const QJSValue& label)
{
    // A new function object each time a binding re-runs: always relayout.
    m_label = label;
    Q_EMIT changed();
}

void ChartAxis::setEdge(Edge edge)
{
    if (m_edge != edge) {
        m_edge = edge;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelAnchor(LabelAnchor anchor)
{
    if (m_anchor != anchor) {
        m_anchor = anchor;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelColor(const QColor& color)
{
    if (m_labelColor != color) {
        m_labelColor = color;
        Q_EMIT changed();
    }
}

void ChartAxis::setLabelProvider(LabelProvider provider)
{
    m_provider = std::move(provider);
    Q_EMIT changed();
}

// Looks for a label in a fixed order: the C++ provider, then the QML function, then a default
// text. The first one present decides alone, so a provider that returns nothing leaves the mark
// bare rather than falling back.
std::optional<ChartAxisLabel> ChartAxis::labelFor(const QVariant& value, const QVariant& jsValue) const
{
    if (m_provider) {
        auto label = m_provider(value);
        if (label && label->text.isEmpty())
            return std::nullopt;
        return label;
    }
    if (m_label.isCallable()) {
        // The axes are made in C++ and reach the engine only through their chart.
        QJSEngine* engine = qjsEngine(this) ? qjsEngine(this) : parent() ? qjsEngine(parent()) : nullptr;
        // Without an engine the value cannot become a full script value, so the function receives
        // its text instead.
        const QJSValue argument = engine ? engine->toScriptValue(jsValue) : QJSValue(jsValue.toString());
        return labelFromJs(QJSValue(m_label).call({argument}));
    }
    // Strings are used as they are, dates in ISO form such as 2024-03-01, and anything else is
    // read as a number.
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
    // A valid parent means a question about the children of a bar, and a flat list has none.
    return parent.isValid() ? 0 : static_cast<int>(m_bars.size());
}

QVariant ChartBarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Bar& bar = m_bars[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RectRole:
        return bar.rect;
    case ColorRole:
        return bar.color;
    case GradientTopRole:
        // A bar without a gradient reports its own colour as the top, so a delegate can draw one
        // gradient in both cases and get a plain bar here.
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
    // The opacity role is called barOpacity because a QML Item already has a property named
    // opacity.
    return {{RectRole, "rect"},
            {ColorRole, "color"},
            {GradientTopRole, "gradientTop"},
            {OpacityRole, "barOpacity"},
            {SelectedRole, "selected"}};
}

// Turns the new bars into the smallest set of row changes, matched by position, so that views keep
// their delegates and can animate them. Going from 5 bars to 3 removes rows 3 and 4 and compares
// rows 0 to 2; going from 3 to 5 compares three and inserts rows 3 and 4.
void ChartBarModel::setBars(const std::vector<Bar>& bars)
{
    const int common = static_cast<int>(std::min(bars.size(), m_bars.size()));
    if (bars.size() < m_bars.size()) {
        // The model must still hold the old rows when the removal is announced, so the resize
        // comes after this call.
        beginRemoveRows({}, common, rowCount() - 1);
        m_bars.resize(bars.size());
        endRemoveRows();
    }
    for (int i = 0; i < common; ++i) {
        const auto row = static_cast<std::size_t>(i);
        // Equal bars send no signal, so a relayout that moves nothing leaves the delegates alone.
        if (!(m_bars[row] == bars[row])) {
            m_bars[row] = bars[row];
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    if (bars.size() > m_bars.size()) {
        beginInsertRows({}, common, static_cast<int>(bars.size()) - 1);
        m_bars.insert(m_bars.end(), bars.begin() + common, bars.end());
        endInsertRows();
    }
}

// ChartItem

ChartItem::ChartItem(QQuickItem* parent)
    : QQuickItem(parent), m_xAxis(new ChartAxis(this)), m_yAxis(new ChartAxis(this)),
      m_barModel(new ChartBarModel(this))
{
    // Any change to an axis lays out the whole chart, because label widths and ticks also decide
    // the plot frame.
    connect(m_xAxis, &ChartAxis::changed, this, &ChartItem::relayout);
    connect(m_yAxis, &ChartAxis::changed, this, &ChartItem::relayout);
}

ChartItem::~ChartItem() = default;

void ChartItem::setXScale(XScale scale)
{
    if (m_xScale != scale) {
        m_xScale = scale;
        relayout();
    }
}

void ChartItem::setXDomain(const ChartDomain& domain)
{
    // Stored without a comparison, so each assignment costs a layout, even with an equal domain.
    m_xDomain = domain;
    relayout();
}

void ChartItem::setYDomain(const ChartDomain& domain)
{
    m_yDomain = domain;
    relayout();
}

void ChartItem::setBars(const QList<ChartBar>& bars)
{
    m_series.bars = bars;
    relayout();
}

void ChartItem::setBarCornerRadius(qreal radius)
{
    if (m_barCornerRadius != radius) {
        m_barCornerRadius = radius;
        relayout();
    }
}

void ChartItem::setBarSpacing(qreal spacing)
{
    if (m_barSpacing != spacing) {
        m_barSpacing = spacing;
        relayout();
    }
}

void ChartItem::setSelectedX(const QVariant& x)
{
    // The selection is handed to layoutBars and reaches the view as part of each bar, which is why
    // a change of selection needs a layout.
    m_selectedX = chart::unwrapped(x);
    relayout();
}

void ChartItem::setRules(const QList<ChartRule>& rules)
{
    m_series.rules = rules;
    relayout();
}

void ChartItem::setLines(const QList<ChartLine>& lines)
{
    m_series.lines = lines;
    relayout();
}

void ChartItem::setPoints(const QList<ChartPoint>& points)
{
    m_series.points = points;
    relayout();
}

void ChartItem::setAnimatesChanges(bool on)
{
    if (m_animatesChanges != on) {
        m_animatesChanges = on;
        // This setting does not enter the layout, so a signal is enough.
        Q_EMIT animatesChangesChanged();
    }
}

void ChartItem::setTextScale(qreal scale)
{
    if (!qFuzzyCompare(m_textScale, scale)) {
        m_textScale = scale;
        relayout();
    }
}

QFont ChartItem::labelFont() const
{
    return Typography::scaledFont(Typography::Caption, m_textScale);
}

QStringList ChartItem::categories() const
{
    const auto& texts = m_domains.categories.texts();
    return QStringList(texts.begin(), texts.end());
}

void ChartItem::componentComplete()
{
    QQuickItem::componentComplete();
    // The first real layout: relayout returns early until the component is complete, so the
    // setters called during creation add no work of their own.
    relayout();
}

void ChartItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move is ignored, as the shapes are laid out from the item's size and not from its
    // position in the parent.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

std::optional<double> ChartItem::dayNumber(const QVariant& value)
{
    return chart::dayNumber(value);
}

// Built afresh from the domains and plot frame of the last layout. It receives only the size of
// the plot, so its positions count from the plot's corner, not from the item's.
chart::Scales ChartItem::scales() const
{
    return chart::Scales(scaleKind(), m_domains, m_plot.size(), m_barSpacing);
}

// Gives each mark its label and the width this label needs, before any position is known. It reads
// `m_domains`, so relayout has to set those first.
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
        if (xAxis && m_xScale == Category) {
            // On a category axis a mark's value is an index into the category texts.
            const QString text = m_domains.categories.texts()[static_cast<std::size_t>(v)];
            mark.label = axis.labelFor(text, text);
        } else if (xAxis && m_xScale == Day) {
            // A day axis hands its C++ labels a date and its QML ones the day key.
            const QDate day = QDate::fromJulianDay(static_cast<qint64>(std::floor(v + 0.5)));
            mark.label = axis.labelFor(day, day.toString(Qt::ISODate));
        } else {
            mark.label = axis.labelFor(v, v);
        }
        if (mark.label) {
            // Bold text is wider and so has metrics of its own. A text 23.2 wide is rounded up to
            // 24, and with a minimumWidth of 30 the label reserves 30.
            mark.textWidth = std::ceil((mark.label->bold ? boldMetrics : metrics).horizontalAdvance(mark.label->text));
            mark.labelWidth = std::max(mark.label->minimumWidth, mark.textWidth);
        }
        marks.push_back(mark);
    }
    return marks;
}

namespace {

chart::AxisMarksSpec marksSpecOf(const ChartAxis& axis)
{
    // The cast carries the number over unchanged, so the two enums must keep the same values for
    // the same kinds.
    return {static_cast<chart::AxisMarksSpec::Kind>(axis.marks()), axis.stride(), axis.values()};
}

} // namespace

// The order of steps matters: domains give the marks, the marks give the room for labels, this
// gives `m_plot`, and only then can scales be built to place the shapes.
void ChartItem::relayout()
{
    if (!isComponentComplete())
        return;
    const chart::XScaleKind kind = scaleKind();
    m_domains = chart::domainsOf(kind, m_series, m_xDomain, m_yDomain);

    // The marks and their labels decide the room the axes take, and so the plot frame.
    const auto xMarks = m_xAxis->isVisible()
                            ? measuredMarks(*m_xAxis, chart::xMarkValues(kind, m_domains, marksSpecOf(*m_xAxis)), true)
                            : std::vector<chart::MeasuredMark>();
    const auto yMarks = m_yAxis->isVisible()
                            ? measuredMarks(*m_yAxis, chart::yMarkValues(m_domains.y, marksSpecOf(*m_yAxis)), false)
                            : std::vector<chart::MeasuredMark>();
    const qreal lineHeight = std::ceil(QFontMetricsF(labelFont()).height());
    // An axis without marks reserves no room for ticks, whatever its setting says; a hidden axis
    // has none either.
    const bool xTicks = m_xAxis->ticks() && !xMarks.empty();
    const bool yTicks = m_yAxis->ticks() && !yMarks.empty();
    const qreal yLabelsWidth = chart::labelsWidth(yMarks);
    const bool leading = m_yAxis->edge() == ChartAxis::Leading;
    m_plot =
        chart::plotFrame({size(), lineHeight, yLabelsWidth,
                          std::any_of(xMarks.begin(), xMarks.end(), [](const auto& m) { return m.label.has_value(); }),
                          xTicks, yTicks, leading});
    // An item too small for its axes leaves no plot. The shapes are still laid out anew, so
    // nothing from an earlier size stays behind, but the position queries answer with nothing.
    m_laidOut = !m_plot.isEmpty();

    const chart::Scales scales = this->scales();
    m_barModel->setBars(chart::layoutBars(m_series.bars, kind, scales, m_plot, m_selectedX));
    // An anchor set by the user of the axis wins. Otherwise labels are centred on a category axis
    // only.
    const bool centered = m_xAxis->labelAnchor() != ChartAxis::AutomaticAnchor
                              ? m_xAxis->labelAnchor() == ChartAxis::Centered
                              : m_xScale == Category;
    m_xMarks = chart::layoutXMarks(xMarks, scales, m_plot, width(), lineHeight, centered, m_xAxis->gridLines(), xTicks);
    m_yMarks =
        chart::layoutYMarks(yMarks, scales, m_plot, yLabelsWidth, lineHeight, leading, m_yAxis->gridLines(), yTicks);
    m_ruleShapes = chart::layoutRules(m_series.rules, scales, m_plot);
    m_seriesShapes = chart::layoutLines(m_series.lines, scales, m_plot);
    m_pointShapes = chart::layoutPoints(m_series.points, scales, m_plot);
    // Comes last, so that a listener reads bars, marks and shapes of one and the same layout.
    Q_EMIT layoutChanged();
}

std::optional<QRectF> ChartItem::plotFrame() const
{
    if (!m_laidOut)
        return std::nullopt;
    return m_plot;
}

// `x` is measured from the left edge of the plot, as scales knows only the plot's size; a caller
// with an item coordinate subtracts the left edge of plotFrame first.
std::optional<QString> ChartItem::xValueAt(qreal x) const
{
    if (!m_laidOut)
        return std::nullopt;
    return scales().xValueAt(x);
}

std::optional<qreal> ChartItem::yPosition(double value) const
{
    if (!m_laidOut)
        return std::nullopt;
    return scales().y(value);
}

QVariant ChartItem::proxyPlotFrame() const
{
    const auto frame = plotFrame();
    // An empty QVariant arrives in QML as undefined, which is how this and the other proxy methods
    // say that there is no answer.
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
    if (!m_laidOut)
        return {};
    const auto pos = scales().x(value);
    // Empty also when a layout exists but the scale has no position for this value.
    return pos ? QVariant(*pos) : QVariant();
}

// ChartMarksLayer

ChartMarksLayer::ChartMarksLayer(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChartMarksLayer::setChart(ChartItem* chart)
{
    if (m_chart == chart)
        return;
    // Drops the connection to the previous chart, whose layouts would otherwise go on repainting
    // this layer. Naming `this` as the context of the lambda below is what lets this call find it.
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart)
        connect(m_chart, &ChartItem::layoutChanged, this, [this] { update(); });
    Q_EMIT chartChanged();
    update();
}

// Paints from back to front: areas, lines, rules with their labels, then points. Only shapes that
// the last relayout prepared are read.
void ChartMarksLayer::paint(QPainter* painter)
{
    if (!m_chart)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF plot = m_chart->plotRect();
    for (const auto& series : m_chart->seriesShapes()) {
        if (series.area.isEmpty())
            continue;
        // The gradient spans the plot's height rather than the area's, so one height has the same
        // place in the gradient for each series.
        QLinearGradient fill(0, plot.top(), 0, plot.bottom());
        fill.setColorAt(0, series.areaTop);
        fill.setColorAt(1, series.areaBottom);
        painter->fillPath(series.area, fill);
    }
    // A second pass over the series, so that no area covers the line of a series drawn before it.
    for (const auto& series : m_chart->seriesShapes()) {
        QBrush brush(series.color);
        if (!series.stops.isEmpty()) {
            QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
            // QGradient keeps one stop a position; a hard edge needs its second stop a hair further on.
            QGradientStops stops = series.stops;
            // Two stops at 0.5 become 0.5 and 0.500001, which looks like a sharp change of colour.
            // Each stop is compared with the already adjusted one before it, so three equal stops
            // spread as well, and none goes past 1.
            for (qsizetype i = 1; i < stops.size(); ++i)
                stops[i].first = std::min(1.0, std::max(stops[i].first, stops[i - 1].first + 1e-6));
            gradient.setStops(stops);
            brush = gradient;
        }
        QPen pen(brush, series.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(series.line, pen);
    }
    const QFont font = m_chart->labelFont();
    for (const auto& rule : m_chart->ruleShapes()) {
        // Flat caps end each dash exactly at its length; round or square ones would reach into the
        // gaps.
        QPen pen(rule.color, rule.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // A width of 0 would divide by zero below, so such a rule is drawn solid.
        if (!rule.dash.isEmpty() && rule.lineWidth > 0) {
            QVector<qreal> pattern;
            for (qreal d : rule.dash)
                pattern.append(d / rule.lineWidth); // QPen counts dashes in line widths
            // QPen expects pairs of dash and gap. A single dash of 4 at line width 2 becomes 2 and
            // then the pair 2, 2.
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
            // Right-aligns the label with the end of the rule, its baseline 3 above the line: for
            // an end at (300, 50) and a text 40 wide, drawing starts at (260, 47).
            painter->drawText(QPointF(end.x() - metrics.horizontalAdvance(rule.label), end.y() - 3), rule.label);
        }
        // The opacity covers the rule and its label; without this reset the points drawn later
        // would take on that of the last rule.
        painter->setOpacity(1);
    }
    // Removes the last rule's pen, which would otherwise outline the points.
    painter->setPen(Qt::NoPen);
    for (const auto& point : m_chart->pointShapes()) {
        painter->setBrush(point.color);
        painter->drawEllipse(point.center, point.diameter / 2, point.diameter / 2);
    }
}

} // namespace vexlo::ui
