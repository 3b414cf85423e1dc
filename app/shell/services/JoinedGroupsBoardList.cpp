/*
 * Runs a new board query on each call and copies just the id and name of each board, in the
 * query's order.
 */
#include "app/shell/services/JoinedGroupsBoardList.h"

#include "app/leaderboard/board/TrodboardBoardQuery.h"

namespace vexlo::shell {

QList<searchindex::IndexedBoard> JoinedGroupsBoardList::boards() const
{
    QList<searchindex::IndexedBoard> boards;
    for (const leaderboard::TrodboardBoardEntity& board : leaderboard::TrodboardBoardQuery().allBoards())
        boards.append({board.id, board.name});
    return boards;
}

} // namespace vexlo::shell
