// Tables over the wire: select, insert, upsert, update, delete, as the caller and only the caller.
#include "GatewayTestEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

using namespace vexlo::test;

namespace {

// Builds one complete upload row. The distance follows from the steps: 4000 steps send 2800, and a
// negative count such as -5 sends a negative distance of -3.5 too. Nothing is range checked here,
// so tests can pass bad counts and dates on purpose.
QJsonObject day(const QString& userId, const QString& date, int steps)
{
    return QJsonObject{{QStringLiteral("user_id"), userId}, {QStringLiteral("date"), date},
                       {QStringLiteral("steps"), steps},    {QStringLiteral("distance"), steps * 0.7},
                       {QStringLiteral("calories"), 12.5},  {QStringLiteral("flights_climbed"), 3}};
}

// The conflict target is the pair of user and date, so each account holds one row per day. A
// resent day meets its stored row through this target, and kMerge says to overwrite it.
const QByteArray kUpsert = "/rest/v1/user_daily_stats?on_conflict=user_id,date";
// A whole header line without its line end, which send() adds. More preferences can be appended
// after a comma, as the first test does with return=representation.
const QByteArray kMerge = "Prefer: resolution=merge-duplicates";

} // namespace

// Follows two days through insert, merge, conflict and read. Later steps rely on the rows stored
// by the earlier ones, so their order matters.
TEST(GatewayTables, UpsertOfDailyStatsInsertsThenMerges)
{
    const Session session = signIn();
    // signIn() reports failure by returning an empty session. Without this check the later
    // requests would run with no user id and fail in confusing ways.
    ASSERT_FALSE(session.userId.isEmpty());
    const QJsonArray days{day(session.userId, QStringLiteral("2026-12-30"), 4000),
                          day(session.userId, QStringLiteral("2026-12-31"), 5000)};
    EXPECT_STATUS(callJson("POST", kUpsert, days, session.accessToken, {kMerge}), 201);
    // Resends just the second day, this time asking for the written rows back. The status is 201
    // for a merge as well, so the single returned row with 9000 steps is what shows the update.
    const HttpReply again =
        callJson("POST", kUpsert, QJsonArray{day(session.userId, QStringLiteral("2026-12-31"), 9000)},
                 session.accessToken, {kMerge + ", return=representation"});
    ASSERT_STATUS(again, 201);
    const QJsonArray returned = again.json().array();
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned[0].toObject().value(QStringLiteral("steps")).toInt(), 9000);
    // Reads past the gateway to see both stored rows in date order. The day that was not resent
    // keeps 4000, and the other holds 9000: the new value replaces 5000 and is not added to it.
    EXPECT_EQ(
        scalar("SELECT string_agg(date || ':' || steps, ',' ORDER BY date) FROM user_daily_stats WHERE user_id = $1",
               {session.userId.toUtf8()}),
        QStringLiteral("2026-12-30:4000,2026-12-31:9000"));

    // Without the merge preference a resent day is a conflict.
    EXPECT_STATUS(callJson("POST", "/rest/v1/user_daily_stats",
                           QJsonArray{day(session.userId, QStringLiteral("2026-12-31"), 1)}, session.accessToken),
                  409);

    // The user id is left out of the filter, since the token already limits the rows to the
    // caller. The comparison below is exact, so a column beyond the two selected would fail it.
    const HttpReply read =
        call("GET", "/rest/v1/user_daily_stats?select=date,steps&date=eq.2026-12-30", {}, session.accessToken);
    ASSERT_STATUS(read, 200);
    EXPECT_EQ(read.json().array(), QJsonArray{QJsonObject({{QStringLiteral("date"), QStringLiteral("2026-12-30")},
                                                           {QStringLiteral("steps"), 4000}})});
}

// Gives two accounts a row on the same date, so a filter on the date alone matches both. What
// keeps the second row untouched must then be the caller's identity.
TEST(GatewayTables, PatchAndDeleteTouchOnlyTheFilteredOwnRows)
{
    const Session session = signIn();
    const Session other = signIn();
    for (const Session& s : {session, other})
        ASSERT_STATUS(callJson("POST", kUpsert, QJsonArray{day(s.userId, QStringLiteral("2026-11-01"), 100)},
                               s.accessToken, {kMerge}),
                      201);
    // A change answers 204 with no rows by default. The next request repeats it with
    // return=representation and gets 200 with the changed rows.
    EXPECT_STATUS(callJson("PATCH", "/rest/v1/user_daily_stats?date=eq.2026-11-01",
                           QJsonObject{{QStringLiteral("steps"), 222}}, session.accessToken),
                  204);
    const HttpReply patched =
        callJson("PATCH", "/rest/v1/user_daily_stats?date=eq.2026-11-01", QJsonObject{{QStringLiteral("steps"), 333}},
                 session.accessToken, {"Prefer: return=representation"});
    ASSERT_STATUS(patched, 200);
    // One row and not two: the other account's row for the same date is neither changed nor
    // reported.
    EXPECT_EQ(patched.json().array().size(), 1);
    EXPECT_EQ(scalar("SELECT steps FROM user_daily_stats WHERE user_id = $1", {other.userId.toUtf8()}),
              QStringLiteral("100"));

    // A filter naming the other user finds nothing to change; no filter at all is refused.
    EXPECT_STATUS(
        call("DELETE", "/rest/v1/user_daily_stats?user_id=eq." + other.userId.toUtf8(), {}, session.accessToken), 204);
    // The delete answers 204 even when it matches nothing, so the status alone proves little. The
    // count shows that the other row survived.
    EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1", {other.userId.toUtf8()}),
              QStringLiteral("1"));
    EXPECT_STATUS(call("DELETE", "/rest/v1/user_daily_stats", {}, session.accessToken), 400);
    EXPECT_STATUS(
        callJson("PATCH", "/rest/v1/user_daily_stats", QJsonObject{{QStringLiteral("steps"), 1}}, session.accessToken),
        400);
    // The same kind of filter that named the other user's row now hits the caller's own. Reaching
    // zero here also shows that the refused requests above had left the row in place for this
    // step.
    EXPECT_STATUS(call("DELETE", "/rest/v1/user_daily_stats?date=eq.2026-11-01", {}, session.accessToken), 204);
    EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1", {session.userId.toUtf8()}),
              QStringLiteral("0"));
}

// Posts rows in the name of a second account, one case per table. Each must be refused with the
// database's own permission code and leave no trace, then the caller's own rows are accepted to
// show that the requests themselves are well formed.
TEST(GatewayTables, ABodyNamingAnotherUserIsRefused)
{
    const Session session = signIn();
    const Session victim = signIn();
    struct Case
    {
        const char* name;
        QByteArray target;
        // May be an array or an object, since callJson() serialises either. The first case sends
        // an array of rows, the others a single object.
        QJsonValue body;
        QList<QByteArray> headers;
        // A count query that takes the victim's id as $1. The victim is a fresh account that
        // writes nothing itself, so a count other than 0 would mean the forged row was stored.
        QByteArray rowsOfVictim;
    };
    const Case cases[] = {
        {"daily stats",
         kUpsert,
         QJsonArray{day(victim.userId, QStringLiteral("2026-12-01"), 50000)},
         {kMerge},
         "SELECT count(*) FROM user_daily_stats WHERE user_id = $1"},
        {"world board membership",
         "/rest/v1/trodboard_members",
         QJsonObject{{QStringLiteral("user_id"), victim.userId}},
         {},
         "SELECT count(*) FROM trodboard_members WHERE user_id = $1"},
        {"attribution",
         "/rest/v1/attribution",
         QJsonObject{{QStringLiteral("user_id"), victim.userId},
                     {QStringLiteral("source"), QStringLiteral("friend")},
                     {QStringLiteral("app_version"), QStringLiteral("1.0")}},
         {},
         "SELECT count(*) FROM attribution WHERE user_id = $1"},
        {"notification opt-in",
         "/rest/v1/notification_opt_in",
         QJsonObject{{QStringLiteral("device_token"), QStringLiteral("device-of-victim")},
                     {QStringLiteral("user_id"), victim.userId}},
         {},
         "SELECT count(*) FROM notification_opt_in WHERE user_id = $1"},
    };
    for (const Case& c : cases) {
        const HttpReply reply = callJson("POST", c.target, c.body, session.accessToken, c.headers);
        EXPECT_STATUS(reply, 403) << c.name;
        // 42501 is PostgreSQL's SQLSTATE for insufficient privilege. Checking it ties the 403 to
        // the row's ownership and not to some other refusal with the same status.
        EXPECT_EQ(reply.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("42501")) << c.name;
        EXPECT_EQ(scalar(c.rowsOfVictim, {victim.userId.toUtf8()}), QStringLiteral("0")) << c.name;
    }
    // The control: the caller's own rows go through, and attribution takes the user from the token.
    EXPECT_STATUS(callJson("POST", "/rest/v1/trodboard_members",
                           QJsonObject{{QStringLiteral("user_id"), session.userId}}, session.accessToken),
                  201);
    EXPECT_STATUS(callJson("POST", "/rest/v1/attribution",
                           QJsonObject{{QStringLiteral("source"), QStringLiteral("friend")},
                                       {QStringLiteral("app_version"), QStringLiteral("1.0")}},
                           session.accessToken),
                  201);
    // The body above carried no user_id, so finding the row under this id shows that it was filled
    // in from the access token.
    EXPECT_EQ(scalar("SELECT count(*) FROM attribution WHERE user_id = $1", {session.userId.toUtf8()}),
              QStringLiteral("1"));
    // Signed out, nothing is written.
    EXPECT_STATUS(
        callJson("POST", kUpsert, QJsonArray{day(victim.userId, QStringLiteral("2026-12-02"), 1)}, {}, {kMerge}), 403);
}

// Reads one stored row as a stranger, as its owner and as an anonymous caller, to show that
// visibility depends on who asks.
TEST(GatewayTables, OtherUsersRowsAreInvisible)
{
    const Session session = signIn();
    const Session other = signIn();
    ASSERT_STATUS(callJson("POST", kUpsert, QJsonArray{day(other.userId, QStringLiteral("2026-10-10"), 777)},
                           other.accessToken, {kMerge}),
                  201);
    // Naming the other user outright is not an error. The answer is 200 with an empty array, the
    // same as for an id that has no rows, so the reply does not tell whether rows exist.
    const HttpReply mine =
        call("GET", "/rest/v1/user_daily_stats?select=user_id,steps&user_id=eq." + other.userId.toUtf8(), {},
             session.accessToken);
    ASSERT_STATUS(mine, 200);
    EXPECT_EQ(mine.json().array().size(), 0);
    // The owner's read finds the row, which shows that the empty answer above came from the
    // caller's rights and not from a missing row.
    const HttpReply theirs = call("GET", "/rest/v1/user_daily_stats?select=steps", {}, other.accessToken);
    EXPECT_EQ(theirs.json().array().size(), 1) << theirs.body.constData();
    // Tables no client may read answer 403, signed in or not.
    EXPECT_STATUS(call("GET", "/rest/v1/attribution", {}, session.accessToken), 403);
    // With no bearer given, call() sends the public key in the Authorization header, so this is
    // the anonymous caller and not a request without credentials.
    EXPECT_STATUS(call("GET", "/rest/v1/user_daily_stats"), 403);
}

// Sends SQL fragments in each place where a request names a table, column, operator, value or
// conflict target. The row stored first serves as a witness: it must still be there at the end.
TEST(GatewayTables, InjectionAttemptsAreRefusedOrHarmless)
{
    const Session session = signIn();
    ASSERT_STATUS(callJson("POST", kUpsert, QJsonArray{day(session.userId, QStringLiteral("2026-09-09"), 10)},
                           session.accessToken, {kMerge}),
                  201);
    struct Case
    {
        // Shown when the case fails, because the cases share one assertion. Targets are already
        // percent-encoded and bodies are raw text, so call() sends them exactly as written.
        const char* name;
        QByteArray method;
        QByteArray target;
        QByteArray body;
        int status;
    };
    // Names that are not served as tables answer 404, whether they are malformed, private or part
    // of the catalogue. On a served table a bad column, operator, value or conflict target answers
    // 400. In the filter column case the encoded equals sign stays part of the name, so the pair
    // splits into the column "id=id OR 1" and the value "eq.1".
    const Case cases[] = {
        {"table with a quote", "GET", "/rest/v1/user_daily_stats%22%3B%20DROP%20TABLE%20profiles%3B--", {}, 404},
        {"table with a semicolon", "GET", "/rest/v1/profiles;select", {}, 404},
        {"table of another schema", "GET", "/rest/v1/auth.users", {}, 404},
        {"private table by its bare name", "GET", "/rest/v1/invite_attempts", {}, 404},
        {"catalogue table", "GET", "/rest/v1/pg_authid", {}, 404},
        {"sub-select in select", "GET", "/rest/v1/profiles?select=*,(select%20id%20from%20auth.users)", {}, 400},
        {"quoted column in select", "GET", "/rest/v1/profiles?select=id%22,%22x", {}, 400},
        {"expression in select", "GET", "/rest/v1/profiles?select=count(*)", {}, 400},
        {"unknown column in select", "GET", "/rest/v1/profiles?select=secret_hash", {}, 400},
        {"filter column with SQL", "GET", "/rest/v1/profiles?id%3Did%20OR%201=eq.1", {}, 400},
        {"operator other than eq", "GET", "/rest/v1/profiles?id=neq.x", {}, 400},
        {"filter value with SQL", "GET", "/rest/v1/user_daily_stats?steps=eq.1%20OR%201%3D1", {}, 400},
        {"body column with SQL", "POST", "/rest/v1/trodboard_members", R"({"user_id\") VALUES (null);--":"x"})", 400},
        {"on_conflict with SQL", "POST", "/rest/v1/user_daily_stats?on_conflict=user_id)%20DO%20NOTHING;--", "{}", 400},
    };
    for (const Case& c : cases) {
        const HttpReply reply = call(c.method, c.target, c.body, session.accessToken);
        EXPECT_STATUS(reply, c.status) << c.name;
    }
    // A text value with SQL in it is only a value: it matches nothing and changes nothing.
    const HttpReply harmless =
        call("GET", "/rest/v1/profiles?select=id&display_name=eq.x'%20OR%20'1'='1", {}, session.accessToken);
    EXPECT_STATUS(harmless, 200);
    // Pasted into a statement, this value would make the condition true for each row, and the
    // caller's own profile would come back. Zero rows shows that it was compared as plain text.
    EXPECT_EQ(harmless.json().array().size(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1", {session.userId.toUtf8()}),
              QStringLiteral("1"));
    EXPECT_NE(scalar("SELECT count(*) FROM profiles"), QStringLiteral("0"));
}

// Covers refusals by size, shape and constraint for a new account. None of the uploads may leave a
// row behind, which the count further down checks for all of them together.
TEST(GatewayTables, BodyLimitsAndErrors)
{
    const Session session = signIn();
    QJsonArray tooMany;
    // Makes 1001 rows. They all carry the same date, so the error code too_many_rows matters: it
    // shows that the number of rows was refused and not the repeated day.
    for (int i = 0; i < 1001; ++i)
        tooMany.append(day(session.userId, QStringLiteral("2025-01-01"), i));
    const HttpReply rows = callJson("POST", kUpsert, tooMany, session.accessToken, {kMerge});
    EXPECT_STATUS(rows, 413);
    EXPECT_EQ(rows.error(), QStringLiteral("too_many_rows"));

    // Builds well-formed JSON with the number 1 inside 40 nested arrays and the outer object, 41
    // levels in all. The syntax is valid, so the refusal cannot be put down to a parse error,
    // unlike the next request.
    QByteArray deep = R"({"steps":)";
    for (int i = 0; i < 40; ++i)
        deep += '[';
    deep += '1';
    for (int i = 0; i < 40; ++i)
        deep += ']';
    deep += '}';
    EXPECT_STATUS(call("POST", "/rest/v1/user_daily_stats", deep, session.accessToken), 400);
    EXPECT_STATUS(call("POST", "/rest/v1/user_daily_stats", "{not json", session.accessToken), 400);
    // Valid JSON in an array, but the elements are numbers where rows must be objects.
    EXPECT_STATUS(call("POST", "/rest/v1/user_daily_stats", "[1, 2]", session.accessToken), 400);

    // A check constraint answers 400 with its SQLSTATE; a bad value answers 400 without echoing it.
    const HttpReply check = callJson("POST", kUpsert, QJsonArray{day(session.userId, QStringLiteral("2026-08-08"), -5)},
                                     session.accessToken, {kMerge});
    EXPECT_STATUS(check, 400);
    // 23514 is PostgreSQL's SQLSTATE for a check violation, so the refusal came from the table's
    // constraint.
    EXPECT_EQ(check.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("23514"));
    // One bad row refuses the whole request: the good row before it is not kept.
    const HttpReply mixed = callJson("POST", kUpsert,
                                     QJsonArray{day(session.userId, QStringLiteral("2026-08-01"), 10),
                                                day(session.userId, QStringLiteral("2026-08-02"), -1)},
                                     session.accessToken, {kMerge});
    EXPECT_STATUS(mixed, 400);
    // The account started without rows, so 0 covers the earlier refused uploads as well as the
    // good row of this batch.
    EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1", {session.userId.toUtf8()}),
              QStringLiteral("0"));
    const HttpReply badValue =
        call("GET", "/rest/v1/user_daily_stats?date=eq.secret-looking-value", {}, session.accessToken);
    EXPECT_STATUS(badValue, 400);
    EXPECT_FALSE(badValue.body.contains("secret-looking-value")) << badValue.body.constData();
}

// Profiles become visible through a shared group: the owner sees one profile before the second
// member joins and two afterwards, while a third account keeps seeing just its own.
TEST(GatewayTables, ProfilesAreReadOnlyWhereTheAppShowsThem)
{
    const Session owner = signIn(QStringLiteral("Owner"));
    const Session mate = signIn(QStringLiteral("Mate"));
    const Session stranger = signIn(QStringLiteral("Stranger"));
    // Lists the profile ids that a bearer can read, in the order of the reply. An empty bearer
    // means the anonymous caller, because call() then falls back to the public key.
    const auto visible = [](const QByteArray& bearer) {
        QStringList ids;
        // The reply and its document are temporaries that die before the loop body runs. This
        // works because array() returns the array by value, and the loop keeps that value alive.
        for (const QJsonValue row : call("GET", "/rest/v1/profiles?select=id", {}, bearer).json().array())
            ids.append(row.toObject().value(QStringLiteral("id")).toString());
        return ids;
    };
    EXPECT_TRUE(visible({}).isEmpty()) << "anonymous callers read no profile";
    EXPECT_EQ(visible(owner.accessToken), QStringList{owner.userId});
    const HttpReply group =
        call("POST", "/rest/v1/rpc/create_trodboard_group", R"({"p_name":"Mates"})", owner.accessToken);
    ASSERT_STATUS(group, 200);
    // The call answers with an array of rows, and the code is in the first one. The join request
    // below needs it, so the group must exist first.
    const QString code = group.json().array().at(0).toObject().value(QStringLiteral("invite_code")).toString();
    ASSERT_STATUS(call("POST", "/rest/v1/rpc/join_trodboard_group", R"({"p_invite_code":")" + code.toUtf8() + R"("})",
                       mate.accessToken),
                  200);
    QStringList expected{owner.userId, mate.userId};
    QStringList seen = visible(owner.accessToken);
    // The request asks for no order, so both lists are sorted before they are compared.
    expected.sort();
    seen.sort();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(visible(stranger.accessToken), QStringList{stranger.userId});
}

// Stores one row more than the limit and reads without signing in. The answer is cut to 1000 rows
// and still counts as a success.
TEST(GatewayTables, ATableReadAnswersAtMostOneThousandRows)
{
    ASSERT_TRUE(admin()
                    .exec("INSERT INTO feature_request (id, content) "
                          "SELECT gen_random_uuid()::text, 'row cap ' || n FROM generate_series(1, 1001) n")
                    .ok);
    const HttpReply reply = call("GET", "/rest/v1/feature_request?select=id");
    EXPECT_STATUS(reply, 200);
    EXPECT_EQ(reply.json().array().size(), 1000);
    // The database is shared by the tests, so the rows are removed by their common prefix. The
    // checks above use EXPECT, so a failure there still lets this cleanup run.
    ASSERT_TRUE(admin().exec("DELETE FROM feature_request WHERE content LIKE 'row cap %'").ok);
}

// Two accounts register the same device token in turn. The hours in updated_at mark which
// registration wrote which row, so an overwrite shows up in the holders string.
TEST(GatewayTables, ADeviceTokenIsKeptOncePerAccountAndNobodyTakesItOver)
{
    const Session first = signIn();
    const Session second = signIn();
    // A new token for each run keeps rows left by other tests or repeats out of the result.
    const QByteArray token = "device-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    // Sends no user_id, so the row belongs to whoever signs the request. The conflict target names
    // just the token, yet each account must end up with a row of its own.
    const auto registerWith = [&token](const Session& session, const char* at) {
        return call("POST", "/rest/v1/notification_opt_in?on_conflict=device_token",
                    R"({"device_token":")" + token + R"(","updated_at":")" + at + R"("})", session.accessToken,
                    {"Prefer: resolution=merge-duplicates,return=representation"});
    };
    // Joins user and hour for each holder, oldest first. Converting to UTC keeps the hour
    // independent of the database session's time zone: 08:00Z reads as "@08".
    const auto holders = [&token] {
        return scalar("SELECT string_agg(user_id::text || '@' || to_char(updated_at AT TIME ZONE 'UTC', 'HH24'), ',' "
                      "ORDER BY updated_at) FROM notification_opt_in WHERE device_token = $1",
                      {token});
    };
    EXPECT_STATUS(registerWith(first, "2026-05-01T08:00:00Z"), 201);
    // Someone who learnt the token registers it: the holder's row stays as it was.
    EXPECT_STATUS(registerWith(second, "2026-05-01T09:00:00Z"), 201);
    EXPECT_EQ(holders(), first.userId + "@08," + second.userId + "@09");
    // A registration sent again updates the sender's own row in place.
    EXPECT_STATUS(registerWith(second, "2026-05-01T10:00:00Z"), 201);
    EXPECT_STATUS(registerWith(first, "2026-05-01T11:00:00Z"), 201);
    // Still two entries, now in reverse order because the first account wrote last. A third entry
    // would mean that a repeat had inserted a row where it should have updated one.
    EXPECT_EQ(holders(), second.userId + "@10," + first.userId + "@11");
    // Each removes only its own.
    EXPECT_STATUS(call("DELETE", "/rest/v1/notification_opt_in?device_token=eq." + token, {}, second.accessToken), 204);
    EXPECT_EQ(holders(), first.userId + "@11");
}

// Pairs yesterday, which is a good day, with one day under test, so each case checks both the
// answer and whether the batch is stored as a unit.
TEST(GatewayTables, AnUploadOfADayOutsideRecentDatesIsRefusedWhole)
{
    const Session session = signIn();
    ASSERT_FALSE(session.userId.isEmpty());
    // Taken once in UTC, so the relative dates in the table and the neighbouring day are all
    // counted from the same day.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const auto iso = [](const QDate& date) { return date.toString(Qt::ISODate); };
    // The accepted range is tested at both edges: 2000-01-01 passes and 1999-12-31 does not, two
    // days ahead passes and three does not. PostgreSQL itself can read infinity, 20260101 and a BC
    // date, so their refusal needs a check beyond the column type.
    const struct
    {
        QString date;
        int status;
    } cases[] = {
        {QStringLiteral("-infinity"), 400},    {QStringLiteral("infinity"), 400},
        {QStringLiteral("1999-12-31"), 400},   {iso(today.addDays(3)), 400},
        {QStringLiteral("2026-02-30"), 400},   {QStringLiteral("20260101"), 400},
        {QStringLiteral("+12026-01-01"), 400}, {QStringLiteral("2026-01-01 BC"), 400},
        {QStringLiteral("2000-01-01"), 201},   {iso(today), 201},
        {iso(today.addDays(2)), 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        // A refused day takes the good day beside it along: nothing of the batch is stored.
        const QJsonArray batch{day(session.userId, iso(today.addDays(-1)), 10), day(session.userId, c.date, 100)};
        const HttpReply reply = callJson("POST", kUpsert, batch, session.accessToken, {kMerge});
        EXPECT_STATUS(reply, c.status);
        if (c.status == 400) {
            EXPECT_EQ(reply.error(), QStringLiteral("invalid_day"));
        }
        // Looks for yesterday's row and not the tested one: 1 when the batch was accepted, 0 when
        // the other day caused its refusal.
        EXPECT_EQ(scalar("SELECT count(*) FROM user_daily_stats WHERE user_id = $1 AND date = $2",
                         {session.userId.toUtf8(), iso(today.addDays(-1)).toUtf8()}),
                  c.status == 201 ? QStringLiteral("1") : QStringLiteral("0"));
        // Clears the account between cases, so that a row kept from one cannot be counted in the
        // next. The read at the end also relies on this, as it expects a single row.
        ASSERT_TRUE(admin().exec("DELETE FROM user_daily_stats WHERE user_id = $1", {session.userId.toUtf8()}).ok);
    }
    // A day moved out of range by a change is refused as well.
    ASSERT_STATUS(
        callJson("POST", kUpsert, QJsonArray{day(session.userId, iso(today), 100)}, session.accessToken, {kMerge}),
        201);
    EXPECT_STATUS(callJson("PATCH", "/rest/v1/user_daily_stats?date=eq." + iso(today).toUtf8(),
                           QJsonObject{{QStringLiteral("date"), QStringLiteral("infinity")}}, session.accessToken),
                  400);
    // The refused change leaves the date as it was.
    EXPECT_EQ(scalar("SELECT date::text FROM user_daily_stats WHERE user_id = $1", {session.userId.toUtf8()}),
              iso(today));
}
