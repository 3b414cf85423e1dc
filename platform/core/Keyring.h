#pragma once
// The one place a secret may live: the desktop's keyring. A secret read from it is handed to its caller only; it is
// never written to a suite, a file in the clear or a log, and no error text holds it.
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo {

/// The entries of one service in a keyring, by key.
class Keyring
{
public:
    /// A read answers the secret, nothing when none is stored, or an error text when the keyring cannot be read.
    struct ReadResult
    {
        std::optional<QString> secret;
        std::optional<QString> error;
    };
    using ReadDone = std::function<void(ReadResult)>;
    /// An error text, or nothing when it worked.
    using WriteDone = std::function<void(std::optional<QString> error)>;

    virtual ~Keyring() = default;
    /// Every answer comes later, on the GUI thread.
    virtual void read(const QString& key, ReadDone done) = 0;
    /// Stores `secret`, or removes the entry when it is empty (removing an entry that is not there works).
    virtual void write(const QString& key, const QString& secret, WriteDone done) = 0;
};

/// The desktop keyring through QtKeychain (the Secret Service, KWallet), under `service`.
class SystemKeyring final : public Keyring
{
public:
    explicit SystemKeyring(QString service);

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;

private:
    QString service_;
};

/// The desktop keyring, with what it refuses (no keyring on the session, a locked one) kept in a file readable by
/// the user only (0600 in a 0700 directory), so that a session kept without a keyring outlives a restart. The log
/// says once a run that the file holds secrets, never what they are. The file holds an entry only while the keyring
/// refused its newest write, so a read takes the file's entry before the keyring's; a read the keyring cannot
/// answer, of a key the file does not hold, reads as nothing stored.
class FileFallbackKeyring final : public Keyring
{
public:
    FileFallbackKeyring(std::shared_ptr<Keyring> keyring, QString path);

    /// `<platform data>/keyring/<service>.json`: where a service's refused secrets are kept.
    static QString defaultPath(const QString& service);
    const QString& path() const;

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;

private:
    struct File;
    std::shared_ptr<Keyring> keyring_;
    // Shared with the answers in flight, which may come after the keyring's owner is gone.
    std::shared_ptr<File> file_;
};

/// Entries in memory, for tests. `failReads`/`failWrites` make it act as a locked keyring.
class MemoryKeyring final : public Keyring
{
public:
    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;

    std::optional<QString> stored(const QString& key) const;
    const std::map<QString, QString>& entries() const { return secrets_; }
    bool failReads = false;
    bool failWrites = false;

private:
    std::map<QString, QString> secrets_;
};

} // namespace vexlo
