/*
 * Starts one database cluster before the first test, migrates it and opens two connections that
 * all tests share: a superuser's for setup and checks, and the gateway's, over which calls are
 * made as a given user or as anonymous. The accessors dereference pointers that only SetUp fills,
 * so they may not be used before it has run, for instance while static objects are built. Rows
 * stay between tests, so each test makes its own users.
 */
#include "SqlTestEnvironment.h"

#include "server/sql/Migrations.h"

namespace vexlo::test {

namespace {

PgCluster* g_cluster = nullptr;
PgClient* g_admin = nullptr;
PgClient* g_gateway = nullptr;

class SqlEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_cluster = new PgCluster;
        ASSERT_TRUE(g_cluster->start()) << g_cluster->error().toStdString();
        g_admin = new PgClient(g_cluster->superuserConnInfo());
        ASSERT_TRUE(g_admin->isConnected()) << g_admin->error().toStdString();
        const server::MigrationOutcome outcome = server::applyMigrations(g_admin->handle());
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        ASSERT_TRUE(g_cluster->enableAuthenticator()) << g_cluster->error().toStdString();
        g_gateway = new PgClient(g_cluster->authenticatorConnInfo());
        ASSERT_TRUE(g_gateway->isConnected()) << g_gateway->error().toStdString();
    }

    // Connections close before their server goes away. Deleting a null pointer is harmless, so
    // this also works when SetUp stopped halfway.
    void TearDown() override
    {
        delete g_gateway;
        delete g_admin;
        delete g_cluster;
        g_gateway = nullptr;
        g_admin = nullptr;
        g_cluster = nullptr;
    }
};

// Registered while static objects are built, so that it is in place before the tests run.
// GoogleTest owns the environment and deletes it.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new SqlEnvironment);

} // namespace

PgCluster& cluster()
{
    return *g_cluster;
}
PgClient& admin()
{
    return *g_admin;
}
PgClient& gateway()
{
    return *g_gateway;
}

// Returns an empty id when the insert fails. The profile is only updated here, so inserting the
// account must already have created it. An empty name or country is stored as null, not as empty
// text.
QString makeUser(const QString& displayName, const QString& countryCode)
{
    const PgReply reply =
        admin().exec(QByteArrayLiteral("INSERT INTO auth.users DEFAULT VALUES RETURNING upper(id::text)"));
    if (!reply.ok || reply.rows.size() != 1)
        return {};
    const QString id = *reply.rows[0][0];
    std::optional<QByteArray> name;
    std::optional<QByteArray> country;
    if (!displayName.isEmpty())
        name = displayName.toUtf8();
    if (!countryCode.isEmpty())
        country = countryCode.toUtf8();
    admin().exec(QByteArrayLiteral("UPDATE profiles SET display_name = $2, country_code = $3 WHERE id = $1"),
                 {id.toUtf8(), name, country});
    return id;
}

PgReply asUser(const QString& userId, const QByteArray& sql, const QList<std::optional<QByteArray>>& params)
{
    return gateway().call(PgCaller::user(userId), sql, params);
}

PgReply asAnon(const QByteArray& sql, const QList<std::optional<QByteArray>>& params, const QByteArray& clientIp)
{
    return gateway().call(PgCaller::anon(clientIp), sql, params);
}

QString scalar(const QByteArray& sql, const QList<std::optional<QByteArray>>& params)
{
    const PgReply reply = admin().exec(sql, params);
    if (!reply.ok)
        return QStringLiteral("<error: ") + reply.message + QLatin1Char('>');
    // Checked before the value is read, so a query that finds nothing gives "<0 rows>" instead of
    // an access past the end.
    if (reply.rows.size() != 1 || reply.rows[0].size() != 1)
        return QStringLiteral("<%1 rows>").arg(reply.rows.size());
    return reply.rows[0][0].value_or(QStringLiteral("<null>"));
}

} // namespace vexlo::test
