/*
 * Pins the colour theme presets: their order, raw values, names and three colours each. Twelve
 * presets are compared with a table of fixed values; custom is kept apart because its colours come
 * from the settings. The last test uses the settings fixture to show that those colours are read
 * at each call and do not affect the fixed presets.
 */
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/settings/ColorThemePreset.h"

using namespace vexlo;

TEST(ColorThemePreset, ThirteenCasesWithTheirColours)
{
    struct Row
    {
        ColorThemePreset preset;
        const char *raw, *name, *inProgress, *completed, *restDay;
    };
    // The order of the rows counts, since each is compared with the entry of allCases at the same
    // position. Colours are six hex digits without a leading #.
    const Row rows[] = {
        {ColorThemePreset::classic, "classic", "Classic", "ED772F", "34C759", "5AC8FA"},
        {ColorThemePreset::ruby, "ruby", "Ruby", "C73A55", "8B1A2E", "F0B5BD"},
        {ColorThemePreset::sapphire, "sapphire", "Sapphire", "2E5BB6", "14346E", "B5C7E8"},
        {ColorThemePreset::emerald, "emerald", "Emerald", "2E9B58", "0F5E2F", "A8DBB6"},
        {ColorThemePreset::burgundy, "burgundy", "Burgundy", "8B2435", "4A0E1A", "F2E5D5"},
        {ColorThemePreset::onyx, "onyx", "Onyx", "555555", "1A1A1A", "BBBBBB"},
        {ColorThemePreset::slate, "slate", "Slate", "94A3B8", "3B82F6", "64748B"},
        {ColorThemePreset::coral, "coral", "Coral", "FB923C", "F43F5E", "38BDF8"},
        {ColorThemePreset::forest, "forest", "Forest", "FBBF24", "10B981", "6EE7B7"},
        {ColorThemePreset::twilight, "twilight", "Twilight", "A78BFA", "6366F1", "818CF8"},
        {ColorThemePreset::teal, "teal", "Teal", "2DD4BF", "0891B2", "67E8F9"},
        {ColorThemePreset::blush, "blush", "Blush", "FB7185", "A855F7", "C4B5FD"},
    };
    const QList<ColorThemePreset> all = allCases<ColorThemePreset>();
    // The twelve rows plus custom, which comes last and has no row.
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all.last(), ColorThemePreset::custom);
    EXPECT_EQ(rawValue(ColorThemePreset::custom), "custom");
    EXPECT_EQ(displayName(ColorThemePreset::custom), "Custom");
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(all[static_cast<qsizetype>(i)], row.preset);
        EXPECT_EQ(rawValue(row.preset), row.raw);
        // The way back from the raw value, so that a stored theme is read as the same preset.
        EXPECT_EQ(fromRawValue<ColorThemePreset>(QString::fromLatin1(row.raw)), row.preset);
        EXPECT_EQ(displayName(row.preset), row.name);
        EXPECT_EQ(inProgressColorHex(row.preset), row.inProgress);
        EXPECT_EQ(completedColorHex(row.preset), row.completed);
        EXPECT_EQ(restDayColorHex(row.preset), row.restDay);
    }
    // Raw values are case-sensitive: the display name "Classic" is not accepted for "classic", and
    // an unknown text gives no preset at all.
    EXPECT_EQ(fromRawValue<ColorThemePreset>(u"Classic"), std::nullopt);
}

TEST(ColorThemePreset, SelectablePresetsLeaveOutCustom)
{
    const QList<ColorThemePreset> presets = selectablePresets();
    // All thirteen but custom, in the same order, so blush is now the last.
    ASSERT_EQ(presets.size(), 12);
    EXPECT_EQ(presets.first(), ColorThemePreset::classic);
    EXPECT_EQ(presets.last(), ColorThemePreset::blush);
    EXPECT_FALSE(presets.contains(ColorThemePreset::custom));
}

TEST_F(SettingsFixture, CustomThemeReadsItsSettingsAtEachCall)
{
    // With nothing stored, custom shows the same three colours as classic.
    EXPECT_EQ(inProgressColorHex(ColorThemePreset::custom), "ED772F");
    EXPECT_EQ(completedColorHex(ColorThemePreset::custom), "34C759");
    EXPECT_EQ(restDayColorHex(ColorThemePreset::custom), "5AC8FA");
    // Written after the first reads, so a value kept from those would show up as the old colour.
    // The other two must not move, as each colour has its own setting.
    Settings::customCompletedColorHex().write(QStringLiteral("1A1A1A"));
    EXPECT_EQ(completedColorHex(ColorThemePreset::custom), "1A1A1A");
    EXPECT_EQ(inProgressColorHex(ColorThemePreset::custom), "ED772F");
    EXPECT_EQ(restDayColorHex(ColorThemePreset::custom), "5AC8FA");
    // Whatever the user stored comes back as it is; the colour reading copes with it.
    Settings::customRestDayColorHex().write(QStringLiteral("#abc"));
    EXPECT_EQ(restDayColorHex(ColorThemePreset::custom), "#abc");
    // The custom completed colour is 1A1A1A by now, but classic has fixed colours and ignores it.
    EXPECT_EQ(completedColorHex(ColorThemePreset::classic), "34C759");
}
