/*
 * Builds the boards from the fixed world board and the stored joined groups, and answers lookups
 * by id or by name from that list. The settings are read anew for each list, while defaultResult()
 * needs none.
 */
#include "app/leaderboard/board/TrodboardBoardQuery.h"

#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"

#include <QCoreApplication>
#include <QLocale>

namespace vexlo::leaderboard {

QString TrodboardBoardEntity::typeDisplayName()
{
    //: App Intents type name for a trodboard
    return QCoreApplication::translate("TrodboardBoardEntity", "Trodboard");
}

QString TrodboardBoardEntity::pluralName(qint64 count)
{
    //: App Intents plural format when Siri found several trodboards
    return QCoreApplication::translate("TrodboardBoardEntity", "%1 trodboards").arg(count);
}

QList<TrodboardBoardEntity> TrodboardBoardQuery::allBoards() const
{
    QList<TrodboardBoardEntity> boards{defaultResult()};
    for (const TrodboardJoinedGroupCache& group : LeaderboardSettings::trodboardJoinedGroupsCache().read()) {
        // The same text as TrodboardBoard::key(), so that fromKey() can turn a widget's stored id
        // back into a board. A different case would also miss in entities(), which compares ids
        // exactly.
        boards.append({QStringLiteral("group:") + group.id.toString(QUuid::WithoutBraces).toUpper(), group.name});
    }
    return boards;
}

QList<TrodboardBoardEntity> TrodboardBoardQuery::entities(const QStringList& identifiers) const
{
    // Read once for all identifiers, so they are resolved against one state of the stored groups.
    const QList<TrodboardBoardEntity> boards = allBoards();
    QList<TrodboardBoardEntity> found;
    for (const QString& identifier : identifiers) {
        const auto board = std::find_if(boards.begin(), boards.end(),
                                        [&](const TrodboardBoardEntity& b) { return b.id == identifier; });
        if (board != boards.end())
            found.append(*board);
    }
    return found;
}

QList<TrodboardBoardEntity> TrodboardBoardQuery::entities(const QString& matching) const
{
    const QString text = matching.trimmed();
    // Every name contains the empty text, so without this a blank search would return each board.
    if (text.isEmpty())
        return {};
    QList<TrodboardBoardEntity> found;
    for (const TrodboardBoardEntity& board : allBoards()) {
        // The user's locale decides case folding (a dotted İ matches i in Turkish).
        if (QLocale().toLower(board.name).contains(QLocale().toLower(text)))
            found.append(board);
    }
    return found;
}

TrodboardBoardEntity TrodboardBoardQuery::defaultResult()
{
    //: Trodboard widget: world board name
    return {QStringLiteral("world"), QCoreApplication::translate("TrodboardBoardQuery", "World")};
}

} // namespace vexlo::leaderboard
