#pragma once
// A workout the intents act on: it keeps a log of what was asked of it, so a test sees whether an answer came
// before the action.
#include "app/intents/WorkoutIntentTarget.h"

#include <QStringList>

namespace vexlo::intents::test {

class FakeWorkoutIntentTarget : public WorkoutIntentTarget
{
public:
    explicit FakeWorkoutIntentTarget(int state = 1) : state_(state) {}

    int state() const override { return state_; }
    bool isMirrored() const override { return mirrored_; }
    void pauseWorkout() override { control(QStringLiteral("pause"), 4); }
    void resumeWorkout() override { control(QStringLiteral("resume"), 2); }
    void endWorkout() override
    {
        log.append(QStringLiteral("end"));
        state_ = stateAfterEnd;
        endUnsaved_ = unsavedAfterEnd;
    }
    bool isEndUnsaved() const override { return endUnsaved_; }
    bool isControlPending() const override { return controlPending_; }

    /// What an end leaves: 6 (stopped) while the save runs, 1 once it is saved.
    int stateAfterEnd = 1;
    bool unsavedAfterEnd = false;
    /// How a pause or resume fares: recorded at once, refused at once, or waiting for the session's answer.
    enum class Control { recorded, refused, pending };
    Control controlOutcome = Control::recorded;
    bool controlPending_ = false;
    bool endUnsaved_ = false;
    int state_ = 1;
    bool mirrored_ = false;
    QStringList log;

private:
    void control(const QString& name, int recordedState)
    {
        log.append(name);
        if (controlOutcome == Control::recorded)
            state_ = recordedState;
        controlPending_ = controlOutcome == Control::pending;
    }
};

} // namespace vexlo::intents::test
