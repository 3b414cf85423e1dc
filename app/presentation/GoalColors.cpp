#include "app/presentation/GoalColors.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/SharedInstance.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include <QDateTime>

namespace vexlo::presentation {

GoalColors GoalColors::current()
{
    const ColorThemePreset preset = Settings::colorThemePreset().read();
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

void onGoalColorsChanged(QObject* receiver, const std::function<void()>& changed)
{
    SettingsManager* settings = SharedInstance<SettingsManager>::find();
    if (!settings)
        return;
    for (auto signal :
         {&SettingsManager::colorThemePresetChanged, &SettingsManager::customRestDayColorHexChanged,
          &SettingsManager::customCompletedColorHexChanged, &SettingsManager::customInProgressColorHexChanged})
        QObject::connect(settings, signal, receiver, changed);
}

} // namespace vexlo::presentation
