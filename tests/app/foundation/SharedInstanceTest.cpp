// Which instance a manager's shared() returns while instances are built and destroyed in any order.
#include "app/foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using vexlo::SharedInstance;

namespace {

struct Manager
{
    explicit Manager(int id) : id(id) {}
    int id;
    const SharedInstance<Manager> sharedInstance{*this};
};

/// The shared instance's id, 0 while none lives.
int sharedId()
{
    const Manager* manager = SharedInstance<Manager>::find();
    return manager ? manager->id : 0;
}

} // namespace

TEST(SharedInstance, TheNewestLivingInstanceIsTheSharedOne)
{
    // A positive step builds that instance, a negative one destroys it; then the shared id is checked.
    const struct
    {
        std::vector<int> steps;
        std::vector<int> shared;
    } cases[] = {
        {{1, -1}, {1, 0}},
        {{1, 2, -2, -1}, {1, 2, 1, 0}},
        {{1, 2, -1, -2}, {1, 2, 2, 0}},              // the older one goes first: the newer stays shared
        {{1, 2, 3, -2, -3, -1}, {1, 2, 3, 3, 1, 0}}, // one from the middle goes
        {{1, -1, 2, -2}, {1, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        ASSERT_EQ(sharedId(), 0);
        std::map<int, std::unique_ptr<Manager>> live;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int step = c.steps[i];
            if (step > 0)
                live[step] = std::make_unique<Manager>(step);
            else
                live.erase(-step);
            EXPECT_EQ(sharedId(), c.shared[i]) << "after step " << step;
        }
    }
}

TEST(SharedInstance, GetGivesTheInstanceItself)
{
    Manager manager(7);
    EXPECT_EQ(&SharedInstance<Manager>::get("Manager"), &manager);
}

TEST(SharedInstanceDeathTest, AskingWhileNoneLivesStopsTheProgramAndSaysWhose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SharedInstance<Manager>::get("Manager"), "Manager::shared\\(\\) is called while no Manager exists");
}
