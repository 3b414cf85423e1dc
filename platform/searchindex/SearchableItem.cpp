#include "platform/searchindex/SearchableItem.h"

namespace vexlo::searchindex {

QString resultKey(const QString& entityType, const QString& identifier)
{
    return entityType + QLatin1Char('/') + identifier;
}

QString resultKey(const SearchableItem& item)
{
    return resultKey(item.entityType, item.identifier);
}

std::optional<ResultKeyParts> parseResultKey(const QString& key)
{
    // Entity types are plain names, so the first slash ends the type; identifiers may hold slashes of their own.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == key.size() - 1)
        return std::nullopt;
    return ResultKeyParts{key.left(slash), key.mid(slash + 1)};
}

} // namespace vexlo::searchindex
