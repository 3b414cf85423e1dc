/*
 * Opens the health store, its workout sessions and optional simulated sensors in order of
 * dependency, and shuts them down by stopping the sources of work before closing what that work
 * uses.
 */
#include "app/shell/compose/Health.h"

#include "platform/core/SerialQueue.h"
#include <QThreadPool>

namespace vexlo::compose {

std::unique_ptr<HealthServices> makeHealthServices(const health::SimulatedDeviceOptions& device)
{
    auto services = std::make_unique<HealthServices>();
    // The sheet lives inside the heap-allocated `services`, so its address stays the same when the
    // pointer is returned.
    services->store = health::HealthStore::open(health::HealthStore::defaultPath(), services->accessSheet);
    services->sessions = health::WorkoutSessionService::open(*services->store, health::HealthStore::defaultPath());
    if (device.enabled) {
        services->sensors = std::make_unique<health::LiveWorkoutSensors>(
            *services->sessions, health::LiveWorkoutSensors::replayedRoutePace());
        services->sensors->start();
    }
    return services;
}

void closeStores(HealthServices* healthServices, WorkoutRepository* workouts)
{
    health::stopSimulatedDevice();
    // Sensors exist only when the simulated device was enabled at start.
    if (healthServices && healthServices->sensors)
        healthServices->sensors->stop();
    SerialQueue::stopAll();
    // Blocks until the global pool's running and queued tasks are finished, so none of them meets
    // a closed store below.
    QThreadPool::globalInstance()->waitForDone();
    if (healthServices) {
        healthServices->sessions->close();
        healthServices->store->close();
    }
    if (workouts)
        workouts->close();
}

} // namespace vexlo::compose
