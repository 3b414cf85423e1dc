/*
 * Drives the manager's group operations, from creating and joining to leaving, deleting, renaming
 * and handling members, against scripted server answers. The typical test scripts the answers by
 * function name, runs one operation until its completion fires, then checks the requests sent and
 * the manager's groups, board, rows and error message. Successful changes are followed by a reload
 * of the group list, so that answer is scripted too; request counts show that failures skip it.
 * Answers are scripted before the call that needs them.
 */
#include "tests/app/leaderboard/LeaderboardTestSupport.h"

#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;
using Kind = backend::BackendError::Kind;

namespace {

// Request parameters carry ids in upper case, while the row builders write them in lower case;
// answers built with this helper show that ids are read in either form.
QString upper(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class GroupsFixture : public LeaderboardFixture
{
protected:
    // Runs the event loop until the manager answers. The wait is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value, so an empty result means either no
    // group or no answer, the latter also failing the test.
    std::optional<TrodboardGroup> create(const QString& name)
    {
        std::optional<TrodboardGroup> result;
        bool answered = false;
        manager->createGroup(name, [&](std::optional<TrodboardGroup> g) {
            result = g;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return result;
    }
    std::optional<GroupJoin> join(const QString& code)
    {
        std::optional<GroupJoin> result;
        bool answered = false;
        manager->joinGroup(code, [&](std::optional<GroupJoin> j) {
            result = j;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return result;
    }
    // Turns a completion into a return value that holds the error: an empty result means success,
    // so EXPECT_FALSE around this call asserts that the operation went through.
    std::optional<backend::BackendError> completion(std::function<void(backend::Completion)> operation)
    {
        std::optional<backend::BackendError> result;
        bool answered = false;
        operation([&](std::optional<backend::BackendError> e) {
            result = e;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return result;
    }
    /// Two groups, the user in the world board or not, the first group shown.
    void twoGroupsShowingFirst(bool optedIn)
    {
        // Written before the manager is rebuilt, so the new one starts with this choice. The
        // client is kept, so its request list and counts include what this setup sends.
        Settings::trodboardOptedIn().write(optedIn);
        createManager();
        client.script("list_my_trodboard_groups",
                      QJsonArray{groupRow(first, "Run", "AB2C"), groupRow(second, "Walk", "XY3Z")});
        ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
        manager->setSelectedBoard(TrodboardBoard::group(first));
        client.script("get_trodboard", QJsonArray{boardRow(1, me, 10)});
        client.scriptJson("get_trodboard_streak", "[]");
        ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    }

    const QUuid first = QUuid::fromString(QStringLiteral("33333333-4444-4555-8666-777777777777"));
    const QUuid second = QUuid::fromString(QStringLiteral("44444444-5555-4666-8777-888888888888"));
};

} // namespace

TEST_F(GroupsFixture, CreateSendsTheTrimmedNameAndSelectsTheNewGroup)
{
    EXPECT_FALSE(create(" \n\t "));
    EXPECT_TRUE(client.requests.isEmpty());

    client.script("create_trodboard_group",
                  QJsonArray{QJsonObject{{"id", first.toString(QUuid::WithoutBraces)}, {"invite_code", "AB2C"}}});
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Morning walkers", "AB2C")});
    const auto group = create("  Morning walkers \n");
    EXPECT_EQ(client.requestsNamed("create_trodboard_group").first().params(),
              (QJsonObject{{"p_name", "Morning walkers"}}));
    ASSERT_TRUE(group);
    // Equality with the reloaded entry proves where the group came from: the list says two
    // members, while one built from the create answer would say one.
    EXPECT_EQ(*group, manager->groups().first());
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));
}

TEST_F(GroupsFixture, ACreatedGroupMissingFromTheReloadIsBuiltFromTheAnswer)
{
    Settings::trodboardOptedIn().write(true);
    createManager();
    // Only the first row counts. Its created_at is no date and it carries no name, so the expected
    // group takes the trimmed input as name, the pinned now as joining time, and one member who is
    // admin.
    client.script("create_trodboard_group",
                  QJsonArray{QJsonObject{{"id", upper(first)}, {"invite_code", "QR7T"}, {"created_at", "x"}},
                             QJsonObject{{"id", upper(second)}, {"invite_code", "ZZZZ"}}});
    client.scriptJson("list_my_trodboard_groups", "[]");
    const auto group = create(" Run ");
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, (TrodboardGroup{first, "Run", "QR7T", true, 1, Clock::now()}));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));
}

TEST_F(GroupsFixture, CreateFailuresAndEmptyAnswers)
{
    // An empty array is not treated as a failure: no group, no message and no reload. A server
    // error or an id that is no UUID does set the message.
    client.scriptJson("create_trodboard_group", "[]");
    EXPECT_FALSE(create("Run"));
    EXPECT_FALSE(manager->errorMessage());
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 0);

    client.script("create_trodboard_group", FakeBackendClient::error(Kind::server));
    EXPECT_FALSE(create("Run"));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to create group. Please try again."));
    client.scriptJson("create_trodboard_group", R"([{"id":"nope","invite_code":"AB2C"}])");
    manager->setErrorMessage(std::nullopt);
    EXPECT_FALSE(create("Run"));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to create group. Please try again."));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::world());
}

TEST_F(GroupsFixture, JoinNormalisesTheCodeAndChecksOnlyItsLength)
{
    // The last code fails whether or not its inner spaces count, giving five or three characters
    // where four are needed. Refusal is silent: no request and no message.
    for (const char* code : {"ABC", "ABCDE", "", "  AB  C "}) {
        EXPECT_FALSE(join(QString::fromLatin1(code))) << code;
    }
    EXPECT_TRUE(client.requests.isEmpty());
    EXPECT_FALSE(manager->errorMessage());

    client.script("join_trodboard_group", QJsonValue(first.toString(QUuid::WithoutBraces)));
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Run", "AB1D")});
    // Trimming and upper-casing turn this into AB1D, four characters, which is what the request
    // must carry.
    const auto joined = join(" ab1d\n");
    EXPECT_EQ(client.requestsNamed("join_trodboard_group").first().params(), (QJsonObject{{"p_invite_code", "AB1D"}}));
    ASSERT_TRUE(joined);
    // The id comes straight from the answer, a bare UUID string; the group itself is optional and
    // is found in the reloaded list.
    EXPECT_EQ(joined->groupId, first);
    ASSERT_TRUE(joined->group);
    EXPECT_EQ(joined->group->name, QStringLiteral("Run"));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));
}

TEST_F(GroupsFixture, JoinFailuresNameAnUnknownCode)
{
    struct Case
    {
        const char* name;
        FakeBackendClient::Answer answer;
        QString message;
    };
    // The marker group_not_found is recognised both as the error code and behind another code,
    // under two different kinds of error. The rest, including a full group and an answer of the
    // wrong type, get the general text.
    const Case cases[] = {
        {"unknown code", FakeBackendClient::error(Kind::invalidRequest, "P0002", "group_not_found"),
         "No group found with that code."},
        {"code in the error code", FakeBackendClient::error(Kind::notFound, "group_not_found"),
         "No group found with that code."},
        {"no network", FakeBackendClient::error(Kind::network, {}, "refused"), "Failed to join group."},
        {"group full", FakeBackendClient::error(Kind::forbidden, "P0001", "group_full"), "Failed to join group."},
        {"answer not a UUID", QJsonValue(QJsonArray{}), "Failed to join group."},
    };
    for (const auto& c : cases) {
        manager->setErrorMessage(std::nullopt);
        client.script("join_trodboard_group", c.answer);
        EXPECT_FALSE(join("AB2C")) << c.name;
        EXPECT_EQ(manager->errorMessage(), c.message) << c.name;
    }
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 0);
}

TEST_F(GroupsFixture, LeavingAGroupNotShownChangesOnlyTheGroups)
{
    twoGroupsShowingFirst(false);
    client.script("leave_trodboard_group", QJsonValue());
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Run", "AB2C")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->leaveGroup(second, Clock::now(), done); }));
    EXPECT_EQ(client.requestsNamed("leave_trodboard_group").first().params(),
              (QJsonObject{{"p_group_id", upper(second)}}));
    EXPECT_EQ(manager->groups().size(), 1);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));
    EXPECT_EQ(manager->trodboardRows().size(), 1);
}

TEST_F(GroupsFixture, LeavingTheShownGroupFallsBack)
{
    struct Case
    {
        const char* name;
        bool optedIn;
        bool otherGroupStays;
        bool expectWorld;
    };
    // Opting in decides first: with it the world board wins even though a group remains. Without
    // it the next group is taken, and the world board is the last resort when no group is left.
    const Case cases[] = {
        {"opted in: the world board", true, true, true},
        {"not opted in: the next group", false, true, false},
        {"no other group: the world board", false, false, true},
    };
    for (const auto& c : cases) {
        // Rebuilds the manager for every case, so selection, rows and groups start the same each
        // time.
        twoGroupsShowingFirst(c.optedIn);
        client.script("leave_trodboard_group", QJsonValue());
        client.script("list_my_trodboard_groups",
                      c.otherGroupStays ? QJsonArray{groupRow(second, "Walk", "XY3Z")} : QJsonArray{});
        client.scriptJson("get_trodboard", "[]");
        ASSERT_TRUE(waitFor([&](auto done) { manager->leaveGroup(first, Clock::now(), done); })) << c.name;
        EXPECT_EQ(manager->selectedBoard(), c.expectWorld ? TrodboardBoard::world() : TrodboardBoard::group(second))
            << c.name;
        EXPECT_TRUE(manager->trodboardRows().isEmpty()) << c.name;
        EXPECT_FALSE(manager->isLoading()) << c.name;
    }
}

TEST_F(GroupsFixture, FallbackBoardSkipsTheDepartingGroup)
{
    twoGroupsShowingFirst(false);
    // The result is the first group in list order that is not the given one: excluding first gives
    // second, excluding second gives first, and an id outside the list excludes nothing.
    EXPECT_EQ(manager->fallbackBoard(first), TrodboardBoard::group(second));
    EXPECT_EQ(manager->fallbackBoard(second), TrodboardBoard::group(first));
    EXPECT_EQ(manager->fallbackBoard(QUuid::createUuid()), TrodboardBoard::group(first));
}

TEST_F(GroupsFixture, DeleteRemovesTheMemberListLeaveKeepsIt)
{
    twoGroupsShowingFirst(true);
    client.scriptJson(
        "list_trodboard_group_members",
        R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","joined_at":"2025-03-02","is_admin":true}])");
    // Both lists are loaded up front, so each later check is about removal. The one scripted
    // answer serves both loads.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMembers(first, done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMembers(second, done); }));
    client.script("leave_trodboard_group", QJsonValue());
    client.script("delete_trodboard_group", QJsonValue());
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Run", "AB2C")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->leaveGroup(second, Clock::now(), done); }));
    EXPECT_TRUE(manager->groupMembers().contains(second));
    // Deleting the last remaining group while opted in also moves the selection to the world
    // board.
    client.scriptJson("list_my_trodboard_groups", "[]");
    client.scriptJson("get_trodboard", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->deleteGroup(first, Clock::now(), done); }));
    EXPECT_EQ(client.requestsNamed("delete_trodboard_group").first().params(),
              (QJsonObject{{"p_group_id", upper(first)}}));
    EXPECT_FALSE(manager->groupMembers().contains(first));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::world());
}

TEST_F(GroupsFixture, FailedLeaveAndDeleteSayWhy)
{
    twoGroupsShowingFirst(false);
    client.script("leave_trodboard_group", FakeBackendClient::error(Kind::network));
    client.script("delete_trodboard_group", FakeBackendClient::error(Kind::forbidden));
    ASSERT_TRUE(waitFor([&](auto done) { manager->leaveGroup(first, Clock::now(), done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to leave group."));
    ASSERT_TRUE(waitFor([&](auto done) { manager->deleteGroup(first, Clock::now(), done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to delete group."));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));
    EXPECT_EQ(manager->groups().size(), 2);
    // The single request is the one from the setup; a failed leave or delete does not reload.
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 1);
}

TEST_F(GroupsFixture, RenameTrimsReloadsAndHandsFailuresBack)
{
    // A blank name completes without an error and without a request, so the caller sees the same
    // as after a success.
    EXPECT_FALSE(completion([&](auto done) { manager->renameGroup(first, "  \n", done); }));
    EXPECT_TRUE(client.requests.isEmpty());

    client.script("rename_trodboard_group", QJsonValue());
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Evening", "AB2C")});
    EXPECT_FALSE(completion([&](auto done) { manager->renameGroup(first, " Evening ", done); }));
    EXPECT_EQ(client.requestsNamed("rename_trodboard_group").first().params(),
              (QJsonObject{{"p_group_id", upper(first)}, {"p_name", "Evening"}}));
    EXPECT_EQ(manager->groups().first().name, QStringLiteral("Evening"));

    client.script("rename_trodboard_group", FakeBackendClient::error(Kind::forbidden, "42501"));
    // Unlike leave and delete, rename passes the error to its caller and leaves errorMessage
    // unset, so reporting it is up to the caller.
    const auto error = completion([&](auto done) { manager->renameGroup(first, "Night", done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QStringLiteral("42501"));
    EXPECT_EQ(manager->groups().first().name, QStringLiteral("Evening"));
    EXPECT_FALSE(manager->errorMessage());
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 1);
}

TEST_F(GroupsFixture, RemovingAMemberRefreshesTheMembersBeforeTheGroups)
{
    client.script("remove_trodboard_group_member", QJsonValue());
    client.scriptJson("list_trodboard_group_members", "[]");
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Run", "AB2C")});
    EXPECT_FALSE(completion([&](auto done) { manager->removeMember(first, other, done); }));
    EXPECT_EQ(client.names(), (QStringList{"remove_trodboard_group_member", "list_trodboard_group_members",
                                           "list_my_trodboard_groups"}));
    EXPECT_EQ(client.requests.first().params(),
              (QJsonObject{{"p_group_id", upper(first)}, {"p_user_id", upper(other)}}));
    EXPECT_EQ(manager->groupMembers().value(first), QList<TrodboardGroupMember>{});

    client.script("remove_trodboard_group_member", FakeBackendClient::error(Kind::forbidden));
    EXPECT_TRUE(completion([&](auto done) { manager->removeMember(first, other, done); }));
    // Three requests from the successful removal plus one for the refused one, which triggers no
    // refresh.
    EXPECT_EQ(client.requests.size(), 4);
}

TEST_F(GroupsFixture, MemberListsConvertAndAFailureKeepsTheLastOne)
{
    client.scriptJson("list_trodboard_group_members", R"([
        {"user_id":"11111111-2222-4333-8444-555555555555","display_name":null,"avatar_url":"http://a/b.png",
         "country_code":"DE","joined_at":"2025-03-02","is_admin":true},
        {"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","display_name":"Me","joined_at":"March 2",
         "is_admin":false}])");
    QSignalSpy changed(manager.get(), &TrodboardManager::groupMembersChanged);
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMembers(first, done); }));
    const auto members = manager->groupMembers().value(first);
    ASSERT_EQ(members.size(), 2);
    // A null name becomes Anonymous and a bare date becomes midnight UTC. "March 2" cannot be read
    // as a date, so the next member's joinedAt falls back to the pinned now, noon on 9 March.
    EXPECT_EQ(members[0], (TrodboardGroupMember{other, "Anonymous", "http://a/b.png", "DE", utc(2025, 3, 2, 0), true}));
    EXPECT_EQ(members[1].joinedAt, Clock::now());
    EXPECT_EQ(members[1].displayName, QStringLiteral("Me"));
    EXPECT_EQ(client.requests.first().params(), (QJsonObject{{"p_group_id", upper(first)}}));
    EXPECT_EQ(changed.count(), 1);

    // Two ways to fail follow, a network error and a row whose user_id is no UUID. Neither
    // replaces the list, emits the signal again or sets errorMessage, so the count stays at 1.
    client.script("list_trodboard_group_members", FakeBackendClient::error(Kind::network));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMembers(first, done); }));
    client.scriptJson("list_trodboard_group_members", R"([{"user_id":"x","joined_at":"2025-03-02","is_admin":true}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMembers(first, done); }));
    EXPECT_EQ(manager->groupMembers().value(first), members);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(manager->errorMessage());
}

TEST_F(GroupsFixture, ANewOrJoinedGroupShowsNoneOfTheBoardBeforesRows)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    // Both actions need the reload answer that names the second group, so the loop scripts it just
    // before calling act. A failed ASSERT inside a lambda leaves only that lambda.
    const Case cases[] = {
        {"created",
         [&] {
             client.script("create_trodboard_group",
                           QJsonArray{QJsonObject{{"id", upper(second)}, {"invite_code", "XY3Z"}}});
             ASSERT_TRUE(create("Walk"));
         }},
        {"joined",
         [&] {
             client.script("join_trodboard_group", QJsonValue(upper(second)));
             ASSERT_TRUE(join("XY3Z"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twoGroupsShowingFirst(false);
        client.script("get_trodboard_streak", QJsonArray{QJsonObject{{"user_id", upper(me)}, {"streak", 3}}});
        ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(utc(2025, 3, 8), done); }));
        // Checked before acting, since the empty results below would prove nothing if there had
        // been no rows or rank to clear.
        ASSERT_EQ(manager->trodboardRows().size(), 1);
        ASSERT_EQ(manager->myRank(), 1);
        client.script("list_my_trodboard_groups",
                      QJsonArray{groupRow(first, "Run", "AB2C"), groupRow(second, "Walk", "XY3Z")});
        c.act();
        EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(second));
        // The first group's rows under the second's name would be its members in another group's place.
        EXPECT_TRUE(manager->trodboardRows().isEmpty());
        EXPECT_FALSE(manager->myRank());
        EXPECT_FALSE(manager->championStreak());
        manager->setSelectedBoard(TrodboardBoard::world());
    }
}

TEST_F(GroupsFixture, AnAnswerOnItsWayForTheBoardBeforeIsDroppedWhenAGroupIsCreated)
{
    twoGroupsShowingFirst(false);
    // Held only now, so that the setup gets its answers without a release; from here each answer
    // waits for one.
    client.holdAnswers = true;
    // A different user with 99 steps, so this row showing up on the new board would betray the
    // late answer.
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 99)});
    manager->loadBoard(utc(2025, 3, 8));
    ASSERT_TRUE(manager->isLoading());
    client.script("create_trodboard_group", QJsonArray{QJsonObject{{"id", upper(second)}, {"invite_code", "XY3Z"}}});
    client.script("list_my_trodboard_groups",
                  QJsonArray{groupRow(first, "Run", "AB2C"), groupRow(second, "Walk", "XY3Z")});
    bool created = false;
    manager->createGroup("Walk", [&](std::optional<TrodboardGroup> group) { created = group.has_value(); });
    ASSERT_TRUE(client.release(QStringLiteral("create_trodboard_group")));
    // Retried because the reload is requested only after the create answer has been handled, so at
    // first there may be nothing to release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.release(QStringLiteral("list_my_trodboard_groups")); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return created; }));
    // The first group's past day answers now: it is the board before's.
    while (client.release())
        QTest::qWait(5);
    // Loading must end even though the late answer is dropped; a dropped answer that left the flag
    // set would keep the board busy for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isLoading(); }));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(second));
    EXPECT_TRUE(manager->trodboardRows().isEmpty());
}
