#include "platform/core/Keyring.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// Reads `key` and waits for the answer, which never comes inside the call.
Keyring::ReadResult readBack(Keyring& keyring, const QString& key)
{
    std::optional<Keyring::ReadResult> answer;
    keyring.read(key, [&](Keyring::ReadResult result) { answer = std::move(result); });
    EXPECT_FALSE(answer.has_value()) << "answers later";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    return answer.value_or(Keyring::ReadResult{});
}

std::optional<QString> writeAndWait(Keyring& keyring, const QString& key, const QString& secret)
{
    bool done = false;
    std::optional<QString> error;
    keyring.write(key, secret, [&](std::optional<QString> e) {
        error = std::move(e);
        done = true;
    });
    EXPECT_FALSE(done) << "answers later";
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    return error;
}

} // namespace

TEST(MemoryKeyring, KeepsReplacesAndRemovesEntriesByKey)
{
    MemoryKeyring keyring;
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).secret, std::nullopt);
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).error, std::nullopt);

    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s1")), std::nullopt);
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("other"), QStringLiteral("o1")), std::nullopt);
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s2")), std::nullopt);
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).secret, QStringLiteral("s2"));
    EXPECT_EQ(keyring.entries().size(), 2u);

    // An empty secret removes the entry; removing one that is not there works too.
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("session"), QString()), std::nullopt);
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("never"), QString()), std::nullopt);
    EXPECT_EQ(keyring.stored(QStringLiteral("session")), std::nullopt);
    EXPECT_EQ(readBack(keyring, QStringLiteral("other")).secret, QStringLiteral("o1"));
}

TEST(MemoryKeyring, ALockedKeyringAnswersAnErrorWithoutTheSecretAndKeepsWhatItHeld)
{
    MemoryKeyring keyring;
    ASSERT_EQ(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s1")), std::nullopt);

    keyring.failReads = true;
    const Keyring::ReadResult locked = readBack(keyring, QStringLiteral("session"));
    EXPECT_EQ(locked.secret, std::nullopt);
    ASSERT_TRUE(locked.error.has_value());
    EXPECT_FALSE(locked.error->contains(QStringLiteral("s1")));

    keyring.failWrites = true;
    EXPECT_TRUE(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s2")).has_value());
    EXPECT_TRUE(writeAndWait(keyring, QStringLiteral("session"), QString()).has_value());
    EXPECT_EQ(keyring.stored(QStringLiteral("session")), QStringLiteral("s1"));
}

TEST(RunFallbackKeyring, AWorkingKeyringHoldsEverySecretItself)
{
    auto keyring = std::make_shared<MemoryKeyring>();
    RunFallbackKeyring run(keyring);
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QStringLiteral("s-1")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), QStringLiteral("s-1"));
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, QStringLiteral("s-1"));
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QString()), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), std::nullopt);
}

TEST(RunFallbackKeyring, WhatARefusingKeyringCannotHoldIsKeptForTheRun)
{
    auto keyring = std::make_shared<MemoryKeyring>();
    keyring->failWrites = true;
    keyring->failReads = true;
    RunFallbackKeyring run(keyring);
    // Nothing stored yet: a locked keyring reads as empty, not as an error that would stop a sign-in.
    const auto before = readBack(run, QStringLiteral("session"));
    EXPECT_EQ(before.secret, std::nullopt);
    EXPECT_EQ(before.error, std::nullopt);

    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QStringLiteral("s-1")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), std::nullopt) << "the keyring itself holds nothing";
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, QStringLiteral("s-1"));
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QStringLiteral("s-2")), std::nullopt);
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, QStringLiteral("s-2"));

    // Signing out removes the kept secret too.
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QString()), std::nullopt);
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, std::nullopt);

    // A second keyring of the same kind starts empty: nothing outlives the run.
    RunFallbackKeyring next(keyring);
    EXPECT_EQ(writeAndWait(run, QStringLiteral("account"), QStringLiteral("a-1")), std::nullopt);
    EXPECT_EQ(readBack(next, QStringLiteral("account")).secret, std::nullopt);
}
