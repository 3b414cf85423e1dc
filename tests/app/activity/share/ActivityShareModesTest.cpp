// The share sheet's choices as texts: raw values, titles in picker order, and which modes a route offers.
#include "app/activity/share/ActivityShareModes.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activity;
using presentation::ShareMode;

TEST(ActivityShareModes, ShareModeRawValuesAreExactAndTitlesFollowTheTableOrder)
{
    // The whole list is compared, so a renamed value, a changed order or a new mode fails here.
    EXPECT_EQ(rawValues<ShareMode>(), (QStringList{QStringLiteral("Transparent"), QStringLiteral("Overlay"),
                                                   QStringLiteral("Frame"), QStringLiteral("Photo")}));
    QStringList titles;
    for (ShareMode mode : allCases<ShareMode>())
        titles << shareModeTitle(mode);
    // Without a translation each title is its key.
    EXPECT_EQ(titles, rawValues<ShareMode>());

    struct Case
    {
        const char* text;
        std::optional<ShareMode> mode;
    };
    // The lookup takes the exact text: another case, a trailing space or an empty text gives no
    // mode, not a default one.
    const Case cases[] = {
        {"Photo", ShareMode::photo},
        {"Overlay", ShareMode::overlay},
        {"transparent", std::nullopt},
        {"Photo ", std::nullopt},
        {"", std::nullopt},
        {"Frame", ShareMode::frame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromRawValue<ShareMode>(QString::fromLatin1(c.text)), c.mode) << c.text;
}

TEST(ActivityShareModes, EveryOptionRoundTripsThroughItsRawValue)
{
    EXPECT_EQ(rawValues<presentation::MapAspectRatio>(),
              (QStringList{QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("1:1"), QStringLiteral("3:4"),
                           QStringLiteral("9:16")}));
    // The ratios have no display name: their segments show the raw value.
    EXPECT_EQ(displayName(presentation::MapAspectRatio::square), QString());
    // The enumerator is called imagery but its raw value and display name are "Satellite". The
    // lookups below hold that difference: "Satellite" is found and the enumerator's own name is
    // not.
    EXPECT_EQ(rawValues<presentation::MapType>(),
              (QStringList{QStringLiteral("Standard"), QStringLiteral("Satellite")}));
    EXPECT_EQ(rawValues<presentation::POIFilter>(),
              (QStringList{QStringLiteral("Include All"), QStringLiteral("Exclude All")}));
    EXPECT_EQ(rawValues<presentation::ElevationStyle>(),
              (QStringList{QStringLiteral("Flat"), QStringLiteral("Realistic")}));
    EXPECT_EQ(rawValues<presentation::Appearance>(), (QStringList{QStringLiteral("Light"), QStringLiteral("Dark")}));
    EXPECT_EQ(displayName(presentation::MapType::imagery), QStringLiteral("Satellite"));
    EXPECT_EQ(fromRawValue<presentation::MapType>(u"Satellite"), presentation::MapType::imagery);
    EXPECT_EQ(fromRawValue<presentation::MapType>(u"Imagery"), std::nullopt);
    EXPECT_EQ(fromRawValue<presentation::MapAspectRatio>(u"9:16"), presentation::MapAspectRatio::nineSixteen);
    EXPECT_EQ(fromRawValue<presentation::POIFilter>(u"Exclude All"), presentation::POIFilter::excludeAll);
    // As with the modes, the case has to match: "Flat" is the raw value.
    EXPECT_EQ(fromRawValue<presentation::ElevationStyle>(u"flat"), std::nullopt);
    EXPECT_EQ(fromRawValue<presentation::Appearance>(u"Dark"), presentation::Appearance::dark);
}

// The offer depends on the number of coordinates alone. One point, such as a stored place standing
// in for a missing route, can be shown on a map, but a track needs two.
TEST(ActivityShareModes, TheMapModesNeedOneCoordinateAndTheGPXButtonTwo)
{
    // The order is part of the check, since QList compares element by element: photo follows
    // transparent directly when the two map modes drop out, which moves it from the fourth place
    // to the second.
    const QList<ShareMode> withoutMaps{ShareMode::transparent, ShareMode::photo};
    const QList<ShareMode> all{ShareMode::transparent, ShareMode::overlay, ShareMode::frame, ShareMode::photo};
    struct Case
    {
        qsizetype coordinates;
        QList<ShareMode> modes;
        bool gpx;
    };
    // The counts stand on both sides of each limit: 0 and 1 for the maps, 1 and 2 for the export.
    // 500 shows that a long route changes nothing more.
    const Case cases[] = {{0, withoutMaps, false}, {1, all, false}, {2, all, true}, {500, all, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(availableShareModes(c.coordinates), c.modes) << c.coordinates;
        EXPECT_EQ(offersGPXExport(c.coordinates), c.gpx) << c.coordinates;
    }
}

TEST(ActivityShareModes, TheShareCardIsNamedByTheUpperCaseWorkoutIdentifier)
{
    // The input is in lower case, as QUuid also writes it, so the name is right only if it is
    // turned to upper case.
    const QUuid id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    const QString name = shareCardID(id);
    EXPECT_EQ(name, QStringLiteral("workout-3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    // 8 is "workout-" with its hyphen; 36 is 32 hexadecimal digits and 4 hyphens, which leaves no
    // room for braces.
    EXPECT_EQ(name.size(), 8 + 36);
}
