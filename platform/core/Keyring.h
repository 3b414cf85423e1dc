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

/// The desktop keyring, with what it refuses (no keyring on the session, a locked one) kept in memory for this run
/// only: a session without a keyring stays signed in while the app runs, and no longer. A read the keyring cannot
/// answer reads as nothing stored.
class RunFallbackKeyring final : public Keyring
{
public:
    explicit RunFallbackKeyring(std::shared_ptr<Keyring> keyring);

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;

private:
    std::shared_ptr<Keyring> keyring_;
    // Shared with the answers in flight, which may come after a write's caller is gone.
    std::shared_ptr<std::map<QString, QString>> kept_ = std::make_shared<std::map<QString, QString>>();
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
