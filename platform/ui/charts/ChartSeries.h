#pragma once
// What a chart draws, as value types: bars, rules, lines and points, a fixed domain, and the axis marks the
// chart hands back to Chart.qml. Presenters build them in C++ and QML binds them straight through; QML code
// that writes marks inline makes them with the `ChartMarks` functions (Qt 6.4 cannot turn a JS object into a
// value type on assignment).
//
// An x value is one of the chart's x scale: a category's text, a number, or a day (a date, a date-time or a
// day key "yyyy-MM-dd").
#include "platform/ui/charts/ChartMath.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

/// One bar (QML: `chartBar`).
struct ChartBar
{
    Q_GADGET
    QML_VALUE_TYPE(chartBar)
    Q_PROPERTY(QVariant x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double opacity MEMBER opacity)
    /// The colour's own soft top-to-bottom gradient instead of a plain fill.
    Q_PROPERTY(bool gradient MEMBER gradient)

public:
    QVariant x;
    double y = 0;
    QColor color = Qt::gray;
    double opacity = 1;
    bool gradient = false;

    friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

/// A horizontal rule at a y value, or a vertical one at an x value (QML: `chartRule`).
struct ChartRule
{
    Q_GADGET
    QML_VALUE_TYPE(chartRule)
    Q_PROPERTY(bool vertical MEMBER vertical)
    Q_PROPERTY(QVariant x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double lineWidth MEMBER lineWidth)
    /// Empty for a solid rule, else on/off lengths in points.
    Q_PROPERTY(QList<qreal> dash MEMBER dash)
    Q_PROPERTY(double opacity MEMBER opacity)
    /// Drawn at the rule's trailing end; empty for none.
    Q_PROPERTY(QString label MEMBER label)

public:
    bool vertical = false;
    QVariant x;   // vertical rules
    double y = 0; // horizontal rules
    QColor color = Qt::gray;
    double lineWidth = 1;
    QList<qreal> dash;
    double opacity = 1;
    QString label;

    static ChartRule atY(double y, const QColor& color);
    static ChartRule atX(const QVariant& x, const QColor& color);

    friend bool operator==(const ChartRule&, const ChartRule&) = default;
};

/// One point a line runs through (QML: `chartLinePoint`).
struct ChartLinePoint
{
    Q_GADGET
    QML_VALUE_TYPE(chartLinePoint)
    Q_PROPERTY(QVariant x MEMBER x)
    Q_PROPERTY(double y MEMBER y)

public:
    QVariant x;
    double y = 0;

    friend bool operator==(const ChartLinePoint&, const ChartLinePoint&) = default;
};

/// A colour from a y value on, for a line coloured by value (QML: `chartGradientStop`).
struct ChartGradientStop
{
    Q_GADGET
    QML_VALUE_TYPE(chartGradientStop)
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(QColor color MEMBER color)

public:
    double value = 0;
    QColor color;

    friend bool operator==(const ChartGradientStop&, const ChartGradientStop&) = default;
};

/// One line series, with the area under it if asked (QML: `chartLine`).
struct ChartLine
{
    Q_GADGET
    QML_VALUE_TYPE(chartLine)
    Q_PROPERTY(QList<vexlo::ui::ChartLinePoint> points MEMBER points)
    Q_PROPERTY(QColor color MEMBER color)
    /// A vertical gradient by y value, in ascending values, instead of `color`; empty for `color`.
    Q_PROPERTY(QList<vexlo::ui::ChartGradientStop> stops MEMBER stops)
    Q_PROPERTY(double lineWidth MEMBER lineWidth)
    Q_PROPERTY(bool area MEMBER area)
    /// The area's gradient colours at the plot's top and bottom; invalid: the line colour, then `areaTop`.
    Q_PROPERTY(QColor areaTop MEMBER areaTop)
    Q_PROPERTY(QColor areaBottom MEMBER areaBottom)

public:
    QList<ChartLinePoint> points;
    QColor color = Qt::red;
    QList<ChartGradientStop> stops;
    double lineWidth = 2;
    chart::Interpolation interpolation = chart::Interpolation::CatmullRom;
    bool area = false;
    QColor areaTop;
    QColor areaBottom;

    friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

/// A point symbol (QML: `chartPoint`).
struct ChartPoint
{
    Q_GADGET
    QML_VALUE_TYPE(chartPoint)
    Q_PROPERTY(QVariant x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(QColor color MEMBER color)
    /// The symbol's area in square points, as the platform sizes symbols.
    Q_PROPERTY(double size MEMBER size)

public:
    QVariant x;
    double y = 0;
    QColor color = Qt::gray;
    double size = 30;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

/// A fixed domain [lower, upper] of an axis (QML: `chartDomain`): numbers, or days on a day axis. Unset (the
/// default) leaves the domain to the data.
struct ChartDomain
{
    Q_GADGET
    QML_VALUE_TYPE(chartDomain)
    Q_PROPERTY(QVariant lower MEMBER lower)
    Q_PROPERTY(QVariant upper MEMBER upper)

public:
    QVariant lower;
    QVariant upper;

    bool isSet() const { return lower.isValid() && upper.isValid(); }
    friend bool operator==(const ChartDomain&, const ChartDomain&) = default;
};

/// The text under (or beside) one axis mark (QML: `chartAxisLabel`). An empty text is no label.
struct ChartAxisLabel
{
    Q_GADGET
    QML_VALUE_TYPE(chartAxisLabel)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool bold MEMBER bold)
    /// The label's frame is at least this wide (points), centred on its anchor; 0 for the text's own width.
    Q_PROPERTY(qreal minimumWidth MEMBER minimumWidth)

public:
    QString text;
    bool bold = false;
    qreal minimumWidth = 0;

    friend bool operator==(const ChartAxisLabel&, const ChartAxisLabel&) = default;
};

/// One laid-out axis mark as Chart.qml draws it, in the chart item's coordinates (QML: `chartAxisMark`).
struct ChartAxisMark
{
    Q_GADGET
    QML_VALUE_TYPE(chartAxisMark)
    /// The grid line's x (x axis) or y (y axis).
    Q_PROPERTY(qreal position MEMBER position)
    Q_PROPERTY(bool grid MEMBER grid)
    Q_PROPERTY(bool tick MEMBER tick)
    Q_PROPERTY(bool hasLabel MEMBER hasLabel)
    Q_PROPERTY(vexlo::ui::ChartAxisLabel label MEMBER label)
    Q_PROPERTY(QRectF labelRect MEMBER labelRect)
    /// The label's horizontal alignment in its frame (a Qt::AlignmentFlag).
    Q_PROPERTY(int align MEMBER align)

public:
    qreal position = 0;
    bool grid = true;
    bool tick = false;
    bool hasLabel = false;
    ChartAxisLabel label;
    QRectF labelRect;
    int align = Qt::AlignLeft;

    friend bool operator==(const ChartAxisMark&, const ChartAxisMark&) = default;
};

/// Makes the marks in QML, from objects with the fields of each type (missing fields keep their defaults):
///     bars: days.map(d => ChartMarks.bar({x: d.key, y: d.steps, color: Colors.green}))
///     rules: [ChartMarks.rule({y: 10000, color: Colors.green, dash: [6, 4]})]   // {x: ...} for a vertical one
///     xDomain: ChartMarks.domain(0, 23)
class ChartMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE vexlo::ui::ChartBar bar(const QVariantMap& fields) const;
    Q_INVOKABLE vexlo::ui::ChartRule rule(const QVariantMap& fields) const;
    /// {points: [{x, y}], color, stops: [{value, color}], lineWidth, interpolation (Chart.CatmullRom), area,
    /// areaTop, areaBottom}
    Q_INVOKABLE vexlo::ui::ChartLine line(const QVariantMap& fields) const;
    Q_INVOKABLE vexlo::ui::ChartPoint point(const QVariantMap& fields) const;
    Q_INVOKABLE vexlo::ui::ChartDomain domain(const QVariant& lower, const QVariant& upper) const;
};

} // namespace vexlo::ui
