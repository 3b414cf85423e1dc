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
        ASSERT_TRUE(m_cluster.start()) << m_cluster.error().toStdString();
        const auto migrate = run(program, {QStringLiteral("migrate"), QStringLiteral("--database"),
                                           QString::fromUtf8(m_cluster.superuserConnInfo())});
        ASSERT_EQ(migrate.exitCode, 0) << migrate.err.toStdString();
        ASSERT_TRUE(m_cluster.enableAuthenticator()) << m_cluster.error().toStdString();
        const QString dataDir = m_dir.filePath(QStringLiteral("server"));
        m_serve.start(program, {QStringLiteral("serve"), QStringLiteral("--database"),
                                QString::fromUtf8(m_cluster.authenticatorConnInfo()), QStringLiteral("--listen"),
                                QStringLiteral("127.0.0.1:0"), QStringLiteral("--data-dir"), dataDir});
        ASSERT_TRUE(m_serve.waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && m_serve.waitForReadyRead(20000))
            out += m_serve.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("listening ")) << out.constData();
        m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(out.mid(10).trimmed().toUInt());
        const auto key = run(program, {QStringLiteral("public-key"), QStringLiteral("--data-dir"), dataDir});
        ASSERT_EQ(key.exitCode, 0) << key.err.toStdString();
        m_publicKey = key.out.trimmed();
    }

    ~MigratedGateway()
    {
        if (m_serve.state() == QProcess::Running) {
            ::kill(pid_t(m_serve.processId()), SIGTERM);
            m_serve.waitForFinished(10000);
        }
    }

    const QString& baseUrl() const { return m_baseUrl; }
    const QString& publicKey() const { return m_publicKey; }
    PgCluster& cluster() { return m_cluster; }

private:
    PgCluster m_cluster;
    QTemporaryDir m_dir;
    QProcess m_serve;
    QString m_baseUrl;
    QString m_publicKey;
};

/// Registers one gateway for the whole test program in `*gateway`: `program` is the built vexlo-server.
class MigratedGatewayEnvironment : public ::testing::Environment
{
public:
    MigratedGatewayEnvironment(MigratedGateway** gateway, QString program)
        : m_gateway(gateway), m_program(std::move(program))
    {
    }
    void SetUp() override
    {
        *m_gateway = new MigratedGateway;
        (*m_gateway)->start(m_program);
    }
    void TearDown() override
    {
        delete *m_gateway;
        *m_gateway = nullptr;
    }

private:
    MigratedGateway** m_gateway;
    QString m_program;
};

} // namespace vexlo::test
