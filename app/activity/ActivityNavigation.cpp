#include "app/activity/ActivityNavigation.h"

#include "platform/core/Log.h"

namespace vexlo::activity {

namespace {

ActivityNavigation::Opener& opener()
{
    static ActivityNavigation::Opener instance;
    return instance;
}

} // namespace

void ActivityNavigation::setOpener(Opener next)
{
    opener() = std::move(next);
}

bool ActivityNavigation::hasOpener()
{
    return bool(opener());
}

bool ActivityNavigation::open(const QUuid& workoutId)
{
    if (workoutId.isNull())
        return false;
    if (!opener()) {
        Log::line(u"ActivityNavigation", u"No screen opens workouts in this build");
        return false;
    }
    // A copy: the opener may replace itself while it runs.
    const Opener current = opener();
    current(workoutId);
    return true;
}

bool ActivityNavigation::openWorkout(const QString& workoutId)
{
    // Only the plain 36-character form that the list models write; braces or other wrappings are no id.
    if (workoutId.size() != 36)
        return false;
    return open(QUuid::fromString(workoutId));
}

} // namespace vexlo::activity
