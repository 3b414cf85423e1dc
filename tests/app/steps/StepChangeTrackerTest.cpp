#include "app/steps/StepChangeTracker.h"

#include "DataTestSupport.h"
#include "FakeHealthStore.h"

#include <gtest/gtest.h>

#include <future>

using namespace vexlo;
using test::at;

namespace {

std::optional<QDate> takeChanges(StepChangeTracker& tracker, const QDateTime& before)
{
    std::promise<std::optional<QDate>> answer;
    tracker.takeChanges(before, [&](std::optional<QDate> day) { answer.set_value(day); });
    return answer.get_future().get();
}

} // namespace

TEST(StepChangeTracker, ReportsTheEarliestOlderDayWrittenSinceTheMarkOnce)
{
    test::FakeHealthStore health;
    StepChangeTracker tracker(health);
    const QDateTime recent = at(2025, 6, 4, 0);
    health.addSteps(at(2025, 3, 1, 9), 100);
    EXPECT_EQ(takeChanges(tracker, recent), std::nullopt) << "nothing marked yet";

    std::promise<void> marked;
    tracker.mark([&] { marked.set_value(); });
    marked.get_future().wait();
    EXPECT_EQ(takeChanges(tracker, recent), std::nullopt) << "what was there at the mark is not a change";

    health.addSteps(at(2025, 5, 20, 9), 100);
    health.addSteps(at(2025, 4, 2, 23, 59), 100);
    health.addSteps(at(2025, 6, 10, 9), 100); // a recent day: fetched anyway
    EXPECT_EQ(takeChanges(tracker, recent), QDate(2025, 4, 2));
    EXPECT_EQ(takeChanges(tracker, recent), std::nullopt) << "each sample is reported once";

    health.addSteps(at(2025, 6, 4, 0), 100);
    EXPECT_EQ(takeChanges(tracker, recent), std::nullopt) << "a sample that starts at the bound is recent";
    health.add(health::QuantityType::distanceWalkingRunning, health::Unit::meter(), at(2025, 1, 5, 9), 500);
    EXPECT_EQ(takeChanges(tracker, recent), std::nullopt) << "only step samples count";
    health.addSteps(at(2025, 6, 3, 23, 59), 100);
    EXPECT_EQ(takeChanges(tracker, recent), QDate(2025, 6, 3));
}
