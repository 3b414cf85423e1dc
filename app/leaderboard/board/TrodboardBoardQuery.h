#pragma once
// The leaderboard boards as entities that the widget configuration and system search list, find and resolve.
#include "app/foundation/BoardSearchAttributes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexlo::leaderboard {

/// A board a widget can show: the world board ("world") or a joined group ("group:" + its upper-case UUID).
struct TrodboardBoardEntity
{
    QString id;
    QString name;

    bool operator==(const TrodboardBoardEntity&) const = default;

    /// "Trodboard".
    static QString typeDisplayName();
    /// "%lld trodboards" filled with `count`.
    static QString pluralName(qint64 count);
    /// The display representation's title: the name.
    QString displayTitle() const { return name; }

    /// What system search keeps of a board.
    using SearchAttributes = BoardSearchAttributes;
    SearchAttributes searchAttributes() const { return boardSearchAttributes(name); }
};

/// Lists, resolves and searches the boards, reading the joined groups afresh at each call, so a group joined or
/// left in the app shows at the next query.
class TrodboardBoardQuery
{
public:
    /// The world board first, then each joined group in stored order.
    QList<TrodboardBoardEntity> allBoards() const;
    /// For each identifier in order, its board; unknown identifiers are skipped, repeated ones repeat.
    QList<TrodboardBoardEntity> entities(const QStringList& identifiers) const;
    /// The boards whose name holds the trimmed text (localized, case-insensitive); none for a blank text.
    QList<TrodboardBoardEntity> entities(const QString& matching) const;
    QList<TrodboardBoardEntity> suggestedEntities() const { return allBoards(); }
    /// The world board, without reading the joined groups.
    static TrodboardBoardEntity defaultResult();
};

} // namespace vexlo::leaderboard
