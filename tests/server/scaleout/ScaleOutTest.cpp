// Gateways are stateless across machines: two of them share their signing keys and avatar storage, write to a
// primary and read from its hot standby, and what one writes the other reads.
#include "server/sql/Migrations.h"
#include "tests/support/GatewayProcess.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestPrinting.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vexlo::test;

namespace {

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'p');

HttpHeaders as(const QByteArray& key, const QByteArray& bearer = {})
{
    return {{"apikey", key}, {"Authorization", "Bearer " + (bearer.isEmpty() ? key : bearer)}};
}

QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

/// The world board of today as `headers` read it through `gateway`, polled until `accept` holds or 20 s passed.
HttpReply boardWhen(const GatewayProcess& gateway, const HttpHeaders& headers,
                    const std::function<bool(const QJsonArray&)>& accept)
{
    const QByteArray body =
        json(QJsonObject{{QStringLiteral("p_date"), QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate)},
                         {QStringLiteral("p_limit"), 50},
                         {QStringLiteral("p_rank_by"), QStringLiteral("steps")}});
    HttpReply reply;
    for (int attempt = 0; attempt < 100; ++attempt) {
        reply = httpRequest("POST", gateway.baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"), body, headers);
        if (reply.status == 200 && accept(reply.json().array()))
            return reply;
        QThread::msleep(200);
    }
    return reply;
}

bool holds(const QJsonArray& rows, const QString& userId)
{
    return std::any_of(rows.begin(), rows.end(), [&](const QJsonValue& row) {
        return row.toObject().value(QStringLiteral("user_id")).toString().compare(userId, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

TEST(ScaleOut, TwoGatewaysOnAPrimaryAndAHotStandbyServeOneBackend)
{
    PgCluster primary;
    ASSERT_TRUE(primary.start()) << primary.error().toStdString();
    {
        PgClient admin(primary.superuserConnInfo());
        const vexlo::server::MigrationOutcome migrated = vexlo::server::applyMigrations(admin.handle());
        ASSERT_TRUE(migrated.ok) << migrated.error.toStdString();
    }
    ASSERT_TRUE(primary.enableAuthenticator()) << primary.error().toStdString();
    PgCluster standby;
    ASSERT_TRUE(standby.startStandbyOf(primary)) << standby.error().toStdString();
    PgClient replica(standby.superuserConnInfo());
    ASSERT_EQ(replica.exec("SELECT pg_is_in_recovery()::text").rows.at(0).at(0), QStringLiteral("true"));

    // What the gateways share: the signing keys and the avatar store. Each has a data directory of its own.
    QTemporaryDir shared;
    const QStringList sharedOptions{
        QStringLiteral("--read-database"),     QString::fromUtf8(standby.authenticatorConnInfo()),
        QStringLiteral("--jwt-key-file"),      shared.filePath(QStringLiteral("keys/jwt.key")),
        QStringLiteral("--identity-key-file"), shared.filePath(QStringLiteral("keys/identity.key")),
        QStringLiteral("--storage-dir"),       shared.filePath(QStringLiteral("storage"))};
    QTemporaryDir own;
    GatewayProcess first(QStringLiteral(VEXLO_SERVER_PROGRAM), primary.authenticatorConnInfo(),
                         own.filePath(QStringLiteral("first")));
    GatewayProcess second(QStringLiteral(VEXLO_SERVER_PROGRAM), primary.authenticatorConnInfo(),
                          own.filePath(QStringLiteral("second")));
    first.setExtraArguments(sharedOptions);
    second.setExtraArguments(sharedOptions);
    ASSERT_TRUE(first.start()) << first.error().toStdString();
    ASSERT_TRUE(second.start()) << second.error().toStdString();
    const QByteArray key = first.publicKey();
    ASSERT_FALSE(key.isEmpty()) << first.error().toStdString();
    EXPECT_EQ(second.publicKey(), key) << "one key for both";

    // A session opened through one gateway is good at the other at once, before the standby may have seen it.
    const SignedInUser walker = signInNewUser(first.baseUrl(), key, QStringLiteral("Scaled Walker"));
    ASSERT_TRUE(walker.error.isEmpty()) << walker.error.toStdString();
    const HttpHeaders asWalker = as(key, walker.accessToken);
    const HttpReply stats =
        httpRequest("POST", second.baseUrl() + QStringLiteral("/rest/v1/rpc/get_world_stats"), "{}", asWalker);
    EXPECT_EQ(stats.status, 200) << stats.body.constData();
    const HttpReply groups =
        httpRequest("POST", second.baseUrl() + QStringLiteral("/rest/v1/rpc/list_my_trodboard_groups"), "{}", asWalker);
    EXPECT_EQ(groups.status, 200) << groups.body.constData();

    // A write through the first: the walker takes part and uploads today.
    ASSERT_EQ(httpRequest("POST", first.baseUrl() + QStringLiteral("/rest/v1/trodboard_members"),
                          json(QJsonObject{{QStringLiteral("user_id"), walker.userId}}), asWalker)
                  .status,
              201);
    const HttpReply uploaded =
        httpRequest("POST", first.baseUrl() + QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date"),
                    json(QJsonArray{QJsonObject{
                        {QStringLiteral("user_id"), walker.userId},
                        {QStringLiteral("date"), QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate)},
                        {QStringLiteral("steps"), 12345},
                        {QStringLiteral("distance"), 9.1},
                        {QStringLiteral("calories"), 400.0},
                        {QStringLiteral("flights_climbed"), 4}}}),
                    asWalker + HttpHeaders{{"Prefer", "resolution=merge-duplicates"}});
    ASSERT_EQ(uploaded.status, 201) << uploaded.body.constData();

    // ... is read through the second, from the standby.
    const HttpReply seen =
        boardWhen(second, as(key), [&](const QJsonArray& rows) { return holds(rows, walker.userId); });
    ASSERT_EQ(seen.status, 200) << seen.body.constData();
    EXPECT_TRUE(holds(seen.json().array(), walker.userId)) << seen.body.constData();

    // An avatar stored through the first is served by the second.
    const QString object = walker.userId.toLower() + QStringLiteral("/avatar-1.png");
    const HttpReply stored =
        httpRequest("POST", first.baseUrl() + QStringLiteral("/storage/v1/object/avatars/") + object, kPng,
                    asWalker + HttpHeaders{{"Content-Type", "image/png"}});
    ASSERT_EQ(stored.status, 200) << stored.body.constData();
    const HttpReply served =
        httpRequest("GET", second.baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/") + object);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, kPng);

    // Reads really come from the standby: with the primary gone the second still answers the board.
    primary.stop();
    const HttpReply fromStandby =
        boardWhen(second, as(key), [&](const QJsonArray& rows) { return holds(rows, walker.userId); });
    EXPECT_EQ(fromStandby.status, 200) << fromStandby.body.constData();
    EXPECT_TRUE(holds(fromStandby.json().array(), walker.userId));
    // Writes need the primary and say so.
    const HttpReply refused = httpRequest("POST", second.baseUrl() + QStringLiteral("/rest/v1/trodboard_members"),
                                          json(QJsonObject{{QStringLiteral("user_id"), walker.userId}}), asWalker);
    EXPECT_EQ(refused.status, 503) << refused.body.constData();
}
