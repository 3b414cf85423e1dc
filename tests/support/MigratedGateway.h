#pragma once
// The built vexlo-server in front of a private, migrated cluster, started once per test program: its
// environment starts it before the first test and stops it after the last.
#include "tests/support/PgCluster.h"
#include "tests/support/ProcessRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace vexlo::test {

class MigratedGateway
{
public:
    /// Starts the cluster, migrates it with `vexlo-server migrate` and serves it on a free loopback port.
    void start(const QString& program)
    {
        ASSERT_TRUE(cluster_.start()) << cluster_.error().toStdString();
        const auto migrate = run(program, {QStringLiteral("migrate"), QStringLiteral("--database"),
                                           QString::fromUtf8(cluster_.superuserConnInfo())});
        ASSERT_EQ(migrate.exitCode, 0) << migrate.err.toStdString();
        ASSERT_TRUE(cluster_.enableAuthenticator()) << cluster_.error().toStdString();
        const QString dataDir = dir_.filePath(QStringLiteral("server"));
        serve_.start(program, {QStringLiteral("serve"), QStringLiteral("--database"),
                               QString::fromUtf8(cluster_.authenticatorConnInfo()), QStringLiteral("--listen"),
                               QStringLiteral("127.0.0.1:0"), QStringLiteral("--data-dir"), dataDir});
        ASSERT_TRUE(serve_.waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && serve_.waitForReadyRead(20000))
            out += serve_.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("listening ")) << out.constData();
        baseUrl_ = QStringLiteral("http://127.0.0.1:%1").arg(out.mid(10).trimmed().toUInt());
        const auto key = run(program, {QStringLiteral("public-key"), QStringLiteral("--data-dir"), dataDir});
        ASSERT_EQ(key.exitCode, 0) << key.err.toStdString();
        publicKey_ = key.out.trimmed();
    }

    ~MigratedGateway()
    {
        if (serve_.state() == QProcess::Running) {
            ::kill(pid_t(serve_.processId()), SIGTERM);
            serve_.waitForFinished(10000);
        }
    }

    const QString& baseUrl() const { return baseUrl_; }
    const QString& publicKey() const { return publicKey_; }
    PgCluster& cluster() { return cluster_; }

private:
    PgCluster cluster_;
    QTemporaryDir dir_;
    QProcess serve_;
    QString baseUrl_;
    QString publicKey_;
};

/// Registers one gateway for the whole test program in `*gateway`: `program` is the built vexlo-server.
class MigratedGatewayEnvironment : public ::testing::Environment
{
public:
    MigratedGatewayEnvironment(MigratedGateway** gateway, QString program)
        : gateway_(gateway), program_(std::move(program))
    {
    }
    void SetUp() override
    {
        *gateway_ = new MigratedGateway;
        (*gateway_)->start(program_);
    }
    void TearDown() override
    {
        delete *gateway_;
        *gateway_ = nullptr;
    }

private:
    MigratedGateway** gateway_;
    QString program_;
};

} // namespace vexlo::test
