#include "app/presentation/charts/HourlyStepsChartModel.h"

#include "app/settings/SettingsSuite.h"
#include "app/steps/StepSettings.h"

#include <algorithm>

namespace vexlo::presentation {

HourlyStepsChartModel::HourlyStepsChartModel(QObject* parent) : QAbstractListModel(parent)
{
    m_settings = StepChartSettings::read();
    connect(&settingsSuite(), &DefaultsSuite::valueChanged, this, [this](const QString& key) {
        if (StepChartSettings::isReadKey(key))
            reloadSettings();
    });
}

int HourlyStepsChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant HourlyStepsChartModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HourlyStepData& hour = m_hours.at(index.row());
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
    if (m_hours == hours)
        return;
    const bool sameHours =
        hours.size() == m_hours.size() && std::equal(hours.cbegin(), hours.cend(), m_hours.cbegin(),
                                                     [](const auto& a, const auto& b) { return a.hour == b.hour; });
    if (sameHours) {
        // New heights for the same hours: a change, so the chart can animate the bars.
        m_hours = hours;
        Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        const int before = count();
        beginResetModel();
        m_hours = hours;
        endResetModel();
        if (count() != before)
            Q_EMIT countChanged();
    }
    Q_EMIT hourlyStepsChanged();
    Q_EMIT chartBarsChanged();
}

void HourlyStepsChartModel::setTotalSteps(qint64 steps)
{
    if (m_totalSteps == steps)
        return;
    m_totalSteps = steps;
    Q_EMIT totalStepsChanged();
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

void HourlyStepsChartModel::setDate(const QDateTime& date)
{
    if (m_date == date)
        return;
    m_date = date;
    Q_EMIT dateChanged();
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

qint64 HourlyStepsChartModel::goal() const
{
    if (!m_date.isValid())
        return StepSettings::goalInForce(QString(), {}, m_settings.currentGoal);
    return m_settings.goalOn(m_date, DayCalendar::current());
}

QColor HourlyStepsChartModel::barColor() const
{
    return stepBarColor(m_totalSteps, goal(), m_settings.inProgress, m_settings.completed);
}

void HourlyStepsChartModel::reloadSettings()
{
    m_settings = StepChartSettings::read();
    Q_EMIT looksChanged();
    Q_EMIT chartBarsChanged();
}

QList<ui::ChartBar> HourlyStepsChartModel::chartBars() const
{
    const QColor color = barColor();
    QList<ui::ChartBar> bars;
    bars.reserve(m_hours.size());
    for (const HourlyStepData& hour : m_hours) {
        ui::ChartBar bar;
        bar.x = static_cast<int>(hour.hour);
        bar.y = static_cast<double>(hour.steps);
        bar.color = color;
        bars.append(bar);
    }
    return bars;
}

} // namespace vexlo::presentation
