/*
 * Runs a sign-in as a heap object that deletes itself on completion. `signIn` cancels the waiting
 * coordinator, fills the slot and hands the provider a guarded callback; `complete` empties the
 * slot and queues the answer.
 */
#include "app/profile/AppleSignInCoordinator.h"

#include "platform/core/MainThread.h"

namespace vexlo {

namespace {
QPointer<AppleSignInCoordinator> slot;
} // namespace

AppleSignInCoordinator::AppleSignInCoordinator(std::function<void(AppleSignInResult)> done, QString rawNonce)
    : continuation_(std::move(done)), rawNonce_(std::move(rawNonce))
{
}

AppleSignInCoordinator* AppleSignInCoordinator::activeCoordinator()
{
    return slot.data();
}

void AppleSignInCoordinator::signIn(backend::AccountAuthorizationProvider& provider,
                                    std::function<void(AppleSignInResult)> done)
{
    if (slot) {
        slot->complete(backend::AccountAuthorizationError{backend::AccountAuthorizationError::canceled,
                                                          QStringLiteral("a newer sign-in replaced this one")});
    }
    const QString rawNonce = backend::Nonce::random();
    auto* coordinator = new AppleSignInCoordinator(std::move(done), rawNonce);
    // Filled before the request starts: a provider that answers inside `performRequest` must find
    // this coordinator in the slot to clear it.
    slot = coordinator;

    backend::AccountAuthorizationRequest request;
    request.requestedScopes = {backend::AccountScope::fullName, backend::AccountScope::email};
    request.nonce = backend::Nonce::sha256Hex(rawNonce);
    QPointer<AppleSignInCoordinator> guard(coordinator);
    provider.performRequest(request, [guard](const backend::AccountAuthorizationResult& result) {
        if (guard)
            guard->complete(result);
    });
}

void AppleSignInCoordinator::complete(const backend::AccountAuthorizationResult& result)
{
    // Taking the continuation out is what makes a second completion harmless. The explicit null is
    // needed because a moved-from `std::function` has an unspecified value.
    auto continuation = std::move(continuation_);
    continuation_ = nullptr;
    // A replaced coordinator can still get its provider's late answer; it must not empty the slot
    // its successor now holds.
    if (slot == this)
        slot.clear();
    // Deletion waits for the event loop, so `rawNonce_` can still be read below.
    deleteLater();
    if (!continuation)
        return;
    AppleSignInResult outcome;
    if (const auto* credential = std::get_if<backend::AccountCredential>(&result))
        outcome = AppleAuthorization{*credential, rawNonce_};
    else
        outcome = std::get<backend::AccountAuthorizationError>(result);
    // Answered at the next turn, so a completion that arrives inside signIn still answers later.
    MainThread::dispatch(
        [continuation = std::move(continuation), outcome = std::move(outcome)] { continuation(outcome); });
}

} // namespace vexlo
