/*
 * Converts boards to and from their text keys, where "world" needs no test of its own because
 * whatever is not a valid group key reads as the world board.
 */
#include "app/shell/links/TrodboardBoard.h"

#include "app/shell/links/UuidText.h"

namespace vexlo {

namespace {
constexpr QLatin1StringView groupPrefix("group:");
}

QString TrodboardBoard::key() const
{
    if (kind == Kind::world)
        return QStringLiteral("world");
    return groupPrefix + groupId.toString(QUuid::WithoutBraces).toUpper();
}

TrodboardBoard TrodboardBoard::fromKey(const QString& key)
{
    if (const auto id = groupID(key))
        return group(*id);
    return world();
}

std::optional<QUuid> groupID(const QString& boardKey)
{
    // Case matters in the prefix, though not in the UUID's digits.
    if (!boardKey.startsWith(groupPrefix))
        return std::nullopt;
    return uuidFromText(QStringView(boardKey).mid(groupPrefix.size()));
}

} // namespace vexlo
