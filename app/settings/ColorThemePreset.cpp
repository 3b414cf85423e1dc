/*
 * Gives the three colours of a theme as hex text. The named themes come from a constant table,
 * while `custom` has no row there and is read from the settings at each call, so a changed custom
 * colour shows at the next call.
 */
#include "app/settings/ColorThemePreset.h"

#include "app/settings/Settings.h"

namespace vexlo {
namespace {

struct ThemeColors
{
    ColorThemePreset preset;
    const char* inProgress;
    const char* completed;
    const char* restDay;
};

// The first row is also the fallback of `colorsOf`, so it should stay `classic`, the default of
// the stored preset.
constexpr ThemeColors themeColors[] = {
    {ColorThemePreset::classic, "ED772F", "34C759", "5AC8FA"},
    {ColorThemePreset::ruby, "C73A55", "8B1A2E", "F0B5BD"},
    {ColorThemePreset::sapphire, "2E5BB6", "14346E", "B5C7E8"},
    {ColorThemePreset::emerald, "2E9B58", "0F5E2F", "A8DBB6"},
    {ColorThemePreset::burgundy, "8B2435", "4A0E1A", "F2E5D5"},
    {ColorThemePreset::onyx, "555555", "1A1A1A", "BBBBBB"},
    {ColorThemePreset::slate, "94A3B8", "3B82F6", "64748B"},
    {ColorThemePreset::coral, "FB923C", "F43F5E", "38BDF8"},
    {ColorThemePreset::forest, "FBBF24", "10B981", "6EE7B7"},
    {ColorThemePreset::twilight, "A78BFA", "6366F1", "818CF8"},
    {ColorThemePreset::teal, "2DD4BF", "0891B2", "67E8F9"},
    {ColorThemePreset::blush, "FB7185", "A855F7", "C4B5FD"},
};

// The reference points into the constant table and stays valid. A preset without a row gets the
// first row's colours instead of failing.
const ThemeColors& colorsOf(ColorThemePreset preset)
{
    for (const auto& colors : themeColors) {
        if (colors.preset == preset)
            return colors;
    }
    return themeColors[0];
}

} // namespace

QString inProgressColorHex(ColorThemePreset preset)
{
    // Must come before the table lookup: `custom` has no row, so `colorsOf` would answer with the
    // colours of `classic`.
    if (preset == ColorThemePreset::custom)
        return Settings::customInProgressColorHex().read();
    return QString::fromLatin1(colorsOf(preset).inProgress);
}

QString completedColorHex(ColorThemePreset preset)
{
    if (preset == ColorThemePreset::custom)
        return Settings::customCompletedColorHex().read();
    return QString::fromLatin1(colorsOf(preset).completed);
}

QString restDayColorHex(ColorThemePreset preset)
{
    if (preset == ColorThemePreset::custom)
        return Settings::customRestDayColorHex().read();
    return QString::fromLatin1(colorsOf(preset).restDay);
}

QList<ColorThemePreset> selectablePresets()
{
    QList<ColorThemePreset> presets = allCases<ColorThemePreset>();
    presets.removeAll(ColorThemePreset::custom);
    return presets;
}

} // namespace vexlo
