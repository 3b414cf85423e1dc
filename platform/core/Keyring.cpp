#include "platform/core/Keyring.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <qt6keychain/keychain.h>

namespace vexlo {

namespace {
const QString lockedKeyring = QStringLiteral("the keyring is locked");
}

SystemKeyring::SystemKeyring(QString service) : service_(std::move(service)) {}

void SystemKeyring::read(const QString& key, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (read->error() != QKeychain::NoError && read->error() != QKeychain::EntryNotFound)
            done({std::nullopt, read->errorString()});
        else if (read->error() == QKeychain::EntryNotFound || read->textData().isEmpty())
            done({});
        else
            done({read->textData(), std::nullopt});
    });
    job->start();
}

void SystemKeyring::write(const QString& key, const QString& secret, WriteDone done)
{
    QKeychain::Job* job = nullptr;
    if (secret.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(service_);
    } else {
        auto* write = new QKeychain::WritePasswordJob(service_);
        write->setTextData(secret);
        job = write;
    }
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound)
            done(std::nullopt);
        else
            done(finished->errorString());
    });
    job->start();
}

RunFallbackKeyring::RunFallbackKeyring(std::shared_ptr<Keyring> keyring) : keyring_(std::move(keyring)) {}

void RunFallbackKeyring::read(const QString& key, ReadDone done)
{
    if (const auto found = kept_->find(key); found != kept_->end()) {
        MainThread::dispatch([done = std::move(done), secret = found->second] { done({secret, std::nullopt}); });
        return;
    }
    keyring_->read(key, [done = std::move(done)](ReadResult result) {
        if (result.error)
            done({});
        else
            done(std::move(result));
    });
}

void RunFallbackKeyring::write(const QString& key, const QString& secret, WriteDone done)
{
    keyring_->write(key, secret, [kept = kept_, key, secret, done = std::move(done)](std::optional<QString> error) {
        if (!error || secret.isEmpty()) {
            kept->erase(key);
            done(std::nullopt);
            return;
        }
        (*kept)[key] = secret;
        Log::line(u"Keyring",
                  QStringLiteral("the desktop keyring refused an entry (%1): kept for this run only").arg(*error));
        done(std::nullopt);
    });
}

void MemoryKeyring::read(const QString& key, ReadDone done)
{
    ReadResult result;
    if (failReads)
        result.error = lockedKeyring;
    else
        result.secret = stored(key);
    MainThread::dispatch([done = std::move(done), result] { done(result); });
}

void MemoryKeyring::write(const QString& key, const QString& secret, WriteDone done)
{
    std::optional<QString> error;
    if (failWrites)
        error = lockedKeyring;
    else if (secret.isEmpty())
        secrets_.erase(key);
    else
        secrets_[key] = secret;
    MainThread::dispatch([done = std::move(done), error] { done(error); });
}

std::optional<QString> MemoryKeyring::stored(const QString& key) const
{
    const auto found = secrets_.find(key);
    if (found == secrets_.end())
        return std::nullopt;
    return found->second;
}

} // namespace vexlo
