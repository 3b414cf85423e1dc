#include "app/presentation/GoalColors.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/RawTextEnum.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include <QDateTime>

namespace vexlo::presentation {

GoalColors GoalColors::of(const SettingsManager* settings)
{
    const ColorThemePreset fallback = Settings::colorThemePreset().defaultValue();
    const ColorThemePreset preset =
        settings ? fromRawValue<ColorThemePreset>(settings->colorThemePreset()).value_or(fallback) : fallback;
    if (preset == ColorThemePreset::custom)
        return {colorFromHex(settings->customRestDayColorHex()), colorFromHex(settings->customCompletedColorHex()),
                colorFromHex(settings->customInProgressColorHex())};
    return {colorFromHex(restDayColorHex(preset)), colorFromHex(completedColorHex(preset)),
            colorFromHex(inProgressColorHex(preset))};
}

QDate calendarDayOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? Calendar::dayOf(moment) : QDate();
    }
    return {};
}

std::vector<SettingsFollower::Signal> goalColorSignals()
{
    return {&SettingsManager::colorThemePresetChanged, &SettingsManager::customRestDayColorHexChanged,
            &SettingsManager::customCompletedColorHexChanged, &SettingsManager::customInProgressColorHexChanged};
}

} // namespace vexlo::presentation
