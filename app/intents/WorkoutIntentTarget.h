#pragma once
// What the workout intents ask of the workout controller; the composition root implements it over the
// controller, and tests over a fake.

namespace vexlo::intents {

class WorkoutIntentTarget
{
public:
    virtual ~WorkoutIntentTarget() = default;

    /// The session state's raw value: 1 not started, 2 running, 3 ended, 4 paused, 5 prepared, 6 stopped.
    virtual int state() const = 0;
    /// True while the session is the watch's, mirrored here.
    virtual bool isMirrored() const = 0;
    virtual void pauseWorkout() = 0;
    virtual void resumeWorkout() = 0;
    virtual void endWorkout() = 0;
    /// True while an end the health store could not save waits for a retry.
    virtual bool isEndUnsaved() const = 0;
    /// True from a pause or resume until the session recorded it or refused it (the device is full).
    virtual bool isControlPending() const = 0;
};

} // namespace vexlo::intents
