#pragma once
// What the data store asks, for a test or a bench that watches none of it: no workout side (nothing to migrate,
// each import done at once) and an application in the foreground. They hold no state, so one set serves every store
// of the process.
#include "app/settings/SettingsSuite.h"
#include "app/steps/DataStoreServices.h"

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

inline DataStoreServices noStepStoreServices()
{
    static NoStepStoreWorkouts workouts;
    static const ForegroundApplication application;
    return {workouts, application, settingsSuite()};
}

} // namespace vexlo::test
