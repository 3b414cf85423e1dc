/*
 * Runs a GroupInviteCoordinator against a scripted backend client, with closures standing in for
 * its toasts and its sign-in. A test queues answers by call name, hands in an invite code or
 * accepts the preview, and waits for the callback. It then compares the recorded toasts, outcomes
 * and requests with exact values. Accepting builds on an earlier look-up, so those tests begin
 * with offer(), which leaves a preview and a pending code behind. The masking of codes for the log
 * is checked on its own at the end.
 */
#include "app/leaderboard/groups/GroupInviteCoordinator.h"

#include "tests/app/leaderboard/LeaderboardTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;
using Kind = backend::BackendError::Kind;

namespace {

/// The toasts and the profile's account, as the fixture scripts them.
struct ScriptedInviteSurroundings final : InviteToasts, InviteAccount
{
    // SetUp fills all three before the coordinator exists: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(const QString&, const QString&)> onToast;
    std::function<bool()> onSignedIn;
    std::function<void(std::function<void()>)> onSignIn;

    void showInviteToast(const QString& title, const QString& symbol) override { onToast(title, symbol); }
    bool signedIn() const override { return onSignedIn(); }
    void requestSignIn(std::function<void()> done) override { onSignIn(std::move(done)); }
};

class InviteFixture : public LeaderboardFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the coordinator built below is handed the client and the
        // manager.
        LeaderboardFixture::SetUp();
        // Title and symbol become one string, so a single comparison covers both;
        // LookUpFailuresEndInToasts splits it at " | " again.
        scripted.onToast = [this](const QString& title, const QString& symbol) { toasts << title + " | " + symbol; };
        scripted.onSignedIn = [this] { return signedIn; };
        scripted.onSignIn = [this](std::function<void()> done) {
            // The new state is in place before `done` is queued. The zero timer runs `done` from
            // the event loop rather than inside requestSignIn, and with the client as context it
            // is dropped if the client goes first.
            ++signIns;
            signedIn = signInSucceeds;
            QTimer::singleShot(0, &client, done);
        };
        // `scripted` is passed twice because the one object implements both the toasts and the
        // account.
        coordinator = std::make_unique<GroupInviteCoordinator>(
            GroupInviteEnvironment{&client, manager.get(), scripted, scripted});
        QObject::connect(coordinator.get(), &GroupInviteCoordinator::inviteHandled, coordinator.get(),
                         [this](const QString& code, bool accepted, const QString& message) {
                             // The message is empty for an opened code, which would leave "AB2C
                             // opened " with a trailing blank; trimming yields "AB2C opened". An
                             // empty code loses its leading blank the same way.
                             outcomes << QStringLiteral("%1 %2 %3")
                                             .arg(code, accepted ? QStringLiteral("opened") : QStringLiteral("refused"),
                                                  message)
                                             .trimmed();
                         });
    }
    void TearDown() override
    {
        // The coordinator was given pointers to the client and the manager, so it goes before the
        // base tears its part down.
        coordinator.reset();
        LeaderboardFixture::TearDown();
    }

    /// Offers the preview of group `group` under code "AB2C".
    void offer()
    {
        // An empty group list means the code matches no joined group, so the coordinator goes on
        // to ask for the preview.
        client.scriptJson("list_my_trodboard_groups", "[]");
        client.script("get_trodboard_group_preview",
                      QJsonArray{QJsonObject{{"id", group.toString(QUuid::WithoutBraces)},
                                             {"name", "Run club"},
                                             {"member_count", 3},
                                             {"admin_first_name", "Ann"}}});
        // A failing ASSERT returns from offer() only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(waitFor([&](auto done) { coordinator->handleInviteCode("AB2C", done); }));
        ASSERT_TRUE(coordinator->preview());
    }

    const QUuid group = QUuid::fromString(QStringLiteral("22222222-3333-4444-8555-666666666666"));
    ScriptedInviteSurroundings scripted;
    std::unique_ptr<GroupInviteCoordinator> coordinator;
    QStringList toasts;
    /// What each handled code came to, as links that handed it in hear it: "CODE opened" or "CODE refused TEXT".
    QStringList outcomes;
    // Signed in by default, so accepting goes straight to the join. A test that wants the sign-in
    // step clears this after offer().
    bool signedIn = true;
    // What `signedIn` becomes when a sign-in is requested; false plays a sign-in the user
    // abandons, whose callback still runs.
    bool signInSucceeds = true;
    int signIns = 0;
};

const QString invalid = QStringLiteral("This invite is no longer valid. | exclamationmark.triangle");

} // namespace

TEST_F(InviteFixture, MalformedCodesAreRefusedWithoutACall)
{
    // In turn: a 1, too short, too long, a 0, a blank inside that trimming the ends can't remove,
    // and nothing at all.
    for (const char* code : {"AB1D", "ABC", "ABCDE", "AB0D", "A B2", ""}) {
        toasts.clear();
        ASSERT_TRUE(waitFor([&](auto done) { coordinator->handleInviteCode(QString::fromLatin1(code), done); }));
        EXPECT_EQ(toasts, QStringList{invalid}) << code;
        EXPECT_FALSE(coordinator->pendingCode()) << code;
        EXPECT_EQ(outcomes.size(), 1) << code;
        // Only the end is compared, since what comes before it differs with each code.
        EXPECT_TRUE(outcomes.value(0).endsWith(QStringLiteral("refused This invite is no longer valid."))) << code;
        outcomes.clear();
    }
    // Not even the group list was requested, so the format check comes before any traffic.
    EXPECT_TRUE(client.requests.isEmpty());
}

TEST_F(InviteFixture, ACodeIsNormalisedLookedUpAndPreviewedWithItsLogMasked)
{
    LogCapture log;
    client.scriptJson("list_my_trodboard_groups", "[]");
    // Two rows come back, and the first one wins. Its name keeps the blanks around it, while an
    // admin name made of blanks counts as no name.
    client.script("get_trodboard_group_preview",
                  QJsonArray{QJsonObject{{"id", group.toString(QUuid::WithoutBraces)},
                                         {"name", " Run club "},
                                         {"member_count", 3},
                                         {"admin_first_name", "  "}},
                             QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                         {"name", "Other"},
                                         {"member_count", 1},
                                         {"admin_first_name", "Bo"}}});
    // Blanks, the line break and lower case all go: "  ab2c\n" is looked up as "AB2C".
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->handleInviteCode("  ab2c\n", done); }));
    EXPECT_EQ(client.requestsNamed("get_trodboard_group_preview").first().params(),
              (QJsonObject{{"p_invite_code", "AB2C"}}));
    // The code stays pending beside the preview, because acceptInvite joins with it later.
    EXPECT_EQ(coordinator->pendingCode(), QStringLiteral("AB2C"));
    EXPECT_EQ(coordinator->preview(), (GroupInvitePreview{group, " Run club ", 3, std::nullopt}));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(outcomes, QStringList{"AB2C opened"});
    const QString lines = log.lines().join(u'\n');
    EXPECT_FALSE(lines.contains("AB2C")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("[Coordinator] calling get_trodboard_group_preview for code=AB**"));
    EXPECT_TRUE(lines.contains("[Coordinator] after fetchGroups, groups.count=0"));
    EXPECT_TRUE(lines.contains("[Coordinator] RPC returned 2 row(s)"));
    // The double blank is right: the name is logged with its own trailing blank, followed by the
    // separator.
    EXPECT_TRUE(lines.contains("[Coordinator] preview set → name= Run club  members=3"));
}

TEST_F(InviteFixture, AGroupAlreadyJoinedIsShownWithoutALookUp)
{
    // The joined group's row carries the code "AB2C", which the typed "ab2c" matches once
    // normalised.
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run", "AB2C")});
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    Settings::trodboardOptedIn().write(true);
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->handleInviteCode("ab2c", done); }));
    EXPECT_EQ(client.count("get_trodboard_group_preview"), 0);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(group));
    EXPECT_EQ(client.requestsNamed("get_trodboard").first().params().value("p_group_id"),
              group.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(toasts, QStringList{"You're already in this group. | checkmark.circle"});
    // Showing a group the user already belongs to counts as opened, although a toast appears and
    // no preview is left to accept.
    EXPECT_EQ(outcomes, QStringList{"AB2C opened"});
    EXPECT_FALSE(coordinator->pendingCode());
    EXPECT_FALSE(coordinator->preview());
}

TEST_F(InviteFixture, LookUpFailuresEndInToasts)
{
    struct Case
    {
        const char* name;
        FakeBackendClient::Answer answer;
        QString toast;
    };
    // An empty answer means the code is unknown, so the invite is called invalid. A failed call or
    // a row that can't be read asks for another try instead. A null admin name makes the row
    // unreadable, unlike the blank one in the masking test, which still gives a preview.
    const Case cases[] = {
        {"no row", QJsonValue(QJsonArray{}), invalid},
        {"call failed", FakeBackendClient::error(Kind::network),
         "Couldn't load invite. Please try again. | exclamationmark.triangle"},
        {"null admin name",
         QJsonValue(QJsonArray{QJsonObject{{"id", group.toString(QUuid::WithoutBraces)},
                                           {"name", "Run"},
                                           {"member_count", 3},
                                           {"admin_first_name", QJsonValue::Null}}}),
         "Couldn't load invite. Please try again. | exclamationmark.triangle"},
    };
    client.scriptJson("list_my_trodboard_groups", "[]");
    for (const auto& c : cases) {
        toasts.clear();
        outcomes.clear();
        client.script("get_trodboard_group_preview", c.answer);
        ASSERT_TRUE(waitFor([&](auto done) { coordinator->handleInviteCode("XY3Z", done); }));
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.name;
        // section() takes the part before " | ", so the link's caller hears the toast's title
        // without its symbol.
        EXPECT_EQ(outcomes, QStringList{"XY3Z refused " + c.toast.section(" | ", 0, 0)}) << c.name;
        EXPECT_FALSE(coordinator->pendingCode()) << c.name;
        EXPECT_FALSE(coordinator->preview()) << c.name;
    }
}

TEST_F(InviteFixture, AcceptingJoinsLoadsTheBoardAndCloses)
{
    offer();
    client.script("join_trodboard_group", QJsonValue(group.toString(QUuid::WithoutBraces)));
    // The list was empty during offer(); now it holds the group, so the reload after the join
    // finds it.
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run club", "AB2C")});
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    // Created after offer(), the spy sees only the join: one change to true and one back to false
    // make the two expected below.
    QSignalSpy joining(coordinator.get(), &GroupInviteCoordinator::isJoiningChanged);
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(client.requestsNamed("join_trodboard_group").first().params(), (QJsonObject{{"p_invite_code", "AB2C"}}));
    EXPECT_EQ(client.count("get_trodboard"), 1);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(group));
    EXPECT_FALSE(coordinator->preview());
    EXPECT_FALSE(coordinator->pendingCode());
    EXPECT_FALSE(coordinator->joinErrorMessage());
    EXPECT_FALSE(coordinator->isJoining());
    EXPECT_EQ(joining.count(), 2);
    EXPECT_EQ(signIns, 0);
}

TEST_F(InviteFixture, AJoinThatSucceededIsNoFailureWhenTheReloadMissesTheGroup)
{
    offer();
    client.script("join_trodboard_group", QJsonValue(group.toString(QUuid::WithoutBraces).toUpper()));
    client.scriptJson("list_my_trodboard_groups", "[]"); // the list lags behind the join
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    std::optional<GroupJoin> joined;
    bool answered = false;
    // The manager is called directly first, because the coordinator does not hand out the
    // GroupJoin that is examined here.
    manager->joinGroup(" ab2c ", [&](std::optional<GroupJoin> j) {
        joined = j;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->groupId, group);
    // The id comes from the join's own answer, so the board can be selected even while the group's
    // details are absent.
    EXPECT_FALSE(joined->group);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(group));

    // The same answers once more, now through the coordinator: a missing group must not turn into
    // a join error.
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_FALSE(coordinator->joinErrorMessage());
    EXPECT_FALSE(coordinator->preview());
}

TEST_F(InviteFixture, AFailedJoinKeepsTheSheetWithItsError)
{
    offer();
    // The sheet shows a general message, while the manager turns "group_not_found" into the
    // precise one.
    client.script("join_trodboard_group", FakeBackendClient::error(Kind::invalidRequest, "P0001", "group_not_found"));
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(coordinator->joinErrorMessage(), QStringLiteral("Failed to join group."));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("No group found with that code."));
    EXPECT_TRUE(coordinator->preview());
    EXPECT_EQ(coordinator->pendingCode(), QStringLiteral("AB2C"));
    EXPECT_FALSE(coordinator->isJoining());

    // Preview and code survived the failure, so a second attempt needs no new offer(). A network
    // error has no precise text and gets the general one.
    client.script("join_trodboard_group", FakeBackendClient::error(Kind::network));
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to join group."));
}

TEST_F(InviteFixture, ASignInThatDoesNotCompleteEndsSilently)
{
    offer();
    // Cleared only now, so the look-up in offer() ran as a signed-in user.
    signedIn = false;
    signInSucceeds = false;
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(coordinator->isJoining());
    EXPECT_FALSE(coordinator->joinErrorMessage());
    EXPECT_TRUE(coordinator->preview());
    // The callback of the sign-in ran, but the account was still signed out, so no join was sent
    // and no error shown.
    EXPECT_EQ(client.count("join_trodboard_group"), 0);

    signInSucceeds = true;
    client.script("join_trodboard_group", QJsonValue(group.toString(QUuid::WithoutBraces)));
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run club", "AB2C")});
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    // One call covers both steps here: it signs in and, once that has worked, goes on to the join.
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(signIns, 2);
    EXPECT_FALSE(coordinator->preview());
}

TEST_F(InviteFixture, AcceptingWithoutACodeChangesNothing)
{
    QSignalSpy joining(coordinator.get(), &GroupInviteCoordinator::isJoiningChanged);
    // Without a pending code the callback still runs, so a caller waiting for it isn't left
    // hanging.
    ASSERT_TRUE(waitFor([&](auto done) { coordinator->acceptInvite(done); }));
    EXPECT_EQ(joining.count(), 0);
    EXPECT_TRUE(client.requests.isEmpty());
}

TEST(InviteCodeMask, KeepsTwoCharacters)
{
    EXPECT_EQ(maskedInviteCode("AB2C"), QStringLiteral("AB**"));
    // A single character would show the whole code if it were kept, so it is starred too.
    EXPECT_EQ(maskedInviteCode("A"), QStringLiteral("*"));
}
