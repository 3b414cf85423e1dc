#pragma once
// The daily goal screen's values: the goals its wheel offers, the milestone band of a goal and the walking
// distance a goal comes to.
#include "app/foundation/Units.h"

#include <QList>
#include <QString>

namespace vexlo::preferences {

/// 1000 to 20000 in steps of 500 (39 goals, ascending).
QList<qint64> goalRange();

/// The milestone feedback for a goal: a symbol, a named colour ("green", ..., "primary" for the fallback),
/// a localized title and description.
struct GoalBand
{
    QString symbol;
    QString colorName;
    QString title;
    QString description;

    bool operator==(const GoalBand&) const = default;
};

/// 1000-2999, 3000-4999, 5000-7999, 8000-9999, 10000-12999, 13000-15999 and 16000-20000 (both ends); any other
/// goal takes the fallback.
GoalBand goalBand(qint64 goal);

/// The goal walked, "%.2f %@": "7.60 km", "4.72 miles". Not localized.
QString estimatedDistanceText(qint64 goal, double kilometresPerStep, UnitSystem system);

} // namespace vexlo::preferences
