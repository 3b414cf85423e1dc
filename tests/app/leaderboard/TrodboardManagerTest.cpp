/*
 * Drives the manager of the boards against a fake backend and checks three things after an
 * operation: the manager's own state, what it stored in the settings, and which requests it sent.
 * Answers are scripted by call name before the operation, and waitFor runs it until its callback
 * comes. Stored choices are read when a manager is built, so tests write the settings first and
 * then call createManager. Tests about overlapping calls set holdAnswers, which keeps answers back
 * until release lets them through in a chosen order. The clock is set by the fixture, with March
 * 9, 2025 as today unless a test moves it, and the days are read in UTC.
 */
#include "tests/app/leaderboard/LeaderboardTestSupport.h"

#include "app/leaderboard/board/TrodboardWire.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;
using Kind = backend::BackendError::Kind;

namespace {
// QUuid writes its text in lower case, while the requests and the stored keys compared here use
// upper case. Going through this helper keeps the expectations in one form.
QString upper(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

// State and lifecycle.

TEST_F(LeaderboardFixture, FirstLaunchStartsFromDefaults)
{
    // Nothing is stored yet, so this pins down the defaults: steps, a single day, the world board.
    EXPECT_FALSE(manager->isOptedIn());
    EXPECT_EQ(manager->rankMode(), TrodboardRankMode::steps);
    EXPECT_EQ(manager->period(), TrodboardPeriod::day);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::world());
    EXPECT_TRUE(manager->trodboardRows().isEmpty());
    EXPECT_FALSE(manager->myRank());
    EXPECT_FALSE(manager->errorMessage());
    EXPECT_FALSE(manager->worldStats());
    // Building the manager must not talk to the backend; the first request belongs to an operation
    // that somebody asked for.
    EXPECT_TRUE(client.requests.isEmpty());
}

TEST_F(LeaderboardFixture, LaunchReadsTheStoredChoices)
{
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardRankMode().write(TrodboardRankMode::distance);
    Settings::trodboardPeriod().write(TrodboardPeriod::monthToDate);
    // The manager built by the fixture had already read the settings, so a new one is needed to
    // see the values written above.
    createManager();
    EXPECT_TRUE(manager->isOptedIn());
    EXPECT_EQ(manager->rankMode(), TrodboardRankMode::distance);
    EXPECT_EQ(manager->period(), TrodboardPeriod::monthToDate);
    EXPECT_TRUE(client.requests.isEmpty());
}

TEST_F(LeaderboardFixture, EqualWritesNotifyOnlyForRows)
{
    // Two kinds of setter are told apart. The selected board is silent when it gets the value it
    // already has, while the rows are announced with each write, also when nothing in them
    // changed.
    QSignalSpy board(manager.get(), &TrodboardManager::selectedBoardChanged);
    manager->setSelectedBoard(TrodboardBoard::world());
    EXPECT_EQ(board.count(), 0);
    manager->setSelectedBoard(TrodboardBoard::group(other));
    EXPECT_EQ(board.count(), 1);
    QSignalSpy rows(manager.get(), &TrodboardManager::trodboardRowsChanged);
    // One scripted answer serves both loads below. The day is today, which is fetched again and
    // not taken from the cache, so the rows really are written twice.
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    EXPECT_EQ(rows.count(), 2); // the same empty rows twice, each written with a notice
}

TEST_F(LeaderboardFixture, RowCacheKeyOfAGroupIsUpperCase)
{
    // The id is given in lower case on purpose. The key joins day, rank mode, period and board
    // with bars, and a group that was written in two cases would otherwise be cached twice.
    const QUuid lower = *uuidFromText(QStringLiteral("ab0c7f0e-1d2a-4c3b-9e8f-a1b2c3d4e5f6"));
    EXPECT_EQ(TrodboardManager::rowCacheKey("2025-03-09", TrodboardRankMode::steps, TrodboardPeriod::day,
                                            TrodboardBoard::world()),
              QStringLiteral("2025-03-09|steps|day|world"));
    EXPECT_EQ(TrodboardManager::rowCacheKey("2025-03-09", TrodboardRankMode::distance, TrodboardPeriod::monthToDate,
                                            TrodboardBoard::group(lower)),
              QStringLiteral("2025-03-09|distance|monthToDate|AB0C7F0E-1D2A-4C3B-9E8F-A1B2C3D4E5F6"));
}

// Membership and the group list.

TEST_F(LeaderboardFixture, StatusRefreshWithARowStoresTheJoinedDayOnce)
{
    // The row's user_id is "x", which is no UUID, and the refresh still accepts it: what counts is
    // that there is a row and that its joined_at can be read.
    client.scriptJson("trodboard_members", R"([{"user_id":"x","joined_at":"2025-03-05"}])");
    client.scriptJson("list_my_trodboard_groups", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    EXPECT_TRUE(manager->isOptedIn());
    EXPECT_TRUE(Settings::trodboardOptedIn().read());
    EXPECT_EQ(Settings::trodboardOptedInAt().read(), utc(2025, 3, 5, 0));
    const auto select = client.requestsNamed("trodboard_members").first();
    EXPECT_EQ(select.kind, QStringLiteral("select"));
    // The query is narrowed to the signed-in user, so an answer with a row means that this user is
    // a member.
    EXPECT_EQ(select.filterText(), QStringLiteral("user_id=eq.") + upper(me));
    // The group list is read after the membership. That order matters because the group reload
    // decides by the membership whether the selected board may stay.
    EXPECT_EQ(client.names(), (QStringList{"trodboard_members", "list_my_trodboard_groups"}));

    // The server now names March 7, but the day stored first stays, since the refresh fills a
    // missing day and does not replace one.
    client.scriptJson("trodboard_members", R"([{"user_id":"x","joined_at":"2025-03-07"}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    EXPECT_EQ(Settings::trodboardOptedInAt().read(), utc(2025, 3, 5, 0)); // never overwritten here
}

TEST_F(LeaderboardFixture, StatusRefreshNoticesAMembershipRemovedAtTheServer)
{
    // A former member with an upload history: all three values have to go together, or a later
    // membership would start from an old upload window.
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 1, 0));
    Settings::trodboardLastSyncedDate().write(utc(2025, 3, 8, 0));
    createManager();
    ASSERT_TRUE(manager->isOptedIn());
    client.scriptJson("trodboard_members", "[]");
    client.scriptJson("list_my_trodboard_groups", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    EXPECT_FALSE(manager->isOptedIn());
    EXPECT_FALSE(Settings::trodboardOptedIn().read());
    EXPECT_FALSE(Settings::trodboardOptedInAt().read());
    EXPECT_FALSE(Settings::trodboardLastSyncedDate().read());
    // Groups are still asked for, as they do not depend on having joined the world board.
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 1);
}

TEST_F(LeaderboardFixture, FailedStatusQueryKeepsStateAndStillReloadsGroups)
{
    Settings::trodboardOptedIn().write(true);
    createManager();
    // A failed query says nothing about the membership, so it must not be read like the empty
    // answer, which removes it.
    client.script("trodboard_members", FakeBackendClient::error(Kind::network));
    client.scriptJson("list_my_trodboard_groups", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    EXPECT_TRUE(manager->isOptedIn());
    EXPECT_TRUE(Settings::trodboardOptedIn().read());
    EXPECT_EQ(client.count("list_my_trodboard_groups"), 1);
    // The refresh fails without a message, unlike optIn and optOut, which answer a press by the
    // user.
    EXPECT_FALSE(manager->errorMessage());
}

TEST_F(LeaderboardFixture, SignedOutMembershipOperationsDoNothing)
{
    // With no session there is no user id to send. The operations still have to call back, or the
    // waitFor around each one would time out.
    client.session.reset();
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->optIn(done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->optOut(done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_TRUE(client.requests.isEmpty());
    EXPECT_FALSE(manager->errorMessage());
}

TEST_F(LeaderboardFixture, OptInWritesTodayAndRestartsTheUploadWindow)
{
    // A last upload from an earlier membership is left behind here, so the test can see that
    // joining clears it.
    Settings::trodboardLastSyncedDate().write(utc(2025, 3, 1, 0));
    client.script("trodboard_members", QJsonValue());
    ASSERT_TRUE(waitFor([&](auto done) { manager->optIn(done); }));
    const auto upsert = client.requestsNamed("trodboard_members").first();
    EXPECT_EQ(upsert.kind, QStringLiteral("upsert"));
    // The upsert is keyed by the user, so joining twice replaces the one row instead of failing or
    // adding another.
    EXPECT_EQ(upsert.onConflict, QStringLiteral("user_id"));
    EXPECT_EQ(upsert.body, QJsonValue(QJsonObject{{"user_id", upper(me)}, {"joined_at", "2025-03-09"}}));
    EXPECT_TRUE(manager->isOptedIn());
    // The day is stored as midnight, though the clock may show a later hour, and it is the same
    // day that was sent.
    EXPECT_EQ(Settings::trodboardOptedInAt().read(), utc(2025, 3, 9, 0));
    // With the last upload forgotten, the next one starts from the day of joining again.
    EXPECT_FALSE(Settings::trodboardLastSyncedDate().read());

    // Joining again three days later moves the day to March 12, both in the request and in the
    // settings. This differs from the status refresh, which keeps the older day.
    clock->set(utc(2025, 3, 12));
    ASSERT_TRUE(waitFor([&](auto done) { manager->optIn(done); }));
    EXPECT_EQ(client.requestsNamed("trodboard_members").last().body.toObject().value("joined_at"),
              QStringLiteral("2025-03-12"));
    EXPECT_EQ(Settings::trodboardOptedInAt().read(), utc(2025, 3, 12, 0));
}

TEST_F(LeaderboardFixture, FailedOptInAndOptOutSayWhyAndChangeNothing)
{
    // The same scripted failure meets both operations below. A message is shown and the state
    // stays as it was, since the server did not confirm the change.
    client.script("trodboard_members", FakeBackendClient::error(Kind::server));
    ASSERT_TRUE(waitFor([&](auto done) { manager->optIn(done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to join Trodboard."));
    EXPECT_FALSE(manager->isOptedIn());
    EXPECT_FALSE(Settings::trodboardOptedInAt().read());

    // Leaving needs a member to start with, so the manager is built again from a stored
    // membership.
    Settings::trodboardOptedIn().write(true);
    createManager();
    ASSERT_TRUE(waitFor([&](auto done) { manager->optOut(done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to leave Trodboard."));
    EXPECT_TRUE(manager->isOptedIn());
}

TEST_F(LeaderboardFixture, OptOutEmptiesRowsRankAndCacheButKeepsGroupsAndBoard)
{
    const QUuid group = QUuid::createUuid();
    // The group is loaded and selected before leaving, because both have to outlive the
    // membership.
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run", "AB2C")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    manager->setSelectedBoard(TrodboardBoard::group(group));
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 9000)});
    client.scriptJson("get_trodboard_streak", "[]");
    // March 5 is a past day, so its rows go into the cache. With today's board the cache would be
    // empty from the start and the check after optOut would prove nothing.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5), done); }));
    ASSERT_EQ(manager->myRank(), 1);
    ASSERT_EQ(manager->cache().size(), 1);

    client.script("trodboard_members", QJsonValue());
    ASSERT_TRUE(waitFor([&](auto done) { manager->optOut(done); }));
    // Leaving deletes the row, filtered by the user's own id, so other members cannot be touched
    // by it.
    EXPECT_EQ(client.requestsNamed("trodboard_members").last().kind, QStringLiteral("remove"));
    EXPECT_EQ(client.requestsNamed("trodboard_members").last().filterText(), QStringLiteral("user_id=eq.") + upper(me));
    EXPECT_TRUE(manager->trodboardRows().isEmpty());
    EXPECT_FALSE(manager->myRank());
    EXPECT_TRUE(manager->cache().isEmpty());
    // What came from the board is emptied, but the groups remain, as membership of a group does
    // not end with leaving the world board.
    EXPECT_EQ(manager->groups().size(), 1);
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(group));
}

TEST_F(LeaderboardFixture, GroupReloadWritesCachesPrunesSnapshotsAndMovesANonMember)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    // The stored keys cover the cases of the pruning: the world, a joined group, a group the user
    // has left, a group key whose rest is no UUID, and a key of another form.
    auto stored = snapshots();
    for (const QString& key :
         {QStringLiteral("world"), QStringLiteral("group:") + upper(first),
          QStringLiteral("group:") + upper(gone).toLower(), QStringLiteral("group:nope"), QStringLiteral("other")})
        stored.insert(key, TrodboardWidgetSnapshot{key, "x", "2025-03-09", "steps", {}, std::nullopt, Clock::now()});
    LeaderboardSettings::trodboardWidgetSnapshots().write(stored);

    // The second group has the earlier day, so the earliest day cannot be found by taking the
    // first row.
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(first, "Run", "AB2C", "2025-03-04"),
                                                         groupRow(second, "Walk", "XY3Z", "2025-02-27")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    ASSERT_EQ(manager->groups().size(), 2);
    EXPECT_EQ(manager->groups().first().id, first);
    EXPECT_EQ(manager->groups().first().joinedAt, utc(2025, 3, 4, 0));
    // February 27 comes from the second row. This day can open the upload window earlier than the
    // day of joining the world board.
    EXPECT_EQ(Settings::trodboardEarliestGroupJoinedAt().read(), utc(2025, 2, 27, 0));
    EXPECT_EQ(LeaderboardSettings::trodboardJoinedGroupsCache().read(),
              (QList<TrodboardJoinedGroupCache>{{first, "Run"}, {second, "Walk"}}));
    // The snapshot of the left group goes although its key was written in lower case, so the id is
    // compared as a UUID and not as text. Keys that hold no readable group id are left alone.
    EXPECT_EQ(snapshots().keys(), (QStringList{"group:" + upper(first), "group:nope", "other", "world"}));
    EXPECT_EQ(reloads, QStringList{"TrodboardRankingWidget"});
    // The user has not joined the world board, so the selection moves off it to the first group in
    // the list.
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::group(first));

    // No groups: the earliest day goes, the cache empties, every group snapshot goes, "world" stays.
    client.scriptJson("list_my_trodboard_groups", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_FALSE(Settings::trodboardEarliestGroupJoinedAt().read());
    EXPECT_TRUE(LeaderboardSettings::trodboardJoinedGroupsCache().read().isEmpty());
    // Now the first group's snapshot goes as well, while the three keys that name no readable
    // group stay.
    EXPECT_EQ(snapshots().keys(), (QStringList{"group:nope", "other", "world"}));
}

TEST_F(LeaderboardFixture, GroupReloadKeepsAMemberOfTheWorldBoardThereAndAFailureChangesNothing)
{
    // Membership makes the difference to the test before: a member may stay on the world board,
    // though there is a group to move to.
    Settings::trodboardOptedIn().write(true);
    createManager();
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run", "AB2C")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_EQ(manager->selectedBoard(), TrodboardBoard::world());

    // First the call fails, then an answer arrives that cannot be decoded. Both have to leave the
    // known group in place, since an emptied list would also prune its snapshot.
    client.script("list_my_trodboard_groups", FakeBackendClient::error(Kind::network));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_EQ(manager->groups().size(), 1);
    client.scriptJson("list_my_trodboard_groups", R"([{"id":"bad"}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_EQ(manager->groups().size(), 1);
    EXPECT_FALSE(manager->errorMessage());
    // The one widget reload comes from the first, successful load; the two failures do not cause
    // another.
    EXPECT_EQ(reloads.size(), 1);
}

TEST_F(LeaderboardFixture, TheSearchIndexIsRebuiltOnlyWhereTheSystemHasOne)
{
    client.scriptJson("list_my_trodboard_groups", "[]");
    // Loading the groups also stores their names for others to read, and that step asks for the
    // search index once.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    EXPECT_EQ(reindexes, 1);
    // At version 26 the same step runs without touching the index, so the count stays at 1.
    SystemVersion::setMajorVersion(26);
    manager->cacheJoinedGroups();
    // The version is global state, so it is put back directly after the one call that needs it;
    // other tests in the process would see it otherwise.
    SystemVersion::setMajorVersion(SystemVersion::defaultMajorVersion);
    EXPECT_EQ(reindexes, 1);
}

TEST_F(LeaderboardFixture, SignOutForgetsTheMembershipTheWidgetDataAndTheCaches)
{
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 1, 0));
    Settings::trodboardLastSyncedDate().write(utc(2025, 3, 8, 0));
    Settings::trodboardRankMode().write(TrodboardRankMode::distance);
    LeaderboardSettings::trodboardJoinedGroupsCache().write({{other, "Run"}});
    createManager();
    // A snapshot and a cached streak are created first, so that the checks after signing out have
    // something to find missing.
    manager->writeWidgetSnapshot({}, TrodboardBoard::world(), TrodboardRankMode::steps);
    client.scriptJson("get_trodboard_streak", R"([{"user_id":"11111111-2222-4333-8444-555555555555","streak":2}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(Clock::now(), done); }));
    // Writing the snapshot has already asked the widget to reload. The list is cleared so that the
    // reload expected below comes from signing out.
    reloads.clear();

    manager->forgetSignedInUser();
    EXPECT_FALSE(manager->isOptedIn());
    EXPECT_FALSE(Settings::trodboardOptedIn().read());
    EXPECT_FALSE(Settings::trodboardOptedInAt().read());
    EXPECT_FALSE(Settings::trodboardLastSyncedDate().read());
    EXPECT_TRUE(snapshots().isEmpty());
    EXPECT_TRUE(LeaderboardSettings::trodboardJoinedGroupsCache().read().isEmpty());
    // The widget has to reload after its data is gone, or it would go on showing the old ranking.
    EXPECT_EQ(reloads, QStringList{"TrodboardRankingWidget"});
    EXPECT_TRUE(manager->streakCache().isEmpty());
    EXPECT_FALSE(manager->championStreak());
    // The rank mode is a choice of the device and says nothing about the user, so it stays when
    // the membership is forgotten.
    EXPECT_EQ(manager->rankMode(), TrodboardRankMode::distance); // the choices stay
}

// The daily upload.

namespace {
StepDailyRecord record(const QDateTime& date, qint64 steps)
{
    // Distance and calories follow from the steps, so a sent row can be checked by its day alone:
    // 3000 steps give 150 calories and a distance of 3000 / 1300.
    StepDailyRecord r = StepDailyRecord::make(date);
    r.stepCount = steps;
    r.distance = steps / 1300.0;
    r.calories = steps / 20.0;
    r.flightsClimbed = 2;
    return r;
}

QStringList sentDays(const FakeBackendClient::Request& request)
{
    // The order of the rows is kept and not sorted, so the comparisons also check that the days
    // are sent from the oldest to the newest.
    QStringList days;
    for (const auto& row : request.body.toArray())
        days << row.toObject().value("date").toString();
    return days;
}
} // namespace

TEST_F(LeaderboardFixture, UploadSendsTheWindowThenResendsFromYesterday)
{
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 3, 0));
    createManager();
    // Eleven records, from before the day of joining to after today, so both ends of the window
    // are tried at once.
    QList<StepDailyRecord> records;
    for (int day = 1; day <= 11; ++day)
        records << record(utc(2025, 3, day, 9), 1000 * day);
    client.script("user_daily_stats", QJsonValue());
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); }));
    const auto first = client.requestsNamed("user_daily_stats").first();
    EXPECT_EQ(first.kind, QStringLiteral("upsert"));
    // The conflict key is user and day, so sending a day again replaces its row. The overlap
    // between uploads relies on this.
    EXPECT_EQ(first.onConflict, QStringLiteral("user_id,date"));
    // Of March 1 to 11, the days from joining on the 3rd up to today, the 9th, are sent: seven
    // rows.
    EXPECT_EQ(sentDays(first), (QStringList{"2025-03-03", "2025-03-04", "2025-03-05", "2025-03-06", "2025-03-07",
                                            "2025-03-08", "2025-03-09"}));
    EXPECT_EQ(first.body.toArray().first().toObject(), (QJsonObject{{"user_id", upper(me)},
                                                                    {"date", "2025-03-03"},
                                                                    {"steps", 3000},
                                                                    {"distance", 3000 / 1300.0},
                                                                    {"calories", 150.0},
                                                                    {"flights_climbed", 2}}));
    // The mark is set to yesterday and not to today, because today's steps still grow and the day
    // has to be sent again.
    EXPECT_EQ(Settings::trodboardLastSyncedDate().read(), utc(2025, 3, 8, 0));
    EXPECT_FALSE(manager->isSyncing());

    clock->set(utc(2025, 3, 10));
    // The next day starts at the mark itself: March 8, 9 and 10. So the 9th, sent unfinished
    // before, gets its final number.
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); }));
    EXPECT_EQ(sentDays(client.requestsNamed("user_daily_stats").last()),
              (QStringList{"2025-03-08", "2025-03-09", "2025-03-10"}));
}

TEST_F(LeaderboardFixture, UploadStartsAtTheEarlierOfOptInAndFirstGroup)
{
    // Two start days are stored: March 5 for joining and March 1 for the first group. The earlier
    // one opens the window.
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 5, 0));
    Settings::trodboardEarliestGroupJoinedAt().write(utc(2025, 3, 1, 0));
    createManager();
    QList<StepDailyRecord> records;
    for (int day = 1; day <= 3; ++day)
        records << record(utc(2025, 3, day, 9), 1000);
    // One day before the window, and placed last in the list, so it has to be dropped by its date
    // and not by its position.
    records << record(utc(2025, 2, 28, 9), 1000);
    client.script("user_daily_stats", QJsonValue());
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); }));
    EXPECT_EQ(sentDays(client.requestsNamed("user_daily_stats").first()),
              (QStringList{"2025-03-01", "2025-03-02", "2025-03-03"}));
}

TEST_F(LeaderboardFixture, UploadKeepsTheLargerOfTwoRecordsOfADay)
{
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 9, 0));
    createManager();
    client.script("user_daily_stats", QJsonValue());
    // This record has the same steps as the one it meets further down and differs in its 7
    // flights, against the 2 that record() gives. That is how the winner of a tie can be
    // recognized.
    auto equalFirst = record(utc(2025, 3, 9, 8), 5000);
    equalFirst.flightsClimbed = 7;
    const QList<StepDailyRecord> records{record(utc(2025, 3, 9, 7), 4000), record(utc(2025, 3, 9, 18), 6500)};
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); }));
    const QJsonArray sent = client.requestsNamed("user_daily_stats").last().body.toArray();
    // Two records of one day become one row with the larger count, 6500. Two rows with the same
    // conflict key in one upsert would be a conflict within the request.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().toObject().value("steps").toInteger(), 6500);

    // The first upload has moved the mark, so it is cleared to give the second upload the same
    // window.
    Settings::trodboardLastSyncedDate().reset();
    ASSERT_TRUE(waitFor([&](auto done) {
        manager->uploadDailyStats({equalFirst, record(utc(2025, 3, 9, 20), 5000)}, done);
    }));
    const QJsonArray tie = client.requestsNamed("user_daily_stats").last().body.toArray();
    ASSERT_EQ(tie.size(), 1);
    // With 5000 steps on both sides, the record that came first is kept, so a later one has to be
    // strictly larger to replace it.
    EXPECT_EQ(tie.first().toObject().value("flights_climbed").toInteger(), 7);
}

TEST_F(LeaderboardFixture, UploadFailureKeepsTheWindowAndASecondCallWhileWaitingSendsNothingAndWaits)
{
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(utc(2025, 3, 8, 0));
    Settings::trodboardLastSyncedDate().write(utc(2025, 3, 8, 0));
    createManager();
    LogCapture log;
    // The answer is held back, which leaves time to make the second call while the first is
    // running.
    client.holdAnswers = true;
    client.script("user_daily_stats", FakeBackendClient::error(Kind::network, {}, "offline"));
    const QList<StepDailyRecord> records{record(utc(2025, 3, 8, 9), 100), record(utc(2025, 3, 9, 9), 200)};
    bool firstDone = false;
    manager->uploadDailyStats(records, [&] { firstDone = true; });
    // The flag is set before uploadDailyStats returns, so a second call made right away already
    // sees the upload in progress.
    EXPECT_TRUE(manager->isSyncing());
    // The second call finishes with the running upload, not before it: whoever waits for it reads the board after.
    bool secondDone = false;
    manager->uploadDailyStats(records, [&] { secondDone = true; });
    // Handling the waiting events gives a callback that was queued too early the chance to run, so
    // the check below can catch it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(secondDone);
    EXPECT_EQ(client.count("user_daily_stats"), 1);
    client.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone && secondDone; }));
    // The second call is still not turned into a request of its own after the first has failed; it
    // shares that outcome.
    EXPECT_EQ(client.count("user_daily_stats"), 1);
    EXPECT_FALSE(manager->isSyncing());
    // A failed upload leaves the mark at March 8, so the same days are sent next time.
    EXPECT_EQ(Settings::trodboardLastSyncedDate().read(), utc(2025, 3, 8, 0));
    // The failure goes to the log with its kind and text, and just once, although two callers were
    // waiting.
    EXPECT_EQ(log.linesContaining("[SYNC ERROR] "), QStringList{"[SYNC ERROR] network: offline"});
}

TEST_F(LeaderboardFixture, UploadNeedsParticipationAStartAndRecordsInTheWindow)
{
    // One record for today and one three days ahead. Together with the start days below, they
    // leave nothing to send for three different reasons.
    const QList<StepDailyRecord> records{record(utc(2025, 3, 9, 9), 100), record(utc(2025, 3, 12, 9), 100)};
    {
        QSignalSpy syncing(manager.get(), &TrodboardManager::isSyncingChanged);
        ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); })); // not taking part
        // Nothing is announced when there is nothing to do, so a view bound to the flag does not
        // flicker.
        EXPECT_EQ(syncing.count(), 0);
    }
    Settings::trodboardOptedIn().write(true);
    createManager();
    QSignalSpy syncing(manager.get(), &TrodboardManager::isSyncingChanged);
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); })); // no start day
    EXPECT_EQ(syncing.count(), 0);
    // The start is March 10, a day after today. The record of the 9th lies before the start and
    // that of the 12th after today, so the window is empty.
    Settings::trodboardOptedInAt().write(utc(2025, 3, 10, 0));
    ASSERT_TRUE(waitFor([&](auto done) { manager->uploadDailyStats(records, done); })); // only days after today
    EXPECT_EQ(client.count("user_daily_stats"), 0);
    EXPECT_FALSE(manager->isSyncing());
}

// Boards.

TEST_F(LeaderboardFixture, PastDayIsFetchedOnceThenServedFromTheCache)
{
    // The user appears twice, at rank 2 and at rank 3. The first match counts, so the rank is 2.
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000), boardRow(2, me, 8000), boardRow(3, me, 1)});
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5), done); }));
    EXPECT_EQ(manager->myRank(), 2);
    EXPECT_EQ(manager->trodboardRows().size(), 3);
    // A past day no longer changes, so its rows may be kept. The key carries mode, period and
    // board too, since each of them gives other rows.
    EXPECT_EQ(manager->cache().keys(), QStringList{"2025-03-05|steps|day|world"});
    const QJsonObject params = client.requestsNamed("get_trodboard").first().params();
    // For the world board and a single day there is no group and no start day in the request; both
    // are left out and not sent as null.
    EXPECT_EQ(params, (QJsonObject{{"p_date", "2025-03-05"}, {"p_limit", 100}, {"p_rank_by", "steps"}}));
    // Widget snapshots are made from today's board, so loading a past day must not write one.
    EXPECT_TRUE(snapshots().isEmpty());

    QSignalSpy loading(manager.get(), &TrodboardManager::isLoadingChanged);
    // The same day at another hour has to hit the cache, so the key is made from the day and not
    // from the time.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5, 20), done); }));
    EXPECT_EQ(client.count("get_trodboard"), 1);
    // A cached board appears at once, without the loading flag changing in between.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(manager->myRank(), 2);
}

TEST_F(LeaderboardFixture, TodayIsAlwaysFetchedAndWritesTheSnapshot)
{
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000)});
    client.scriptJson("get_trodboard_streak", "[]");
    // Today is loaded twice in a row. Its numbers still change, so the second load has to ask the
    // backend and nothing may go into the cache.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    EXPECT_EQ(client.count("get_trodboard"), 2);
    EXPECT_TRUE(manager->cache().isEmpty());
    // The page holds someone else alone, so there is no rank to show.
    EXPECT_FALSE(manager->myRank());
    ASSERT_TRUE(snapshots().contains("world"));
    EXPECT_EQ(snapshots().value("world").boardDisplayName, QStringLiteral("World"));
}

TEST_F(LeaderboardFixture, MonthToDateSendsTheFirstOfTheMonthAndWritesNoSnapshot)
{
    Settings::trodboardPeriod().write(TrodboardPeriod::monthToDate);
    createManager();
    // The clock moves to the 17th so that the first of the month and the day itself are clearly
    // different in the request.
    clock->set(utc(2025, 3, 17));
    const QUuid group = QUuid::createUuid();
    manager->setSelectedBoard(TrodboardBoard::group(group));
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    const QJsonObject params = client.requestsNamed("get_trodboard").first().params();
    EXPECT_EQ(params.value("p_date"), QStringLiteral("2025-03-17"));
    // Month to date is sent as a range: it starts on March 1 and ends with p_date, the 17th.
    EXPECT_EQ(params.value("p_start_date"), QStringLiteral("2025-03-01"));
    EXPECT_EQ(params.value("p_group_id"), upper(group));
    // This load is for today and still writes no snapshot, because the widget shows the ranking of
    // a single day.
    EXPECT_TRUE(snapshots().isEmpty());
}

TEST_F(LeaderboardFixture, FailedLoadKeepsEarlierRowsAndSaysSo)
{
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 9000)});
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    // The first load succeeded, so there are rows which the failure could wrongly clear.
    client.script("get_trodboard", FakeBackendClient::error(Kind::network));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to load Trodboard."));
    EXPECT_EQ(manager->trodboardRows().size(), 1);
    EXPECT_EQ(manager->myRank(), 1);
    EXPECT_FALSE(manager->isLoading());

    // An answer that does not decode is a failure too.
    manager->setErrorMessage(std::nullopt);
    // The row has a rank and nothing else. An answer with missing fields is refused as a whole,
    // and the earlier rows stay.
    client.scriptJson("get_trodboard", R"([{"rank":1}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to load Trodboard."));
    EXPECT_EQ(manager->trodboardRows().size(), 1);
}

TEST_F(LeaderboardFixture, ABackendThatIsDownReadsAsUnavailableUntilItAnswers)
{
    client.scriptJson("get_trodboard_streak", "[]");
    struct Step
    {
        const char* name;
        std::optional<Kind> failure; ///< none: the board answers
        bool unavailable;
    };
    // A missing answer and a failing server count as unavailable. A refusal and an unreadable
    // answer do not, though the load fails as well, because the backend did reply.
    const Step steps[] = {
        {"no answer", Kind::network, true},
        {"answered again", std::nullopt, false},
        {"a failing server", Kind::server, true},
        {"a refusal", Kind::unauthorized, false},
        {"a failing server again", Kind::server, true},
        {"an unreadable answer", Kind::decoding, false},
    };
    // The expected values alternate from true to false and the flag starts as false, so the six
    // steps have to give exactly six changes.
    QSignalSpy changes(manager.get(), &TrodboardManager::isBackendUnavailableChanged);
    for (const Step& step : steps) {
        if (step.failure)
            client.script("get_trodboard", FakeBackendClient::error(*step.failure));
        else
            client.script("get_trodboard", QJsonArray{boardRow(1, me, 9000)});
        ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); })) << step.name;
        EXPECT_EQ(manager->isBackendUnavailable(), step.unavailable) << step.name;
    }
    EXPECT_EQ(changes.count(), 6);
}

// A load with the same choices normally joins the one in flight. After an upload that changed the
// user's numbers this would show old steps, so then a second call has to go out.
TEST_F(LeaderboardFixture, ALoadAskedAfterAnUploadDoesNotJoinOneSentBeforeIt)
{
    struct Case
    {
        const char* name;
        std::optional<qint64> uploadedSteps; ///< none: the upload has no day to send
        bool uploadFails;
        int boardCalls;
        qint64 shownSteps;
    };
    // The upload makes the difference: with new steps sent there are two board calls and 4321 is
    // shown; with nothing sent, or a failed upload, the second load joins the first and 100 is
    // right.
    const Case cases[] = {
        {"an upload in between", 4321, false, 2, 4321},
        {"nothing to upload", std::nullopt, false, 1, 100},
        {"a failed upload", 4321, true, 1, 100},
    };
    for (const Case& c : cases) {
        Settings::trodboardOptedIn().write(true);
        Settings::trodboardOptedInAt().write(utc(2025, 3, 9, 0));
        // The mark of the case before would change the window, so each case starts without one and
        // with a new manager.
        Settings::trodboardLastSyncedDate().reset();
        createManager();
        client.requests.clear();
        client.holdAnswers = true;
        // Two answers are ready for the board, the older with 100 steps and the newer with 4321.
        // The steps on show therefore tell which answer was used.
        client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000), boardRow(2, me, 100)});
        client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000), boardRow(2, me, 4321)});
        client.scriptJson("get_trodboard_streak", "[]");
        client.scriptJson("get_trodboard_streak", "[]");
        client.script("user_daily_stats", c.uploadFails ? FakeBackendClient::error(Kind::network)
                                                        : FakeBackendClient::Answer(QJsonValue()));
        bool firstDone = false;
        bool secondDone = false;
        bool uploaded = false;
        manager->loadBoard(Clock::now(), [&] { firstDone = true; });
        const QList<StepDailyRecord> records =
            c.uploadedSteps ? QList{record(utc(2025, 3, 9, 9), *c.uploadedSteps)} : QList<StepDailyRecord>{};
        manager->uploadDailyStats(records, [&] { uploaded = true; });
        // Just the upload is answered. The first board call stays in flight, which is the
        // situation under test.
        client.release("user_daily_stats");
        ASSERT_TRUE(QTest::qWaitFor([&] { return uploaded; })) << c.name;
        manager->loadBoard(Clock::now(), [&] { secondDone = true; });
        // More requests go out as answers come in, such as the second board call and the streak,
        // so the loop waits for a held answer and releases until both callbacks have run.
        while (!(firstDone && secondDone) && QTest::qWaitFor([&] { return client.heldCount() > 0; }, 2000))
            client.release();
        ASSERT_TRUE(firstDone && secondDone) << c.name;
        EXPECT_EQ(client.count("get_trodboard"), c.boardCalls) << c.name;
        ASSERT_EQ(manager->trodboardRows().size(), 2) << c.name;
        EXPECT_EQ(manager->trodboardRows().last().steps, c.shownSteps) << c.name;
        EXPECT_EQ(manager->myRank(), 2) << c.name;
        EXPECT_FALSE(manager->isLoading()) << c.name;
        client.holdAnswers = false;
        // What is still held is let go, and the scripts that were not used are dropped below, so
        // neither can reach the next case.
        while (client.release()) {
        }
        client.clearScripts();
    }
}

TEST_F(LeaderboardFixture, AnOlderLoadAnsweringDuringABoardSwitchIsNeitherShownNorSaved)
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(group, "Run", "AB2C")});
    // The user is a member, so loading the groups leaves the world board selected. Otherwise the
    // selection would move to the group before the test begins.
    Settings::trodboardOptedIn().write(true);
    createManager();
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));

    // From here on the order of the answers is in the test's hands. The world board's answer and
    // the group's carry different names, so a mix-up is visible.
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000, "World walker")});
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 500, "Group walker")});
    client.scriptJson("get_trodboard_streak", "[]");
    bool worldDone = false;
    bool groupDone = false;
    manager->loadBoard(Clock::now(), [&] { worldDone = true; });
    // The switch does not cancel the call in flight. It waits behind it, and both callbacks are
    // still owed.
    manager->selectBoard(TrodboardBoard::group(group), Clock::now(), [&] { groupDone = true; });
    EXPECT_EQ(client.count("get_trodboard"), 1); // the newest waits for the one in flight

    client.release("get_trodboard"); // the world board answers after the switch
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.count("get_trodboard") == 2; }));
    // The world rows have arrived by now but no longer fit the selected board, so they are dropped
    // instead of being shown under the group's name.
    EXPECT_TRUE(manager->trodboardRows().isEmpty());
    // The late answer must not be saved either: neither under its own key nor, worse, under the
    // key of the new board.
    EXPECT_FALSE(snapshots().contains("world"));
    EXPECT_FALSE(snapshots().contains("group:" + upper(group)));
    EXPECT_EQ(client.requestsNamed("get_trodboard").last().params().value("p_group_id"), upper(group));
    // One load ends and the next starts, and the flag stays on across the two.
    EXPECT_TRUE(manager->isLoading());

    while (client.heldCount() > 0)
        client.release();
    // The caller of the dropped load is called back as well, so nobody waits for ever because
    // another board was chosen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worldDone && groupDone; }));
    ASSERT_EQ(manager->trodboardRows().size(), 1);
    EXPECT_EQ(manager->trodboardRows().first().displayName, QStringLiteral("Group walker"));
    EXPECT_EQ(manager->myRank(), 1);
    const auto stored = snapshots();
    EXPECT_EQ(stored.keys(), QStringList{"group:" + upper(group)});
    EXPECT_EQ(stored.first().topRows.first().displayName, QStringLiteral("Group walker"));
    // The name "Run" comes from the group list loaded at the start.
    EXPECT_EQ(stored.first().boardDisplayName, QStringLiteral("Run"));
    EXPECT_FALSE(manager->isLoading());
    EXPECT_FALSE(manager->errorMessage());
}

// The same course for each choice that a load depends on: an older load is in flight, one choice
// changes, and the newest request alone may be shown and saved.
TEST_F(LeaderboardFixture, EveryChangeDuringALoadRunsTheNewestAndDropsTheOlderAnswer)
{
    struct Case
    {
        const char* name;
        std::function<void(TrodboardManager&, TrodboardManager::Done)> change;
        QString expectedDate;
        QString expectedRankBy;
        bool expectedGroup;
        bool expectSnapshot;
    };
    const QUuid group = QUuid::createUuid();
    // Rank mode and board still show today, so they end with a snapshot. Month to date and a past
    // day do not, since a snapshot needs today's single day.
    const Case cases[] = {
        {"board",
         [&](TrodboardManager& m, auto done) { m.selectBoard(TrodboardBoard::group(group), Clock::now(), done); },
         "2025-03-09", "steps", true, true},
        {"rank mode",
         [](TrodboardManager& m, auto done) { m.setRankMode(TrodboardRankMode::distance, Clock::now(), done); },
         "2025-03-09", "distance", false, true},
        {"period",
         [](TrodboardManager& m, auto done) { m.setPeriod(TrodboardPeriod::monthToDate, Clock::now(), done); },
         "2025-03-09", "steps", false, false},
        {"date", [](TrodboardManager& m, auto done) { m.loadBoard(utc(2025, 3, 4), done); }, "2025-03-04", "steps",
         false, false},
    };
    for (const auto& c : cases) {
        // The rank mode and the period are stored when they change, so the settings are emptied to
        // start each case from the defaults.
        clearSuite();
        createManager();
        client.requests.clear();
        client.holdAnswers = true;
        client.script("get_trodboard", QJsonArray{boardRow(1, other, 9000, "Older")});
        client.script("get_trodboard", QJsonArray{boardRow(1, me, 500, "Newest")});
        client.scriptJson("get_trodboard_streak", "[]");
        bool olderDone = false;
        bool newestDone = false;
        // This load asks for today with the defaults; the change below makes it outdated before
        // its answer is released.
        manager->loadBoard(Clock::now(), [&] { olderDone = true; });
        c.change(*manager, [&] { newestDone = true; });
        ASSERT_TRUE(client.release("get_trodboard")) << c.name;
        // The rows may be empty or already new at this moment, depending on how far the next load
        // has come. The older ones must not appear.
        EXPECT_TRUE(manager->trodboardRows().isEmpty() ||
                    manager->trodboardRows().first().displayName != QStringLiteral("Older"))
            << c.name;
        // No snapshot may exist between the two answers, which shows that the outdated one was not
        // saved for the widget.
        EXPECT_TRUE(snapshots().isEmpty()) << c.name;
        while (client.heldCount() > 0)
            client.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return olderDone && newestDone; })) << c.name;
        ASSERT_EQ(manager->trodboardRows().size(), 1) << c.name;
        EXPECT_EQ(manager->trodboardRows().first().displayName, QStringLiteral("Newest")) << c.name;
        EXPECT_EQ(manager->myRank(), 1) << c.name;
        // The last request has to carry the changed choice with the others left as they were.
        const QJsonObject params = client.requestsNamed("get_trodboard").last().params();
        EXPECT_EQ(params.value("p_date").toString(), c.expectedDate) << c.name;
        EXPECT_EQ(params.value("p_rank_by").toString(), c.expectedRankBy) << c.name;
        EXPECT_EQ(params.contains("p_group_id"), c.expectedGroup) << c.name;
        EXPECT_EQ(snapshots().size(), c.expectSnapshot ? 1 : 0) << c.name;
        if (c.expectSnapshot) {
            const auto snapshot = snapshots().first();
            EXPECT_EQ(snapshot.topRows.first().displayName, QStringLiteral("Newest")) << c.name;
            EXPECT_EQ(snapshot.rankMode, c.expectedRankBy) << c.name;
            // The key follows the board that the rows were asked for, so a group's ranking never
            // lands under "world".
            EXPECT_EQ(snapshot.boardKey, c.expectedGroup ? "group:" + upper(group) : QStringLiteral("world")) << c.name;
        }
        EXPECT_FALSE(manager->isLoading()) << c.name;
        // Two calls in total: the outdated one and its replacement.
        EXPECT_EQ(client.count("get_trodboard"), 2) << c.name;
        client.holdAnswers = false;
    }
}

TEST_F(LeaderboardFixture, ARepeatedLoadWhileOneWaitsMakesNoSecondCall)
{
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 500)});
    client.scriptJson("get_trodboard_streak", "[]");
    int finished = 0;
    manager->loadBoard(Clock::now(), [&] { ++finished; });
    // Nothing has changed since the first call, so the second one joins it. Its callback still has
    // to run, hence the count of two.
    manager->loadBoard(Clock::now(), [&] { ++finished; });
    while (finished < 2) {
        // When no answer is held, the next request may not have gone out yet. The loop waits for
        // it, or for the end, instead of spinning.
        if (!client.release()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return client.heldCount() > 0 || finished == 2; }));
        }
    }
    EXPECT_EQ(client.count("get_trodboard"), 1);
}

TEST_F(LeaderboardFixture, ACachedDayChosenWhileALoadWaitsIsNotOverwrittenByIt)
{
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 100, "Past")});
    client.scriptJson("get_trodboard_streak", "[]");
    // March 5 is loaded first and goes into the cache together with its streak, so later it can be
    // shown while the client holds its answers.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5), done); }));
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonArray{boardRow(1, other, 200, "Today")});
    bool todayDone = false;
    manager->loadBoard(Clock::now(), [&] { todayDone = true; });
    // This finishes although today's answer is still held, so it came from memory.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5), done); }));
    client.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return todayDone; }));
    // Today's answer arrives last but belongs to a choice already left, so the cached day stays on
    // show and no snapshot is written.
    EXPECT_EQ(manager->trodboardRows().first().displayName, QStringLiteral("Past"));
    EXPECT_FALSE(snapshots().contains("world"));
}

// The champion streak.

TEST_F(LeaderboardFixture, StreakAsOfDateCountsTodayUpToYesterday)
{
    const DayCalendar calendar(QTimeZone::utc());
    // For today the streak counts up to yesterday, because today has no winner yet: the 14th
    // becomes the 13th at midnight. The first argument is the day shown and the second the present
    // time.
    EXPECT_EQ(TrodboardManager::streakAsOfDate(utc(2025, 3, 14, 15), utc(2025, 3, 14, 9), calendar),
              utc(2025, 3, 13, 0));
    // A past day is finished, so it is passed through unchanged, with its hour of 15.
    EXPECT_EQ(TrodboardManager::streakAsOfDate(utc(2025, 3, 10, 15), utc(2025, 3, 14, 9), calendar),
              utc(2025, 3, 10, 15));
}

TEST_F(LeaderboardFixture, StreakAnswersAreCachedAndFailuresAreNot)
{
    clock->set(utc(2025, 3, 14));
    client.script("get_trodboard_streak", FakeBackendClient::error(Kind::network));
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(Clock::now(), done); }));
    EXPECT_FALSE(manager->championStreak());
    // A failure is not stored, so the same question is sent again below instead of being answered
    // with an empty streak.
    EXPECT_TRUE(manager->streakCache().isEmpty());
    EXPECT_EQ(client.requestsNamed("get_trodboard_streak").first().params(),
              (QJsonObject{{"p_as_of_date", "2025-03-13"}, {"p_rank_by", "steps"}}));

    // Two rows come back. The first one counts, even though the second belongs to the user and has
    // the longer streak of 9.
    client.script("get_trodboard_streak", QJsonArray{QJsonObject{{"user_id", upper(other)}, {"streak", 4}},
                                                     QJsonObject{{"user_id", upper(me)}, {"streak", 9}}});
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(Clock::now(), done); }));
    EXPECT_EQ(manager->championStreak(), (TrodboardChampionStreak{other, 4}));
    // The key has the day up to which the streak counts, the 13th, and no period, as the streak is
    // the same for both periods.
    EXPECT_EQ(manager->streakCache().keys(), QStringList{"2025-03-13|steps|world"});
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(Clock::now(), done); }));
    // The failure and the first good answer make two calls; the third refresh is served from the
    // cache.
    EXPECT_EQ(client.count("get_trodboard_streak"), 2);

    // No champion is an answer: cached, not asked again.
    client.script("get_trodboard_streak", QJsonArray{QJsonObject{{"user_id", upper(other)}, {"streak", 0}}});
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(utc(2025, 3, 10), done); }));
    EXPECT_FALSE(manager->championStreak());
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshChampionStreak(utc(2025, 3, 10), done); }));
    EXPECT_EQ(client.count("get_trodboard_streak"), 3);
    EXPECT_TRUE(manager->streakCache().contains("2025-03-10|steps|world"));
}

// Widget snapshots.

TEST_F(LeaderboardFixture, SnapshotHoldsTheTopFiveAndTheUsersOwnRow)
{
    QList<TrodboardRow> rows;
    // The user is placed at rank 8, outside the five rows that the widget lists, and just the
    // first row has a country. Steps are 100 less the rank, so rank 1 has 99.
    for (int rank = 1; rank <= 9; ++rank)
        rows.append({rank, rank == 8 ? me : QUuid::createUuid(), QStringLiteral("P%1").arg(rank), std::nullopt,
                     rank == 1 ? std::optional<QString>("de") : std::nullopt, std::nullopt, 100 - rank, 1.5});
    manager->writeWidgetSnapshot(rows, TrodboardBoard::world(), TrodboardRankMode::distance);
    const auto snapshot = snapshots().value("world");
    EXPECT_EQ(snapshot.topRows.size(), 5);
    // None of the five is the user, so the own row has to be stored separately to reach the widget
    // at all.
    EXPECT_TRUE(std::none_of(snapshot.topRows.begin(), snapshot.topRows.end(),
                             [](const TrodboardWidgetRow& r) { return r.isCurrentUser; }));
    ASSERT_TRUE(snapshot.currentUser);
    EXPECT_EQ(snapshot.currentUser->rank, 8);
    EXPECT_TRUE(snapshot.currentUser->isCurrentUser);
    EXPECT_EQ(snapshot.rankMode, QStringLiteral("distance"));
    EXPECT_EQ(snapshot.dateString, QStringLiteral("2025-03-09"));
    EXPECT_EQ(snapshot.fetchedAt, Clock::now());
    EXPECT_EQ(reloads, QStringList{"TrodboardRankingWidget"});

    // The stored form the widget reads: a dictionary of JSON texts with the record's keys.
    const QVariantMap stored = settingsSuite().value("trodboardWidgetSnapshots").toMap();
    // The text itself is compared, as its keys have to come in this order. Reading it into a
    // QJsonObject would not show that, since that type sorts its keys.
    EXPECT_TRUE(stored.value("world").toString().startsWith(
        R"({"boardKey":"world","boardDisplayName":"World","dateString":"2025-03-09","rankMode":"distance","topRows":[{"rank":1,"userId":")"))
        << stored.value("world").toString().toStdString();
    EXPECT_TRUE(stored.value("world").toString().contains(
        R"("displayName":"P1","countryCode":"de","steps":99,"distance":1.5,"isCurrentUser":false})"));
    const QJsonObject object = QJsonDocument::fromJson(stored.value("world").toString().toUtf8()).object();
    EXPECT_EQ(object.value("boardKey"), QStringLiteral("world"));
    // The time is stored as a number, which is the Unix time less 978307200.
    EXPECT_DOUBLE_EQ(object.value("fetchedAt").toDouble(), utc(2025, 3, 9).toSecsSinceEpoch() - 978307200.0);
    const QJsonObject top = object.value("topRows").toArray().first().toObject();
    EXPECT_EQ(top.value("countryCode"), QStringLiteral("de"));
    // The second row has no country, and the key is left out instead of being written as null.
    EXPECT_FALSE(object.value("topRows").toArray().at(1).toObject().contains("countryCode"));
    EXPECT_EQ(object.value("currentUser").toObject().value("userId"), upper(me));
    EXPECT_EQ(object.value("currentUser").toObject().value("isCurrentUser"), true);

    // Now the user is second of three, so the row is marked within the list and also stored as the
    // current user's.
    rows[1].userId = me;
    manager->writeWidgetSnapshot(rows.mid(0, 3), TrodboardBoard::group(other), TrodboardRankMode::steps);
    const auto group = snapshots().value("group:" + upper(other));
    EXPECT_EQ(group.topRows.size(), 3);
    EXPECT_TRUE(group.topRows[1].isCurrentUser);
    EXPECT_EQ(group.currentUser->rank, 2);
    // Neither the loaded groups nor the stored names know this group, so the plain word "Group"
    // stands in for its name.
    EXPECT_EQ(group.boardDisplayName, QStringLiteral("Group"));
    // The group's snapshot was added beside the world's, so writing one board leaves the others.
    EXPECT_EQ(snapshots().size(), 2);

    // Signed out and with no rows, the world's snapshot is replaced by an empty one. The user's
    // row from before must not survive in it.
    client.session.reset();
    manager->writeWidgetSnapshot({}, TrodboardBoard::world(), TrodboardRankMode::steps);
    EXPECT_TRUE(snapshots().value("world").topRows.isEmpty());
    EXPECT_FALSE(snapshots().value("world").currentUser);
}

TEST_F(LeaderboardFixture, SnapshotNameFallsBackToTheJoinedGroupsCache)
{
    // The manager has loaded no groups here, so the name can come from nowhere but the stored list
    // of joined groups.
    LeaderboardSettings::trodboardJoinedGroupsCache().write({{other, "Cached name"}});
    manager->writeWidgetSnapshot({}, TrodboardBoard::group(other), TrodboardRankMode::steps);
    EXPECT_EQ(snapshots().value("group:" + upper(other)).boardDisplayName, QStringLiteral("Cached name"));
}

TEST_F(LeaderboardFixture, WidgetRefreshFetchesEachStaleConfiguredBoardOnce)
{
    const QUuid joined = QUuid::createUuid();
    const QUuid notJoined = QUuid::createUuid();
    client.script("list_my_trodboard_groups", QJsonArray{groupRow(joined, "Run", "AB2C")});
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    auto stored = snapshots();
    const QString fresh = "group:" + upper(joined);
    // 899 seconds old is still fresh, one second short of the limit that the second half of the
    // test tries.
    stored.insert(fresh, {fresh, "Run", "2025-03-09", "steps", {}, std::nullopt, Clock::now().addSecs(-899)});
    LeaderboardSettings::trodboardWidgetSnapshots().write(stored);
    // The list mixes what has to be merged, skipped or refused: a board named twice, the joined
    // group in both cases, a group not joined, unreadable keys, no key at all and a widget of
    // another kind.
    widgets = QList<WidgetConfiguration>{
        {"TrodboardRankingWidget", QStringLiteral("world")},
        {"TrodboardRankingWidget", QStringLiteral("world")},
        {"TrodboardRankingWidget", fresh.toLower().replace("group:", "group:")},
        {"TrodboardRankingWidget", fresh},
        {"TrodboardRankingWidget", "group:" + upper(notJoined)},
        {"TrodboardRankingWidget", QStringLiteral("group:not-a-uuid")},
        {"TrodboardRankingWidget", QStringLiteral("somewhere")},
        {"TrodboardRankingWidget", std::nullopt},
        {"StepsWidget", QStringLiteral("world")},
    };
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 10)});
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshWidgetSnapshots(done); }));
    // "world" once; the lower-case key of the joined group has no fresh snapshot under its own text.
    const auto fetches = client.requestsNamed("get_trodboard");
    // Nine configurations give two calls. The group's fresh key needs none, and the group that was
    // not joined is not asked for.
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_FALSE(fetches[0].params().contains("p_group_id"));
    EXPECT_EQ(fetches[1].params().value("p_group_id"), upper(joined));
    EXPECT_FALSE(manager->isRefreshingWidgets());

    // 900 seconds old is stale; yesterday's is stale whatever its age.
    client.requests.clear();
    stored = snapshots();
    // Exactly 900 seconds is already stale, so the limit itself is not included in the fresh time.
    stored[fresh].fetchedAt = Clock::now().addSecs(-900);
    // The world's snapshot is given yesterday's date and the present time of fetching, which shows
    // that the day counts apart from the age.
    stored[QStringLiteral("world")].dateString = QStringLiteral("2025-03-08");
    stored[QStringLiteral("world")].fetchedAt = Clock::now();
    LeaderboardSettings::trodboardWidgetSnapshots().write(stored);
    widgets = QList<WidgetConfiguration>{{"TrodboardRankingWidget", QStringLiteral("world")},
                                         {"TrodboardRankingWidget", fresh}};
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshWidgetSnapshots(done); }));
    EXPECT_EQ(client.count("get_trodboard"), 2);
}

TEST_F(LeaderboardFixture, WidgetRefreshSurvivesFailuresAndDoesNotOverlap)
{
    // No value means that the configurations could not be had, which differs from an empty list.
    // The refresh ends without a request and still calls back.
    widgets = std::nullopt;
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshWidgetSnapshots(done); }));
    EXPECT_TRUE(client.requests.isEmpty());

    widgets = QList<WidgetConfiguration>{{"TrodboardRankingWidget", QStringLiteral("world")}};
    client.script("get_trodboard", FakeBackendClient::error(Kind::server));
    bool first = false;
    manager->refreshWidgetSnapshots([&] { first = true; });
    EXPECT_TRUE(manager->isRefreshingWidgets());
    // A refresh is already running, so this one starts no work of its own but has to finish for
    // its caller.
    ASSERT_TRUE(waitFor([&](auto done) { manager->refreshWidgetSnapshots(done); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first; }));
    // One query belongs to the refresh without configurations and one to the refresh that ran. The
    // overlapping call made none.
    EXPECT_EQ(configurationQueries, 2);
    EXPECT_EQ(client.count("get_trodboard"), 1);
    EXPECT_TRUE(snapshots().isEmpty());
    // The flag is cleared after a failed fetch too; if it stayed on, later refreshes would be
    // turned away as overlapping.
    EXPECT_FALSE(manager->isRefreshingWidgets());
}

// Board switches.

TEST_F(LeaderboardFixture, SwitchesToTheSameValueDoNothing)
{
    // The three values are the defaults the manager starts with. Each call has to call back
    // without a request and without emptying the rows.
    QSignalSpy rows(manager.get(), &TrodboardManager::trodboardRowsChanged);
    ASSERT_TRUE(waitFor([&](auto done) { manager->setRankMode(TrodboardRankMode::steps, Clock::now(), done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->setPeriod(TrodboardPeriod::day, Clock::now(), done); }));
    ASSERT_TRUE(waitFor([&](auto done) { manager->selectBoard(TrodboardBoard::world(), Clock::now(), done); }));
    EXPECT_TRUE(client.requests.isEmpty());
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(LeaderboardFixture, RankModeEmptiesMonthAndStreakCachesPeriodKeepsThem)
{
    // The second row gives "2025-03" without a day. It is there to show that one unreadable date
    // costs that row and not the whole month.
    client.scriptJson("get_trodboard_month_winners",
                      R"([{"date":"2025-03-01","user_id":"11111111-2222-4333-8444-555555555555","steps":5,
                          "distance":1},{"date":"2025-03","user_id":"11111111-2222-4333-8444-555555555555",
                          "steps":5,"distance":1}])");
    client.scriptJson("get_trodboard_streak", R"([{"user_id":"11111111-2222-4333-8444-555555555555","streak":2}])");
    client.scriptJson("get_trodboard", "[]");
    // The optional tells "no answer yet" from an answer with no winners, which an empty list alone
    // could not.
    std::optional<QList<TrodboardMonthWinner>> winners;
    manager->fetchMonthWinners(Clock::now(), [&](QList<TrodboardMonthWinner> w) { winners = w; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return winners.has_value(); }));
    ASSERT_EQ(winners->size(), 1); // the unreadable day is left out
    EXPECT_EQ(winners->first().date, utc(2025, 3, 1, 0));
    // The winners are kept by month, rank mode and board. The period is not part of the key, as a
    // day's winner does not depend on it.
    EXPECT_EQ(manager->monthWinnersCacheKey(Clock::now()), QStringLiteral("2025-03|steps|world"));
    EXPECT_EQ(client.requestsNamed("get_trodboard_month_winners").first().params(),
              (QJsonObject{{"p_year", 2025}, {"p_month", 3}, {"p_rank_by", "steps"}}));

    // Changing the period reloads the board but leaves both caches filled, since neither depends
    // on the period.
    ASSERT_TRUE(waitFor([&](auto done) { manager->setPeriod(TrodboardPeriod::monthToDate, Clock::now(), done); }));
    EXPECT_EQ(manager->monthWinnersCache().size(), 1);
    EXPECT_EQ(manager->streakCache().size(), 1);
    EXPECT_EQ(Settings::trodboardPeriod().read(), TrodboardPeriod::monthToDate);

    // Other rules of ranking give other winners, so what was remembered under steps is dropped.
    ASSERT_TRUE(waitFor([&](auto done) { manager->setRankMode(TrodboardRankMode::distance, Clock::now(), done); }));
    EXPECT_TRUE(manager->monthWinnersCache().isEmpty());
    EXPECT_EQ(Settings::trodboardRankMode().read(), TrodboardRankMode::distance);
    winners.reset();
    manager->fetchMonthWinners(Clock::now(), [&](QList<TrodboardMonthWinner> w) { winners = w; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return winners.has_value(); }));
    // The second call shows that the month really was fetched again after the rank mode changed.
    EXPECT_EQ(client.count("get_trodboard_month_winners"), 2);
    EXPECT_EQ(client.requestsNamed("get_trodboard").last().params().value("p_rank_by"), QStringLiteral("distance"));
}

TEST_F(LeaderboardFixture, MonthWinnersCacheOnlyAnswers)
{
    // Three rounds: the first fails, the second gets an empty month and the third is answered from
    // memory. The caller sees an empty list in all three.
    client.script("get_trodboard_month_winners", FakeBackendClient::error(Kind::network));
    client.scriptJson("get_trodboard_month_winners", "[]");
    for (int i = 0; i < 3; ++i) {
        std::optional<QList<TrodboardMonthWinner>> winners;
        manager->fetchMonthWinners(Clock::now(), [&](QList<TrodboardMonthWinner> w) { winners = w; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return winners.has_value(); }));
        EXPECT_TRUE(winners->isEmpty());
    }
    EXPECT_EQ(client.count("get_trodboard_month_winners"), 2); // the failure is asked again, the empty month not
}

TEST_F(LeaderboardFixture, BoardSwitchEmptiesRowsUntilTheNewBoardLoads)
{
    // The same scripted row answers both boards, so the rank 1 at the end has to come from the
    // second load, as it is checked to be gone in between.
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 10)});
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    client.holdAnswers = true;
    bool done = false;
    manager->selectBoard(TrodboardBoard::group(other), Clock::now(), [&] { done = true; });
    // The rows, the rank and the streak are cleared before selectBoard returns. Otherwise the old
    // board would stand under the new board's name until the answer came.
    EXPECT_TRUE(manager->trodboardRows().isEmpty());
    EXPECT_FALSE(manager->myRank());
    EXPECT_FALSE(manager->championStreak());
    // The load is made of several requests, one after the other, so answers are released until the
    // callback has run.
    while (!done) {
        client.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done || client.heldCount() > 0; }));
    }
    EXPECT_EQ(manager->myRank(), 1);
}

TEST_F(LeaderboardFixture, ResetCachesLeavesChoicesAndRows)
{
    client.script("get_trodboard", QJsonArray{boardRow(1, me, 10)});
    client.scriptJson("get_trodboard_streak", R"([{"user_id":"11111111-2222-4333-8444-555555555555","streak":2}])");
    // A past day fills the row cache as well as the streak, so there is something for resetCaches
    // to empty.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 2), done); }));
    ASSERT_TRUE(manager->championStreak());
    manager->resetCaches();
    EXPECT_TRUE(manager->cache().isEmpty());
    EXPECT_TRUE(manager->streakCache().isEmpty());
    EXPECT_FALSE(manager->championStreak());
    // The rows on show stay, so the screen does not go blank; the caches decide just where the
    // next load gets its data.
    EXPECT_EQ(manager->trodboardRows().size(), 1);
}

/// A full page of the board: `count` rows of others from rank 1.
QJsonArray fullPage(int count = wire::boardPageSize)
{
    // Each row gets a new random id, so the signed-in user is not among them. Steps fall by one
    // from row to row, in line with the ranks.
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(boardRow(i + 1, QUuid::createUuid(), 20000 - i));
    return rows;
}

TEST_F(LeaderboardFixture, AFullPageWithoutTheUserAsksForTheUsersOwnPlace)
{
    // Rank 114 lies beyond the page of 100. The row has a country too, so its optional fields are
    // seen to come through.
    QJsonObject own = boardRow(114, me, 7650, "Me");
    own.insert("country_code", "se");
    // The page is exactly full, which is the sign that the board may go on beyond it and that the
    // user may stand further down.
    client.script("get_trodboard", fullPage());
    client.script("get_trodboard_own_row", QJsonArray{own});
    client.scriptJson("get_trodboard_streak", "[]");
    QSignalSpy changes(manager.get(), &TrodboardManager::ownRowChanged);
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5), done); }));
    EXPECT_EQ(manager->trodboardRows().size(), 100);
    EXPECT_FALSE(manager->myRank()) << "the rank of a row on the page, as before";
    // The own row is kept apart from the page: the rows stay at 100 and myRank stays empty.
    ASSERT_TRUE(manager->ownRow());
    EXPECT_EQ(manager->ownRow()->rank, 114);
    EXPECT_EQ(manager->ownRow()->userId, me);
    EXPECT_EQ(manager->ownRow()->steps, 7650);
    EXPECT_EQ(manager->ownRow()->countryCode, QStringLiteral("se"));
    EXPECT_EQ(changes.count(), 1);
    // The board's own parameters, without the page's limit.
    EXPECT_EQ(client.requestsNamed("get_trodboard_own_row").first().params(),
              (QJsonObject{{"p_date", "2025-03-05"}, {"p_rank_by", "steps"}}));
    // Once more the same past day: the page and the own place both come from memory.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(utc(2025, 3, 5, 20), done); }));
    EXPECT_EQ(client.count("get_trodboard"), 1);
    EXPECT_EQ(client.count("get_trodboard_own_row"), 1);
    EXPECT_EQ(manager->ownRow()->rank, 114);

    // A group's month to date asks with its group and first day; a board switch forgets the place at once.
    const QUuid group = QUuid::createUuid();
    // The period is changed first and its load runs to the end, so that the held answers below
    // belong to the board switch alone.
    ASSERT_TRUE(waitFor([&](auto done) { manager->setPeriod(TrodboardPeriod::monthToDate, utc(2025, 3, 5), done); }));
    client.holdAnswers = true;
    bool switched = false;
    manager->selectBoard(TrodboardBoard::group(group), utc(2025, 3, 5), [&] { switched = true; });
    // The place on the old board would be wrong on the new one, so it goes before any answer has
    // come.
    EXPECT_FALSE(manager->ownRow());
    while (!switched) {
        client.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return switched || client.heldCount() > 0; }));
    }
    EXPECT_EQ(client.requestsNamed("get_trodboard_own_row").last().params(),
              (QJsonObject{{"p_date", "2025-03-05"},
                           {"p_rank_by", "steps"},
                           {"p_group_id", upper(group)},
                           {"p_start_date", "2025-03-01"}}));
    EXPECT_EQ(manager->ownRow()->rank, 114);
}

TEST_F(LeaderboardFixture, TheOwnPlaceIsAskedOnlyForAFullPageWithoutTheUser)
{
    QJsonArray holdsMe = fullPage();
    // Index 41 is the 42nd row, so the page stays full and in order but now contains the user.
    holdsMe.replace(41, boardRow(42, me, 5000));
    struct Case
    {
        const char* what;
        QJsonArray page;
        bool signedIn;
    };
    // Each case lacks one condition: the user missing from the page, a full page, or a session.
    // With 99 rows the board has ended, so a user not on it has no row to ask for.
    const Case cases[] = {{"the page holds the user", holdsMe, true},
                          {"fewer than a page: the user has no row", fullPage(99), true},
                          {"signed out", fullPage(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The calls are counted for each case on its own, so the requests of the one before are
        // dropped.
        client.requests.clear();
        if (c.signedIn)
            client.signIn(me);
        else
            client.session.reset();
        client.script("get_trodboard", c.page);
        client.scriptJson("get_trodboard_streak", "[]");
        ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
        EXPECT_EQ(client.count("get_trodboard_own_row"), 0);
        EXPECT_FALSE(manager->ownRow());
    }
}

TEST_F(LeaderboardFixture, AFailedOwnPlaceLeavesThePageAndSaysNothing)
{
    client.script("get_trodboard", fullPage());
    // The page succeeds and just the second question fails. The own place is an extra, so its
    // failure must not mark the whole load as failed.
    client.script("get_trodboard_own_row", FakeBackendClient::error(Kind::server));
    client.scriptJson("get_trodboard_streak", "[]");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
    EXPECT_EQ(manager->trodboardRows().size(), 100);
    EXPECT_FALSE(manager->ownRow());
    EXPECT_FALSE(manager->errorMessage());
    // An answer about someone else is no own place; an empty one says the user has none.
    for (const char* answer :
         {R"([{"rank":3,"user_id":"11111111-2222-4333-8444-555555555555","steps":1,"distance":1}])", "[]"}) {
        // Today's board is not cached, so each load asks for the own place again and meets the
        // answer given here.
        client.scriptJson("get_trodboard_own_row", answer);
        ASSERT_TRUE(waitFor([&](auto done) { manager->loadBoard(Clock::now(), done); }));
        EXPECT_FALSE(manager->ownRow()) << answer;
    }
}

// World totals.

TEST_F(LeaderboardFixture, WorldStatsLoadOnceAndRetryAfterAFailure)
{
    // The failure is scripted ahead of the good answer, so the first call leaves no figures and
    // the second can show that a retry is made.
    client.script("get_world_stats", FakeBackendClient::error(Kind::network));
    client.scriptJson("get_world_stats", R"([{"total_users":12,"all_time_steps":900}])");
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadWorldStatsIfNeeded(done); }));
    EXPECT_FALSE(manager->worldStats());
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadWorldStatsIfNeeded(done); }));
    ASSERT_TRUE(manager->worldStats());
    EXPECT_EQ(manager->worldStats()->total_users, 12);
    // The answer has no rank for the user, which is read as absent and not as zero.
    EXPECT_FALSE(manager->worldStats()->my_rank);
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadWorldStatsIfNeeded(done); }));
    // The third call found the figures already there and sent nothing, so two calls remain.
    EXPECT_EQ(client.count("get_world_stats"), 2);
    EXPECT_FALSE(manager->worldStatsLoading());
}

TEST_F(LeaderboardFixture, WorldStatsAndCountriesApplyOnlyTogether)
{
    // The figures arrive but the countries fail. Neither is applied, so the screen never combines
    // new totals with a list that is missing.
    client.scriptJson("get_world_stats", R"([{"total_users":12}])");
    client.script("get_top_countries", FakeBackendClient::error(Kind::server));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadWorldStatsAndTopCountries(done); }));
    EXPECT_FALSE(manager->worldStats());
    EXPECT_TRUE(manager->topCountries().isEmpty());
    EXPECT_EQ(client.requestsNamed("get_top_countries").first().params(), (QJsonObject{{"p_limit", 1000}}));

    client.scriptJson("get_top_countries", R"([{"country_code":"SE","total_steps":5,"total_distance":3.5}])");
    // With the answers held, the state between the two can be looked at.
    client.holdAnswers = true;
    bool done = false;
    manager->loadWorldStatsAndTopCountries([&] { done = true; });
    EXPECT_EQ(client.heldCount(), 2); // both calls are out at once
    // Asking for the totals while the pair is loading ends at once and without a third call,
    // although both answers are still held.
    ASSERT_TRUE(waitFor([&](auto inner) { manager->loadWorldStatsIfNeeded(inner); }));
    EXPECT_EQ(client.count("get_world_stats"), 2);
    // The countries are answered first and still not shown, as they have to wait for the totals.
    client.release("get_top_countries");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.heldCount() == 1; }));
    EXPECT_TRUE(manager->topCountries().isEmpty());
    client.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(manager->worldStats()->total_users, 12);
    ASSERT_EQ(manager->topCountries().size(), 1);
    EXPECT_EQ(manager->topCountries().first().country_code, QStringLiteral("SE"));

    client.holdAnswers = false;
    // An empty list is a good answer and replaces the countries shown before, unlike the failure
    // at the start.
    client.scriptJson("get_top_countries", "[]");
    ASSERT_TRUE(waitFor([&](auto inner) { manager->loadWorldStatsAndTopCountries(inner); }));
    EXPECT_TRUE(manager->topCountries().isEmpty());
}
