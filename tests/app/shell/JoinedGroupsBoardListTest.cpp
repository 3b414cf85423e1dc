/*
 * Checks that the board list follows the cache of joined groups: one list object, made while the
 * cache is empty, first gives the world board alone and then, after a write, the groups behind it.
 */
#include "app/shell/services/JoinedGroupsBoardList.h"

#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"

#include <gtest/gtest.h>

namespace vexlo::shell {
namespace {

TEST(JoinedGroupsBoardList, TheWorldBoardComesFirstThenEachCachedGroupInStoredOrder)
{
    auto& cache = leaderboard::LeaderboardSettings::trodboardJoinedGroupsCache();
    cache.reset();
    const JoinedGroupsBoardList list;
    EXPECT_EQ(list.boards(), (QList<searchindex::IndexedBoard>{{QStringLiteral("world"), QStringLiteral("World")}}));

    const QUuid second(QStringLiteral("{0000000b-0000-4000-8000-000000000000}"));
    const QUuid first(QStringLiteral("{0000000a-0000-4000-8000-000000000000}"));
    // The larger id is written first, so sorting by id would fail. The cache outlives the test,
    // hence the resets at both ends.
    cache.write({{second, QStringLiteral("Lunch Loop")}, {first, QStringLiteral("Morning Walkers")}});
    EXPECT_EQ(list.boards(),
              (QList<searchindex::IndexedBoard>{
                  {QStringLiteral("world"), QStringLiteral("World")},
                  {QStringLiteral("group:0000000B-0000-4000-8000-000000000000"), QStringLiteral("Lunch Loop")},
                  {QStringLiteral("group:0000000A-0000-4000-8000-000000000000"), QStringLiteral("Morning Walkers")}}));
    cache.reset();
}

} // namespace
} // namespace vexlo::shell
