// The migration runner against databases of their own: from empty, again, after a change, and a broken file.
#include "SqlTestEnvironment.h"

#include "server/sql/Migrations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>

using namespace vexlo::test;
using vexlo::server::applyMigrations;
using vexlo::server::migrationFiles;

namespace {

// A database of the test's own, dropped again at the end.
class ScratchDatabase
{
public:
    // The name is joined into the SQL because an identifier cannot be a bound parameter. It is
    // unquoted, so it must be a plain lower-case name: PostgreSQL folds it to lower case, while
    // the connection string takes it literally. The first drop clears what an interrupted run left
    // behind.
    explicit ScratchDatabase(const QByteArray& name) : name_(name)
    {
        admin().exec("DROP DATABASE IF EXISTS " + name_);
        created_ = admin().exec("CREATE DATABASE " + name_).ok;
        QByteArray info = cluster().superuserConnInfo();
        // replace does nothing when the text is not found, so the superuser's connection string
        // has to contain exactly "dbname=postgres" for the client to reach the new database.
        info.replace("dbname=postgres", "dbname=" + name_);
        client_ = std::make_unique<PgClient>(info);
    }
    ~ScratchDatabase()
    {
        // The connection has to close first, because PostgreSQL refuses to drop a database that
        // still has sessions. Left to the member's own destruction, it would close only after this
        // body had run.
        client_.reset();
        admin().exec("DROP DATABASE IF EXISTS " + name_);
    }
    // A constructor cannot use ASSERT_TRUE, so it only records what happened, and each test
    // asserts this before using the database.
    [[nodiscard]] bool ready() const { return created_ && client_->isConnected(); }
    PgClient& client() { return *client_; }
    // Reads from this scratch database, unlike the free function of the same name, which asks the
    // shared one. Anything but exactly one row also comes back as an "<error: ...>" text, so it
    // cannot match an expected value.
    QString scalar(const QByteArray& sql)
    {
        const PgReply reply = client_->exec(sql);
        return reply.ok && reply.rows.size() == 1 ? reply.rows[0][0].value_or(QStringLiteral("<null>"))
                                                  : QStringLiteral("<error: ") + reply.message + QLatin1Char('>');
    }

private:
    QByteArray name_;
    bool created_ = false;
    std::unique_ptr<PgClient> client_;
};

// WriteOnly truncates, so writing to the same path again replaces the file, which the test of a
// changed migration relies on. The file is closed on return, so the runner reads the full text.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(Migrations, FilesAreNumberedAndSorted)
{
    const QStringList files = migrationFiles(QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR));
    ASSERT_GE(files.size(), 4);
    // Position and number must agree: index 0 needs "0001_" and index 9 needs "0010_". A gap, a
    // duplicate number or a wrong sort order therefore fails at the first file it shifts.
    for (int i = 0; i < files.size(); ++i)
        EXPECT_TRUE(files[i].startsWith(QStringLiteral("%1_").arg(i + 1, 4, 10, QLatin1Char('0'))))
            << files[i].toStdString();
}

TEST(Migrations, ApplyFromEmptyThenASecondRunDoesNothing)
{
    ScratchDatabase database("migrate_from_empty");
    ASSERT_TRUE(database.ready());

    const auto first = applyMigrations(database.client().handle());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    QStringList expected = migrationFiles(QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR));
    // Applied versions are reported without the ".sql" ending, so its four characters are cut from
    // the expected names.
    for (QString& name : expected)
        name.chop(4);
    EXPECT_EQ(first.applied, expected);
    EXPECT_EQ(database.scalar("SELECT count(*) FROM schema_migrations"), QString::number(expected.size()));
    // A recorded version alone does not prove that its SQL ran, so one known function is looked up
    // too. The count of 1 also rules out a second overload.
    EXPECT_EQ(database.scalar("SELECT count(*) FROM pg_proc WHERE proname = 'get_trodboard'"), QStringLiteral("1"));

    const auto second = applyMigrations(database.client().handle());
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_TRUE(second.applied.isEmpty());
    EXPECT_EQ(database.scalar("SELECT count(*) FROM schema_migrations"), QString::number(expected.size()));
}

TEST(Migrations, TwoRunnersAtOnceApplyEachFileOnce)
{
    ScratchDatabase database("migrate_concurrently");
    ASSERT_TRUE(database.ready());
    // Each thread needs a connection of its own, because one PostgreSQL connection cannot be used
    // by two threads at the same time.
    QByteArray info = cluster().superuserConnInfo();
    info.replace("dbname=postgres", "dbname=migrate_concurrently");
    PgClient other(info);
    ASSERT_TRUE(other.isConnected());

    vexlo::server::MigrationOutcome first;
    vexlo::server::MigrationOutcome second;
    std::thread runner([&] { second = applyMigrations(other.handle()); });
    first = applyMigrations(database.client().handle());
    // Joining comes before the first assertion for two reasons: "second" is written by the other
    // thread, and a failing ASSERT returns from the test, where destroying a thread that was not
    // joined would end the program.
    runner.join();
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // How the files are split between the runners is left open. One may apply all of them and the
    // other none; only the sum has to equal the number of files.
    EXPECT_EQ(first.applied.size() + second.applied.size(),
              migrationFiles(QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR)).size());
    EXPECT_EQ(database.scalar("SELECT count(*) = count(DISTINCT version) FROM schema_migrations"), QStringLiteral("t"));
}

// The second run sees a changed first file and a new, valid second one. That table b is missing
// afterwards shows that the run stopped at the change and did not skip over it.
TEST(Migrations, AnAppliedFileThatChangedStopsTheRun)
{
    ScratchDatabase database("migrate_changed");
    ASSERT_TRUE(database.ready());
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0001_first.sql")), "CREATE TABLE a (x int);"));
    ASSERT_TRUE(applyMigrations(database.client().handle(), dir.path()).ok);

    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0001_first.sql")), "CREATE TABLE a (x int, y int);"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0002_second.sql")), "CREATE TABLE b (x int);"));
    const auto outcome = applyMigrations(database.client().handle(), dir.path());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("changed since it was applied"))) << outcome.error.toStdString();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'b'"), QStringLiteral("0"));
}

TEST(Migrations, ABrokenFileChangesNothingAndLaterFilesWait)
{
    ScratchDatabase database("migrate_broken");
    ASSERT_TRUE(database.ready());
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0001_good.sql")), "CREATE TABLE a (x int);"));
    // The first statement is valid and the second fails, so the file breaks halfway. Table "half"
    // may not exist afterwards, which holds only if a file is applied as a whole or not at all.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0002_broken.sql")),
                          "CREATE TABLE half (x int); SELECT no_such_function();"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("0003_later.sql")), "CREATE TABLE c (x int);"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("notes.sql")), "this is not a migration"));

    const auto outcome = applyMigrations(database.client().handle(), dir.path());
    EXPECT_FALSE(outcome.ok);
    // What succeeded before the failure stays applied and is reported. Versions are listed without
    // their ending, while the error names the full file.
    EXPECT_EQ(outcome.applied, QStringList{QStringLiteral("0001_good")});
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("0002_broken.sql"))) << outcome.error.toStdString();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM pg_tables WHERE tablename IN ('half', 'c')"), QStringLiteral("0"));
    EXPECT_EQ(database.scalar("SELECT string_agg(version, ',') FROM schema_migrations"), QStringLiteral("0001_good"));
}

// A database that has rows already gets the world board's running totals built from them, and the metres of
// earlier demo seeds (their ids are name-based) become kilometres; no one else's figures change.
TEST(Migrations, BuildTheBoardTotalsOfExistingRowsAndMendDemoMetres)
{
    ScratchDatabase database("migrate_existing_rows");
    ASSERT_TRUE(database.ready());
    QTemporaryDir dir;
    const QDir source(QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR));
    const QStringList files = migrationFiles(source.path());
    // The schema is built in two stages, split at migration 0006. The pattern has to match the
    // whole name, and indexOf gives -1 if no file does, which the assertion below catches before
    // mid uses the position.
    const qsizetype boards = files.indexOf(QRegularExpression(QStringLiteral("0006_.*")));
    ASSERT_GE(boards, 0);
    for (const QString& file : files.mid(0, boards))
        ASSERT_TRUE(QFile::copy(source.filePath(file), dir.filePath(file)));
    ASSERT_TRUE(applyMigrations(database.client().handle(), dir.path()).ok);

    PgClient& db = database.client();
    // The first digit of the third group is the uuid's version: 5 in the demo id marks it as
    // name-based, 4 in the other as random. The ids are fixed because this digit, and the order of
    // the two, decide the results below.
    const QByteArray demo = "6f1d8a52-3c4b-5e0a-9d7e-2b5c8f1a4e36";
    const QByteArray real = "0b7d3c1e-9a2f-4c6d-8e1b-5a3f7c9d2e41";
    ASSERT_TRUE(db.exec("INSERT INTO auth.users (id) VALUES ($1), ($2)", {demo, real}).ok);
    // No WHERE is needed: the database is new, and its only profiles are those of the two accounts
    // just inserted.
    ASSERT_TRUE(db.exec("UPDATE profiles SET country_code = CASE WHEN id = $1 THEN 'US' ELSE 'SE' END", {demo}).ok);
    ASSERT_TRUE(db.exec("INSERT INTO trodboard_members (user_id) VALUES ($1), ($2)", {demo, real}).ok);
    // The demo row holds 5123.4 metres. The real user's 900 is a large figure that is already in
    // kilometres, so a migration that went by size instead of by id would be caught.
    ASSERT_TRUE(db.exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                        "VALUES ($1, '2026-03-01', 7000, 5123.4, 0, 0), ($2, '2026-03-01', 6000, 4.25, 0, 0), "
                        "($2, '2026-03-02', 1000, 900, 0, 0)",
                        {demo, real})
                    .ok);

    // The earlier files stay in place unchanged, so the second run passes over them and applies
    // only those from 0006 on, now against existing rows.
    for (const QString& file : files.mid(boards))
        ASSERT_TRUE(QFile::copy(source.filePath(file), dir.filePath(file)));
    const auto migrated = applyMigrations(db.handle(), dir.path());
    ASSERT_TRUE(migrated.ok) << migrated.error.toStdString();

    // The real user's id starts with 0 and sorts before the demo's 6, so their two days come
    // first, untouched. The demo's 5123.4 metres became 5.1234 kilometres.
    EXPECT_EQ(database.scalar("SELECT string_agg(distance::text, ',' ORDER BY user_id, date) FROM user_daily_stats"),
              QStringLiteral("4.25,900,5.1234"));
    const PgReply board = db.exec("SELECT rank, country_code, steps, distance FROM get_trodboard('2026-03-01', 10, "
                                  "'distance')");
    ASSERT_OK(board);
    ASSERT_EQ(board.rows.size(), 2u);
    // On that day 5.1234 beats 4.25, so the demo user's country leads. The real user's 900 belongs
    // to the next day and does not count here.
    EXPECT_EQ(board.value(0, "country_code"), QStringLiteral("US"));
    EXPECT_EQ(board.value(0, "distance"), QStringLiteral("5.1234"));
    const PgReply month = db.exec("SELECT steps, distance FROM get_trodboard('2026-03-02', 10, 'distance', NULL, "
                                  "'2026-03-01')");
    ASSERT_OK(month);
    // With a start date, both days are added up: 6000 + 1000 steps and 4.25 + 900 kilometres put
    // the real user first.
    EXPECT_EQ(month.value(0, "steps"), QStringLiteral("7000"));
    EXPECT_EQ(month.value(0, "distance"), QStringLiteral("904.25"));
    // The totals cover all three rows: 7000 + 6000 + 1000 steps, and 5.1234 + 4.25 + 900
    // kilometres, so they must be built from the corrected distance.
    EXPECT_EQ(database.scalar("SELECT concat_ws(',', total_users, all_time_steps, all_time_distance) "
                              "FROM get_world_stats()"),
              QStringLiteral("2,14000,909.3734"));
    // Both countries have 7000 steps, so this also fixes the order of a tie. string_agg has no
    // ORDER BY here and takes the rows as the function returns them.
    EXPECT_EQ(database.scalar("SELECT string_agg(country_code || ':' || total_steps, ',') FROM get_top_countries(10)"),
              QStringLiteral("SE:7000,US:7000"));
}

TEST(Migrations, EveryTableHasRowLevelSecurity)
{
    // string_agg over no rows is null, which coalesce turns into "none"; otherwise the failure
    // lists the offending tables by name. relkind 'r' limits the search to ordinary tables,
    // leaving out views and indexes.
    EXPECT_EQ(scalar("SELECT coalesce(string_agg(n.nspname || '.' || c.relname, ','), 'none') FROM pg_class c "
                     "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r' "
                     "AND n.nspname IN ('public', 'auth', 'private') AND NOT c.relrowsecurity"),
              QStringLiteral("none"));
}

// A definer function runs with its owner's rights. If it took the caller's search path, the caller
// could choose which objects its unqualified names find.
TEST(Migrations, EveryDefinerFunctionFixesItsSearchPath)
{
    // A function without any settings has a null proconfig, which unnest turns into no rows, so
    // NOT EXISTS holds and the function is listed too.
    EXPECT_EQ(scalar("SELECT coalesce(string_agg(p.proname, ','), 'none') FROM pg_proc p "
                     "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.prosecdef "
                     "AND n.nspname IN ('public', 'auth', 'private') "
                     "AND NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%')"),
              QStringLiteral("none"));
}

TEST(Migrations, ClientRolesReachNoInternalTable)
{
    struct Case
    {
        const char* sql;
    };
    const Case cases[] = {{"SELECT * FROM auth.users"},
                          {"SELECT * FROM private.invite_attempts"},
                          {"SELECT * FROM private.feature_request_submitter"},
                          {"SELECT * FROM schema_migrations"},
                          {"SELECT * FROM attribution"},
                          {"INSERT INTO auth.users DEFAULT VALUES"},
                          {"CREATE TABLE public.planted (x int)"}};
    const QString user = makeUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_REFUSED(asUser(user, c.sql), "42501");
        EXPECT_REFUSED(asAnon(c.sql), "42501");
    }
}

// A right missing for the role gives 42501 before the arguments matter, so none of these calls has
// to name something that exists.
TEST(Migrations, SignedInProceduresRefuseAnonymousCallers)
{
    const char* const calls[] = {"SELECT * FROM list_my_trodboard_groups()",
                                 "SELECT * FROM create_trodboard_group('x')", "SELECT join_trodboard_group('ABCD')",
                                 "SELECT delete_own_account()",
                                 "SELECT vote_feature_request('00000000-0000-0000-0000-000000000000', true)"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        EXPECT_REFUSED(asAnon(call), "42501");
    }
}

TEST(Migrations, TheGatewaysLoginRoleHoldsNoRightsOfItsOwn)
{
    // Without SET ROLE the gateway's connection reaches nothing: every request must pick a role.
    const char* const statements[] = {"SELECT * FROM trodboard_members", "SELECT * FROM profiles",
                                      "SELECT * FROM list_my_trodboard_groups()"};
    // exec sends the statement as it is, whereas the other tests go through call with a caller.
    for (const char* sql : statements)
        EXPECT_REFUSED(gateway().exec(sql), "42501");
    // Its sessions start with a time limit and the served schema first.
    const PgReply settings = gateway().exec("SELECT current_setting('statement_timeout') AS timeout, "
                                            "current_setting('search_path') AS path");
    ASSERT_OK(settings);
    EXPECT_EQ(settings.value(0, "timeout"), QStringLiteral("10s"));
    // pg_temp is named last on purpose: when a search path leaves it out, PostgreSQL looks for
    // tables in the temporary schema first, and a temporary table could then hide a served one.
    EXPECT_EQ(settings.value(0, "path"), QStringLiteral("public, pg_temp"));
}

TEST(Migrations, ClaimsWithoutAUsableSubjectAreNoUser)
{
    struct Case
    {
        QByteArray claims;
        const char* state;
    };
    // A missing or empty subject counts as not signed in and gives 42501. One that is present but
    // malformed fails in the conversion to uuid instead, which is 22P02.
    const Case cases[] = {{"{}", "42501"},
                          {R"({"role":"authenticated"})", "42501"},
                          {R"({"sub":""})", "42501"},
                          {R"({"sub":"not-a-uuid"})", "22P02"},
                          {"", "42501"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims.constData());
        // The caller is filled in by hand, because the role has to be the signed-in one while the
        // claims are unusable. The role alone must not be enough.
        PgCaller caller;
        caller.role = PgCaller::Role::Authenticated;
        caller.claims = c.claims;
        EXPECT_REFUSED(gateway().call(caller, "SELECT * FROM list_my_trodboard_groups()"), c.state);
    }
}
