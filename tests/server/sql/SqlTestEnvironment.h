#pragma once
// The one cluster of this test program, migrated, and helpers that make users and call as them.
#include "tests/support/PgCluster.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

namespace vexlo::test {

PgCluster& cluster();
/// The superuser's connection, for setup and for looking behind the policies.
PgClient& admin();
/// The gateway's connection: the `authenticator` role, switched per call.
PgClient& gateway();

/// A new account (and so a profile) with an optional display name and country; its id in upper case.
QString makeUser(const QString& displayName = {}, const QString& countryCode = {});

/// Calls as a signed-in user, as anonymous.
PgReply asUser(const QString& userId, const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {});
PgReply asAnon(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {},
               const QByteArray& clientIp = QByteArrayLiteral("192.0.2.1"));

/// The single value of a superuser query, or "<error: ...>" / "<null>".
QString scalar(const QByteArray& sql, const QList<std::optional<QByteArray>>& params = {});

} // namespace vexlo::test

// Failure output names the refusal or the rows, not just "false".
#define EXPECT_REFUSED(reply, state)                                                                                   \
    do {                                                                                                               \
        const auto& refusedReply = (reply);                                                                            \
        EXPECT_FALSE(refusedReply.ok) << "expected a refusal with " << (state);                                        \
        EXPECT_EQ(refusedReply.sqlState, QByteArray(state)) << refusedReply.message.toStdString();                     \
    } while (false)
#define ASSERT_OK(reply)                                                                                               \
    do {                                                                                                               \
        const auto& okReply = (reply);                                                                                 \
        ASSERT_TRUE(okReply.ok) << okReply.sqlState.constData() << " " << okReply.message.toStdString();               \
    } while (false)
