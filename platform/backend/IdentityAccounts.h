#pragma once
// The identity service that stands in for the platform account: accounts made on this machine, remembered with
// their display names in a user-only file and their secrets in the secret store.

#include "platform/backend/BackendClient.h"
#include "platform/core/Keyring.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo::backend {

class BackendTransport;

struct IdentityAccount
{
    QString accountId; ///< the service's account uuid, lower case
    QString displayName;
    QDateTime lastUsedAt;

    bool operator==(const IdentityAccount&) const = default;
};

/// The accounts remembered on this machine, most recently used first, in `<platform data>/backend/identity-
/// accounts.json` (0600, its directory 0700). The file holds no secret.
class IdentityAccountList
{
public:
    /// `path` empty: the file under the platform data directory.
    explicit IdentityAccountList(QString path = {});

    const QString& path() const { return path_; }
    /// What the file holds; an unreadable file or entry reads as none.
    QList<IdentityAccount> load() const;
    /// Adds or updates the account (by id) and writes the file. False when it cannot be written.
    bool remember(const IdentityAccount& account);

    /// A display name as typed, trimmed; none when empty, over 50 characters as the user counts them, or holding
    /// a control character.
    static std::optional<QString> validatedDisplayName(const QString& text);
    /// An e-mail address as typed, trimmed; none when it is no address: over 320 characters, not one "@" between a
    /// local part and a domain with a dot inside it, or holding a space or a control character.
    static std::optional<QString> validatedEmail(const QString& text);
    static QString secretKey(const QString& accountId) { return QStringLiteral("identity-account/") + accountId; }

private:
    bool save(const QList<IdentityAccount>& accounts) const;
    QString path_;
};

/// Calls of the identity endpoint (/identity/v1/...) through the backend's transport.
class IdentityService : public QObject
{
    Q_OBJECT
public:
    IdentityService(BackendTransport& transport, std::shared_ptr<Keyring> secrets, IdentityAccountList accounts,
                    QObject* parent = nullptr);

    IdentityAccountList& accounts() { return accounts_; }
    /// The remembered accounts that can still sign in, most recently used first: those whose secret the secret
    /// store holds. One whose secret is gone (kept only for a run without a keyring) is left out; one the store
    /// cannot tell about stays. Answers later.
    void accountsThatCanSignIn(std::function<void(QList<IdentityAccount>)> done);
    /// Creates an account at the server; its secret goes to the secret store, its name to the list. The account's
    /// e-mail address, when given, is kept by the server only: its identity tokens carry it to the session.
    void createAccount(const QString& displayName, const std::optional<QString>& email,
                       std::function<void(Result<IdentityAccount>)> done);
    /// An account without an e-mail address.
    void createAccount(const QString& displayName, std::function<void(Result<IdentityAccount>)> done)
    {
        createAccount(displayName, std::nullopt, std::move(done));
    }
    /// An identity token of the account for the hashed nonce. An account whose secret is gone answers
    /// unauthorized without asking the server.
    void identityToken(const QString& accountId, const QString& nonceHash, std::function<void(Result<QString>)> done);

private:
    BackendTransport& transport_;
    std::shared_ptr<Keyring> secrets_;
    IdentityAccountList accounts_;
};

} // namespace vexlo::backend
