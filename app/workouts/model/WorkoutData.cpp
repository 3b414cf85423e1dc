/*
 * Holds the fixed set of workout type names as one shared constant, built on the first call and
 * handed out by reference from then on.
 */
#include "app/workouts/model/WorkoutData.h"

namespace vexlo {

// The local static is initialised once even when several threads make the first call, and callers
// may keep the reference. Lookups are exact and case-sensitive: "running" is not in the set.
const QSet<QString>& knownWorkoutTypeNames()
{
    // Every workout kind but the last, "Other".
    static const QSet<QString> names{
        QStringLiteral("Walking"),
        QStringLiteral("Running"),
        QStringLiteral("Cycling"),
        QStringLiteral("Swimming"),
        QStringLiteral("Hiking"),
        QStringLiteral("HIIT"),
        QStringLiteral("Traditional Strength Training"),
        QStringLiteral("Yoga"),
        QStringLiteral("Pilates"),
        QStringLiteral("Elliptical"),
        QStringLiteral("Rowing"),
        QStringLiteral("Dance"),
        QStringLiteral("Badminton"),
        QStringLiteral("Cooldown"),
        QStringLiteral("Core Training"),
        QStringLiteral("Functional Strength Training"),
        QStringLiteral("Jump Rope"),
        QStringLiteral("Mixed Cardio"),
        QStringLiteral("Pickleball"),
        QStringLiteral("Soccer"),
        QStringLiteral("Surfing"),
        QStringLiteral("Table Tennis"),
        QStringLiteral("Strength"),
    };
    return names;
}

} // namespace vexlo
