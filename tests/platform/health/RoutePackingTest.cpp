// Route locations packed for the store: every figure and time comes back bit for bit, and a damaged value is
// refused rather than read as other locations.
#include "platform/health/RoutePacking.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace vexlo::health;
using namespace vexlo::health::packing;

namespace {

QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

// The values fill Location by position, so this parameter list has to keep the order in which the
// struct declares its members.
Location location(double latitude, double longitude, double altitude, double horizontal, double vertical, double course,
                  double speed, qint64 ms)
{
    return Location{latitude, longitude, altitude, horizontal, vertical, course, speed, at(ms)};
}

/// Equal bit for bit: NaN equals NaN, and 0 differs from -0.
void expectSame(const std::vector<Location>& got, const std::vector<Location>& expected)
{
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
    // indexing past the shorter list, and the caller goes on to its next case.
    ASSERT_EQ(got.size(), expected.size());
    const auto bits = [](double value) { return std::bit_cast<quint64>(value); };
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        const Location& a = got[i];
        const Location& b = expected[i];
        // QDateTime compares as a moment in time, so this checks the millisecond and not how the
        // zone is represented.
        EXPECT_EQ(a.timestamp, b.timestamp);
        EXPECT_EQ(bits(a.latitude), bits(b.latitude));
        EXPECT_EQ(bits(a.longitude), bits(b.longitude));
        EXPECT_EQ(bits(a.altitude), bits(b.altitude));
        EXPECT_EQ(bits(a.horizontalAccuracy), bits(b.horizontalAccuracy));
        EXPECT_EQ(bits(a.verticalAccuracy), bits(b.verticalAccuracy));
        EXPECT_EQ(bits(a.course), bits(b.course));
        EXPECT_EQ(bits(a.speed), bits(b.speed));
    }
}

/// A run recorded once a second, winding and climbing a little.
std::vector<Location> track(int count)
{
    // The figures vary in different ways on purpose: latitude moves by a steady step, longitude
    // swings with a sine, horizontal accuracy cycles through 3 to 7, vertical accuracy and speed
    // stay constant, and only the first course is -1.
    std::vector<Location> locations;
    for (int i = 0; i < count; ++i)
        locations.push_back(location(48.1628258962806 + i * 1.07e-5, 11.5969952358448 + std::sin(i * 0.1) * 2e-5,
                                     516.241260969951 - i * 0.29, 3 + i % 5, 4, i == 0 ? -1 : 7.5 + i * 0.63,
                                     2.98174504568637, 1'797'772'800'000 + i * 1000));
    return locations;
}

} // namespace

TEST(RoutePacking, EveryFigureAndTimeComesBackExactly)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The byte case uses -128 and 127, the limits of a signed byte, then 128 and -129 just outside
    // them, and halves that are not whole. In the times case the steps between neighbours are
    // -67,000,000,000,000, -1 and +62,000,000,000,001 ms, so neither the sign nor 32 bits can be
    // taken for granted.
    const struct
    {
        const char* name;
        std::vector<Location> locations;
    } cases[] = {
        {"no location", {}},
        {"one location", {location(47.37, 8.54, 410, 5, 3, 90, 1.5, 1'700'000'000'123)}},
        {"a track of a run", track(256)},
        {"unknown figures", {location(0, 0, 0, -1, -1, -1, -1, 0), location(0, 0, 0, -1, -1, -1, -1, 1)}},
        {"whole numbers at and past a byte's edges",
         {location(-128, 127, 128, -129, 0.5, -0.5, 255, 5), location(127, -128, -129, 128, 100, -100, 0, 6)}},
        {"negative zero, NaN and infinities",
         {location(-0.0, nan, infinity, -infinity, -0.0, nan, 0, 10), location(0, -0.0, 1e308, -1e-308, 0, 0, 0, 11)}},
        {"times going back, far apart and before 1970",
         {location(1, 1, 1, 1, 1, 1, 1, 5'000'000'000'000), location(1, 1, 1, 1, 1, 1, 1, -62'000'000'000'000),
          location(1, 1, 1, 1, 1, 1, 1, -62'000'000'000'001), location(1, 1, 1, 1, 1, 1, 1, 0)}},
        {"the same place again",
         {location(48.1, 11.6, 500, 5, 3, 12.25, 1.3, 100), location(48.1, 11.6, 500, 5, 3, 12.25, 1.3, 100)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray packed = packLocations(c.locations);
        const auto unpacked = unpackLocations(packed);
        // An empty optional means refused. The case without locations must therefore give a list
        // that is present and empty.
        ASSERT_TRUE(unpacked);
        expectSame(*unpacked, c.locations);
    }
}

TEST(RoutePacking, ATrackTakesFarLessThanItsEightFigures)
{
    const std::vector<Location> locations = track(256);
    // With 256 locations the limit below comes to 10,240 bytes, against 16,384 for the plain
    // figures and times.
    const QByteArray packed = packLocations(locations);
    // Seven figures of eight bytes and a time of eight would be 64 bytes a location.
    EXPECT_LT(double(packed.size()) / double(locations.size()), 40.0);
}

TEST(RoutePacking, ADamagedValueIsRefused)
{
    const QByteArray good = packLocations(track(3));
    // The intact value has to unpack first, or the refusals below would prove nothing.
    ASSERT_TRUE(unpackLocations(good));
    // Length 0 is included, so an empty value is refused too and is not read as an empty route.
    for (qsizetype length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(unpackLocations(good.left(length))) << "cut short";
    }
    // Unpacking has to notice bytes left over after the last location, not just stop there.
    EXPECT_FALSE(unpackLocations(good + '\0')) << "a byte too many";

    QByteArray otherFormat = good;
    // Writing through the index detaches the copy, so `good` keeps its own bytes.
    otherFormat[0] = 2;
    EXPECT_FALSE(unpackLocations(otherFormat));

    // One location whose first figure's code is 15, no code the packing writes.
    QByteArray badCode = packLocations(std::vector<Location>{location(1, 1, 1, 1, 1, 1, 1, 0)});
    // The low four bits of 0x9f are the 15. The index depends on what the layout puts before the
    // first figure, so a change there moves it.
    badCode[3] = char(0x9f);
    EXPECT_FALSE(unpackLocations(badCode));

    // A count larger than the value could hold reserves nothing and fails.
    const QByteArray hugeCount = QByteArray::fromHex("01ffffffffffffffff7f");
    // The whole value is ten bytes long, so the count has to be checked against the bytes that
    // remain before memory is set aside for it.
    EXPECT_FALSE(unpackLocations(hugeCount));
}
