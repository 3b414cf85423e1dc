/*
 * Checks how the board query lists, resolves and searches the boards on offer: the world board
 * first, then the groups from the joined-groups setting. The fixture writes that setting directly,
 * so no manager or backend takes part. The list and search tests store their groups, ask the query
 * and compare ids or whole entities. The setting is shared by the tests, which is why it is
 * emptied on both sides of each one.
 */
#include "app/leaderboard/board/TrodboardBoardQuery.h"

#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"

#include <gtest/gtest.h>

using namespace vexlo::leaderboard;

namespace {

const QUuid walkers = QUuid::fromString(QStringLiteral("{1f0e6b1c-2f4a-4d5e-9c3b-7a8b9c0d1e2f}"));
const QUuid runners = QUuid::fromString(QStringLiteral("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"));
// Written out by hand because the ids use upper-case digits after the prefix, while QUuid's own
// text form is lower case.
const QString walkersId = QStringLiteral("group:1F0E6B1C-2F4A-4D5E-9C3B-7A8B9C0D1E2F");
const QString runnersId = QStringLiteral("group:AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

class TrodboardBoardQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { join({}); }
    void TearDown() override { join({}); }
    // Replaces the whole stored list rather than adding to it. It returns void because ASSERT_TRUE
    // may only be used in such a function, and a failure leaves just this function.
    static void join(const QList<TrodboardJoinedGroupCache>& groups)
    {
        ASSERT_TRUE(LeaderboardSettings::trodboardJoinedGroupsCache().write(groups));
    }

    TrodboardBoardQuery query;
};

} // namespace

TEST_F(TrodboardBoardQueryTest, WithoutGroupsOnlyTheWorldBoard)
{
    const QList<TrodboardBoardEntity> expected{{QStringLiteral("world"), QStringLiteral("World")}};
    EXPECT_EQ(query.allBoards(), expected);
    EXPECT_EQ(query.suggestedEntities(), expected);
    EXPECT_EQ(TrodboardBoardQuery::defaultResult(), expected.first());
}

TEST_F(TrodboardBoardQueryTest, GroupsFollowTheWorldInStoredOrderAndAppearAtTheNextQuery)
{
    join({{runners, QStringLiteral("Morning Runners")}, {walkers, QStringLiteral("Lunch Walkers")}});
    const QList<TrodboardBoardEntity> boards = query.allBoards();
    ASSERT_EQ(boards.size(), 3);
    EXPECT_EQ(boards[0].id, QStringLiteral("world"));
    EXPECT_EQ(boards[1], (TrodboardBoardEntity{runnersId, QStringLiteral("Morning Runners")}));
    EXPECT_EQ(boards[2], (TrodboardBoardEntity{walkersId, QStringLiteral("Lunch Walkers")}));

    // Same query object, new list: only the world and one group remain, so the size drops from 3
    // to 2 and nothing is remembered from the first call.
    join({{walkers, QStringLiteral("Lunch Walkers")}});
    EXPECT_EQ(query.allBoards().size(), 2);
}

TEST_F(TrodboardBoardQueryTest, ResolvesIdentifiersInTheirOrder)
{
    join({{walkers, QStringLiteral("Lunch Walkers")}});
    struct Case
    {
        const char* name;
        QStringList identifiers;
        QStringList expected;
    };
    // Unknown ids are dropped without leaving a gap, so two identifiers can give one board; a
    // repeated id is not merged. Lower-casing walkersId changes its hex letters, which is enough
    // to lose the match.
    const Case cases[] = {
        {"in the given order", {walkersId, QStringLiteral("world")}, {walkersId, QStringLiteral("world")}},
        {"twice gives it twice", {walkersId, walkersId}, {walkersId, walkersId}},
        {"a group that was left resolves to nothing", {runnersId, QStringLiteral("world")}, {QStringLiteral("world")}},
        {"ids compare exactly", {walkersId.toLower()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ids;
        for (const TrodboardBoardEntity& board : query.entities(c.identifiers))
            ids.append(board.id);
        EXPECT_EQ(ids, c.expected);
    }
}

TEST_F(TrodboardBoardQueryTest, SearchesNamesCaseInsensitively)
{
    join({{runners, QStringLiteral("Morning Runners")}, {walkers, QStringLiteral("Lunch Walkers")}});
    struct Case
    {
        const char* name;
        QString text;
        QStringList expected;
    };
    // Only names are matched, after trimming. With "n", both Morning Runners and Lunch Walkers
    // match and World does not, so the two groups come back in stored order.
    const Case cases[] = {
        {"only spaces finds nothing", QStringLiteral("  \n "), {}},
        {"empty finds nothing", QString(), {}},
        {"case does not matter", QStringLiteral("WALK"), {walkersId}},
        {"the text is trimmed", QStringLiteral("  runners\n"), {runnersId}},
        {"several in list order", QStringLiteral("n"), {runnersId, walkersId}},
        {"the world board by its name", QStringLiteral("wor"), {QStringLiteral("world")}},
        {"ids are not searched", QStringLiteral("group:"), {}},
        {"no match", QStringLiteral("cyclists"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ids;
        for (const TrodboardBoardEntity& board : query.entities(c.text))
            ids.append(board.id);
        EXPECT_EQ(ids, c.expected);
    }
}

TEST_F(TrodboardBoardQueryTest, NamesAndSearchAttributes)
{
    EXPECT_EQ(TrodboardBoardEntity::typeDisplayName(), QStringLiteral("Trodboard"));
    EXPECT_EQ(TrodboardBoardEntity::pluralName(3), QStringLiteral("3 trodboards"));
    const TrodboardBoardEntity board{walkersId, QStringLiteral("Lunch Walkers")};
    EXPECT_EQ(board.displayTitle(), QStringLiteral("Lunch Walkers"));
    const auto attributes = board.searchAttributes();
    EXPECT_EQ(attributes.title, QStringLiteral("Lunch Walkers"));
    EXPECT_EQ(attributes.contentDescription, QStringLiteral("Trodboard leaderboard"));
    EXPECT_EQ(attributes.keywords, (QStringList{QStringLiteral("Lunch Walkers"), QStringLiteral("trodboard"),
                                                QStringLiteral("leaderboard"), QStringLiteral("steps club")}));
    // The text is the title, the description and the last keyword, each ended with a full stop.
    EXPECT_EQ(attributes.textContent, QStringLiteral("Lunch Walkers. Trodboard leaderboard. steps club."));
}
