// The two leaderboard tables the client writes directly: each user reaches only their own rows.
#include "SqlTestEnvironment.h"

using namespace vexlo::test;

namespace {

// $1 is the member and $2 the day of joining. The user id is a parameter and not taken from the
// session, which lets the tests below send someone else's.
const QByteArray kOptIn = "INSERT INTO trodboard_members (user_id, joined_at) VALUES ($1, $2) "
                          "ON CONFLICT (user_id) DO UPDATE SET joined_at = EXCLUDED.joined_at";

// The upload's shape: one JSON array of day rows, upserted on (user_id, date).
const QByteArray kUpload =
    "INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
    "SELECT user_id, date, steps, distance, calories, flights_climbed FROM json_populate_recordset("
    "NULL::user_daily_stats, $1::json) ON CONFLICT (user_id, date) DO UPDATE SET steps = EXCLUDED.steps, "
    "distance = EXCLUDED.distance, calories = EXCLUDED.calories, flights_climbed = EXCLUDED.flights_climbed";

// Builds one element of the upload's JSON array; the callers add the brackets and commas. Distance
// follows from the steps, so 500 steps give 0.4, while calories and flights are fixed. The date
// goes in as it is, so a test can pass values like "infinity".
QByteArray day(const QString& user, const char* date, int steps)
{
    return QStringLiteral("{\"user_id\":\"%1\",\"date\":\"%2\",\"steps\":%3,\"distance\":%4,\"calories\":10.5,"
                          "\"flights_climbed\":2}")
        .arg(user, QLatin1String(date))
        .arg(steps)
        .arg(steps * 0.0008)
        .toUtf8();
}

} // namespace

TEST(TrodboardMembers, OptInReadAndOptOutOwnRow)
{
    const QString user = makeUser();
    ASSERT_OK(asUser(user, kOptIn, {user.toUtf8(), QByteArray("2025-03-01")}));
    // A second opt-in overwrites the row: its joined_at becomes the new day.
    ASSERT_OK(asUser(user, kOptIn, {user.toUtf8(), QByteArray("2025-03-17")}));

    // Read back as the user and not as the administrator, so this also shows that members can see
    // their own row. The id is put in upper case to match the text makeUser returns.
    const PgReply read = asUser(user,
                                "SELECT upper(user_id::text) AS user_id, joined_at FROM trodboard_members "
                                "WHERE user_id = $1",
                                {user.toUtf8()});
    ASSERT_OK(read);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.value(0, "user_id"), user);
    EXPECT_EQ(read.value(0, "joined_at"), QStringLiteral("2025-03-17"));

    // A DELETE that matches nothing also succeeds, so RETURNING is what shows that the row was
    // really removed.
    const PgReply out =
        asUser(user, "DELETE FROM trodboard_members WHERE user_id = $1 RETURNING user_id", {user.toUtf8()});
    ASSERT_OK(out);
    EXPECT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_members WHERE user_id = $1", {user.toUtf8()}),
              QStringLiteral("0"));
}

TEST(TrodboardMembers, AForgedUserIdIsRefused)
{
    const QString caller = makeUser();
    const QString victim = makeUser();
    // 42501 is PostgreSQL's insufficient_privilege. The upsert and the plain INSERT are tried
    // separately, because ON CONFLICT DO UPDATE brings the update rules into play as well.
    EXPECT_REFUSED(asUser(caller, kOptIn, {victim.toUtf8(), QByteArray("2025-03-01")}), "42501");
    EXPECT_REFUSED(asUser(caller, "INSERT INTO trodboard_members (user_id, joined_at) VALUES ($1, '2025-03-01')",
                          {victim.toUtf8()}),
                   "42501");
    // The refusals must also leave nothing behind for the victim.
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_members WHERE user_id = $1", {victim.toUtf8()}),
              QStringLiteral("0"));
    // Nor can an anonymous caller write a row at all.
    EXPECT_REFUSED(asAnon(kOptIn, {victim.toUtf8(), QByteArray("2025-03-01")}), "42501");
}

TEST(TrodboardMembers, OtherUsersRowsCannotBeReadChangedOrDeleted)
{
    const QString owner = makeUser();
    const QString other = makeUser();
    ASSERT_OK(asUser(owner, kOptIn, {owner.toUtf8(), QByteArray("2025-03-01")}));

    struct Case
    {
        const char* sql;
    };
    // UPDATE and DELETE carry RETURNING so that each of the three statements answers with the rows
    // it reached.
    const Case cases[] = {
        {"SELECT user_id FROM trodboard_members WHERE user_id = $1"},
        {"UPDATE trodboard_members SET joined_at = '2000-01-01' WHERE user_id = $1 RETURNING user_id"},
        {"DELETE FROM trodboard_members WHERE user_id = $1 RETURNING user_id"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const PgReply reply = asUser(other, c.sql, {owner.toUtf8()});
        // The statement is expected to succeed and find nothing: another user's row is hidden, not
        // refused, so an empty reply is the result to look for and an error would fail the test.
        ASSERT_OK(reply);
        EXPECT_TRUE(reply.rows.empty());
    }
    // Confirms that the UPDATE and the DELETE above left the owner's row as it was.
    EXPECT_EQ(scalar("SELECT joined_at FROM trodboard_members WHERE user_id = $1", {owner.toUtf8()}),
              QStringLiteral("2025-03-01"));
    // Moving one's own row onto another user is refused too.
    EXPECT_REFUSED(
        asUser(owner, "UPDATE trodboard_members SET user_id = $2 WHERE user_id = $1", {owner.toUtf8(), other.toUtf8()}),
        "42501");
}

TEST(DailyStats, UploadKeepsOneRowPerUserAndDay)
{
    const QString user = makeUser();
    // The two batches overlap on the 17th only, so one upload exercises both the insert and the
    // update path.
    const QByteArray first = "[" + day(user, "2025-03-16", 500) + "," + day(user, "2025-03-17", 900) + "]";
    ASSERT_OK(asUser(user, kUpload, {first}));
    // The same days again with new counts overwrite them: no duplicate day, no lost day.
    const QByteArray again = "[" + day(user, "2025-03-17", 1200) + "," + day(user, "2025-03-18", 300) + "]";
    ASSERT_OK(asUser(user, kUpload, {again}));

    const PgReply rows =
        asUser(user, "SELECT date, steps FROM user_daily_stats WHERE user_id = $1 ORDER BY date", {user.toUtf8()});
    ASSERT_OK(rows);
    // Three days from four uploaded rows: the 16th from the first batch, the 17th from both and
    // the 18th from the second.
    ASSERT_EQ(rows.rows.size(), 3u);
    // Sorted by date, index 1 is the 17th, where the later 1200 must have replaced 900.
    EXPECT_EQ(rows.value(1, "date"), QStringLiteral("2025-03-17"));
    EXPECT_EQ(rows.value(1, "steps"), QStringLiteral("1200"));
    // The table itself refuses a second row for a day, whoever writes it.
    const PgReply duplicate =
        admin().exec("INSERT INTO user_daily_stats VALUES ($1, '2025-03-17', 1, 0, 0, 0)", {user.toUtf8()});
    // 23505 is unique_violation. This insert has no ON CONFLICT clause, so the key itself has to
    // stop it.
    EXPECT_REFUSED(duplicate, "23505");
}

TEST(DailyStats, AForgedUserIdInTheBatchRefusesTheWholeUpload)
{
    const QString caller = makeUser();
    const QString victim = makeUser();
    // The caller's own row is valid and comes first, so the test would notice if it were stored
    // before the forged one is refused.
    const QByteArray batch = "[" + day(caller, "2025-03-16", 500) + "," + day(victim, "2025-03-16", 99999) + "]";
    // As an upsert, and as a plain insert that a client could send instead.
    QByteArray plainInsert = kUpload;
    // Cuts the text from " ON CONFLICT" onwards, which leaves a complete INSERT ... SELECT.
    plainInsert.truncate(plainInsert.indexOf(" ON CONFLICT"));
    for (const QByteArray& sql : {kUpload, plainInsert}) {
        SCOPED_TRACE(sql.constData());
        EXPECT_REFUSED(asUser(caller, sql, {batch}), "42501");
    }
    // Counts both users: a statement takes effect as a whole or not at all, so the caller's valid
    // row must be missing too.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM user_daily_stats WHERE user_id IN ($1, $2)", {caller.toUtf8(), victim.toUtf8()}),
        QStringLiteral("0"));
}

TEST(DailyStats, OtherUsersRowsCannotBeReadChangedOrDeleted)
{
    const QString owner = makeUser();
    const QString other = makeUser();
    ASSERT_OK(asUser(owner, kUpload, {"[" + day(owner, "2025-03-16", 500) + "]"}));
    const char* const statements[] = {"SELECT steps FROM user_daily_stats WHERE user_id = $1",
                                      "UPDATE user_daily_stats SET steps = 99999 WHERE user_id = $1 RETURNING steps",
                                      "DELETE FROM user_daily_stats WHERE user_id = $1 RETURNING steps"};
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        const PgReply reply = asUser(other, sql, {owner.toUtf8()});
        ASSERT_OK(reply);
        // As with the members table, other users' days are simply not found, so each statement
        // succeeds with no rows.
        EXPECT_TRUE(reply.rows.empty());
    }
    EXPECT_EQ(scalar("SELECT steps FROM user_daily_stats WHERE user_id = $1", {owner.toUtf8()}), QStringLiteral("500"));
    // An anonymous caller gets an error here and not an empty answer, unlike a signed-in user
    // asking for someone else's rows.
    EXPECT_REFUSED(asAnon("SELECT * FROM user_daily_stats"), "42501");
}

TEST(DailyStats, ImpossibleValuesAreRefused)
{
    const QString user = makeUser();
    // Each row breaks a single limit and keeps the other columns valid, so a refusal can only come
    // from the column under test: negative steps, negative distance, too many steps, negative
    // flights.
    const char* const rows[] = {
        R"({"user_id":"%1","date":"2025-03-16","steps":-1,"distance":0,"calories":0,"flights_climbed":0})",
        R"({"user_id":"%1","date":"2025-03-16","steps":1,"distance":-0.5,"calories":0,"flights_climbed":0})",
        R"({"user_id":"%1","date":"2025-03-16","steps":5000000,"distance":0,"calories":0,"flights_climbed":0})",
        R"({"user_id":"%1","date":"2025-03-16","steps":1,"distance":0,"calories":0,"flights_climbed":-3})"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        // 23514 is check_violation, so the table's own constraints refuse the row.
        EXPECT_REFUSED(asUser(user, kUpload, {"[" + QString::fromLatin1(row).arg(user).toUtf8() + "]"}), "23514");
    }
    // json_populate_recordset turns a missing key into null, so leaving out the date runs into the
    // column's NOT NULL, reported as 23502, and not into a check.
    const QByteArray missingDate = R"([{"user_id":")" + user.toUtf8() +
                                   R"(","steps":1,"distance":0,"calories":0,)"
                                   R"("flights_climbed":0}])";
    EXPECT_REFUSED(asUser(user, kUpload, {missingDate}), "23502");
}

TEST(TrodboardDailyStats, OnlyRealRecentDaysAreStored)
{
    const QString user = makeUser();
    // The days come from the database's clock and not the test's, so a different time zone in the
    // test process cannot shift the limits.
    const QByteArray today = scalar("SELECT current_date::text").toUtf8();
    const QByteArray twoAhead = scalar("SELECT (current_date + 2)::text").toUtf8();
    const QByteArray threeAhead = scalar("SELECT (current_date + 3)::text").toUtf8();
    // The table's own check refuses what the gateway would too, for anyone who writes it.
    for (const QByteArray& date : {QByteArray("-infinity"), QByteArray("infinity"), QByteArray("1999-12-31"),
                                   threeAhead, QByteArray("4000-01-01")}) {
        SCOPED_TRACE(date.constData());
        // PostgreSQL accepts both infinities as dates, so they parse and only the check can refuse
        // them. The other three lie just before the first allowed day, just after the last one,
        // and far ahead.
        EXPECT_REFUSED(asUser(user, kUpload, {"[" + day(user, date.constData(), 100) + "]"}), "23514");
    }
    // The outermost allowed days, 2000-01-01 and two days ahead, with today between them. Together
    // with the refused 1999-12-31 and three days ahead they fix both limits to the day.
    for (const QByteArray& date : {QByteArray("2000-01-01"), today, twoAhead}) {
        SCOPED_TRACE(date.constData());
        const PgReply stored = asUser(user, kUpload, {"[" + day(user, date.constData(), 100) + "]"});
        EXPECT_TRUE(stored.ok) << stored.sqlState.constData() << " " << stored.message.toStdString();
    }
    // Exactly the three accepted days, so none of the refused dates left a row.
    EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1", {user.toUtf8()}), QStringLiteral("3"));
}
