// Remote procedures: named arguments with their declared types, results as JSON, only public functions the
// role may execute, and the reply a procedure asks for.
#include "GatewayTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using namespace vexlo::test;

namespace {

// Calls database procedures through the gateway's rpc endpoint and checks the status, the exact
// JSON and what the database or disk holds afterwards. The helper rpc posts named arguments, as a
// signed-in user when a bearer is given and signed out otherwise. scalar and admin() go to the
// database directly, which gives the tests a second source to compare answers with. The tests
// share that database, so rows and functions that would disturb a later test are deleted again.
// The mapping of SQL errors is tested by calling statusOfSqlError without any request.
HttpReply rpc(const QByteArray& name, const QJsonObject& arguments, const QByteArray& bearer = {},
              const QList<QByteArray>& headers = {})
{
    return callJson("POST", "/rest/v1/rpc/" + name, arguments, bearer, headers);
}

// Reads the code from the table, so that the value in a procedure's answer can be checked against
// what was really stored.
QString inviteCodeOf(const QString& groupId)
{
    return scalar("SELECT invite_code FROM trodboard_groups WHERE id = $1", {groupId.toUtf8()});
}

} // namespace

TEST(GatewayRpc, GroupProceduresAnswerTheirResultsAsJson)
{
    const Session admin = signIn(QStringLiteral("Grace Hopper"));
    const Session member = signIn();
    const HttpReply created =
        rpc("create_trodboard_group", {{QStringLiteral("p_name"), QStringLiteral("Lunch walkers")}}, admin.accessToken);
    ASSERT_STATUS(created, 200);
    // A table function answers an array of objects.
    const QJsonArray rows = created.json().array();
    // Fatal, because the lines below index rows[0], which must not be done on an empty array.
    ASSERT_EQ(rows.size(), 1) << created.body.constData();
    const QString groupId = rows[0].toObject().value(QStringLiteral("id")).toString();
    const QString code = rows[0].toObject().value(QStringLiteral("invite_code")).toString();
    EXPECT_EQ(code, inviteCodeOf(groupId));

    // A scalar function answers the JSON value: the join answers the group's id as a JSON string.
    const HttpReply joined = rpc("join_trodboard_group", {{QStringLiteral("p_invite_code"), code}}, member.accessToken);
    ASSERT_STATUS(joined, 200);
    // Compared byte for byte: the body is the quoted id and nothing else, with no array or object
    // around it.
    EXPECT_EQ(joined.body, '"' + groupId.toUtf8() + '"');

    const HttpReply groups = rpc("list_my_trodboard_groups", {}, member.accessToken);
    ASSERT_STATUS(groups, 200);
    ASSERT_EQ(groups.json().array().size(), 1);
    // The creator counts as a member, so one join makes two.
    EXPECT_EQ(groups.json().array()[0].toObject().value(QStringLiteral("member_count")).toInt(), 2);
    // An empty body is no arguments, too.
    EXPECT_STATUS(call("POST", "/rest/v1/rpc/list_my_trodboard_groups", {}, member.accessToken), 200);

    // Typed arguments: an integer and texts, with a default left out.
    const HttpReply board = rpc("get_trodboard",
                                {{QStringLiteral("p_date"), QStringLiteral("2026-12-31")},
                                 {QStringLiteral("p_limit"), 10},
                                 {QStringLiteral("p_rank_by"), QStringLiteral("steps")},
                                 {QStringLiteral("p_group_id"), groupId}},
                                member.accessToken);
    EXPECT_STATUS(board, 200);
    EXPECT_TRUE(board.json().isArray()) << board.body.constData();

    // A void function answers null; the schema's own refusals keep their word.
    const HttpReply notAdmin =
        rpc("rename_trodboard_group",
            {{QStringLiteral("p_group_id"), groupId}, {QStringLiteral("p_name"), QStringLiteral("Mine")}},
            member.accessToken);
    EXPECT_STATUS(notAdmin, 403);
    EXPECT_EQ(notAdmin.error(), QStringLiteral("not_group_admin"));
    const HttpReply renamed =
        rpc("rename_trodboard_group",
            {{QStringLiteral("p_group_id"), groupId}, {QStringLiteral("p_name"), QStringLiteral("Ours")}},
            admin.accessToken);
    ASSERT_STATUS(renamed, 200);
    // The body is the four letters null, not an empty body and not an empty array.
    EXPECT_EQ(renamed.body, QByteArray("null"));
    // The two bad limits fail in different places. 100000 is a proper integer that the procedure
    // refuses with its own word, while "ten" cannot become an integer at all. Both are the
    // caller's mistake and give 400.
    const HttpReply badLimit = rpc("get_top_countries", {{QStringLiteral("p_limit"), 100000}}, member.accessToken);
    EXPECT_STATUS(badLimit, 400);
    EXPECT_EQ(badLimit.error(), QStringLiteral("invalid_limit"));
    EXPECT_STATUS(rpc("get_top_countries", {{QStringLiteral("p_limit"), QStringLiteral("ten")}}, member.accessToken),
                  400);
}

TEST(GatewayRpc, OnlyPublicFunctionsTheRoleMayExecuteExist)
{
    const Session session = signIn();
    // Called signed in first, so that what the gateway remembers of the catalogue for one role is seen not to
    // serve the other.
    ASSERT_STATUS(
        rpc("create_trodboard_group", {{QStringLiteral("p_name"), QStringLiteral("Seen")}}, session.accessToken), 200);
    struct Case
    {
        const char* name;
        QByteArray function;
        QJsonObject arguments;
        bool signedIn;
    };
    // All of these answer 404, the same as a name that does not exist, so a caller cannot tell a
    // hidden function from an absent one. Wrong argument names count as well: a function is found
    // by its name together with its arguments. The last name decodes to "get_world_stats(); SELECT
    // 1" and must be taken as one unknown name.
    const Case cases[] = {
        {"auth schema",
         "check_rate",
         {{QStringLiteral("p_kind"), QStringLiteral("x")},
          {QStringLiteral("p_caller"), QStringLiteral("y")},
          {QStringLiteral("p_limit"), 1}},
         true},
        {"private schema", "require_uid", {}, true},
        {"qualified name", "auth.uid", {}, true},
        {"catalogue function", "pg_read_file", {{QStringLiteral("filename"), QStringLiteral("/etc/passwd")}}, true},
        {"granted to signed-in users only",
         "create_trodboard_group",
         {{QStringLiteral("p_name"), QStringLiteral("x")}},
         false},
        {"unknown argument", "get_world_stats", {{QStringLiteral("p_extra"), 1}}, true},
        {"missing argument", "get_top_countries", {}, true},
        {"name with SQL", "get_world_stats()%3B%20SELECT%201", {}, true},
    };
    for (const Case& c : cases) {
        // An empty bearer makes the call signed out. That matters for create_trodboard_group,
        // which succeeded above for the signed-in user and must still be absent here.
        const HttpReply reply = rpc(c.function, c.arguments, c.signedIn ? session.accessToken : QByteArray());
        EXPECT_STATUS(reply, 404) << c.name;
    }
    // The counterpart to the refusals: a signed-out caller does reach a function granted to that
    // role.
    EXPECT_STATUS(rpc("get_world_stats", {}), 200);
    EXPECT_STATUS(rpc("get_world_stats", {}, {}, {}), 200);
    // Arguments are passed by name, so the body has to be an object; an array is refused with 400
    // before it can count as "no arguments".
    EXPECT_STATUS(call("POST", "/rest/v1/rpc/get_world_stats", "[]", session.accessToken), 400);
}

TEST(GatewayRpc, InviteLookupsAreRateLimitedAndAMissedJoinStaysRecorded)
{
    // The limit counts rows in this table per caller. Signed-out callers from this machine share
    // one address, so previews made by other tests would use up part of the budget.
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
    const Session session = signIn();
    // Codes that are free: every lookup misses.
    QStringList misses;
    for (const char* code : {"ZZZ2", "ZZZ3", "ZZZ4", "ZZZ5", "ZZZ6", "ZZZ7"}) {
        // A group made by another test may hold one of these codes, and a lookup would then hit
        // instead of miss. Such a code is left out.
        if (scalar("SELECT count(*) FROM trodboard_groups WHERE invite_code = $1", {code}) == QLatin1String("0"))
            misses.append(QString::fromLatin1(code));
    }
    // There are six candidates, so this demands that all of them are free: indexes 0 to 5 are used
    // below.
    ASSERT_GE(misses.size(), 6);
    const HttpReply missed =
        rpc("join_trodboard_group", {{QStringLiteral("p_invite_code"), misses[0]}}, session.accessToken);
    EXPECT_STATUS(missed, 404);
    EXPECT_EQ(missed.error(), QStringLiteral("group_not_found"));
    EXPECT_FALSE(missed.body.contains(misses[0].toUtf8())) << "the code is never echoed";
    // The row is there although the join was refused with 404. If the failed join rolled it back,
    // wrong guesses would cost nothing and the limit would not be reached.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM private.invite_attempts WHERE caller = $1", {"user:" + session.userId.toUtf8()}),
        QStringLiteral("1"));
    // Four more misses bring the user to five; the sixth attempt below is the first to be turned
    // away.
    for (int i = 1; i < 5; ++i)
        EXPECT_STATUS(rpc("join_trodboard_group", {{QStringLiteral("p_invite_code"), misses[i]}}, session.accessToken),
                      404);
    const HttpReply limited =
        rpc("join_trodboard_group", {{QStringLiteral("p_invite_code"), misses[5]}}, session.accessToken);
    EXPECT_STATUS(limited, 429);
    // A caller that is turned away is told how long to wait.
    EXPECT_FALSE(limited.header("retry-after").isEmpty());

    // Signed-out previews are limited by the client address the gateway passes on.
    for (int i = 0; i < 5; ++i) {
        // The codes are the ones the user has just used up the budget on, yet these calls pass:
        // attempts are counted per caller, not per code. A preview of an unknown code is an empty
        // array with 200, unlike a join, which answers 404.
        const HttpReply preview = rpc("get_trodboard_group_preview", {{QStringLiteral("p_invite_code"), misses[i]}});
        EXPECT_STATUS(preview, 200);
        EXPECT_EQ(preview.json().array().size(), 0);
    }
    EXPECT_STATUS(rpc("get_trodboard_group_preview", {{QStringLiteral("p_invite_code"), misses[5]}}), 429);
    // Still five after six calls: the refused preview left no row.
    EXPECT_EQ(scalar("SELECT count(*) FROM private.invite_attempts WHERE caller = 'ip:127.0.0.1'"),
              QStringLiteral("5"));
    // Leaves the shared address with a full budget for the tests that follow.
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
}

TEST(GatewayRpc, DeletingTheAccountRemovesOnlyThatUsersAvatars)
{
    const Session leaving = signIn();
    const Session staying = signIn();
    // The store checks the leading bytes of an upload, so the file needs a PNG signature; the rest
    // is filler.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'p');
    // Both accounts store a file of the same name, so the folder is the one thing that tells them
    // apart when the files are removed.
    for (const Session& s : {leaving, staying})
        ASSERT_STATUS(call("POST", "/storage/v1/object/avatars/" + s.userId.toUtf8() + "/avatar.png", png,
                           s.accessToken, {"Content-Type: image/png"}),
                      200);
    const QString root = dataDir() + QStringLiteral("/storage/avatars/");
    // A call that fails keeps the files (signed out, the procedure does not exist for the caller).
    EXPECT_STATUS(rpc("delete_own_account", {}), 404);
    EXPECT_TRUE(QFile::exists(root + leaving.userId + QStringLiteral("/avatar.png")));

    const HttpReply deleted = rpc("delete_own_account", {}, leaving.accessToken);
    ASSERT_STATUS(deleted, 200);
    // The folder itself is gone, not just the file in it.
    EXPECT_FALSE(QDir(root + leaving.userId).exists());
    EXPECT_TRUE(QFile::exists(root + staying.userId + QStringLiteral("/avatar.png")));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.users WHERE id = $1", {leaving.userId.toUtf8()}), QStringLiteral("0"));
    // Sessions go with the user. The refresh token is still in the client's hands, and the call
    // below shows that it no longer buys a new session.
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.sessions WHERE user_id = $1", {leaving.userId.toUtf8()}),
              QStringLiteral("0"));
    EXPECT_STATUS(callJson("POST", "/auth/v1/token?grant_type=refresh_token",
                           QJsonObject{{QStringLiteral("refresh_token"), QString::fromLatin1(leaving.refreshToken)}}),
                  401);
}

TEST(GatewayRpc, ANulInsideATextIsRefusedNotCutShort)
{
    const Session session = signIn();
    ASSERT_FALSE(session.accessToken.isEmpty());
    struct Case
    {
        const char* name;
        QByteArray target;
        QByteArray body;
    };
    const Case cases[] = {
        {"procedure argument", "/rest/v1/rpc/create_trodboard_group", R"({"p_name":"nul\u0000cut"})"},
        {"nested in an array", "/rest/v1/rpc/create_trodboard_group", R"({"p_name":["a\u0000"]})"},
        {"filter value", "/rest/v1/profiles?select=id&display_name=eq.nul%00cut", {}},
        {"filter name", "/rest/v1/profiles?select=id&display%00_name=eq.x", {}},
    };
    for (const Case& c : cases) {
        // The cases without a body are the filters, which are reads.
        const HttpReply reply = call(c.body.isEmpty() ? "GET" : "POST", c.target, c.body, session.accessToken);
        EXPECT_STATUS(reply, 400) << c.name;
        EXPECT_EQ(reply.error(), QStringLiteral("invalid_input")) << c.name;
    }
    // Had the text been cut at the NUL, the first case would have created a group called "nul".
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_groups WHERE name = 'nul'"), QStringLiteral("0"));
}

TEST(GatewayRpc, SqlErrorsMapToTheirStatusAndUnknownOnesTo500)
{
    struct Case
    {
        const char* state;
        const char* message;
        int status;
    };
    // The state decides the status, with the message as a second key where one state covers two
    // situations: 42501 is 401 when the message is not_signed_in and 403 otherwise. A timeout
    // gives 504 and a lost connection 503. An unfamiliar state, even one in the schema's own P0
    // style such as P0999, falls to 500, as does an empty one.
    const Case cases[] = {
        {"42501", "not_signed_in", 401},
        {"42501", "permission denied for table profiles", 403},
        {"23505", "duplicate key", 409},
        {"P0409", "group_full", 409},
        {"P0002", "group_not_found", 404},
        {"42883", "function does not exist", 404},
        {"P0429", "rate_limited", 429},
        {"22023", "invalid_day: p_date", 400},
        {"23514", "check constraint", 400},
        {"57014", "canceling statement due to statement timeout", 504},
        {"08006", "server closed the connection unexpectedly", 503},
        {"57P01", "terminating connection due to administrator command", 503},
        // Nothing the caller did: our fault or the server's, never a 4xx that blames the client.
        {"XX000", "internal error", 500},
        {"40001", "could not serialize access", 500},
        {"53300", "too many connections", 500},
        {"42601", "syntax error", 500},
        {"P0999", "unknown_word", 500},
        {"", "", 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vexlo::server::statusOfSqlError(c.state, QString::fromLatin1(c.message)), c.status)
            << c.state << " " << c.message;
    }
}

// Rows of plain columns are written as JSON by the gateway, not the database: the answer must be the very JSON
// the database writes of them, whatever the texts and numbers hold, and a column of another type leaves the
// writing to the database.
TEST(GatewayRpc, RowsWrittenAsJsonByTheGatewayMatchTheDatabasesOwn)
{
    // The rows hold what a hand-written JSON writer gets wrong. 9007199254740993 is 2^53 + 1,
    // which a double would turn into ...992. NaN and the infinities have no JSON number, the label
    // mixes quotes, backslashes and control characters, and character(4) pads "ab" with blanks.
    // The later rows add zeros, an empty text and nulls. p_rows sets how many rows come back, and
    // 0 gives an empty result.
    ASSERT_TRUE(admin()
                    .exec("CREATE FUNCTION public.json_forms_probe(p_rows integer) RETURNS TABLE (n bigint, "
                          "small smallint, ratio double precision, exact numeric, flag boolean, label text, "
                          "code character(4), id uuid, doc jsonb, raw json) LANGUAGE sql STABLE AS $$ "
                          "SELECT * FROM (VALUES "
                          "(9007199254740993::bigint, (-32768)::smallint, 'NaN'::float8, "
                          "123456789012345678901234567890.123456789::numeric, true, "
                          "E'a \"quote\", a \\\\ back, a \\n line, a \\t tab, a \\x07 bell, \\x1f, \\u00e9 \\u2603 /', "
                          "'ab'::character(4), '6f1d8a52-3c4b-4e0a-9d7e-2b5c8f1a4e36'::uuid, "
                          "'{\"k\": [1, 2.50, null], \"s\": \"x\\\\ty\"}'::jsonb, '[ 1, \"x\" ]'::json), "
                          "(0, 0, '-Infinity', 'NaN', false, '', NULL, NULL, 'null', '{}'), "
                          "(-1, 1, 1e300, 0.000001, NULL, 'plain', 'abcd', NULL, NULL, NULL), "
                          "(NULL, NULL, 0.1, -0.5, NULL, NULL, NULL, NULL, NULL, NULL)) v "
                          "LIMIT p_rows $$")
                    .ok);
    // The date column is what hands the writing to the database. Two rows are needed, because the
    // line break that gives json_agg away stands between rows and one row would show none.
    ASSERT_TRUE(admin()
                    .exec("CREATE FUNCTION public.json_dates_probe() RETURNS TABLE (day date, label text) "
                          "LANGUAGE sql STABLE AS $$ VALUES ('2027-01-02'::date, 'x'), ('-infinity', NULL) $$")
                    .ok);
    // The gateway answers 404 for a function the caller's role may not execute, so both probes are
    // granted before they are called.
    for (const char* grant : {"GRANT EXECUTE ON FUNCTION public.json_forms_probe(integer) TO anon, authenticated",
                              "GRANT EXECUTE ON FUNCTION public.json_dates_probe() TO anon, authenticated"})
        ASSERT_TRUE(admin().exec(grant).ok) << grant;
    const Session member = signIn();
    struct Case
    {
        const char* what;
        QByteArray name;
        QJsonObject arguments;
        QByteArray reference;
        bool byGateway; ///< the gateway writes the rows itself (json_agg would part them with a line break)
    };
    const Case cases[] = {
        {"every plain type, with escapes, big numbers, NaN and nulls",
         "json_forms_probe",
         {{QStringLiteral("p_rows"), 4}},
         "SELECT coalesce(jsonb_agg(r_), '[]') FROM public.json_forms_probe(4) r_",
         true},
        {"no rows", "json_forms_probe", {{QStringLiteral("p_rows"), 0}}, "SELECT '[]'::jsonb", true},
        {"a date column, written by the database",
         "json_dates_probe",
         {},
         "SELECT jsonb_agg(r_) FROM public.json_dates_probe() r_",
         false},
    };
    for (const Case& c : cases) {
        const HttpReply answer = rpc(c.name, c.arguments, member.accessToken);
        ASSERT_STATUS(answer, 200) << c.what;
        EXPECT_TRUE(answer.json().isArray()) << c.what << ": " << answer.body.constData();
        // Both sides are compared as jsonb, so the order of keys and the spaces between them do
        // not matter, while a changed value does. The reference query runs in the database and
        // does not pass through the gateway.
        EXPECT_EQ(scalar("SELECT $1::jsonb = (" + c.reference + ")", {answer.body}), QStringLiteral("t"))
            << c.what << ": " << answer.body.constData()
            << "\nthe database's: " << scalar(c.reference).toUtf8().constData();
        // Shows who wrote the rows. A line break inside a text is escaped as a backslash and an n,
        // so a raw one in the body can only be the separator between rows.
        EXPECT_EQ(!answer.body.contains('\n'), c.byGateway) << c.what << ": " << answer.body.constData();
    }
    // Exactly as written: digits past a double's precision are not rounded on the way.
    EXPECT_TRUE(
        rpc("json_forms_probe", {{QStringLiteral("p_rows"), 1}}, member.accessToken).body.contains("9007199254740993"));
    // CREATE FUNCTION fails when the function already exists, so the probes are dropped for the
    // next run on the same database.
    EXPECT_TRUE(admin().exec("DROP FUNCTION public.json_forms_probe(integer)").ok);
    EXPECT_TRUE(admin().exec("DROP FUNCTION public.json_dates_probe()").ok);
}
