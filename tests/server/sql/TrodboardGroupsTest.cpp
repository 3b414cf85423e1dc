// Group procedures: membership and admin checks, invite codes, and their rate limit.
#include "SqlTestEnvironment.h"

#include <QRegularExpression>

using namespace vexlo::test;

namespace {

// The id is kept in upper case, to compare with ids from the other queries; an empty id means that
// the creation failed.
struct Group
{
    QString id;
    QString code;
};

// A refusal or an unexpected number of rows comes back as an empty Group instead of failing here,
// so a test has to check the id where it matters.
Group createGroup(const QString& admin, const QByteArray& name = "Walkers")
{
    const PgReply reply =
        asUser(admin, "SELECT upper(id::text) AS id, invite_code FROM create_trodboard_group($1)", {name});
    if (!reply.ok || reply.rows.size() != 1)
        return {};
    return {*reply.value(0, "id"), *reply.value(0, "invite_code")};
}

// Turns the outcome of a join into one text: the group's id, a null marker for an unknown code,
// which is a successful reply, or the SQLSTATE of an error. A failed comparison with the id then
// prints the reason.
QString join(const QString& user, const QString& code)
{
    const PgReply reply = asUser(user, "SELECT upper(join_trodboard_group($1)::text)", {code.toUtf8()});
    return reply.ok && reply.rows.size() == 1 ? reply.rows[0][0].value_or(QStringLiteral("<null>"))
                                              : QStringLiteral("<error ") + QString::fromLatin1(reply.sqlState) + '>';
}

// Clears a caller's recorded misses so each test starts inside its limit.
void forgetAttempts()
{
    // The delete has no condition, so it empties the table for all callers; the test of malformed
    // codes relies on that when it counts the rows.
    admin().exec("DELETE FROM private.invite_attempts");
}

} // namespace

TEST(TrodboardGroups, CreateMakesTheCallerTheAdminWithAFourCharacterCode)
{
    const QString admin = makeUser();
    const Group group = createGroup(admin, "  Morning walkers  ");
    ASSERT_FALSE(group.id.isEmpty());
    // A to Z and 2 to 9 are 34 characters, which makes 34 * 34 * 34 * 34 = 1336336 possible codes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z2-9]{4}$")).match(group.code).hasMatch())
        << group.code.toStdString();

    // The creator is a member from the start, so the count is 1. Booleans arrive as PostgreSQL's
    // text, t or f.
    const PgReply list = asUser(admin, "SELECT upper(id::text) AS id, name, invite_code, is_admin, member_count, "
                                       "joined_at FROM list_my_trodboard_groups()");
    ASSERT_OK(list);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.value(0, "id"), group.id);
    EXPECT_EQ(list.value(0, "name"), QStringLiteral("Morning walkers"));
    EXPECT_EQ(list.value(0, "invite_code"), group.code);
    EXPECT_EQ(list.value(0, "is_admin"), QStringLiteral("t"));
    EXPECT_EQ(list.value(0, "member_count"), QStringLiteral("1"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(*list.value(0, "joined_at")).hasMatch());
}

// Trimming comes before the check for an empty name, so three spaces and a newline are refused.
// The upper bound lies between 50 and 51 characters; fifty accented letters pass although they
// take 100 bytes in UTF-8.
TEST(TrodboardGroups, NamesAreTrimmedAndBounded)
{
    const QString admin = makeUser();
    const QByteArray refused[] = {"", "   \n", QByteArray(51, 'x')};
    for (const QByteArray& name : refused) {
        SCOPED_TRACE(name.constData());
        EXPECT_REFUSED(asUser(admin, "SELECT * FROM create_trodboard_group($1)", {name}), "22023");
    }
    EXPECT_FALSE(createGroup(admin, QByteArray(50, 'x')).id.isEmpty());
    // Fifty user-perceived characters, not bytes.
    EXPECT_FALSE(createGroup(admin, QString(50, QChar(0x00e9)).toUtf8()).id.isEmpty());
}

// A set drops repeats, so 30 entries mean 30 different codes. Thirty also stays below the fifty
// groups that one creator may have.
TEST(TrodboardGroups, InvitesAreNeverTheSameCode)
{
    const QString admin = makeUser();
    QSet<QString> codes;
    for (int i = 0; i < 30; ++i)
        codes.insert(createGroup(admin, "Group " + QByteArray::number(i)).code);
    EXPECT_EQ(codes.size(), 30);
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_groups WHERE invite_code !~ '^[A-Z2-9]{4}$'"),
              QStringLiteral("0"));
    // The table keeps to the alphabet whoever writes it: no 0, no 1, no lower case, exactly four.
    for (const char* code : {"AB01", "abcd", "ABC", "ABCDE"}) {
        SCOPED_TRACE(code);
        // The local admin hides the function of that name, hence the full qualification. 23514 is
        // check_violation: the table's own constraint stops the insert, even on the admin
        // connection.
        EXPECT_REFUSED(vexlo::test::admin().exec("INSERT INTO trodboard_groups (name, invite_code) VALUES ('x', $1)",
                                                 {QByteArray(code)}),
                       "23514");
    }
}

TEST(TrodboardGroups, JoinByCodeAndListMembers)
{
    forgetAttempts();
    const QString admin = makeUser(QStringLiteral("Ann Lee"), QStringLiteral("SE"));
    const QString member = makeUser();
    const Group group = createGroup(admin);
    // The code arrives as typed: lower case with spaces around it.
    EXPECT_EQ(join(member, QStringLiteral("  ") + group.code.toLower() + QStringLiteral(" ")), group.id);
    // Joining again answers the same group and adds nobody.
    EXPECT_EQ(join(member, group.code), group.id);

    const PgReply members = asUser(member,
                                   "SELECT upper(user_id::text) AS user_id, display_name, country_code, "
                                   "is_admin FROM list_trodboard_group_members($1)",
                                   {group.id.toUtf8()});
    ASSERT_OK(members);
    ASSERT_EQ(members.rows.size(), 2u);
    // The admin comes first in the list. The member was made without a name and shows null, where
    // the preview gives an empty text for a nameless admin.
    EXPECT_EQ(members.value(0, "user_id"), admin);
    EXPECT_EQ(members.value(0, "display_name"), QStringLiteral("Ann Lee"));
    EXPECT_EQ(members.value(0, "country_code"), QStringLiteral("SE"));
    EXPECT_EQ(members.value(0, "is_admin"), QStringLiteral("t"));
    EXPECT_EQ(members.value(1, "user_id"), member);
    EXPECT_EQ(members.value(1, "display_name"), std::nullopt);
    EXPECT_EQ(members.value(1, "is_admin"), QStringLiteral("f"));
    EXPECT_EQ(asUser(admin, "SELECT member_count FROM list_my_trodboard_groups()").value(0, "member_count"),
              QStringLiteral("2"));
}

// An unknown code is answered by a null in a successful reply, with the 404 set beside it. Raising
// an error instead would roll the transaction back, and the record of the miss with it.
TEST(TrodboardGroups, AnUnknownCodeAnswersGroupNotFoundAndIsRecorded)
{
    forgetAttempts();
    const QString user = makeUser();
    const PgReply reply = asUser(user, "SELECT join_trodboard_group($1)", {QByteArray("ZZZZ")});
    ASSERT_OK(reply);
    ASSERT_EQ(reply.rows.size(), 1u);
    EXPECT_EQ(reply.rows[0][0], std::nullopt);
    EXPECT_EQ(reply.responseStatus, QStringLiteral("404"));
    EXPECT_EQ(reply.responseError, QStringLiteral("group_not_found"));
    // The miss survived the request's commit, so it counts against the caller.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM private.invite_attempts WHERE caller = $1", {("user:" + user.toLower()).toUtf8()}),
        QStringLiteral("1"));
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_group_members WHERE user_id = $1", {user.toUtf8()}),
              QStringLiteral("0"));
}

// The preview takes the code in lower case, and from an admin's full name with leading spaces it
// gives the first word alone. The join by a new user brings the member count to two.
TEST(TrodboardGroups, PreviewShowsTheGroupToSignedOutCallers)
{
    forgetAttempts();
    const QString admin = makeUser(QStringLiteral("  Ann Marie Lee"));
    const Group group = createGroup(admin, "Lunch walks");
    EXPECT_EQ(join(makeUser(), group.code), group.id);

    const PgReply preview = asAnon("SELECT upper(id::text) AS id, name, member_count, admin_first_name "
                                   "FROM get_trodboard_group_preview($1)",
                                   {group.code.toLower().toUtf8()});
    ASSERT_OK(preview);
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.value(0, "id"), group.id);
    EXPECT_EQ(preview.value(0, "name"), QStringLiteral("Lunch walks"));
    EXPECT_EQ(preview.value(0, "member_count"), QStringLiteral("2"));
    EXPECT_EQ(preview.value(0, "admin_first_name"), QStringLiteral("Ann"));

    // An admin without a name gives an empty text, never null; an unknown code gives no rows.
    const Group unnamed = createGroup(makeUser());
    // QString() equals an empty text but not an absent value, so a null in the reply would fail
    // here.
    EXPECT_EQ(asAnon("SELECT admin_first_name FROM get_trodboard_group_preview($1)", {unnamed.code.toUtf8()})
                  .value(0, "admin_first_name"),
              QString());
    const PgReply unknown = asAnon("SELECT * FROM get_trodboard_group_preview('ZZZZ')");
    ASSERT_OK(unknown);
    EXPECT_TRUE(unknown.rows.empty());
}

// After five misses the sixth lookup is refused with P0429, even though its code is real. The
// allowance goes by caller and is shared by preview and join: the misses here come from the
// preview, and the join is refused too.
TEST(TrodboardGroups, InviteLookupsAreRateLimitedPerCaller)
{
    forgetAttempts();
    const QString walker = makeUser();
    const QString bystander = makeUser();
    const Group real = createGroup(makeUser());
    // Five misses inside ten minutes use up the short window...
    const char* const misses[] = {"ZZZ2", "ZZZ3", "ZZZ4", "ZZZ5", "ZZZ6"};
    for (const char* code : misses)
        ASSERT_OK(asUser(walker, "SELECT * FROM get_trodboard_group_preview($1)", {QByteArray(code)}));
    // ... after which even a real code is refused, by preview and by join alike.
    EXPECT_REFUSED(asUser(walker, "SELECT * FROM get_trodboard_group_preview($1)", {real.code.toUtf8()}), "P0429");
    EXPECT_REFUSED(asUser(walker, "SELECT join_trodboard_group($1)", {real.code.toUtf8()}), "P0429");
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_group_members WHERE user_id = $1", {walker.toUtf8()}),
              QStringLiteral("0"));
    // Another caller keeps its own allowance.
    EXPECT_EQ(join(bystander, real.code), real.id);

    // Misses older than the short window still count toward the daily limit of twenty.
    forgetAttempts();
    // Rows two hours old lie outside the ten minutes but inside the day, so the daily limit alone
    // can refuse. The caller is stored as a user: prefix and the id in lower case; with the id in
    // upper case the rows would not count against the walker and the join would go through.
    admin().exec("INSERT INTO private.invite_attempts (caller, attempted_at) "
                 "SELECT $1, now() - interval '2 hours' FROM generate_series(1, 20)",
                 {("user:" + walker.toLower()).toUtf8()});
    EXPECT_REFUSED(asUser(walker, "SELECT join_trodboard_group($1)", {real.code.toUtf8()}), "P0429");
}

// Without a signed-in user the allowance goes by the client address, the third argument of asAnon.
// Asking for the same code five times is five misses.
TEST(TrodboardGroups, AnonymousPreviewsAreLimitedPerClientAddress)
{
    forgetAttempts();
    for (int i = 0; i < 5; ++i)
        ASSERT_OK(asAnon("SELECT * FROM get_trodboard_group_preview('YYYY')", {}, "198.51.100.7"));
    EXPECT_REFUSED(asAnon("SELECT * FROM get_trodboard_group_preview('YYYY')", {}, "198.51.100.7"), "P0429");
    // Another address has its own allowance.
    ASSERT_OK(asAnon("SELECT * FROM get_trodboard_group_preview('YYYY')", {}, "198.51.100.8"));
}

// The five codes use up exactly the five misses of the short window. A sixth in this list would be
// refused with P0429 instead of giving an empty reply, unless the attempts were cleared in
// between.
TEST(TrodboardGroups, MalformedCodesAreMissesWithoutALookup)
{
    forgetAttempts();
    const QString user = makeUser();
    // Injection text, wrong lengths and the refused digits 0 and 1 are data that matches no group.
    const char* const codes[] = {"' OR 1=1 --", "ABC", "ABCDE", "AB01", ""};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        const PgReply reply = asUser(user, "SELECT * FROM get_trodboard_group_preview($1)", {QByteArray(code)});
        ASSERT_OK(reply);
        EXPECT_TRUE(reply.rows.empty());
    }
    // Malformed codes are recorded like other misses. The count is not limited to this caller, so
    // it needs the table to be emptied at the start.
    EXPECT_EQ(scalar("SELECT count(*) FROM private.invite_attempts"), QStringLiteral("5"));
}

// A non-member is refused with 42501 whichever procedure reads the group: members, board, month
// winners or streak. Leaving a group that one is not in is refused in the same way.
TEST(TrodboardGroups, NonMembersCannotReadAGroup)
{
    const QString admin = makeUser();
    const QString outsider = makeUser();
    const Group group = createGroup(admin);
    EXPECT_REFUSED(asUser(outsider, "SELECT * FROM list_trodboard_group_members($1)", {group.id.toUtf8()}), "42501");
    EXPECT_REFUSED(asUser(outsider, "SELECT * FROM get_trodboard('2025-03-17', 100, 'steps', $1)", {group.id.toUtf8()}),
                   "42501");
    EXPECT_REFUSED(
        asUser(outsider, "SELECT * FROM get_trodboard_month_winners(2025, 3, 'steps', $1)", {group.id.toUtf8()}),
        "42501");
    EXPECT_REFUSED(
        asUser(outsider, "SELECT * FROM get_trodboard_streak('2025-03-17', 'steps', $1)", {group.id.toUtf8()}),
        "42501");
    EXPECT_REFUSED(asUser(outsider, "SELECT leave_trodboard_group($1)", {group.id.toUtf8()}), "42501");
    // The tables show a non-member nothing, not even the invite code.
    const char* const reads[] = {"SELECT * FROM trodboard_groups WHERE id = $1",
                                 "SELECT * FROM trodboard_group_members WHERE group_id = $1"};
    for (const char* sql : reads) {
        const PgReply reply = asUser(outsider, sql, {group.id.toUtf8()});
        ASSERT_OK(reply);
        EXPECT_TRUE(reply.rows.empty()) << sql;
        // The same statement gives the admin one row, which shows that the outsider's empty reply
        // comes from who is asking and not from a statement that finds nothing.
        EXPECT_EQ(asUser(admin, sql, {group.id.toUtf8()}).rows.size(), 1u) << sql;
    }
    // And nobody writes the group tables directly.
    EXPECT_REFUSED(asUser(outsider,
                          "INSERT INTO trodboard_group_members (group_id, user_id, is_admin) "
                          "VALUES ($1, $2, true)",
                          {group.id.toUtf8(), outsider.toUtf8()}),
                   "42501");
    // Even the group's admin is refused a direct update; the name and the members change through
    // the procedures.
    EXPECT_REFUSED(asUser(admin, "UPDATE trodboard_groups SET invite_code = 'AAAA' WHERE id = $1", {group.id.toUtf8()}),
                   "42501");
}

// The refusals run first, as a plain member and as an outsider, so that the unchanged name and the
// two members can be checked before the admin changes anything.
TEST(TrodboardGroups, OnlyTheAdminRenamesRemovesAndDeletes)
{
    forgetAttempts();
    const QString admin = makeUser();
    const QString member = makeUser();
    const QString outsider = makeUser();
    const Group group = createGroup(admin, "Original");
    ASSERT_EQ(join(member, group.code), group.id);

    struct Case
    {
        const char* sql;
        QList<std::optional<QByteArray>> params;
    };
    const Case cases[] = {
        {"SELECT rename_trodboard_group($1, 'Taken over')", {group.id.toUtf8()}},
        {"SELECT remove_trodboard_group_member($1, $2)", {group.id.toUtf8(), admin.toUtf8()}},
        {"SELECT delete_trodboard_group($1)", {group.id.toUtf8()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_REFUSED(asUser(member, c.sql, c.params), "42501");
        EXPECT_REFUSED(asUser(outsider, c.sql, c.params), "42501");
    }
    EXPECT_EQ(scalar("SELECT name FROM trodboard_groups WHERE id = $1", {group.id.toUtf8()}),
              QStringLiteral("Original"));
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_group_members WHERE group_id = $1", {group.id.toUtf8()}),
              QStringLiteral("2"));

    ASSERT_OK(asUser(admin, "SELECT rename_trodboard_group($1, ' Renamed ')", {group.id.toUtf8()}));
    EXPECT_EQ(scalar("SELECT name FROM trodboard_groups WHERE id = $1", {group.id.toUtf8()}),
              QStringLiteral("Renamed"));
    EXPECT_REFUSED(asUser(admin, "SELECT rename_trodboard_group($1, '  ')", {group.id.toUtf8()}), "22023");
    // The group's id is passed as the user id: a valid uuid that belongs to no member, which gives
    // P0002, PostgreSQL's no_data_found. The admin's own id is refused differently, with 22023; an
    // admin goes by leaving the group.
    EXPECT_REFUSED(asUser(admin, "SELECT remove_trodboard_group_member($1, $1)", {group.id.toUtf8()}), "P0002");
    EXPECT_REFUSED(asUser(admin, "SELECT remove_trodboard_group_member($1, $2)", {group.id.toUtf8(), admin.toUtf8()}),
                   "22023");
    ASSERT_OK(asUser(admin, "SELECT remove_trodboard_group_member($1, $2)", {group.id.toUtf8(), member.toUtf8()}));
    EXPECT_REFUSED(asUser(member, "SELECT * FROM list_trodboard_group_members($1)", {group.id.toUtf8()}), "42501");

    ASSERT_OK(asUser(admin, "SELECT delete_trodboard_group($1)", {group.id.toUtf8()}));
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_groups WHERE id = $1", {group.id.toUtf8()}), QStringLiteral("0"));
}

// When the admin leaves, the remaining member becomes admin, so the group is not left without one.
// When that member leaves too, the group itself is deleted.
TEST(TrodboardGroups, LeavingHandsTheGroupOnOrRemovesItWhenEmpty)
{
    forgetAttempts();
    const QString admin = makeUser();
    const QString member = makeUser();
    const Group group = createGroup(admin);
    ASSERT_EQ(join(member, group.code), group.id);

    ASSERT_OK(asUser(admin, "SELECT leave_trodboard_group($1)", {group.id.toUtf8()}));
    EXPECT_TRUE(asUser(admin, "SELECT * FROM list_my_trodboard_groups()").rows.empty());
    EXPECT_EQ(asUser(member, "SELECT is_admin FROM list_my_trodboard_groups()").value(0, "is_admin"),
              QStringLiteral("t"));

    ASSERT_OK(asUser(member, "SELECT leave_trodboard_group($1)", {group.id.toUtf8()}));
    EXPECT_EQ(scalar("SELECT count(*) FROM trodboard_groups WHERE id = $1", {group.id.toUtf8()}), QStringLiteral("0"));
}

TEST(TrodboardGroups, GroupIdsMustBeUuids)
{
    const QString user = makeUser();
    const char* const ids[] = {"not-a-uuid", "'; DROP TABLE trodboard_groups; --", ""};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        EXPECT_REFUSED(asUser(user, "SELECT leave_trodboard_group($1)", {QByteArray(id)}), "22023");
    }
    // to_regclass gives null for a table that does not exist, so getting the name back means that
    // it is still there.
    EXPECT_EQ(scalar("SELECT to_regclass('public.trodboard_groups')::text"), QStringLiteral("trodboard_groups"));
}

TEST(TrodboardGroups, InjectionTextInANameStaysData)
{
    const QString admin = makeUser();
    const QByteArray name = "x'); DROP TABLE trodboard_groups; --";
    const Group group = createGroup(admin, name);
    ASSERT_FALSE(group.id.isEmpty());
    // The name has to come back character for character, quote included: it was passed as a
    // parameter and is not part of the statement.
    EXPECT_EQ(scalar("SELECT name FROM trodboard_groups WHERE id = $1", {group.id.toUtf8()}), QString::fromUtf8(name));
    EXPECT_EQ(scalar("SELECT to_regclass('public.trodboard_groups')::text"), QStringLiteral("trodboard_groups"));
}

TEST(TrodboardGroups, GroupsAndCreatorsHaveLimits)
{
    forgetAttempts();
    const QString creator = makeUser();
    // The creator is the first member, so the 499 inserted directly bring the group to exactly
    // 500.
    const Group full = createGroup(creator, "Crowd");
    // Fill the group to 500 members behind the procedures' back.
    ASSERT_OK(vexlo::test::admin().exec(
        "WITH made AS (INSERT INTO auth.users SELECT gen_random_uuid() FROM generate_series(1, 499) RETURNING id) "
        "INSERT INTO trodboard_group_members (group_id, user_id) SELECT $1, id FROM made",
        {full.id.toUtf8()}));
    // This would be member 501, refused with P0409. The creator's repeated join passes on the same
    // full group, so the limit does not apply to someone already in it.
    const QString late = makeUser();
    EXPECT_REFUSED(asUser(late, "SELECT join_trodboard_group($1)", {full.code.toUtf8()}), "P0409");
    // A member who joins again still gets the group.
    EXPECT_EQ(join(creator, full.code), full.id);

    // Fifty groups a creator; the next is refused.
    for (int i = 1; i < 50; ++i)
        ASSERT_FALSE(createGroup(creator, "Group " + QByteArray::number(i)).id.isEmpty()) << i;
    // Crowd and the 49 groups of the loop make fifty, so this is the 51st. P0429 is also the code
    // of the invite limit.
    EXPECT_REFUSED(asUser(creator, "SELECT * FROM create_trodboard_group('One too many')"), "P0429");
}
