/*
 * Turns one day's step counts by hour into list rows and Chart bars that share a single colour.
 * The hours, the day's total and the date come in through separate setters; the total is taken as
 * given, not summed from the hours. The shared colour is worked out on each read from the total,
 * the goal and a snapshot of the settings, so a setter that touches one of its inputs also signals
 * the looks and the bars as changed. The settings follower calls reloadSettings, which replaces
 * the snapshot.
 */
#include "app/presentation/charts/HourlyStepsChartModel.h"

#include "app/foundation/CountText.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/StepSettings.h"

#include <algorithm>

namespace vexlo::presentation {

// Members are built in declaration order, so the settings snapshot exists before the follower
// whose callback replaces it.
HourlyStepsChartModel::HourlyStepsChartModel(QObject* parent)
    : QAbstractListModel(parent), settings_(StepChartSettings::read()),
      follower_(this, StepChartSettings::changeSignals(), [this] { reloadSettings(); })
{
}

void HourlyStepsChartModel::setSettingsObject(QObject* settings)
{
    if (!follower_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    reloadSettings();
    Q_EMIT settingsManagerChanged();
}

int HourlyStepsChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant HourlyStepsChartModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HourlyStepData& hour = hours_.at(index.row());
    switch (role) {
    case HourRole:
        return static_cast<int>(hour.hour);
    case StepsRole:
        return static_cast<double>(hour.steps);
    default:
        return {};
    }
}

QHash<int, QByteArray> HourlyStepsChartModel::roleNames() const
{
    return {{HourRole, "hour"}, {StepsRole, "steps"}};
}

void HourlyStepsChartModel::setHourlySteps(const QList<HourlyStepData>& hours)
{
    if (hours_ == hours)
        return;
    // The size test must come first: this form of std::equal reads as many hours from the old list
    // as the new one holds.
    const bool sameHours =
        hours.size() == hours_.size() && std::equal(hours.cbegin(), hours.cend(), hours_.cbegin(),
                                                    [](const auto& a, const auto& b) { return a.hour == b.hour; });
    if (sameHours) {
        // New heights for the same hours: a change, so the chart can animate the bars.
        hours_ = hours;
        // Equal lists have returned above, so there is at least one row here and both ends of the
        // range are valid.
        Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        // Hours 8 and 9 becoming 8, 9 and 10 take this path, and the count goes from 2 to 3.
        const int before = count();
        beginResetModel();
        hours_ = hours;
        endResetModel();
        if (count() != before)
            Q_EMIT countChanged();
    }
    Q_EMIT hourlyStepsChanged();
    Q_EMIT chartBarsChanged();
}

void HourlyStepsChartModel::setTotalSteps(qint64 steps)
{
    if (totalSteps_ == steps)
        return;
    totalSteps_ = steps;
    Q_EMIT totalStepsChanged();
    Q_EMIT looksChanged();
    // The total alone can recolour the bars: with a goal of 8,000, going from 7,900 to 8,100
    // changes them all.
    Q_EMIT chartBarsChanged();
}

void HourlyStepsChartModel::setDate(const QDateTime& date)
{
    if (date_ == date)
        return;
    date_ = date;
    Q_EMIT dateChanged();
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

qint64 HourlyStepsChartModel::goal() const
{
    if (!date_.isValid())
        return StepSettings::goalInForce(QString(), {}, settings_.currentGoal);
    return settings_.goalOn(date_, DayCalendar::current());
}

void HourlyStepsChartModel::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

QColor HourlyStepsChartModel::barColor() const
{
    // An invalid colour, which is also the initial value, leaves the choice to the goal.
    if (color_.isValid())
        return color_;
    return stepBarColor(totalSteps_, goal(), settings_.inProgress, settings_.completed);
}

void HourlyStepsChartModel::reloadSettings()
{
    settings_ = StepChartSettings::read();
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

QList<ui::ChartBar> HourlyStepsChartModel::chartBars() const
{
    const QColor color = barColor();
    QList<ui::ChartBar> bars;
    bars.reserve(hours_.size());
    for (const HourlyStepData& hour : hours_) {
        ui::ChartBar bar;
        bar.x = static_cast<int>(hour.hour);
        bar.y = static_cast<double>(hour.steps);
        bar.color = color;
        bars.append(bar);
    }
    return bars;
}

QString HourlyStepsChartModel::accessibleName() const
{
    return countText("HourlyStepsChart", "Steps by hour: %1 step(s)",
                     "Hourly step chart, spoken: the day's total steps", totalSteps_,
                     Calendar::current().locale.toString(totalSteps_));
}

} // namespace vexlo::presentation
