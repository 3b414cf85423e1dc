#pragma once

#include "app/settings/SettingsSuite.h"
#include "app/shell/compose/Health.h"
#include "app/steps/DataStore.h"
#include "app/watch/WatchConnectivityManager.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/watch/LinuxWatchSession.h"
#include "platform/widgets/WidgetCenter.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// The goal notifications are decided with the application's state when today's steps are checked.
class GuiApplicationActivity final : public ApplicationActivity
{
public:
    bool isApplicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
};

/// What the watch link reads of the stores.
class StoresForWatch final : public WatchConnectivityManager::Inputs
{
public:
    StoresForWatch(const DataStore& store, const DataStoreWorkouts& workouts) : store_(store), workouts_(workouts) {}
    int currentStreakCount() const override { return store_.currentStreakCount(); }
    double maxHeartRate() const override { return workouts_.maxHeartRateForZones(); }

private:
    const DataStore& store_;
    const DataStoreWorkouts& workouts_;
};

/// The workout database, the store's workout side, the data store and the watch link, in this order: the data
/// store asks the workout side (whose database it migrates while it is built), the watch link reads both.
struct Steps
{
    Steps(health::HealthStore& healthStore, const health::AccessRequest& healthTypes)
        : dataStoreWorkouts(healthStore, workoutRepository, settingsSuite()),
          dataStore(healthStore, {dataStoreWorkouts, application, settingsSuite()}, healthTypes)
    {
    }

    WorkoutRepository workoutRepository{WorkoutRepository::sharedContainer()};
    DataStoreWorkouts dataStoreWorkouts;
    GuiApplicationActivity application;
    DataStore dataStore;
    StoresForWatch watchInputs{dataStore, dataStoreWorkouts};
    WatchConnectivityManager watchLink{std::make_shared<watch::LinuxWatchSession>(), watchInputs};
};

/// The stores, with the watch link and the widget centre following what they announce.
std::unique_ptr<Steps> makeSteps(HealthServices& health, const health::AccessRequest& healthTypes,
                                 widgets::WidgetCenter& widgetCenter);

} // namespace vexlo::compose
