/*
 * Reads and writes single secrets by key, either through QtKeychain jobs or in a map, and hands
 * the result to a callback. The keyring side starts one self-deleting job per call and answers
 * when that job finishes; the map side does its work at once and posts only the answer. Both treat
 * an absent entry as a normal outcome and an empty secret as a request to remove.
 */
#include "platform/backend/SecretStore.h"

#include "platform/core/MainThread.h"

#include <qt6keychain/keychain.h>

namespace vexlo::backend {

namespace {
const QString keyringService = QStringLiteral("com.korvanel.Vexlo.backend");
}

void KeyringSecretStore::read(const QString& key, std::function<void(ReadResult)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(keyringService);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // EntryNotFound is kept apart from real failures: a missing entry answers with both fields
        // empty, while any other error answers with its text. A stored empty text also counts as
        // no secret.
        if (read->error() != QKeychain::NoError && read->error() != QKeychain::EntryNotFound)
            done({std::nullopt, read->errorString()});
        else if (read->error() == QKeychain::EntryNotFound || read->textData().isEmpty())
            done({});
        else
            done({read->textData(), std::nullopt});
    });
    job->start();
}

void KeyringSecretStore::write(const QString& key, const QString& secret,
                               std::function<void(std::optional<QString>)> done)
{
    QKeychain::Job* job = nullptr;
    if (secret.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(keyringService);
    } else {
        auto* write = new QKeychain::WritePasswordJob(keyringService);
        write->setTextData(secret);
        job = write;
    }
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        // Deleting a key that was never stored ends in EntryNotFound, which counts as success, so
        // a removal can be repeated.
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound)
            done(std::nullopt);
        else
            done(finished->errorString());
    });
    job->start();
}

void MemorySecretStore::read(const QString& key, std::function<void(ReadResult)> done)
{
    ReadResult result;
    if (failReads) {
        result.error = QStringLiteral("the keyring is locked");
    } else if (const auto found = secrets_.find(key); found != secrets_.end()) {
        result.secret = found->second;
    }
    // The result is captured by value, so a write made before the callback runs does not change
    // this answer.
    MainThread::dispatch([done = std::move(done), result] { done(result); });
}

void MemorySecretStore::write(const QString& key, const QString& secret,
                              std::function<void(std::optional<QString>)> done)
{
    std::optional<QString> error;
    if (failWrites)
        error = QStringLiteral("the keyring is locked");
    else if (secret.isEmpty())
        secrets_.erase(key);
    else
        secrets_[key] = secret;
    MainThread::dispatch([done = std::move(done), error] { done(error); });
}

std::optional<QString> MemorySecretStore::stored(const QString& key) const
{
    const auto found = secrets_.find(key);
    if (found == secrets_.end())
        return std::nullopt;
    return found->second;
}

} // namespace vexlo::backend
