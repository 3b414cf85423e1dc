/*
 * Converts a goal change to and from a JSON object with two keys.
 */
#include "app/settings/GoalChangeEntry.h"

#include "app/foundation/JsonCoding.h"

namespace vexlo {

QJsonObject GoalChangeEntry::toJson() const
{
    return QJsonObject{{QStringLiteral("date"), date}, {QStringLiteral("goal"), goal}};
}

std::optional<GoalChangeEntry> GoalChangeEntry::fromJson(const QJsonObject& object)
{
    const auto date = Json::readString(object.value(QLatin1StringView("date")));
    const auto goal = Json::readInteger(object.value(QLatin1StringView("goal")));
    // Asks whether both were read, not whether they make sense: `isGoalChangeEntry` checks the
    // goal's range and the day.
    if (!date || !goal)
        return std::nullopt;
    return GoalChangeEntry{*date, *goal};
}

} // namespace vexlo
