// Profiles, account deletion, feature requests and votes, attribution and notification registrations.
#include "SqlTestEnvironment.h"

#include <QUuid>

using namespace vexlo::test;

namespace {

// Upper case matches the ids that makeUser returns, and the vote test lowers one to show that case
// does not matter. A fresh id per call also keeps tests apart, since they share one database; the
// device tokens below use it as their unique suffix.
QByteArray newRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8();
}

// Parameters travel as text, hence the cast of $3 to bigint. RETURNING hands back what was stored,
// not what was sent, which is how the first test sees that the count, status and address were
// overridden.
const QByteArray kSubmit = "INSERT INTO feature_request (id, created_at, content, upvotes, status, user_email) "
                           "VALUES ($1, now(), $2, $3::bigint, $4, $5) RETURNING upvotes, status, user_email";

} // namespace

// Two kinds of denial appear here, and they must not be mixed up. Rows that a caller may not see
// are filtered out, so the statement succeeds with no rows; an operation the caller has no right
// to is refused with 42501.
TEST(Profiles, TheOwnerAndGroupMatesReadOnlyTheOwnerWrites)
{
    const QString owner = makeUser(QStringLiteral("Ann"));
    const QString other = makeUser();
    ASSERT_OK(asUser(owner,
                     "UPDATE profiles SET display_name = $2, country_code = $3, updated_at = now() WHERE id = $1",
                     {owner.toUtf8(), QByteArray("Ann Lee"), QByteArray("SE")}));
    // scalar runs as superuser, so it shows the stored row whatever the policies say. Had either
    // column been null, the whole concatenation would be null and read "<null>".
    EXPECT_EQ(scalar("SELECT display_name || '/' || country_code FROM profiles WHERE id = $1", {owner.toUtf8()}),
              QStringLiteral("Ann Lee/SE"));
    // Removing the country stores null.
    ASSERT_OK(asUser(owner, "UPDATE profiles SET country_code = NULL WHERE id = $1", {owner.toUtf8()}));
    // "<null>" means that the row exists and its column is null; a missing row would read "<0
    // rows>".
    EXPECT_EQ(scalar("SELECT country_code FROM profiles WHERE id = $1", {owner.toUtf8()}), QStringLiteral("<null>"));

    // Read through the table by its owner and by the people in a group with them; by nobody else.
    const QByteArray read = "SELECT display_name FROM profiles WHERE id = $1";
    // The same statement is run by different callers, so a different result can only come from who
    // is asking. The other user gets nothing here and the name further down, once both are in a
    // group.
    EXPECT_EQ(asUser(owner, read, {owner.toUtf8()}).value(0, "display_name"), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(asAnon(read, {owner.toUtf8()}).rows.empty());
    EXPECT_TRUE(asUser(other, read, {owner.toUtf8()}).rows.empty());
    EXPECT_TRUE(asAnon("SELECT id FROM profiles").rows.empty());
    // The database is shared by the tests of this program, so attempts left by earlier ones are
    // cleared before the join below.
    admin().exec("DELETE FROM private.invite_attempts");
    const PgReply group = asUser(owner, "SELECT invite_code FROM create_trodboard_group('Readers')");
    ASSERT_OK(group);
    ASSERT_OK(asUser(other, "SELECT join_trodboard_group($1)", {group.rows[0][0]->toUtf8()}));
    EXPECT_EQ(asUser(other, read, {owner.toUtf8()}).value(0, "display_name"), QStringLiteral("Ann Lee"));
    // By now the other user can read the row, so this shows that reading does not bring writing
    // with it. RETURNING makes the number of touched rows visible: the update is accepted but
    // matches none.
    const PgReply hijack =
        asUser(other, "UPDATE profiles SET display_name = 'Mallory' WHERE id = $1 RETURNING id", {owner.toUtf8()});
    ASSERT_OK(hijack);
    EXPECT_TRUE(hijack.rows.empty());
    // The caller starts from their own row, which they may update, and tries to move it onto the
    // owner's id.
    EXPECT_REFUSED(asUser(other, "UPDATE profiles SET id = $2 WHERE id = $1", {other.toUtf8(), owner.toUtf8()}),
                   "42501");
    EXPECT_REFUSED(asUser(other, "DELETE FROM profiles WHERE id = $1", {owner.toUtf8()}), "42501");
    EXPECT_REFUSED(asUser(other, "INSERT INTO profiles (id) VALUES (gen_random_uuid())"), "42501");
    EXPECT_REFUSED(asAnon("UPDATE profiles SET display_name = 'x' WHERE id = $1", {owner.toUtf8()}), "42501");
    // 23514 is a check violation, not a missing right: the owner may write this table, but the
    // value itself is rejected.
    EXPECT_REFUSED(
        asUser(owner, "UPDATE profiles SET avatar_url = 'javascript:alert(1)' WHERE id = $1", {owner.toUtf8()}),
        "23514");
}

// Two groups cover both outcomes for a group whose creator leaves: one has a second member who
// must take over, the other has nobody left and must go. The account that stays is checked at the
// end to show that the deletion reached only the caller's.
TEST(DeleteOwnAccount, RemovesTheCallersRowsAndHandsGroupsOn)
{
    admin().exec("DELETE FROM private.invite_attempts");
    const QString leaving = makeUser(QStringLiteral("Leaving"));
    const QString staying = makeUser();
    admin().exec("INSERT INTO trodboard_members (user_id) VALUES ($1), ($2)", {leaving.toUtf8(), staying.toUtf8()});
    // There is no column list, so the values depend on the order in which the table declares its
    // columns.
    admin().exec("INSERT INTO user_daily_stats VALUES ($1, '2020-01-01', 5, 0, 0, 0)", {leaving.toUtf8()});
    const PgReply group = asUser(leaving, "SELECT id::text, invite_code FROM create_trodboard_group('Handed on')");
    ASSERT_OK(group);
    const QByteArray groupId = group.rows[0][0]->toUtf8();
    ASSERT_OK(asUser(staying, "SELECT join_trodboard_group($1)", {group.rows[0][1]->toUtf8()}));
    const PgReply alone = asUser(leaving, "SELECT id::text FROM create_trodboard_group('Alone')");
    ASSERT_OK(alone);

    // The call takes no id. Whose account goes is decided by the token alone, so a caller has no
    // way to name another one.
    ASSERT_OK(asUser(leaving, "SELECT delete_own_account()"));
    // Each query takes the user's id as its only parameter, so one loop serves them all. A query
    // that fails yields "<error: ...>", which cannot pass for "0".
    const char* const gone[] = {"SELECT count(*) FROM auth.users WHERE id = $1",
                                "SELECT count(*) FROM profiles WHERE id = $1",
                                "SELECT count(*) FROM trodboard_members WHERE user_id = $1",
                                "SELECT count(*) FROM user_daily_stats WHERE user_id = $1",
                                "SELECT count(*) FROM trodboard_group_members WHERE user_id = $1"};
    for (const char* sql : gone)
        EXPECT_EQ(scalar(sql, {leaving.toUtf8()}), QStringLiteral("0")) << sql;
    // The staying user only joined by code, so being admin now must come from the deletion.
    // PostgreSQL prints a true boolean as "t".
    EXPECT_EQ(scalar("SELECT is_admin FROM trodboard_group_members WHERE group_id = $1 AND user_id = $2",
                     {groupId, staying.toUtf8()}),
              QStringLiteral("t"));
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_groups WHERE id = $1", {alone.rows[0][0]->toUtf8()}),
              QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT count(*) FROM auth.users WHERE id = $1", {staying.toUtf8()}), QStringLiteral("1"));
}

TEST(FeatureRequests, SubmitStartsPendingWithOneVoteAndHidesTheEmail)
{
    const QString submitter = makeUser();
    const QString reader = makeUser();
    const QByteArray id = newRequestId();
    // Whatever the client sends for the vote count and the status, a new request starts pending with one vote.
    const PgReply submitted =
        asUser(submitter, kSubmit,
               {id, QByteArray("Dark mode"), QByteArray("500"), QByteArray("done"), QByteArray(" me@example.com ")});
    ASSERT_OK(submitted);
    EXPECT_EQ(submitted.value(0, "upvotes"), QStringLiteral("1"));
    EXPECT_EQ(submitted.value(0, "status"), QStringLiteral("pending"));
    // Even the sender's own RETURNING gives no address back, although one was sent.
    EXPECT_EQ(submitted.value(0, "user_email"), std::nullopt);

    // SELECT * needs the right to read each column, so the address is hidden by being null in the
    // row and not by a column that refuses to be read. The sender is treated like the other two
    // callers.
    for (const PgCaller& caller : {PgCaller::user(reader), PgCaller::user(submitter), PgCaller::anon()}) {
        const PgReply row = gateway().call(caller, "SELECT * FROM feature_request WHERE id = $1", {id});
        ASSERT_OK(row);
        ASSERT_EQ(row.rows.size(), 1u);
        EXPECT_EQ(row.value(0, "content"), QStringLiteral("Dark mode"));
        EXPECT_EQ(row.value(0, "user_email"), std::nullopt);
    }
    // Who sent it, and the address, stay with the operators; the sender is the token's user.
    EXPECT_EQ(scalar("SELECT upper(user_id::text) || ' ' || email FROM private.feature_request_submitter "
                     "WHERE request_id = $1",
                     {id}),
              submitter + QStringLiteral(" me@example.com"));
}

TEST(FeatureRequests, ASubmitterCannotBeNamedAndDirectWritesAreRefused)
{
    const QString caller = makeUser();
    const QString victim = makeUser();
    // The row has no submitter column to forge; the sender is always the token's user.
    EXPECT_REFUSED(asUser(caller, "INSERT INTO feature_request (id, content, user_id) VALUES ($1, 'x', $2)",
                          {newRequestId(), victim.toUtf8()}),
                   "42703");
    // These are the very values that a signed-in user's request ends up with, so the refusal is
    // about the caller and not the content.
    EXPECT_REFUSED(
        asAnon(kSubmit, {newRequestId(), QByteArray("x"), QByteArray("0"), QByteArray("pending"), std::nullopt}),
        "42501");

    const QByteArray id = newRequestId();
    ASSERT_OK(
        asUser(caller, kSubmit, {id, QByteArray("Widgets"), QByteArray("1"), QByteArray("pending"), std::nullopt}));
    // coalesce turns the missing address into "-"; without it the null would swallow the user id
    // as well.
    EXPECT_EQ(scalar("SELECT upper(user_id::text) || coalesce(email, '-') FROM private.feature_request_submitter "
                     "WHERE request_id = $1",
                     {id}),
              caller + QStringLiteral("-"));
    // Votes, statuses and replies are not the client's to write, not even on one's own request.
    const char* const writes[] = {"UPDATE feature_request SET upvotes = 1000 WHERE id = $1",
                                  "UPDATE feature_request SET status = 'done' WHERE id = $1",
                                  "UPDATE feature_request SET response = 'Shipped' WHERE id = $1",
                                  "DELETE FROM feature_request WHERE id = $1",
                                  "INSERT INTO feature_request_vote (request_id, user_id) VALUES ($1, auth.uid())"};
    // 42501 is stricter than an update that finds no rows: a statement that was merely filtered
    // would succeed and fail this check. The sender and a stranger are held to the same rule.
    for (const char* sql : writes) {
        SCOPED_TRACE(sql);
        EXPECT_REFUSED(asUser(caller, sql, {id}), "42501");
        EXPECT_REFUSED(asUser(victim, sql, {id}), "42501");
    }
    // The superuser's look at the row confirms that none of the attempts left a trace: still one
    // vote, still pending.
    EXPECT_EQ(scalar("SELECT upvotes || status FROM feature_request WHERE id = $1", {id}), QStringLiteral("1pending"));
}

TEST(FeatureRequests, OneVotePerSignedInUser)
{
    const QString submitter = makeUser();
    const QString fan = makeUser();
    const QByteArray id = newRequestId();
    ASSERT_OK(asUser(submitter, kSubmit,
                     {id, QByteArray("Share cards"), QByteArray("1"), QByteArray("pending"), std::nullopt}));
    // One step of a running sequence: who votes, in which direction, and the count that the
    // function must return afterwards.
    struct Case
    {
        QString voter;
        const char* upvote;
        const char* count;
    };
    // The order matters, as each count builds on the step before. The request starts at 1, the
    // sender's own vote. The fan makes it 2, and repeating that or the sender voting again leaves
    // 2. The fan's withdrawal gives 1, and repeating it changes nothing. The sender's withdrawal
    // gives 0, again only once, and voting anew gives 1.
    const Case cases[] = {{fan, "true", "2"},        {fan, "true", "2"},      {submitter, "true", "2"},
                          {fan, "false", "1"},       {fan, "false", "1"},     {submitter, "false", "0"},
                          {submitter, "false", "0"}, {submitter, "true", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upvote);
        // The id may arrive in lower case; it names the same request.
        const PgReply vote =
            asUser(c.voter, "SELECT vote_feature_request($1, $2::boolean)", {id.toLower(), QByteArray(c.upvote)});
        ASSERT_OK(vote);
        EXPECT_EQ(vote.rows[0][0], QString::fromLatin1(c.count));
    }
    // The column that readers see must agree with the last count the function returned.
    EXPECT_EQ(scalar("SELECT upvotes FROM feature_request WHERE id = $1", {id}), QStringLiteral("1"));
    // P0002 is "no data found": the id is well formed but names no request.
    EXPECT_REFUSED(asUser(fan, "SELECT vote_feature_request($1, true)", {newRequestId()}), "P0002");
    // The text stays inside one quoted argument and is judged as an id. 22023 is "invalid
    // parameter value", whereas a plain cast to uuid would have failed with 22P02.
    EXPECT_REFUSED(asUser(fan, "SELECT vote_feature_request('1; DELETE FROM feature_request', true)"), "22023");
}

TEST(Attribution, WrittenOnceForTheCallerAndReadByNobody)
{
    const QString user = makeUser();
    const QString victim = makeUser();
    // The user is named explicitly, so the same statement serves for the caller's own row and for
    // the attempts to write one for somebody else.
    const QByteArray insert =
        "INSERT INTO attribution (user_id, source, source_other, app_version) VALUES ($1, $2, $3, $4)";
    ASSERT_OK(
        asUser(user, insert, {user.toUtf8(), QByteArray("other"), QByteArray("A podcast"), QByteArray("1.0 (1)")}));
    // Left out, the user comes from the token.
    ASSERT_OK(asUser(user, "INSERT INTO attribution (source, app_version) VALUES ('friend', '1.0 (1)')"));
    // Both inserts count for the caller: the one that named them and the one that left the user
    // out. A second row for the same user is accepted.
    EXPECT_EQ(scalar("SELECT count(*) FROM attribution WHERE user_id = $1", {user.toUtf8()}), QStringLiteral("2"));

    EXPECT_REFUSED(asUser(user, insert, {victim.toUtf8(), QByteArray("ad"), std::nullopt, QByteArray("1.0 (1)")}),
                   "42501");
    EXPECT_REFUSED(asAnon(insert, {victim.toUtf8(), QByteArray("ad"), std::nullopt, QByteArray("1.0 (1)")}), "42501");
    EXPECT_REFUSED(asUser(user, "UPDATE attribution SET source = 'x'"), "42501");
    // The refused inserts named this user, and neither left a row behind.
    EXPECT_EQ(scalar("SELECT count(*) FROM attribution WHERE user_id = $1", {victim.toUtf8()}), QStringLiteral("0"));
}

TEST(NotificationOptIn, OneRowPerDeviceOwnedByTheCaller)
{
    const QString user = makeUser();
    const QString other = makeUser();
    // The gateway keys the app's upsert on the token by the caller's own row of it.
    const QByteArray upsert = "INSERT INTO notification_opt_in (device_token, updated_at) VALUES ($1, $2::timestamptz) "
                              "ON CONFLICT (device_token, user_id) DO UPDATE SET updated_at = EXCLUDED.updated_at";
    const QByteArray token = "device-" + newRequestId();
    ASSERT_OK(asUser(user, upsert, {token, QByteArray("2025-03-17T08:00:00Z")}));
    // The same device and user meet the conflict key, so this updates the first row instead of
    // adding one.
    ASSERT_OK(asUser(user, upsert, {token, QByteArray("2025-03-17T09:30:00Z")}));
    // Grouping by time and user means that a second row differing in either would give two result
    // rows, and scalar would answer "<2 rows>". The one row must carry the later time, 09:30. AT
    // TIME ZONE 'UTC' keeps the result independent of the session's time zone.
    EXPECT_EQ(
        scalar("SELECT count(*) || ' ' || to_char(updated_at AT TIME ZONE 'UTC', 'HH24:MI') || ' ' || "
               "upper(user_id::text) FROM notification_opt_in WHERE device_token = $1 GROUP BY updated_at, user_id",
               {token}),
        QStringLiteral("1 09:30 ") + user);

    // Another user can neither register a row in the owner's name, read it nor delete it.
    EXPECT_REFUSED(asUser(other, "INSERT INTO notification_opt_in (device_token, user_id) VALUES ($1, $2)",
                          {"device-" + newRequestId(), user.toUtf8()}),
                   "42501");
    // This pair of token and user already exists, yet the answer is the same 42501 as for an
    // unknown token and not a unique violation, so the reply does not tell the caller that the
    // token is registered.
    EXPECT_REFUSED(asUser(other, "INSERT INTO notification_opt_in (device_token, user_id) VALUES ($1, $2)",
                          {token, user.toUtf8()}),
                   "42501");
    const PgReply read = asUser(other, "SELECT * FROM notification_opt_in WHERE device_token = $1", {token});
    ASSERT_OK(read);
    EXPECT_TRUE(read.rows.empty());
    // The delete is accepted but finds no row that the caller may touch, so only the superuser's
    // count below proves that the owner's row survived.
    ASSERT_OK(asUser(other, "DELETE FROM notification_opt_in WHERE device_token = $1", {token}));
    EXPECT_EQ(scalar("SELECT count(*) FROM notification_opt_in WHERE device_token = $1", {token}), QStringLiteral("1"));

    // The owner's delete removes it; deleting again is no error.
    const PgReply removed =
        asUser(user, "DELETE FROM notification_opt_in WHERE device_token = $1 RETURNING device_token", {token});
    ASSERT_OK(removed);
    EXPECT_EQ(removed.rows.size(), 1u);
    ASSERT_OK(asUser(user, "DELETE FROM notification_opt_in WHERE device_token = $1", {token}));
}

TEST(NotificationOptIn, AnotherAccountRegisteringATokenLeavesTheHoldersRowAlone)
{
    const QString first = makeUser();
    const QString second = makeUser();
    // The conflict key includes the user, so one token can have a row per account. With the token
    // alone as key, the second account's upsert would collide with the first one's row.
    const QByteArray upsert = "INSERT INTO notification_opt_in (device_token, updated_at) VALUES ($1, now()) "
                              "ON CONFLICT (device_token, user_id) DO UPDATE SET updated_at = EXCLUDED.updated_at";
    const QByteArray token = "device-" + newRequestId();
    ASSERT_OK(asUser(first, upsert, {token}));
    // Whoever learnt the token registers it for themselves; the holder's registration stays theirs.
    ASSERT_OK(asUser(second, upsert, {token}));
    ASSERT_OK(asUser(second, upsert, {token}));
    // false sorts before true, so ordering by "is it the second user" puts the first user in
    // front. Ordering by the ids themselves would vary from run to run, since they are generated.
    EXPECT_EQ(scalar("SELECT string_agg(upper(user_id::text), ',' ORDER BY user_id = $2) FROM notification_opt_in "
                     "WHERE device_token = $1",
                     {token, second.toUtf8()}),
              first + QLatin1Char(',') + second);
    // Two rows hold this token by now, but each account sees just its own.
    EXPECT_EQ(asUser(first, "SELECT * FROM notification_opt_in WHERE device_token = $1", {token}).rows.size(), 1u);
    // Each removes only its own row.
    ASSERT_OK(asUser(second, "DELETE FROM notification_opt_in WHERE device_token = $1", {token}));
    // scalar needs exactly one row here, so this shows both that the second user's row is gone and
    // that the remaining one is the first user's.
    EXPECT_EQ(scalar("SELECT upper(user_id::text) FROM notification_opt_in WHERE device_token = $1", {token}), first);
}
