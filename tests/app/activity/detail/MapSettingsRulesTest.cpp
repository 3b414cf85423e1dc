// The detail map's settings: how the route colour is read from its stored hex text, how a picked colour is
// stored, and the presenter that keeps the map's look bound to the settings.
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/DetailMapSettings.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/style/Appearance.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activity;

namespace {

const QColor kind(0x34, 0xC7, 0x59);

TEST(RouteColor, IsTheStoredHexWhenItHoldsTextElseTheKindsColour)
{
    struct Case
    {
        std::optional<QString> stored;
        QColor expected;
    } cases[] = {
        {std::nullopt, kind},
        // Stored but empty: the reset button shows, the map keeps the kind's colour.
        {QString(), kind},
        {QStringLiteral("FF8800"), QColor(0xFF, 0x88, 0x00)},
        {QStringLiteral("#ff8800"), QColor(0xFF, 0x88, 0x00)},
        {QStringLiteral("  #0A84FF;"), QColor(0x0A, 0x84, 0xFF)},
        // The short form: each digit times 17.
        {QStringLiteral("F80"), QColor(0xFF, 0x88, 0x00)},
        // Eight digits put alpha first.
        {QStringLiteral("80FF0000"), QColor(0xFF, 0x00, 0x00, 0x80)},
        // Any other length is the almost invisible near-black.
        {QStringLiteral("12345"), QColor(1, 1, 0, 1)},
        {QStringLiteral("#"), QColor(1, 1, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(resolvedRouteColor(c.stored, kind).rgba(), c.expected.rgba());
    }
}

TEST(RouteColor, IsStoredAsSixUpperCaseDigits)
{
    struct Case
    {
        QList<double> components;
        const char* expected;
    } cases[] = {
        {{1.0, 0.5, 0.0}, "FF7F00"},
        // Each component × 255 is cut toward zero, never rounded: 9.996 is 09, 131.99 is 83.
        {{0.0392, 0.5176, 1.0, 1.0}, "0983FF"},
        {{1.0, 1.0, 1.0, 0.2}, "FFFFFF"},
        // Fewer than three components give black, also a grey level with alpha.
        {{0.5, 1.0}, "000000"},
        {{0.5}, "000000"},
        {{}, "000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(routeColorHexString(c.components), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(routeColorHexString(QColor(0xab, 0xcd, 0xef)), "ABCDEF");
    EXPECT_EQ(routeColorHexString(QColor()), "000000");
    // What is stored reads back as the same colour.
    EXPECT_EQ(resolvedRouteColor(routeColorHexString(QColor(0x12, 0x34, 0x56)), kind), QColor(0x12, 0x34, 0x56));
}

class DetailMapSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    static QVariant workoutOf(const char* type)
    {
        WorkoutData workout;
        workout.id = QUuid::createUuid();
        workout.workoutType = QString::fromLatin1(type);
        return workoutValue(workout);
    }

    /// The map settings draw light until told otherwise.
    static QColor kindColor(WorkoutType type) { return workoutKindColor(type, false); }

    SettingsManager settings;
};

TEST_F(DetailMapSettingsTest, TakesTheKindsColourUntilAColourIsPicked)
{
    DetailMapSettings map;
    map.setSettings(&settings);
    map.setWorkout(workoutOf("Cycling"));
    EXPECT_EQ(map.workoutColor(), kindColor(WorkoutType::cycling));
    EXPECT_EQ(map.routeColor(), kindColor(WorkoutType::cycling));
    EXPECT_FALSE(map.hasCustomRouteColor());

    QSignalSpy changed(&map, &DetailMapSettings::changed);
    map.chooseRouteColor(QColor(0xff, 0x2d, 0x55));
    EXPECT_EQ(Settings::routeColorHex().read(), std::optional<QString>(QStringLiteral("FF2D55")));
    EXPECT_EQ(map.routeColor(), QColor(0xff, 0x2d, 0x55));
    EXPECT_EQ(map.workoutColor(), kindColor(WorkoutType::cycling));
    EXPECT_TRUE(map.hasCustomRouteColor());
    EXPECT_GE(changed.count(), 1);

    map.useWorkoutColor();
    EXPECT_EQ(Settings::routeColorHex().read(), std::nullopt);
    EXPECT_EQ(map.routeColor(), kindColor(WorkoutType::cycling));
    EXPECT_FALSE(map.hasCustomRouteColor());
}

TEST_F(DetailMapSettingsTest, FollowsSettingsWrittenElsewhere)
{
    DetailMapSettings map;
    map.setSettings(&settings);
    map.setWorkout(workoutOf("Walking"));
    EXPECT_FALSE(map.imagery());
    EXPECT_TRUE(map.followRouteHeading());

    QSignalSpy changed(&map, &DetailMapSettings::changed);
    Settings::mapStyle().write(MapStyleOption::satellite);
    Settings::followRouteHeading().write(false);
    Settings::routeColorHex().write(QStringLiteral("5856D6"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.routeColor() == QColor(0x58, 0x56, 0xd6); }, 2000));
    EXPECT_TRUE(map.imagery());
    EXPECT_FALSE(map.followRouteHeading());
    EXPECT_GE(changed.count(), 1);

    // A stored empty text offers the reset but draws the kind's colour.
    Settings::routeColorHex().write(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.routeColor() == kindColor(WorkoutType::walking); }, 2000));
    EXPECT_TRUE(map.hasCustomRouteColor());
}

TEST_F(DetailMapSettingsTest, WritingAPropertyStoresTheSetting)
{
    DetailMapSettings map;
    map.setSettings(&settings);
    map.setImagery(true);
    EXPECT_EQ(Settings::mapStyle().read(), MapStyleOption::satellite);
    EXPECT_TRUE(map.imagery());
    map.setFollowRouteHeading(false);
    EXPECT_FALSE(Settings::followRouteHeading().read());
    EXPECT_FALSE(map.followRouteHeading());
    map.setImagery(false);
    EXPECT_EQ(Settings::mapStyle().read(), MapStyleOption::standard);
}

TEST_F(DetailMapSettingsTest, AnUnknownKindIsDrawnAsOther)
{
    DetailMapSettings map;
    map.setSettings(&settings);
    map.setWorkout(workoutOf("Underwater Basket Weaving"));
    EXPECT_EQ(map.workoutColor(), kindColor(WorkoutType::other));
    map.setWorkout(QVariant());
    EXPECT_EQ(map.routeColor(), kindColor(WorkoutType::other));
}

} // namespace
