#pragma once
// What the data store asks of the managers around it and acts on the answer of. What it only tells them it
// announces with its signals instead, and each listener connects to those where it is composed.
#include "platform/defaults/DefaultsSuite.h"
#include <functional>

namespace vexlo {

/// Whether the application is in the foreground, read when today's goal is checked: the goal and halfway
/// notifications are decided with the state of that moment.
class ApplicationActivity
{
public:
    virtual ~ApplicationActivity() = default;
    virtual bool isApplicationActive() const = 0;
};

/// What the step store asks of the workout side: the workout database's one-time migration (while the store is
/// built) and the import of new workouts, whose end it waits for.
class StepStoreWorkouts
{
public:
    using Done = std::function<void()>;
    virtual ~StepStoreWorkouts() = default;
    virtual void migrateRepositoryIfNeeded() = 0;
    /// Imports the health store's new workouts; `done` runs on the GUI thread once the import has ended.
    virtual void importWorkouts(Done done) = 0;
};

/// The collaborators of the data store; each outlives it.
struct DataStoreServices
{
    StepStoreWorkouts& workouts;
    const ApplicationActivity& application;
    /// The settings suite the step days are kept in ("stepRecords").
    DefaultsSuite& settings;
};

} // namespace vexlo
