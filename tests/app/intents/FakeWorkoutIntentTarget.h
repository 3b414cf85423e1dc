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
    void pauseWorkout() override { log.append(QStringLiteral("pause")); }
    void resumeWorkout() override { log.append(QStringLiteral("resume")); }
    void endWorkout() override { log.append(QStringLiteral("end")); }

    int state_ = 1;
    bool mirrored_ = false;
    QStringList log;
};

} // namespace vexlo::intents::test
