#pragma once

#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/health/WorkoutSession.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// The health store on `HealthStore::defaultPath()`, asking for access in the platform's sheet (which the root view
/// shows), the live workouts' sessions over it and, while the simulated device runs, its workout sensors, which feed
/// those sessions.
struct HealthServices
{
    // Before the store that asks through it, so that it outlives the store.
    health::HealthAccessSheet accessSheet{QGuiApplication::applicationName()};
    std::unique_ptr<health::HealthStore> store;
    std::unique_ptr<health::WorkoutSessionService> sessions;
    std::unique_ptr<health::LiveWorkoutSensors> sensors;
};

std::unique_ptr<HealthServices> makeHealthServices(const health::SimulatedDeviceOptions& device);

/// At quit, before the managers and the static objects go: background work ends and drains, then the stores close
/// (SQLite folds each write-ahead log back into its file; the sessions' connection goes before the store's). Work
/// still running while exit destroys what it reads would crash. Runs before the managers are destroyed, with the
/// health services and the workout database, and once more as the last step of every exit, for the exits before
/// they are built; a second run finds nothing left to do.
void closeStores(HealthServices* healthServices = nullptr, WorkoutRepository* workouts = nullptr);

} // namespace vexlo::compose
