#pragma once
// What the heart-rate section of the stats sheet binds: whether it shows, its two figures, the chart's points,
// range, zone-coloured line and time ticks, and one row per zone with its share of the time.
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/HeartRateSection.h"
#include "platform/ui/charts/ChartSeries.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// One zone of the heart-rate section's zone list.
struct HeartRateZoneRow
{
    Q_GADGET
    QML_VALUE_TYPE(heartRateZoneRow)
    Q_PROPERTY(qint64 number MEMBER number)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double fraction MEMBER fraction)
    /// No time fell into the zone: no duration label.
    Q_PROPERTY(bool hasDurationLabel MEMBER hasDurationLabel)
    Q_PROPERTY(QString durationLabel MEMBER durationLabel)
    Q_PROPERTY(QString rangeText MEMBER rangeText)

public:
    qint64 number = 0;
    QString label;
    QColor color;
    double fraction = 0;
    bool hasDurationLabel = false;
    QString durationLabel;
    QString rangeText;

    bool operator==(const HeartRateZoneRow&) const = default;
};

class HeartRateSectionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY inputsChanged)
    /// `heartRateSampleValues`.
    Q_PROPERTY(QList<vexlo::activity::HeartRateSampleValue> heartRateSamples READ heartRateSamples WRITE
                   setHeartRateSamples NOTIFY inputsChanged)
    /// `heartRateZonesValue`: undefined until the zones are known.
    Q_PROPERTY(QVariant heartRateZones READ heartRateZones WRITE setHeartRateZones NOTIFY inputsChanged)

    /// There is an average, a maximum or a reading.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    /// "152", or empty without an average.
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(QString maxText READ maxText NOTIFY changed)
    Q_PROPERTY(QString averageLabel READ averageLabel CONSTANT)
    Q_PROPERTY(QString maxLabel READ maxLabel CONSTANT)
    Q_PROPERTY(QString unitText READ unitText CONSTANT)
    /// There are readings to draw.
    Q_PROPERTY(bool hasChart READ hasChart NOTIFY changed)
    /// The chart's one series: points at (seconds from the start, bpm), zone stops or a colour.
    Q_PROPERTY(QList<vexlo::ui::ChartLine> chartLines READ chartLines NOTIFY changed)
    /// Lower and upper bpm.
    Q_PROPERTY(vexlo::ui::ChartDomain yDomain READ yDomain NOTIFY changed)
    /// 0 to the duration in seconds, so the line spans the workout's time and the last tick fits; unset
    /// without readings.
    Q_PROPERTY(vexlo::ui::ChartDomain xDomain READ xDomain NOTIFY changed)
    /// Seconds from the start. A variant list: the chart axis takes mark values of any scale (numbers, texts, dates).
    Q_PROPERTY(QVariantList xTicks READ xTicks NOTIFY changed)
    /// The zone list shows: zones are known and some time fell into them.
    Q_PROPERTY(bool hasZones READ hasZones NOTIFY changed)
    /// One row per zone, in order.
    Q_PROPERTY(QList<vexlo::activity::HeartRateZoneRow> zoneRows READ zoneRows NOTIFY changed)
    /// Seconds in each zone from the readings, by zone number; the coach reads it.
    Q_PROPERTY(QList<vexlo::activity::ZoneTimeValue> timeInZones READ timeInZonesValue NOTIFY changed)

public:
    explicit HeartRateSectionPresenter(QObject* parent = nullptr);

    QVariant workout() const { return workoutValue_; }
    void setWorkout(const QVariant& value);
    QList<HeartRateSampleValue> heartRateSamples() const { return samples_; }
    void setHeartRateSamples(const QList<HeartRateSampleValue>& samples);
    QVariant heartRateZones() const { return zonesValue_; }
    void setHeartRateZones(const QVariant& value);

    bool shown() const { return shown_; }
    QString title() const;
    QString averageText() const { return averageText_; }
    QString maxText() const { return maxText_; }
    QString averageLabel() const;
    QString maxLabel() const;
    QString unitText() const;
    bool hasChart() const { return !chartLines_.isEmpty(); }
    QList<ui::ChartLine> chartLines() const { return chartLines_; }
    ui::ChartDomain yDomain() const { return yDomain_; }
    ui::ChartDomain xDomain() const { return xDomain_; }
    QVariantList xTicks() const { return xTicks_; }
    bool hasZones() const { return !zoneRows_.isEmpty(); }
    QList<HeartRateZoneRow> zoneRows() const { return zoneRows_; }
    QList<ZoneTimeValue> timeInZonesValue() const { return timeInZones_; }
    /// The seconds' elapsed text, as the chart's time labels read; none for a value that is no number.
    Q_INVOKABLE QVariant elapsedLabel(const QVariant& seconds) const;

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void inputsChanged();
    void changed();

private:
    bool dark_ = false;
    void refresh();

    QVariant workoutValue_;
    QList<HeartRateSampleValue> samples_;
    QVariant zonesValue_;

    bool shown_ = false;
    QString averageText_;
    QString maxText_;
    QList<ui::ChartLine> chartLines_;
    ui::ChartDomain yDomain_{0.0, 10.0};
    ui::ChartDomain xDomain_;
    QVariantList xTicks_;
    QList<HeartRateZoneRow> zoneRows_;
    QList<ZoneTimeValue> timeInZones_;
};

} // namespace vexlo::activity
