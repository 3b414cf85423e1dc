#pragma once
// The unit-free workout search: what the language model's filter becomes, what the workout database runs and
// what the search summary line describes. Header-only for the same readers as WorkoutType.h.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo {

struct WorkoutSearchQuery
{
    enum class Sort { newest, longestDuration, longestDistance, fastestPace, mostCalories };

    QStringList activityTypes;          ///< kind names to match; empty matches every kind
    std::optional<QDateTime> startDate; ///< start at or after
    std::optional<QDateTime> endDate;   ///< start before (exclusive)
    std::optional<int> startHour;       ///< 0 to 23, inclusive
    std::optional<int> endHour;         ///< 0 to 23, inclusive; below the start the window wraps past midnight
    QList<int> daysOfWeek;              ///< 1 Sunday to 7 Saturday; empty matches every day
    std::optional<double> minDistanceMeters;
    std::optional<double> maxDistanceMeters;
    std::optional<double> minDuration; ///< seconds
    std::optional<double> maxDuration; ///< seconds
    Sort sort = Sort::newest;
    std::optional<int> limit;

    bool operator==(const WorkoutSearchQuery&) const = default;

    /// True when no field is set: no kinds, dates, hours, days or bounds, `newest`, no limit.
    bool isEmpty() const
    {
        return activityTypes.isEmpty() && !startDate && !endDate && !startHour && !endHour && daysOfWeek.isEmpty() &&
               !minDistanceMeters && !maxDistanceMeters && !minDuration && !maxDuration && sort == Sort::newest &&
               !limit;
    }

    /// Whether a workout of `workoutType` (its stored name) passes the kind check: some entry, trimmed and not
    /// blank, contains the name or is contained in it, ignoring case. A list of blank entries matches nothing.
    bool matchesActivity(QStringView workoutType) const
    {
        if (activityTypes.isEmpty())
            return true;
        for (const auto& entry : activityTypes) {
            const QString trimmed = entry.trimmed();
            if (trimmed.isEmpty())
                continue;
            if (workoutType.contains(trimmed, Qt::CaseInsensitive) ||
                (!workoutType.isEmpty() && QStringView(trimmed).contains(workoutType, Qt::CaseInsensitive)))
                return true;
        }
        return false;
    }
};

/// The case name of a sort ("longestDistance").
inline QString sortName(WorkoutSearchQuery::Sort sort)
{
    switch (sort) {
    case WorkoutSearchQuery::Sort::newest:
        return QStringLiteral("newest");
    case WorkoutSearchQuery::Sort::longestDuration:
        return QStringLiteral("longestDuration");
    case WorkoutSearchQuery::Sort::longestDistance:
        return QStringLiteral("longestDistance");
    case WorkoutSearchQuery::Sort::fastestPace:
        return QStringLiteral("fastestPace");
    case WorkoutSearchQuery::Sort::mostCalories:
        return QStringLiteral("mostCalories");
    }
    return QStringLiteral("newest");
}

} // namespace vexlo
