/*
 * Reads and writes secrets through three keyrings: one runs QtKeychain jobs, one wraps another
 * keyring and keeps what it refuses in a JSON file, and one is a map in memory. Results come back
 * through callbacks, and writing an empty secret means removal. In the wrapping keyring a read
 * looks in the file first and then asks the wrapped one, while a write asks the wrapped one first
 * and then brings the file into line with its answer.
 */
#include "platform/core/Keyring.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <qt6keychain/keychain.h>

namespace vexlo {

namespace {
const QString lockedKeyring = QStringLiteral("the keyring is locked");
}

SystemKeyring::SystemKeyring(QString service) : service_(std::move(service)) {}

void SystemKeyring::read(const QString& key, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    // The job has no parent and nobody keeps a pointer to it; it deletes itself once it has
    // finished.
    job->setAutoDelete(true);
    job->setKey(key);
    // The callback belongs to the job and captures nothing of the keyring object, so an answer
    // still arrives if that object is destroyed while the job runs.
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // A missing entry is an ordinary result with neither secret nor error. An entry with empty
        // text is answered the same way, because an empty secret stands for no entry.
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
        // Deleting an entry that does not exist ends in EntryNotFound, which is already the state
        // the caller wanted, so it counts as success.
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound)
            done(std::nullopt);
        else
            done(finished->errorString());
    });
    job->start();
}

/// The file of refused secrets: a JSON object of key → secret, read and written whole (it holds a few entries).
struct FileFallbackKeyring::File
{
    QString path;
    // Reads and writes share this flag, so whichever first finds a secret in the file decides
    // which of the two messages is logged.
    bool told = false;

    std::map<QString, QString> load() const
    {
        QFile file(path);
        if (!file.exists())
            return {};
        // Whatever loosened them, the secrets are the user's alone.
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Checked at each load, before the file is opened: one found at 0644 goes back to 0600.
        if (file.permissions() & others)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!file.open(QIODevice::ReadOnly)) {
            Log::line(u"Keyring", QStringLiteral("could not read %1: %2").arg(path, file.errorString()));
            return {};
        }
        // Content that is not a JSON object parses to an empty object, so a damaged file reads as
        // holding no entries. Values that are empty or not strings are skipped, so an entry found
        // in the map has a usable secret.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        std::map<QString, QString> entries;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && !it.value().toString().isEmpty())
                entries[it.key()] = it.value().toString();
        }
        return entries;
    }

    /// False when the file cannot be written (or removed once empty).
    bool save(const std::map<QString, QString>& entries) const
    {
        // No entries means no file. A file that was never there is a success too, as the wanted
        // state already holds.
        if (entries.empty())
            return !QFile::exists(path) || QFile::remove(path);
        if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path).absolutePath()))
            return false;
        QJsonObject object;
        for (const auto& [key, secret] : entries)
            object.insert(key, secret);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure on the way leaves the previous entries whole. The result of write needs no check
        // of its own, because commit fails after a write error.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Before the first byte: the secrets are never readable by anyone else, not even for a moment.
        if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
        return file.commit() && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    /// Once a run: where the secrets are (never what they are), and why, when the keyring just said.
    void tellOnce(const std::optional<QString>& why = std::nullopt)
    {
        if (std::exchange(told, true))
            return;
        if (why)
            Log::line(u"Keyring", QStringLiteral("the desktop keyring does not take secrets (%1): they are kept in %2, "
                                                 "readable by you only")
                                      .arg(*why, path));
        else
            Log::line(u"Keyring", QStringLiteral("secrets the desktop keyring did not take are kept in %1, readable by "
                                                 "you only")
                                      .arg(path));
    }
};

FileFallbackKeyring::FileFallbackKeyring(std::shared_ptr<Keyring> keyring, QString path)
    : keyring_(std::move(keyring)), file_(std::make_shared<File>(File{std::move(path)}))
{
}

QString FileFallbackKeyring::defaultPath(const QString& service)
{
    return DataDirectory::platform() + QStringLiteral("/keyring/") + service + QStringLiteral(".json");
}

const QString& FileFallbackKeyring::path() const
{
    return file_->path;
}

void FileFallbackKeyring::read(const QString& key, ReadDone done)
{
    const auto entries = file_->load();
    if (const auto found = entries.find(key); found != entries.end()) {
        file_->tellOnce();
        // The secret is already at hand, but the answer is still queued, so callers get it after
        // read has returned whichever store it came from.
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

void FileFallbackKeyring::write(const QString& key, const QString& secret, WriteDone done)
{
    keyring_->write(key, secret, [file = file_, key, secret, done = std::move(done)](std::optional<QString> error) {
        // Loaded when the answer arrives, not when the write was asked for, so entries changed in
        // the meantime are not overwritten with an older copy.
        auto entries = file->load();
        // The file is saved again only if it held the key; with a keyring that accepts its writes
        // there is normally nothing to rewrite.
        if (!error || secret.isEmpty()) {
            // The keyring holds the newest secret now (or it is gone): no copy of it stays in the file.
            if (entries.erase(key) > 0 && !file->save(entries))
                return done(QStringLiteral("could not write %1").arg(file->path));
            return done(std::nullopt);
        }
        entries[key] = secret;
        if (!file->save(entries)) {
            Log::line(u"Keyring", QStringLiteral("the desktop keyring refused an entry (%1) and %2 could not be "
                                                 "written")
                                      .arg(*error, file->path));
            // Neither store took the secret, so the caller gets the keyring's reason; the file's
            // path goes to the log only.
            return done(*error);
        }
        // The file now holds the secret, so the caller is told of success and the refusal appears
        // only in the log.
        file->tellOnce(*error);
        done(std::nullopt);
    });
}

void MemoryKeyring::read(const QString& key, ReadDone done)
{
    // The result is fixed now and only its delivery waits: a write made between this call and the
    // callback does not change the answer.
    ReadResult result;
    if (failReads)
        result.error = lockedKeyring;
    else
        result.secret = stored(key);
    MainThread::dispatch([done = std::move(done), result] { done(result); });
}

void MemoryKeyring::write(const QString& key, const QString& secret, WriteDone done)
{
    // A refused write leaves the map untouched. An accepted one shows in stored at once, before
    // the callback has run.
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
