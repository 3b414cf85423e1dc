/*
 * Builds the chart value types from the loosely typed maps QML hands over. Most fields pass
 * through small readers that convert the variant and fall back when it does not fit. For styling
 * fields the fallback is usually the new struct's own member value, so the defaults stay declared
 * in one place. No state is kept between calls, so their order does not matter.
 */
#include "platform/ui/charts/ChartSeries.h"

#include "platform/ui/charts/ChartLayout.h"

#include <cmath>

namespace vexlo::ui {

namespace {

using chart::unwrapped;

// A value that already holds a QColor is returned as it is, even an invalid one; `fallback` only
// replaces text that does not parse as a colour, which includes a missing field.
QColor colorOf(const QVariant& value, const QColor& fallback)
{
    const QVariant v = unwrapped(value);
    if (v.metaType() == QMetaType::fromType<QColor>())
        return v.value<QColor>();
    const QColor c = QColor::fromString(v.toString());
    return c.isValid() ? c : fallback;
}

double realOf(const QVariantMap& map, const char* key, double fallback)
{
    return chart::numberOf(map.value(QLatin1String(key))).value_or(fallback);
}

QVariant valueOf(const QVariantMap& map, const char* key)
{
    return unwrapped(map.value(QLatin1String(key)));
}

QVariantList listOf(const QVariantMap& map, const char* key)
{
    return valueOf(map, key).toList();
}

// The number is cut to an integer before matching, so 2.7 selects StepEnd. Numbers that match
// neither case give the curve, which is also the default of a ChartLine.
chart::Interpolation interpolationOf(double value)
{
    switch (int(value)) {
    case int(chart::Interpolation::Linear):
        return chart::Interpolation::Linear;
    case int(chart::Interpolation::StepEnd):
        return chart::Interpolation::StepEnd;
    default:
        return chart::Interpolation::CatmullRom;
    }
}

} // namespace

ChartRule ChartRule::atY(double y, const QColor& color)
{
    ChartRule rule;
    rule.y = y;
    rule.color = color;
    return rule;
}

// `vertical` tells which coordinate holds the position, so it has to be set together with `x`; `y`
// stays 0 and has no meaning here.
ChartRule ChartRule::atX(const QVariant& x, const QColor& color)
{
    ChartRule rule;
    rule.vertical = true;
    rule.x = x;
    rule.color = color;
    return rule;
}

ChartBar ChartMarks::bar(const QVariantMap& fields) const
{
    ChartBar bar;
    bar.x = valueOf(fields, "x");
    bar.y = realOf(fields, "y", 0);
    bar.color = colorOf(fields.value(QStringLiteral("color")), bar.color);
    bar.opacity = realOf(fields, "opacity", bar.opacity);
    bar.gradient = fields.value(QStringLiteral("gradient")).toBool();
    return bar;
}

ChartRule ChartMarks::rule(const QVariantMap& fields) const
{
    // `y` wins when both coordinates are given. With neither, the rule is a horizontal one at NaN,
    // so it is not mistaken for a rule at 0.
    const QColor color = colorOf(fields.value(QStringLiteral("color")), Qt::gray);
    // A rule without a y is a vertical one; without either it has no place on the chart.
    ChartRule rule = chart::numberOf(fields.value(QStringLiteral("y"))) ? ChartRule::atY(realOf(fields, "y", 0), color)
                     : fields.contains(QStringLiteral("x"))             ? ChartRule::atX(valueOf(fields, "x"), color)
                                                                        : ChartRule::atY(std::nan(""), color);
    rule.lineWidth = realOf(fields, "lineWidth", rule.lineWidth);
    rule.opacity = realOf(fields, "opacity", rule.opacity);
    rule.label = fields.value(QStringLiteral("label")).toString();
    for (const QVariant& d : listOf(fields, "dash"))
        rule.dash.append(d.toDouble());
    return rule;
}

ChartLine ChartMarks::line(const QVariantMap& fields) const
{
    ChartLine line;
    for (const QVariant& p : listOf(fields, "points")) {
        const QVariantMap point = unwrapped(p).toMap();
        line.points.append({valueOf(point, "x"), realOf(point, "y", 0)});
    }
    // Read before the stops, because a stop without a usable colour takes the line's colour.
    line.color = colorOf(fields.value(QStringLiteral("color")), line.color);
    for (const QVariant& s : listOf(fields, "stops")) {
        const QVariantMap stop = unwrapped(s).toMap();
        line.stops.append({realOf(stop, "value", 0), colorOf(stop.value(QStringLiteral("color")), line.color)});
    }
    line.lineWidth = realOf(fields, "lineWidth", line.lineWidth);
    line.interpolation = interpolationOf(realOf(fields, "interpolation", int(line.interpolation)));
    line.area = fields.value(QStringLiteral("area")).toBool();
    // The invalid fallback is kept on purpose: it marks the area colour as not given, whereas a
    // real colour here would count as chosen.
    line.areaTop = colorOf(fields.value(QStringLiteral("areaTop")), QColor());
    line.areaBottom = colorOf(fields.value(QStringLiteral("areaBottom")), QColor());
    return line;
}

ChartPoint ChartMarks::point(const QVariantMap& fields) const
{
    ChartPoint point;
    point.x = valueOf(fields, "x");
    point.y = realOf(fields, "y", 0);
    point.color = colorOf(fields.value(QStringLiteral("color")), point.color);
    point.size = realOf(fields, "size", point.size);
    return point;
}

// One invalid bound is enough to make `isSet()` false, which leaves the whole domain to the data.
ChartDomain ChartMarks::domain(const QVariant& lower, const QVariant& upper) const
{
    return {unwrapped(lower), unwrapped(upper)};
}

} // namespace vexlo::ui
