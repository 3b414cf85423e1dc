// The current user activity of a centre: one at a time, read live, withdrawn by its own screen only.
#include "platform/intents/UserActivity.h"

#include <gtest/gtest.h>

#include <memory>

using vexlo::intents::ActivityInfo;
using vexlo::intents::UserActivity;
using vexlo::intents::UserActivityCenter;

TEST(UserActivity, NothingIsCurrentUntilAnActivityBecomesCurrent)
{
    UserActivityCenter center;
    UserActivity activity(QStringLiteral("com.korvanel.Vexlo.shareCard"));
    activity.becomeCurrent(); // no centre yet: advertised nowhere
    EXPECT_FALSE(activity.isCurrent());
    activity.setCenter(&center);
    activity.setTitle(QStringLiteral("12,345 steps"));
    EXPECT_FALSE(activity.isCurrent());
    EXPECT_EQ(center.current(), std::nullopt);

    activity.becomeCurrent();
    EXPECT_TRUE(activity.isCurrent());
    EXPECT_EQ(center.current(), (ActivityInfo{QStringLiteral("com.korvanel.Vexlo.shareCard"),
                                              QStringLiteral("12,345 steps"), std::nullopt}));
    activity.resignCurrent();
    EXPECT_EQ(center.current(), std::nullopt);
}

TEST(UserActivity, UpdatesShowWhileCurrent)
{
    UserActivityCenter center;
    UserActivity activity(QStringLiteral("a"));
    activity.setCenter(&center);
    activity.becomeCurrent();
    activity.setTitle(QStringLiteral("8,000 steps"));
    activity.setEntityIdentifier(QStringLiteral("steps-daily-788918400.0"));
    ASSERT_TRUE(center.current());
    EXPECT_EQ(center.current()->title, QStringLiteral("8,000 steps"));
    EXPECT_EQ(center.current()->entityIdentifier, QStringLiteral("steps-daily-788918400.0"));
    activity.setEntityIdentifier(std::nullopt);
    EXPECT_EQ(center.current()->entityIdentifier, std::nullopt);
}

TEST(UserActivity, TheNewestCurrentWinsAndAnOlderOneCannotWithdrawIt)
{
    UserActivityCenter center;
    UserActivity first(QStringLiteral("first"));
    UserActivity second(QStringLiteral("second"));
    first.setCenter(&center);
    second.setCenter(&center);
    first.becomeCurrent();
    second.becomeCurrent();
    EXPECT_FALSE(first.isCurrent());
    EXPECT_TRUE(second.isCurrent());

    first.resignCurrent(); // not current: leaves the second in place
    ASSERT_TRUE(center.current());
    EXPECT_EQ(center.current()->type, QStringLiteral("second"));
    second.resignCurrent();
    EXPECT_EQ(center.current(), std::nullopt);
}

TEST(UserActivity, AnActivityThatGoesAwayResigns)
{
    UserActivityCenter center;
    auto activity = std::make_unique<UserActivity>(QStringLiteral("gone"));
    activity->setCenter(&center);
    activity->becomeCurrent();
    activity.reset();
    EXPECT_EQ(center.current(), std::nullopt);

    UserActivity kept(QStringLiteral("kept"));
    kept.setCenter(&center);
    kept.becomeCurrent();
    {
        UserActivity other(QStringLiteral("other")); // never current: its end leaves the current one
        other.setCenter(&center);
    }
    EXPECT_TRUE(kept.isCurrent());

    // Moving to another centre withdraws it from the one before.
    UserActivityCenter other;
    kept.setCenter(&other);
    EXPECT_EQ(center.current(), std::nullopt);
    EXPECT_FALSE(kept.isCurrent());
    kept.becomeCurrent();
    EXPECT_EQ(other.current()->type, QStringLiteral("kept"));
}
