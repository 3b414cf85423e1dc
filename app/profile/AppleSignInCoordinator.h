#pragma once

#include "platform/backend/AccountAuthorization.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <variant>

namespace vexlo {

/// A successful platform-account sign-in: the credential and the raw nonce whose hash its token carries.
struct AppleAuthorization
{
    backend::AccountCredential credential;
    QString rawNonce;
};

using AppleSignInResult = std::variant<AppleAuthorization, backend::AccountAuthorizationError>;

/// Turns the platform account's sheet into one call with one answer. One coordinator waits at a time, kept in a
/// process-wide slot until its request completes; a new sign-in first answers the waiting one with `canceled`,
/// so no caller is left waiting.
class AppleSignInCoordinator : public QObject
{
    Q_OBJECT
public:
    /// Asks for the full name and the e-mail with a fresh random nonce (its SHA-256 goes into the request).
    /// Answers once, later, on the GUI thread: the platform's outcome unchanged, plus the raw nonce.
    static void signIn(backend::AccountAuthorizationProvider& provider, std::function<void(AppleSignInResult)> done);

    /// The coordinator of the sign-in in flight, or null.
    static AppleSignInCoordinator* activeCoordinator();

    /// Completes with the platform's outcome; a second completion is ignored. Empties the slot.
    void complete(const backend::AccountAuthorizationResult& result);

private:
    explicit AppleSignInCoordinator(std::function<void(AppleSignInResult)> done, QString rawNonce);

    std::function<void(AppleSignInResult)> continuation_;
    QString rawNonce_;
};

} // namespace vexlo
