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

QVariant unwrapped(const QVariant& value)
{
    // Lists of JS objects reach C++ as QJSValues inside QVariants.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QVariantMap mapOf(const QVariant& value)
{
    return unwrapped(value).toMap();
}

QVariantList listOf(const QVariant& value)
{
    return unwrapped(value).toList();
}

std::optional<double> numberOf(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const auto id = v.metaType().id();
    if (id == QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QColor colorOf(const QVariant& value, const QColor& fallback)
{
    const QVariant v = unwrapped(value);
    if (v.metaType() == QMetaType::fromType<QColor>())
        return v.value<QColor>();
    const QColor c = QColor::fromString(v.toString());
    return c.isValid() ? c : fallback;
}

qreal realOf(const QVariantMap& map, const char* key, qreal fallback)
{
    return numberOf(map.value(QLatin1String(key))).value_or(fallback);
}

// The soft vertical gradient the platform derives from one colour: a little lighter at the top.
QColor gradientTopOf(const QColor& color)
{
    QColor top = color.toHsl();
    top.setHslF(top.hslHueF(), top.hslSaturationF(), std::min(1.0, top.lightnessF() + 0.12), top.alphaF());
    return top.toRgb();
}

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
    if (result.isObject() && !result.isString()) {
        label.text = result.property(QStringLiteral("text")).toString();
        if (result.property(QStringLiteral("text")).isUndefined())
            label.text.clear();
        label.bold = result.property(QStringLiteral("bold")).toBool();
        const QJSValue width = result.property(QStringLiteral("minimumWidth"));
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
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 12);
}

bool sameX(const QVariant& a, const QVariant& b, ChartItem::XScale scale)
{
    if (scale == ChartItem::Category)
        return unwrapped(a).toString() == unwrapped(b).toString();
    const auto x = scale == ChartItem::Day ? ChartItem::dayNumber(a) : numberOf(a);
    const auto y = scale == ChartItem::Day ? ChartItem::dayNumber(b) : numberOf(b);
    return x && y && *x == *y;
}

} // namespace

// ChartAxis

ChartAxis::ChartAxis(QObject* parent) : QObject(parent) {}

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
        const QJSValue argument = engine ? engine->toScriptValue(jsValue) : QJSValue(jsValue.toString());
        return labelFromJs(QJSValue(m_label).call({argument}));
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
    return {{RectRole, "rect"},
            {ColorRole, "color"},
            {GradientTopRole, "gradientTop"},
            {OpacityRole, "barOpacity"},
            {SelectedRole, "selected"}};
}

void ChartBarModel::setBars(const std::vector<Bar>& bars)
{
    const int common = static_cast<int>(std::min(bars.size(), m_bars.size()));
    if (bars.size() < m_bars.size()) {
        beginRemoveRows({}, common, rowCount() - 1);
        m_bars.resize(bars.size());
        endRemoveRows();
    }
    for (int i = 0; i < common; ++i) {
        const auto row = static_cast<std::size_t>(i);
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
    connect(m_xAxis, &ChartAxis::changed, this, &ChartItem::relayout);
    connect(m_yAxis, &ChartAxis::changed, this, &ChartItem::relayout);
    connect(Typography::shared(), &Typography::scaleChanged, this, &ChartItem::relayout);
}

ChartItem::~ChartItem() = default;

void ChartItem::setXScale(XScale scale)
{
    if (m_xScale != scale) {
        m_xScale = scale;
        relayout();
    }
}

void ChartItem::setXDomain(const QVariantList& domain)
{
    m_xDomain = domain;
    relayout();
}

void ChartItem::setYDomain(const QVariantList& domain)
{
    m_yDomain = domain;
    relayout();
}

void ChartItem::setBars(const QVariantList& bars)
{
    m_barsInput = bars;
    m_bars.clear();
    for (const QVariant& entry : bars) {
        const QVariantMap map = mapOf(entry);
        Bar bar;
        bar.x = unwrapped(map.value(QStringLiteral("x")));
        bar.y = realOf(map, "y", 0);
        bar.color = colorOf(map.value(QStringLiteral("color")), Qt::gray);
        bar.opacity = std::clamp(realOf(map, "opacity", 1), 0.0, 1.0);
        bar.gradient = map.value(QStringLiteral("gradient")).toBool();
        m_bars.push_back(bar);
    }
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
    m_selectedX = unwrapped(x);
    relayout();
}

void ChartItem::setRules(const QVariantList& rules)
{
    m_rulesInput = rules;
    relayout();
}

void ChartItem::setLines(const QVariantList& lines)
{
    m_linesInput = lines;
    relayout();
}

void ChartItem::setPoints(const QVariantList& points)
{
    m_pointsInput = points;
    relayout();
}

void ChartItem::setAnimatesChanges(bool on)
{
    if (m_animatesChanges != on) {
        m_animatesChanges = on;
        Q_EMIT animatesChangesChanged();
    }
}

QFont ChartItem::labelFont() const
{
    return Typography::shared()->font(Typography::Caption);
}

QStringList ChartItem::categories() const
{
    return QStringList(m_categories.texts().begin(), m_categories.texts().end());
}

void ChartItem::componentComplete()
{
    QQuickItem::componentComplete();
    relayout();
}

void ChartItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

std::optional<double> ChartItem::dayNumber(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional<double>(double(v.toDate().toJulianDay())) : std::nullopt;
    case QMetaType::QDateTime: {
        const QDateTime local = v.toDateTime().toLocalTime();
        if (!local.isValid())
            return std::nullopt;
        return double(local.date().toJulianDay()) + local.time().msecsSinceStartOfDay() / 86'400'000.0;
    }
    case QMetaType::QString: {
        const QDate date = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? std::optional<double>(double(date.toJulianDay())) : std::nullopt;
    }
    default:
        return numberOf(v);
    }
}

std::optional<double> ChartItem::numericX(const QVariant& value) const
{
    return m_xScale == Day ? dayNumber(value) : numberOf(value);
}

QVariant ChartItem::markValue(double numeric) const
{
    if (m_xScale == Day)
        return QDate::fromJulianDay(static_cast<qint64>(std::floor(numeric + 0.5)));
    return numeric;
}

QVariant ChartItem::jsValue(double numeric) const
{
    if (m_xScale == Day)
        return QDate::fromJulianDay(static_cast<qint64>(std::floor(numeric + 0.5))).toString(Qt::ISODate);
    return numeric;
}

void ChartItem::relayout()
{
    if (!isComponentComplete())
        return;
    const QFont font = labelFont();
    QFont boldFont = font;
    boldFont.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    const QFontMetricsF boldMetrics(boldFont);

    // Domains from the data.
    m_categories = {};
    double xMin = std::numeric_limits<double>::infinity();
    double xMax = -xMin;
    double yMin = 0;
    double yMax = 0;
    bool hasBars = false;
    bool hasData = false;
    auto seeX = [&](const QVariant& x) {
        if (m_xScale == Category) {
            m_categories.add(unwrapped(x).toString());
            hasData = true;
        } else if (auto n = numericX(x)) {
            xMin = std::min(xMin, *n);
            xMax = std::max(xMax, *n);
            hasData = true;
        }
    };
    auto seeY = [&](double y) {
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };
    for (const Bar& bar : m_bars) {
        seeX(bar.x);
        seeY(bar.y);
        hasBars = true;
    }
    std::vector<QVariantMap> lineMaps;
    for (const QVariant& line : m_linesInput) {
        lineMaps.push_back(mapOf(line));
        for (const QVariant& p : listOf(lineMaps.back().value(QStringLiteral("points")))) {
            const QVariantMap point = mapOf(p);
            seeX(point.value(QStringLiteral("x")));
            seeY(realOf(point, "y", 0));
        }
    }
    std::vector<QVariantMap> pointMaps;
    for (const QVariant& p : m_pointsInput) {
        pointMaps.push_back(mapOf(p));
        seeX(pointMaps.back().value(QStringLiteral("x")));
        seeY(realOf(pointMaps.back(), "y", 0));
    }
    std::vector<QVariantMap> ruleMaps;
    for (const QVariant& r : m_rulesInput) {
        ruleMaps.push_back(mapOf(r));
        if (auto y = numberOf(ruleMaps.back().value(QStringLiteral("y"))))
            seeY(*y);
    }
    m_hasData = hasData;

    chart::Domain xDomain{0, 1};
    if (m_xScale != Category) {
        std::optional<double> lo = m_xDomain.size() == 2 ? numericX(m_xDomain[0]) : std::nullopt;
        std::optional<double> hi = m_xDomain.size() == 2 ? numericX(m_xDomain[1]) : std::nullopt;
        if (lo && hi && *hi > *lo) {
            // A bar at either end of a fixed domain still has its whole band inside the plot.
            xDomain = hasBars ? chart::Domain{*lo - 0.5, *hi + 0.5} : chart::Domain{*lo, *hi};
        } else if (hasData) {
            xDomain = hasBars || xMin == xMax ? chart::Domain{xMin - 0.5, xMax + 0.5} : chart::Domain{xMin, xMax};
        }
    }
    m_xInUse = xDomain;
    {
        const auto lo = m_yDomain.size() == 2 ? numberOf(m_yDomain[0]) : std::nullopt;
        const auto hi = m_yDomain.size() == 2 ? numberOf(m_yDomain[1]) : std::nullopt;
        m_yInUse = lo && hi && *hi > *lo ? chart::Domain{*lo, *hi} : chart::niceZeroBasedDomain(yMin, yMax);
    }

    // Mark values and labels (they decide the room the axes take).
    struct Mark
    {
        double value; // category index, or the scale's number
        bool hasLabel = false;
        ChartAxisLabel label;
        qreal labelWidth = 0;
        qreal textWidth = 0;
    };
    auto measure = [&](Mark& mark) {
        mark.textWidth = std::ceil((mark.label.bold ? boldMetrics : metrics).horizontalAdvance(mark.label.text));
        mark.labelWidth = std::max(mark.label.minimumWidth, mark.textWidth);
    };
    std::vector<Mark> xMarks;
    if (m_xAxis->isVisible()) {
        std::vector<double> values;
        if (m_xScale == Category) {
            const int n = static_cast<int>(m_categories.texts().size());
            if (m_xAxis->marks() == ChartAxis::Values) {
                for (const QVariant& v : m_xAxis->values())
                    if (auto i = m_categories.indexOf(unwrapped(v).toString()))
                        values.push_back(*i);
            } else {
                const int stride = m_xAxis->marks() == ChartAxis::Stride ? std::max(1, int(m_xAxis->stride())) : 1;
                for (int i = 0; i < n; i += stride)
                    values.push_back(i);
            }
        } else if (m_xAxis->marks() == ChartAxis::Values) {
            for (const QVariant& v : m_xAxis->values())
                if (auto n = numericX(v); n && *n >= xDomain.lower - 1e-9 && *n <= xDomain.upper + 1e-9)
                    values.push_back(*n);
        } else if (m_xAxis->marks() == ChartAxis::Stride) {
            values = chart::strideMarks(xDomain, m_xAxis->stride());
        } else {
            values = chart::niceMarks(xDomain);
            if (m_xScale == Day) // days fall on whole numbers
                values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v != std::floor(v); }),
                             values.end());
        }
        for (double v : values) {
            Mark mark{v, false, {}, 0, 0};
            std::optional<ChartAxisLabel> label;
            if (m_xScale == Category) {
                const QString text = m_categories.texts()[static_cast<std::size_t>(v)];
                label = m_xAxis->labelFor(text, text);
            } else {
                label = m_xAxis->labelFor(markValue(v), jsValue(v));
            }
            if (label) {
                mark.hasLabel = true;
                mark.label = *label;
                measure(mark);
            }
            xMarks.push_back(mark);
        }
    }
    std::vector<Mark> yMarks;
    if (m_yAxis->isVisible()) {
        std::vector<double> values;
        if (m_yAxis->marks() == ChartAxis::Values) {
            for (const QVariant& v : m_yAxis->values())
                if (auto n = numberOf(v))
                    values.push_back(*n);
        } else if (m_yAxis->marks() == ChartAxis::Stride) {
            values = chart::strideMarks(m_yInUse, m_yAxis->stride());
        } else {
            values = chart::niceMarks(m_yInUse);
        }
        for (double v : values) {
            if (v < m_yInUse.lower - 1e-9 || v > m_yInUse.upper + 1e-9)
                continue;
            Mark mark{v, false, {}, 0, 0};
            if (auto label = m_yAxis->labelFor(v, v)) {
                mark.hasLabel = true;
                mark.label = *label;
                measure(mark);
            }
            yMarks.push_back(mark);
        }
    }

    // The plot frame: the item less the y labels' column and the x labels' row.
    qreal yLabelsWidth = 0;
    for (const Mark& m : yMarks)
        if (m.hasLabel)
            yLabelsWidth = std::max(yLabelsWidth, m.labelWidth);
    const bool xLabels = std::any_of(xMarks.begin(), xMarks.end(), [](const Mark& m) { return m.hasLabel; });
    const bool xTicks = m_xAxis->isVisible() && m_xAxis->ticks() && !xMarks.empty();
    const bool yTicks = m_yAxis->isVisible() && m_yAxis->ticks() && !yMarks.empty();
    const qreal lineHeight = std::ceil(metrics.height());
    const qreal side = (yLabelsWidth > 0 ? yLabelsWidth + labelGap : 0) + (yTicks ? tickLength : 0);
    const qreal bottom = (xLabels ? lineHeight + labelGap : 0) + (xTicks ? tickLength : 0);
    // The top label is centred on the plot's top edge; keep half a line free above it.
    const qreal top = yLabelsWidth > 0 ? std::ceil(lineHeight / 2) : 0;
    const bool leading = m_yAxis->edge() == ChartAxis::Leading;
    m_plot = QRectF(leading ? side : 0, top, std::max(0.0, width() - side), std::max(0.0, height() - top - bottom));
    m_laidOut = m_plot.width() > 0 && m_plot.height() > 0;

    const chart::BandLayout bands(static_cast<int>(m_categories.texts().size()), m_plot.width(), m_barSpacing);
    const chart::LinearScale xScale(xDomain, 0, m_plot.width());
    const chart::LinearScale yScale(m_yInUse, m_plot.height(), 0);
    auto xPos = [&](const QVariant& x) -> std::optional<double> {
        if (m_xScale == Category) {
            const auto i = m_categories.indexOf(unwrapped(x).toString());
            return i ? std::optional<double>(bands.center(*i)) : std::nullopt;
        }
        const auto n = numericX(x);
        return n ? xScale.position(*n) : std::nullopt;
    };
    const double baseValue = std::clamp(0.0, m_yInUse.lower, m_yInUse.upper);
    const double basePos = yScale.position(baseValue).value_or(m_plot.height());

    // Bars.
    std::vector<ChartBarModel::Bar> bars;
    const double unitWidth =
        m_xScale == Category ? bands.barWidth() : xScale.position(1).value_or(0) - xScale.position(0).value_or(0);
    const double barWidth = m_xScale == Category ? unitWidth : std::abs(unitWidth) * (1 - m_barSpacing);
    const bool hasSelection = m_selectedX.isValid() && !m_selectedX.isNull();
    for (const Bar& bar : m_bars) {
        ChartBarModel::Bar out;
        const auto cx = xPos(bar.x);
        const auto yPos = yScale.position(std::clamp(bar.y, m_yInUse.lower, m_yInUse.upper));
        if (cx && yPos && m_laidOut) {
            const double topY = std::min(*yPos, basePos);
            const double bottomY = std::max(*yPos, basePos);
            out.rect = QRectF(m_plot.x() + *cx - barWidth / 2, m_plot.y() + topY, barWidth, bottomY - topY);
        }
        out.color = bar.color;
        out.gradientTop = bar.gradient ? gradientTopOf(bar.color) : QColor();
        out.opacity = bar.opacity;
        out.selected = hasSelection && sameX(bar.x, m_selectedX, m_xScale);
        bars.push_back(out);
    }
    m_barModel->setBars(bars);

    // Axis geometry for Chart.qml.
    auto labelMap = [](const Mark& m) -> QVariant {
        if (!m.hasLabel)
            return {};
        return QVariantMap{{QStringLiteral("text"), m.label.text},
                           {QStringLiteral("bold"), m.label.bold},
                           {QStringLiteral("minimumWidth"), m.label.minimumWidth}};
    };
    m_xMarks.clear();
    qreal lastLabelRight = -std::numeric_limits<qreal>::infinity();
    const ChartAxis::LabelAnchor xAnchor = m_xAxis->labelAnchor() != ChartAxis::AutomaticAnchor
                                               ? m_xAxis->labelAnchor()
                                               : (m_xScale == Category ? ChartAxis::Centered : ChartAxis::Start);
    for (const Mark& m : xMarks) {
        const double pos =
            m_xScale == Category ? bands.center(static_cast<int>(m.value)) : xScale.position(m.value).value_or(-1);
        if (!m_laidOut || pos < -0.5 || pos > m_plot.width() + 0.5)
            continue;
        const qreal x = m_plot.x() + pos;
        const qreal labelY = m_plot.bottom() + (xTicks ? tickLength : 0) + labelGap / 2;
        qreal labelX = xAnchor == ChartAxis::Centered ? x - m.labelWidth / 2 : x + 2;
        // A text at either end is moved in rather than cut off (its wider frame may stick out).
        const qreal textLeft = xAnchor == ChartAxis::Centered ? x - m.textWidth / 2 : labelX;
        labelX += std::max(0.0, -textLeft) - std::max(0.0, textLeft + m.textWidth - width());
        // A label moved onto its neighbour is left out, as the platform drops labels that collide.
        const bool showLabel = m.hasLabel && labelX + (m.labelWidth - m.textWidth) / 2 >= lastLabelRight + 2;
        if (showLabel)
            lastLabelRight = labelX + m.labelWidth;
        m_xMarks.append(QVariantMap{
            {QStringLiteral("position"), x},
            {QStringLiteral("grid"), m_xAxis->gridLines()},
            {QStringLiteral("tick"), xTicks},
            {QStringLiteral("label"), showLabel ? labelMap(m) : QVariant()},
            {QStringLiteral("labelRect"), QRectF(labelX, labelY, m.labelWidth, lineHeight)},
            {QStringLiteral("align"), int(xAnchor == ChartAxis::Centered ? Qt::AlignHCenter : Qt::AlignLeft)}});
    }
    m_yMarks.clear();
    for (const Mark& m : yMarks) {
        const auto pos = yScale.position(m.value);
        if (!m_laidOut || !pos)
            continue;
        const qreal y = m_plot.y() + *pos;
        const qreal labelX = leading ? side - (yTicks ? tickLength : 0) - labelGap - yLabelsWidth
                                     : m_plot.right() + (yTicks ? tickLength : 0) + labelGap;
        m_yMarks.append(
            QVariantMap{{QStringLiteral("position"), y},
                        {QStringLiteral("grid"), m_yAxis->gridLines()},
                        {QStringLiteral("tick"), yTicks},
                        {QStringLiteral("label"), labelMap(m)},
                        {QStringLiteral("labelRect"), QRectF(labelX, y - lineHeight / 2, yLabelsWidth, lineHeight)},
                        {QStringLiteral("align"), int(leading ? Qt::AlignRight : Qt::AlignLeft)}});
    }

    // Rules.
    m_ruleShapes.clear();
    for (const QVariantMap& map : ruleMaps) {
        Rule rule;
        rule.color = colorOf(map.value(QStringLiteral("color")), Qt::gray);
        rule.lineWidth = realOf(map, "lineWidth", 1);
        rule.opacity = realOf(map, "opacity", 1);
        rule.label = map.value(QStringLiteral("label")).toString();
        for (const QVariant& d : listOf(map.value(QStringLiteral("dash"))))
            rule.dash.append(d.toDouble());
        if (auto y = numberOf(map.value(QStringLiteral("y")))) {
            const auto pos = yScale.position(*y);
            if (!pos || !m_laidOut)
                continue;
            rule.line = QLineF(m_plot.left(), m_plot.y() + *pos, m_plot.right(), m_plot.y() + *pos);
        } else if (map.contains(QStringLiteral("x"))) {
            const auto pos = xPos(map.value(QStringLiteral("x")));
            if (!pos || !m_laidOut)
                continue;
            rule.line = QLineF(m_plot.x() + *pos, m_plot.top(), m_plot.x() + *pos, m_plot.bottom());
        } else {
            continue;
        }
        m_ruleShapes.push_back(rule);
    }

    // Lines and areas.
    m_seriesShapes.clear();
    for (const QVariantMap& map : lineMaps) {
        if (!m_laidOut)
            break;
        std::vector<QPointF> positions;
        for (const QVariant& p : listOf(map.value(QStringLiteral("points")))) {
            const QVariantMap point = mapOf(p);
            const auto x = xPos(point.value(QStringLiteral("x")));
            const auto y = yScale.position(realOf(point, "y", 0));
            if (x && y)
                positions.emplace_back(m_plot.x() + *x, m_plot.y() + *y);
        }
        Series series;
        const int interpolation = int(realOf(map, "interpolation", CatmullRom));
        series.line = chart::linePath(positions, interpolation == Linear    ? chart::Interpolation::Linear
                                                 : interpolation == StepEnd ? chart::Interpolation::StepEnd
                                                                            : chart::Interpolation::CatmullRom);
        series.color = colorOf(map.value(QStringLiteral("color")), Qt::red);
        series.lineWidth = realOf(map, "lineWidth", 2);
        for (const QVariant& s : listOf(map.value(QStringLiteral("stops")))) {
            const QVariantMap stop = mapOf(s);
            const auto pos = yScale.position(realOf(stop, "value", 0));
            if (pos)
                series.stops.append({std::clamp(*pos / m_plot.height(), 0.0, 1.0),
                                     colorOf(stop.value(QStringLiteral("color")), series.color)});
        }
        // Stops come in ascending values, so from the bottom up; two at one value make a hard edge, and keep
        // their order once turned top-down.
        std::reverse(series.stops.begin(), series.stops.end());
        std::stable_sort(series.stops.begin(), series.stops.end(),
                         [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
        if (map.value(QStringLiteral("area")).toBool()) {
            series.area = chart::areaPath(series.line, m_plot.y() + basePos);
            series.areaTop = colorOf(map.value(QStringLiteral("areaTop")), series.color);
            series.areaBottom = colorOf(map.value(QStringLiteral("areaBottom")), series.areaTop);
        }
        m_seriesShapes.push_back(series);
    }

    // Points.
    m_pointShapes.clear();
    for (const QVariantMap& map : pointMaps) {
        const auto x = xPos(map.value(QStringLiteral("x")));
        const auto y = yScale.position(realOf(map, "y", 0));
        if (!x || !y || !m_laidOut)
            continue;
        // The symbol size is an area, as the platform gives it.
        m_pointShapes.push_back({QPointF(m_plot.x() + *x, m_plot.y() + *y), std::sqrt(realOf(map, "size", 30)),
                                 colorOf(map.value(QStringLiteral("color")), Qt::gray)});
    }

    Q_EMIT layoutChanged();
}

std::optional<QRectF> ChartItem::plotFrame() const
{
    if (!m_laidOut)
        return std::nullopt;
    return m_plot;
}

std::optional<QString> ChartItem::xValueAt(qreal x) const
{
    if (!m_laidOut || !m_hasData || !(x >= 0) || x > m_plot.width())
        return std::nullopt;
    if (m_xScale == Category) {
        const chart::BandLayout bands(static_cast<int>(m_categories.texts().size()), m_plot.width(), m_barSpacing);
        const auto index = bands.indexAt(x);
        if (!index)
            return std::nullopt;
        return m_categories.texts()[static_cast<std::size_t>(*index)];
    }
    const auto value = chart::LinearScale(m_xInUse, 0, m_plot.width()).value(x);
    if (!value)
        return std::nullopt;
    // Nearest whole value, halves upwards: the left edge of a bar chart's domain (-0.5) is still its first bar.
    return QString::number(static_cast<qlonglong>(std::floor(*value + 0.5)));
}

std::optional<qreal> ChartItem::yPosition(double value) const
{
    if (!m_laidOut)
        return std::nullopt;
    return chart::LinearScale(m_yInUse, m_plot.height(), 0).position(value);
}

QVariant ChartItem::proxyPlotFrame() const
{
    const auto frame = plotFrame();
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
    if (m_xScale == Category) {
        const auto i = m_categories.indexOf(unwrapped(value).toString());
        if (!i)
            return {};
        return chart::BandLayout(static_cast<int>(m_categories.texts().size()), m_plot.width(), m_barSpacing)
            .center(*i);
    }
    const auto n = numericX(value);
    const auto pos = n ? chart::LinearScale(m_xInUse, 0, m_plot.width()).position(*n) : std::nullopt;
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
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart)
        connect(m_chart, &ChartItem::layoutChanged, this, [this] { update(); });
    Q_EMIT chartChanged();
    update();
}

void ChartMarksLayer::paint(QPainter* painter)
{
    if (!m_chart)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF plot = m_chart->plotRect();
    for (const auto& series : m_chart->seriesShapes()) {
        if (series.area.isEmpty())
            continue;
        QLinearGradient fill(0, plot.top(), 0, plot.bottom());
        fill.setColorAt(0, series.areaTop);
        fill.setColorAt(1, series.areaBottom);
        painter->fillPath(series.area, fill);
    }
    for (const auto& series : m_chart->seriesShapes()) {
        QBrush brush(series.color);
        if (!series.stops.isEmpty()) {
            QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
            // QGradient keeps one stop a position; a hard edge needs its second stop a hair further on.
            QGradientStops stops = series.stops;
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
        QPen pen(rule.color, rule.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!rule.dash.isEmpty() && rule.lineWidth > 0) {
            QVector<qreal> pattern;
            for (qreal d : rule.dash)
                pattern.append(d / rule.lineWidth); // QPen counts dashes in line widths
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
            painter->drawText(QPointF(end.x() - metrics.horizontalAdvance(rule.label), end.y() - 3), rule.label);
        }
        painter->setOpacity(1);
    }
    painter->setPen(Qt::NoPen);
    for (const auto& point : m_chart->pointShapes()) {
        painter->setBrush(point.color);
        painter->drawEllipse(point.center, point.diameter / 2, point.diameter / 2);
    }
}

} // namespace vexlo::ui
