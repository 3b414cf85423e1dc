#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::searchindex {

/// One entry of the system search index: an app entity with what search matches and shows of it.
struct SearchableItem
{
    /// The entity's type ("WorkoutEntity"); an item is known by its type and identifier together.
    QString entityType;
    QString identifier;
    QString title;
    /// The second line of a result.
    QString subtitle;
    QString contentDescription;
    QStringList keywords;
    QString textContent;
    std::optional<QDateTime> startDate;
    /// What opening the result hands to the app.
    QString link;

    bool operator==(const SearchableItem&) const = default;
};

/// How a result is named to the desktop's search: "<entity type>/<identifier>".
QString resultKey(const QString& entityType, const QString& identifier);
QString resultKey(const SearchableItem& item);

/// The entity type and identifier a result key names; none for text that is no key.
struct ResultKeyParts
{
    QString entityType;
    QString identifier;
};
std::optional<ResultKeyParts> parseResultKey(const QString& key);

} // namespace vexlo::searchindex
