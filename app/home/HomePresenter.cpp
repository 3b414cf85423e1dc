#include "app/home/HomePresenter.h"

#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Assign.h"

#include <QCoreApplication>

namespace vexlo {

QString periodPickerAccessibleName(const QString& period)
{
    //: Accessibility label of the home controls that show the period and open the calendar mode picker; %1 is the
    //: period ("Wednesday, June 18", "Week 25, Jun 16 - 22")
    return QCoreApplication::translate("HomePresenter", "%1. Choose Day, Week or Month").arg(period);
}

namespace {

/// The settings `HomeFigurePresenter::gather` reads.
std::vector<SettingsFollower::Signal> figureSettingsSignals()
{
    return {&SettingsManager::calendarViewModeChanged,     &SettingsManager::stepCountModeChanged,
            &SettingsManager::unitSystemChanged,           &SettingsManager::stepGoalChanged,
            &SettingsManager::goalChangeLogChanged,        &SettingsManager::restDaysChanged,
            &SettingsManager::weekStartsOnChanged,         &SettingsManager::homeInsightModeChanged,
            &SettingsManager::averageBaselineWindowChanged};
}

} // namespace

HomePresenter::HomePresenter(QObject* parent)
    : QObject(parent), settings_(this, figureSettingsSignals(), [this] { update(false); })
{
}

void HomePresenter::setSettingsObject(QObject* settings)
{
    if (!settings_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    Q_EMIT settingsManagerChanged();
    update(false);
}

void HomePresenter::setDataStore(DataStore* store)
{
    if (store_ == store)
        return;
    for (const auto& connection : storeConnections_)
        disconnect(connection);
    storeConnections_.clear();
    store_ = store;
    if (store) {
        const auto changed = [this] { update(false); };
        storeConnections_ = {
            connect(store, &DataStore::stepDailyRecordsChanged, this, changed),
            connect(store, &DataStore::weeklyRecordsCacheChanged, this, changed),
            connect(store, &DataStore::monthlyRecordsCacheChanged, this, changed),
            connect(store, &DataStore::stepCountChanged, this, changed),
            connect(store, &DataStore::distanceChanged, this, changed),
            connect(store, &DataStore::caloriesChanged, this, changed),
            connect(store, &DataStore::flightsClimbedChanged, this, changed),
            connect(store, &DataStore::messageChanged, this, changed),
            connect(store, &DataStore::currentStreakCountChanged, this, changed),
        };
    }
    Q_EMIT dataStoreChanged();
    update(true);
}

void HomePresenter::setSelectedDate(const QDateTime& date)
{
    if (!assign(selectedDate_, date))
        return;
    Q_EMIT selectedDateChanged();
    update(true);
}

void HomePresenter::setChartDateSelection(const QDateTime& date)
{
    // Two invalid dates are the same "none".
    if (!chartDate_.isValid() && !date.isValid())
        return;
    if (!assign(chartDate_, date))
        return;
    Q_EMIT chartDateSelectionChanged();
    update(false);
}

std::optional<QDateTime> HomePresenter::chartDate() const
{
    if (!chartDate_.isValid())
        return std::nullopt;
    return chartDate_;
}

void HomePresenter::refresh()
{
    update(false);
}

void HomePresenter::selectionChanged(const HomeInputs&) {}

void HomePresenter::update(bool selection)
{
    if (!store_ || !selectedDate_.isValid())
        return;
    const HomeInputs inputs = HomeFigurePresenter::gather(*store_, selectedDate_, chartDate());
    if (selection)
        selectionChanged(inputs);
    recompute(inputs);
}

} // namespace vexlo
