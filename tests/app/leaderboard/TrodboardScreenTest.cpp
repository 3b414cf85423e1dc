// The leaderboard screens' logic over a fake backend: texts, the states the board area shows, the menus, the
// day controls, the join screen, the invite hand-over, the manage-group actions, the winners calendar, the date
// picker, the invite code field's rule and the user's own place below a full page.
#include "app/leaderboard/calendar/TrodboardDatePickerModel.h"
#include "app/leaderboard/calendar/TrodboardMonthCalendarModel.h"
#include "app/leaderboard/groups/InviteCodeValidator.h"
#include "app/leaderboard/groups/TrodboardManageGroupModel.h"
#include "app/leaderboard/screen/TrodboardScreenModel.h"
#include "app/leaderboard/screen/TrodboardTexts.h"
#include "platform/core/Clock.h"
#include "tests/app/leaderboard/TrodboardScreenSupport.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;
using Kind = backend::BackendError::Kind;

namespace {

using Action = TrodboardScreenModel::Action;

// Pulls the "action" value out of each entry's map in menu order, so a test can compare the whole
// menu with one list: a missing, extra or moved entry fails.
QList<Action> actionsOf(const TrodboardScreenModel& model)
{
    QList<Action> out;
    for (const auto& a : model.actions())
        out << a.toMap().value(QStringLiteral("action")).value<Action>();
    return out;
}

// Packs group rows into the array the backend answers list_my_trodboard_groups with. Callers wrap
// the result in a QJsonValue, so the whole array counts as one answer.
QJsonArray groupsJson(std::initializer_list<QJsonObject> groups)
{
    QJsonArray out;
    for (const auto& g : groups)
        out.append(g);
    return out;
}

} // namespace

// The texts are static functions, so no fixture is needed here. Steps get thousands separators and
// no decimals, while distances get two decimals and a unit.
TEST(TrodboardTextsTest, FiguresMedalsAndInitials)
{
    TrodboardRow row;
    row.steps = 12345;
    row.distance = 10;
    EXPECT_EQ(TrodboardTexts::figure(row, TrodboardRankMode::steps, UnitSystem::metric), QStringLiteral("12,345"));
    EXPECT_EQ(TrodboardTexts::figure(row, TrodboardRankMode::distance, UnitSystem::metric), QStringLiteral("10.00 km"));
    // The row's distance is in kilometres whatever the unit system, and is converted for display:
    // 10 km / 1.609344 = 6.2137, shown as 6.21 mi.
    EXPECT_EQ(TrodboardTexts::figure(row, TrodboardRankMode::distance, UnitSystem::imperial),
              QStringLiteral("6.21 mi"));
    // A distance of zero is still a figure with its two decimals and unit, not an empty text.
    row.distance = 0;
    EXPECT_EQ(TrodboardTexts::figure(row, TrodboardRankMode::distance, UnitSystem::imperial),
              QStringLiteral("0.00 mi"));

    // Ranks 1 to 3 have a medal. Any other rank tried here, zero and a negative one included,
    // gives an empty text instead of a wrong symbol.
    const struct
    {
        qint64 rank;
        const char* medal;
    } medals[] = {{1, "🥇"}, {2, "🥈"}, {3, "🥉"}, {4, ""}, {0, ""}, {-2, ""}};
    for (const auto& c : medals)
        EXPECT_EQ(TrodboardTexts::medal(c.rank), QString::fromUtf8(c.medal)) << c.rank;
    EXPECT_EQ(TrodboardTexts::rankNumber(0), QStringLiteral("0"));

    // One user-perceived character, whole: an emoji with its modifier and joiners, a letter with its accent.
    const struct
    {
        const char* name;
        const char* initial;
    } initials[] = {
        {"ana", "A"}, {"", ""}, {"👩🏽‍🚀 Ana", "👩🏽‍🚀"}, {"e\u0301mile", "E\u0301"}, {"Ω", "Ω"}};
    // The table holds UTF-8 bytes, so both sides go through fromUtf8. Cutting after the first
    // QChar would split the astronaut emoji's surrogate pair and part the "e" from its combining
    // accent; upper-casing has to keep that accent too.
    for (const auto& c : initials)
        EXPECT_EQ(TrodboardTexts::initial(QString::fromUtf8(c.name)), QString::fromUtf8(c.initial)) << c.name;
    EXPECT_EQ(TrodboardTexts::rowName(QStringLiteral("Ana"), true), QStringLiteral("Ana (You)"));
    // A name with markup in it comes back exactly as typed, neither escaped nor stripped, so
    // whatever displays it has to treat it as plain text.
    EXPECT_EQ(TrodboardTexts::rowName(QStringLiteral("<b>Ana</b>"), false), QStringLiteral("<b>Ana</b>"));
}

// Below one million the number is written out with separators. From there on it is rounded to one
// decimal of a million or billion, and a decimal of zero is dropped: 1,240,000 is 1.24 and reads
// "1.2 million", while 76,000,000 reads "76 million".
TEST(TrodboardTextsTest, CommunityFigures)
{
    const struct
    {
        qint64 value;
        const char* text;
    } cases[] = {{206, "206"},
                 {-5, "-5"},
                 {999'999, "999,999"},
                 {1'000'000, "1 million"},
                 {1'240'000, "1.2 million"},
                 {1'260'000, "1.3 million"},
                 {76'000'000, "76 million"},
                 {76'400'000, "76.4 million"},
                 {999'960'000, "1,000 million"},
                 {1'200'000'000, "1.2 billion"},
                 {2'000'000'000, "2 billion"}};
    // The row of 999,960,000 pins the order of the steps: the unit is chosen from the value before
    // rounding, so 999.96 rounds up to "1,000 million" and does not turn into "1 billion".
    for (const auto& c : cases)
        EXPECT_EQ(TrodboardTexts::communityFigure(c.value), QString::fromUtf8(c.text)) << c.value;
}

// A link exists just for a code of four characters from the allowed alphabet. Anything else gives
// an empty optional, so a caller has to handle having no link to share.
TEST(TrodboardTextsTest, InviteLinksOnlyForCodesOfTheCodeRule)
{
    const struct
    {
        const char* code;
        const char* link;
    } cases[] = {{"AB2C", "https://vexlo.app/join/AB2C"},
                 {"ab2c", "https://vexlo.app/join/ab2c"}, // as stored; the receiving side upper-cases
                 {"AB1C", nullptr},                       // 1 is outside the rule
                 {"ABCDE", nullptr},
                 {"AB C", nullptr},
                 {"AB/C", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        const auto link = TrodboardTexts::inviteLink(QStringLiteral("vexlo.app"), QString::fromUtf8(c.code));
        // A null link in the table means that none may be made. In the other branch value_or turns
        // a missing link into an empty address, so the comparison fails with the code printed
        // instead of reading an empty optional.
        if (c.link)
            EXPECT_EQ(link.value_or(QUrl()).toString(), QString::fromUtf8(c.link)) << c.code;
        else
            EXPECT_FALSE(link) << c.code;
    }
    // The group's name goes between the quotes unchanged: quotes inside the name are not escaped,
    // and its umlaut and emoji survive.
    EXPECT_EQ(TrodboardTexts::shareMessage(QStringLiteral("Die \"Läufer\" 🏃")),
              QStringLiteral("Join my Trodboard group \"Die \"Läufer\" 🏃\" on Vexlo 👟"));
    EXPECT_EQ(TrodboardTexts::memberCount(1), QStringLiteral("1 member"));
    // The singular is for exactly one member, so zero takes the plural.
    EXPECT_EQ(TrodboardTexts::memberCount(0), QStringLiteral("0 members"));
    // An inviter without a name falls back to a sentence that names nobody, which avoids a
    // dangling "Invited by".
    EXPECT_EQ(TrodboardTexts::invitedBy(QString()), QStringLiteral("Invited to join this Trodboard group"));
    EXPECT_EQ(TrodboardTexts::invitedBy(QStringLiteral("Ana")), QStringLiteral("Invited by Ana"));
}

// An address passes if it is https, or if its scheme, host and port match the backend's. The
// backend here is plain http, so the third row shows that http is accepted from that origin while
// the same scheme from another host or port is refused.
TEST(TrodboardTextsTest, AvatarsLoadOverHttpsOrFromTheBackendOnly)
{
    const QUrl backend(QStringLiteral("http://127.0.0.1:54321"));
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {{"https://cdn.example.com/a.png", true},
                 {"http://cdn.example.com/a.png", false},
                 {"http://127.0.0.1:54321/storage/v1/object/public/avatars/a.jpg", true},
                 {"http://127.0.0.1:8080/a.jpg", false}, // another port of the same host
                 {"file:///etc/passwd", false},
                 {"ftp://example.com/a.png", false},
                 {"data:image/png;base64,AAAA", false},
                 {"not a url", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(allowedAvatarUrl(QString::fromUtf8(c.address), backend).has_value(), c.allowed) << c.address;
    // A row without an avatar has no address at all, which is a different input from the empty
    // text in the table but gives the same result.
    EXPECT_FALSE(allowedAvatarUrl(std::nullopt, backend));
}

// The manager's setters drive the states directly, without a backend call, until the period
// changes at the end. The one screen model has to follow every step, so the order of the steps
// matters: each builds on the state the one before it left.
TEST_F(ScreenFixture, BoardAreaFollowsTheManagersState)
{
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    // Not opted in, no group: the join screen with the plain title.
    EXPECT_FALSE(screen.showContent());
    EXPECT_TRUE(screen.showsJoin());
    EXPECT_EQ(screen.boardTitle(), QStringLiteral("Trodboard"));
    EXPECT_EQ(actionsOf(screen), (QList{Action::CreateGroup, Action::JoinGroup}));

    // Opting in alone is enough to replace the join screen with the world board. It also adds the
    // entries for world stats and for leaving, neither of which the menu offered before.
    manager->setIsOptedIn(true);
    EXPECT_TRUE(screen.showContent());
    EXPECT_FALSE(screen.showsJoin());
    EXPECT_EQ(screen.boardTitle(), QStringLiteral("World"));
    EXPECT_EQ(actionsOf(screen),
              (QList{Action::WorldStats, Action::CreateGroup, Action::JoinGroup, Action::LeaveTrodboard}));

    // With no rows yet, loading decides between the two placeholders: the skeleton while it runs,
    // and the empty text once it has ended without rows.
    manager->setIsLoading(true);
    EXPECT_TRUE(screen.showsSkeleton());
    EXPECT_FALSE(screen.showsEmpty());
    manager->setIsLoading(false);
    EXPECT_TRUE(screen.showsEmpty());
    EXPECT_EQ(screen.emptyDescription(), QStringLiteral("No steps recorded for this day yet."));

    // The rows are filled by position: rank, user, name, avatar address, country code, an unset
    // value, steps, distance. The first row is the signed-in user's and has a country; the second
    // is a stranger's with an avatar over plain http.
    manager->setRows(
        {TrodboardRow{1, me, QStringLiteral("Me"), std::nullopt, QStringLiteral("se"), std::nullopt, 9000, 6.5},
         TrodboardRow{2, other, QStringLiteral("Ana"), QStringLiteral("http://evil.example.com/a.png"), std::nullopt,
                      std::nullopt, 800, 0.6}});
    // The streak names a user, not a rank. It shows as 3 on the row of that user and as 0 on the
    // other one.
    manager->setChampionStreak(TrodboardChampionStreak{me, 3});
    EXPECT_TRUE(screen.showsRows());
    // Loading with rows kept: the rows stay, each told that loading is on.
    manager->setIsLoading(true);
    EXPECT_TRUE(screen.showsRows());
    EXPECT_FALSE(screen.showsSkeleton());
    manager->setIsLoading(false);
    auto* rows = screen.rows();
    ASSERT_EQ(rows->rowCount(), 2);
    // Reads a row by index and role through the model's data(), the same way a view would.
    const auto at = [&](int i, int role) { return rows->data(rows->index(i), role); };
    EXPECT_EQ(at(0, TrodboardRowListModel::NameRole).toString(), QStringLiteral("Me (You)"));
    EXPECT_TRUE(at(0, TrodboardRowListModel::IsCurrentUserRole).toBool());
    EXPECT_EQ(at(0, TrodboardRowListModel::FlagRole).toString(), QStringLiteral("🇸🇪"));
    EXPECT_EQ(at(0, TrodboardRowListModel::StreakRole).toInt(), 3);
    EXPECT_EQ(at(0, TrodboardRowListModel::FigureRole).toString(), QStringLiteral("9,000"));
    EXPECT_EQ(at(1, TrodboardRowListModel::StreakRole).toInt(), 0);
    EXPECT_FALSE(at(1, TrodboardRowListModel::IsCurrentUserRole).toBool());
    EXPECT_TRUE(at(1, TrodboardRowListModel::AvatarUrlRole).toUrl().isEmpty()) << "plain http of a stranger";
    EXPECT_FALSE(at(0, TrodboardRowListModel::IsLastRole).toBool());
    EXPECT_TRUE(at(1, TrodboardRowListModel::IsLastRole).toBool());

    // Month to date: no champion badge.
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 9000)});
    // Both answers are scripted before the period changes, because choosing a period starts a load
    // by itself.
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(screen.choosePeriod(true));
    EXPECT_FALSE(screen.choosePeriod(true)) << "the period in force is no change";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isLoading(); }));
    // The load has just brought an empty streak answer, so the streak is set again. The 0 below
    // then comes from the period in force and not from there being no champion.
    manager->setChampionStreak(TrodboardChampionStreak{me, 3});
    EXPECT_EQ(rows->data(rows->index(0), TrodboardRowListModel::StreakRole).toInt(), 0);
    EXPECT_EQ(screen.periodName(), QStringLiteral("Month to date"));
}

// One model is taken through three boards: a group the user administers, a group the user merely
// belongs to, and a group that is not in the list. The menu, the title and the checked entry must
// follow the manager's selection each time.
TEST_F(ScreenFixture, MenusFollowTheShownBoardAndTheGroupsRole)
{
    const QUuid mine = QUuid::createUuid();
    const QUuid theirs = QUuid::createUuid();
    QJsonObject member = groupRow(theirs, QStringLiteral("Walkers <i>"), QStringLiteral("ZZ1Z"));
    // Inserting under an existing key replaces its value, so this turns the row into one of a
    // plain member. That decides between the delete and the leave entry further down.
    member.insert(QStringLiteral("is_admin"), false);
    client.script("list_my_trodboard_groups",
                  QJsonValue(groupsJson({groupRow(mine, QStringLiteral("Morning"), QStringLiteral("AB2C")), member})));
    // The user's role, the group names and the invite codes come from this list, so it has to be
    // loaded before the menus can be checked.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    EXPECT_TRUE(screen.showContent()) << "a group is enough";

    // An administrator is offered deletion and a member is offered leaving, not both. Leaving
    // Trodboard is missing for the second case even though the user has opted in, since a known
    // group is on show there; it returns when the selected group is unknown.
    const struct
    {
        QUuid group;
        bool optedIn;
        QList<Action> actions;
        QString title;
    } cases[] = {
        {mine,
         false,
         {Action::ManageGroup, Action::ShareGroup, Action::CreateGroup, Action::JoinGroup, Action::DeleteGroup},
         QStringLiteral("Morning")},
        // A code outside the code rule gets no share entry.
        {theirs,
         true,
         {Action::ManageGroup, Action::CreateGroup, Action::JoinGroup, Action::LeaveGroup},
         QStringLiteral("Walkers <i>")},
        // A group gone from the list: the generic title, and only what needs no group.
        {QUuid::createUuid(),
         true,
         {Action::CreateGroup, Action::JoinGroup, Action::LeaveTrodboard},
         QStringLiteral("Trodboard")},
    };
    for (const auto& c : cases) {
        manager->setIsOptedIn(c.optedIn);
        manager->setSelectedBoard(TrodboardBoard::group(c.group));
        EXPECT_EQ(actionsOf(screen), c.actions) << c.title.toStdString();
        EXPECT_EQ(screen.boardTitle(), c.title);
        // Counts the checked entries instead of looking for one, so two checked boards would fail
        // as well. The unknown group has no entry in the list, so nothing is checked then; its
        // generic title picks that case out.
        int checked = 0;
        for (const auto& b : screen.boards())
            checked += b.toMap().value(QStringLiteral("checked")).toBool() ? 1 : 0;
        EXPECT_EQ(checked, c.title == QLatin1String("Trodboard") ? 0 : 1);
    }
    const auto boards = screen.boards();
    // The world board comes first, followed by the two loaded groups.
    ASSERT_EQ(boards.size(), 3);
    EXPECT_EQ(boards.at(0).toMap().value(QStringLiteral("title")), QStringLiteral("World"));
    EXPECT_EQ(boards.at(1).toMap().value(QStringLiteral("title")), QStringLiteral("Morning"));

    // The loop ended on an unknown group. The link and the message belong to the selected board,
    // so the user's own group is selected again first.
    manager->setSelectedBoard(TrodboardBoard::group(mine));
    EXPECT_EQ(screen.inviteLink(), QStringLiteral("https://vexlo.app/join/AB2C"));
    EXPECT_EQ(screen.shareMessage(), QStringLiteral("Join my Trodboard group \"Morning\" on Vexlo 👟"));
}

// The test's clock stands at 9 March 2025, so one step back is Saturday the 8th. Steps load at
// once, while the date picker changes the day freely and loads when it is closed.
TEST_F(ScreenFixture, DayStepsLoadTheShownDayAndStopAtToday)
{
    manager->setIsOptedIn(true);
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 100)});
    client.scriptJson("get_trodboard_streak", "[]");
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    EXPECT_TRUE(screen.isToday());
    EXPECT_EQ(screen.shortDate(), QStringLiteral("Today"));
    EXPECT_FALSE(screen.nextDay()) << "no day after today";
    // The refused step must not send a request either; a load of the same day would show up in
    // this count.
    EXPECT_EQ(client.count("get_trodboard"), 0);

    EXPECT_TRUE(screen.previousDay());
    EXPECT_EQ(screen.shortDate(), QStringLiteral("Mar 8"));
    EXPECT_EQ(screen.titleDate(), QStringLiteral("Saturday, March 8, 2025"));
    // The request goes out after previousDay() has returned, so the test waits for it before
    // reading its parameters.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") == 1; }));
    EXPECT_EQ(client.requestsNamed("get_trodboard").last().params().value("p_date"), QStringLiteral("2025-03-08"));
    // Lets the first load finish, so that the next count belongs to the picker alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isLoading(); }));

    screen.pickDate(utc(2026, 1, 1)); // later than now: held at now
    EXPECT_TRUE(screen.isToday());
    screen.pickDate(utc(2025, 2, 14));
    EXPECT_EQ(client.count("get_trodboard"), 1) << "the picker loads when it closes";
    // Two dates were picked, but closing sends a single request, for the last one: the count goes
    // from 1 to 2 and the date asked for is 14 February.
    screen.closeDatePicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") == 2; }));
    EXPECT_EQ(client.requestsNamed("get_trodboard").last().params().value("p_date"), QStringLiteral("2025-02-14"));
}

// Walks the join screen from signed out to a loaded board. A session is needed before joining, and
// joining runs in a fixed order: membership first, then the upload of the day's steps, then the
// board, with a failure stopping whatever follows.
TEST_F(ScreenFixture, JoinScreenOptsInThenUploadsAndLoads)
{
    // The fixture starts with a session, so it is dropped here, and the account is told to refuse
    // the first request.
    client.session.reset();
    account.signInSucceeds = false;
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    EXPECT_EQ(screen.joinStep(), TrodboardScreenModel::Initial);
    // The step stays at its initial value until the screen appears; that is when the missing
    // session is noticed.
    screen.appeared();
    EXPECT_EQ(screen.joinStep(), TrodboardScreenModel::NeedsSignIn);
    screen.signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account.signInRequests == 1; }));
    // The test account reports back through a zero timer. This short wait lets that callback run,
    // so the check below sees the state after the cancelled sign-in and not before it.
    QTest::qWait(10);
    EXPECT_EQ(screen.joinStep(), TrodboardScreenModel::NeedsSignIn) << "a cancelled sign-in changes nothing";
    account.signInSucceeds = true;
    screen.signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.joinStep() == TrodboardScreenModel::Ready; }));

    // A failed opt-in uploads nothing and loads nothing.
    client.requests.clear();
    client.script("trodboard_members", FakeBackendClient::error(Kind::network));
    screen.join();
    // The flag is up as soon as join() returns, because the backend's answer arrives later.
    // Waiting for it to drop is how the test knows that the attempt is over.
    EXPECT_TRUE(screen.isJoining());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isJoining(); }));
    // The recorded requests were cleared before the attempt, so this exact list proves that
    // neither the upload nor the board load was sent.
    EXPECT_EQ(client.names(), QStringList{"trodboard_members"});
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Failed to join Trodboard."));
    EXPECT_TRUE(screen.showError());
    screen.dismissError();
    EXPECT_FALSE(screen.showError());

    // The upload needs a record to send, so the source gets one for the current day.
    StepDailyRecord today = StepDailyRecord::make(Clock::now());
    today.stepCount = 4321;
    records.records = {today};
    client.script("trodboard_members", QJsonValue());
    client.script("user_daily_stats", QJsonValue());
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 4321)});
    client.scriptJson("get_trodboard_streak", "[]");
    QSignalSpy content(&screen, &TrodboardScreenModel::showContentChanged);
    screen.join();
    screen.join(); // a second tap while joining starts nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isJoining(); }));
    // Two opt-ins are counted because the failed one is still in the record: one then, one now.
    // Had the second tap started another attempt, this would be 3.
    EXPECT_EQ(client.count("trodboard_members"), 2);
    EXPECT_EQ(client.count("user_daily_stats"), 1);
    EXPECT_EQ(client.count("get_trodboard"), 1);
    EXPECT_TRUE(screen.showContent());
    // Opting in and loading the board both alter the state, yet the switch from the join screen to
    // the content is announced once.
    EXPECT_EQ(content.count(), 1);
    EXPECT_TRUE(screen.showsRows());
}

// Covers both alerts from the request to the result. Asking for an alert signs the user in first
// if necessary, and the signal to open it comes after that has worked. Names and codes are trimmed
// before it is decided whether to call the backend.
TEST_F(ScreenFixture, CreateAndJoinAlertsAskForSignInAndNormaliseTheCode)
{
    client.session.reset();
    account.signInSucceeds = false;
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    QSignalSpy create(&screen, &TrodboardScreenModel::createGroupRequested);
    QSignalSpy join(&screen, &TrodboardScreenModel::joinGroupRequested);
    screen.requestCreateGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account.signInRequests == 1; }));
    QTest::qWait(10);
    EXPECT_EQ(create.count(), 0) << "a cancelled sign-in opens no alert";
    account.signInSucceeds = true;
    screen.requestCreateGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return create.count() == 1; }));
    screen.requestJoinGroup(); // signed in now: at once
    EXPECT_EQ(join.count(), 1);
    // One request was cancelled and one succeeded. The join alert added none, since a session
    // existed by then, and its signal was emitted directly without any waiting.
    EXPECT_EQ(account.signInRequests, 2);

    // Only spaces: nothing is sent and nothing is shown.
    client.requests.clear();
    screen.createGroup(QStringLiteral("   "));
    // Gives a call sent later from the event loop time to show up, so that the empty request list
    // below means something.
    QTest::qWait(20);
    EXPECT_TRUE(client.requests.isEmpty());
    EXPECT_TRUE(screen.postCreateCode().isEmpty());

    const QUuid group = QUuid::createUuid();
    // The answer is an array with a single row holding the new group's id and code. The id is
    // written without braces, which QUuid would otherwise add.
    client.script(
        "create_trodboard_group",
        QJsonValue(QJsonArray{QJsonObject{{"id", group.toString(QUuid::WithoutBraces)}, {"invite_code", "QW3E"}}}));
    client.script("list_my_trodboard_groups", QJsonValue(groupsJson({groupRow(group, "Park", "QW3E")})));
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    // Remembers the count so that the wait below can tell the new group's load from earlier ones.
    const int before = client.count("get_trodboard");
    screen.createGroup(QStringLiteral(" Park "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.postCreateCode().isEmpty(); }));
    EXPECT_EQ(screen.postCreateCode(), QStringLiteral("QW3E"));
    // Under the alert, the new group's board loads already.
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(group));
    // Both conditions are needed: the loading flag alone could still be down because the load has
    // not started yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") > before && !manager->isLoading(); }));
    const int loads = client.count("get_trodboard");
    screen.finishGroupCreated();
    EXPECT_TRUE(screen.postCreateCode().isEmpty());
    // Closing the alert clears the code and loads the board again, on top of the load that ran
    // beneath it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") > loads; }));
    screen.finishGroupCreated(); // a second close does nothing more
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isLoading(); }));

    // A code of three characters: no backend call, the board still loads, no error.
    client.requests.clear();
    // Trimmed, this is "ab2": one character short of a code, so the join call is skipped while the
    // board load after it goes ahead.
    screen.joinGroup(QStringLiteral(" ab2 "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") == 1; }));
    EXPECT_EQ(client.count("join_trodboard_group"), 0);
    EXPECT_FALSE(screen.showError());

    client.script("join_trodboard_group", QJsonValue(group.toString(QUuid::WithoutBraces)));
    screen.joinGroup(QStringLiteral(" qw3e "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("join_trodboard_group") == 1; }));
    // The code was typed as " qw3e " and reaches the backend trimmed and in upper case.
    EXPECT_EQ(client.requestsNamed("join_trodboard_group").first().params().value("p_invite_code"),
              QStringLiteral("QW3E"));
}

// A code handed over before the screen appears waits in the property; on show it is taken, which
// empties the property and starts the preview. Emptying it is what keeps one hand-over from being
// used twice.
TEST_F(ScreenFixture, PendingInviteCodeIsTakenOnceWhenTheScreenIsOnShow)
{
    client.scriptJson("list_my_trodboard_groups", "[]");
    client.scriptJson("get_trodboard_group_preview",
                      R"([{"id":"7e3f0a9c-1b2d-4e5f-8a9b-0c1d2e3f4a5b","name":"Park","member_count":1,
                          "admin_first_name":""}])");
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    QSignalSpy taken(&screen, &TrodboardScreenModel::inviteCodeTaken);
    screen.setPendingInviteCode(QStringLiteral("pk7q"));
    EXPECT_EQ(taken.count(), 0) << "parked until the screen is on show";
    screen.appeared();
    EXPECT_EQ(taken.count(), 1);
    // An invalid QVariant stands for having no code, so the property is back to empty once the
    // code is taken.
    EXPECT_FALSE(screen.pendingInviteCode().isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.hasInvitePreview(); }));
    EXPECT_EQ(screen.previewName(), QStringLiteral("Park"));
    EXPECT_EQ(screen.previewMembers(), QStringLiteral("👥 1 member"));
    EXPECT_EQ(screen.previewInviter(), QStringLiteral("Invited to join this Trodboard group"));
    // Dismissing clears the preview on the screen and also the code the coordinator was holding
    // for it.
    screen.dismissInvite();
    EXPECT_FALSE(screen.hasInvitePreview());
    EXPECT_FALSE(invites->pendingCode());

    // While on show: each new code is taken at once, the same code again too.
    screen.setPendingInviteCode(QStringLiteral("PK7Q"));
    EXPECT_EQ(taken.count(), 2);
    // Setting no code is a change of the property but not a code to take, so the count stays where
    // it was.
    screen.setPendingInviteCode(QVariant());
    EXPECT_EQ(taken.count(), 2);
    screen.setPendingInviteCode(QStringLiteral("PK7Q"));
    EXPECT_EQ(taken.count(), 3);
}

// Takes the manage-group screen through loading, renaming, removing and leaving. Failures of
// renaming and removing are reported on the screen itself, while a failed leave goes to the
// manager because the screen is already closing.
TEST_F(ScreenFixture, ManageGroupRenamesRemovesAndReportsItsOwnFailures)
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups", QJsonValue(groupsJson({groupRow(group, "Park", "QW3E")})));
    // The screen gets the group's name, role and code from the manager's list, so the list has to
    // be loaded before the group id is set.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    // The second member's id is the one the fixture calls other, which lets the test address that
    // member below. The first row leaves out country and avatar, so both may be absent.
    client.scriptJson("list_trodboard_group_members",
                      R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","display_name":"Me","is_admin":true,
                           "joined_at":"2025-03-01T08:00:00Z"},
                          {"user_id":"11111111-2222-4333-8444-555555555555","display_name":"ana","is_admin":false,
                           "country_code":"de","avatar_url":"https://cdn.example.com/ana.png",
                           "joined_at":"2025-03-02T08:00:00Z"}])");
    TrodboardManageGroupModel screen;
    screen.setServices(services.get());
    screen.setGroupId(uuidText(group));
    EXPECT_TRUE(screen.hasGroup());
    EXPECT_TRUE(screen.isAdmin());
    EXPECT_EQ(screen.name(), QStringLiteral("Park"));
    EXPECT_EQ(screen.inviteLink(), QStringLiteral("https://vexlo.app/join/QW3E"));
    screen.loadMembers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.members()->rowCount() == 2; }));
    auto* members = screen.members();
    EXPECT_EQ(members->data(members->index(1), TrodboardMemberListModel::InitialRole), QStringLiteral("A"));
    EXPECT_EQ(members->data(members->index(1), TrodboardMemberListModel::FlagRole), QStringLiteral("🇩🇪"));
    EXPECT_EQ(members->data(members->index(1), TrodboardMemberListModel::AvatarUrlRole).toUrl(),
              QUrl(QStringLiteral("https://cdn.example.com/ana.png")));
    EXPECT_EQ(screen.memberName(uuidText(other)), QStringLiteral("ana"));
    EXPECT_EQ(members->data(members->index(1), TrodboardMemberListModel::RemoveLabelRole),
              QStringLiteral("Remove ana"));

    // Only spaces: no call, no error.
    client.requests.clear();
    screen.rename(QStringLiteral("   "));
    QTest::qWait(20);
    EXPECT_EQ(client.count("rename_trodboard_group"), 0);
    EXPECT_TRUE(screen.localErrorMessage().isEmpty());

    client.script("rename_trodboard_group", FakeBackendClient::error(Kind::network));
    screen.rename(QStringLiteral("Park 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.localErrorMessage().isEmpty(); }));
    EXPECT_EQ(screen.localErrorMessage(), QStringLiteral("Failed to rename group."));
    // The old message has to go before the next action. Otherwise the wait after the removal would
    // end at once on the text left by the failed rename.
    screen.dismissError();
    client.script("remove_trodboard_group_member", FakeBackendClient::error(Kind::server));
    screen.removeMember(uuidText(other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.localErrorMessage().isEmpty(); }));
    EXPECT_EQ(screen.localErrorMessage(), QStringLiteral("Failed to remove member."));
    EXPECT_EQ(screen.members()->rowCount(), 2) << "the member stays";

    // Leaving while the network is down still closes the screen; the leaderboard shows the failure.
    client.script("leave_trodboard_group", FakeBackendClient::error(Kind::network));
    QSignalSpy finished(&screen, &TrodboardManageGroupModel::finished);
    screen.leave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to leave group."));
}

// The copied state runs for more than 1500 ms and ends by 2000 ms after the latest copy. The model
// needs no services for this, only the clock.
TEST(TrodboardManageGroupTest, ACopySaysCopiedForTheToastsTimeAndASecondCopyStartsItAgain)
{
    // A fixed clock moves just when the test advances it, so the times below are exact and do not
    // depend on how fast the test runs.
    const auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 8), QTime(9, 0), QTimeZone::utc()));
    Clock::install(clock);
    // The installed clock is shared by the whole process, so the guard removes it however the test
    // ends and later tests do not inherit it.
    const auto restore = qScopeGuard([] { Clock::install(nullptr); });
    using std::chrono::milliseconds;
    TrodboardManageGroupModel screen;
    QSignalSpy copied(&screen, &TrodboardManageGroupModel::inviteCodeCopiedChanged);
    EXPECT_FALSE(screen.inviteCodeCopied());
    EXPECT_EQ(screen.copyButtonText(), QStringLiteral("Copy"));

    screen.noteInviteCodeCopied();
    EXPECT_TRUE(screen.inviteCodeCopied());
    EXPECT_EQ(screen.copyButtonText(), QStringLiteral("Copied"));
    EXPECT_EQ(copied.count(), 1);

    clock->advance(milliseconds(1500));
    screen.noteInviteCodeCopied();
    EXPECT_EQ(copied.count(), 1) << "still copied: no change to announce";
    // This is 3000 ms after the first copy but 1500 ms after the second. Without the restart the
    // state would have ended by now.
    clock->advance(milliseconds(1500));
    EXPECT_TRUE(screen.inviteCodeCopied()) << "the second copy started the time again";
    EXPECT_EQ(copied.count(), 1);

    clock->advance(milliseconds(500));
    // By now 2000 ms have passed since the second copy. The wait lets the event loop deliver the
    // expiry and its signal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied.count() == 2; }));
    EXPECT_FALSE(screen.inviteCodeCopied());
    EXPECT_EQ(screen.copyButtonText(), QStringLiteral("Copy"));
}

TEST(TrodboardCalendarTest, BlanksAndCellCounts)
{
    // The blanks are the columns before the first day. A Saturday is the seventh column when weeks
    // start on Sunday, giving 6 blanks, and the sixth when they start on Monday, giving 5. An
    // invalid date gives 0.
    const struct
    {
        QDate first;
        bool monday;
        int blanks;
    } cases[] = {{QDate(2025, 3, 1), false, 6}, // a Saturday
                 {QDate(2025, 3, 1), true, 5},
                 {QDate(2025, 6, 1), false, 0}, // a Sunday
                 {QDate(2025, 6, 1), true, 6},
                 {QDate(2025, 9, 1), true, 0}, // a Monday
                 {QDate(), false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TrodboardMonthCalendarModel::leadingBlanks(c.first, c.monday), c.blanks)
            << c.first.toString().toStdString();
    // The arguments are the days of the month and the blanks before them, rounded up to whole
    // weeks: 31 + 4 fills 35 exactly, while 31 + 6 = 37 needs 42. The result does not drop below
    // four weeks, even for no days at all.
    EXPECT_EQ(TrodboardMonthCalendarModel::cellCount(28, 0), 28);
    EXPECT_EQ(TrodboardMonthCalendarModel::cellCount(31, 4), 35);
    EXPECT_EQ(TrodboardMonthCalendarModel::cellCount(31, 6), 42);
    EXPECT_EQ(TrodboardMonthCalendarModel::cellCount(0, 0), 28);
}

// Answers are held back so the test can change the month while a request is still open. The
// calendar may show winners of the month on display and nothing else, yet a late answer is not
// lost: the manager caches it for the way back.
TEST_F(ScreenFixture, CalendarShowsWinnersAndDropsAnswersOfAMonthLeftBehind)
{
    // With this set, answers wait until release() is called. The two scripted ones go out in the
    // order of the requests, March before February.
    client.holdAnswers = true;
    client.scriptJson("get_trodboard_month_winners",
                      R"([{"date":"2025-03-02","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Ana","steps":9000,"distance":7}])");
    client.scriptJson("get_trodboard_month_winners",
                      R"([{"date":"2025-02-10","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Feb","steps":9000,"distance":7}])");
    TrodboardMonthCalendarModel calendar;
    calendar.setServices(services.get());
    calendar.setSelectedDate(utc(2025, 3, 9));
    calendar.appeared();
    EXPECT_EQ(calendar.monthTitle(), QStringLiteral("March 2025"));
    EXPECT_FALSE(calendar.canShowNextMonth());
    EXPECT_TRUE(calendar.isLoading());
    // March leaves for February before its answer comes.
    calendar.previousMonth();
    EXPECT_EQ(calendar.monthTitle(), QStringLiteral("February 2025"));
    EXPECT_TRUE(calendar.canShowNextMonth());
    ASSERT_TRUE(client.release()); // March's answer: about a month no longer shown
    // Looks for a winner by display name among the cells. The winner is optional, so blanks and
    // days without one are skipped.
    const auto named = [&](const char* name) {
        for (const auto& cell : calendar.cells()->cells()) {
            if (cell.winner && cell.winner->displayName == QLatin1String(name))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(named("Ana"));
    // Dropping March's answer must not end the loading state, because February's request is still
    // open.
    EXPECT_TRUE(calendar.isLoading());
    ASSERT_TRUE(client.release());
    EXPECT_TRUE(named("Feb"));
    EXPECT_FALSE(calendar.isLoading());

    // February 2025 starts on a Saturday: six blanks with Sunday first, 35 cells; only future days are hatched.
    const auto& cells = calendar.cells()->cells();
    ASSERT_EQ(cells.size(), 35);
    // Six blanks take the cells 0 to 5, so the first of the month is cell 6. With 28 days that
    // makes 34 cells, rounded up to 35.
    EXPECT_FALSE(cells.at(5).date);
    ASSERT_TRUE(cells.at(6).date);
    EXPECT_EQ(cells.at(6).date->date(), QDate(2025, 2, 1));
    EXPECT_FALSE(std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.isFuture; }));
    // Back in March: the manager kept the answer the calendar dropped, so the month shows at once from the cache.
    calendar.nextMonth();
    // No answer is waiting, which means that going back sent no new request.
    EXPECT_EQ(client.heldCount(), 0);
    EXPECT_TRUE(named("Ana"));
    EXPECT_FALSE(calendar.isLoading());
    const auto& march = calendar.cells()->cells();
    int future = 0, today = 0;
    for (const auto& c : march) {
        future += c.isFuture ? 1 : 0;
        today += c.isToday ? 1 : 0;
    }
    // Today is the 9th, so 31 - 9 = 22 days lie ahead. The blank cells of the grid must not count
    // as future days.
    EXPECT_EQ(future, 22); // March 10 to 31
    EXPECT_EQ(today, 1);
}

namespace {

/// The cells' days in grid order, 0 for a blank.
QList<int> gridDays(const TrodboardCalendarCellModel& cells)
{
    // A day's position in this list is its cell in the grid, so position modulo 7 is its column.
    // Blanks as 0 cannot be mistaken for a day when a test searches the list.
    QList<int> days;
    for (int i = 0; i < cells.rowCount(); ++i)
        days << cells.data(cells.index(i), TrodboardCalendarCellModel::DayRole).toInt();
    return days;
}

} // namespace

// Checks the date picker's grid against known weekdays for each setting of the week's start. The
// header and the blanks have to move together, or the days would stand under the wrong weekday.
TEST_F(ScreenFixture, DatePickerPutsEachDayUnderItsWeekdayAndOffersNoDayAfterToday)
{
    // 9 March 2025 is a Sunday; 1 March a Saturday, 1 February a Saturday too, 1 January a Wednesday.
    struct Case
    {
        const char* weekStartsOn;
        QString firstHeader;
        int marchBlanks;
    };
    const Case cases[] = {{"Sunday", QStringLiteral("S"), 6},
                          {"Monday", QStringLiteral("M"), 5},
                          // Any other value starts the week on Monday: the header and the blanks agree.
                          {"", QStringLiteral("M"), 5}};
    for (const Case& c : cases) {
        // The cases share the same lines, so the trace adds the setting's value to a failure
        // message.
        SCOPED_TRACE(c.weekStartsOn);
        // The setting is written before the picker is built, so the picker starts with this case's
        // week. It is shared state, which is why it is reset after the loop.
        Settings::weekStartsOn().write(QString::fromLatin1(c.weekStartsOn));
        TrodboardDatePickerModel picker;
        picker.setSelectedDate(utc(2025, 3, 4));
        EXPECT_EQ(picker.monthTitle(), QStringLiteral("March 2025"));
        ASSERT_EQ(picker.weekdaySymbols().size(), 7);
        EXPECT_EQ(picker.weekdaySymbols().first(), c.firstHeader);
        const QList<int> days = gridDays(*picker.cells());
        ASSERT_EQ(days.size(), 42) << "31 days after " << c.marchBlanks << " blanks take six weeks";
        EXPECT_EQ(days.indexOf(1), c.marchBlanks);
        // The 31st sits exactly 30 cells after the 1st, so no gap or repeated day lies between
        // them.
        EXPECT_EQ(days.indexOf(31), c.marchBlanks + 30);
        // Each day in the column of its weekday: the header's column of Saturday holds the 1st.
        const int saturdayColumn = c.firstHeader == QLatin1String("S") ? 6 : 5;
        EXPECT_EQ(days.indexOf(1) % 7, saturdayColumn);
        // Sunday follows Saturday, and the modulo wraps it: column 6 leads to 0 in a Sunday week,
        // column 5 to 6 in a Monday week.
        EXPECT_EQ(days.indexOf(9) % 7, (saturdayColumn + 1) % 7) << "the 9th is a Sunday";
        const auto* cells = picker.cells();
        // Finds a day's cell through its position in the grid and reads one role from it, so the
        // checks below can speak of days instead of indices.
        const auto role = [&](int day, int r) { return cells->data(cells->index(int(days.indexOf(day))), r); };
        EXPECT_TRUE(role(4, TrodboardCalendarCellModel::IsSelectedRole).toBool());
        EXPECT_TRUE(role(9, TrodboardCalendarCellModel::IsTodayRole).toBool());
        EXPECT_FALSE(role(9, TrodboardCalendarCellModel::IsFutureRole).toBool());
        EXPECT_TRUE(role(10, TrodboardCalendarCellModel::IsFutureRole).toBool());
        EXPECT_EQ(role(9, TrodboardCalendarCellModel::LabelRole).toString(), QStringLiteral("Sunday, March 9"));
        // No month after this one; back as far as one likes.
        EXPECT_FALSE(picker.canShowNextMonth());
        // Asking for the next month while the current one is shown is ignored, so the title stays
        // at March.
        picker.nextMonth();
        EXPECT_EQ(picker.monthTitle(), QStringLiteral("March 2025"));
        picker.previousMonth();
        picker.previousMonth();
        EXPECT_EQ(picker.monthTitle(), QStringLiteral("January 2025"));
        // 1 January is a Wednesday: column 3 when weeks start on Sunday, column 2 when they start
        // on Monday.
        EXPECT_EQ(gridDays(*picker.cells()).indexOf(1) % 7, c.firstHeader == QLatin1String("S") ? 3 : 2);
        EXPECT_TRUE(picker.canShowNextMonth());
        // A day picked in the month on show keeps the month.
        picker.setSelectedDate(utc(2025, 1, 20));
        EXPECT_EQ(picker.monthTitle(), QStringLiteral("January 2025"));
    }
    Settings::weekStartsOn().reset();
}

// The winners calendar has to treat an unknown value of the setting as the date picker does: a
// Monday week for the header and for the blanks alike.
TEST_F(ScreenFixture, TheWinnersCalendarsHeaderFollowsItsColumns)
{
    Settings::weekStartsOn().write(QStringLiteral("anything"));
    TrodboardMonthCalendarModel calendar;
    calendar.setServices(services.get());
    calendar.setSelectedDate(utc(2025, 3, 4));
    EXPECT_EQ(calendar.weekdaySymbols().first(), QStringLiteral("M"));
    EXPECT_EQ(gridDays(*calendar.cells()).indexOf(1), 5) << "Saturday, in the sixth column of a Monday week";
    Settings::weekStartsOn().reset();
}

// The validator removes spaces, upper-cases the rest, and then judges it: too short is
// intermediate, four allowed characters are acceptable, anything else is invalid. It also keeps a
// note with the reason for a refusal, which is empty when the input is taken.
TEST(InviteCodeValidatorTest, TakesOnlyWhatACodeCanHoldAndSaysWhy)
{
    InviteCodeValidator rule;
    struct Case
    {
        const char* typed;
        QValidator::State state;
        const char* kept; ///< the field's text after the rule, when taken
        QString note;
    };
    const Case cases[] = {
        {"", QValidator::Intermediate, "", QString()},
        {"ab", QValidator::Intermediate, "AB", QString()},
        {"ab7k", QValidator::Acceptable, "AB7K", QString()},
        {" ab 7k ", QValidator::Acceptable, "AB7K", QString()},
        {"ab1", QValidator::Invalid, nullptr, InviteCodeValidator::alphabetNote()},
        {"AB0", QValidator::Invalid, nullptr, InviteCodeValidator::alphabetNote()},
        {"AB-", QValidator::Invalid, nullptr, InviteCodeValidator::alphabetNote()},
        {"ÄB", QValidator::Invalid, nullptr, InviteCodeValidator::alphabetNote()},
        {"AB7KX", QValidator::Invalid, nullptr, InviteCodeValidator::lengthNote()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // validate() rewrites both the text and the cursor position, so each case needs its own
        // variables. The cursor starts at the end, as after typing.
        QString text = QString::fromUtf8(c.typed);
        int position = int(text.size());
        EXPECT_EQ(rule.validate(text, position), c.state);
        // Refused input has no expected text, so what validate() leaves in the field is not
        // checked for it. For accepted input the cursor must follow the shortened text: " ab 7k "
        // goes from position 7 to 4.
        if (c.kept) {
            EXPECT_EQ(text, QString::fromLatin1(c.kept));
            EXPECT_EQ(position, text.size());
        }
        EXPECT_EQ(rule.note(), c.note);
    }
    for (const char* whole : {"ab7k", " AB7K", "Ab7k "})
        EXPECT_TRUE(rule.accepts(QString::fromLatin1(whole))) << whole;
    // A whole code needs the right length and the right alphabet together: "ab1k" has four
    // characters but holds a 1, and "ab7kx" is one too long.
    for (const char* part : {"", "ab7", "ab1k", "ab7kx"})
        EXPECT_FALSE(rule.accepts(QString::fromLatin1(part))) << part;
    EXPECT_FALSE(InviteCodeValidator::alphabetNote().isEmpty());
    EXPECT_NE(InviteCodeValidator::alphabetNote(), InviteCodeValidator::lengthNote());
    // Asked to send a short code, it says what is missing; a whole one needs no word.
    QSignalSpy notes(&rule, &InviteCodeValidator::noteChanged);
    rule.explain(QStringLiteral("AB7"));
    EXPECT_EQ(rule.note(), InviteCodeValidator::incompleteNote());
    // The note goes from the refusal's reason to the one for an incomplete code in a single
    // announcement.
    EXPECT_EQ(notes.count(), 1);
    rule.explain(QStringLiteral("AB7K"));
    EXPECT_TRUE(rule.note().isEmpty());
}

// When the loaded page is full and the user is not on it, the user's row is fetched separately and
// shown in a list of its own. When the page does contain the user, that second list is emptied.
TEST_F(ScreenFixture, TheUsersOwnPlaceIsPinnedUnderAFullPageWithoutIt)
{
    // Membership comes from the backend here instead of being set on the manager, so the answers
    // must be scripted before the status is refreshed.
    client.scriptJson("trodboard_members", R"([{"user_id":"x","joined_at":"2025-03-01"}])");
    client.scriptJson("list_my_trodboard_groups", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    QJsonArray page;
    // Ranks run from 1 to 100 and steps from 30,000 down to 29,901. The user ids are freshly made,
    // so none of them is the signed-in user.
    for (int i = 0; i < 100; ++i)
        page.append(boardRow(i + 1, QUuid::createUuid(), 30000 - i));
    client.script("get_trodboard", QJsonValue(page));
    client.script("get_trodboard_own_row", QJsonValue(QJsonArray{boardRow(114, me, 7650, "Sam")}));
    client.scriptJson("get_trodboard_streak", "[]");
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    EXPECT_FALSE(screen.showsOwnRow());
    screen.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.showsOwnRow() && !manager->isLoading(); }));
    // The user's own row is not added to the page, which keeps its 100 rows.
    EXPECT_EQ(screen.rows()->rowCount(), 100);
    auto* own = screen.ownRows();
    ASSERT_EQ(own->rowCount(), 1);
    EXPECT_EQ(own->data(own->index(0), TrodboardRowListModel::RankTextRole), QStringLiteral("114"));
    EXPECT_EQ(own->data(own->index(0), TrodboardRowListModel::NameRole), QStringLiteral("Sam (You)"));
    EXPECT_EQ(own->data(own->index(0), TrodboardRowListModel::FigureRole), QStringLiteral("7,650"));
    EXPECT_TRUE(own->data(own->index(0), TrodboardRowListModel::IsCurrentUserRole).toBool());
    EXPECT_TRUE(own->data(own->index(0), TrodboardRowListModel::IsLastRole).toBool()) << "a card of its own";

    // A page that holds the user pins nothing.
    page.replace(99, boardRow(100, me, 29901, "Sam"));
    client.script("get_trodboard", QJsonValue(page));
    screen.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.showsOwnRow(); }));
    EXPECT_EQ(own->rowCount(), 0);
}

// The general change signal may fire only when something on show differs. Comparing before
// announcing keeps a reload without news from refreshing the whole screen.
TEST_F(ScreenFixture, TheBoardAreaTellsOfAChangeOnlyWhenItShowsSomethingElse)
{
    TrodboardScreenModel screen;
    screen.setServices(services.get());
    manager->setIsOptedIn(true);
    const QList<TrodboardRow> rows{
        TrodboardRow{1, me, QStringLiteral("Me"), std::nullopt, QStringLiteral("se"), std::nullopt, 9000, 6.5}};
    manager->setRows(rows);
    ASSERT_TRUE(screen.showsRows());
    // The spy starts after the first rows are in place, so the changes that led up to this state
    // are not counted.
    QSignalSpy changed(&screen, &TrodboardScreenModel::changed);
    // The same rows again (a reload that found nothing new): the screen's texts and states stay.
    manager->setRows(rows);
    EXPECT_EQ(changed.count(), 0);
    // Removing the rows does alter what is shown, and is announced once although several states
    // switch together.
    manager->setRows({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(screen.showsEmpty());
}
