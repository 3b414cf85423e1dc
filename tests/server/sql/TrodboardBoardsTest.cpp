// Boards, month winners, champion streaks, world statistics and countries, each on data of its own.
#include "SqlTestEnvironment.h"

using namespace vexlo::test;

namespace {

// Board tests need a world board of their own: the world board holds every participant of the program, so
// each test uses days no other test writes.
void optIn(const QString& user)
{
    admin().exec("INSERT INTO trodboard_members (user_id) VALUES ($1)", {user.toUtf8()});
}

// Calories and flights are zero because the boards rank by steps or distance. QByteArray::number
// keeps six significant digits of a double, so 7.5 goes in as 7.5, while a longer figure would be
// rounded.
void putDay(const QString& user, const char* date, int steps, double distance)
{
    admin().exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                 "VALUES ($1, $2, $3, $4, 0, 0)",
                 {user.toUtf8(), QByteArray(date), QByteArray::number(steps), QByteArray::number(distance)});
}

// Keeps the order of the reply's rows, so one comparison with a list checks the values, their
// order and their number. A null becomes a marker text, which keeps it apart from an empty text.
QStringList column(const PgReply& reply, const QString& name)
{
    QStringList values;
    for (int row = 0; row < int(reply.rows.size()); ++row)
        values.append(reply.value(row, name).value_or(QStringLiteral("<null>")));
    return values;
}

} // namespace

// The second figure breaks ties. By steps Ann's 9000 leads, and Bob and Cy tie at 7000, where
// Bob's 7.5 goes before Cy's 6.0. By distance the order is 7.5, 6.0, 5.0, which puts Ann last.
TEST(TrodboardBoards, WorldBoardRanksParticipantsByTheRankMode)
{
    const QString ann = makeUser(QStringLiteral("Ann"), QStringLiteral("SE"));
    const QString bob = makeUser(QStringLiteral("Bob"));
    const QString cy = makeUser();
    // With 99000 steps and 80.0 of distance this user would lead in both modes; the missing optIn
    // is what keeps them off the board.
    const QString notIn = makeUser(QStringLiteral("Not taking part"));
    for (const QString& user : {ann, bob, cy})
        optIn(user);
    putDay(ann, "2024-05-10", 9000, 5.0);
    putDay(bob, "2024-05-10", 7000, 7.5);
    putDay(cy, "2024-05-10", 7000, 6.0);
    putDay(notIn, "2024-05-10", 99000, 80.0);
    putDay(ann, "2024-05-09", 100, 0.1); // another day stays off a day board

    struct Case
    {
        const char* rankBy;
        QStringList order;
        QStringList steps;
    };
    const Case cases[] = {{"steps", {ann, bob, cy}, {"9000", "7000", "7000"}},
                          {"distance", {bob, cy, ann}, {"7000", "7000", "9000"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankBy);
        // PostgreSQL prints a uuid in lower case, while the ids from makeUser are compared in
        // upper case, hence the upper().
        const PgReply board = asUser(ann,
                                     "SELECT rank, upper(user_id::text) AS user_id, display_name, country_code, "
                                     "steps FROM get_trodboard('2024-05-10', 100, $1)",
                                     {QByteArray(c.rankBy)});
        ASSERT_OK(board);
        EXPECT_EQ(column(board, "rank"), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column(board, "user_id"), c.order);
        EXPECT_EQ(column(board, "steps"), c.steps);
    }
    const PgReply board = asAnon("SELECT display_name, country_code FROM get_trodboard('2024-05-10', 100, 'steps')");
    ASSERT_OK(board);
    EXPECT_EQ(column(board, "display_name"), (QStringList{"Ann", "Bob", "<null>"}));
    EXPECT_EQ(board.value(0, "country_code"), QStringLiteral("SE"));
    // p_limit cuts the board after the first rows.
    EXPECT_EQ(asUser(ann, "SELECT * FROM get_trodboard('2024-05-10', 2, 'steps')").rows.size(), 2u);
}

// The fifth argument turns a day board into a sum over several days. Ann has 5000 + 5000 = 10000
// and goes before Bob's 8000, although Bob wins 3 June taken alone. Counting his 90000 of 31 May
// would lift him to 98000 and first place.
TEST(TrodboardBoards, MonthToDateSumsFromTheStartDay)
{
    const QString ann = makeUser();
    const QString bob = makeUser();
    optIn(ann);
    optIn(bob);
    putDay(ann, "2024-06-01", 5000, 4.0);
    putDay(ann, "2024-06-03", 5000, 4.0);
    putDay(bob, "2024-06-03", 8000, 6.5);
    putDay(bob, "2024-05-31", 90000, 70.0); // the month before

    const PgReply board = asUser(ann, "SELECT upper(user_id::text) AS user_id, steps, distance "
                                      "FROM get_trodboard('2024-06-03', 100, 'steps', NULL, '2024-06-01')");
    ASSERT_OK(board);
    EXPECT_EQ(column(board, "user_id"), (QStringList{ann, bob}));
    EXPECT_EQ(column(board, "steps"), (QStringList{"10000", "8000"}));
    EXPECT_EQ(column(board, "distance"), (QStringList{"8", "6.5"}));
}

// A group board goes by the group's members and not by trodboard_members: Ann and Bob are on it
// without optIn, while the stranger, who did opt in and has 50000 steps, is not.
TEST(TrodboardBoards, GroupBoardHoldsTheGroupsMembersOnly)
{
    // Joining is refused to a caller with too many recorded misses, so the test starts with that
    // table empty.
    admin().exec("DELETE FROM private.invite_attempts");
    const QString ann = makeUser();
    const QString bob = makeUser();
    const QString stranger = makeUser();
    optIn(stranger);
    const PgReply created = asUser(ann, "SELECT id::text, invite_code FROM create_trodboard_group('Pair')");
    ASSERT_OK(created);
    const QByteArray group = created.rows[0][0]->toUpper().toUtf8();
    ASSERT_OK(asUser(bob, "SELECT join_trodboard_group($1)", {created.rows[0][1]->toUtf8()}));
    putDay(ann, "2024-07-01", 3000, 2.0);
    putDay(bob, "2024-07-01", 4000, 3.0);
    putDay(stranger, "2024-07-01", 50000, 40.0);

    const PgReply board = asUser(bob,
                                 "SELECT upper(user_id::text) AS user_id FROM get_trodboard('2024-07-01', 100, "
                                 "'steps', $1)",
                                 {group});
    ASSERT_OK(board);
    EXPECT_EQ(column(board, "user_id"), (QStringList{bob, ann}));
}

// 22023 is PostgreSQL's invalid_parameter_value. A plain cast would answer otherwise, for example
// 22P02 for a text that is no uuid, so the cases also hold the procedures to checking their text
// themselves.
TEST(TrodboardBoards, BadParametersAreRefused)
{
    const QString user = makeUser();
    struct Case
    {
        const char* what;
        // nullopt leaves the group or the start unset, so that in each case one parameter alone is
        // wrong.
        QList<std::optional<QByteArray>> params; // p_date, p_limit, p_rank_by, p_group_id, p_start_date
    };
    const Case cases[] = {
        {"limit over the cap", {"2024-05-10", "201", "steps", std::nullopt, std::nullopt}},
        {"limit of zero", {"2024-05-10", "0", "steps", std::nullopt, std::nullopt}},
        {"negative limit", {"2024-05-10", "-5", "steps", std::nullopt, std::nullopt}},
        {"unknown rank mode", {"2024-05-10", "100", "calories", std::nullopt, std::nullopt}},
        {"rank mode with injection", {"2024-05-10", "100", "steps' OR '1'='1", std::nullopt, std::nullopt}},
        {"rank mode in capitals", {"2024-05-10", "100", "Steps", std::nullopt, std::nullopt}},
        {"date not a day string", {"10/05/2024", "100", "steps", std::nullopt, std::nullopt}},
        {"impossible date", {"2024-02-30", "100", "steps", std::nullopt, std::nullopt}},
        {"start not a day string", {"2024-05-10", "100", "steps", std::nullopt, "May 1"}},
        {"group id not a uuid", {"2024-05-10", "100", "steps", "1 OR 1=1", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the limit is cast in the statement; the other four go in as text, so a value such
        // as 2024-02-30 reaches the procedure as it was written.
        EXPECT_REFUSED(asUser(user, "SELECT * FROM get_trodboard($1, $2::int, $3, $4, $5)", c.params), "22023");
    }
    // The caps themselves are allowed: the client asks for 100 rows and 1000 countries.
    ASSERT_OK(asUser(user, "SELECT * FROM get_trodboard('2024-05-10', 200, 'steps')"));
    ASSERT_OK(asUser(user, "SELECT * FROM get_top_countries(1000)"));
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_top_countries(1001)"), "22023");
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_top_countries(0)"), "22023");
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_trodboard_month_winners(2024, 13, 'steps')"), "22023");
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_trodboard_month_winners(2024, 5, 'both')"), "22023");
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_trodboard_streak('2024-05-10', '')"), "22023");
    // PostgreSQL itself can read yesterday as a date, so a refusal here shows that the text must
    // have the form of a day.
    EXPECT_REFUSED(asUser(user, "SELECT * FROM get_trodboard_streak('yesterday', 'steps')"), "22023");
}

// The own row must carry the rank of the whole board. The caller is therefore placed at 114 or 115
// by steps, past the hundred rows that the client asks for, and at 7 or 8 by distance.
TEST(TrodboardBoards, TheOwnPlaceIsTheCallersRowWithItsRankAnywhereOnTheBoard)
{
    // A board of 120 members of one day; the caller walks less than 113 of them, and ties with one (an id
    // below the caller's goes first).
    const QString me = makeUser(QStringLiteral("Me"), QStringLiteral("SE"));
    optIn(me);
    putDay(me, "2024-08-10", 5000, 4.0);
    QStringList others;
    for (int i = 0; i < 119; ++i) {
        others << makeUser();
        optIn(others.last());
        // The first 113 members get 9000 down to 8888 steps and a distance of 1.0; the last six
        // get 1113 to 1118 steps and 9.0. Against the caller's 5000 and 4.0 that is 113 ahead by
        // steps and six ahead by distance.
        putDay(others.last(), "2024-08-10", i < 113 ? 9000 - i : 1000 + i, i < 113 ? 1.0 : 9.0);
    }
    const QString tie = makeUser();
    optIn(tie);
    putDay(tie, "2024-08-10", 5000, 4.0);
    // Steps and distance are equal for these two, so the id decides in both modes. The ids are
    // upper-case texts with dashes in the same places, and digits sort before letters, so
    // comparing the strings gives the order of the uuids.
    const int tiesAhead = tie < me ? 1 : 0;

    const PgReply own = asUser(me, "SELECT rank, upper(user_id::text) AS user_id, display_name, country_code, steps "
                                   "FROM get_trodboard_own_row('2024-08-10', 'steps')");
    ASSERT_OK(own);
    ASSERT_EQ(own.rows.size(), 1u);
    EXPECT_EQ(own.value(0, "rank"), QString::number(114 + tiesAhead));
    EXPECT_EQ(own.value(0, "user_id"), me);
    EXPECT_EQ(own.value(0, "display_name"), QStringLiteral("Me"));
    EXPECT_EQ(own.value(0, "country_code"), QStringLiteral("SE"));
    EXPECT_EQ(own.value(0, "steps"), QStringLiteral("5000"));
    // The same place as the whole board would give.
    const PgReply whole = asUser(me,
                                 "SELECT rank FROM get_trodboard('2024-08-10', 200, 'steps') "
                                 "WHERE upper(user_id::text) = $1",
                                 {me.toUtf8()});
    // The limit of 200 is above the number of members made here, so the caller's row is among
    // those the WHERE filters.
    ASSERT_OK(whole);
    EXPECT_EQ(whole.value(0, "rank"), own.value(0, "rank"));
    // By distance the 6 of 9.0 go first; no row on a day the caller did not upload; none for a stranger to it.
    EXPECT_EQ(asUser(me, "SELECT rank FROM get_trodboard_own_row('2024-08-10', 'distance')").value(0, "rank"),
              QString::number(7 + tiesAhead));
    EXPECT_TRUE(asUser(me, "SELECT * FROM get_trodboard_own_row('2024-08-11', 'steps')").rows.empty());
    const QString outsider = makeUser();
    putDay(outsider, "2024-08-10", 99999, 99.0);
    EXPECT_TRUE(asUser(outsider, "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps')").rows.empty());
}

// 42501 is insufficient_privilege. A signed-out caller may read the world board but is refused
// here, as there is no user whose row could be found. A caller outside a group is refused too,
// whereas one who is merely not on the world board gets no rows.
TEST(TrodboardBoards, TheOwnPlaceNeedsASignedInCallerAndTheGroupsMembership)
{
    admin().exec("DELETE FROM private.invite_attempts");
    const QString ann = makeUser();
    const QString stranger = makeUser();
    const PgReply created = asUser(ann, "SELECT id::text FROM create_trodboard_group('Own')");
    ASSERT_OK(created);
    const QByteArray group = created.rows[0][0]->toUpper().toUtf8();
    EXPECT_REFUSED(asAnon("SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps')"), "42501");
    EXPECT_REFUSED(asUser(stranger, "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps', $1)", {group}),
                   "42501");
    ASSERT_OK(asUser(ann, "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps', $1)", {group}));
    // The start is wrong in two ways here: a day after the board's date, and a first of the month
    // that belongs to an earlier month.
    for (const char* bad : {"SELECT * FROM get_trodboard_own_row('2024-08-10', 'calories')",
                            "SELECT * FROM get_trodboard_own_row('10/08/2024', 'steps')",
                            "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps', NULL, '2024-08-11')",
                            "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps', NULL, '2024-06-01')",
                            "SELECT * FROM get_trodboard_own_row('2024-08-10', 'steps', '1 OR 1=1')"}) {
        SCOPED_TRACE(bad);
        EXPECT_REFUSED(asUser(ann, bad), "22023");
    }
}

// Days without uploads get no row, so February has two. On the 1st Ann leads with 9000 steps and
// Bob with 9.0 of distance; on the 28th Bob is alone and wins with 100 steps. These are the
// month's first and last days, so both ends of the range are covered.
TEST(TrodboardBoards, MonthWinnersNameEachDaysWinner)
{
    const QString ann = makeUser(QStringLiteral("Ann"));
    const QString bob = makeUser();
    optIn(ann);
    optIn(bob);
    putDay(ann, "2023-02-01", 9000, 3.0);
    putDay(bob, "2023-02-01", 8000, 9.0);
    putDay(bob, "2023-02-28", 100, 0.1);
    putDay(ann, "2023-03-01", 99999, 99.0); // next month

    struct Case
    {
        const char* rankBy;
        QStringList winners;
    };
    const Case cases[] = {{"steps", {ann, bob}}, {"distance", {bob, bob}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankBy);
        const PgReply winners = asUser(ann,
                                       "SELECT date, upper(user_id::text) AS user_id "
                                       "FROM get_trodboard_month_winners(2023, 2, $1)",
                                       {QByteArray(c.rankBy)});
        ASSERT_OK(winners);
        EXPECT_EQ(column(winners, "date"), (QStringList{"2023-02-01", "2023-02-28"}));
        EXPECT_EQ(column(winners, "user_id"), c.winners);
    }
}

// The streak runs backwards from the given day for that day's winner in the given mode. By steps
// Ann wins the 2nd to the 4th, which gives 3 on the 4th but 2 on the 3rd, as a later win is not
// counted. By distance those days are Bob's, and Ann's 9.0 on the 1st stops his streak at 3.
TEST(TrodboardBoards, StreakCountsTheChampionsDaysInARow)
{
    const QString ann = makeUser();
    const QString bob = makeUser();
    optIn(ann);
    optIn(bob);
    // Bob wins the 1st, Ann the 2nd to the 4th; nobody walks on the 6th.
    putDay(bob, "2022-08-01", 9000, 1.0);
    putDay(ann, "2022-08-01", 1000, 9.0);
    for (const char* date : {"2022-08-02", "2022-08-03", "2022-08-04"}) {
        putDay(ann, date, 9000, 1.0);
        putDay(bob, date, 1000, 9.0);
    }
    // Bob wins the 5th alone. By steps Ann's three days lie between this and his win on the 1st,
    // so his streak is 1 again.
    putDay(bob, "2022-08-05", 5000, 5.0);

    struct Case
    {
        const char* asOf;
        const char* rankBy;
        QString champion;
        const char* streak;
    };
    const Case cases[] = {{"2022-08-04", "steps", ann, "3"},
                          {"2022-08-03", "steps", ann, "2"},
                          {"2022-08-01", "steps", bob, "1"},
                          {"2022-08-04", "distance", bob, "3"},
                          {"2022-08-05", "steps", bob, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asOf) + " " + c.rankBy);
        const PgReply streak = asUser(ann,
                                      "SELECT upper(user_id::text) AS user_id, streak "
                                      "FROM get_trodboard_streak($1, $2)",
                                      {QByteArray(c.asOf), QByteArray(c.rankBy)});
        ASSERT_OK(streak);
        ASSERT_EQ(streak.rows.size(), 1u);
        EXPECT_EQ(streak.value(0, "user_id"), c.champion);
        EXPECT_EQ(streak.value(0, "streak"), QString::fromLatin1(c.streak));
    }
    // A day without a winner has no streak: no rows.
    const PgReply none = asUser(ann, "SELECT * FROM get_trodboard_streak('2022-08-06', 'steps')");
    ASSERT_OK(none);
    EXPECT_TRUE(none.rows.empty());
}

// The world is shared with other tests, so its figures are checked as a difference, a lower bound
// or an order between two users. my_steps can be exact, as Ann's rows are made here.
TEST(TrodboardBoards, WorldStatsAndTopCountries)
{
    const QString before = scalar("SELECT all_time_steps FROM get_world_stats()");
    // The two spellings of the country must come out as one ZZ row with the steps of both users.
    const QString ann = makeUser(QStringLiteral("Ann"), QStringLiteral("zz"));
    const QString bob = makeUser(QStringLiteral("Bob"), QStringLiteral("ZZ"));
    const QString outsider = makeUser(QStringLiteral("Out"), QStringLiteral("ZY"));
    optIn(ann);
    optIn(bob);
    putDay(ann, "2021-01-01", 1000, 1.0);
    putDay(bob, "2021-01-01", 2000, 1.5);
    // These are 500000 steps from someone who did not opt in: if counted, they would show in the
    // all-time difference and bring ZY onto the country list.
    putDay(outsider, "2021-01-01", 5000000 / 10, 2.0);
    // Without a column list the values follow the table's own column order. This row for today
    // lifts Ann's sum to 1010, and with Bob's 2000 the world grows by 3010.
    admin().exec("INSERT INTO user_daily_stats VALUES ($1, current_date, 10, 0.01, 0, 0)", {ann.toUtf8()});

    const PgReply stats = asUser(ann, "SELECT * FROM get_world_stats()");
    ASSERT_OK(stats);
    ASSERT_EQ(stats.rows.size(), 1u);
    EXPECT_EQ(stats.value(0, "my_steps"), QStringLiteral("1010"));
    EXPECT_EQ(stats.value(0, "all_time_steps")->toLongLong() - before.toLongLong(), 3010);
    EXPECT_GE(stats.value(0, "active_users")->toLongLong(), 1);
    // A lower rank is a better place: Bob's 2000 steps come before Ann's 1010. The ranks
    // themselves depend on who else is in the world.
    EXPECT_LT(asUser(bob, "SELECT my_rank FROM get_world_stats()").value(0, "my_rank")->toLongLong(),
              asUser(ann, "SELECT my_rank FROM get_world_stats()").value(0, "my_rank")->toLongLong());
    // Someone who does not take part has no figures of their own; neither has a signed-out caller.
    EXPECT_EQ(asUser(outsider, "SELECT my_rank FROM get_world_stats()").value(0, "my_rank"), std::nullopt);
    EXPECT_EQ(asAnon("SELECT my_steps FROM get_world_stats()").value(0, "my_steps"), std::nullopt);

    const PgReply countries = asAnon("SELECT country_code, total_steps FROM get_top_countries(1000)");
    ASSERT_OK(countries);
    const qsizetype zz = column(countries, "country_code").indexOf(QStringLiteral("ZZ"));
    // indexOf gives -1 if the code is missing, and that must not be used as a row number below.
    ASSERT_GE(zz, 0);
    EXPECT_EQ(countries.value(int(zz), "total_steps"), QStringLiteral("3010"));
    EXPECT_FALSE(column(countries, "country_code").contains(QStringLiteral("ZY")));
}

// Each case makes four calls: the board and the own row, on the world and on a group. The caller
// belongs to both and has a day there, so a refusal cannot come from a missing membership.
TEST(TrodboardBoards, AStartThatIsNotTheFirstOfTheMonthIsRefusedOnEveryBoard)
{
    admin().exec("DELETE FROM private.invite_attempts");
    const QString me = makeUser();
    optIn(me);
    putDay(me, "2017-10-10", 5000, 4.0);
    const PgReply created = asUser(me, "SELECT id::text FROM create_trodboard_group('Solo')");
    ASSERT_OK(created);
    const QByteArray group = created.rows[0][0]->toUpper().toUtf8();
    // Being the first of some month is not enough: 1 September, 1 November and 1 October of the
    // year before are refused for 10 October 2017. Nor is being close to the date: 30 September is
    // refused for 1 October.
    const struct
    {
        const char* what;
        const char* date;
        const char* start;
    } cases[] = {
        {"a start inside the month", "2017-10-10", "2017-10-02"},
        {"the date itself inside the month", "2017-10-10", "2017-10-10"},
        {"a start after the date", "2017-10-10", "2017-10-11"},
        {"the first of the next month", "2017-10-10", "2017-11-01"},
        {"the first of the month before", "2017-10-10", "2017-09-01"},
        {"the first of the month a year before", "2017-10-10", "2016-10-01"},
        {"the day before the first", "2017-10-01", "2017-09-30"},
    };
    for (const auto& c : cases) {
        for (const std::optional<QByteArray>& board : {std::optional<QByteArray>(), std::optional<QByteArray>(group)}) {
            SCOPED_TRACE(std::string(c.what) + (board ? " on a group" : " on the world board"));
            const PgReply rows =
                asUser(me, "SELECT * FROM get_trodboard($1, 100, 'steps', $2, $3)", {c.date, board, c.start});
            EXPECT_REFUSED(rows, "22023");
            // The board's message is compared in full and the own row's by its prefix, so both
            // have to keep the leading invalid_start_date.
            EXPECT_EQ(rows.message,
                      QStringLiteral("invalid_start_date: p_start_date must be the first day of the month of p_date"));
            const PgReply own =
                asUser(me, "SELECT * FROM get_trodboard_own_row($1, 'steps', $2, $3)", {c.date, board, c.start});
            EXPECT_REFUSED(own, "22023");
            EXPECT_TRUE(own.message.startsWith(QStringLiteral("invalid_start_date:"))) << own.message.toStdString();
        }
    }
    // The first of the month is the month to date, also on the first itself.
    for (const char* date : {"2017-10-10", "2017-10-01"}) {
        SCOPED_TRACE(date);
        ASSERT_OK(asUser(me, "SELECT * FROM get_trodboard($1, 100, 'steps', NULL, '2017-10-01')", {QByteArray(date)}));
        ASSERT_OK(asUser(me, "SELECT * FROM get_trodboard_own_row($1, 'steps', $2, '2017-10-01')",
                         {QByteArray(date), group}));
    }
    ASSERT_OK(admin().exec("DELETE FROM auth.users WHERE id = $1", {me.toUtf8()}));
}

// Compares the procedures with a plain query that sums the daily rows itself, so a difference in
// who is listed, in which order or with which totals fails.
TEST(TrodboardBoards, TheWorldsMonthToDateFromItsRunningTotalsIsTheSumOfTheMonthsDays)
{
    // A day's steps are 100 times the sum of two remainders, at most 100 * (39 + 19) = 5800, so
    // 3000 members share few totals and many of them tie.
    constexpr int kMembers = 3000;
    // A temporary table exists only in the session that made it, so the statements that read
    // month_members run through admin().
    ASSERT_OK(admin().exec("CREATE TEMP TABLE month_members AS SELECT gen_random_uuid() AS id "
                           "FROM generate_series(1, $1::int)",
                           {QByteArray::number(kMembers)}));
    ASSERT_OK(admin().exec("INSERT INTO auth.users (id) SELECT id FROM month_members"));
    // In the rows made next, a hash called habit sets a member's days. With a habit of 20 the last
    // day is 1 September plus 20 % 9 = 2, the 3rd; the first is 30 August; and 20 % 5 = 0 keeps
    // the even days. That leaves 30 August and 2 September, of which the month counts the latter.
    ASSERT_OK(admin().exec("INSERT INTO trodboard_members (user_id) SELECT id FROM month_members"));
    // Days of September, each member with a habit of their own in steps of a hundred (so that many totals tie,
    // distances too): some stop after a day or a few (their month's last upload comes before the board's day),
    // some skip days, some start late (not yet on the board of an early day), and August counts for none.
    ASSERT_OK(admin().exec(
        "INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
        "SELECT m.id, d::date, s.steps, s.steps * 0.0007, 10, 1 FROM month_members m "
        "CROSS JOIN generate_series('2020-08-30'::date, '2020-09-08'::date, interval '1 day') d "
        "CROSS JOIN LATERAL (SELECT 100 * ((abs(hashtext(m.id::text)) % 40) + abs(hashtext(m.id::text || d::text)) "
        "% 20)::bigint AS steps, abs(hashtext(m.id::text || 'habit')) AS habit) s "
        "WHERE d::date <= '2020-09-01'::date + s.habit % 9 AND d::date >= '2020-08-30'::date + s.habit % 4 "
        "AND (s.habit % 5 <> 0 OR extract(day FROM d) :: int % 2 = 0)"));
    // The limit, mode and date have the same numbers as in the reference, so one parameter list
    // serves both. Rounding to six places is needed because floating-point sums can differ in
    // their last digits with the order of adding.
    const QByteArray board = "SELECT rank, user_id, steps, round(distance::numeric, 6) FROM get_trodboard("
                             "$3, $1::int, $2, NULL, '2020-09-01')";
    // The order is the chosen figure downwards, then the other figure downwards, then the user id
    // upwards. The id gives members with equal figures a fixed rank, so the rows can be compared
    // one by one.
    const QByteArray reference =
        "SELECT row_number() OVER (ORDER BY CASE WHEN $2 = 'distance' THEN t.distance ELSE t.steps END DESC, "
        "CASE WHEN $2 = 'distance' THEN t.steps ELSE t.distance END DESC, t.user_id) AS rank, t.user_id, t.steps, "
        "round(t.distance::numeric, 6) FROM (SELECT s.user_id, sum(s.steps)::bigint AS steps, sum(s.distance) AS "
        "distance FROM user_daily_stats s "
        "JOIN trodboard_members m ON m.user_id = s.user_id WHERE s.date BETWEEN '2020-09-01' AND $3::date "
        "GROUP BY s.user_id) t ORDER BY rank LIMIT $1::int";
    // The caller's own place, ranked on the whole board the same way.
    const QByteArray ownRow = "SELECT rank, user_id, steps, round(distance::numeric, 6) FROM get_trodboard_own_row("
                              "$2, $1, NULL, '2020-09-01')";
    // The filter stands outside the ranked query, so the member keeps the rank from the whole
    // board; inside it, the member would be ranked 1.
    const QByteArray ownReference = "SELECT * FROM (" + reference + ") r WHERE r.user_id = $4::uuid";
    const PgReply sample = admin().exec("SELECT id::text FROM month_members ORDER BY id LIMIT 5");
    ASSERT_OK(sample);
    // On the 5th, uploads of the 6th to the 8th must not be counted. The 12th comes after the last
    // upload made here, and the month still has its sums.
    for (const char* date : {"2020-09-02", "2020-09-05", "2020-09-12"}) {
        for (const char* mode : {"steps", "distance"}) {
            for (const char* limit : {"1", "10", "100"}) {
                SCOPED_TRACE(std::string(date) + " " + mode + " limit " + limit);
                const QList<std::optional<QByteArray>> params{QByteArray(limit), QByteArray(mode), QByteArray(date)};
                const PgReply answered = admin().exec(board, params);
                ASSERT_OK(answered);
                const PgReply expected = admin().exec(reference, params);
                ASSERT_OK(expected);
                // Two empty replies would also be equal, so the number of rows is checked first.
                ASSERT_EQ(answered.rows.size(), size_t(std::stoi(limit)));
                EXPECT_EQ(answered.rows, expected.rows);
            }
            for (const auto& row : sample.rows) {
                const QString member = *row[0];
                SCOPED_TRACE(std::string(date) + " " + mode + " own place of " + member.toStdString());
                const PgReply own = asUser(member, ownRow, {QByteArray(mode), QByteArray(date)});
                ASSERT_OK(own);
                // The limit of 1000000 is far above the number of members made here, so a member
                // with a low place is not cut off before the outer filter runs.
                const PgReply expected = admin().exec(
                    ownReference, {QByteArray("1000000"), QByteArray(mode), QByteArray(date), member.toUtf8()});
                ASSERT_OK(expected);
                EXPECT_EQ(own.rows, expected.rows);
            }
        }
    }
    // Ties were there to order: the board's first hundred holds equal totals, in the day board's order.
    EXPECT_GT(admin()
                  .exec("SELECT count(*) FROM (SELECT steps FROM get_trodboard('2020-09-05', 100, 'steps', NULL, "
                        "'2020-09-01') GROUP BY steps HAVING count(*) > 1) t")
                  .value(0, "count")
                  ->toInt(),
              0);
    // The users go before the table is dropped, because the delete reads their ids from it.
    ASSERT_OK(admin().exec("DELETE FROM auth.users WHERE id IN (SELECT id FROM month_members)"));
    ASSERT_OK(admin().exec("DROP TABLE month_members"));
}
