/*
 * Works out a year's step goal from the current goal and a list of kept entries, and changes a
 * goal without altering earlier years. The functions taking Goals compute on plain values; the
 * others feed them from the settings and the clock. The kept list must stay in ascending year
 * order.
 */
#include "app/settings/YearlyGoalHistory.h"

#include "app/foundation/JsonCoding.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace vexlo {

QJsonObject YearlyGoalEntry::toJson() const
{
    return QJsonObject{{QStringLiteral("year"), year}, {QStringLiteral("goal"), goal}};
}

std::optional<YearlyGoalEntry> YearlyGoalEntry::fromJson(const QJsonObject& object)
{
    const auto year = Json::readInteger(object.value(QLatin1StringView("year")));
    const auto goal = Json::readInteger(object.value(QLatin1StringView("goal")));
    // The range is checked before the cast, so narrowing to int cannot change the year.
    if (!year || !goal || *year < 1 || *year > 9999)
        return std::nullopt;
    return YearlyGoalEntry{static_cast<int>(*year), *goal};
}

namespace YearlyGoalHistory {

qint64 goalOf(const Goals& goals, int year, int currentYear)
{
    if (year >= currentYear)
        return goals.current;
    // An entry covers its own year and the years back to the previous entry. With 2022: 5 and
    // 2024: 8 kept, 2021 and 2022 give 5, 2023 gives 8, and a past year after 2024 gives the
    // current goal.
    const auto kept = std::find_if(goals.kept.cbegin(), goals.kept.cend(),
                                   [year](const YearlyGoalEntry& entry) { return entry.year >= year; });
    return kept != goals.kept.cend() ? kept->goal : goals.current;
}

namespace {

/// Sets the entry of `year`, keeping the list in year order.
void keep(QList<YearlyGoalEntry>& kept, int year, qint64 goal)
{
    const auto at = std::lower_bound(kept.begin(), kept.end(), year,
                                     [](const YearlyGoalEntry& entry, int y) { return entry.year < y; });
    if (at != kept.end() && at->year == year)
        at->goal = goal;
    else
        kept.insert(at, YearlyGoalEntry{year, goal});
}

} // namespace

Goals withGoal(Goals goals, int year, qint64 goal, int currentYear)
{
    year = std::min(year, currentYear);
    // The year before keeps what it has now, whatever the change does to the entry it was counted under.
    if (year > 1)
        keep(goals.kept, year - 1, goalOf(goals, year - 1, currentYear));
    if (year == currentYear)
        goals.current = goal;
    else
        keep(goals.kept, year, goal);
    return goals;
}

int currentYear()
{
    return Calendar::dayOf(Clock::now()).year();
}

qint64 goalOf(int year)
{
    return goalOf({Settings::yearlyStepGoal().read(), Settings::yearlyStepGoalHistory().read()}, year, currentYear());
}

bool setGoal(int year, qint64 goal)
{
    if (!Settings::isYearlyStepGoal(goal))
        return false;
    const Goals before{Settings::yearlyStepGoal().read(), Settings::yearlyStepGoalHistory().read()};
    // Returning here also keeps withGoal() from adding entries when the goal already holds.
    if (goalOf(before, year, currentYear()) == goal)
        return true;
    const Goals after = withGoal(before, year, goal, currentYear());
    // The history is written first because it holds the old goal for past years; in the other
    // order, a past year with no entry would briefly read the new current goal.
    if (after.kept != before.kept)
        Settings::yearlyStepGoalHistory().write(after.kept);
    if (after.current != before.current)
        Settings::yearlyStepGoal().write(after.current);
    return true;
}

} // namespace YearlyGoalHistory
} // namespace vexlo
