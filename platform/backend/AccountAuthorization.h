#pragma once
// The platform account's sign-in, as the app asks for it: a request with the scopes it wants and the hash of a
// nonce, answered with a credential whose identity token carries that hash, or with an error.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace vexlo::backend {

enum class AccountScope { fullName, email };

struct AccountAuthorizationRequest
{
    QList<AccountScope> requestedScopes;
    /// The lower-case hex SHA-256 of the caller's raw nonce; the identity token's `nonce` claim carries it.
    QString nonce;
};

struct PersonNameComponents
{
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

/// What a successful sign-in hands back. The name and e-mail come only when the account is first used with the
/// app, as the platform gives them.
struct AccountCredential
{
    QString user; ///< the account's stable id
    QByteArray identityToken;
    std::optional<PersonNameComponents> fullName;
    std::optional<QString> email;
};

struct AccountAuthorizationError
{
    /// The platform's error codes; `canceled` is the user's dismissal of the sheet.
    enum Code { unknown = 1000, canceled = 1001, invalidResponse = 1002, notHandled = 1003, failed = 1004 };
    int code = unknown;
    QString message;
};

using AccountAuthorizationResult = std::variant<AccountCredential, AccountAuthorizationError>;

/// Shows the account sheet for one request at a time. A request made while another waits completes the first
/// with `canceled`, so no caller is left waiting.
class AccountAuthorizationProvider
{
public:
    virtual ~AccountAuthorizationProvider() = default;
    /// Answers once, later, on the GUI thread.
    virtual void performRequest(const AccountAuthorizationRequest& request,
                                std::function<void(AccountAuthorizationResult)> done) = 0;
};

/// Nonces for the identity-token sign-in.
namespace Nonce {
/// 32 random bytes from the system's generator, base64url without padding.
QString random();
/// The lower-case hex SHA-256 of the nonce's UTF-8 bytes.
QString sha256Hex(const QString& rawNonce);
} // namespace Nonce

} // namespace vexlo::backend
