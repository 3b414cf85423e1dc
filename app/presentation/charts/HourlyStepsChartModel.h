#pragma once
// The bars of one day's hourly steps, all in one colour: the goal colour once the day's total reached the goal in
// force that day.
#include "app/foundation/SaturatingMath.h"
#include "app/presentation/charts/StepChartPresenter.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/ui/charts/ChartSeries.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

class HourlyStepsChartModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// A list of HourlyStepData as a day record holds it; anything else reads as no hours. A QVariant: the chart
    /// views hand it through a `var` that starts as an empty script array.
    /// The settings whose goal and colour changes redraw it (a SettingsManager), set by its view; none (a widget's
    /// snapshot) draws with the settings as they were when it was made.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    Q_PROPERTY(QVariant hourlySteps READ hourlyStepsVariant WRITE setHourlyStepsVariant NOTIFY hourlyStepsChanged)
    Q_PROPERTY(double totalSteps READ totalStepsValue WRITE setTotalStepsValue NOTIFY totalStepsChanged)
    /// The day shown; it picks the goal in force.
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(double goal READ goalValue NOTIFY looksChanged)
    Q_PROPERTY(bool goalReached READ isGoalReached NOTIFY looksChanged)
    /// A colour for every bar whatever the goal (the hourly widget's in-progress colour); unset for the goal's.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY looksChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The bars as the Chart item takes them (x: the hour, y: the steps, the bar colour), in the given order.
    Q_PROPERTY(QList<vexlo::ui::ChartBar> chartBars READ chartBars NOTIFY chartBarsChanged)
    /// What a screen reader says for the chart: "Steps by hour: 8,727 steps".
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY totalStepsChanged)

public:
    enum Role { HourRole = Qt::UserRole + 1, StepsRole };
    Q_ENUM(Role)

    explicit HourlyStepsChartModel(QObject* parent = nullptr);

    QObject* settingsObject() const { return follower_.manager(); }
    void setSettingsObject(QObject* settings);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<HourlyStepData>& hourlySteps() const { return hours_; }
    void setHourlySteps(const QList<HourlyStepData>& hours);
    QVariant hourlyStepsVariant() const { return QVariant::fromValue(hours_); }
    void setHourlyStepsVariant(const QVariant& hours) { setHourlySteps(hours.value<QList<HourlyStepData>>()); }
    qint64 totalSteps() const { return totalSteps_; }
    void setTotalSteps(qint64 steps);
    double totalStepsValue() const { return static_cast<double>(totalSteps_); }
    void setTotalStepsValue(double steps) { setTotalSteps(saturatingFromDouble(steps)); }
    QDateTime date() const { return date_; }
    void setDate(const QDateTime& date);

    int count() const { return static_cast<int>(hours_.size()); }
    /// The goal in force on `date` (the current goal without a date).
    qint64 goal() const;
    double goalValue() const { return static_cast<double>(goal()); }
    bool isGoalReached() const { return totalSteps_ >= goal(); }
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor barColor() const;
    QList<ui::ChartBar> chartBars() const;
    QString accessibleName() const;

    /// "6:00" for the hour 6; "" for a value that is not whole.
    Q_INVOKABLE QString xLabel(double value) const { return hourAxisLabel(value); }
    /// The step count as a plain number.
    Q_INVOKABLE QString yLabel(double value) const { return plainStepsAxisLabel(value); }

    void reloadSettings();

Q_SIGNALS:
    void settingsManagerChanged();
    void hourlyStepsChanged();
    void totalStepsChanged();
    void dateChanged();
    void looksChanged();
    void countChanged();
    void chartBarsChanged();

private:
    QColor color_;
    QList<HourlyStepData> hours_;
    qint64 totalSteps_ = 0;
    QDateTime date_;
    StepChartSettings settings_;
    SettingsFollower follower_;
};

} // namespace vexlo::presentation
