#pragma once
// The Activity tab's workout starter and search models as a test scripts them: each call goes to the function a
// test set; one not set answers no workout, no model and does nothing.
#include "app/activity/ActivityServices.h"

namespace vexlo::test {

class ScriptedWorkoutStarter final : public activity::WorkoutStarter
{
public:
    std::function<bool()> onHasWorkoutConfiguration;
    std::function<bool()> onIsMirrored;
    std::function<bool()> onWatchWorkoutActive;
    std::function<void(health::WorkoutConfiguration)> onSelectWorkout;
    std::function<void(int)> onSelectTab;

    bool hasWorkoutConfiguration() const override { return onHasWorkoutConfiguration && onHasWorkoutConfiguration(); }
    bool isMirrored() const override { return onIsMirrored && onIsMirrored(); }
    bool watchWorkoutActive() const override { return onWatchWorkoutActive && onWatchWorkoutActive(); }
    void selectWorkout(health::WorkoutConfiguration configuration) override
    {
        if (onSelectWorkout)
            onSelectWorkout(configuration);
    }
    void selectTab(int tab) override
    {
        if (onSelectTab)
            onSelectTab(tab);
    }
};

class ScriptedSearchModels final : public activity::SearchModelAvailability
{
public:
    std::function<void(std::function<void(bool)>)> onPrivateCloudModelAvailable;
    std::function<std::optional<QString>()> onSystemModelUnavailableReason;

    void privateCloudModelAvailable(std::function<void(bool)> answer) override
    {
        if (onPrivateCloudModelAvailable)
            onPrivateCloudModelAvailable(std::move(answer));
        else
            answer(false);
    }
    std::optional<QString> systemModelUnavailableReason() const override
    {
        if (onSystemModelUnavailableReason)
            return onSystemModelUnavailableReason();
        return QStringLiteral("no model");
    }
};

} // namespace vexlo::test
