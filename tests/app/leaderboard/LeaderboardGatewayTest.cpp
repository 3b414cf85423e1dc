// The leaderboard manager against the built gateway and a private PostgreSQL cluster: opt in, upload a day, load the
// world board, create a group and let a second user join it by its code; then the same road through the screens.
#include "app/leaderboard/board/TrodboardManager.h"
#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"
#include "app/leaderboard/groups/GroupInviteCoordinator.h"
#include "app/leaderboard/groups/TrodboardManageGroupModel.h"
#include "app/leaderboard/screen/TrodboardScreenModel.h"
#include "app/leaderboard/screen/TrodboardTexts.h"
#include "app/settings/Settings.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/core/Clock.h"
#include "tests/support/MigratedGateway.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::backend;
using namespace vexlo::leaderboard;

namespace {

// Null until the environment has set the server up, which happens after static initialisation.
// AppUser and ScreenUser read it, so they can be built only inside a running test.
test::MigratedGateway* g_server = nullptr;
// Initialising this constant is what registers the environment before the tests run. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(
    new test::MigratedGatewayEnvironment(&g_server, QStringLiteral(VEXLO_SERVER_PROGRAM)));

// Starts an asynchronous operation and spins the event loop until its callback has run, or gives
// up with false after 20 seconds. The flag is shared, so a callback that arrives after the time
// limit still writes to live memory. An operation that answers at once works as well.
template <typename Operation> [[nodiscard]] bool waitFor(Operation operation)
{
    auto done = std::make_shared<bool>(false);
    operation([done] { *done = true; });
    return QTest::qWaitFor([done] { return *done; }, 20000);
}

/// One person with the app: an identity account of their own, a client signed in with its token, and a manager.
class AppUser
{
public:
    // Signs a new person in step by step: account, identity token, backend session, then the
    // manager. Each step waits for the one before, as it needs its result. If the account or the
    // token fails, the constructor records a failure and returns without a manager, so tests check
    // signedIn() before they call manager().
    explicit AppUser(const QString& name)
        : secrets_(std::make_shared<MemoryKeyring>()),
          client_(BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), secrets_),
          identity_(client_.transport(), secrets_, IdentityAccountList(dir_.filePath(QStringLiteral("accounts.json"))))
    {
        std::optional<Result<IdentityAccount>> account;
        identity_.createAccount(name, [&](Result<IdentityAccount> r) { account = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return account.has_value(); }, 20000));
        // Null both when no answer came in time and when the answer was an error, so one check
        // covers the two.
        const auto* created = account ? std::get_if<IdentityAccount>(&*account) : nullptr;
        if (!created) {
            ADD_FAILURE() << "no identity account";
            return;
        }
        // The token is requested with the hash of the nonce, and the sign-in sends the nonce
        // itself. The receiver can hash it and compare, which ties the token to this sign-in.
        const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString nonceHash =
            QString::fromLatin1(QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
        std::optional<Result<QString>> token;
        identity_.identityToken(created->accountId, nonceHash, [&](Result<QString> r) { token = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return token.has_value(); }, 20000));
        const auto* idToken = token ? std::get_if<QString>(&*token) : nullptr;
        if (!idToken) {
            ADD_FAILURE() << "no identity token";
            return;
        }
        bool answered = false;
        client_.signInWithIdToken(QStringLiteral("vexlo"), *idToken, nonce, [&](Result<Session> r) {
            // A refused sign-in is only recorded here and the manager is still created; signedIn()
            // then reports false because there is no session.
            EXPECT_TRUE(std::holds_alternative<Session>(r));
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
        manager_ = std::make_unique<TrodboardManager>(TrodboardEnvironment{&client_, widgets_, boardIndex_});
    }

    // Dereferences a null pointer if the constructor stopped early, hence the signedIn() check
    // first.
    TrodboardManager& manager() { return *manager_; }
    HttpBackendClient& client() { return client_; }
    // The null id stands for no session.
    QUuid id() const { return client_.currentSession() ? client_.currentSession()->userId : QUuid(); }
    bool signedIn() const { return manager_ && client_.currentSession(); }

private:
    /// No widgets are installed on a test machine.
    struct NoWidgets final : LeaderboardWidgets
    {
        void reloadTimelines(const QString&) override {}
        void currentConfigurations(std::function<void(std::optional<QList<WidgetConfiguration>>)> done) override
        {
            // Answers at once, and with no list at all rather than an empty one.
            done(std::nullopt);
        }
    };

    // The order of these members matters. The identity service is built from the directory, the
    // keyring and the client's transport, so those come before it. The manager comes last and is
    // destroyed first, while the client, the widgets and the index it was given still exist.
    NoWidgets widgets_;
    NoBoardSearchIndex boardIndex_;
    QTemporaryDir dir_;
    std::shared_ptr<MemoryKeyring> secrets_;
    HttpBackendClient client_;
    IdentityService identity_;
    std::unique_ptr<TrodboardManager> manager_;
};

// Settings belong to the process, not to an AppUser, so whatever one test leaves would reach the
// next. Each test here starts with this call. The two leaderboard keys are reset by name in
// addition to the general list.
void clearSettings()
{
    for (const auto* key : Settings::allKeys())
        key->reset();
    LeaderboardSettings::trodboardWidgetSnapshots().reset();
    LeaderboardSettings::trodboardJoinedGroupsCache().reset();
}

// Turns the callback into a return value. Nothing comes back if the creation failed or no answer
// arrived in time; only the latter fails the test here, so the caller has to check the result.
std::optional<TrodboardGroup> create(TrodboardManager& manager, const QString& name)
{
    std::optional<TrodboardGroup> result;
    bool answered = false;
    manager.createGroup(name, [&](std::optional<TrodboardGroup> g) {
        result = g;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    return result;
}

// Works like create(). A result always has the group's id, while its `group` may be empty, so
// callers check that separately before reading it.
std::optional<GroupJoin> join(TrodboardManager& manager, const QString& code)
{
    std::optional<GroupJoin> result;
    bool answered = false;
    manager.joinGroup(code, [&](std::optional<GroupJoin> j) {
        result = j;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    return result;
}

} // namespace

TEST(LeaderboardGatewayTest, OptInUploadRankCreateAndJoin)
{
    clearSettings();
    AppUser walker(QStringLiteral("Walker"));
    ASSERT_TRUE(walker.signedIn());
    TrodboardManager& manager = walker.manager();

    ASSERT_TRUE(waitFor([&](auto done) { manager.optIn(done); }));
    ASSERT_TRUE(manager.isOptedIn()) << manager.errorMessageText().toStdString();
    ASSERT_TRUE(waitFor([&](auto done) { manager.refreshMembershipStatus(done); }));
    EXPECT_TRUE(manager.isOptedIn()); // the row the opt-in wrote reads back

    StepDailyRecord today = StepDailyRecord::make(Clock::now());
    // An unusual figure, so that the row read back from the board can be recognised as this
    // upload.
    today.stepCount = 8765;
    today.distance = 6.2;
    today.calories = 310;
    today.flightsClimbed = 4;
    ASSERT_TRUE(waitFor([&](auto done) { manager.uploadDailyStats({today}, done); }));
    // The upload's callback carries no result. The sync date does: clearSettings() emptied it, so
    // a value here was written by this upload.
    EXPECT_TRUE(Settings::trodboardLastSyncedDate().read()) << "the upload failed";

    ASSERT_TRUE(waitFor([&](auto done) { manager.loadBoard(Clock::now(), done); }));
    ASSERT_FALSE(manager.errorMessage()) << manager.errorMessageText().toStdString();
    const auto& rows = manager.trodboardRows();
    // The person's row is searched by id, because the server is shared by the tests and its world
    // board can hold other people's rows.
    const auto mine =
        std::find_if(rows.begin(), rows.end(), [&](const TrodboardRow& r) { return r.userId == walker.id(); });
    ASSERT_NE(mine, rows.end());
    EXPECT_EQ(mine->steps, 8765);
    // For the same reason the rank is compared with that of the row and not with a fixed number.
    EXPECT_EQ(manager.myRank(), mine->rank);
    EXPECT_TRUE(LeaderboardSettings::trodboardWidgetSnapshots().read().contains(QStringLiteral("world")));

    // The blanks around the name are there to be trimmed, as the check on "Morning walkers" shows.
    // Creating a group also selects its board, which the later loadBoard call relies on.
    const auto group = create(manager, QStringLiteral(" Morning walkers "));
    ASSERT_TRUE(group) << manager.errorMessageText().toStdString();
    EXPECT_EQ(group->name, QStringLiteral("Morning walkers"));
    EXPECT_TRUE(group->isAdmin);
    EXPECT_EQ(group->inviteCode.size(), 4);
    EXPECT_EQ(manager.selectedBoard(), TrodboardBoard::group(group->id));

    AppUser friendUser(QStringLiteral("Friend"));
    ASSERT_TRUE(friendUser.signedIn());
    // Handed over as a person might type it: a code such as "AB2C" becomes " ab2c ".
    const auto joined = join(friendUser.manager(), QStringLiteral(" %1 ").arg(group->inviteCode.toLower()));
    ASSERT_TRUE(joined) << friendUser.manager().errorMessageText().toStdString();
    EXPECT_EQ(joined->groupId, group->id);
    // Fatal, because the next lines read through the optional.
    ASSERT_TRUE(joined->group);
    // The creator counts as a member, so one join makes two.
    EXPECT_EQ(joined->group->memberCount, 2);
    EXPECT_FALSE(joined->group->isAdmin);
    EXPECT_EQ(friendUser.manager().selectedBoard(), TrodboardBoard::group(group->id));

    // A code that names no group reads as such.
    const QString unknown =
        group->inviteCode == QLatin1String("ZZZZ") ? QStringLiteral("YYYY") : QStringLiteral("ZZZZ");
    // Codes are drawn by the server, so "ZZZZ" could be the group's own; "YYYY" steps in for that
    // case.
    EXPECT_FALSE(join(friendUser.manager(), unknown));
    EXPECT_EQ(friendUser.manager().errorMessage(), QStringLiteral("No group found with that code."));

    ASSERT_TRUE(waitFor([&](auto done) { manager.loadMembers(group->id, done); }));
    // The admin's manager sees the friend only after this load, since the join went through
    // another manager.
    EXPECT_EQ(manager.groupMembers().value(group->id).size(), 2);
    ASSERT_TRUE(waitFor([&](auto done) { manager.loadBoard(Clock::now(), done); }));
    EXPECT_FALSE(manager.errorMessage()) << manager.errorMessageText().toStdString();
    EXPECT_EQ(manager.myRank(), 1); // the friend uploaded nothing
    clearSettings();
}

namespace {

/// What the screens need of a signed-in user beside the manager: the account, the day records and the invites.
class ScreenUser
{
public:
    // Wires one signed-in user to the objects the screens need. The services point at the members
    // declared before them, so the declaration order below has to stay. The day record is filled
    // in afterwards, which works because the services refer to the source and don't hold its
    // records.
    explicit ScreenUser(AppUser& user)
        : user_(user), invites_({&user.client(), &user.manager(), toasts_, account_}),
          services_({&user.manager(),
                     &invites_,
                     account_,
                     records_,
                     &user.client(),
                     QStringLiteral("vexlo.app"),
                     g_server->baseUrl(),
                     {}})
    {
        StepDailyRecord today = StepDailyRecord::make(Clock::now());
        // Every ScreenUser gets the same 12345 steps, so two of them tie on a shared board.
        today.stepCount = 12345;
        today.distance = 9.1;
        records_.records = {today};
    }
    TrodboardScreenServices& services() { return services_; }
    GroupInviteCoordinator& invites() { return invites_; }
    QStringList toasts() const { return toasts_.titles; }

private:
    // Always signed in, which holds because the tests check AppUser::signedIn() before they build
    // a ScreenUser. A request to sign in therefore finishes on the spot.
    struct SignedIn final : InviteAccount
    {
        bool signedIn() const override { return true; }
        void requestSignIn(std::function<void()> done) override { done(); }
    };
    struct Records final : DailyRecordsSource
    {
        QList<StepDailyRecord> records;
        QList<StepDailyRecord> stepDailyRecords() const override { return records; }
    };
    struct Toasts final : InviteToasts
    {
        QStringList titles;
        void showInviteToast(const QString& title, const QString&) override { titles << title; }
    };

    // A reference, so the AppUser has to outlive this object.
    AppUser& user_;
    SignedIn account_;
    Records records_;
    Toasts toasts_;
    GroupInviteCoordinator invites_;
    TrodboardScreenServices services_;
};

} // namespace

TEST(LeaderboardGatewayTest, ScreensJoinTheBoardShareAGroupAndManageIt)
{
    clearSettings();
    AppUser walker(QStringLiteral("Screen Walker"));
    ASSERT_TRUE(walker.signedIn());
    ScreenUser walkerScreens(walker);
    TrodboardScreenModel screen;
    screen.setServices(&walkerScreens.services());
    screen.appeared();
    // With the settings cleared the user is neither opted in nor in a group, so the screen opens
    // on the invitation to join.
    EXPECT_TRUE(screen.showsJoin());
    EXPECT_EQ(screen.joinStep(), TrodboardScreenModel::Ready);

    // Joining opts in, uploads the day and shows the board with the person's own row.
    screen.join();
    // The end of joining says nothing about its success; the next check does, and prints the
    // screen's error if it failed. The rows load separately and get a wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isJoining(); }, 20000));
    ASSERT_TRUE(screen.showContent()) << screen.errorMessage().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.showsRows(); }, 20000));
    const auto& entries = screen.rows()->entries();
    const auto mine = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.isCurrentUser; });
    ASSERT_NE(mine, entries.end());
    EXPECT_EQ(mine->row.steps, 12345);
    EXPECT_EQ(mine->figure, QStringLiteral("12,345"));

    // A group: its code follows the code rule, so the screen offers its link.
    screen.createGroup(QStringLiteral("Screen walkers"));
    // The code appears once the server has answered, so a non-empty one marks the end of the
    // creation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.postCreateCode().isEmpty(); }, 20000));
    const QString code = screen.postCreateCode();
    EXPECT_TRUE(TrodboardTexts::isInviteCode(code)) << code.toStdString();
    // Closes the step that shows the new code; the board behind it is the new group's.
    screen.finishGroupCreated();
    EXPECT_EQ(screen.boardTitle(), QStringLiteral("Screen walkers"));
    EXPECT_EQ(screen.inviteLink(), QStringLiteral("https://vexlo.app/join/") + code);

    // A friend follows the link: the preview names the group and the admin, then the join goes through. (Both
    // managers share this process's settings: the friend starts outside the world board.)
    Settings::trodboardOptedIn().reset();
    AppUser friendUser(QStringLiteral("Screen Friend"));
    ASSERT_TRUE(friendUser.signedIn());
    ScreenUser friendScreens(friendUser);
    TrodboardScreenModel friendScreen;
    friendScreen.setServices(&friendScreens.services());
    // Set before the screen appears, as when a link opens the app. The lower case checks that the
    // code is normalised on this road too.
    friendScreen.setPendingInviteCode(code.toLower());
    friendScreen.appeared();
    ASSERT_TRUE(QTest::qWaitFor([&] { return friendScreen.hasInvitePreview(); }, 20000));
    EXPECT_EQ(friendScreen.previewName(), QStringLiteral("Screen walkers"));
    // The preview is taken before the friend joins, so it counts the admin alone and uses the
    // singular.
    EXPECT_EQ(friendScreen.previewMembers(), QStringLiteral("👥 1 member"));
    // Only the first name of "Screen Walker" is given away to someone who isn't a member yet.
    EXPECT_EQ(friendScreen.previewInviter(), QStringLiteral("Invited by Screen"));
    // As the view does: the board content comes on screen once the join shows it, and starts its first load.
    bool contentShown = false;
    // Two signals can report the same state. Remembering the last one makes contentAppeared() run
    // when the content goes from hidden to shown, not again for a signal that arrives while it is
    // already up.
    const auto showBoardContent = [&] {
        const bool shown = friendScreen.showContent() && !friendScreen.showsJoin();
        if (shown && !contentShown)
            friendScreen.contentAppeared();
        contentShown = shown;
    };
    // Kept so that they can be cut below: the lambda writes to a local variable, and the content
    // hides and returns later in this test.
    const QList<QMetaObject::Connection> boardContent{
        QObject::connect(&friendScreen, &TrodboardScreenModel::showContentChanged, &friendScreen, showBoardContent),
        QObject::connect(&friendScreen, &TrodboardScreenModel::changed, &friendScreen, showBoardContent)};
    friendScreen.acceptInvite();
    // The preview closes when the join has succeeded; a failed one would keep it open and run into
    // the time limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !friendScreen.hasInvitePreview(); }, 20000));
    EXPECT_TRUE(friendScreen.showContent());
    EXPECT_EQ(friendScreen.boardTitle(), QStringLiteral("Screen walkers"));
    // The friend's day went up with the content's first load; the group board shows it without another load.
    TrodboardManager& friendManager = friendUser.manager();
    // Returns a copy, so the entry stays valid when the list is loaded again.
    const auto friendRow = [&]() -> std::optional<TrodboardRowListModel::Entry> {
        for (const auto& entry : friendScreen.rows()->entries()) {
            if (entry.isCurrentUser)
                return entry;
        }
        return std::nullopt;
    };
    // All three conditions are needed: rows can be on screen while the upload that gives the
    // friend their steps is still under way.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !friendManager.isLoading() && !friendManager.isSyncing() && friendScreen.showsRows(); }, 20000));
    const auto own = friendRow();
    ASSERT_TRUE(own) << "the friend's own row is missing after the join";
    EXPECT_EQ(own->row.steps, 12345);
    // Both members have 12345 steps, so the test fixes no rank and only asks that the manager and
    // the row agree.
    EXPECT_EQ(friendManager.myRank(), own->row.rank);
    EXPECT_EQ(friendScreen.rows()->entries().size(), 2);
    // From here on the content comes and goes without starting loads, and `contentShown` keeps the
    // value that is checked next.
    for (const auto& connection : boardContent)
        QObject::disconnect(connection);
    EXPECT_TRUE(contentShown);

    // The admin renames the group and removes the friend; the friend's screen follows after its reload.
    const QString groupId = screen.shownGroupId();
    TrodboardManageGroupModel manage;
    // Shares the walker's services and so the same manager as `screen`, which is why the new name
    // shows on that screen without a reload.
    manage.setServices(&walkerScreens.services());
    manage.setGroupId(groupId);
    manage.loadMembers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manage.members()->rowCount() == 2; }, 20000));
    // The wait is for the trimmed name, so blanks that were kept would run into the time limit.
    manage.rename(QStringLiteral("  Dawn patrol "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manage.name() == QLatin1String("Dawn patrol"); }, 20000));
    EXPECT_EQ(screen.boardTitle(), QStringLiteral("Dawn patrol"));
    manage.removeMember(uuidText(friendUser.id()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manage.members()->rowCount() == 1; }, 20000));
    EXPECT_TRUE(manage.localErrorMessage().isEmpty()) << manage.localErrorMessage().toStdString();
    // The removal was done by the admin's manager; the friend's learns of it only by loading its
    // groups again.
    ASSERT_TRUE(waitFor([&](auto done) { friendUser.manager().loadMyGroups(done); }));
    // The friend was left outside the world board before following the link, so losing the group
    // leaves nothing to show.
    EXPECT_FALSE(friendScreen.showContent()) << "neither opted in nor in a group";

    // The friend joins again with the typed code and leaves; the admin deletes the group and is back on the world.
    friendScreen.joinGroup(QStringLiteral(" %1 ").arg(code.toLower()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return friendScreen.showContent(); }, 20000));
    friendScreen.leaveShownGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !friendScreen.showContent(); }, 20000));
    // In place before deleteGroup(), so the signal can't be missed however early it comes.
    QSignalSpy finished(&manage, &TrodboardManageGroupModel::finished);
    manage.deleteGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 20000));
    EXPECT_FALSE(manage.hasGroup());
    // The deleted group was the board on show, so the screen falls back to the world board.
    EXPECT_EQ(screen.boardTitle(), QStringLiteral("World"));
    EXPECT_TRUE(screen.errorMessage().isEmpty()) << screen.errorMessage().toStdString();
    clearSettings();
}

// The world board comes in pages of 100 rows. Someone ranked below the page is missing from the
// rows, and the manager then offers their place through ownRow() instead of myRank().
TEST(LeaderboardGatewayTest, BelowAFullWorldBoardTheUserGetsTheirOwnPlace)
{
    clearSettings();
    AppUser walker(QStringLiteral("Slow walker"));
    ASSERT_TRUE(walker.signedIn());
    TrodboardManager& manager = walker.manager();
    ASSERT_TRUE(waitFor([&](auto done) { manager.optIn(done); }));
    ASSERT_TRUE(manager.isOptedIn()) << manager.errorMessageText().toStdString();
    // 120 members walked more on a day of long ago (a day no other test writes, so the boards of today stay
    // theirs); the walker's own row of that day goes in beside them.
    test::PgClient admin(g_server->cluster().superuserConnInfo());
    const QByteArray day = "2021-02-10";
    // One statement makes the users, enters them as members and writes their day, each part
    // passing its ids on through RETURNING. The steps are 9000 plus the row number, so 9001 to
    // 9120, no two alike and all above the walker's.
    ASSERT_TRUE(admin
                    .exec("WITH made AS (INSERT INTO auth.users SELECT FROM generate_series(1, 120) RETURNING id), "
                          "joined AS (INSERT INTO trodboard_members (user_id) SELECT id FROM made RETURNING user_id) "
                          "INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                          "SELECT user_id, $1::date, 9000 + row_number() OVER (), 7.5, 0, 0 FROM joined",
                          {day})
                    .ok);
    // Written directly with 4321 steps, less than the lowest of the 120, so the walker comes last.
    ASSERT_TRUE(admin
                    .exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                          "VALUES ($1, $2::date, 4321, 3.1, 0, 0)",
                          {walker.id().toString(QUuid::WithoutBraces).toUtf8(), day})
                    .ok);

    // Noon keeps the time well away from either midnight, where the calendar day would change.
    const QDateTime date(QDate(2021, 2, 10), QTime(12, 0));
    ASSERT_TRUE(waitFor([&](auto done) { manager.loadBoard(date, done); }));
    ASSERT_FALSE(manager.errorMessage()) << manager.errorMessageText().toStdString();
    // 121 people have a row for that day, and the page stops at 100.
    EXPECT_EQ(manager.trodboardRows().size(), 100);
    EXPECT_FALSE(manager.myRank()) << "not on the page";
    ASSERT_TRUE(manager.ownRow());
    // 120 people walked more, so the walker is next after them.
    EXPECT_EQ(manager.ownRow()->rank, 121);
    EXPECT_EQ(manager.ownRow()->userId, walker.id());
    EXPECT_EQ(manager.ownRow()->steps, 4321);
    EXPECT_EQ(manager.ownRow()->displayName, QStringLiteral("Slow walker"));
    // The month to date of that day ranks the same.
    ASSERT_TRUE(waitFor([&](auto done) { manager.setPeriod(TrodboardPeriod::monthToDate, date, done); }));
    // These are the only rows the test writes for that month, so the month's totals equal the
    // day's and the place is 121 again.
    ASSERT_TRUE(manager.ownRow());
    EXPECT_EQ(manager.ownRow()->rank, 121);
}
