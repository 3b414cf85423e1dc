#pragma once
// The elevation profile of a route during its replay: which altitudes are drawn, where they go in the chart, the
// lowest/highest and current altitude labels, and the item that draws the profile for the replay's progress.
// The drawn series is sampled down to at most 400 points.
#include "app/foundation/Units.h"
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// Every step-th altitude (step = n / min(n, 200), so 1 below 400 altitudes) and then the last one unless the
/// last value taken already equals it; fewer than three altitudes are kept as they are.
QList<double> sampledAltitudes(const QList<double>& altitudes);

/// Each value placed in 0...1 between the lowest and the highest; 0.5 for all when they are equal.
QList<double> normalizedAltitudes(const QList<double>& sampled);

struct AltitudeRange
{
    double lowest = 0;
    double highest = 0;
    bool operator==(const AltitudeRange&) const = default;
};

/// The lowest and highest of the sampled values that lie strictly between -1000 and 10000 m; none without valid
/// data or when no value is left. Implausible readings still shape the profile, only the labels ignore them.
std::optional<AltitudeRange> altitudeRange(const QList<double>& sampled, bool hasValidData);

/// The altitude of the full series at index min(n - 1, trunc(progress * (n - 1))); none for no altitudes.
std::optional<double> currentAltitude(const QList<double>& altitudes, double progress);

/// The label of an altitude in the person's units, truncated towards zero: "245m", or in feet for imperial ("806ft"),
/// as the workout's elevation card tells its climb.
QString altitudeLabel(double metres, UnitSystem units = UnitSystem::metric);

/// Where normalised value `value` at index `index` of `count` lies in a chart of `size`: spread evenly across the
/// width, and from 10 % of the height (lowest) to 90 % (highest), higher altitudes higher up.
QPointF profilePoint(qsizetype index, double value, qsizetype count, QSizeF size);

enum class ProfileShape { Area, Line };

/// How many of `count` points the profile travelled up to `fraction` (0...1) takes: trunc(fraction * (count - 1))
/// + 1, or none when that is fewer than two.
qsizetype travelledCount(qsizetype count, double fraction);

/// Where the profile travelled up to `fraction` ends across a chart of `size`: 0 with nothing travelled, the full
/// width at the end.
double travelledWidth(const QList<double>& normalized, double fraction, QSizeF size);

/// The points of the profile travelled up to `fraction`, in chart coordinates.
QList<QPointF> travelledPoints(const QList<double>& normalized, double fraction, QSizeF size);

enum class ProfileLayer {
    /// The whole profile, pale.
    Whole,
    /// The whole profile filled as its travelled part is (a vertical gradient); the chart shows it only up to the
    /// travelled width.
    Travelled,
};

/// One layer of the chart as a picture of `size` at `pixelRatio` device pixels a point.
QImage profileLayer(const QList<double>& normalized, ProfileLayer layer, QSizeF size, qreal pixelRatio,
                    const QColor& color);

/// The profile travelled up to `fraction` (0...1) of the normalised series: the first trunc(fraction * (m - 1)) + 1
/// points, keeping the full series' spacing, as a line or as the area down to the chart's bottom. Empty with
/// fewer than two points to draw.
QPainterPath profilePath(const QList<double>& normalized, double fraction, ProfileShape shape, QSizeF size);

/// The position marker's centre, only while 0 < progress < 1 and with at least two points.
std::optional<QPointF> markerPoint(const QList<double>& normalized, double progress, QSizeF size);

/// The profile's texts and derived series for the view: set the inputs, bind the outputs.
class ElevationProfilePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose unit system the labels follow; metres while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// Metres, in route order.
    Q_PROPERTY(QList<double> altitudes READ altitudes WRITE setAltitudes NOTIFY altitudesChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool hasValidData READ hasValidData WRITE setHasValidData NOTIFY hasValidDataChanged)
    Q_PROPERTY(QList<double> normalizedAltitudes READ normalized NOTIFY altitudesChanged)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY rangeChanged)
    Q_PROPERTY(QString highestText READ highestText NOTIFY rangeChanged)
    Q_PROPERTY(QString lowestText READ lowestText NOTIFY rangeChanged)
    /// The bubble shows from the first step of the replay on.
    Q_PROPERTY(bool showsCurrentAltitude READ showsCurrentAltitude NOTIFY currentChanged)
    Q_PROPERTY(QString currentAltitudeText READ currentAltitudeText NOTIFY currentChanged)

public:
    explicit ElevationProfilePresenter(QObject* parent = nullptr);

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    QList<double> altitudes() const { return altitudes_; }
    void setAltitudes(const QList<double>& altitudes);
    double progress() const { return progress_; }
    void setProgress(double progress);
    bool hasValidData() const { return hasValidData_; }
    void setHasValidData(bool valid);

    QList<double> normalized() const { return normalized_; }
    bool hasRange() const { return range_.has_value(); }
    QString highestText() const { return range_ ? altitudeLabel(range_->highest, units_) : QString(); }
    QString lowestText() const { return range_ ? altitudeLabel(range_->lowest, units_) : QString(); }
    bool showsCurrentAltitude() const;
    QString currentAltitudeText() const;

Q_SIGNALS:
    void settingsChanged();
    void altitudesChanged();
    void progressChanged();
    void hasValidDataChanged();
    void rangeChanged();
    void currentChanged();

private:
    void updateRange();
    /// Reads the unit system again; the labels change only when it did.
    void updateUnits();

    SettingsFollower settings_;
    UnitSystem units_ = UnitSystem::metric;
    QList<double> altitudes_;
    QList<double> sampled_;
    QList<double> normalized_;
    std::optional<AltitudeRange> range_;
    double progress_ = 0;
    bool hasValidData_ = false;
};

/// Draws the whole profile (pale), the travelled area (a vertical gradient) and the travelled line for `progress`,
/// in its own bounds; the marker stays with the view so it can cast its shadow. Both areas are pictures made once
/// for the series, colour and size: a replay frame only moves where the travelled one is cut, and strokes the
/// travelled line again when it reached a new point.
class ElevationProfileChart : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> normalizedAltitudes READ normalizedAltitudes WRITE setNormalizedAltitudes NOTIFY
                   normalizedAltitudesChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hasMarker READ hasMarker NOTIFY markerChanged)
    Q_PROPERTY(QPointF markerPosition READ markerPosition NOTIFY markerChanged)

public:
    explicit ElevationProfileChart(QQuickItem* parent = nullptr);

    QList<double> normalizedAltitudes() const { return normalized_; }
    void setNormalizedAltitudes(const QList<double>& values);
    double progress() const { return progress_; }
    void setProgress(double progress);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool hasMarker() const { return marker_.has_value(); }
    QPointF markerPosition() const { return marker_.value_or(QPointF()); }

    /// The chart as it shows, painted, for a still picture of it.
    void paint(QPainter* painter) const;

    /// How often the chart made its area pictures and stroked its travelled line.
    struct Counters
    {
        int layers = 0;
        int lines = 0;
    };
    Counters counters() const { return counters_; }

Q_SIGNALS:
    void normalizedAltitudesChanged();
    void progressChanged();
    void colorChanged();
    void markerChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void updateMarker();
    /// The layers and the line are made again on the next frame.
    void invalidate();

    QList<double> normalized_;
    double progress_ = 0;
    QColor color_ = Qt::gray;
    std::optional<QPointF> marker_;
    bool layersStale_ = true;
    /// How many points the stroked line has; -1 before the first.
    qsizetype strokedCount_ = -1;
    Counters counters_;
};

} // namespace vexlo::activity
