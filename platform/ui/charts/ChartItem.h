#pragma once
// The chart item: x and y scales, axes with marks, grid lines and labels, and the bar, rule, line, area and point
// marks laid out in one plot frame. The geometry is computed here; Chart.qml only draws what it is given.
//
// QML (module Vexlo.UI), a month of step bars with a selected day and a goal rule:
//     Chart {
//         xScale: Chart.Category                      // Category (texts), Integer or Day
//         animatesChanges: true                       // bars move to new heights with the default animation
//         bars: presenter.bars                        // a list of ChartBar: {x: "1", y: 4200, color, opacity}
//         barCornerRadius: 2
//         selectedX: presenter.selectedDay            // that bar gets the selection outline; null for none
//         rules: [ChartMarks.rule({y: 10000, color: Colors.green, dash: [6, 4]})]
//         xAxis.marks: ChartAxis.Automatic
//         xAxis.label: value => presenter.dayLabel(value)   // "5", {text, bold, minimumWidth} or null
//         yAxis.label: value => presenter.stepsLabel(value)
//     }
//     chart.plotFrame(), chart.xValueAt(tap.x - frame.x), chart.yPosition(steps)   // the ChartProxy operations
//
// C++ callers reach the same item as a `vexlo::ui::ChartProxy` (dynamic_cast from the QQuickItem).
#include "platform/ui/charts/ChartLayout.h"
#include "platform/ui/charts/ChartMath.h"
#include "platform/ui/charts/ChartProxy.h"
#include "platform/ui/charts/ChartSeries.h"
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace vexlo::ui {

/// One axis: where its marks go, and for each mark a grid line, a tick and a label. A label is asked per value
/// from `label` (QML) or `labelProvider` (C++); without either a mark shows its value as text.
class ChartAxis : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each Chart has its xAxis and yAxis")
    Q_PROPERTY(Marks marks READ marks WRITE setMarks NOTIFY changed)
    /// The distance between marks for `Stride` (hours 6, days 1, seconds 600 ...).
    Q_PROPERTY(qreal stride READ stride WRITE setStride NOTIFY changed)
    /// The mark values for `Values`: numbers on an integer axis, texts on a category axis, dates or day keys
    /// ("2026-05-04") on a day axis.
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY changed)
    Q_PROPERTY(bool gridLines READ gridLines WRITE setGridLines NOTIFY changed)
    /// A short tick outside the plot at each mark.
    Q_PROPERTY(bool ticks READ ticks WRITE setTicks NOTIFY changed)
    /// False hides the marks, their grid lines and labels, and gives the plot their room.
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY changed)
    /// function(value) returning the label: a text, a chartAxisLabel or {text, bold, minimumWidth}, or
    /// null/undefined/"" for none.
    /// The value is the category text, the number, or the day key ("yyyy-MM-dd") of a day axis.
    Q_PROPERTY(QJSValue label READ label WRITE setLabel NOTIFY changed)
    /// The y axis's side of the plot; the x axis is always below it.
    Q_PROPERTY(Edge edge READ edge WRITE setEdge NOTIFY changed)
    /// How an x label sits under its mark: centred on it, or starting at it (the numeric axes' default).
    Q_PROPERTY(LabelAnchor labelAnchor READ labelAnchor WRITE setLabelAnchor NOTIFY changed)
    /// The label colour; unset (the default) follows the appearance's secondary label colour.
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY changed)

public:
    enum Marks { Automatic, Stride, Values };
    Q_ENUM(Marks)
    enum Edge { Trailing, Leading };
    Q_ENUM(Edge)
    enum LabelAnchor { AutomaticAnchor, Centered, Start };
    Q_ENUM(LabelAnchor)

    /// The C++ form of `label`; the value is a QString, a double or a QDate as the axis's scale holds.
    using LabelProvider = std::function<std::optional<ChartAxisLabel>(const QVariant& value)>;

    explicit ChartAxis(QObject* parent = nullptr);

    Marks marks() const { return marks_; }
    void setMarks(Marks marks);
    qreal stride() const { return stride_; }
    void setStride(qreal stride);
    QVariantList values() const { return values_; }
    void setValues(const QVariantList& values);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool ticks() const { return ticks_; }
    void setTicks(bool on);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    QJSValue label() const { return label_; }
    void setLabel(const QJSValue& label);
    Edge edge() const { return edge_; }
    void setEdge(Edge edge);
    LabelAnchor labelAnchor() const { return anchor_; }
    void setLabelAnchor(LabelAnchor anchor);
    QColor labelColor() const { return labelColor_; }
    void setLabelColor(const QColor& color);
    void setLabelProvider(LabelProvider provider);

    /// The label of one mark: the C++ provider, else the QML function, else the value as text.
    /// `jsValue` is what a QML function receives (a day axis passes the day key).
    std::optional<ChartAxisLabel> labelFor(const QVariant& value, const QVariant& jsValue) const;

Q_SIGNALS:
    void changed();

private:
    Marks marks_ = Automatic;
    qreal stride_ = 1;
    QVariantList values_;
    bool gridLines_ = true;
    bool ticks_ = false;
    bool visible_ = true;
    QJSValue label_;
    Edge edge_ = Trailing;
    LabelAnchor anchor_ = AutomaticAnchor;
    QColor labelColor_;
    LabelProvider provider_;
};

/// The laid-out bars, one row a bar in the caller's order; a changed bar changes its row in place, so the
/// drawn bar can animate to its new frame.
class ChartBarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Bar = chart::BarShape;
    enum Role { RectRole = Qt::UserRole + 1, ColorRole, GradientTopRole, OpacityRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBars(const std::vector<Bar>& bars);
    const std::vector<Bar>& bars() const { return bars_; }

private:
    std::vector<Bar> bars_;
};

/// The chart. Marks are given as lists of value types (ChartSeries.h): `bars` (ChartBar), `rules` (ChartRule),
/// `lines` (ChartLine) and `points` (ChartPoint); QML writes them inline with the `ChartMarks` functions.
/// Each layout runs the steps of ChartLayout.h: the domains, the scales, then the marks.
class ChartItem : public QQuickItem, public ChartProxy
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChartCore)
    Q_PROPERTY(XScale xScale READ xScale WRITE setXScale NOTIFY layoutChanged)
    /// Fixed x domain for numeric scales (days as dates or day keys); unset for automatic.
    Q_PROPERTY(vexlo::ui::ChartDomain xDomain READ xDomain WRITE setXDomain NOTIFY layoutChanged)
    /// Fixed y domain; unset for automatic (0 to a nice maximum).
    Q_PROPERTY(vexlo::ui::ChartDomain yDomain READ yDomain WRITE setYDomain NOTIFY layoutChanged)
    Q_PROPERTY(vexlo::ui::ChartAxis* xAxis READ xAxis CONSTANT)
    Q_PROPERTY(vexlo::ui::ChartAxis* yAxis READ yAxis CONSTANT)
    Q_PROPERTY(QList<vexlo::ui::ChartBar> bars READ bars WRITE setBars NOTIFY layoutChanged)
    Q_PROPERTY(qreal barCornerRadius READ barCornerRadius WRITE setBarCornerRadius NOTIFY layoutChanged)
    /// The fraction of each band left free around its bar.
    Q_PROPERTY(qreal barSpacing READ barSpacing WRITE setBarSpacing NOTIFY layoutChanged)
    /// The x value whose bar shows the selection outline (a value of the x scale); null for none.
    Q_PROPERTY(QVariant selectedX READ selectedX WRITE setSelectedX NOTIFY layoutChanged)
    Q_PROPERTY(QList<vexlo::ui::ChartRule> rules READ rules WRITE setRules NOTIFY layoutChanged)
    Q_PROPERTY(QList<vexlo::ui::ChartLine> lines READ lines WRITE setLines NOTIFY layoutChanged)
    Q_PROPERTY(QList<vexlo::ui::ChartPoint> points READ points WRITE setPoints NOTIFY layoutChanged)
    /// Changes of the data animate with the platform's default animation (drawn by Chart.qml).
    Q_PROPERTY(bool animatesChanges READ animatesChanges WRITE setAnimatesChanges NOTIFY animatesChangesChanged)
    /// The user's text size the labels follow (Chart.qml binds it to Typography.scale).
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY layoutChanged)
    /// The caption font of the labels at `textScale`.
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY layoutChanged)

    // What Chart.qml draws, in this item's coordinates.
    Q_PROPERTY(qreal tickLength READ tickLengthValue CONSTANT)
    Q_PROPERTY(QRectF plotRect READ plotRect NOTIFY layoutChanged)
    Q_PROPERTY(vexlo::ui::ChartBarModel* barModel READ barModel CONSTANT)
    /// The laid-out marks of each axis: grid line, tick and label.
    Q_PROPERTY(QList<vexlo::ui::ChartAxisMark> xMarks READ xMarks NOTIFY layoutChanged)
    Q_PROPERTY(QList<vexlo::ui::ChartAxisMark> yMarks READ yMarks NOTIFY layoutChanged)

public:
    enum XScale { Category, Integer, Day };
    Q_ENUM(XScale)
    /// A line's `interpolation`, as chart::Interpolation has them.
    enum LineInterpolation {
        Linear = int(chart::Interpolation::Linear),
        CatmullRom = int(chart::Interpolation::CatmullRom),
        StepEnd = int(chart::Interpolation::StepEnd)
    };
    Q_ENUM(LineInterpolation)

    /// Space between the plot and the y labels, and between the plot and the x labels (points).
    static constexpr qreal labelGap = chart::labelGap;
    static constexpr qreal tickLength = chart::tickLength;

    explicit ChartItem(QQuickItem* parent = nullptr);
    ~ChartItem() override;

    XScale xScale() const { return xScale_; }
    void setXScale(XScale scale);
    ChartDomain xDomain() const { return xDomain_; }
    void setXDomain(const ChartDomain& domain);
    ChartDomain yDomain() const { return yDomain_; }
    void setYDomain(const ChartDomain& domain);
    ChartAxis* xAxis() const { return xAxis_; }
    ChartAxis* yAxis() const { return yAxis_; }
    QList<ChartBar> bars() const { return series_.bars; }
    void setBars(const QList<ChartBar>& bars);
    qreal barCornerRadius() const { return barCornerRadius_; }
    void setBarCornerRadius(qreal radius);
    qreal barSpacing() const { return barSpacing_; }
    void setBarSpacing(qreal spacing);
    QVariant selectedX() const { return selectedX_; }
    void setSelectedX(const QVariant& x);
    QList<ChartRule> rules() const { return series_.rules; }
    void setRules(const QList<ChartRule>& rules);
    QList<ChartLine> lines() const { return series_.lines; }
    void setLines(const QList<ChartLine>& lines);
    QList<ChartPoint> points() const { return series_.points; }
    void setPoints(const QList<ChartPoint>& points);
    bool animatesChanges() const { return animatesChanges_; }
    void setAnimatesChanges(bool on);
    qreal textScale() const { return textScale_; }
    void setTextScale(qreal scale);
    QFont labelFont() const;

    qreal tickLengthValue() const { return tickLength; }
    QRectF plotRect() const { return plot_; }
    ChartBarModel* barModel() const { return barModel_; }
    QList<ChartAxisMark> xMarks() const { return xMarks_; }
    QList<ChartAxisMark> yMarks() const { return yMarks_; }

    /// What the marks layer paints (ChartMarksLayer), in this item's coordinates.
    using Rule = chart::RuleShape;
    using Series = chart::SeriesShape;
    using Point = chart::PointShape;
    const std::vector<Rule>& ruleShapes() const { return ruleShapes_; }
    const std::vector<Series>& seriesShapes() const { return seriesShapes_; }
    const std::vector<Point>& pointShapes() const { return pointShapes_; }

    /// The domains in use after the last layout (days as Julian day numbers).
    chart::Domain xDomainInUse() const { return domains_.x; }
    chart::Domain yDomainInUse() const { return domains_.y; }
    /// The categories in the order first seen (category scale only).
    QStringList categories() const;

    // ChartProxy
    std::optional<QRectF> plotFrame() const override;
    std::optional<QString> xValueAt(qreal x) const override;
    std::optional<qreal> yPosition(double value) const override;

    // The same for QML, as Chart.qml's plotFrame(), xValueAt(x) and yPosition(value): a QML method cannot share
    // a C++ name whose return type differs. Each answers undefined where the proxy answers none.
    Q_INVOKABLE QVariant proxyPlotFrame() const;
    Q_INVOKABLE QVariant proxyXValueAt(qreal x) const;
    Q_INVOKABLE QVariant proxyYPosition(double value) const;

    /// The x position (in the plot, from its left edge) of an x value of the current scale; none when the value
    /// is not on it. Selection rules and tooltips use it.
    Q_INVOKABLE QVariant xPosition(const QVariant& value) const;

    /// A day axis's number for a date, QDateTime or day key text: its Julian day (with the time of day as a
    /// fraction); none for anything else.
    static std::optional<double> dayNumber(const QVariant& value);

Q_SIGNALS:
    void layoutChanged();
    void animatesChangesChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    chart::XScaleKind scaleKind() const { return static_cast<chart::XScaleKind>(xScale_); }
    chart::Scales scales() const;
    void relayout();
    /// The mark values of an axis with their labels, as the axis gives them and the label font measures them.
    std::vector<chart::MeasuredMark> measuredMarks(const ChartAxis& axis, const std::vector<double>& values,
                                                   bool xAxis) const;

    XScale xScale_ = Category;
    ChartDomain xDomain_;
    ChartDomain yDomain_;
    ChartAxis* xAxis_;
    ChartAxis* yAxis_;
    chart::Series series_;
    qreal barCornerRadius_ = 0;
    qreal barSpacing_ = chart::BandLayout::defaultSpacing;
    QVariant selectedX_;
    bool animatesChanges_ = false;
    qreal textScale_ = 1.0;

    bool laidOut_ = false;
    QRectF plot_;
    chart::Domains domains_;
    ChartBarModel* barModel_;
    QList<ChartAxisMark> xMarks_;
    QList<ChartAxisMark> yMarks_;
    std::vector<Rule> ruleShapes_;
    std::vector<Series> seriesShapes_;
    std::vector<Point> pointShapes_;
};

/// Paints a chart's rules, lines, areas and points (antialiased, over the bars): Chart.qml places it over the
/// whole chart item.
class ChartMarksLayer : public vexlo::ui::TexturePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::ui::ChartItem* chart READ chart WRITE setChart NOTIFY chartChanged)

public:
    explicit ChartMarksLayer(QQuickItem* parent = nullptr);
    ChartItem* chart() const { return chart_; }
    void setChart(ChartItem* chart);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void chartChanged();

private:
    QPointer<ChartItem> chart_;
};

} // namespace vexlo::ui
