/*
 * Drives AppleSignInCoordinator with a provider that replies only when a test calls a stored
 * callback, so the test decides when, in what order and how often the platform answers. signIn()
 * hands the provider a request at once, but the result reaches the caller's lambda only from the
 * event loop, so the tests wait before they look at it. The active coordinator is reached through
 * a static call and outlives no test here: each one answers its last request before it ends.
 */
#include "app/profile/AppleSignInCoordinator.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::backend;

namespace {

/// Keeps each request and its answer, for the test to complete (even twice).
class RecordingProvider : public AccountAuthorizationProvider
{
public:
    void performRequest(const AccountAuthorizationRequest& request,
                        std::function<void(AccountAuthorizationResult)> done) override
    {
        requests.push_back(request);
        answers.push_back(std::move(done));
    }
    std::vector<AccountAuthorizationRequest> requests;
    std::vector<std::function<void(AccountAuthorizationResult)>> answers;
};

AccountCredential credential(const QByteArray& token)
{
    AccountCredential c;
    c.user = QStringLiteral("acct");
    c.identityToken = token;
    return c;
}

} // namespace

TEST(AppleSignInCoordinatorTest, AsksForNameAndMailWithTheHashOfAFreshNonce)
{
    RecordingProvider provider;
    std::vector<AppleSignInResult> results;
    AppleSignInCoordinator::signIn(provider, [&](AppleSignInResult r) { results.push_back(r); });
    ASSERT_EQ(provider.requests.size(), 1u);
    EXPECT_EQ(provider.requests[0].requestedScopes, (QList<AccountScope>{AccountScope::fullName, AccountScope::email}));
    EXPECT_NE(AppleSignInCoordinator::activeCoordinator(), nullptr);

    provider.answers[0](credential("token"));
    // Both answers arrive before the event loop turns. The first settles the sign-in, so there is
    // no active coordinator any more although the caller has heard nothing yet.
    provider.answers[0](AccountAuthorizationError{AccountAuthorizationError::failed, {}}); // a second callback
    EXPECT_TRUE(results.empty()) << "answered inside the platform's callback";
    EXPECT_EQ(AppleSignInCoordinator::activeCoordinator(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }));
    // One more turn gives a wrongly queued second result the chance to arrive; without it the
    // count of 1 would prove little.
    QTest::qWait(0);
    ASSERT_EQ(results.size(), 1u);
    const auto& authorization = std::get<AppleAuthorization>(results[0]);
    EXPECT_EQ(authorization.credential.identityToken, "token");
    // The provider sees only the hash and the caller gets the raw nonce, so hashing the raw one
    // must give what was sent.
    EXPECT_EQ(Nonce::sha256Hex(authorization.rawNonce), provider.requests[0].nonce);

    // Every sign-in has its own nonce.
    AppleSignInCoordinator::signIn(provider, [](AppleSignInResult) {});
    EXPECT_NE(provider.requests[1].nonce, provider.requests[0].nonce);
    provider.answers[1](AccountAuthorizationError{AccountAuthorizationError::canceled, {}});
}

TEST(AppleSignInCoordinatorTest, CancellingAndReplacingAnswerEveryWaiterOnce)
{
    RecordingProvider provider;
    std::vector<AppleSignInResult> first;
    std::vector<AppleSignInResult> second;
    AppleSignInCoordinator::signIn(provider, [&](AppleSignInResult r) { first.push_back(r); });
    AppleSignInCoordinator::signIn(provider, [&](AppleSignInResult r) { second.push_back(r); });
    // The provider has answered nothing so far: starting the second sign-in is what cancels the
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.empty(); }));
    EXPECT_EQ(std::get<AccountAuthorizationError>(first[0]).code, AccountAuthorizationError::canceled);

    // This answer is a success, so a leak would show: either first would hold two results, or
    // std::get would throw on second[0].
    provider.answers[0](credential("late")); // the replaced request's sheet answers after all
    provider.answers[1](AccountAuthorizationError{AccountAuthorizationError::canceled, QStringLiteral("user")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.empty(); }));
    QTest::qWait(0);
    EXPECT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(std::get<AccountAuthorizationError>(second[0]).code, AccountAuthorizationError::canceled);
    EXPECT_EQ(AppleSignInCoordinator::activeCoordinator(), nullptr);
}
