#include "platform/lm/ModelKeyStore.h"

#include "platform/core/MainThread.h"

#include <qt6keychain/keychain.h>

#include <mutex>

namespace vexlo::lm {

namespace {

std::mutex storeMutex;
std::shared_ptr<ModelKeyStore> installedStore;

const QString keyringService = QStringLiteral("com.korvanel.Vexlo.languageModel");

} // namespace

std::shared_ptr<ModelKeyStore> ModelKeyStore::current()
{
    std::lock_guard lock(storeMutex);
    if (!installedStore)
        installedStore = std::make_shared<KeyringModelKeyStore>();
    return installedStore;
}

void ModelKeyStore::install(std::shared_ptr<ModelKeyStore> store)
{
    std::lock_guard lock(storeMutex);
    installedStore = std::move(store);
}

void KeyringModelKeyStore::readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(keyringService);
    job->setAutoDelete(true);
    job->setKey(LanguageModel::kindName(kind));
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // No keyring, or no entry: the server is asked without a key.
        if (read->error() != QKeychain::NoError || read->textData().isEmpty())
            done(std::nullopt);
        else
            done(read->textData());
    });
    job->start();
}

void KeyringModelKeyStore::writeKey(LanguageModel::Kind kind, const QString& key,
                                    std::function<void(std::optional<QString>)> done)
{
    QKeychain::Job* job = nullptr;
    if (key.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(keyringService);
    } else {
        auto* write = new QKeychain::WritePasswordJob(keyringService);
        write->setTextData(key);
        job = write;
    }
    job->setAutoDelete(true);
    job->setKey(LanguageModel::kindName(kind));
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound)
            done(std::nullopt);
        else
            done(finished->errorString());
    });
    job->start();
}

void MemoryModelKeyStore::readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done)
{
    const auto found = keys_.find(kind);
    std::optional<QString> key;
    if (found != keys_.end())
        key = found->second;
    MainThread::dispatch([done = std::move(done), key] { done(key); });
}

void MemoryModelKeyStore::writeKey(LanguageModel::Kind kind, const QString& key,
                                   std::function<void(std::optional<QString>)> done)
{
    if (key.isEmpty())
        keys_.erase(kind);
    else
        keys_[kind] = key;
    MainThread::dispatch([done = std::move(done)] { done(std::nullopt); });
}

} // namespace vexlo::lm
