#pragma once
// The profile manager's collaborators as a test scripts them: each call goes to the function a test set. One not
// set: the sign-in sheet fails, the membership refresh ends at once, the leaderboard calls do nothing and the
// region is the current locale's.
#include "app/profile/ProfileManager.h"

#include <functional>

namespace vexlo::test {

struct ScriptedProfileEnvironment final : PlatformAccountSignIn, ProfileLeaderboard, DeviceRegion
{
    backend::BackendClient* backend = nullptr;
    ImageCache* imageCache = nullptr;
    std::function<void(std::function<void(AppleSignInResult)>)> signInWithPlatformAccount;
    std::function<void(std::function<void()>)> refreshLeaderboardMembership;
    std::function<void()> clearLeaderboard;
    std::function<void()> reloadLeaderboardWidget;
    std::function<QString()> regionCode;

    /// The environment over this; it must outlive the manager.
    operator ProfileManagerEnvironment() { return {backend, *this, *this, imageCache, *this}; }

    void presentSignIn(std::function<void(AppleSignInResult)> done) override
    {
        if (signInWithPlatformAccount)
            return signInWithPlatformAccount(std::move(done));
        backend::AccountAuthorizationError failed;
        failed.code = backend::AccountAuthorizationError::failed;
        done(failed);
    }
    void refreshMembership(std::function<void()> done) override
    {
        refreshLeaderboardMembership ? refreshLeaderboardMembership(std::move(done)) : done();
    }
    void forgetUser() override
    {
        if (clearLeaderboard)
            clearLeaderboard();
    }
    void reloadWidget() override
    {
        if (reloadLeaderboardWidget)
            reloadLeaderboardWidget();
    }
    QString code() const override { return regionCode ? regionCode() : LocaleRegion().code(); }
};

} // namespace vexlo::test
