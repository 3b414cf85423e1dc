/*
 * Builds the board list from the cached joined groups, with the world board in front, so an empty
 * cache still gives one entry.
 */
#include "app/shell/JoinedGroupsBoardList.h"

#include "app/leaderboard/TrodboardWidgetSnapshot.h"
#include "app/shell/TrodboardBoard.h"

#include <QCoreApplication>

namespace vexlo::shell {

QList<searchindex::IndexedBoard> JoinedGroupsBoardList::boards() const
{
    // Translations are looked up by this context and source text; changing either loses them.
    QList<searchindex::IndexedBoard> boards{
        //: Trodboard widget: world board name
        {TrodboardBoard::world().key(), QCoreApplication::translate("TrodboardBoardEntity", "World")}};
    for (const auto& group : leaderboard::LeaderboardSettings::trodboardJoinedGroupsCache().read())
        boards.append({TrodboardBoard::group(group.id).key(), group.name});
    return boards;
}

} // namespace vexlo::shell
