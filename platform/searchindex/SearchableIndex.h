#pragma once

#include "platform/searchindex/SearchableItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::searchindex {

/// What the app writes to the system search index. Each operation answers none when it succeeded, or the error's
/// text; a failed operation changes nothing.
class SearchableIndex
{
public:
    virtual ~SearchableIndex() = default;

    /// Adds the items, replacing those of the same type and identifier.
    virtual std::optional<QString> indexItems(const QList<SearchableItem>& items) = 0;
    virtual std::optional<QString> deleteItems(const QString& entityType, const QStringList& identifiers) = 0;
    virtual std::optional<QString> deleteAllItems(const QString& entityType) = 0;
    /// The items of `entityType` become exactly `items`, in one step: a reader sees the old set or the new one.
    virtual std::optional<QString> replaceAllItems(const QString& entityType, const QList<SearchableItem>& items) = 0;
};

} // namespace vexlo::searchindex
