/*
 * Checks how heart rate zones are built from a configuration or from a maximum rate, and how they
 * are read back as zone numbers, text and colours. A small helper makes configured zones, which
 * the tests pass through the static factories before comparing the resulting list entry by entry.
 * The tests share no mutable state, so they can run in any order.
 */
#include "app/workouts/model/HeartRateZones.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using Zones = HeartRateZones;

namespace {

// An absent argument leaves that bound unset, which makes the zone open at that end. The `bpm`
// flag applies to both bounds alike.
Zones::ConfiguredZone zone(int index, std::optional<double> min, std::optional<double> max, bool bpm = true)
{
    Zones::ConfiguredZone z;
    z.index = index;
    if (min)
        z.minimum = Zones::Bound{*min, bpm};
    if (max)
        z.maximum = Zones::Bound{*max, bpm};
    return z;
}

} // namespace

TEST(HeartRateZones, ConfigurationsAreSortedRenumberedAndTimed)
{
    EXPECT_FALSE(Zones::fromZoneConfiguration({}, std::nullopt));
    // One zone with bounds not in bpm is enough to refuse the whole configuration, even though the
    // other zone is valid.
    EXPECT_FALSE(Zones::fromZoneConfiguration({zone(0, 100, 120), zone(1, 120, 140, false)}, std::nullopt));

    const QList<Zones::ConfiguredZone> configuration{zone(7, 140, 160), zone(3, std::nullopt, 120), zone(5, 120, 140),
                                                     zone(9, 160, std::nullopt)};
    // The configured indices 3, 5, 7 and 9 arrive out of order and become zones 1 to 4. Without
    // durations, the recorded time stays empty rather than zero.
    const auto bare = Zones::fromZoneConfiguration(configuration, std::nullopt);
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->zones.size(), 4);
    EXPECT_EQ(bare->zones[0], (HeartRateZone{1, std::nullopt, 120.0, std::nullopt}));
    EXPECT_EQ(bare->zones[3], (HeartRateZone{4, 160.0, std::nullopt, std::nullopt}));
    EXPECT_FALSE(bare->hasRecordedTime());

    // Durations are matched by configured index, not by the new number. The two entries for 5 add
    // up to 60 + 30 = 90 in zone 2, index 42 matches no zone and is dropped, and the NaN for 7
    // counts as 0. Index 3 has no entry and also gets 0.
    const auto timed = Zones::fromZoneConfiguration(
        configuration, QList<Zones::ZoneDuration>{{5, 60}, {5, 30}, {9, 10}, {42, 999}, {7, qQNaN()}});
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->zones[1].recordedDuration, 90.0);
    EXPECT_EQ(timed->zones[2].recordedDuration, 0.0);
    EXPECT_EQ(timed->zones[3].recordedDuration, 10.0);
    EXPECT_EQ(timed->zones[0].recordedDuration, 0.0);
    EXPECT_TRUE(timed->hasRecordedTime());
    const auto zero = Zones::fromZoneConfiguration(configuration, QList<Zones::ZoneDuration>{{5, 0}});
    EXPECT_FALSE(zero->hasRecordedTime());
}

TEST(HeartRateZones, DefaultsZoneNumbersLabelsRanges)
{
    // The lower bounds are 60, 70, 80 and 90 percent of the maximum: 114, 133, 152 and 171 for
    // 190.
    const Zones zones = Zones::defaultZones(190);
    ASSERT_EQ(zones.zones.size(), 5);
    EXPECT_EQ(zones.zones[1].lowerBpm, 114.0);
    EXPECT_EQ(zones.zones[2].lowerBpm, 133.0);
    EXPECT_NEAR(*zones.zones[3].lowerBpm, 152.0, 1e-9);
    EXPECT_EQ(zones.zones[4].lowerBpm, 171.0);
    // A maximum of zero or NaN is replaced by 1, so the bounds become the bare fractions.
    EXPECT_EQ(Zones::defaultZones(0).zones[0].upperBpm, 0.6);
    EXPECT_EQ(Zones::defaultZones(qQNaN()).zones[4].lowerBpm, 0.9);

    // A rate exactly on a boundary belongs to the higher zone. Rates beyond either end fall in the
    // first or last zone, and an empty list answers 1.
    EXPECT_EQ(zones.zoneNumber(133.0), 3);
    EXPECT_EQ(zones.zoneNumber(50), 1);
    EXPECT_EQ(zones.zoneNumber(250), 5);
    EXPECT_EQ(Zones{}.zoneNumber(120), 1);
    EXPECT_EQ(Zones::label(3), QStringLiteral("Zone 3"));

    EXPECT_EQ((HeartRateZone{1, 119.5, 140.4, std::nullopt}).rangeText(), QStringLiteral("120-140 bpm"));
    EXPECT_EQ((HeartRateZone{1, std::nullopt, 114, std::nullopt}).rangeText(), QStringLiteral("< 114 bpm"));
    EXPECT_EQ((HeartRateZone{5, 171, std::nullopt, std::nullopt}).rangeText(), QStringLiteral("≥ 171 bpm"));
    EXPECT_EQ((HeartRateZone{1, std::nullopt, std::nullopt, std::nullopt}).rangeText(), QString());
    EXPECT_EQ((HeartRateZone{1, qQNaN(), std::nullopt, std::nullopt}).rangeText(), QString());
}

TEST(HeartRateZones, ColoursSpreadFromBlueToPink)
{
    const auto five = Zones::defaultZones(190).zones;
    EXPECT_EQ(Zones::color(3, five), QColor(160, 224, 36));
    EXPECT_EQ(Zones::color(5, five), QColor(255, 45, 120));
    // A number past the end of the list takes the last colour.
    EXPECT_EQ(Zones::color(9, five), QColor(255, 45, 120));
    EXPECT_EQ(Zones::color(1, five.mid(0, 1)), QColor(10, 132, 255));
    const QColor third = Zones::color(2, five.mid(0, 4));
    // Four zones are spread over the same colour range as five, so zone 2 lies a third of the way
    // from the second colour to the third: red 45 + 115 / 3 = 83.33. Reading `redF` keeps the
    // fraction that an integer channel would lose.
    EXPECT_NEAR(third.redF() * 255, 45 + (160 - 45) / 3.0, 0.01);
    EXPECT_NEAR(third.greenF() * 255, 212 + (224 - 212) / 3.0, 0.01);
}
