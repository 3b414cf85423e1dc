/*
 * Drives a follower through its life: no manager, one manager, a switch to another, none again,
 * and a manager destroyed while followed. A small struct ties the follower to a counter, so each
 * step can check how many changes were reported.
 */
#include "SettingsTestSupport.h"

#include "app/settings/SettingsFollower.h"

#include <memory>

using namespace vexlo;

namespace {

/// Counts the changes a follower reports for the step goal and the unit system.
struct Counter
{
    QObject receiver;
    int changes = 0;
    // Declared after receiver, whose address it takes, and after the count its callback raises;
    // members are destroyed in reverse, so the follower goes before both.
    SettingsFollower follower{
        &receiver, {&SettingsManager::stepGoalChanged, &SettingsManager::unitSystemChanged}, [this] { ++changes; }};
};

TEST_F(SettingsFixture, FollowerReportsOnlyTheWatchedChangesOfTheManagerItFollows)
{
    SettingsManager settings;
    Counter counter;
    settings.setStepGoal(12000);
    EXPECT_EQ(counter.changes, 0) << "no manager followed yet";

    EXPECT_TRUE(counter.follower.follow(&settings));
    EXPECT_EQ(counter.follower.manager(), &settings);
    EXPECT_FALSE(counter.follower.follow(&settings)) << "the same manager again is no change";
    settings.setStepGoal(9000);
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(counter.changes, 2);
    // Writes the opposite of the value shown, so this is a real change whatever the default is.
    settings.setShowWeather(!settings.showWeather());
    EXPECT_EQ(counter.changes, 2) << "an unwatched setting";
    settings.setStepGoal(9000);
    EXPECT_EQ(counter.changes, 2) << "a write of the same value changes nothing";
}

TEST_F(SettingsFixture, FollowerLeavesTheManagerBeforeAndAManagerThatWent)
{
    SettingsManager first;
    SettingsManager second;
    Counter counter;
    counter.follower.follow(&first);
    EXPECT_TRUE(counter.follower.follow(&second));
    // Both managers see every write; only the followed one is reported, once.
    first.setStepGoal(7000);
    EXPECT_EQ(counter.changes, 1);

    // Following nothing also counts as a change of manager, hence true.
    EXPECT_TRUE(counter.follower.follow(nullptr));
    second.setStepGoal(8000);
    EXPECT_EQ(counter.changes, 1) << "none followed";

    auto gone = std::make_unique<SettingsManager>();
    counter.follower.follow(gone.get());
    gone.reset();
    // The follower notices the destruction and does not keep a dangling pointer.
    EXPECT_EQ(counter.follower.manager(), nullptr);
    first.setStepGoal(6000);
    EXPECT_EQ(counter.changes, 1);
}

} // namespace
