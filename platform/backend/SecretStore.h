#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo::backend {

/// Where the backend's secrets live: the session's tokens and the identity accounts' secrets. Nothing of it is
/// ever written to a suite, a file in the clear or a log.
class SecretStore
{
public:
    /// A read answers the secret, nothing when none is stored, or an error text when the store cannot be read.
    struct ReadResult
    {
        std::optional<QString> secret;
        std::optional<QString> error;
    };

    virtual ~SecretStore() = default;
    /// Every answer comes later, on the GUI thread.
    virtual void read(const QString& key, std::function<void(ReadResult)> done) = 0;
    /// Stores `secret`, or removes the entry when it is empty; answers an error text or nothing.
    virtual void write(const QString& key, const QString& secret, std::function<void(std::optional<QString>)> done) = 0;
};

/// The desktop keyring through QtKeychain (service "com.korvanel.Vexlo.backend").
class KeyringSecretStore : public SecretStore
{
public:
    void read(const QString& key, std::function<void(ReadResult)> done) override;
    void write(const QString& key, const QString& secret, std::function<void(std::optional<QString>)> done) override;
};

/// Secrets in memory, for tests. `failReads`/`failWrites` make the store act as a locked keyring.
class MemorySecretStore : public SecretStore
{
public:
    void read(const QString& key, std::function<void(ReadResult)> done) override;
    void write(const QString& key, const QString& secret, std::function<void(std::optional<QString>)> done) override;

    std::optional<QString> stored(const QString& key) const;
    const std::map<QString, QString>& entries() const { return secrets_; }
    bool failReads = false;
    bool failWrites = false;

private:
    std::map<QString, QString> secrets_;
};

} // namespace vexlo::backend
