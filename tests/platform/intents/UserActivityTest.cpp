// The current user activity: one at a time, read live, withdrawn by its own screen only.
#include "platform/intents/UserActivity.h"

#include <gtest/gtest.h>

#include <memory>

using vexlo::intents::ActivityInfo;
using vexlo::intents::UserActivity;

TEST(UserActivity, NothingIsCurrentUntilAnActivityBecomesCurrent)
{
    UserActivity activity(QStringLiteral("com.korvanel.Vexlo.shareCard"));
    activity.setTitle(QStringLiteral("12,345 steps"));
    EXPECT_FALSE(activity.isCurrent());
    EXPECT_EQ(UserActivity::current(), std::nullopt);

    activity.becomeCurrent();
    EXPECT_TRUE(activity.isCurrent());
    EXPECT_EQ(UserActivity::current(), (ActivityInfo{QStringLiteral("com.korvanel.Vexlo.shareCard"),
                                                     QStringLiteral("12,345 steps"), std::nullopt}));
    activity.resignCurrent();
    EXPECT_EQ(UserActivity::current(), std::nullopt);
}

TEST(UserActivity, UpdatesShowWhileCurrent)
{
    UserActivity activity(QStringLiteral("a"));
    activity.becomeCurrent();
    activity.setTitle(QStringLiteral("8,000 steps"));
    activity.setEntityIdentifier(QStringLiteral("steps-daily-788918400.0"));
    ASSERT_TRUE(UserActivity::current());
    EXPECT_EQ(UserActivity::current()->title, QStringLiteral("8,000 steps"));
    EXPECT_EQ(UserActivity::current()->entityIdentifier, QStringLiteral("steps-daily-788918400.0"));
    activity.setEntityIdentifier(std::nullopt);
    EXPECT_EQ(UserActivity::current()->entityIdentifier, std::nullopt);
}

TEST(UserActivity, TheNewestCurrentWinsAndAnOlderOneCannotWithdrawIt)
{
    UserActivity first(QStringLiteral("first"));
    UserActivity second(QStringLiteral("second"));
    first.becomeCurrent();
    second.becomeCurrent();
    EXPECT_FALSE(first.isCurrent());
    EXPECT_TRUE(second.isCurrent());

    first.resignCurrent(); // not current: leaves the second in place
    ASSERT_TRUE(UserActivity::current());
    EXPECT_EQ(UserActivity::current()->type, QStringLiteral("second"));
    second.resignCurrent();
    EXPECT_EQ(UserActivity::current(), std::nullopt);
}

TEST(UserActivity, AnActivityThatGoesAwayResigns)
{
    auto activity = std::make_unique<UserActivity>(QStringLiteral("gone"));
    activity->becomeCurrent();
    activity.reset();
    EXPECT_EQ(UserActivity::current(), std::nullopt);

    UserActivity kept(QStringLiteral("kept"));
    kept.becomeCurrent();
    {
        UserActivity other(QStringLiteral("other")); // never current: its end leaves the current one
    }
    EXPECT_TRUE(kept.isCurrent());
}
