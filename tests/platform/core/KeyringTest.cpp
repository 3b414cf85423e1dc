/*
 * Exercises an in-memory secret store and a wrapper that moves secrets into a JSON file when that
 * store refuses them. Two helpers start an asynchronous read or write and run the Qt event loop
 * until the callback has filled a local, so the tests read as plain sequences of steps. The
 * wrapper tests keep their own pointer to the wrapped store and flip its failure switches or look
 * into it directly. The steps of a test build on the entries left by the steps before, so their
 * order matters.
 */
#include "platform/core/Keyring.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// Reads `key` and waits for the answer, which never comes inside the call.
Keyring::ReadResult readBack(Keyring& keyring, const QString& key)
{
    // The outer optional tells "no answer yet" from an answer that carries neither a secret nor an
    // error.
    std::optional<Keyring::ReadResult> answer;
    keyring.read(key, [&](Keyring::ReadResult result) { answer = std::move(result); });
    // No events have run since the call, so a callback invoked inside read() would show up here.
    EXPECT_FALSE(answer.has_value()) << "answers later";
    // The callback writes to a local of this function, so it has to run before the return. The
    // wait processes events for up to two seconds to let it arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    // After a timeout the caller gets a default result; the failure is already recorded. The
    // helper uses EXPECT because ASSERT only works in functions that return void.
    return answer.value_or(Keyring::ReadResult{});
}

// Returns the error of the write, or nullopt when it succeeded. Passing an empty secret asks for
// removal.
std::optional<QString> writeAndWait(Keyring& keyring, const QString& key, const QString& secret)
{
    // A successful write also answers nullopt, so the error alone cannot show that the callback
    // has run.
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
    // A key that was never written gives neither a secret nor an error, which keeps "missing"
    // apart from "could not be read".
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).secret, std::nullopt);
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).error, std::nullopt);

    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s1")), std::nullopt);
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("other"), QStringLiteral("o1")), std::nullopt);
    EXPECT_EQ(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s2")), std::nullopt);
    EXPECT_EQ(readBack(keyring, QStringLiteral("session")).secret, QStringLiteral("s2"));
    // Three writes under two keys leave two entries: "s2" took the place of "s1".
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
    // ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(locked.error.has_value());
    // An error text may be shown or logged, so it must not carry the stored value.
    EXPECT_FALSE(locked.error->contains(QStringLiteral("s1")));

    keyring.failWrites = true;
    EXPECT_TRUE(writeAndWait(keyring, QStringLiteral("session"), QStringLiteral("s2")).has_value());
    EXPECT_TRUE(writeAndWait(keyring, QStringLiteral("session"), QString()).has_value());
    // Reads still fail at this point, so the check uses stored(), which is not affected by
    // failReads. Neither the replacement nor the removal got through.
    EXPECT_EQ(keyring.stored(QStringLiteral("session")), QStringLiteral("s1"));
}

TEST(FileFallbackKeyring, AWorkingKeyringHoldsEverySecretItselfAndNoFileIsWritten)
{
    QTemporaryDir dir;
    auto keyring = std::make_shared<MemoryKeyring>();
    FileFallbackKeyring secrets(keyring, dir.filePath(QStringLiteral("keyring/backend.json")));
    EXPECT_EQ(writeAndWait(secrets, QStringLiteral("session"), QStringLiteral("s-1")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), QStringLiteral("s-1"));
    EXPECT_EQ(readBack(secrets, QStringLiteral("session")).secret, QStringLiteral("s-1"));
    // Checked after a write and a read, so neither of them may touch the disk while the keyring
    // works.
    EXPECT_FALSE(QFileInfo::exists(secrets.path()));
    EXPECT_EQ(writeAndWait(secrets, QStringLiteral("session"), QString()), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), std::nullopt);
}

TEST(FileFallbackKeyring, WhatARefusingKeyringCannotHoldIsKeptInAUserOnlyFileThatOutlivesTheRun)
{
    QTemporaryDir dir;
    // The "keyring" folder does not exist yet. The wrapper has to create it, and its permissions
    // are checked below as well.
    const QString path = dir.filePath(QStringLiteral("keyring/backend.json"));
    auto keyring = std::make_shared<MemoryKeyring>();
    keyring->failWrites = true;
    keyring->failReads = true;
    // Set up before either wrapper is built, so that the count of log lines further down covers
    // both from their start.
    test::LogCapture log;
    FileFallbackKeyring run(keyring, path);
    // Nothing stored yet: a locked keyring reads as empty, not as an error that would stop a sign-in.
    const auto before = readBack(run, QStringLiteral("session"));
    EXPECT_EQ(before.secret, std::nullopt);
    EXPECT_EQ(before.error, std::nullopt);

    // The write counts as a success although the keyring refused it, because the file took the
    // secret.
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QStringLiteral("s-1")), std::nullopt);
    EXPECT_EQ(writeAndWait(run, QStringLiteral("account"), QStringLiteral("a-1")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), std::nullopt) << "the keyring itself holds nothing";
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, QStringLiteral("s-1"));
    EXPECT_EQ(writeAndWait(run, QStringLiteral("session"), QStringLiteral("s-2")), std::nullopt);
    // For a file of the current user Qt may report the User flags beside the Owner flags, so they
    // are masked out. What remains must be exactly owner read and write (0600); a group or other
    // bit would break the equality. The folder also needs the owner's execute bit to be entered
    // (0700).
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The next run finds both: a restart keeps the session.
    FileFallbackKeyring next(keyring, path);
    // The keyring still fails both ways and holds nothing, so these values can only come from the
    // file.
    EXPECT_EQ(readBack(next, QStringLiteral("session")).secret, QStringLiteral("s-2"));
    EXPECT_EQ(readBack(next, QStringLiteral("account")).secret, QStringLiteral("a-1"));
    // Each run says once where the secrets are, and never what they are.
    const QStringList told = log.linesContaining(QStringLiteral("readable by you only"));
    // Two wrappers give two lines, even though the first one alone wrote to the file three times.
    EXPECT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("s-1")) || line.contains(QStringLiteral("s-2")) ||
                     line.contains(QStringLiteral("a-1")))
            << line.toStdString();
    }
    // The size check above does not stop the test, and first() must not be called on an empty
    // list.
    if (!told.isEmpty()) {
        EXPECT_TRUE(told.first().contains(path)) << told.first().toStdString();
    }

    // Signing out removes the kept secret; the last one gone takes the file with it.
    EXPECT_EQ(writeAndWait(next, QStringLiteral("session"), QString()), std::nullopt);
    // The older wrapper wrote this secret itself but sees the removal made by the other one. Reads
    // therefore have to follow the file, not a copy remembered from earlier writes.
    EXPECT_EQ(readBack(run, QStringLiteral("session")).secret, std::nullopt);
    EXPECT_EQ(readBack(run, QStringLiteral("account")).secret, QStringLiteral("a-1"));
    EXPECT_EQ(writeAndWait(next, QStringLiteral("account"), QString()), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FileFallbackKeyring, AKeyringThatAnswersAgainTakesTheNewestSecretOutOfTheFile)
{
    QTemporaryDir dir;
    auto keyring = std::make_shared<MemoryKeyring>();
    // Written straight to the keyring, past the wrapper, so that a stale value is waiting there.
    ASSERT_EQ(writeAndWait(*keyring, QStringLiteral("session"), QStringLiteral("old")), std::nullopt);
    FileFallbackKeyring secrets(keyring, dir.filePath(QStringLiteral("backend.json")));
    // The keyring refuses a newer session: the file's copy is the newest, so it is what a read answers.
    keyring->failWrites = true;
    ASSERT_EQ(writeAndWait(secrets, QStringLiteral("session"), QStringLiteral("newer")), std::nullopt);
    // Reads of the keyring work here and would give "old", so the wrapper has to prefer the file.
    EXPECT_EQ(readBack(secrets, QStringLiteral("session")).secret, QStringLiteral("newer"));

    keyring->failWrites = false;
    ASSERT_EQ(writeAndWait(secrets, QStringLiteral("session"), QStringLiteral("newest")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("session")), QStringLiteral("newest"));
    // Since the file wins over the keyring, a leftover "newer" would hide "newest" from the read
    // below.
    EXPECT_FALSE(QFileInfo::exists(secrets.path())) << "no copy stays in the file";
    EXPECT_EQ(readBack(secrets, QStringLiteral("session")).secret, QStringLiteral("newest"));
}

TEST(FileFallbackKeyring, AFileLoosenedByHandIsMadeUserOnlyAndADamagedOneReadsAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backend.json"));
    auto keyring = std::make_shared<MemoryKeyring>();
    keyring->failReads = true;
    keyring->failWrites = true;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One usable entry, one empty string and one value that is not a string. The block closes
        // the file, which flushes it before the wrapper reads it.
        file.write(R"({"session":"s-1","empty":"","number":4})");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    FileFallbackKeyring secrets(keyring, path);
    EXPECT_EQ(readBack(secrets, QStringLiteral("session")).secret, QStringLiteral("s-1"));
    // The number 4 is not turned into text; the entry reads as absent.
    EXPECT_EQ(readBack(secrets, QStringLiteral("number")).secret, std::nullopt);
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{not json");
    }
    // The same wrapper has already read "s-1" from the good file, so this also shows that the file
    // is read again. Damage gives the same answer as a missing key, with no error.
    const auto damaged = readBack(secrets, QStringLiteral("session"));
    EXPECT_EQ(damaged.secret, std::nullopt);
    EXPECT_EQ(damaged.error, std::nullopt);
    // A write replaces what could not be read.
    EXPECT_EQ(writeAndWait(secrets, QStringLiteral("session"), QStringLiteral("s-2")), std::nullopt);
    EXPECT_EQ(readBack(secrets, QStringLiteral("session")).secret, QStringLiteral("s-2"));
}
