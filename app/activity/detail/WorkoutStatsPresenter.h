#pragma once
// What the stats sheet binds outside the heart-rate, effort and comparison sections: the header, the stat grid,
// the splits table and the recorded-by footer of one workout, redrawn live when the unit settings or the
// appearance change.
#include "app/activity/detail/SplitRowsModel.h"
#include "app/activity/detail/WorkoutStats.h"
#include "app/settings/SettingsFollower.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include <QColor>
#include <QObject>

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

class WorkoutStatsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY inputsChanged)
    /// A whole number, or undefined.
    Q_PROPERTY(QVariant stepCount READ stepCount WRITE setStepCount NOTIFY inputsChanged)
    /// `splitValues`.
    Q_PROPERTY(QVariant splits READ splits WRITE setSplits NOTIFY inputsChanged)
    /// `heartRateSampleValues` and `heartRateZonesValue`, for the splits' heart rates.
    Q_PROPERTY(QList<vexlo::activity::HeartRateSampleValue> heartRateSamples READ heartRateSamples WRITE
                   setHeartRateSamples NOTIFY inputsChanged)
    Q_PROPERTY(QVariant heartRateZones READ heartRateZones WRITE setHeartRateZones NOTIFY inputsChanged)
    Q_PROPERTY(vexlo::activity::RecordingDeviceValue recordingDevice READ recordingDevice WRITE setRecordingDevice
                   NOTIFY inputsChanged)

    Q_PROPERTY(bool hasWorkout READ hasWorkout NOTIFY changed)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY changed)
    Q_PROPERTY(QColor kindColor READ kindColor NOTIFY changed)
    /// "Indoor" or "Outdoor", or empty.
    Q_PROPERTY(QString placeLabel READ placeLabel NOTIFY changed)
    Q_PROPERTY(QString kindName READ kindName NOTIFY changed)
    /// "Wednesday, June 4, 2025 at 7:05 AM".
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
    /// Undefined, or {symbol, text, primaryColorName, secondaryColorName}.
    Q_PROPERTY(QVariant temperature READ temperature NOTIFY changed)
    Q_PROPERTY(QVariant humidity READ humidity NOTIFY changed)
    /// The grid's cells in order: {key, title, value, unit, icon, colorName, hidden}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    /// The splits table, `shown` only for the kinds with splits and a workout that has some.
    Q_PROPERTY(vexlo::activity::SplitsPresenter* splitsTable READ splitsTable CONSTANT)
    Q_PROPERTY(bool hasRecordingDevice READ hasRecordingDevice NOTIFY changed)
    Q_PROPERTY(QString recordedByText READ recordedByText NOTIFY changed)
    Q_PROPERTY(QString deviceSymbol READ deviceSymbol NOTIFY changed)

public:
    explicit WorkoutStatsPresenter(QObject* parent = nullptr);

    QVariant workout() const { return workoutValue_; }
    void setWorkout(const QVariant& value);
    QVariant stepCount() const { return stepCountValue_; }
    void setStepCount(const QVariant& value);
    QVariant splits() const { return splitsValue_; }
    void setSplits(const QVariant& value);
    QList<HeartRateSampleValue> heartRateSamples() const { return samples_; }
    void setHeartRateSamples(const QList<HeartRateSampleValue>& samples);
    QVariant heartRateZones() const { return zonesValue_; }
    void setHeartRateZones(const QVariant& value);
    RecordingDeviceValue recordingDevice() const { return device_; }
    void setRecordingDevice(const RecordingDeviceValue& value);

    bool hasWorkout() const { return hasWorkout_; }
    QString symbolName() const { return symbolName_; }
    QColor kindColor() const { return kindColor_; }
    QString placeLabel() const { return placeLabel_; }
    QString kindName() const { return kindName_; }
    QString dateLine() const { return dateLine_; }
    QVariant temperature() const { return temperature_; }
    QVariant humidity() const { return humidity_; }
    QVariantList cards() const { return cards_; }
    SplitsPresenter* splitsTable() { return &splits_; }
    bool hasRecordingDevice() const { return !recordedByText_.isEmpty(); }
    QString recordedByText() const { return recordedByText_; }
    QString deviceSymbol() const { return deviceSymbol_; }

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void settingsChanged();
    void inputsChanged();
    void changed();

private:
    bool dark_ = false;
    void setInput(QVariant& slot, const QVariant& value);
    void refresh();

    QVariant workoutValue_;
    QVariant stepCountValue_;
    QVariant splitsValue_;
    QList<HeartRateSampleValue> samples_;
    QVariant zonesValue_;
    RecordingDeviceValue device_;

    bool hasWorkout_ = false;
    QString symbolName_;
    QColor kindColor_;
    QString placeLabel_;
    QString kindName_;
    QString dateLine_;
    QVariant temperature_;
    QVariant humidity_;
    QVariantList cards_;
    SplitsPresenter splits_;
    QString recordedByText_;
    QString deviceSymbol_;
    SettingsFollower settings_;
};

} // namespace vexlo::activity
