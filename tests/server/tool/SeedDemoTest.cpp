// Demo members against a real cluster: what lands in the tables, that a second run adds nothing, and that the
// world board serves them.
#include "server/tool/SeedDemo.h"
#include "server/sql/Migrations.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestPrinting.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// A fixed date keeps the generated numbers repeatable, since a demo day is worked out from a
// member's index and a date. Being the last day of a year, it also puts the following day, which
// one test seeds, into a new month and a new year.
const QDate kToday(2026, 12, 31);

// One cluster and one superuser connection serve the whole suite, because starting and migrating a
// cluster for every test would be slow. What keeps the tests apart is the truncation in SetUp, so
// a test must leave the schema as it found it and must not leave a transaction open on the shared
// connection.
class SeedDemoTest : public ::testing::Test
{
protected:
    // The steps build on each other: the server must run before a connection can open, and that
    // connection carries the migrations. A failed assertion returns from here at once, so when the
    // cluster does not start, s_admin stays null, which SetUp checks.
    static void SetUpTestSuite()
    {
        s_cluster = new PgCluster;
        ASSERT_TRUE(s_cluster->start()) << s_cluster->error().toStdString();
        s_admin = new PgClient(s_cluster->superuserConnInfo());
        ASSERT_TRUE(s_admin->isConnected()) << s_admin->error().toStdString();
        // The truncation's notices would bury the test output.
        ASSERT_TRUE(s_admin->exec("SET client_min_messages = warning").ok);
        // The migrations run once, over the superuser's connection. Later tests empty tables but
        // do not drop them, so the schema made here has to last for the whole suite.
        const server::MigrationOutcome migrated = server::applyMigrations(s_admin->handle());
        ASSERT_TRUE(migrated.ok) << migrated.error.toStdString();
        ASSERT_TRUE(s_cluster->enableAuthenticator()) << s_cluster->error().toStdString();
    }

    // The connection goes before the cluster it is connected to. Deleting a null pointer does
    // nothing, so this also works after a set-up that stopped halfway.
    static void TearDownTestSuite()
    {
        delete s_admin;
        delete s_cluster;
        s_admin = nullptr;
        s_cluster = nullptr;
    }

    // CASCADE carries the truncation to every table that refers to auth.users, directly or through
    // another table. The tests compare exact row counts, so a member left by an earlier test would
    // make them fail.
    void SetUp() override
    {
        ASSERT_NE(s_admin, nullptr);
        ASSERT_TRUE(s_admin->exec("TRUNCATE auth.users CASCADE").ok);
    }

    // A failed query gives -1, which no real count can equal, so an expected count of 0 cannot be
    // met by an error. The table name is joined into the text because SQL takes no bound parameter
    // in that place; callers pass literals.
    static qint64 count(const QByteArray& table)
    {
        const PgReply reply = s_admin->exec("SELECT count(*) FROM " + table);
        return reply.ok && reply.rows.size() == 1 ? reply.rows[0][0].value_or(QString()).toLongLong() : -1;
    }

    /// The keys and indexes of the tables of `schema` whose names start with `prefix`, by name.
    static PgReply indexes(const QByteArray& schema, const QByteArray& prefix)
    {
        // starts_with compares the prefix literally, whereas in a LIKE pattern the underscore of
        // "world_" would match any character. The fixed order lets two replies be compared row by
        // row, and indexdef makes an index that kept its name but changed its columns show up as a
        // difference.
        return s_admin->exec("SELECT tablename, indexname, indexdef FROM pg_indexes "
                             "WHERE schemaname = $1 AND starts_with(tablename, $2) ORDER BY 1, 2",
                             {schema, prefix});
    }

    // Seeds over the superuser's connection, so rights do not get in the way. The test about
    // missing rights calls seedDemoMembers itself with another connection.
    static server::SeedOutcome seed(int members, QDate today = kToday)
    {
        return server::seedDemoMembers(s_admin->handle(), members, today);
    }

    static PgCluster* s_cluster;
    static PgClient* s_admin;
};

PgCluster* SeedDemoTest::s_cluster = nullptr;
PgClient* SeedDemoTest::s_admin = nullptr;

// A plain TEST without the fixture: the generator is called directly and needs no database. The
// seeding tests lean on what is checked here, since they recompute the expected rows from the same
// two functions.
TEST(DemoGenerator, GivesTheSameMembersAndDaysEveryTime)
{
    QSet<QUuid> ids;
    QSet<qint64> usualSteps;
    static const QRegularExpression country(QStringLiteral("^[A-Z]{2}$"));
    for (int i = 0; i < 500; ++i) {
        const server::DemoMember member = server::demoMember(i);
        // The same index must give the same id on every call. Ids drawn afresh each time would
        // make a second seeding run see strangers and add them all again.
        EXPECT_EQ(member.id, server::demoMember(i).id);
        EXPECT_EQ(member.displayName, server::demoMember(i).displayName);
        EXPECT_FALSE(member.id.isNull());
        ids.insert(member.id);
        // Trimmed first, so a name made only of spaces counts as empty.
        EXPECT_FALSE(member.displayName.trimmed().isEmpty());
        EXPECT_LE(member.displayName.size(), 100);
        EXPECT_TRUE(country.match(member.countryCode).hasMatch()) << member.countryCode.toStdString();

        const server::DemoDay day = server::demoDay(i, kToday);
        const server::DemoDay again = server::demoDay(i, kToday);
        EXPECT_EQ(day.steps, again.steps);
        EXPECT_EQ(day.distance, again.distance);
        EXPECT_EQ(day.date, kToday);
        // Within what the table accepts, and a walk's distance in kilometres for its steps.
        EXPECT_GE(day.steps, 1000);
        EXPECT_LE(day.steps, 30000);
        // The distance must lie strictly between 0.5 and 1 metre a step: for 10000 steps, more
        // than 5 and less than 10 kilometres.
        EXPECT_GT(day.distance, double(day.steps) * 0.0005);
        EXPECT_LT(day.distance, double(day.steps) * 0.001);
        EXPECT_GE(day.calories, 0);
        EXPECT_LE(day.flightsClimbed, 15);
        // Collects one day for each of the 500 members, all on the same date, so that the check
        // after the loop compares members with each other and not days.
        usualSteps.insert(day.steps);
    }
    EXPECT_EQ(ids.size(), 500) << "every member has an id of its own";
    // Ids must all differ, but two members may happen to walk the same number of steps, so the
    // step totals only need more than 400 different values among 500.
    EXPECT_GT(usualSteps.size(), 400) << "members walk differently";
    // One member's days differ from each other.
    QSet<qint64> week;
    // Counts back from kToday through seven days of the member with index 7. At least five
    // different totals are needed, which leaves room for a chance repeat but not for one number
    // used all week.
    for (int d = 0; d < 7; ++d)
        week.insert(server::demoDay(7, kToday.addDays(-d)).steps);
    EXPECT_GT(week.size(), 4);
}

// Checks the totals first and then each member's stored rows against the generator, so both a
// wrong number of rows and a right number with wrong contents are caught.
TEST_F(SeedDemoTest, AddsMembersWithProfilesBoardPlacesAndAWeekOfDays)
{
    const server::SeedOutcome outcome = seed(4);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.membersAdded, 4);
    // The day count covers all members together: with seven days of history, four members give 28.
    EXPECT_EQ(outcome.daysAdded, 4 * server::kDemoHistoryDays);
    EXPECT_EQ(count("auth.users"), 4);
    EXPECT_EQ(count("public.trodboard_members"), 4);
    EXPECT_EQ(count("public.user_daily_stats"), 4 * server::kDemoHistoryDays);

    for (int i = 0; i < 4; ++i) {
        const server::DemoMember member = server::demoMember(i);
        const QByteArray id = member.id.toByteArray(QUuid::WithoutBraces);
        const PgReply profile =
            s_admin->exec("SELECT display_name, country_code FROM public.profiles WHERE id = $1", {id});
        ASSERT_EQ(profile.rows.size(), 1u);
        EXPECT_EQ(profile.value(0, "display_name"), member.displayName);
        EXPECT_EQ(profile.value(0, "country_code"), member.countryCode);

        // Sorting by date makes row 0 the oldest day and the last row today, which the two date
        // checks below depend on.
        const PgReply days = s_admin->exec("SELECT date::text, steps, distance, calories, flights_climbed "
                                           "FROM public.user_daily_stats WHERE user_id = $1 ORDER BY date",
                                           {id});
        // Fatal, because the loop below reads one row for each day of history and would run past
        // the end of a shorter reply.
        ASSERT_EQ(days.rows.size(), size_t(server::kDemoHistoryDays));
        // Today is itself one of the days, hence the minus one. With seven days of history the
        // first date is 2026-12-25 and the last 2026-12-31.
        EXPECT_EQ(days.value(0, "date"), kToday.addDays(-(server::kDemoHistoryDays - 1)).toString(Qt::ISODate));
        EXPECT_EQ(days.value(server::kDemoHistoryDays - 1, "date"), kToday.toString(Qt::ISODate));
        for (int row = 0; row < server::kDemoHistoryDays; ++row) {
            // The expected numbers are worked out from the date found in the row, not from the
            // row's position, so each row's figures must belong to the date stored beside them.
            const server::DemoDay expected =
                server::demoDay(i, QDate::fromString(*days.value(row, "date"), Qt::ISODate));
            EXPECT_EQ(days.value(row, "steps")->toLongLong(), expected.steps);
            // The comparison allows a difference of four units in the last place, so the value has
            // to come through storage and text with practically full double precision.
            EXPECT_DOUBLE_EQ(days.value(row, "distance")->toDouble(), expected.distance);
            EXPECT_DOUBLE_EQ(days.value(row, "calories")->toDouble(), expected.calories);
            EXPECT_EQ(days.value(row, "flights_climbed")->toLongLong(), expected.flightsClimbed);
        }
    }
}

// Running the same seed twice must be harmless. It is checked three ways: by the counts the run
// reports, by the rows in the tables, and by the day rows being identical before and after.
TEST_F(SeedDemoTest, ASecondRunAddsNothing)
{
    ASSERT_TRUE(seed(3).ok);
    // updated_at is read as well, so a second run that wrote the same steps again but moved the
    // timestamp would still be noticed. The query after the second run must keep the same columns
    // and order for the rows to line up.
    const PgReply before = s_admin->exec("SELECT user_id, date, steps, distance, updated_at FROM user_daily_stats "
                                         "ORDER BY user_id, date");
    const server::SeedOutcome again = seed(3);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.membersAdded, 0);
    EXPECT_EQ(again.daysAdded, 0);
    EXPECT_EQ(count("auth.users"), 3);
    EXPECT_EQ(count("public.trodboard_members"), 3);
    const PgReply after = s_admin->exec("SELECT user_id, date, steps, distance, updated_at FROM user_daily_stats "
                                        "ORDER BY user_id, date");
    EXPECT_EQ(after.rows, before.rows) << "no row was rewritten";
}

// Covers the two ways a repeated run can have work left: a larger member count, and a later date
// for members who already exist.
TEST_F(SeedDemoTest, MoreMembersOrALaterDayAddOnlyWhatIsMissing)
{
    ASSERT_TRUE(seed(2).ok);
    // Members are numbered from 0 and an index always gives the same member, so 0 and 1 are
    // already there and only 2, 3 and 4 are new. Days are added for those three alone.
    const server::SeedOutcome grown = seed(5);
    ASSERT_TRUE(grown.ok) << grown.error.toStdString();
    EXPECT_EQ(grown.membersAdded, 3);
    EXPECT_EQ(grown.daysAdded, 3 * server::kDemoHistoryDays);

    // The history window moves forward by one day. All its days but the newest were stored by the
    // run before, so each of the five members gains exactly one row.
    const server::SeedOutcome nextDay = seed(5, kToday.addDays(1));
    ASSERT_TRUE(nextDay.ok) << nextDay.error.toStdString();
    EXPECT_EQ(nextDay.membersAdded, 0);
    EXPECT_EQ(nextDay.daysAdded, 5) << "one new day a member";
    // One more day than the history length for each member: the day that dropped out of the window
    // stays in the table.
    EXPECT_EQ(count("public.user_daily_stats"), 5 * (server::kDemoHistoryDays + 1));
}

// Makes three kinds of change to one member between two runs: an edited profile, an edited day,
// and a board place given up. Seeding again must leave all three as they are.
TEST_F(SeedDemoTest, KeepsWhatAMemberChangedSinceTheLastRun)
{
    ASSERT_TRUE(seed(2).ok);
    // The second of the two members, so member 0 stays untouched and accounts for the single board
    // row expected at the end.
    const QByteArray id = server::demoMember(1).id.toByteArray(QUuid::WithoutBraces);
    ASSERT_TRUE(
        s_admin->exec("UPDATE profiles SET display_name = 'Renamed', country_code = NULL WHERE id = $1", {id}).ok);
    // Twelve steps lies far below the generator's least of 1000, so if the second run restored the
    // generated day, the check at the end could not pass by chance.
    ASSERT_TRUE(s_admin
                    ->exec("UPDATE user_daily_stats SET steps = 12 WHERE user_id = $1 AND date = $2",
                           {id, kToday.toString(Qt::ISODate).toLatin1()})
                    .ok);
    // Only the board row goes; the user remains. The next run therefore cannot take a missing
    // board row as the sign of a new member, or it would put this one back.
    ASSERT_TRUE(s_admin->exec("DELETE FROM trodboard_members WHERE user_id = $1", {id}).ok);

    ASSERT_TRUE(seed(2).ok);
    const PgReply profile = s_admin->exec("SELECT display_name, country_code FROM profiles WHERE id = $1", {id});
    EXPECT_EQ(profile.value(0, "display_name"), QStringLiteral("Renamed"));
    // nullopt stands for SQL NULL. A run that filled in empty profile fields from the generator
    // would put the country back and fail here.
    EXPECT_EQ(profile.value(0, "country_code"), std::nullopt);
    EXPECT_EQ(count("public.trodboard_members"), 1) << "a member who left the board stays off it";
    const PgReply steps = s_admin->exec("SELECT steps FROM user_daily_stats WHERE user_id = $1 AND date = $2",
                                        {id, kToday.toString(Qt::ISODate).toLatin1()});
    EXPECT_EQ(steps.value(0, "steps"), QStringLiteral("12"));
}

// Reads the seeded data the way a client would, through the world board's functions over the
// authenticator's connection instead of the superuser's, and compares the results with sums taken
// straight from the generator.
TEST_F(SeedDemoTest, TheWorldBoardRanksTheDemoMembers)
{
    // Thirty members for a board page of ten, so the function has to pick the top ones and cannot
    // just return everybody.
    ASSERT_TRUE(seed(30).ok);
    PgClient gateway(s_cluster->authenticatorConnInfo());
    ASSERT_TRUE(gateway.isConnected()) << gateway.error().toStdString();
    // Asks as an anonymous caller for ten rows of kToday's board, ranked by steps.
    const PgReply board =
        gateway.call(PgCaller::anon(QByteArrayLiteral("192.0.2.7")),
                     "SELECT rank, user_id, display_name, steps FROM get_trodboard($1, $2, $3)",
                     {kToday.toString(Qt::ISODate).toLatin1(), QByteArray("10"), QByteArray("steps")});
    ASSERT_TRUE(board.ok) << board.message.toStdString();
    // Fatal because rows 0 to 9 are indexed below.
    ASSERT_EQ(board.rows.size(), 10u);
    // The highest total for kToday is searched among all thirty generated members, so the first
    // row must be the true best and not merely the best of the ten returned.
    qint64 best = 0;
    for (int i = 0; i < 30; ++i)
        best = std::max<qint64>(best, server::demoDay(i, kToday).steps);
    EXPECT_EQ(board.value(0, "rank"), QStringLiteral("1"));
    EXPECT_EQ(board.value(0, "steps")->toLongLong(), best);
    EXPECT_FALSE(board.value(0, "display_name").value_or(QString()).isEmpty());
    // Neighbours may be equal, since two members can have the same steps; only a rise from one row
    // to the next is wrong.
    for (int row = 1; row < 10; ++row)
        EXPECT_GE(board.value(row - 1, "steps")->toLongLong(), board.value(row, "steps")->toLongLong());

    // The world's totals count the seeded members and their days, and nothing else: each test starts empty.
    qint64 allSteps = 0;
    // Adds up every member's whole history, not only today, because the figure compared is
    // all_time_steps. With seven days of history that is 210 generated days.
    for (int i = 0; i < 30; ++i) {
        for (int d = 0; d < server::kDemoHistoryDays; ++d)
            allSteps += server::demoDay(i, kToday.addDays(-d)).steps;
    }
    // Asked as one of the seeded members, index 3, because the reply includes the caller's own
    // rank. The test only requires that a rank is there, not which one.
    const PgReply stats = gateway.call(PgCaller::user(server::demoMember(3).id.toString(QUuid::WithoutBraces)),
                                       "SELECT total_users, all_time_steps, my_rank FROM get_world_stats()");
    ASSERT_TRUE(stats.ok) << stats.message.toStdString();
    EXPECT_EQ(stats.value(0, "total_users"), QStringLiteral("30"));
    EXPECT_EQ(stats.value(0, "all_time_steps")->toLongLong(), allSteps);
    EXPECT_FALSE(stats.value(0, "my_rank").value_or(QString()).isEmpty());
}

// Runs the seed next to a member it did not create, and afterwards checks the day table's indexes,
// the other member's rows, the uniqueness of a day, and the world totals.
TEST_F(SeedDemoTest, SeedingBesideOtherMembersDaysKeepsThemAndTheTablesKeys)
{
    // Fewer days already there than the seed adds, and more: the day table's keys may be built again after the
    // rows are in, and either way it must end as it began, with the other member's days and totals untouched.
    const PgReply indexesBefore = indexes("public", "user_daily_stats");
    // At least two indexes must be found, so the later comparison cannot succeed by matching one
    // empty list with another.
    ASSERT_GE(indexesBefore.rows.size(), 2u);
    const struct
    {
        // Set against the rows the seed adds. With seven days of history, 3 stands beside 4 × 7 =
        // 28 new rows and 40 beside 2 × 7 = 14, which gives one case on each side.
        int otherDays;
        int members;
    } cases[] = {{3, 4}, {40, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherDays);
        // SetUp runs once per test, not once per case, so the first case's rows have to be cleared
        // here before the second starts.
        ASSERT_TRUE(s_admin->exec("TRUNCATE auth.users CASCADE").ok);
        const QByteArray other = "8d0f5c1e-2a47-4b6e-9c31-5e7a2d9b4f10";
        ASSERT_TRUE(s_admin->exec("INSERT INTO auth.users (id) VALUES ($1)", {other}).ok);
        // The joining date, 60 days back, lies before the member's oldest day in either case: with
        // 40 days that is 39 days back.
        ASSERT_TRUE(s_admin
                        ->exec("INSERT INTO public.trodboard_members (user_id, joined_at) VALUES ($1, $2)",
                               {other, kToday.addDays(-60).toString(Qt::ISODate).toLatin1()})
                        .ok);
        // Its last day is today, the same key as a demo member's.
        ASSERT_TRUE(s_admin
                        ->exec("INSERT INTO public.user_daily_stats (user_id, date, steps, distance, calories, "
                               "flights_climbed) SELECT $1, $2::date - g, 1000 + g, 0.75, 40, 1 "
                               "FROM generate_series(0, $3::integer - 1) g",
                               {other, kToday.toString(Qt::ISODate).toLatin1(), QByteArray::number(c.otherDays)})
                        .ok);
        const server::SeedOutcome outcome = seed(c.members);
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(outcome.membersAdded, c.members);
        EXPECT_EQ(outcome.daysAdded, c.members * server::kDemoHistoryDays);

        EXPECT_EQ(indexes("public", "user_daily_stats").rows, indexesBefore.rows)
            << "the same keys and indexes, by name";
        EXPECT_EQ(count("public.user_daily_stats"), c.otherDays + c.members * server::kDemoHistoryDays);
        const PgReply mine = s_admin->exec("SELECT count(*), sum(steps) FROM public.user_daily_stats "
                                           "WHERE user_id = $1",
                                           {other});
        EXPECT_EQ(mine.rows[0][0], QString::number(c.otherDays));
        // Day g back has 1000 + g steps, so n days sum to 1000n + n(n - 1)/2: 3003 for 3 days and
        // 40780 for 40. The exact sum shows that no row was lost, repeated or altered.
        EXPECT_EQ(mine.rows[0][1]->toLongLong(), qint64(c.otherDays) * 1000 + c.otherDays * (c.otherDays - 1) / 2);
        // The key holds again: a day twice is refused.
        const QByteArray demo = server::demoMember(0).id.toByteArray(QUuid::WithoutBraces);
        // The seed has just stored kToday for member 0, so this insert repeats an existing pair of
        // user and date. It runs as a statement of its own, and its failure leaves no open
        // transaction behind for the queries below.
        EXPECT_FALSE(s_admin
                         ->exec("INSERT INTO public.user_daily_stats (user_id, date, steps, distance, calories, "
                                "flights_climbed) VALUES ($1, $2, 1, 0, 0, 0)",
                                {demo, kToday.toString(Qt::ISODate).toLatin1()})
                         .ok);

        // The world's totals are those of every member's rows, the other member's included.
        const PgReply expected = s_admin->exec("SELECT count(DISTINCT m.user_id), coalesce(sum(d.steps), 0) "
                                               "FROM public.trodboard_members m "
                                               "LEFT JOIN public.user_daily_stats d ON d.user_id = m.user_id");
        PgClient gateway(s_cluster->authenticatorConnInfo());
        ASSERT_TRUE(gateway.isConnected()) << gateway.error().toStdString();
        const PgReply stats = gateway.call(PgCaller::user(QString::fromLatin1(other)),
                                           "SELECT total_users, all_time_steps FROM get_world_stats()");
        ASSERT_TRUE(stats.ok) << stats.message.toStdString();
        // The expected count needs DISTINCT because the join repeats a member once for each day,
        // and the left join still counts a board member who has no days.
        EXPECT_EQ(stats.value(0, "total_users"), expected.rows[0][0]);
        EXPECT_EQ(stats.value(0, "all_time_steps"), expected.rows[0][1]);
    }
}

// The seed may fill the world tables by a route of its own, so its result is compared with the
// same tables rebuilt from the day rows. All columns of all seven tables must agree, for both
// refresh functions.
TEST_F(SeedDemoTest, WritesTheWorldBoardsRowsAsARefreshFromTheDaysWould)
{
    // The world board's tables, each in the order of its key, every column as the database prints it.
    const std::pair<const char*, const char*> tables[] = {
        {"private.world_days", "user_id, date"},        {"private.world_months", "user_id, month"},
        {"private.world_members", "user_id"},           {"private.world_slots", "slot"},
        {"private.world_countries", "country, slot"},   {"private.world_last_active", "day, slot"},
        {"private.world_step_counts", "level, bucket"},
    };
    // Reads the tables in the order of the array, so position t in a snapshot belongs to
    // tables[t]. Sorting by the key puts equal contents in equal order; without it the database
    // could return the rows in any order.
    const auto snapshot = [&] {
        std::vector<PgReply> rows;
        for (const auto& [table, key] : tables)
            rows.push_back(s_admin->exec(QByteArray("SELECT * FROM ") + table + " ORDER BY " + key));
        return rows;
    };
    const PgReply indexesBefore = indexes("private", "world_");
    // Guards the later comparison against an empty or nearly empty list of indexes.
    ASSERT_GE(indexesBefore.rows.size(), 10u);
    // Other members first, their totals kept by the triggers: with fewer rows than the seed adds (its keys and
    // indexes are built again after) and with more; a week across the turn of a month and one within it; enough
    // members for some to share a step total.
    const struct
    {
        int members;
        QDate today;
        // Days for each of the two other members. With seven days of history the cases set 6 rows
        // against 14000 new ones, 80 against 21, and 0 against 175; for 0 the series runs from 0
        // to -1 and inserts nothing. The weeks run from 28 December to 3 January, from 25 to 31
        // December, and from 23 February to 1 March.
        int otherDays;
    } cases[] = {{2000, QDate(2027, 1, 3), 3}, {3, QDate(2026, 12, 31), 40}, {25, QDate(2026, 3, 1), 0}};
    const QByteArray others[] = {"8d0f5c1e-2a47-4b6e-9c31-5e7a2d9b4f10", "1c9e4a77-0b3d-4f5e-8a21-6d4c3b2a1f09"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(s_admin->exec("TRUNCATE auth.users CASCADE").ok);
        for (const QByteArray& other : others) {
            ASSERT_TRUE(s_admin->exec("INSERT INTO auth.users (id) VALUES ($1)", {other}).ok);
            // A country a demo member has too, and a day of no steps.
            ASSERT_TRUE(s_admin->exec("UPDATE public.profiles SET country_code = 'se' WHERE id = $1", {other}).ok);
            ASSERT_TRUE(s_admin->exec("INSERT INTO public.trodboard_members (user_id) VALUES ($1)", {other}).ok);
            // Steps are (1000 + g) × (g mod 3): 0 today, 1001 the day before, 2004 before that,
            // then 0 again. Both other members get the same numbers, so they tie with each other.
            ASSERT_TRUE(s_admin
                            ->exec("INSERT INTO public.user_daily_stats (user_id, date, steps, distance, calories, "
                                   "flights_climbed) SELECT $1, $2::date - g, (1000 + g) * (g % 3), 0.75 * g, 40, 1 "
                                   "FROM generate_series(0, $3::integer - 1) g",
                                   {other, c.today.toString(Qt::ISODate).toLatin1(), QByteArray::number(c.otherDays)})
                            .ok);
        }
        const server::SeedOutcome outcome = seed(c.members, c.today);
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        ASSERT_EQ(outcome.membersAdded, c.members);
        EXPECT_EQ(indexes("private", "world_").rows, indexesBefore.rows) << "the same keys and indexes, by name";
        // Taken before any rebuilding: this is what the seed itself left in the tables, and both
        // rebuilt versions are measured against it.
        const std::vector<PgReply> seeded = snapshot();

        // The same tables built again from nothing, by the bulk refresh and by the one a trigger runs.
        for (const char* refresh : {"private.world_bulk_refresh(array_agg(user_id), array_agg('-infinity'::date))",
                                    "private.world_refresh(array_agg(user_id), array_agg('-infinity'::date))"}) {
            SCOPED_TRACE(refresh);
            // TRUNCATE can be rolled back in PostgreSQL. Each rebuild happens inside a transaction
            // that is then undone, so the second refresh and the checks after the loop start from
            // the seed's own rows.
            ASSERT_TRUE(s_admin->exec("BEGIN").ok);
            ASSERT_TRUE(s_admin
                            ->exec("TRUNCATE private.world_days, private.world_months, private.world_members, "
                                   "private.world_slots, private.world_countries, private.world_last_active, "
                                   "private.world_step_counts")
                            .ok);
            // The two aggregates run over the same rows and so give arrays of equal length, one
            // start date for each member. '-infinity' sorts before every other date, so none of a
            // member's days is earlier than the date given.
            ASSERT_TRUE(s_admin->exec(QByteArray("SELECT ") + refresh + " FROM public.trodboard_members").ok);
            // Must be read before the rollback, which brings the seeded rows back. The comparison
            // itself waits until after it, so a mismatch that ends the test does not leave the
            // transaction open.
            const std::vector<PgReply> rebuilt = snapshot();
            ASSERT_TRUE(s_admin->exec("ROLLBACK").ok);
            for (size_t t = 0; t < std::size(tables); ++t) {
                SCOPED_TRACE(tables[t].first);
                // Both queries must have worked, since two failed replies with no rows would
                // otherwise compare as equal.
                ASSERT_TRUE(seeded[t].ok && rebuilt[t].ok) << seeded[t].message.toStdString();
                EXPECT_EQ(seeded[t].columns, rebuilt[t].columns);
                ASSERT_EQ(seeded[t].rows.size(), rebuilt[t].rows.size());
                // Stops at the first row that differs. With 2000 members the day table holds
                // thousands of rows, and one mistake could otherwise print a failure for each of
                // them.
                for (size_t row = 0; row < seeded[t].rows.size(); ++row)
                    ASSERT_EQ(seeded[t].rows[row], rebuilt[t].rows[row]) << "row " << row;
            }
        }
        // Index 0 is private.world_days, the first entry of the tables array. The other members'
        // days may come on top, so this is a lower limit; it shows that the comparison was not
        // made between empty tables.
        EXPECT_GE(seeded[0].rows.size(), size_t(c.members * server::kDemoHistoryDays));
        // The key of the rebuilt tables holds again: a member's day twice is refused.
        EXPECT_FALSE(s_admin
                         ->exec("INSERT INTO private.world_days SELECT * FROM private.world_days "
                                "ORDER BY user_id LIMIT 1")
                         .ok);
    }
}

// Covers refusals for bad arguments and for missing rights. Each must be reported through the
// outcome, with no rows left behind.
TEST_F(SeedDemoTest, RefusesABadCountOrARoleWithoutRightsAndAddsNothing)
{
    // The nearest values outside the allowed range: one below zero and one above the maximum.
    for (const int bad : {-1, server::kMaxDemoMembers + 1}) {
        const server::SeedOutcome outcome = seed(bad);
        EXPECT_FALSE(outcome.ok) << bad;
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    // A default-constructed QDate is null and invalid, so there is no day for the history to end
    // on.
    EXPECT_FALSE(seed(2, QDate()).ok);

    PgClient gateway(s_cluster->authenticatorConnInfo());
    ASSERT_TRUE(gateway.isConnected());
    // The count and date are valid here, so the refusal has to come from the database, and its own
    // message must reach the caller.
    const server::SeedOutcome refused = server::seedDemoMembers(gateway.handle(), 3, kToday);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("permission denied"))) << refused.error.toStdString();
    EXPECT_EQ(refused.membersAdded, 0);
    // Counted over the superuser's connection, which sees only what other connections have
    // committed. It covers the bad counts and the bad date as well as the refused role.
    EXPECT_EQ(count("auth.users"), 0);
    // The refused run left the connection usable.
    EXPECT_TRUE(gateway.exec("SELECT 1").ok);
}

} // namespace

namespace {

// Runs the command with its argument list and checks the exit codes: 0 for success, 2 for words it
// cannot use, and 1 when the words are fine but the database cannot be reached.
TEST_F(SeedDemoTest, TheCommandSeedsAndRefusesWhatItDoesNotUnderstand)
{
    const QString database = QString::fromUtf8(s_cluster->superuserConnInfo());
    EXPECT_EQ(server::runSeedDemoCommand({QStringLiteral("3"), QStringLiteral("--database"), database}), 0);
    EXPECT_EQ(count("auth.users"), 3);
    // No date is passed to the command, so the test checks only how many days there are and not
    // which ones.
    EXPECT_EQ(count("public.user_daily_stats"), 3 * server::kDemoHistoryDays);
    EXPECT_EQ(server::runSeedDemoCommand({QStringLiteral("--database"), database, QStringLiteral("3")}), 0)
        << "the order of the words does not matter, and a second run is fine";
    EXPECT_EQ(count("auth.users"), 3);

    // In order: nothing at all, no database, a count that is not a number, a negative count, an
    // option without its value, two counts, and an unknown option. Where a database is named it is
    // the working one, so only the words can be at fault.
    const QStringList bad[] = {
        {},
        {QStringLiteral("3")},
        {QStringLiteral("many"), QStringLiteral("--database"), database},
        {QStringLiteral("-4"), QStringLiteral("--database"), database},
        {QStringLiteral("3"), QStringLiteral("--database")},
        {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("--database"), database},
        {QStringLiteral("3"), QStringLiteral("--force"), QStringLiteral("--database"), database},
    };
    for (const QStringList& arguments : bad)
        EXPECT_EQ(server::runSeedDemoCommand(arguments), 2) << arguments.join(u' ').toStdString();
    // Well-formed words with a connection string expected to fail, so the result must be 1 and not
    // 2. The timeout limits the wait to about two seconds if nothing answers.
    EXPECT_EQ(server::runSeedDemoCommand({QStringLiteral("3"), QStringLiteral("--database"),
                                          QStringLiteral("host=127.0.0.1 port=1 connect_timeout=2")}),
              1);
    // Still the three members of the first run: none of the refused or failed commands added any.
    EXPECT_EQ(count("auth.users"), 3);
}

} // namespace
