// Where a zone bar's track, fill and label go, and what a stat card reads aloud.
#include "app/activity/detail/ZoneBarLayout.h"
#include "app/presentation/controls/StatCardPresenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::activity {
namespace {

TEST(ZoneBarLayout, SizeTakesTheOfferAndSixteenPointsWhenTheHeightIsOpen)
{
    EXPECT_EQ(zoneBarSize(240, 30), QSizeF(240, 30));
    EXPECT_EQ(zoneBarSize(std::nullopt, 30), QSizeF(0, 30));
    EXPECT_EQ(zoneBarSize(240, std::nullopt), QSizeF(240, 16));
    EXPECT_EQ(zoneBarSize(std::nullopt, std::nullopt), QSizeF(0, 16));
}

TEST(ZoneBarLayout, FillAndLabelFollowTheClampedShare)
{
    struct Case
    {
        double fraction;
        double fillWidth;
    };
    const Case cases[] = {
        {0, 0}, {0.25, 50}, {1, 200}, {1.7, 200}, {-0.3, 0}, {std::nan(""), 0}, {INFINITY, 200}, {-INFINITY, 0},
    };
    const QRectF bounds(10, 20, 200, 16);
    for (const Case& c : cases) {
        const ZoneBarPlacement placed = placeZoneBar(bounds, c.fraction, 8, 13);
        EXPECT_EQ(placed.track, QRectF(10, 24, 200, 8)) << c.fraction;
        EXPECT_EQ(placed.fill, QRectF(10, 24, c.fillWidth, 8)) << c.fraction;
        // The label starts 4 points after the fill, centred on the mid line, even past the trailing edge.
        EXPECT_EQ(placed.labelOrigin, QPointF(10 + c.fillWidth + 4, 28 - 6.5)) << c.fraction;
    }
    // A label taller than the bounds stays centred on their mid line.
    EXPECT_EQ(placeZoneBar(QRectF(0, 0, 100, 16), 0.5, 8, 30).labelOrigin, QPointF(54, -7));
    // The bar's own height, not the bounds', sets the track.
    EXPECT_EQ(placeZoneBar(QRectF(0, 0, 100, 14), 0.5, 14, 0).track, QRectF(0, 0, 100, 14));
}

TEST(ZoneBarLayout, OnlyATextAsksForALabel)
{
    EXPECT_TRUE(ZoneBarLayout::hasLabel(QStringLiteral("12:30")));
    EXPECT_TRUE(ZoneBarLayout::hasLabel(QString()));
    EXPECT_FALSE(ZoneBarLayout::hasLabel(QVariant()));
    EXPECT_FALSE(ZoneBarLayout::hasLabel(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(ZoneBarLayout::hasLabel(42));
}

TEST(StatCardPresenter, TitleThenValueWithUnit)
{
    using presentation::statCardAccessibleName;
    EXPECT_EQ(statCardAccessibleName("Distance", "5.43", "km"), "Distance, 5.43 km");
    EXPECT_EQ(statCardAccessibleName("Duration", "25:41", ""), "Duration, 25:41");
    EXPECT_EQ(statCardAccessibleName("", "312", "kcal"), "312 kcal");
}

} // namespace
} // namespace vexlo::activity
