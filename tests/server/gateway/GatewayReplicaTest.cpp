// A replica that stops answering (its processes stopped: the kernel still takes its connections) holds no
// request longer than the read deadline, and nothing that goes to the primary waits on it.
#include "GatewayTestEnvironment.h"

#include "server/gateway/PgPool.h"
#include "tests/server/ClusterProcesses.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <future>

using namespace vexlo::test;

TEST(GatewayReplica, AStoppedReplicaHoldsNoRequestAndThePrimaryAnswersAtOnce)
{
    // A checkpoint first, so that the base backup's own has little left to write.
    ASSERT_TRUE(admin().exec("CHECKPOINT").ok);
    PgCluster standby;
    ASSERT_TRUE(standby.startStandbyOf(cluster())) << standby.error().toStdString();
    vexlo::server::PgPool replica(standby.authenticatorConnInfo(), 4, 300);
    TestGatewayOptions options;
    options.readPool = &replica;
    options.replicaDeadlineMs = 300;
    options.replicaAsideMs = 60000;
    const TestGateway gateway(options);
    const Session walker = signIn();
    ASSERT_FALSE(walker.accessToken.isEmpty());
    const QList<QByteArray> anonymous{"apikey: " + gateway.publicKey(), "Content-Type: application/json"};
    const QList<QByteArray> signedIn{"apikey: " + gateway.publicKey(), "Authorization: Bearer " + walker.accessToken,
                                     "Content-Type: application/json"};
    const auto read = [&] { return send(gateway.port(), "GET", "/rest/v1/feature_request?select=id", {}, anonymous); };
    const auto write = [&] {
        return send(gateway.port(), "PATCH", "/rest/v1/profiles?id=eq." + walker.userId.toUtf8(),
                    R"({"display_name":"Still here"})", signedIn);
    };
    // The replica serves, its connections pooled.
    ASSERT_STATUS(read(), 200);
    ASSERT_STATUS(read(), 200);

    const StoppedCluster stopped(standby);
    ASSERT_GE(stopped.pids().size(), 3);
    QElapsedTimer timer;
    timer.start();
    // A read in flight on the replica, and a write beside it: the write never waits on the replica.
    auto stalled = std::async(std::launch::async, read);
    QThread::msleep(50);
    QElapsedTimer writing;
    writing.start();
    EXPECT_STATUS(write(), 204);
    EXPECT_LT(writing.elapsed(), 1000) << "a write to the primary waited on the replica";
    const HttpReply first = stalled.get();
    EXPECT_STATUS(first, 200);
    EXPECT_LT(timer.elapsed(), 1500) << "the read waited past its deadline before the primary answered it";
    // The replica is set aside: later reads go straight to the primary.
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        EXPECT_STATUS(read(), 200);
        EXPECT_LT(timer.elapsed(), 250) << "read " << i << " waited on the replica set aside";
    }
    EXPECT_EQ(scalar("SELECT display_name FROM profiles WHERE id = $1", {walker.userId.toUtf8()}),
              QStringLiteral("Still here"));
}
