// The statistics panel's rules: the kept height of the top bars, the tall leading height, the heights of each
// form and where a drag comes to rest.
#include "app/activity/detail/StatsPanelPresenter.h"

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

TEST(StatsPanelPresenter, TheTopBarHeightKeepsItsLastPositiveMeasurement)
{
    double inset = 0;
    EXPECT_FALSE(recordInset(inset, 0));
    EXPECT_FALSE(recordInset(inset, -12));
    EXPECT_EQ(inset, 0);
    EXPECT_TRUE(recordInset(inset, 97));
    EXPECT_EQ(inset, 97);
    EXPECT_FALSE(recordInset(inset, 97));
    EXPECT_FALSE(recordInset(inset, 0)); // a pass without bars never undoes a real height
    EXPECT_EQ(inset, 97);
    EXPECT_FALSE(recordInset(inset, std::nan("")));
    EXPECT_EQ(inset, 97);
    EXPECT_TRUE(recordInset(inset, 59));
    EXPECT_EQ(inset, 59);

    const StatsPanelPresenter rules;
    EXPECT_EQ(rules.recordedInset(97, 0), 97);
    EXPECT_EQ(rules.recordedInset(0, 44), 44);
}

TEST(StatsPanelPresenter, TallLeadingHeight)
{
    struct Case
    {
        double container;
        double inset;
        double maxValue;
        double expected;
    };
    const Case cases[] = {
        {852, 0, 842, 842},  // no bars known yet: the full container, capped at what the platform allows
        {852, 0, 900, 852},  //
        {852, 97, 842, 755}, // stops under the bars
        {0, 0, 842, 1},      // an unmeasured container counts as 1 point
        {-40, 0, 842, 1},    //
        {0, 0, 0.5, 0.5},    // and the cap still holds
        {300, 400, 842, 0},  // bars taller than the container
        {852, 97, 600, 600}, //
    };
    for (const Case& c : cases)
        EXPECT_EQ(tallLeadingDetentHeight(c.container, c.inset, c.maxValue), c.expected)
            << c.container << " " << c.inset << " " << c.maxValue;
}

TEST(StatsPanelPresenter, DetentHeights)
{
    EXPECT_EQ(detentHeight(StatsDetent::peek, 852, 852, 97), 100);
    EXPECT_EQ(detentHeight(StatsDetent::peek, 60, 60, 0), 100);
    EXPECT_EQ(detentHeight(StatsDetent::medium, 852, 852, 97), 426);
    EXPECT_EQ(detentHeight(StatsDetent::large, 852, 852, 97), 842);
    EXPECT_EQ(detentHeight(StatsDetent::tallLeading, 852, 852, 97), 755);
    EXPECT_EQ(detentHeight(StatsDetent::tallLeading, 852, 852, 0), 842);
    // The container may be smaller than the window (a split view): the tall height follows the container.
    EXPECT_EQ(detentHeight(StatsDetent::tallLeading, 1024, 700, 50), 650);
    EXPECT_EQ(maxDetentValue(5), 0);
}

TEST(StatsPanelPresenter, EachFormsSettings)
{
    // The side panel: leading, 380 wide, tall leading on top, the platform's grabber and corners.
    const auto side = statsSheetSettings(true, 27, 55);
    EXPECT_TRUE(side.leadingPlacement);
    EXPECT_EQ(side.proposedWidth, 380);
    EXPECT_EQ(side.detents, (QList<StatsDetent>{StatsDetent::peek, StatsDetent::medium, StatsDetent::tallLeading}));
    EXPECT_TRUE(side.backgroundInteraction);
    EXPECT_FALSE(side.interactiveDismissal);
    EXPECT_TRUE(side.dragIndicatorVisible);
    EXPECT_EQ(side.cornerRadius, platformSheetCornerRadius);
    EXPECT_EQ(statsSheetSettings(true, 30, 55), side);

    // Asked for, but the system has no leading placement: the bottom sheet with large on top.
    const auto bottom26 = statsSheetSettings(true, 26, 55);
    EXPECT_FALSE(bottom26.leadingPlacement);
    EXPECT_EQ(bottom26.proposedWidth, 0);
    EXPECT_EQ(bottom26.detents, (QList<StatsDetent>{StatsDetent::peek, StatsDetent::medium, StatsDetent::large}));
    EXPECT_TRUE(bottom26.dragIndicatorVisible);
    EXPECT_TRUE(bottom26.backgroundInteraction);
    EXPECT_FALSE(bottom26.interactiveDismissal);
    EXPECT_EQ(bottom26.cornerRadius, platformSheetCornerRadius);
    EXPECT_EQ(statsSheetSettings(false, 27, 55), bottom26);

    // Before 26 the bottom sheet follows the display's corners, 32 when the display reports none that fits.
    EXPECT_EQ(statsSheetSettings(false, 25, 55).cornerRadius, 55);
    EXPECT_EQ(statsSheetSettings(true, 25, 47.33).cornerRadius, 47.33);
    EXPECT_EQ(statsSheetSettings(false, 25, 0).cornerRadius, 32);
    EXPECT_EQ(statsSheetSettings(false, 25, -3).cornerRadius, 32);
    EXPECT_EQ(statsSheetSettings(false, 25, std::nan("")).cornerRadius, 32);

    const StatsPanelPresenter rules;
    EXPECT_EQ(rules.panelWidth(true, 27, 1024), 380);
    EXPECT_EQ(rules.panelWidth(true, 27, 320), 320); // never wider than the window
    EXPECT_EQ(rules.panelWidth(true, 26, 1024), 1024);
    EXPECT_EQ(rules.panelWidth(false, 27, 393), 393);
    EXPECT_EQ(rules.detents(true, 27),
              (QList<int>{StatsPanelPresenter::Peek, StatsPanelPresenter::Medium, StatsPanelPresenter::TallLeading}));
    EXPECT_EQ(rules.detents(false, 27),
              (QList<int>{StatsPanelPresenter::Peek, StatsPanelPresenter::Medium, StatsPanelPresenter::Large}));
    EXPECT_EQ(rules.cornerRadius(false, 25, 0), 32);
    EXPECT_FALSE(rules.grabberName().isEmpty());
}

TEST(StatsPanelPresenter, WhereADragComesToRest)
{
    const QList<StatsDetent> offered{StatsDetent::peek, StatsDetent::medium, StatsDetent::large};
    const QList<double> heights{100, 426, 842};
    const std::pair<double, StatsDetent> cases[] = {
        {40, StatsDetent::peek},    {262, StatsDetent::peek},  {264, StatsDetent::medium},
        {600, StatsDetent::medium}, {700, StatsDetent::large}, {2000, StatsDetent::large},
    };
    for (const auto& [height, expected] : cases)
        EXPECT_EQ(settledDetent(offered, heights, height), expected) << height;
    EXPECT_EQ(settledDetent({}, {}, 300), StatsDetent::peek);

    EXPECT_EQ(draggedHeight(heights, 500), 500);
    EXPECT_EQ(draggedHeight(heights, 20), 100); // never below the peek, so never dragged away
    EXPECT_EQ(draggedHeight(heights, 1200), 842);
    EXPECT_EQ(draggedHeight(heights, std::nan("")), 100);
    EXPECT_EQ(draggedHeight({}, 300), 300);

    EXPECT_EQ(nextDetent(offered, StatsDetent::peek), StatsDetent::medium);
    EXPECT_EQ(nextDetent(offered, StatsDetent::large), StatsDetent::peek);
    EXPECT_EQ(nextDetent(offered, StatsDetent::tallLeading), StatsDetent::peek); // not offered: from the first

    const StatsPanelPresenter rules;
    // In the side panel the top rest is the tall leading height under the bars (755 here).
    EXPECT_EQ(rules.settledDetent(true, 27, 700, 852, 852, 97), StatsPanelPresenter::TallLeading);
    EXPECT_EQ(rules.settledDetent(false, 27, 700, 852, 852, 97), StatsPanelPresenter::Large);
    EXPECT_EQ(rules.settledDetent(true, 27, 120, 852, 852, 97), StatsPanelPresenter::Peek);
    EXPECT_EQ(rules.nextDetent(true, 27, StatsPanelPresenter::Medium), StatsPanelPresenter::TallLeading);
    EXPECT_EQ(rules.draggedHeight(true, 27, 800, 852, 852, 97), 755);
    EXPECT_EQ(rules.draggedHeight(false, 27, 800, 852, 852, 97), 800);
    // A selection the form does not offer: the tallest of one form stands for the tallest of the other.
    EXPECT_EQ(rules.shownDetent(true, 27, StatsPanelPresenter::Large), StatsPanelPresenter::TallLeading);
    EXPECT_EQ(rules.shownDetent(false, 27, StatsPanelPresenter::TallLeading), StatsPanelPresenter::Large);
    EXPECT_EQ(rules.shownDetent(false, 27, StatsPanelPresenter::Medium), StatsPanelPresenter::Medium);
    EXPECT_EQ(rules.shownDetent(false, 27, 42), StatsPanelPresenter::Peek);
}

} // namespace
} // namespace vexlo::activity
