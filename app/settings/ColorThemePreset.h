#pragma once

// The colour themes of goal progress: an in-progress, a goal-reached and a rest-day colour each.
// Header-only as far as the settings need it (cases and stored texts), so the settings library can
// declare the key without linking this one.

#include "app/foundation/RawTextEnum.h"

namespace vexlo {

enum class ColorThemePreset {
    classic,
    ruby,
    sapphire,
    emerald,
    burgundy,
    onyx,
    slate,
    coral,
    forest,
    twilight,
    teal,
    blush,
    custom
};

// The stored text is the case name; the display names share one translator comment.
template <> struct EnumInfo<ColorThemePreset>
{
    static constexpr const char* context = "ColorThemePreset";
    static constexpr std::array<EnumCase<ColorThemePreset>, 13> cases{{
        //: Color theme preset name
        {ColorThemePreset::classic, "classic", QT_TRANSLATE_NOOP("ColorThemePreset", "Classic")},
        //: Color theme preset name
        {ColorThemePreset::ruby, "ruby", QT_TRANSLATE_NOOP("ColorThemePreset", "Ruby")},
        //: Color theme preset name
        {ColorThemePreset::sapphire, "sapphire", QT_TRANSLATE_NOOP("ColorThemePreset", "Sapphire")},
        //: Color theme preset name
        {ColorThemePreset::emerald, "emerald", QT_TRANSLATE_NOOP("ColorThemePreset", "Emerald")},
        //: Color theme preset name
        {ColorThemePreset::burgundy, "burgundy", QT_TRANSLATE_NOOP("ColorThemePreset", "Burgundy")},
        //: Color theme preset name
        {ColorThemePreset::onyx, "onyx", QT_TRANSLATE_NOOP("ColorThemePreset", "Onyx")},
        //: Color theme preset name
        {ColorThemePreset::slate, "slate", QT_TRANSLATE_NOOP("ColorThemePreset", "Slate")},
        //: Color theme preset name
        {ColorThemePreset::coral, "coral", QT_TRANSLATE_NOOP("ColorThemePreset", "Coral")},
        //: Color theme preset name
        {ColorThemePreset::forest, "forest", QT_TRANSLATE_NOOP("ColorThemePreset", "Forest")},
        //: Color theme preset name
        {ColorThemePreset::twilight, "twilight", QT_TRANSLATE_NOOP("ColorThemePreset", "Twilight")},
        //: Color theme preset name
        {ColorThemePreset::teal, "teal", QT_TRANSLATE_NOOP("ColorThemePreset", "Teal")},
        //: Color theme preset name
        {ColorThemePreset::blush, "blush", QT_TRANSLATE_NOOP("ColorThemePreset", "Blush")},
        //: Color theme preset name
        {ColorThemePreset::custom, "custom", QT_TRANSLATE_NOOP("ColorThemePreset", "Custom")},
    }};
};

/// Six-digit hex text (no "#") of the colour for a day or a year under its goal; for `custom` the
/// current `customInProgressColorHex` setting, whatever the user stored.
QString inProgressColorHex(ColorThemePreset preset);
/// ... for a day or a year that reached its goal; for `custom` the `customCompletedColorHex` setting.
QString completedColorHex(ColorThemePreset preset);
/// ... for a rest day; for `custom` the `customRestDayColorHex` setting.
QString restDayColorHex(ColorThemePreset preset);

/// Every case but `custom`, in declaration order: the named themes the picker shows as swatches.
QList<ColorThemePreset> selectablePresets();

} // namespace vexlo
