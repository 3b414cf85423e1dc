#pragma once

// The yearly step goal of each year. "yearlyStepGoal" is the goal of the current year, which the widgets and the
// home tab read; a finished year keeps the goal it had once a later change would otherwise stand for it, so
// that changing this year's goal never rewrites last year's figures.

#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

namespace vexlo {

/// The goal kept for `year` and for every earlier year back to the year of the entry before it.
struct YearlyGoalEntry
{
    Q_GADGET
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(qint64 goal MEMBER goal)

public:
    int year = 0;
    qint64 goal = 0;

    bool operator==(const YearlyGoalEntry&) const = default;

    /// {"year": whole number, "goal": whole number}.
    QJsonObject toJson() const;
    /// None when either key is missing or of another type.
    static std::optional<YearlyGoalEntry> fromJson(const QJsonObject& object);
};

namespace YearlyGoalHistory {

/// The current goal and the goals kept for finished years.
struct Goals
{
    qint64 current = 0;
    /// Oldest year first.
    QList<YearlyGoalEntry> kept;
    bool operator==(const Goals&) const = default;
};

/// The goal of `year`: the current goal for the current year (and later); for a finished year, the first kept
/// entry of that year or a later one, else the current goal (it has not changed since that year).
qint64 goalOf(const Goals& goals, int year, int currentYear);
/// `goals` with `year`'s goal set to `goal`. The years before it keep the goal they have now; a finished year
/// keeps its goal in an entry of its own, the current year's goal is the current one.
Goals withGoal(Goals goals, int year, qint64 goal, int currentYear);

/// The same on the settings ("yearlyStepGoal", "yearlyStepGoalHistory") and the calendar year of now. A goal the
/// goal ruler does not offer is refused (false).
qint64 goalOf(int year);
bool setGoal(int year, qint64 goal);
int currentYear();

} // namespace YearlyGoalHistory
} // namespace vexlo
