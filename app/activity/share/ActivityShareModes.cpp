/*
 * Decides from the number of route points which share modes and exports a workout offers, and
 * builds its card's name.
 */
#include "app/activity/share/ActivityShareModes.h"

namespace vexlo::activity {

QString shareModeTitle(presentation::ShareMode mode)
{
    return displayName(mode);
}

QList<presentation::ShareMode> availableShareModes(qsizetype routeCoordinateCount)
{
    QList<presentation::ShareMode> modes;
    for (presentation::ShareMode mode : allCases<presentation::ShareMode>()) {
        // A single kept place counts as 1, so overlay and frame are offered while the GPX export
        // is not.
        const bool needsRoute = mode == presentation::ShareMode::overlay || mode == presentation::ShareMode::frame;
        if (!needsRoute || routeCoordinateCount > 0)
            modes.append(mode);
    }
    return modes;
}

QString shareCardID(const QUuid& workoutId)
{
    return QStringLiteral("workout-") + workoutId.toString(QUuid::WithoutBraces).toUpper();
}

bool offersGPXExport(qsizetype routeCoordinateCount)
{
    return routeCoordinateCount >= 2;
}

} // namespace vexlo::activity
