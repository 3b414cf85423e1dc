#pragma once
// The collaborators of the data store and of its workout follow-up that a test or a bench does not watch: no
// workout side (nothing to migrate, each import done at once), an application in the foreground, no notification
// service and no place. They hold no state, so one set serves every store of the process.
#include "app/steps/DataStoreServices.h"
#include "app/workouts/store/WorkoutStoreServices.h"

namespace vexlo::test {

class NoStepStoreWorkouts final : public StepStoreWorkouts
{
public:
    void migrateRepositoryIfNeeded() override {}
    void importWorkouts(Done done) override { done(); }
};

/// Taken as in the foreground, so that nothing is posted.
class ForegroundApplication final : public ApplicationActivity
{
public:
    bool isApplicationActive() const override { return true; }
};

class NoWorkoutCompletionNotifications final : public WorkoutCompletionNotifications
{
public:
    void notifyCompletion(const WorkoutData&, std::function<void()> done) override { done(); }
};

class NoVenueLocator final : public VenueLocator
{
public:
    void currentVenue(Answer answer) override { answer(std::nullopt); }
};

inline DataStoreServices noStepStoreServices()
{
    static NoStepStoreWorkouts workouts;
    static const ForegroundApplication application;
    return {workouts, application};
}

} // namespace vexlo::test
