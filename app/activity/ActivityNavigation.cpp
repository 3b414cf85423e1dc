#include "app/activity/ActivityNavigation.h"

#include "platform/core/Log.h"

#include <QMetaMethod>

namespace vexlo::activity {

bool ActivityNavigation::hasOpener() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ActivityNavigation::workoutOpened));
}

bool ActivityNavigation::open(const QUuid& workoutId)
{
    if (workoutId.isNull())
        return false;
    if (!hasOpener()) {
        Log::line(u"ActivityNavigation", u"No screen opens workouts in this build");
        return false;
    }
    Q_EMIT workoutOpened(workoutId);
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
